# A start's work on its data directory (the lock, the repair of a shared
# directory, the clean-up of the write folders) over 120,000 files, shared
# and private.
add_executable(ke_share_start_bench ${CMAKE_CURRENT_LIST_DIR}/share_start_bench.cpp)
target_link_libraries(ke_share_start_bench PRIVATE ke_data OpenSSL::Crypto benchmark::benchmark)
