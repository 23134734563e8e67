# Import files of the DTAUS1 tagged text
ke_add_fuzzer(ke_fuzz_import_dtaus1 SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_dtaus1_fuzz.cpp LIBS ke_import)
