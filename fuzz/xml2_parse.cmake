# The XML reader over a memory buffer, into the small described records of the
# reader's own tests.
ke_add_fuzzer(ke_fuzz_xml2_parse
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/xml2_parse_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/base/xml2/tests/xml2_test_records.cpp
  LIBS ke_base)
target_include_directories(ke_fuzz_xml2_parse PRIVATE ${CMAKE_SOURCE_DIR}/base/xml2/tests)
