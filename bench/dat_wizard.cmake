# Date wizard: planning and carrying out an exit date for one employee in a
# period folder of 5,000 enciphered employees, beside one listing of that
# folder. Needs the test helpers (fake main window, fixtures).
if(TARGET ke_testsupport_dialogs)
  add_executable(ke_dat_wizard_bench ${CMAKE_CURRENT_LIST_DIR}/dat_wizard_bench.cpp)
  target_link_libraries(ke_dat_wizard_bench PRIVATE ke_employee ke_testsupport_dialogs
                        ke_testsupport_data benchmark::benchmark)
endif()
