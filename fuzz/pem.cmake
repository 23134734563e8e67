# PEM key files: reading public and private RSA keys, sealing and unsealing.
ke_add_fuzzer(ke_fuzz_pem SOURCES ${CMAKE_CURRENT_LIST_DIR}/pem_fuzz.cpp LIBS ke_base)
