# Data import: 2,000 customer master-data rows into a period of 2,000
# employees, beside reading and writing each employee file once. Needs the
# test helpers.
if(TARGET ke_testsupport_dialogs AND TARGET ke_testsupport_checks)
  add_executable(ke_import_kunde_quellmark_bench
                 ${CMAKE_CURRENT_LIST_DIR}/import_kunde_quellmark_bench.cpp)
  target_link_libraries(ke_import_kunde_quellmark_bench PRIVATE ke_import ke_testsupport_dialogs
                        ke_testsupport_data ke_testsupport_checks benchmark::benchmark)
endif()
