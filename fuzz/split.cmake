# The field splitter.
ke_add_fuzzer(ke_fuzz_split SOURCES ${CMAKE_CURRENT_LIST_DIR}/split_fuzz.cpp LIBS ke_base)
