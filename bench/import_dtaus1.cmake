# Data import: the tagged-text filter on 10,000 employee blocks with the
# customer-number conversion over a period of 10,000 employee files, beside
# reading and splitting the lines alone. Needs the test helpers.
if(TARGET ke_testsupport_dialogs AND TARGET ke_testsupport_checks)
  add_executable(ke_import_dtaus1_bench ${CMAKE_CURRENT_LIST_DIR}/import_dtaus1_bench.cpp)
  target_link_libraries(ke_import_dtaus1_bench PRIVATE ke_import ke_testsupport_dialogs
                        ke_testsupport_data ke_testsupport_checks benchmark::benchmark)
endif()
