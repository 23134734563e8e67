# SEPA conversion: a period of 1,000 employee files and the company file
# turned into IBAN and BIC, beside reading and writing the same files alone.
# Needs the test helpers (fake main window, fixtures).
if(TARGET ke_testsupport_dialogs)
  add_executable(ke_sepa_wizard_bench ${CMAKE_CURRENT_LIST_DIR}/sepa_wizard_bench.cpp)
  target_link_libraries(ke_sepa_wizard_bench PRIVATE ke_admin ke_testsupport_dialogs
                        ke_testsupport_data benchmark::benchmark)
endif()
