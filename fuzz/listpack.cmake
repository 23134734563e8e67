# List packages from outside: the pack reader, the entry names, the USERDATA
# text and the unpacking into a folder, which nothing may leave.
ke_add_fuzzer(ke_fuzz_listpack SOURCES ${CMAKE_CURRENT_LIST_DIR}/listpack_fuzz.cpp LIBS ke_data)
