# Transaction engine parsers of outside input: the column record of product replies. The
# parser's own sources are compiled in so that coverage and the sanitizers see inside them.
tago_fuzzer(fuzz_column_record
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_column_record.cpp
          ${PROJECT_SOURCE_DIR}/src/txn/column_record.cpp ${PROJECT_SOURCE_DIR}/src/host/iso8583.cpp
  LIBS tago_core)
set_target_properties(fuzz_column_record PROPERTIES AUTOMOC OFF)
