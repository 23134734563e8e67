# The reader with the element tables of the data layer.
ke_add_fuzzer(ke_fuzz_data_records SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_records_fuzz.cpp
  LIBS ke_data)
