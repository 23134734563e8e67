# The lists window's tree built from archive and documents folders.
ke_add_fuzzer(ke_fuzz_lists_tree SOURCES ${CMAKE_CURRENT_LIST_DIR}/lists_tree_fuzz.cpp
  LIBS ke_lists)
