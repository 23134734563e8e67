# Backup and restore of 100 companies x 24 periods x 50 employee files,
# beside zip -r and unzip of the same tree. Needs the test helpers (fixture
# globals with the key ring).
if(TARGET ke_testsupport_data)
  add_executable(ke_backup_bench ${CMAKE_CURRENT_LIST_DIR}/backup_bench.cpp)
  target_link_libraries(ke_backup_bench PRIVATE ke_admin ke_testsupport_data benchmark::benchmark)
endif()
