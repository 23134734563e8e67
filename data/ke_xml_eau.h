#pragma once
// Electronic sick-note queries of an employee (EAU_ABFRAGE_LIST:EAU_ABFRAGE)
// with the answers received.

#include "tev_xml2_desc.h"

// Electronic sick-note query with the answers received.
struct l_xml2_el_eau_abfrage {
  char *seqnr;               // SEQNR: Anfragenummer
  char *fl_status;           // FL_STATUS: Status der Abfrage
  char *au_ab_ag_dat;        // AU_AB_AG_DAT: Beginn der AU
  char *gd;                  // GD: Grund der AU
  char *fl_meld_durch_an;    // FL_MELD_DURCH_AN: Meldung durch AN nach §5 Abs.1 EntgFG ist erfolgt
  char *fl_meld_archiviert;  // FL_MELD_ARCHIVIERT: eAU Meldung wurde archiviert
  char *i_dml_hint;          // I_DML_HINT
  xml2_list *antwort_list;   // ANTWORT_LIST:ANTWORT (l_xml2_el_eau_antwort): Liste Antworten
};
extern const tev_xml2_el_desc l_xml2_el_eau_abfrage_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_eau_abfrage);

// Answer to an electronic sick-note query.
struct l_xml2_el_eau_antwort {
  char *seqnr;              // SEQNR: Anfragenummer
  char *kz_aktuelle_au;     // KZ_AKTUELLE_AU
  char *fl_info;            // FL_INFO
  char *au_ab_ag;           // AU_AB_AG
  char *au_seit;            // AU_SEIT
  char *au_bis;             // AU_BIS
  char *festgestellt_am;    // FESTGESTELLT_AM
  char *fl_unfall;          // FL_UNFALL
  char *fl_darzt;           // FL_DARZT
  char *fl_sunfall_folgen;  // FL_SUNFALL_FOLGEN
  char *sa_aufnahmetag;     // SA_AUFNAHMETAG
  char *sa_vdauer;          // SA_VDAUER
  char *fl_erst;            // FL_ERST
  char *fl_folge;           // FL_FOLGE
  char *sa_tat_bis;         // SA_TAT_BIS
  char *fl_storno;          // FL_STORNO
  char *datum_orig;         // DATUM_ORIG
  char *fehler;             // FEHLER
  char *datum;              // DATUM
  char *fl_ll_neu;          // FL_LL_NEU
  char *i_dml_hint;         // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_eau_antwort_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_eau_antwort);

// Deep copies (answers included, DML hints too); the caller owns the new
// record. A null source gives a new empty record.
l_xml2_el_eau_abfrage *l_xml2_el_eau_abfrage_dup(const l_xml2_el_eau_abfrage *src);
l_xml2_el_eau_antwort *l_xml2_el_eau_antwort_dup(const l_xml2_el_eau_antwort *src);
