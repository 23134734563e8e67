# Import files of the E2N absence export
ke_add_fuzzer(ke_fuzz_import_e2n SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_e2n_fuzz.cpp LIBS ke_import)
