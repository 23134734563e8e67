# Data conversion at start-up: converting a release-24 tree of about 20,000
# files into the current tree (files/s), beside reading and writing the same
# files with the record functions alone, and a plain "cp -r" of the tree.
if(TARGET ke_testsupport_dialogs AND TARGET ke_testsupport_gui)
  add_executable(ke_conv_spool_bench ${CMAKE_CURRENT_LIST_DIR}/conv_spool_bench.cpp)
  target_link_libraries(ke_conv_spool_bench PRIVATE ke_import ke_testsupport_dialogs
                        ke_testsupport_data ke_testsupport_gui benchmark::benchmark)
endif()
