# AES-128-CBC cipher-stream throughput beside raw EVP throughput.
add_executable(ke_crypt_bench ${CMAKE_CURRENT_LIST_DIR}/crypt_bench.cpp)
target_link_libraries(ke_crypt_bench PRIVATE ke_base OpenSSL::Crypto benchmark::benchmark)
