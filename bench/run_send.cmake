# The run descriptor's data block of a 50 MB run against base64, and a 200 MB
# plain upload against the curl command line to the same server.
add_executable(ke_run_send_bench ${CMAKE_CURRENT_LIST_DIR}/run_send_bench.cpp)
target_compile_definitions(ke_run_send_bench PRIVATE CPPHTTPLIB_OPENSSL_SUPPORT
                           CPPHTTPLIB_ZLIB_SUPPORT CPPHTTPLIB_BROTLI_SUPPORT)
target_link_libraries(ke_run_send_bench PRIVATE ke_lists ke_transfer cpp-httplib OpenSSL::SSL
                      Qt6::Core benchmark::benchmark)
