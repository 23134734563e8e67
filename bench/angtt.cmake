# Activity search: reading a generated 25,000-entry "angtt2010.xml" and
# filling the wizard's whole-list view (ms), beside parsing the same file with
# Expat alone. Needs the fake main window of the test helpers.
if(TARGET ke_testsupport_dialogs)
  add_executable(ke_angtt_bench ${CMAKE_CURRENT_LIST_DIR}/angtt_bench.cpp)
  target_link_libraries(ke_angtt_bench PRIVATE ke_employee ke_testsupport_dialogs
                        ke_testsupport_data EXPAT::EXPAT benchmark::benchmark)
endif()
