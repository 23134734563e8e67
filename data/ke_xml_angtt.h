#pragma once
// Activity keys "angtt2010.xml": key and name of each activity, read on first
// use by the activity-key search.

#include "ke_xml_common.h"

// One activity key (E_LIST:E).
struct ke_xml_angtt_el {
  char *k;  // K: the key
  char *n;  // N: its name
};
extern const tev_xml2_el_desc ke_xml_angtt_el_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_angtt_el);

struct ke_xml_angtt {
  xml2_list *e_list;                 // E_LIST:E (ke_xml_angtt_el)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_angtt_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_angtt);

#define KE_ANGTT_FILE "angtt2010.xml"

// Reads an activity-key table (plain file); a new record from
// ke_xml_angtt_new, freed with ke_xml_angtt_free. Null with lines pushed on
// failure.
ke_xml_angtt *ke_xml_angtt_load(const char *path, tev_el_estack *estack);
