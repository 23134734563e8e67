# Bank search: typing a bank's name key by key into the name field of the
# bank directory over the whole Bundesbank directory (16,000 banks), the
# repaint included, beside a plain substring scan of the same texts. Needs the
# test helpers (fake main window).
if(TARGET ke_testsupport_dialogs)
  add_executable(ke_banken_bench ${CMAKE_CURRENT_LIST_DIR}/banken_bench.cpp)
  target_link_libraries(ke_banken_bench PRIVATE ke_data_ui ke_testsupport_dialogs
                        benchmark::benchmark)
  target_compile_definitions(ke_banken_bench PRIVATE KE_REFERENCE_DIR="${KE_REFERENCE_DIR}")
  if(TARGET ke_reference_data)
    add_dependencies(ke_banken_bench ke_reference_data)
  endif()
endif()
