# A 200 MB raw upload through the transfer object over loopback against the
# curl command line to the same server, with the GUI events handled meanwhile.
add_executable(ke_transfer_upload_bench ${CMAKE_CURRENT_LIST_DIR}/transfer_upload_bench.cpp)
set_target_properties(ke_transfer_upload_bench PROPERTIES AUTOMOC ON)
target_compile_definitions(ke_transfer_upload_bench PRIVATE CPPHTTPLIB_OPENSSL_SUPPORT
                           CPPHTTPLIB_ZLIB_SUPPORT CPPHTTPLIB_BROTLI_SUPPORT)
target_link_libraries(ke_transfer_upload_bench PRIVATE ke_transfer cpp-httplib OpenSSL::SSL
                      Qt6::Core benchmark::benchmark)
