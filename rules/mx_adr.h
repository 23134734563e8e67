#pragma once
// The base library's address record as the yearly constants hold it
// (DEUV_ABSENDER): constructor, destructor and table under the names the
// generated rules tables use.

#include "tev_xml2_desc.h"

// Stand-in until the base library's common records are merged: the same
// elements as the base address record.
struct tev_xml2_cel_adr {
  char *anrede;
  char *name;
  char *name2;
  char *name3;
  char *str;
  char *lkz;
  char *lkz_lang;
  char *plz;
  char *ort;
  char *tel;
  char *fax;
  char *email;
  char *i_dml_hint;
};

extern const tev_xml2_el_desc mx_adr_tab[];
void *mx_adr_new_el(const char **attrs, tev_el_estack *estack);
void mx_adr_free_el(void *record);
