# Payroll run: the package of a period of 1,000 employees against the previous
# period (employees/s), beside reading the same files alone.
add_executable(ke_run_bench ${CMAKE_CURRENT_LIST_DIR}/run_bench.cpp)
target_link_libraries(ke_run_bench PRIVATE ke_payroll OpenSSL::Crypto benchmark::benchmark)
