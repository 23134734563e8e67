#pragma once
// Import definitions "import.xml" of the CSV import assistant: encoding,
// separator, header line, number and date formats, and which column of the
// import file fills which program field. Plain file, document type "KE_INFO".

#include "ke_xml_common.h"

// One mapped column (FIELD_LIST:FIELD).
struct ke_xml_import_field {
  char *imp;  // IMP: column name of the import file
  char *ke;   // KE: the program field it fills
};
extern const tev_xml2_el_desc ke_xml_import_field_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_import_field);

// The definitions; the header is last in memory and sixth in the table.
struct ke_xml_import {
  char *enc;                         // ENC: character encoding
  char *div;                         // DIV: field separator
  char *hdr;                         // HDR: header-line setting, "-1" without
  char *num;                         // NUM: number format
  char *date;                        // DATE: date format
  xml2_list *field_list;             // FIELD_LIST:FIELD (ke_xml_import_field)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_import_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_import);

#define KE_IMPORT_FILE "import.xml"
#define KE_IMPORT_TYPE "KE_INFO"

// Reads import definitions. A missing file gives null with *nodatafound 1
// and nothing pushed; any other failure null with lines pushed.
ke_xml_import *ke_xml_import_load(const char *path, int *nodatafound, tev_el_estack *estack);
// Writes the definitions plain under the document type "KE_INFO" (the
// record gets a header when it has none). 0 or 1.
int ke_xml_import_wr(const char *path, ke_xml_import *imp, tev_el_estack *estack);
