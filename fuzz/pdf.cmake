# PDF files handed to the merger: loader, page tree, page extraction and writing.
add_executable(ke_fuzz_pdf ${CMAKE_CURRENT_LIST_DIR}/pdf_fuzz.cpp)
target_compile_options(ke_fuzz_pdf PRIVATE -fsanitize=fuzzer)
target_link_options(ke_fuzz_pdf PRIVATE -fsanitize=fuzzer)
target_link_libraries(ke_fuzz_pdf PRIVATE ke_widgets)
