#include "tev_xml2_cel.h"

#include <cstdlib>
#include <cstring>

#define MAIN_ATTR(NAME, FIELD, FLAGS, DESC)                                                 \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_ATTR_STRING, tev_xml2_cel_main, FIELD, nullptr, nullptr, \
               nullptr, FLAGS, NAME, DESC)

const tev_xml2_el_desc tev_xml2_cel_main_desc[] = {
    MAIN_ATTR("AFN", afn, 0, "auftragsnummer"),
    MAIN_ATTR("FKN", fkn, 0, "firmenkennummer"),
    MAIN_ATTR("FKN_MARK", fkn_mark, 0, "formated fkn"),
    MAIN_ATTR("MODULE", module, 0, "created by module"),
    MAIN_ATTR("MODULE_LINK", module_link, 0, "module link date"),
    MAIN_ATTR("RELEASE", release, 0, "release"),
    MAIN_ATTR("OS", os, 0, "os"),
    MAIN_ATTR("VERSION", version, 0, "version"),
    MAIN_ATTR("CREATED", created, TEV_XML2_FL_NO_WRITE, "creation date"),
    MAIN_ATTR("CREATOR", creator, 0, "created by"),
    MAIN_ATTR("TYPE", type, 0, "type"),
    MAIN_ATTR("WDPS_LISTID", wdps_listid, 0, "print system listid"),
    MAIN_ATTR("WDPS_SLOT", wdps_slot, 0, "print system slot"),
    MAIN_ATTR("WDPS_SUFFIX", wdps_suffix, 0, "print system suffix"),
    MAIN_ATTR(TEV_XML_RELEASE, tev_xml_release, TEV_XML2_FL_NO_WRITE, "xml lib release"),
    MAIN_ATTR("USERDATA", userdata, 0, "application depended userdata"),
    MAIN_ATTR("LIST_SORT", list_sort, 0, "sort type"),
    MAIN_ATTR("CRYPTINFO", cryptinfo, TEV_XML2_FL_NO_WRITE, "crypt info"),
    MAIN_ATTR("DATA", data, TEV_XML2_FL_NO_WRITE, "data"),
    MAIN_ATTR(EXTERNAL_DTD_URI, external_dtd_uri, TEV_XML2_FL_NO_WRITE, nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tev_xml2_cel_main, tev_xml2_cel_main_desc)

const tev_xml2_el_desc tev_xml2_cel_main_doc[] = {
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, tev_xml2_cel_main_doc_rec, main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tev_xml2_cel_main_doc_rec, tev_xml2_cel_main_doc)

#define ADR_EL(NAME, FIELD, CAP) \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, tev_xml2_cel_adr, FIELD, nullptr, nullptr, nullptr, 0, CAP, nullptr)

const tev_xml2_el_desc tev_xml2_cel_adr_desc[] = {
    ADR_EL("ANREDE", anrede, "Anrede"),
    ADR_EL("NAME", name, "Name"),
    ADR_EL("NAME2", name2, "Name (2ter Teil)"),
    ADR_EL("NAME3", name3, "Name (3ter Teil)"),
    ADR_EL("STR", str, "Strasse"),
    ADR_EL("LKZ", lkz, "Länderkennzeichen"),
    ADR_EL("LKZ_LANG", lkz_lang, "Länderkennzeichen Text"),
    ADR_EL("PLZ", plz, "Postleitzahl"),
    ADR_EL("ORT", ort, "Ort"),
    ADR_EL("TEL", tel, "Telefonnummer"),
    ADR_EL("FAX", fax, "Faxnummer"),
    ADR_EL("EMAIL", email, "Email Adresse"),
    TEV_XML2_END_ROW("tev_xml2_cel_adr", "common adress structure ($Id$)"),
    TEV_XML2_ROW("i_dml_hint", TEV_XML2_EL_ATTR_STRING, tev_xml2_cel_adr, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, "i_dml_hint", nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tev_xml2_cel_adr, tev_xml2_cel_adr_desc)

#define BANK_EL(NAME, FIELD, FLAGS, CAP)                                                     \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, tev_xml2_cel_bank, FIELD, nullptr, nullptr, nullptr, \
               FLAGS, CAP, nullptr)

const tev_xml2_el_desc tev_xml2_cel_bank_desc[] = {
    BANK_EL("KONTO", konto, 0, "Kontonummer"),
    BANK_EL("BLZ", blz, TEV_XML2_FL_SORT_NUM, "Bankleitzahl"),
    BANK_EL("IBAN", iban, 0, "IBAN"),
    BANK_EL("BIC", bic, 0, "BIC"),
    BANK_EL("BANK", bank, 0, "Bankname"),
    BANK_EL("EMPF", empf, 0, "Empfänger"),
    BANK_EL("VZWECK", vzweck, 0, "Verwendungszweck"),
    BANK_EL("BERECHNMTD", berechnmtd, 0, "Berechnungsmethode"),
    BANK_EL("IBANRULE", ibanrule, TEV_XML2_FL_SORT_NUM, "IBAN-Regel"),
    BANK_EL("FL_SEPA_WARN", fl_sepa_warn, 0, "SEPA Warnung"),
    TEV_XML2_END_ROW("tev_xml2_cel_bank", "common bank structure"),
    TEV_XML2_ROW("i_dml_hint", TEV_XML2_EL_ATTR_STRING, tev_xml2_cel_bank, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, "i_dml_hint", nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tev_xml2_cel_bank, tev_xml2_cel_bank_desc)

const tev_xml2_el_desc tev_xml2_cel_banken_desc[] = {
    TEV_XML2_ROW("BANKEN_LIST:BANK", TEV_XML2_EL_LIST, tev_xml2_cel_banken, bank_list,
                 tev_xml2_cel_bank_new, tev_xml2_cel_bank_free, tev_xml2_cel_bank_desc,
                 TEV_XML2_FL_SORTED, "Banken:Bank", nullptr),
    TEV_XML2_END_ROW("tev_xml2_cel_banken", nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tev_xml2_cel_banken, tev_xml2_cel_banken_desc)

const tev_xml2_el_desc tev_xml2_cel_konto_desc[] = {
    TEV_XML2_ROW("LA", TEV_XML2_EL_STRING, tev_xml2_cel_konto, la, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY, "Lohnart", nullptr),
    TEV_XML2_ROW("KONTO", TEV_XML2_EL_STRING, tev_xml2_cel_konto, konto, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_SORT_NUM, "Konto", nullptr),
    TEV_XML2_ROW("KONTO_VERBINDLICHKEIT", TEV_XML2_EL_STRING, tev_xml2_cel_konto,
                 konto_verbindlichkeit, nullptr, nullptr, nullptr, 0, "Konto_Verbindlichkeit",
                 nullptr),
    TEV_XML2_END_ROW("tev_xml2_cel_konto", "common kontierung structure"),
    TEV_XML2_ROW("i_dml_hint", TEV_XML2_EL_ATTR_STRING, tev_xml2_cel_konto, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, "i_dml_hint", nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tev_xml2_cel_konto, tev_xml2_cel_konto_desc)

const tev_xml2_el_desc tev_xml2_cel_skr_konten_desc[] = {
    TEV_XML2_ROW("KONTO_LIST:KONTO_LIST_EL", TEV_XML2_EL_LIST, tev_xml2_cel_skr_konten, konto_list,
                 tev_xml2_cel_konto_new, tev_xml2_cel_konto_free, tev_xml2_cel_konto_desc,
                 TEV_XML2_FL_SORTED, nullptr, nullptr),
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, tev_xml2_cel_skr_konten, name, nullptr, nullptr,
                 nullptr, 0, "Name", nullptr),
    TEV_XML2_ROW("NAME_KURZ", TEV_XML2_EL_STRING, tev_xml2_cel_skr_konten, name_kurz, nullptr,
                 nullptr, nullptr, 0, "Name_kurz", nullptr),
    TEV_XML2_END_ROW("tev_xml2_cel_skr_konten", nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tev_xml2_cel_skr_konten, tev_xml2_cel_skr_konten_desc)

tev_xml2_cel_bank *tev_xml2_cel_banken_lookup(const tev_xml2_cel_banken *banks, const char *code,
                                              int by_bic) {
  TEV_ASSERT(banks);
  TEV_ASSERT(code);
  char bic[12];
  if (by_bic && strlen(code) == 8) {
    memcpy(bic, code, 8);
    memcpy(bic + 8, "XXX", 4);
    code = bic;
  }
  for (const xml2_list *n = banks->bank_list; n; n = n->next) {
    TEV_ASSERT(n->v);
    auto *b = static_cast<tev_xml2_cel_bank *>(n->v);
    const char *v = by_bic ? b->bic : b->blz;
    if (v && strcmp(v, code) == 0) return b;
  }
  return nullptr;
}

tev_xml2_cel_konto *tev_xml2_cel_skr_konten_lookup(const tev_xml2_cel_skr_konten *chart,
                                                   int wage_type) {
  TEV_ASSERT(chart);
  for (const xml2_list *n = chart->konto_list; n; n = n->next) {
    auto *k = static_cast<tev_xml2_cel_konto *>(n->v);
    // An entry without LA (a chart read without the mandatory check) matches nothing.
    if (k && k->la && atoi(k->la) == wage_type) return k;
  }
  return nullptr;
}
