# Import files of the simple CSV layout of turnovers and day counts.
ke_add_fuzzer(ke_fuzz_import_umscsv SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_umscsv_fuzz.cpp LIBS ke_import)
