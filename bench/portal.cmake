# Document retrieval from the portal stand-in beside the same decryptions
# without HTTP (needs the test support, so only with KE_BUILD_TESTS).
if(TARGET ke_testsupport_portal)
  add_executable(ke_portal_bench ${CMAKE_CURRENT_LIST_DIR}/portal_bench.cpp)
  target_link_libraries(ke_portal_bench PRIVATE ke_portal ke_testsupport_portal benchmark::benchmark)
endif()
