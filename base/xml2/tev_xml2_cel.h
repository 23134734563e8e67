#pragma once
// Common element records shared by many documents: the document header that
// every data file carries as the attributes of its root element, the address
// and bank-connection records, the bank directory and the charts of accounts.

#include <cstdio>

#include "tev_xml2_desc.h"

// Element names of the file frame.
#define TEV_XML2_MAIN "TEV_XML2_MAIN"
#define TEV_XML_RELEASE "TEV_XML_RELEASE"
#define TEV_XML2_CRYPT "TEV_XML2_CRYPT"
#define TEV_XML2_CRYPT_MAC "TEV_XML2_CRYPT_MAC"
#define EXTERNAL_DTD_URI "EXTERNAL_DTD_URI"
// Release written into every file.
#define TEV_XML2_RELEASE_TEXT "3.0"

// Document header: the root element's attributes.
struct tev_xml2_cel_main {
  char *afn;
  char *fkn;
  char *fkn_mark;
  char *module;
  char *module_link;
  char *release;
  char *os;
  char *version;
  char *creator;
  char *type;
  char *wdps_listid;
  char *wdps_slot;
  char *wdps_suffix;
  char *tev_xml_release;
  char *created;
  char *userdata;
  char *list_sort;
  char *cryptinfo;
  char *data;
  char *external_dtd_uri;
};

// Address.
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

// Bank connection.
struct tev_xml2_cel_bank {
  char *konto;
  char *blz;
  char *iban;
  char *bic;
  char *bank;
  char *empf;
  char *vzweck;
  char *berechnmtd;
  char *ibanrule;
  char *fl_sepa_warn;
  char *i_dml_hint;
};

// Bank directory: BANKEN_LIST:BANK of tev_xml2_cel_bank.
struct tev_xml2_cel_banken {
  xml2_list *bank_list;
};

// Account assignment of one wage type.
struct tev_xml2_cel_konto {
  char *la;
  char *konto;
  char *konto_verbindlichkeit;
  char *i_dml_hint;
};

// Chart of accounts (SKR03, SKR04): KONTO_LIST:KONTO_LIST_EL of tev_xml2_cel_konto.
struct tev_xml2_cel_skr_konten {
  char *name;
  char *name_kurz;
  xml2_list *konto_list;
};

// A record that holds only the document header (row TEV_XML2_MAIN); reads the
// header of any document.
struct tev_xml2_cel_main_doc_rec {
  tev_xml2_cel_main *main;
};

extern const tev_xml2_el_desc tev_xml2_cel_main_desc[];
extern const tev_xml2_el_desc tev_xml2_cel_main_doc[];
extern const tev_xml2_el_desc tev_xml2_cel_adr_desc[];
extern const tev_xml2_el_desc tev_xml2_cel_bank_desc[];
extern const tev_xml2_el_desc tev_xml2_cel_banken_desc[];
extern const tev_xml2_el_desc tev_xml2_cel_konto_desc[];
extern const tev_xml2_el_desc tev_xml2_cel_skr_konten_desc[];

TEV_XML2_DECLARE_RECORD(tev_xml2_cel_main);
TEV_XML2_DECLARE_RECORD(tev_xml2_cel_main_doc_rec);
TEV_XML2_DECLARE_RECORD(tev_xml2_cel_adr);
TEV_XML2_DECLARE_RECORD(tev_xml2_cel_bank);
TEV_XML2_DECLARE_RECORD(tev_xml2_cel_banken);
TEV_XML2_DECLARE_RECORD(tev_xml2_cel_konto);
TEV_XML2_DECLARE_RECORD(tev_xml2_cel_skr_konten);

// The first bank whose BLZ (by_bic 0) or BIC (by_bic non-zero) equals code; an
// 8-character BIC is completed with "XXX" first.
tev_xml2_cel_bank *tev_xml2_cel_banken_lookup(const tev_xml2_cel_banken *banks, const char *code,
                                              int by_bic);
// The first account whose LA, read as a number, equals the wage type.
tev_xml2_cel_konto *tev_xml2_cel_skr_konten_lookup(const tev_xml2_cel_skr_konten *chart,
                                                   int wage_type);

// Reads only the header of a file (any document, enciphered or not) and copies
// TYPE and USERDATA (empty when missing) into the caller's buffers.
int tev_xml2_cel_main_get_info_f(FILE *f, int verbosity, char *type_out, int type_size,
                                 char *userdata_out, int userdata_size, tev_el_estack *estack);
// The TYPE of a file, in a buffer valid until the next call in the thread.
const char *tev_xml2_cel_main_get_type_f(FILE *f, int verbosity, tev_el_estack *estack);
const char *tev_xml2_cel_main_get_type(const char *path, int verbosity, tev_el_estack *estack);
