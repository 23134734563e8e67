#pragma once
// The smaller records of the company: wage types, cost centres, pension
// institutions, person groups, working-time models, ELN assignments,
// establishments, tax office, average pay, posting voucher and carry-forward
// values.

#include "ke_xml_common.h"

// Wage type of the company; ATTR_VAL is the decimal text of a 64-bit attribute word.
struct l_xml2_el_firma_la {
  char *la;                   // LA: Lohnart
  char *name;                 // NAME: Name
  char *attr_val;             // ATTR_VAL: Eigenschaften
  char *base_la;              // BASE_LA: Basis-Lohnart
  char *default_val;          // DEFAULT_VAL: Wert
  char *konto;                // KONTO: Buchungsbeleg Konto (Kosten)
  char *konto_verb;           // KONTO_VERB: Buchungsbeleg Konto (Verbindlichkeit)
  char *kz_schnitt;           // KZ_SCHNITT: Durchschnittsberechnung
  char *cr_mo;                // CR_MO: Anlagemonat
  char *fl_u1_erst;           // FL_U1_ERST: Erstattungsfähige Lohnart
  char *fl_auto_fix;          // FL_AUTO_FIX: Fixbetrag entsprechend SV-Tage kürzen
  char *fl_bg;                // FL_BG: Lohnart in Berufsgenossenschafts-Brutto
  char *proz_zuschlag;        // PROZ_ZUSCHLAG: Zuschlag (in Prozent)
  char *fl_inaktiv;           // FL_INAKTIV: Lohnart deaktiviert
  char *fl_disable_kost_ebb;  // FL_DISABLE_KOST_EBB: keine Kostenstellenaufteilung auf dem
                              // erweiterten Buchungsbeleg
  char *fl_sort_basic;        // FL_SORT_BASIC: Grundlohnart
  char *fl_bv_erst;           // FL_BV_ERST: bei Beschäftigungsverbot erstattungsfähige Lohnart
  char *fl_default_std;   // FL_DEFAULT_STD: bei fehlender Stundenangabe, Stunden/Monat verwenden
  char *fl_dis_pf;        // FL_DIS_PF: Lohnart nicht pfändbar
  char *kz_pf;            // KZ_PF: Pfändungskennzeichen
  char *konto_aga;        // KONTO_AGA: Konto Arbeitgeberanteil
  char *elena_key;        // ELENA_KEY: Schlüsselnummer bei ELENA Meldung
  char *fl_auto_schnitt;  // FL_AUTO_SCHNITT: automatisch Faktor (Stundensatz) aus
                          // Durchschnittsberechnung ermitteln
  char *std_satz;         // STD_SATZ: Stundensatz
  char *kz_lv_pos;        // KZ_LV_POS: Andruck Lohnvorgabeliste
  char *i_dml_hint;       // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_la_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_la);

// Cost centre.
struct l_xml2_el_firma_kost {
  char *kost;           // KOST: Kostenstelle (Nr)
  char *br_konto;       // BR_KONTO: Konto (Brutto)
  char *aga_konto;      // AGA_KONTO: Konto (Arbeitgeber-Anteil SV)
  char *text;           // TEXT: Name
  char *pst_konto;      // PST_KONTO: Konto (Pauschalsteuer)
  char *pst_ueb_konto;  // PST_UEB_KONTO: Konto (übernommene Pauschalsteuer)
  char *pst_uml_konto;  // PST_UML_KONTO: Konto (Umlage)
};
extern const tev_xml2_el_desc l_xml2_el_firma_kost_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_kost);

// Professional pension institution.
struct l_xml2_el_firma_bv {
  char *nr;                 // NR: Nummer
  char *bn;                 // BN: Betriebsnummer BV
  char *sab;                // SAB: Sachbearbeiter
  char *za;                 // ZA: Zahlungsart
  char *bb_konto;           // BB_KONTO: Konto Buchungsbeleg
  char *fl_inaktiv;         // FL_INAKTIV: Versorgungseinrichtung deaktiviert
  tev_xml2_cel_adr *adr;    // ADR: Adresse
  tev_xml2_cel_bank *bank;  // BANK: Bankverbindung
  char *i_dml_hint;         // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_bv_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_bv);

// Person group with the users who may see its employees.
struct l_xml2_el_psgrp {
  char *nr;              // NR: Personalgruppen (Nr)
  char *name;            // NAME: Personalgruppe
  xml2_list *user_list;  // USER_LIST:USER (l_xml2_el_psgrp_user): Benutzer-Liste:Benutzer
  char *i_dml_hint;      // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_psgrp_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_psgrp);

// User of a person group.
struct l_xml2_el_psgrp_user {
  char *name;        // NAME: Benutzer
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_psgrp_user_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_psgrp_user);

// Working-time model.
struct l_xml2_el_firma_azm {
  char *nr;       // NR: Arbeitszeitmodell (Nr)
  char *text;     // TEXT: Name
  char *methode;  // METHODE: Berechnungsmethode
  char *mo;       // MO: Montag
  char *mo_std;   // MO_STD: Stunden Montag
  char *di;       // DI: Dienstag
  char *di_std;   // DI_STD: Stunden Dienstag
  char *mi;       // MI: Mittwoch
  char *mi_std;   // MI_STD: Stunden Mittwoch
  char *do_;      // DO: Donnerstag
  char *do_std;   // DO_STD: Stunden Donnerstag
  char *fr;       // FR: Freitag
  char *fr_std;   // FR_STD: Stunden Freitag
  char *sa;       // SA: Samstag
  char *sa_std;   // SA_STD: Stunden Samstag
  char *so;       // SO: Sonntag
  char *so_std;   // SO_STD: Stunden Sonntag
};
extern const tev_xml2_el_desc l_xml2_el_firma_azm_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_azm);

// ELN assignment of an employee for a month.
struct l_xml2_el_ELN_ZUORDNUNG {
  char *pnr;     // PNR: Personalnummer
  char *jahr;    // JAHR: Jahr der Zuordnung
  char *mo;      // MO: Monat der Zuordnung
  char *active;  // ACTIVE: Kennzeichen der aktiven Zuordnung
  char *bg;      // BG: Kennzeichen der BG-Pflicht
  char *bg_bg;   // BG_BG: 3stelliger t.e.v Schluessel der BG
  char *bg_std;  // BG_STD: Berufsgenossenschaft Arbeitsstunden/Monat
  char *bg_gts;  // BG_GTS: Berufsgenossenschaft-Gefahrtarifstelle
  char
      *bg_gts_split1_gts;  // BG_GTS_SPLIT1_GTS: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 1
  char *bg_gts_split1_proz;  // BG_GTS_SPLIT1_PROZ: Berufsgenossenschaft-Gefahrtarifstelle
                             // Aufteilung 1 Prozent
  char
      *bg_gts_split2_gts;  // BG_GTS_SPLIT2_GTS: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 2
  char *bg_gts_split2_proz;  // BG_GTS_SPLIT2_PROZ: Berufsgenossenschaft-Gefahrtarifstelle
                             // Aufteilung 2 Prozent
  char
      *bg_gts_split3_gts;  // BG_GTS_SPLIT3_GTS: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 3
  char *bg_gts_split3_proz;  // BG_GTS_SPLIT3_PROZ: Berufsgenossenschaft-Gefahrtarifstelle
                             // Aufteilung 3 Prozent
  char
      *bg_gts_split4_gts;  // BG_GTS_SPLIT4_GTS: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 4
  char *bg_gts_split4_proz;  // BG_GTS_SPLIT4_PROZ: Berufsgenossenschaft-Gefahrtarifstelle
                             // Aufteilung 4 Prozent
  char *i_dml_hint;          // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_ELN_ZUORDNUNG_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_ELN_ZUORDNUNG);

// Establishment.
struct l_xml2_el_firma_bs {
  char *nr;                // NR: Betriebsstätten (Nr)
  char *name;              // NAME: Name
  char *bn;                // BN: Betriebsnummer
  char *edat;              // EDAT: Ereignisdatum
  char *fl_term;           // FL_TERM: Betriebsaufgabe
  char *fl_sync;           // FL_SYNC: Bestandsabgleich
  tev_xml2_cel_adr *adr;   // ADR: Adresse
  tev_xml2_cel_adr *padr;  // PADR: Adresse
  tev_xml2_cel_adr *asp;   // ASP: Adresse
  char *i_dml_hint;        // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_bs_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_bs);

// Tax office of the company.
struct l_xml2_el_firma_famt {
  char *name;             // NAME: Name
  char *zname;            // ZNAME: Zusatz-Name
  char *stnr;             // STNR: Steuernummer
  char *nr;               // NR: Finanzamtnummer
  char *sab;              // SAB: Sachbearbeiter
  char *za;               // ZA: Zahlungsart
  char *pkst_erm;         // PKST_ERM: erm. pausch. Kirchensteuer
  char *gfb_plst_an;      // GFB_PLST_AN: Pauschalsteuer geringf. Beschäftigte trägt Arbeitnehmer
  char *reserved_8;       // no element; kept for the layout of the stored structure
  tev_xml2_cel_adr *adr;  // ADR: Adresse
  tev_xml2_cel_bank *bank;  // BANK: Bankverbindung
};
extern const tev_xml2_el_desc l_xml2_el_firma_famt_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_famt);

// Average-pay settings.
struct l_xml2_el_firma_schnitt {
  char *tage;  // TAGE: Durchschnittslohn-Tage/Monat:
  char *std;   // STD: Durchschnittslohn-Stunden/Monat:
  xml2_list
      *la_list;      // LA_LIST:LA (l_xml2_el_firma_schnitt_la): Durchschnittslohn-Lohnarten:Lohnart
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_schnitt_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_schnitt);

// Wage type of the average-pay calculation.
struct l_xml2_el_firma_schnitt_la {
  char *la;          // LA: Lohnart
  char *fl_std;      // FL_STD: mit Stunden
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_schnitt_la_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_schnitt_la);

// Posting voucher.
struct l_xml2_el_firma_bb {
  xml2_list *konto_list;  // KONTO_LIST:KONTO (l_xml2_el_firma_bb_konto): Kontierung:Konto
  char *i_dml_hint;       // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_bb_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_bb);

// Account of the posting voucher; DESC is never written.
struct l_xml2_el_firma_bb_konto {
  char *id;          // ID: Zeilennummer
  char *konto;       // KONTO: Kontonummer
  char *desc;        // DESC: Bezeichnung
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_bb_konto_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_bb_konto);

// Carry-forward values of the company.
struct l_xml2_el_firma_vw {
  char *von_m;       // VON_M: von Monat
  char *sum_lst;     // SUM_LST: Summe Lohnsteuer
  char *sum_p_lst;   // SUM_P_LST: Summe pauschale LST
  char *arbk;        // ARBK: Arbeitskammer
  char *sol;         // SOL: Solidaritätszuschlag
  char *p_kst;       // P_KST: pauschale Kirchensteuer
  char *kst_ev;      // KST_EV: Evangelische Kirchensteuer
  char *kst_rk;      // KST_RK: Römisch-Katholische Kirchensteuer
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_vw_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_vw);
