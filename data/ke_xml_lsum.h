#pragma once
// Wage sums of an employee (element LSUM; content of the wage-sum file of a
// recalculated month).

#include "tev_xml2_desc.h"

// Wage sums of a recalculated month (all values are amounts).
struct l_xml2_el_personal_lsum {
  char *gesbr;       // GESBR: Gesamtbrutto
  char *stbr;        // STBR: Steuerbrutto
  char *kvpv_br;     // KVPV_BR: KV/PV Brutto
  char *rvav_br;     // RVAV_BR: RV/AV Brutto
  char *sobez;       // SOBEZ: sonstiger Bezug
  char *vbez;        // VBEZ: Versorgungsbbezug
  char *abf;         // ABF: Abfindung/Jubiläumsgeld
  char *kug;         // KUG: KUG/Mutterschaftsgeld
  char *sbz;         // SBZ: Sachbezug
  char *dvs;         // DVS: Direktversicherung
  char *ausl;        // AUSL: Auslöse
  char *fahr;        // FAHR: Fahrgeld
  char *pfahr;       // PFAHR: Fahrgeld (pauschalverst.)
  char *std;         // STD: Stunden
  char *lst;         // LST: Lohnsteuer
  char *kst;         // KST: Kirchensteuer
  char *solz;        // SOLZ: Solidaritätszuschlag
  char *plst;        // PLST: pausch. Lohnsteuer
  char *pkst;        // PKST: pausch. Kirchensteuer
  char *psolz;       // PSOLZ: pausch. Solidaritätszuschlag
  char *alst;        // ALST: Lohnsteuer (Abf./Jub.)
  char *akst;        // AKST: Kirchensteuer (Abf./Jub.)
  char *asolz;       // ASOLZ: Solidaritätszuschlag (Abf./Jub.)
  char *kv_ana;      // KV_ANA: KV ANA
  char *rv_ana;      // RV_ANA: RV ANA
  char *av_ana;      // AV_ANA: AV ANA
  char *pv_ana;      // PV_ANA: PV ANA
  char *kv_aga;      // KV_AGA: KV AGA
  char *rv_aga;      // RV_AGA: RV AGA
  char *av_aga;      // AV_AGA: AV AGA
  char *pv_aga;      // PV_AGA: PV AGA
  char *ueb_st;      // UEB_ST: übernommene Steuer
  char *ueb_sv;      // UEB_SV: übernommene SV
  char *kv_erst;     // KV_ERST: erstatt. KV/PV
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_lsum_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_lsum);
