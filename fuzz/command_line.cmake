# The command line of the main program and the file names of the data
# directory: the start-up parser with its run modes, fileType and
# parseFileName.
ke_add_fuzzer(ke_fuzz_command_line
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_line_fuzz.cpp ${CMAKE_SOURCE_DIR}/app/ke_start_params.cpp
  LIBS ke_data ke_widgets)
target_include_directories(ke_fuzz_command_line PRIVATE ${CMAKE_SOURCE_DIR}/app)
