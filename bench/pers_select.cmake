# Employee chooser and personnel-number suggestion: the chooser's company
# list over 500 companies of 60 periods and the suggestion over 36 period
# folders of 5,000 employees, each beside a plain listing of the same folders.
if(TARGET ke_testsupport_dialogs)
  add_executable(ke_pers_select_bench ${CMAKE_CURRENT_LIST_DIR}/pers_select_bench.cpp)
  target_link_libraries(ke_pers_select_bench PRIVATE ke_employee ke_testsupport_dialogs
                        ke_testsupport_data benchmark::benchmark)
endif()
