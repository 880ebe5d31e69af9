# Host channel parsers of outside input: message bodies and the service list.
tago_fuzzer(fuzz_unpack SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_unpack.cpp LIBS tago_host)
tago_fuzzer(fuzz_service_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_service_list.cpp LIBS tago_host)
# No Qt meta-objects here: without an autogen folder beside them, the launcher's loop over
# build-fuzz/tests/fuzz/fuzz_* meets only the fuzzers.
set_target_properties(fuzz_unpack fuzz_service_list PROPERTIES AUTOMOC OFF)
