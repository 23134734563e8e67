# The data-file reader with the company key and the period-info passphrase:
# period info, notes and the data package with its change protocol.
ke_add_fuzzer(ke_fuzz_company_files
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/company_files_fuzz.cpp LIBS ke_data)
