# PDF files handed to the merger: loader, page tree, page extraction and writing.
ke_add_fuzzer(ke_fuzz_pdf SOURCES ${CMAKE_CURRENT_LIST_DIR}/pdf_fuzz.cpp LIBS ke_widgets)
