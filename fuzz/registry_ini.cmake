# The registry stand-in and installation settings file.
ke_add_fuzzer(ke_fuzz_registry_ini SOURCES ${CMAKE_CURRENT_LIST_DIR}/registry_ini_fuzz.cpp
  LIBS ke_base)
