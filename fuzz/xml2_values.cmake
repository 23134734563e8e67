# Values written by the program's own writer read back as written.
ke_add_fuzzer(ke_fuzz_xml2_values
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/xml2_values_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/base/xml2/tests/xml2_test_records.cpp
  LIBS ke_base)
target_include_directories(ke_fuzz_xml2_values PRIVATE ${CMAKE_SOURCE_DIR}/base/xml2/tests)
