# Host channel parsers of outside input: message bodies and the service list. The parsers'
# own sources are compiled into each fuzzer so that coverage and the sanitizers see inside them.
set(HOST_SRC ${PROJECT_SOURCE_DIR}/src/host)
tago_fuzzer(fuzz_unpack
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_unpack.cpp ${HOST_SRC}/iso8583.cpp ${HOST_SRC}/iso_describe.cpp
  LIBS tago_core)
tago_fuzzer(fuzz_service_list
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_service_list.cpp ${HOST_SRC}/service_list.cpp
  LIBS tago_core)
# No Qt meta-objects here: without an autogen folder beside them, the launcher's loop over
# build-fuzz/tests/fuzz/fuzz_* meets only the fuzzers.
set_target_properties(fuzz_unpack fuzz_service_list PROPERTIES AUTOMOC OFF)
