# Insurer tables read from outside files, their lookups and the member-number check.
add_executable(ke_fuzz_mx_insurer_tables ${CMAKE_CURRENT_LIST_DIR}/mx_insurer_tables_fuzz.cpp)
target_compile_options(ke_fuzz_mx_insurer_tables PRIVATE -fsanitize=fuzzer)
target_link_options(ke_fuzz_mx_insurer_tables PRIVATE -fsanitize=fuzzer)
target_link_libraries(ke_fuzz_mx_insurer_tables PRIVATE ke_rules)
