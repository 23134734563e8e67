# Yearly constants and reporting-record descriptions read from outside files.
ke_add_fuzzer(ke_fuzz_mx_rules_docs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mx_rules_docs_fuzz.cpp LIBS ke_rules)
