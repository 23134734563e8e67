# CSV files of the import assistant: the reader with every character set and
# the field splitting, header and format detection.
ke_add_fuzzer(ke_fuzz_import_assistent
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_assistent_fuzz.cpp LIBS ke_import)
