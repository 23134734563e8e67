# The update check over 2,000 installed files (500 MB) against md5sum, and the
# tree copy of the data-directory move (1 GB) against cp -a.
add_executable(ke_update_bench ${CMAKE_CURRENT_LIST_DIR}/ke_update_bench.cpp)
target_link_libraries(ke_update_bench PRIVATE ke_transfer benchmark::benchmark)
