# The portal's OpenPGP role keys and the decryption of its documents.
ke_add_fuzzer(ke_fuzz_portal_keys SOURCES ${CMAKE_CURRENT_LIST_DIR}/portal_keys_fuzz.cpp
  LIBS ke_portal)
