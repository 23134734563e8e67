# The sample data directory: a library that writes complete data directories
# with the program's own writers (shared with the main program's tests), and
# the generator ke_make_sample that scripts/run-sample.sh calls.
add_library(ke_sample STATIC
  ${CMAKE_CURRENT_LIST_DIR}/sample/ke_sample.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample/ke_sample_help.cpp ${CMAKE_CURRENT_LIST_DIR}/sample/ke_sample.h)
target_include_directories(ke_sample PUBLIC ${CMAKE_CURRENT_LIST_DIR}/sample)
target_link_libraries(ke_sample PUBLIC ke_data OpenSSL::Crypto)

add_executable(ke_make_sample ${CMAKE_CURRENT_LIST_DIR}/sample/ke_make_sample.cpp)
target_link_libraries(ke_make_sample PRIVATE ke_sample)
target_compile_definitions(ke_make_sample PRIVATE KE_REFERENCE_DIR="${KE_REFERENCE_DIR}")
add_dependencies(ke_make_sample ke_reference_data)
