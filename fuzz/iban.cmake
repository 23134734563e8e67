# The Bundesbank bank-code file and the IBAN derivation, check and split.
ke_add_fuzzer(ke_fuzz_iban SOURCES ${CMAKE_CURRENT_LIST_DIR}/iban_fuzz.cpp LIBS ke_base)
