# Control check, suppressed-notice list and data export: a period of 1,000
# employees (employees/s), beside reading the same files alone.
add_executable(ke_k_bench ${CMAKE_CURRENT_LIST_DIR}/k_bench.cpp)
target_link_libraries(ke_k_bench PRIVATE ke_admin ke_payroll OpenSSL::Crypto benchmark::benchmark)
target_compile_definitions(ke_k_bench PRIVATE KE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
