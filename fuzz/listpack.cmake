# List packages from outside: the pack reader, the entry names, the USERDATA
# text and the unpacking into a folder, which nothing may leave.
add_executable(ke_fuzz_listpack ${CMAKE_CURRENT_LIST_DIR}/listpack_fuzz.cpp)
target_compile_options(ke_fuzz_listpack PRIVATE -fsanitize=fuzzer)
target_link_options(ke_fuzz_listpack PRIVATE -fsanitize=fuzzer)
target_link_libraries(ke_fuzz_listpack PRIVATE ke_data)
