# The password-enciphered own files: user file, key ring and the re-keying
# read of a company's files.
ke_add_fuzzer(ke_fuzz_own_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/own_files_fuzz.cpp LIBS ke_data)
