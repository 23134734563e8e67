# Run results: tevqKesaRet::sync over the enciphered results of 5,000
# employees with 12 months each, beside deciphering the same file to a
# temporary file and parsing it with the generic reader.
if(TARGET ke_testsupport_data)
  add_executable(ke_ret_bench ${CMAKE_CURRENT_LIST_DIR}/ret_bench.cpp)
  target_link_libraries(ke_ret_bench PRIVATE ke_data ke_testsupport_data benchmark::benchmark)
endif()
