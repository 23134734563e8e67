# Checks of typed texts: tax number, e-mail, version texts, names and addresses.
ke_add_fuzzer(ke_fuzz_typed_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/typed_text_fuzz.cpp
  LIBS ke_data)
