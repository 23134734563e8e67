# DLS payroll exports: the index, the tables and the renumbering files
ke_add_fuzzer(ke_fuzz_import_dls SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_dls_fuzz.cpp LIBS ke_import)
