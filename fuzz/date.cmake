# The German date parser.
ke_add_fuzzer(ke_fuzz_date SOURCES ${CMAKE_CURRENT_LIST_DIR}/date_fuzz.cpp LIBS ke_base)
