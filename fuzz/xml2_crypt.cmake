# The reader of enciphered data files with a fixed key.
ke_add_fuzzer(ke_fuzz_xml2_crypt
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/xml2_crypt_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/base/xml2/tests/xml2_test_records.cpp
  LIBS ke_base)
target_include_directories(ke_fuzz_xml2_crypt PRIVATE ${CMAKE_SOURCE_DIR}/base/xml2/tests)
