# The transfer layer's JSON reader and writer, with the round trip.
ke_add_fuzzer(ke_fuzz_transfer_json SOURCES ${CMAKE_CURRENT_LIST_DIR}/transfer_json_fuzz.cpp
  LIBS ke_transfer)
