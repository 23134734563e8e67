#pragma once
// Accident insurers of a company: the older single form (BG) with its hazard
// classes and the list BG2_LIST with hazard tariff positions.

#include "ke_xml_common.h"

// Accident insurer, single older form (element BG).
struct l_xml2_el_firma_bg {
  char *name;         // NAME: Name
  char *nr;           // NR: Mitgliedsnummer
  char *sab;          // SAB: Sachbearbeiter
  char *maxval;       // MAXVAL: Höchstgrenze
  char *def_std;      // DEF_STD: Standard Monatsstunden
  char *def_std_gfb;  // DEF_STD_GFB: Standard Monatsstunden für Minijobs/geringfügig Beschäftigte
  tev_xml2_cel_adr *adr;  // ADR: Adresse
  xml2_list *gk_list;     // GK_LIST:GK (l_xml2_el_firma_bg_gk): Berufsgenossenschaft:Gefahrenklasse
  char *i_dml_hint;       // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_bg_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_bg);

// Hazard class of the older accident insurer.
struct l_xml2_el_firma_bg_gk {
  char *nr;          // NR: Nummer
  char *bez;         // BEZ: Bezeichnung
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_bg_gk_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_bg_gk);

// Accident insurer; BN is the insurer's company number.
struct l_xml2_el_firma_bg2 {
  char *nr;               // NR: Nummer
  char *mnr;              // MNR: Mitgliedsnummer
  char *unr;              // UNR: Unternehmensnummmer
  char *bn;               // BN: Betriebsnummer BG
  char *sab;              // SAB: Sachbearbeiter
  char *std;              // STD: Arbeitsstunden/Monat
  char *std_gfb;          // STD_GFB: Arbeitsstunden/Monat Minijobs
  char *fl_inaktiv;       // FL_INAKTIV: Berufsgenossenschaft deaktiviert
  char *fl_autofix;       // FL_AUTOFIX: autofix GTS (MX-790, nicht in KE genutzt, nur ll9)
  char *pin;              // PIN
  char *grd;              // GRD: Lohnnachweis/Grund
  char *bis;              // BIS: Lohnnachweis/Ende
  tev_xml2_cel_adr *adr;  // ADR: Adresse
  xml2_list
      *gts_list;  // GTS_LIST:GTS (l_xml2_el_firma_bg2_gts): Berufsgenossenschaft:Gefahrtarifsstelle
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_bg2_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_bg2);

// Hazard tariff position; BN is the company number of its insurer.
struct l_xml2_el_firma_bg2_gts {
  char *nr;          // NR: Nummer
  char *bn;          // BN: Betriebsnummer der Gefahrtarifsstelle
  char *gts;         // GTS: Gefahrtarifsstelle
  char *fl_default;  // FL_DEFAULT: Standard-Gefahrtarifstelle
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_firma_bg2_gts_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma_bg2_gts);
