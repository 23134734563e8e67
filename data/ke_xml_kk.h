#pragma once
// The health-insurer view of "kk15.xml" that the plausibility checks read:
// per insurer its merger and its contribution rates by validity month, with
// the lookups of an insurer by number and of the rates valid in a month.

#include "ke_xml_common.h"

// U1 rate by reimbursement share (U1_LIST:U1).
struct ke_xml_kk_sa_u1 {
  char *erst;  // ERST (key)
  char *u1;    // U1
};
extern const tev_xml2_el_desc ke_xml_kk_sa_u1_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_kk_sa_u1);

// Contribution rates valid from a month (SA_LIST:SA).
struct ke_xml_kk_sa {
  char *seqnr;          // SEQNR (key)
  char *valid_from;     // VALID_FROM: "MM.YYYY"
  char *allg;           // ALLG
  char *erh;            // ERH
  char *erm;            // ERM
  char *u2;             // U2
  xml2_list *u1_list;   // U1_LIST:U1 (ke_xml_kk_sa_u1)
};
extern const tev_xml2_el_desc ke_xml_kk_sa_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_kk_sa);

// One insurer (KK_LIST:KK).
struct ke_xml_kk_el {
  char *bn;               // BN: company number of the insurer (key)
  char *fus_bn;           // FUS_BN: merged with
  char *fus_from;         // FUS_FROM: merged from "MM.YYYY"
  tev_xml2_cel_adr *adr;  // ADR: Adresse
  xml2_list *sa_list;     // SA_LIST:SA (ke_xml_kk_sa)
};
extern const tev_xml2_el_desc ke_xml_kk_el_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_kk_el);

struct ke_xml_kk {
  char *release;                     // RELEASE
  xml2_list *kk_list;                // KK_LIST:KK (ke_xml_kk_el)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_kk_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_kk);

// The first insurer whose BN equals bn (collation compare); null when none
// or bn is null.
ke_xml_kk_el *ke_xml_kk_find(const ke_xml_kk *kk, const char *bn);
// The rates valid in (year, month): the dated entry with the latest
// VALID_FROM not after that month (the last in list order of equal dates),
// else the first undated entry, else null.
ke_xml_kk_sa *ke_xml_kk_sa_at(const ke_xml_kk_el *kk, int year, int month);
