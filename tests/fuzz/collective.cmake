# The collective store's dBase table reader. The store library is instrumented too, so the
# fuzzer sees the reader's branches and the sanitizers watch its memory.
tago_fuzzer(fuzz_dbase_table SOURCES fuzz_dbase_table.cpp LIBS tago_collective_store)
target_compile_options(tago_collective_store PRIVATE
  -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
target_link_options(tago_collective_store INTERFACE -fsanitize=address,undefined)
