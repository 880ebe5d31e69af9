tago_fuzzer(fuzz_receipt SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_receipt.cpp LIBS tago_print)
