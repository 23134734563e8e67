# One pass of the portal thread filing 1, 100 and 1,000 documents from the
# loopback stand-in, beside the retrieval alone and the unpacking of the same
# packages (needs the test support, so only with KE_BUILD_TESTS).
if(TARGET ke_testsupport_portal AND TARGET ke_testsupport_dialogs)
  add_executable(ke_portal_thread_bench ${CMAKE_CURRENT_LIST_DIR}/portal_thread_bench.cpp)
  target_link_libraries(ke_portal_thread_bench PRIVATE ke_portal ke_testsupport_portal
                        ke_testsupport_dialogs ke_testsupport_data ke_testsupport_gui benchmark::benchmark)
endif()
