# The header-only read of any document.
ke_add_fuzzer(ke_fuzz_xml2_header SOURCES ${CMAKE_CURRENT_LIST_DIR}/xml2_header_fuzz.cpp
  LIBS ke_base)
