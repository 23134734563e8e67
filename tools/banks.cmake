# The bank directory "banken13.xml" of the reference data, generated from the
# Bundesbank file that the ktoblzcheck package installs. KE_BANKS_XML names
# the generated file for the targets that ship or load it.
add_executable(ke_gen_banks ${CMAKE_CURRENT_LIST_DIR}/banks_gen.cpp)
target_link_libraries(ke_gen_banks PRIVATE ke_base)

file(GLOB _ke_blz_files /usr/share/ktoblzcheck/blz_*.txt)
if(_ke_blz_files)
  list(SORT _ke_blz_files)
  list(GET _ke_blz_files -1 KE_BUNDESBANK_FILE)
  set(KE_BANKS_XML ${CMAKE_BINARY_DIR}/generated/etc/banken13.xml CACHE INTERNAL
      "generated bank directory")
  add_custom_command(
    OUTPUT ${KE_BANKS_XML}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/etc
    COMMAND ke_gen_banks ${KE_BUNDESBANK_FILE} ${KE_BANKS_XML}
    DEPENDS ke_gen_banks ${KE_BUNDESBANK_FILE}
    COMMENT "Generating banken13.xml from ${KE_BUNDESBANK_FILE}")
  add_custom_target(ke_banks_xml ALL DEPENDS ${KE_BANKS_XML})
  if(KE_BUILD_TESTS)
    add_test(NAME ke_banks_xml_wellformed COMMAND xmllint --noout ${KE_BANKS_XML})
    set_tests_properties(ke_banks_xml_wellformed PROPERTIES LABELS tools)
  endif()
else()
  message(WARNING "No Bundesbank file /usr/share/ktoblzcheck/blz_*.txt: banken13.xml is not generated")
endif()
