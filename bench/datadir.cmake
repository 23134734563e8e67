# Data directory: re-keying a company and the search for a used wage type over
# 200 employees and 24 periods, beside reading the same files alone.
add_executable(ke_datadir_bench ${CMAKE_CURRENT_LIST_DIR}/datadir_bench.cpp)
target_link_libraries(ke_datadir_bench PRIVATE ke_data OpenSSL::Crypto benchmark::benchmark)
