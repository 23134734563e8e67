# Answers of the online member-number service and its settings section.
ke_add_fuzzer(ke_fuzz_mnr_online SOURCES ${CMAKE_CURRENT_LIST_DIR}/mnr_online_fuzz.cpp
  LIBS ke_rules)
