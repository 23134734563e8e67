# DLS import: an export of 2,000 employees over 24 periods with 30 wage types
# into an empty period, beside reading and splitting its tables once and
# writing 2,000 employee files alone. Needs the test helpers.
if(TARGET ke_testsupport_dialogs AND TARGET ke_testsupport_checks)
  add_executable(ke_import_dls_bench ${CMAKE_CURRENT_LIST_DIR}/import_dls_bench.cpp)
  target_link_libraries(ke_import_dls_bench PRIVATE ke_import ke_testsupport_dialogs
                        ke_testsupport_gui ke_testsupport_data ke_testsupport_checks
                        benchmark::benchmark)
endif()
