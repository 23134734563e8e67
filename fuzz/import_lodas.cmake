# Import files of LODAS movement data (both company profiles)
ke_add_fuzzer(ke_fuzz_import_lodas SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_lodas_fuzz.cpp LIBS ke_import)
