#pragma once
// Health insurers of a company (KK_LIST:KK) with their contribution rates.

#include "ke_xml_common.h"

// Health insurer of the company; NR is the company-internal number, BN the insurer's company
// number.
struct l_xml2_el_firma_kk {
  char *nr;                 // NR: Nummer
  char *bn;                 // BN: Betriebsnummer
  char *name;               // NAME: Name
  char *agkonto;            // AGKONTO: Arbeitgeberkonto
  char *sab;                // SAB: Sachbearbeiter
  char *za;                 // ZA: Zahlungsart
  char *u1_erst;            // U1_ERST: Umlage-1 Erstattung
  char *bula;               // BULA: Bundesland/Rechtskreis
  char *bb_konto;           // BB_KONTO
  char *fl_inaktiv;         // FL_INAKTIV: Krankenkasse deaktiviert
  char *u1;                 // U1: Umlage 1
  char *u2;                 // U2: Umlage 2
  char *kv_allg;            // KV_ALLG: allg. Beitragssatz
  char *kv_erh;             // KV_ERH: erh. Beitragssatz
  char *kv_erm;             // KV_ERM: erm. Beitragssatz
  char *kv_freiw;           // KV_FREIW
  tev_xml2_cel_adr *adr;    // ADR: Adresse
  tev_xml2_cel_bank *bank;  // BANK: Bankverbindung
  xml2_list *sa_list;       // SA_LIST:SA (l_xml2_el_firma_kk_sa): Beitragssätze:Beitragssatz
  char *kunde_quellmarc_dorvin_is_imp;  // kunde_quellmarc_dorvin_is_imp: wird von Dor-vin
                                        // importieren Sätzen verwendet
  char *kunde_quellmarc_dorvin_is_cr;   // kunde_quellmarc_dorvin_is_cr: wurde von Dor-vin
                                        // importieren Sätzen angelegt
  char *fl_zmv_bm;          // FL_ZMV_BM: Zahlstellenmeldeverfahren - Bestandsmeldung erstellen
  char *fl_insolvenz_frei;  // FL_INSOLVENZ_FREI: freigestellte Mitarbeiter bei Insolvenz
  char *i_dml_hint;         // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_kk_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_kk);

// Contribution rates of a health insurer, valid from VALID_FROM ("mm.yyyy").
struct l_xml2_el_firma_kk_sa {
  char *seqnr;        // SEQNR: Satznr (intern)
  char *valid_from;   // VALID_FROM: Gültig von
  char *reserved_2;   // no element; kept for the layout of the stored structure
  char *kv_allg;      // KV_ALLG: allg. Beitragssatz
  char *kv_erh;       // KV_ERH: erh. Beitragssatz
  char *kv_erm;       // KV_ERM: erm. Beitragssatz
  char *u1;           // U1: Umlage 1
  char *u2;           // U2: Umlage 2
  char *zb;           // ZB: Zusatzbeitrag
  char *ll_kv_freiw;  // LL_KV_FREIW: KV Freiw.
  char *i_dml_hint;   // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_kk_sa_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_kk_sa);
