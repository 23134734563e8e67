# Yearly constants and reporting-record descriptions read from outside files.
add_executable(ke_fuzz_mx_rules_docs ${CMAKE_CURRENT_LIST_DIR}/mx_rules_docs_fuzz.cpp)
target_compile_options(ke_fuzz_mx_rules_docs PRIVATE -fsanitize=fuzzer)
target_link_options(ke_fuzz_mx_rules_docs PRIVATE -fsanitize=fuzzer)
target_link_libraries(ke_fuzz_mx_rules_docs PRIVATE ke_rules)
