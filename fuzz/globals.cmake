# The reference files read by loadGlobals, and the installation settings file.
ke_add_fuzzer(ke_fuzz_globals SOURCES ${CMAKE_CURRENT_LIST_DIR}/globals_fuzz.cpp LIBS ke_data)
target_compile_definitions(ke_fuzz_globals PRIVATE KE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
