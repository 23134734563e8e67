#pragma once
// The smaller lists of the employee record: fixed wage types, cost-centre
// splits, wage types, bank connections, one-off payments, absences,
// reimbursements, texts and ignored notices.

#include "ke_xml_common.h"

struct l_xml2_el_personal_erst_bv;
struct l_xml2_el_personal_erst_kr;
struct l_xml2_el_personal_erst_ms;

// Fixed wage type; VALID_FROM and VALID_TO are months "mm" or "mm.yyyy".
struct l_xml2_el_personal_la2 {
  char *seqnr;              // SEQNR: Satznr. (intern)
  char *la;                 // LA: Lohnart
  char *betrag;             // BETRAG: Betrag
  char *valid_from;         // VALID_FROM: gültig von
  char *valid_to;           // VALID_TO: gültig bis
  char *std_satz;           // STD_SATZ: Stundensatz
  char *zuschlag;           // ZUSCHLAG: Zuschlag-Prozentsatz
  char *ll_text;            // LL_TEXT: LohnList text
  tev_xml2_cel_bank *bank;  // BANK: Bankverbindung
  char *kz_lv_pos;          // KZ_LV_POS: Andruck Lohnvorgabeliste
  char *i_dml_hint;         // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_la2_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_la2);

// Cost-centre split of a wage type (up to five cost centres with percentages).
struct l_xml2_el_personal_la_kost {
  char *la;          // LA: Lohnart
  char *kost1;       // KOST1: Kostenstelle 1
  char *kost2;       // KOST2: Kostenstelle 2
  char *kost3;       // KOST3: Kostenstelle 3
  char *kost4;       // KOST4: Kostenstelle 4
  char *kost5;       // KOST5: Kostenstelle 5
  char *p1;          // P1: Prozentsatz 1
  char *p2;          // P2: Prozentsatz 2
  char *p3;          // P3: Prozentsatz 3
  char *p4;          // P4: Prozentsatz 4
  char *p5;          // P5: Prozentsatz 5
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_la_kost_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_la_kost);

// Wage type of an employee.
struct l_xml2_el_personal_la {
  char *la;          // LA: Lohnart
  char *betrag;      // BETRAG: Betrag
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_la_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_la);

// Bank connection of a wage type.
struct l_xml2_el_personal_bank {
  char *la;                 // LA: Lohnart
  tev_xml2_cel_bank *bank;  // BANK: Bankverbindung
  char *i_dml_hint;         // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_bank_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_bank);

// One-off payment.
struct l_xml2_el_personal_ums {
  char *la;          // LA: Lohnart
  char *seqnr;       // SEQNR: Satznr. (intern)
  char *betrag;      // BETRAG: Betrag
  char *std;         // STD: Stunden
  char *zuschlag;    // ZUSCHLAG: Zuschlag
  char *kost;        // KOST: Kostenstelle
  char *kotr;        // KOTR: Kostenträger
  char *imp;         // IMP: Daten importiert
  char *fl_ke_gen;   // FL_KE_GEN: von KE generiert
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_ums_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_ums);

// Absence month; DAYS holds one code character per day, "." for none.
struct l_xml2_el_personal_ufz {
  char *year;          // YEAR: Jahr
  char *mo;            // MO: Monat
  char *days;          // DAYS: Tage
  char *days_bak_imp;  // DAYS_BAK_IMP: Tage (Sicherung vor Import)
  char *i_dml_hint;    // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_ufz_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_ufz);

// Reimbursement entry.
struct l_xml2_el_personal_erst {
  char *seqnr;                        // SEQNR: Satznr. (intern)
  char *art;                          // ART: Erstattungsart
  char *from;                         // FROM: von
  char *to;                           // TO: bis
  l_xml2_el_personal_erst_kr *krank;  // KRANK: Erstattung Krankheit
  l_xml2_el_personal_erst_bv *bv;     // BV: Erstattung Besch.-Verbot
  l_xml2_el_personal_erst_ms *ms;     // MS: Erstattung Mutterschaft
  char *i_dml_hint;                   // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_erst_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_erst);

// Reimbursement details: sickness.
struct l_xml2_el_personal_erst_kr {
  char *welche_k;    // WELCHE_K: welche Krankheit
  char *tag_eins;    // TAG_EINS: 1. Tag
  char *std_n;       // STD_N: Std noch gearbeitet
  char *ursache;     // URSACHE: Ursache
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_erst_kr_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_erst_kr);

// Reimbursement details: employment ban.
struct l_xml2_el_personal_erst_bv {
  char *art_bv;      // ART_BV: Art des Verbotes
  char *plan_term;   // PLAN_TERM: planmaessiger Termin
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_erst_bv_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_erst_bv);

// Reimbursement details: maternity protection.
struct l_xml2_el_personal_erst_ms {
  char *plan_term;   // PLAN_TERM: planmaessiger Termin
  char *frist_beg;   // FRIST_BEG: Schutzfristbeginn
  char *frist_end;   // FRIST_END: Schutzfristende
  char *brutto;      // BRUTTO: durchschn. Brutto
  char *netto;       // NETTO: durchschn. Netto
  char *t_satz;      // T_SATZ: Tagessatz
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_erst_ms_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_erst_ms);

// Text line (employee and company); NR is the line number.
struct l_xml2_el_text {
  char *nr;          // NR: Zeile
  char *text;        // TEXT: Text
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_text_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_text);

// Plausibility notice the user chose to ignore.
struct l_xml2_el_hign {
  char *id;          // ID: Id zu ignorierende Meldung
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_hign_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_hign);
