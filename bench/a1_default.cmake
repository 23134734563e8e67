# Defaults of a new A1 application: the scan of a period folder of 1,000 and
# 5,000 enciphered employee files without any application (every file is
# read), beside personalParse of the same files. Needs the test helpers.
if(TARGET ke_testsupport_dialogs)
  add_executable(ke_a1_default_bench ${CMAKE_CURRENT_LIST_DIR}/a1_default_bench.cpp)
  target_link_libraries(ke_a1_default_bench PRIVATE ke_employee ke_testsupport_dialogs
                        ke_testsupport_data benchmark::benchmark)
endif()
