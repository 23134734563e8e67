# Enciphering and digesting a 200 MB document against openssl enc and md5sum,
# and reading a large JSON answer against jansson.
add_executable(ke_transfer_bench ${CMAKE_CURRENT_LIST_DIR}/transfer_bench.cpp)
target_link_libraries(ke_transfer_bench PRIVATE ke_transfer PkgConfig::JANSSON benchmark::benchmark)
