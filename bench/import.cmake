# Data import: recognising (CSV turnovers) and validating 10^6 turnover lines
# for 10,000 employees, beside reading and splitting the lines alone. Needs the
# test helpers (fake main window, fixtures, payroll constants).
if(TARGET ke_testsupport_dialogs AND TARGET ke_testsupport_checks)
  add_executable(ke_import_bench ${CMAKE_CURRENT_LIST_DIR}/import_bench.cpp)
  target_link_libraries(ke_import_bench PRIVATE ke_import ke_testsupport_dialogs
                        ke_testsupport_data ke_testsupport_checks benchmark::benchmark)
endif()
