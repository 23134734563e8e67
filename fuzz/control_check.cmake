# The control check over a company and an employee record, with the
# compiled-in constants and the shipped insurer tables of the source tree.
ke_add_fuzzer(ke_fuzz_control_check
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/control_check_fuzz.cpp LIBS ke_checks)
target_compile_definitions(ke_fuzz_control_check PRIVATE KE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
