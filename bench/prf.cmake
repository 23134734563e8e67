# Re-entry check: the whole-period comparison (mode 0) over 1,000 enciphered
# employees and their first entry, once without a difference and once with
# one in the last file, beside reading both folders once (personalParse).
if(TARGET ke_testsupport_dialogs AND TARGET ke_lists)
  add_executable(ke_prf_bench ${CMAKE_CURRENT_LIST_DIR}/prf_bench.cpp)
  target_link_libraries(ke_prf_bench PRIVATE ke_lists ke_testsupport_dialogs
                        ke_testsupport_data benchmark::benchmark)
endif()
