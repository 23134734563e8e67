#pragma once
// Reference tables of the company master data that the global reference data
// load at start-up: the postal-code table "plzagsort.xml" and the default wage
// types "def_la.xml", both in the etc folder of the program directory.

#include "ke_xml_common.h"

// One postal code with its place and municipality key (PLZ_LIST:PLZ).
struct ke_xml_plz_el {
  char *plz;  // PLZ: postal code (key)
  char *ort;  // ORT: place
  char *ags;  // AGS: official municipality key
};
extern const tev_xml2_el_desc ke_xml_plz_el_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_plz_el);

// Postal-code table, sorted by postal code.
struct ke_xml_plz {
  char *version;                     // VERSION
  xml2_list *plz_list;               // PLZ_LIST:PLZ (ke_xml_plz_el)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_plz_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_plz);

// Reads the postal-code table at path; null with lines pushed on failure.
ke_xml_plz *rd_plz(const char *path, tev_el_estack *estack);

// One default wage type (LA_LIST:LA of def_la.xml).
struct l_xml2_el_firma_la_def {
  char *la;           // LA: wage-type number (key)
  char *name;         // NAME
  char *attr_val;     // ATTR_VAL: 64-bit attribute set as decimal text
  char *base_la;      // BASE_LA: base wage type
  char *default_val;  // DEFAULT_VAL
  char *elena_key;    // ELENA_KEY
  char *i_dml_hint;   // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_la_def_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_la_def);

// Default wage types of one year (YEAR missing: every year).
struct ke_xml_def_la {
  char *year;                        // YEAR
  xml2_list *la_list;                // LA_LIST:LA (l_xml2_el_firma_la_def)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_def_la_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_def_la);

// Reads "<program_dir>/etc/def_la.xml" into a list of ke_xml_def_la (one per
// year); null with lines pushed on failure.
xml2_list *defLaLoad(const char *program_dir, tev_el_estack *estack);
void defLaFree(xml2_list *list);
// The default wage types of a year: the entry of that YEAR, else the one
// without a year; null when neither exists.
const ke_xml_def_la *defLaForYear(const xml2_list *list, int year);
