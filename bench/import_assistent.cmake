# Import assistant: reading a CSV file of 100,000 rows by 30 columns into the
# import table of the file page, beside reading and splitting its lines alone.
if(TARGET ke_testsupport_dialogs)
  add_executable(ke_import_assistent_bench ${CMAKE_CURRENT_LIST_DIR}/import_assistent_bench.cpp)
  target_link_libraries(ke_import_assistent_bench PRIVATE ke_import ke_testsupport_dialogs
                        ke_testsupport_gui benchmark::benchmark)
endif()
