# Employee list: reading a period folder into the lists (1,000 and 5,000
# enciphered employees, 10 % with a recalculation file), beside personalParse
# of the same files. Needs the test helpers (fake main window, fixtures).
if(TARGET ke_testsupport_dialogs)
  add_executable(ke_employee_bench ${CMAKE_CURRENT_LIST_DIR}/employee_bench.cpp)
  target_link_libraries(ke_employee_bench PRIVATE ke_employee ke_testsupport_dialogs
                        ke_testsupport_data benchmark::benchmark)
endif()
