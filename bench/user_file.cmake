# Opening the user file under its key derived from the password (Argon2id at
# the installation's cost) beside the older form keyed with the password's
# digest, and the derivation alone.
add_executable(ke_user_file_bench ${CMAKE_CURRENT_LIST_DIR}/user_file_bench.cpp)
target_link_libraries(ke_user_file_bench PRIVATE ke_data benchmark::benchmark)
