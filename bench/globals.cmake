# Start-up loading of the global reference data (full bank directory) beside a
# bare Expat parse of the same files.
add_executable(ke_globals_bench ${CMAKE_CURRENT_LIST_DIR}/globals_bench.cpp)
target_link_libraries(ke_globals_bench PRIVATE ke_data EXPAT::EXPAT benchmark::benchmark)
target_compile_definitions(ke_globals_bench PRIVATE KE_REFERENCE_DIR="${KE_REFERENCE_DIR}")
if(TARGET ke_reference_data)
  add_dependencies(ke_globals_bench ke_reference_data)
endif()
