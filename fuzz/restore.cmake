# The restore's open run and restore run of a backup archive, into a scratch
# data directory that nothing may leave.
ke_add_fuzzer(ke_fuzz_restore SOURCES ${CMAKE_CURRENT_LIST_DIR}/restore_fuzz.cpp LIBS ke_admin)
