# The whole opening of an import file (data and list packages) and its import
# into a scratch data directory, which nothing may leave.
ke_add_fuzzer(ke_fuzz_import_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_file_fuzz.cpp LIBS ke_data)
