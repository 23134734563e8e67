# One-shot and streaming Base64 decoding.
ke_add_fuzzer(ke_fuzz_base64 SOURCES ${CMAKE_CURRENT_LIST_DIR}/base64_fuzz.cpp LIBS ke_base)
