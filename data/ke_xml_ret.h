#pragma once
// Run results of a company period as the computing service returns them (the
// list "list_ret" of a run): per employee the vacation days taken, the
// social-insurance number, per month net pay, automatic wage types and the
// ELStAM status, the eAU answers; per accident insurer its hazard tariffs.
// The file arrives enciphered as a whole; its reader deciphers it to a
// temporary file before parsing.

#include "ke_xml_common.h"

// An automatic wage type of a month (AUTO_LA_LIST:AUTO_LA).
struct ke_xml_ret_personal_mo_auto_la {
  char *la;      // LA (key)
  char *betrag;  // BETRAG
  char *seqnr;   // SEQNR
};
extern const tev_xml2_el_desc ke_xml_ret_personal_mo_auto_la_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_ret_personal_mo_auto_la);

// ELStAM status of a month (ELSTAM).
struct ke_xml_ret_personal_mo_elstam {
  char *status;  // STATUS
  char *text;    // TEXT
};
extern const tev_xml2_el_desc ke_xml_ret_personal_mo_elstam_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_ret_personal_mo_elstam);

// One month of one employee (MO_LIST:MO).
struct ke_xml_ret_personal_mo {
  char *mo;                               // MO (key)
  char *year;                             // YEAR
  char *netto;                            // NETTO: net pay
  char *l_release;                        // L_RELEASE
  xml2_list *auto_la_list;                // AUTO_LA_LIST:AUTO_LA (ke_xml_ret_personal_mo_auto_la)
  ke_xml_ret_personal_mo_elstam *elstam;  // ELSTAM
};
extern const tev_xml2_el_desc ke_xml_ret_personal_mo_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_ret_personal_mo);

// One employee (PERSONAL_LIST:PERSONAL).
struct ke_xml_ret_personal {
  char *pnr;                  // PNR (key)
  char *ugen;                 // UGEN: vacation days taken
  char *svnr;                 // SVNR: social-insurance number
  xml2_list *mo_list;         // MO_LIST:MO (ke_xml_ret_personal_mo)
  xml2_list *eau_antwort_list;  // EAU_ANTWORT_LIST:EAU_ANTWORT_LIST_EL (l_xml2_el_eau_antwort)
};
extern const tev_xml2_el_desc ke_xml_ret_personal_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_ret_personal);

// One hazard-tariff position of an accident insurer (GTS_LIST:GTS).
struct ke_xml_ret_bg_gts_xml_desc {
  char *bn_gts;  // BN_GTS
  char *gts;     // GTS
  char *name;    // NAME
  char *von;     // VON
  char *bis;     // BIS
};
extern const tev_xml2_el_desc ke_xml_ret_bg_gts_xml_desc_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_ret_bg_gts_xml_desc);

// One accident-insurer entry (BG_LIST:BG); the year comes first in memory,
// the insurer's number first in the file.
struct ke_xml_ret_bg {
  char *jahr;           // JAHR
  char *bn;             // BN
  char *mnr;            // MNR
  char *unr;            // UNR
  char *pin;            // PIN
  xml2_list *gts_list;  // GTS_LIST:GTS (ke_xml_ret_bg_gts_xml_desc)
};
extern const tev_xml2_el_desc ke_xml_ret_bg_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_ret_bg);

// The run-results document.
struct ke_xml_ret {
  xml2_list *personal_list;          // PERSONAL_LIST:PERSONAL (ke_xml_ret_personal)
  xml2_list *bg_list;                // BG_LIST:BG (ke_xml_ret_bg)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_ret_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_ret);
