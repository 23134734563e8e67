# Import assistant: filling and checking the data page with 10,000 and
# 100,000 rows beside reading the same CSV file into the import table.
# Needs the test helpers.
if(TARGET ke_testsupport_dialogs AND TARGET ke_testsupport_checks)
  add_executable(ke_import_assistent_data_bench
                 ${CMAKE_CURRENT_LIST_DIR}/import_assistent_data_bench.cpp)
  target_link_libraries(ke_import_assistent_data_bench PRIVATE ke_import ke_testsupport_dialogs
                        ke_testsupport_data ke_testsupport_checks ke_testsupport_gui
                        benchmark::benchmark)
endif()
