# Sum reconciliation: collecting a period of 2,000 enciphered employees with
# 30 entries each into the sum tree, beside personalParse of the same files.
if(TARGET ke_testsupport_dialogs AND TARGET ke_lists)
  add_executable(ke_abst_bench ${CMAKE_CURRENT_LIST_DIR}/abst_bench.cpp)
  target_link_libraries(ke_abst_bench PRIVATE ke_lists ke_testsupport_dialogs
                        ke_testsupport_data benchmark::benchmark)
endif()
