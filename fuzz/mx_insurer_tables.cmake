# Insurer tables read from outside files, their lookups and the member-number check.
ke_add_fuzzer(ke_fuzz_mx_insurer_tables
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mx_insurer_tables_fuzz.cpp LIBS ke_rules)
