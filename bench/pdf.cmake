# Merging 200 small PDFs with our merger and, in the same run, with qpdf.
add_executable(ke_bench_pdf ${CMAKE_CURRENT_LIST_DIR}/pdf_bench.cpp
               ${CMAKE_SOURCE_DIR}/widgets/tests/pdf_fixture.cpp)
target_include_directories(ke_bench_pdf PRIVATE ${CMAKE_SOURCE_DIR}/widgets/tests)
target_link_libraries(ke_bench_pdf PRIVATE ke_widgets benchmark::benchmark)
