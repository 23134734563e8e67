# Compiled-in documents of the payroll rules library: the reporting-record
# descriptions (stand-ins made by mx_deuv_desc_gen.py), the field-id table
# derived from them, and the yearly constants documents made from
# rules/data/constants.yaml. rules/CMakeLists.txt includes this file before it
# defines ke_rules, adds ${MX_RULES_GENERATED_SOURCES} and embeds
# ${MX_RULES_DOCUMENTS} with ke_embed_files (tools/embed.cmake); the include
# from tools/ is then a no-op.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/embed.cmake)

set(MX_RULES_GEN_DIR ${CMAKE_BINARY_DIR}/rules_gen)
set(MX_PY /usr/bin/python3)
set(MX_TOOLS ${CMAKE_SOURCE_DIR}/tools)

set(MX_DEUV_DOCS)
set(MX_DEUV_EMBED_ARGS)
foreach(v RANGE 1 15)
  if(v LESS 10)
    set(vv 0${v})
  else()
    set(vv ${v})
  endif()
  list(APPEND MX_DEUV_DOCS ${MX_RULES_GEN_DIR}/deuv/mx_deuv_desc_v${vv}.xml)
  list(APPEND MX_DEUV_EMBED_ARGS ${v}=${MX_RULES_GEN_DIR}/deuv/mx_deuv_desc_v${vv}.xml)
endforeach()

add_custom_command(
  OUTPUT ${MX_DEUV_DOCS}
  COMMAND ${MX_PY} ${MX_TOOLS}/mx_deuv_desc_gen.py ${MX_RULES_GEN_DIR}/deuv
  DEPENDS ${MX_TOOLS}/mx_deuv_desc_gen.py ${MX_TOOLS}/mx_deuv_rec_ids.txt
  COMMENT "Reporting-record descriptions (stand-ins)"
  VERBATIM)

add_custom_command(
  OUTPUT ${MX_RULES_GEN_DIR}/mx_deuv_desc_fld_ids.h ${MX_RULES_GEN_DIR}/mx_deuv_desc_fld_ids.cpp
  COMMAND ${MX_PY} ${MX_TOOLS}/mx_deuv_fld_ids.py ${MX_RULES_GEN_DIR}/deuv ${MX_RULES_GEN_DIR}
  DEPENDS ${MX_TOOLS}/mx_deuv_fld_ids.py ${MX_DEUV_DOCS}
  COMMENT "Field-id table of the reporting-record descriptions"
  VERBATIM)

add_custom_command(
  OUTPUT ${MX_RULES_GEN_DIR}/mx_deuv_desc_xml_tab.cpp
  COMMAND ${MX_PY} ${MX_TOOLS}/mx_embed.py ${MX_RULES_GEN_DIR}/mx_deuv_desc_xml_tab.cpp
          mx_deuv_desc_xml_tab mx_deuv_desc.h mx_deuv_desc_xml_entry ${MX_DEUV_EMBED_ARGS}
  DEPENDS ${MX_TOOLS}/mx_embed.py
  COMMENT "Table of the reporting-record descriptions"
  VERBATIM)

set(MX_CONST_DOCS)
set(MX_CONST_EMBED_ARGS)
foreach(y RANGE 2005 2025)
  list(APPEND MX_CONST_DOCS ${MX_RULES_GEN_DIR}/const/mx_const_${y}.xml)
  list(APPEND MX_CONST_EMBED_ARGS ${y}=${MX_RULES_GEN_DIR}/const/mx_const_${y}.xml)
endforeach()

file(GLOB MX_CONST_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/rules/data/*.yaml)
add_custom_command(
  OUTPUT ${MX_CONST_DOCS}
  COMMAND ${MX_PY} ${MX_TOOLS}/mx_const_gen.py ${CMAKE_SOURCE_DIR}/rules/data
          ${MX_RULES_GEN_DIR}/const
  DEPENDS ${MX_TOOLS}/mx_const_gen.py ${MX_CONST_DATA}
          ${CMAKE_SOURCE_DIR}/data/reference/etc/angtt2010.xml
  COMMENT "Yearly payroll constants documents"
  VERBATIM)

add_custom_command(
  OUTPUT ${MX_RULES_GEN_DIR}/mx_const_xml_tab.cpp
  COMMAND ${MX_PY} ${MX_TOOLS}/mx_embed.py ${MX_RULES_GEN_DIR}/mx_const_xml_tab.cpp
          mx_const_xml_tab mx_const.h mx_const_xml_entry ${MX_CONST_EMBED_ARGS}
  DEPENDS ${MX_TOOLS}/mx_embed.py
  COMMENT "Table of the yearly payroll constants"
  VERBATIM)

set(MX_RULES_GENERATED_SOURCES
  ${MX_RULES_GEN_DIR}/mx_deuv_desc_fld_ids.h
  ${MX_RULES_GEN_DIR}/mx_deuv_desc_fld_ids.cpp
  ${MX_RULES_GEN_DIR}/mx_deuv_desc_xml_tab.cpp
  ${MX_RULES_GEN_DIR}/mx_const_xml_tab.cpp)

set(MX_RULES_DOCUMENTS ${MX_DEUV_DOCS} ${MX_CONST_DOCS})
