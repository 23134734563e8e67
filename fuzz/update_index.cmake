# The downloaded update index: reader, name check and local path of an entry.
ke_add_fuzzer(ke_fuzz_update_index
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_index_fuzz.cpp LIBS ke_data)
