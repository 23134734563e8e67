# Whole-file decryption.
ke_add_fuzzer(ke_fuzz_decrypt SOURCES ${CMAKE_CURRENT_LIST_DIR}/decrypt_fuzz.cpp LIBS ke_base)
