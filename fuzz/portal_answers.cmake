# The readers of the portal's JSON answers.
ke_add_fuzzer(ke_fuzz_portal_answers SOURCES ${CMAKE_CURRENT_LIST_DIR}/portal_answers_fuzz.cpp
  LIBS ke_portal)
