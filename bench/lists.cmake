# Lists window: rebuilding the tree of a large archive (50 companies x 36
# months x 2 runs x 15 files, 2,000 invoices labelled from their deciphered
# PDFs) beside a plain walk of the same folders; merging 200 deciphered PDFs
# beside qpdf, in the same run.
if(TARGET ke_lists)
  add_executable(ke_lists_bench ${CMAKE_CURRENT_LIST_DIR}/lists_bench.cpp
                 ${CMAKE_SOURCE_DIR}/widgets/tests/pdf_fixture.cpp
                 ${CMAKE_SOURCE_DIR}/testsupport/ke_tempdir.cpp)
  target_include_directories(ke_lists_bench PRIVATE ${CMAKE_SOURCE_DIR}/widgets/tests
                             ${CMAKE_SOURCE_DIR}/testsupport)
  target_link_libraries(ke_lists_bench PRIVATE ke_lists benchmark::benchmark)
endif()
