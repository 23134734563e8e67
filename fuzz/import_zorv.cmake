# Import files of the Zorvat time-recording export
ke_add_fuzzer(ke_fuzz_import_zorv SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_zorv_fuzz.cpp LIBS ke_import)
