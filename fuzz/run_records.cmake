# Run results, import definitions and the activity-key table.
ke_add_fuzzer(ke_fuzz_run_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_records_fuzz.cpp LIBS ke_data)
