# Import files of CSV layout 2.0 with header and absence records.
ke_add_fuzzer(ke_fuzz_import_umscsv2 SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_umscsv2_fuzz.cpp LIBS ke_import)
