# The updater's command line: options, positional arguments and the quotes
# of the older command line (process_arguments, keupd_unquote).
ke_add_fuzzer(ke_fuzz_updater_args
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/updater_args_fuzz.cpp LIBS ke_updater)
target_include_directories(ke_fuzz_updater_args PRIVATE ${CMAKE_SOURCE_DIR}/updater)
