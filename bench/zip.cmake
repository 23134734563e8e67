# Packing and unpacking a data-directory-like tree, against zip/unzip.
add_executable(ke_zip_bench ${CMAKE_CURRENT_LIST_DIR}/zip_bench.cpp)
target_link_libraries(ke_zip_bench PRIVATE ke_base benchmark::benchmark)
