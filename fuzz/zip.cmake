# ZIP extraction into a scratch folder.
ke_add_fuzzer(ke_fuzz_zip SOURCES ${CMAKE_CURRENT_LIST_DIR}/zip_fuzz.cpp LIBS ke_base)
