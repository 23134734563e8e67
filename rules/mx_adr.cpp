#include "mx_adr.h"

#include <cstddef>

#define ADR_ROW(NAME, FIELD, CAPTION)                                                   \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, tev_xml2_cel_adr, FIELD, nullptr, nullptr, nullptr, \
               0, CAPTION, "")

const tev_xml2_el_desc mx_adr_tab[] = {
    ADR_ROW("ANREDE", anrede, "Anrede"),
    ADR_ROW("NAME", name, "Name"),
    ADR_ROW("NAME2", name2, "Name 2"),
    ADR_ROW("NAME3", name3, "Name 3"),
    ADR_ROW("STR", str, "Straße"),
    ADR_ROW("LKZ", lkz, "Länderkennzeichen"),
    ADR_ROW("LKZ_LANG", lkz_lang, "Land"),
    ADR_ROW("PLZ", plz, "Postleitzahl"),
    ADR_ROW("ORT", ort, "Ort"),
    ADR_ROW("TEL", tel, "Telefon"),
    ADR_ROW("FAX", fax, "Fax"),
    ADR_ROW("EMAIL", email, "E-Mail"),
    TEV_XML2_ROW("i_dml_hint", TEV_XML2_EL_ATTR_STRING, tev_xml2_cel_adr, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT | TEV_XML2_FL_NO_WRITE, "i_dml_hint", ""),
    TEV_XML2_END_ROW("tev_xml2_cel_adr", "Adresse"),
    TEV_XML2_NULL_ROW,
};

void *mx_adr_new_el(const char **, tev_el_estack *) {
  void *r = tev_calloc(1, sizeof(tev_xml2_cel_adr));
  tev_xml2_el_desc_el_init(r, mx_adr_tab);
  return r;
}

void mx_adr_free_el(void *record) {
  if (!record) return;
  tev_xml2_el_desc_el_free(record, mx_adr_tab);
  tev_free(record);
}
