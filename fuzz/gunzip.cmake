# gzip unpacking.
ke_add_fuzzer(ke_fuzz_gunzip SOURCES ${CMAKE_CURRENT_LIST_DIR}/gunzip_fuzz.cpp LIBS ke_base)
