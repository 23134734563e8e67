#pragma once
// A1 certificate applications of an employee (A1_ANTRAG_LIST:A1_ANTRAG) with
// their addresses and earlier postings.

#include "tev_xml2_desc.h"

struct l_xml2_el_a1_antrag_adr;

// A1 certificate application for a posted worker.
struct l_xml2_el_a1_antrag {
  char *seqnr;                           // SEQNR: Antragsnummer
  char *fl_send;                         // FL_SEND: Gesendet
  char *fl_storno;                       // FL_STORNO: Gesendet
  char *type;                            // TYPE: Antragstyp
  l_xml2_el_a1_antrag_adr *adr_land;     // ADR_LAND: Adresse Entsendungsland
  l_xml2_el_a1_antrag_adr *adr_kontakt;  // ADR_KONTAKT: Adresse Kontakt pers. Korrespondenz
  l_xml2_el_a1_antrag_adr *adr_asp;      // ADR_ASP: Ansprechpartner
  l_xml2_el_a1_antrag_adr *adr_a_bst;    // ADR_A_BST: Bevollmächtigte Stelle
  char *von;                             // VON: Entsendung von
  char *bis;                             // BIS: Entsendung bis
  char *e_fl_frist;                      // E_FL_FRIST: befristet
  char *land;                            // LAND: Entsendungsland
  char *e_fl_gkv;  // E_FL_GKV: gesetzliche Krankenversicherung/Familienversicherung
  char *e_gkv_kk;  // E_GKV_KK: gesetzliche Krankenkasse
  l_xml2_el_a1_antrag_adr *e_adr_pkv;  // E_ADR_PKV: PKV Versicherung
  char *e_pkv_einzug_sgbiv_kk;         // E_PKV_EINZUG_SGBIV_KK: Einzug SGB IV (PKV-Versicherte)
  char *e_fl_bv;                       // E_FL_BV: Mitglied BV
  char *e_bv;                          // E_BV: berufsständische Versorgungseinrichtung
  char *e_bv_mnr;                      // E_BV_MNR: BV Mitgliedsnummer
  char *angtt_land;                    // ANGTT_LAND: Tätigkeit im Entsendungsland
  char *e_fl_besch_fix;                // E_FL_BESCH_FIX: keine feste Beschäftigungsstelle
  char *a_fl_tt_verb_unternehmen;  // A_FL_TT_VERB_UNTERNEHMEN: Beschäftigung in einem verbundenem
                                   // Unternehmen
  xml2_list
      *bstelle_list;  // BSTELLE_LIST:BSTELLE (l_xml2_el_a1_antrag_adr): Liste Beschäftigungsstellen
  char *e_fl_vor2mo;           // E_FL_VOR2MO: Einsatz vor 2 Monaten im Beschäftigungsstaat
  char *a_fl_vor2j;            // A_FL_VOR2J: Einsatz innerhalb 2 Jahre im Beschäftigungsstaat
  char *a_fl_ueb5j;            // A_FL_UEB5J: Beschäftigungsdauer über 5 Jahre
  char *a_gd_ueb5j;            // A_GD_UEB5J: Begründung Beschäftigungsdauer über 5 Jahre
  xml2_list *bvor_list;        // BVOR_LIST:BVOR (l_xml2_el_a1_antrag_bvor): Liste vorherige
                               // Beschäftigungsstellen
  char *e_fl_ueberl;           // E_FL_UEBERL: Arbeitnehmerüberlassung im Entsendeland
  char *e_fl_abloese;          // E_FL_ABLOESE: Ablöse eines Arbeitnehmers
  char *a_fl_abloese;          // A_FL_ABLOESE: Ablöse eines Arbeitnehmers (Ausnahmevereinbarung)
  char *fl_age_tv;             // FL_AGE_TV: Erklärung entsprechend tatsächlichen Verhältnissen
  char *avag_ag_rechtsform;    // AVAG_AG_RECHTSFORM: AG: Rechtsform
  char *avag_ag_sektor;        // AVAG_AG_SEKTOR: AG: Wirtschaftssektor
  char *fl_avag_ag_umsatz_25;  // FL_AVAG_AG_UMSATZ_25: AG: mehr als 25 Proz Umsatz in D
  char *fl_avag_ag_anzan_25;   // FL_AVAG_AG_ANZAN_25: AG: mehr als 25 Proz MA in D
  char *e_abloese_anrede;      // E_ABLOESE_ANREDE: Ablöse Arbeitnehmer: Anrede
  char *e_abloese_name;        // E_ABLOESE_NAME: Ablöse Arbeitnehmer: Name
  char *e_abloese_vname;       // E_ABLOESE_VNAME: Ablöse Arbeitnehmer: Vorname
  char *e_abloese_titel;       // E_ABLOESE_TITEL: Ablöse Arbeitnehmer: Titel
  char *e_abloese_vsatz;       // E_ABLOESE_VSATZ: Ablöse Arbeitnehmer: Vorsatzwort
  char *e_abloese_zsatz;       // E_ABLOESE_ZSATZ: Ablöse Arbeitnehmer: Namenszusatz
  char *e_abloese_gdat;        // E_ABLOESE_GDAT: Ablöse Arbeitnehmer: Geburtsdatum
  char *e_abloese_gd;          // E_ABLOESE_GD: Ablöse Arbeitnehmer: Grund
  char *e_abloese_uvon;        // E_ABLOESE_UVON: Ablöse Arbeitnehmer: ursprüngliche geplante von
  char *e_abloese_ubis;        // E_ABLOESE_UBIS: Ablöse Arbeitnehmer: ursprüngliche geplante bis
  char *e_abloese_tvon;        // E_ABLOESE_TVON: Ablöse Arbeitnehmer: tatsächlich von
  char *e_abloese_tbis;        // E_ABLOESE_TBIS: Ablöse Arbeitnehmer: tatsächlich bis
  char *e_fl_avag_sozsich;     // E_FL_AVAG_SOZSICH: AV soziale Sicherheit
  char *e_fl_avag_eganspruch;  // E_FL_AVAG_EGANSPRUCH: AV Entgeltanspruch
  char *e_fl_avag_agv_anwerbung;   // E_FL_AVAG_AGV_ANWERBUNG: Verantwortlichkeit AG: Anwerbung
  char *e_fl_avag_agv_av;          // E_FL_AVAG_AGV_AV: Verantwortlichkeit AG: Arbeitsvertrag
  char *e_fl_avag_agv_entlassung;  // E_FL_AVAG_AGV_ENTLASSUNG: Verantwortlichkeit AG: Entlassung
  char *e_fl_avag_agv_aufgaben;    // E_FL_AVAG_AGV_AUFGABEN: Verantwortlichkeit AG: Aufgaben
  char *e_fl_avag_age_i_unt2;  // E_FL_AVAG_AGE_I_UNT2: Informationspflicht bekannt: Unterbrechnung
                               // von 2 Mo /vorz. Beendigung
  char *e_fl_avag_age_i_aend;  // E_FL_AVAG_AGE_I_AEND: Informationspflicht bekannt: nicht erfolgter
                               // oder geänderter Entsendung
  char *e_fl_avag_age_i_andag;    // E_FL_AVAG_AGE_I_ANDAG: Informationspflicht bekannt: Einsatz
                                  // andere AG oder Versetzung
  char *e_fl_avag_age_i_weiterb;  // E_FL_AVAG_AGE_I_WEITERB: Informationspflicht bekannt: weiterer
                                  // Beschäftigung
  char *a_fl_bes_2mod;  // A_FL_BES_2MOD: Beschäftigung mindestens 2 Monate nach deutschem Recht
  char *a_kz_bes_av;    // A_KZ_BES_AV: Arbeitsvertrag mit AG in Deutschland
  char *a_fl_bes_bpflicht;   // A_FL_BES_BPFLICHT: Berichtspflicht ggb. AG in Deutschland
  char *a_fl_bes_bav;        // A_FL_BES_BAV: Altersvorsorge wird fortgeführt
  char *a_fl_bes_ezeit;      // A_FL_BES_EZEIT: Einsatzzeit im Ausland wird als Beschäftigungszeit
                             // angerechnet
  char *a_bes_av_adat;       // A_BES_AV_ADAT: Ende des Arbeitsvertrags mit dem in D ansässigen AG
  char *a_fl_age_mbpflicht;  // A_FL_AGE_MBPFLICHT: Melde- und Beitragspflichten werden weiterhin
                             // erfüllt
  char *a_fl_age_aend;  // A_FL_AGE_AEND: Änderungen zu den tatsächlichen Verhältnissen werden
                        // bekannt gegeben
  char *a_fl_age_wb;    // A_FL_AGE_WB: Informationen über weitere Beschäftigungen werden bekannt
                        // gegeben
  char *a_fl_ea_vpflicht;        // A_FL_EA_VPFLICHT: Antrag Versicherungspflicht RV, falls keine
                                 // Ausnahmevereinbarung
  char *a_ea_az;                 // A_EA_AZ: Aktenzeichen Schriftverkehr Ausnahmevereinbarung
  char *a_fl_erk_an;             // A_FL_ERK_AN: Erklärung Arbeitnehmer Eigeninteresse
  char *gme1_fl_besch_d;         // GME1_FL_BESCH_D: Beschäftigungsstelle in Deutschland
  char *gme1_fl_bstelle_d_fest;  // GME1_FL_BSTELLE_D_FEST: Feste Einsatzstelle in Deutschland
  char *gme1_fl_weitere_besch;   // GME1_FL_WEITERE_BESCH: weitere Beschäftigungen
  l_xml2_el_a1_antrag_adr
      *adr_gme1_bstelle_d;  // ADR_GME1_BSTELLE_D: Angaben Feste Einsatzstelle in Deutschland
  char *e_fl_schiff;        // E_FL_SCHIFF: Beschäftigungsstelle auf einem Schiff
  char *e_schiff_name;      // E_SCHIFF_NAME: Name des Schiffes
  char *e_schiff_imo;       // E_SCHIFF_IMO: IMO Nummer des Schiffes
  char *i_dml_hint;         // I_DML_HINT: I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_a1_antrag_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_a1_antrag);

// Address of an A1 application (also the entries of BSTELLE_LIST).
struct l_xml2_el_a1_antrag_adr {
  char *seqnr;         // SEQNR: lfd. Nummer
  char *anrede;        // ANREDE: Anrede
  char *name;          // NAME: Name
  char *vname;         // VNAME: Vorname
  char *str;           // STR: Strasse
  char *plz;           // PLZ: Postleitzahl
  char *ort;           // ORT: Ort
  char *land;          // LAND: Land
  char *zus;           // ZUS: Adresszusatz
  char *tel;           // TEL: Telefon
  char *fax;           // FAX: Fax
  char *email;         // EMAIL: E-Mail
  char *gme1_fl_fest;  // GME1_FL_FEST: Feste Einsatzstelle
  char *i_dml_hint;    // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_a1_antrag_adr_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_a1_antrag_adr);

// Earlier posting of an A1 application.
struct l_xml2_el_a1_antrag_bvor {
  char *seqnr;       // SEQNR: lfd. Nummer
  char *von;         // VON: Beginn
  char *bis;         // BIS: Ende
  char *name;        // NAME: Name
  char *ort;         // ORT: Ort
  char *land;        // LAND: Land
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_a1_antrag_bvor_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_a1_antrag_bvor);

// Deep copies (sub-records and lists included, DML hints too); the caller owns
// the new record. A null source gives a new empty record.
l_xml2_el_a1_antrag *l_xml2_el_a1_antrag_dup(const l_xml2_el_a1_antrag *src);
