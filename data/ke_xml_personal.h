#pragma once
// Employee document and record: master data of one employee in one payroll
// period, stored one file per employee in the period folder of the company.

#include "ke_xml_a1.h"
#include "ke_xml_bav.h"
#include "ke_xml_common.h"
#include "ke_xml_eau.h"
#include "ke_xml_lsum.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_vw.h"

struct l_xml2_el_personal;

// Employee document: the record and the file header.
struct ke_xml_personal {
  l_xml2_el_personal *personal;      // PERSONAL: Personal
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_personal_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_personal);

// Master data of one employee in one payroll period (element PERSONAL, key PNR).
struct l_xml2_el_personal {
  char *pnr;                  // PNR: Personalnummer
  char *psgrp;                // PSGRP: Personalgruppe
  char *name;                 // NAME: Name
  char *vname;                // VNAME: Vorname
  char *name_titel;           // NAME_TITEL: Titel
  char *name_vsatz;           // NAME_VSATZ: Vorsatzwort (Name)
  char *name_zsatz;           // NAME_ZSATZ: Namenszusatz
  char *adr_zus;              // ADR_ZUS: Adresszusatz
  char *kost;                 // KOST: Kostenstelle
  char *kotr;                 // KOTR: Kostenträger
  char *za;                   // ZA: Zahlungsart
  char *stdsatz;              // STDSATZ: Stundensatz
  char *gemeinde;             // GEMEINDE: Gemeinde
  char *famt;                 // FAMT: Finanzamt
  char *stkl;                 // STKL: Steuerklasse
  char *kz_beslst;            // KZ_BESLST: Besondere Lohnsteuer
  char *kindfb;               // KINDFB: Anzahl Kinder
  char *rel;                  // REL: Religion
  char *jbtr;                 // JBTR: Jahresfreibetrag
  char *mbtr;                 // MBTR: Monatsfreibetrag
  char *kz_jmbtr;             // KZ_JMBTR: Kennzeichen Freibetrag
  char *ags;                  // AGS: AGS (Amtlicher Gemeinde Schlüssel)
  char *stidnr;               // STIDNR: Identifikationsnummer
  char *kz_elstam;            // KZ_ELSTAM: Kennzeichen ELSTAM
  char *fl_st_neben;          // FL_ST_NEBEN: Nebenbeschäftigung (Steuerklasse VI)
  char *faktor;               // FAKTOR: Faktor
  char *famstd;               // FAMSTD: Familienstand
  char *pf_schuld;            // PF_SCHULD: Pfändung (Schuldbetrag)
  char *pf_excl;              // PF_EXCL: Pfändung (nicht pfändbar)
  char *pf_upflp;             // PF_UPFLP: Pfändung (unterhaltspfl. Personen)
  char *pf_unterhalt_vnetto;  // PF_UNTERHALT_VNETTO: verbleibendes Netto bei Unterhaltspfändung
  char *pf_fl_unterhalt;      // PF_FL_UNTERHALT: Unterhaltspfändung
  char *pf_ab_mo;             // PF_AB_MO: Pfändung ab Monat
  char *pf_ab_year;           // PF_AB_YEAR: Pfändung ab Jahr
  char *pf_fl_nettomethode;   // PF_FL_NETTOMETHODE: Pfändung nach der Nettomethode
  char *pf_fl_vinsolvenz;     // PF_FL_VINSOLVENZ: Pfändung während Verbraucherinsolvenz
  char *gvb_frei_vom;         // GVB_FREI_VOM: Freistellungsbescheinung (Datum)
  char *gvb_frei_stnr;        // GVB_FREI_STNR: Freistellungsbescheinung (Steuer-Nummer)
  char *kk;                   // KK: Krankenkasse
  char *pfkk;                 // PFKK: Pflichtkasse (Umlage)
  char *vk;                   // VK: berufsst. Versorgungseinrichtung
  char *kv;                   // KV: Krankenversicherung
  char *pv;                   // PV: Pflegeversicherung
  char *pv_kz_k;              // PV_KZ_K: Pflegeversicherung Kennzeichen Kinder
  char *rv;                   // RV: Rentenversicherung
  char *av;                   // AV: Arbeitslosenversicherung
  char *kv_freiw;             // KV_FREIW: Krankenversicherungsbeitrag
  char *pv_erst;              // PV_ERST: Erstattung priv. Pflegeversicherung
  char *pv_anz_kinder;        // PV_ANZ_KINDER: Pflegeversicherung Anzahl Kinder (Beitragsabschlag)
  char *kz_mfb;               // KZ_MFB: Kennzeichen Mehrfachbeschäftigung
  char *kz_gering;            // KZ_GERING: Kennzeichen Geringverdiender (Azubi)
  char *bula;                 // BULA: Bundesland
  char *bula_kvpv;            // BULA_KVPV: Bundesland KV/PV
  char *btrnr;                // BTRNR: Betriebsnummer (Arbeitsamt)
  char *svnr;                 // SVNR: Sozialversicherungsnummer
  char *eu_svnr;              // EU_SVNR: EU-Sozialversicherungsnummer
  char *nation;               // NATION: Nationalität
  char *sex;                  // SEX: Geschlecht
  char *pgrp;                 // PGRP: Personengruppenschlüssel
  char *kk_mnr;               // KK_MNR: Krankenkassen-Mitgliedsnummer
  char *ang_tt1;              // ANG_TT1: Angaben zur Tätigkeit (Teil 1)
  char *ang_tt2;              // ANG_TT2: Angaben zur Tätigkeit (Teil 2)
  char *ang_tt1_2010;         // ANG_TT1_2010: Angaben zur Tätigkeit (Teil 1)
  char *ang_tt2_2010;         // ANG_TT2_2010: Angaben zur Tätigkeit (Teil 2)
  char *ang_tt_text;          // ANG_TT_TEXT: Angaben zur Tätigkeit im Klartext
  char *vk_mnr;               // VK_MNR: Mitgliedsnummer berufsst. Versorgungseinrichtung
  char *vk_fl_sz;             // VK_FL_SZ: Firmenzahler berufsst. Versorgungseinrichtung
  char *kk2;                  // KK2: Krankenkasse eAU
  char *uml;                  // UML: Umlage
  char *kz_rentner;           // KZ_RENTNER: Kennzeichen Rentner
  char *kz_vbez;              // KZ_VBEZ: Kennzeichen Versorgungsbezug
  char *vbez_start_jahr;      // VBEZ_START_JAHR: Startjahr des Versorgungsbezuges
  char *gdat;                 // GDAT: Geburtsdatum
  char *edat;                 // EDAT: Eintrittsdatum
  char *adat;                 // ADAT: Austrittsdatum
  char *geb_name;             // GEB_NAME: Geburtsname
  char *geb_ort;              // GEB_ORT: Geburtsort
  char *geb_land;             // GEB_LAND: Geburtsland
  char *geb_svnr;             // GEB_SVNR: Geburtsland Sozialversicherungsnummer
  char *is_del;               // IS_DEL: Löschkennzeichen
  char *cr_by_dat_wizard;     // cr_by_dat_wizard: durch Datums Assisten erstellt
  char *is_reopen;            // IS_REOPEN: Wiedereintritt (nur bis KE23)
  char *is_korr;              // IS_KORR: Korrektur (ab KE24)
  char *u_lj;                 // U_LJ: Urlaubsanspruch Jahr
  char *u_vj;                 // U_VJ: Urlaubsanspruch Vorjahr
  char *u_gen;                // U_GEN: Urlaub genommen
  char *u_lj_abw;             // U_LJ_ABW: abweichender Urlaubsanspruch lfd. Jahr
  char *deuv_udat;            // DEUV_UDAT: DEÜV Unterbrechnungsdatum
  char *deuv_wdat;            // DEUV_WDAT: DEÜV Wiedereintritt
  char *deuv_reason;          // DEUV_REASON: DEÜV Grund der Abgabe/Meldung
  char *deuv_status_kz;       // DEUV_STATUS_KZ: DEÜV Statuskennzeichen
  char *b_stbr;               // B_STBR: Bisheriges Steuerbrutto
  char *b_sttg;               // B_STTG: Bisherige Steuertage
  char *b_sobez;              // B_SOBEZ: Bisherige Einmalbezüge
  char *kz_atz;               // KZ_ATZ: Altersteilzeit berechnen
  char *fl_atz_ruhe;          // FL_ATZ_RUHE: Altersteilzeit in der Ruhephase
  char *atz_p_netto;          // ATZ_P_NETTO: Altersteilzeit Mindestnetto (%)
  char *atz_p_rente;          // ATZ_P_RENTE: Altersteilzeit Rentenaufstockung (%)
  char *atz_p_aufstock;       // ATZ_P_AUFSTOCK: Altersteilzeit Aufstockung (%)
  char *atz_eur_aufstock;     // ATZ_EUR_AUFSTOCK: Altersteilzeit Aufstockung (EUR)
  char *kv_beitrag;           // KV_BEITRAG: Beitragssatz %
  char *fl_bg;                // FL_BG: beitragspflichtig zur Berufsgenossenschaft
  char *bg_std;               // BG_STD: Berufsgenossenschaft Arbeitsstunden/Monat
  char *bg_gts;               // BG_GTS: Berufsgenossenschaft-Gefahrtarifstelle
  char *bg_bg;                // BG_BG: Berufsgenossenschaft
  char *bg_gk;                // BG_GK: Berufsgenossenschaft-Gefahrenklasse
  char *bg_minus_std;         // BG_MINUS_STD: Berufsgenossenschaft Minus-Arbeitsstunden/Monat
  char *kz_u;                 // KZ_U: Unterbrechnung Lohnzahlung
  char *kz_lstja;             // KZ_LSTJA: Lohnsteuer-Jahresausleich
  char *kz_gz;                // KZ_GZ: Kennzeichen Gleitzone
  char *gz_fremd;             // GZ_FREMD: Entgelt andere Beschäftigungen
  char *fremd_ega;  // FREMD_EGA: einmaliges Entgelt andere Beschäftigungen (sonst. Bezug)
  char *text_ums;   // TEXT_UMS: Text einmalig im Abrechnungszeitraum
  char *vadat;  // VADAT: Meldungs-Datum (bis) für gesonderte Meldung (Rente/Versorgungsausgleich
  char
      *bg_gts_split1_gts;  // BG_GTS_SPLIT1_GTS: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 1
  char *bg_gts_split1_p;   // BG_GTS_SPLIT1_P: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 1
                           // Prozent
  char
      *bg_gts_split2_gts;  // BG_GTS_SPLIT2_GTS: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 2
  char *bg_gts_split2_p;   // BG_GTS_SPLIT2_P: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 2
                           // Prozent
  char
      *bg_gts_split3_gts;  // BG_GTS_SPLIT3_GTS: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 3
  char *bg_gts_split3_p;   // BG_GTS_SPLIT3_P: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 3
                           // Prozent
  char
      *bg_gts_split4_gts;  // BG_GTS_SPLIT4_GTS: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 4
  char *bg_gts_split4_p;   // BG_GTS_SPLIT4_P: Berufsgenossenschaft-Gefahrtarifstelle Aufteilung 4
                           // Prozent
  char *kunde_quellmark_dorvin_is_imp;  // KUNDE_QUELLMARK_DORVIN_IS_IMP: aus Dor-vins importiert
  char *
      kunde_quellmark_dorvin_is_cr;  // KUNDE_QUELLMARK_DORVIN_IS_CR: durch Dor-vins-Import angelegt
  char *kunde_quellmark_dorvin_pnr;  // KUNDE_QUELLMARK_DORVIN_PNR: Personalnummer Dor-vins
  char *text_st;                     // text_st: monatlicher Andrucktext
  char *text_u;                      // text_u: einmaliger Andrucktext
  tev_xml2_cel_bank *ausz_bank;      // AUSZ_BANK: Bankverbindung
  char *std_stdsatz;                 // STD_STDSATZ: Standard-Stundensatz
  char *st_tage;                     // ST_TAGE: Steuertage
  char *sv_tage;                     // SV_TAGE: Sozialversicherungstage
  char *fl_uml_erst;                 // FL_UML_ERST: Umlage Erstattungsantrag
  char *fl_kv_sz;                    // FL_KV_SZ: freiw. Krankenversicherung Selbstzahler
  char *fl_kvpv_zusch_entgelt;  // FL_KVPV_ZUSCH_ENTGELT: freiw. Krankenversicherung Zuschuss nach
                                // Entgelt
  char *abschlag;               // ABSCHLAG: Abschlagsbetrag
  char *fl_bnv;                 // FL_BNV: bisher Nichtversichert im Sinne § 5 Abs. 1 Nr. 13 SGB V
  char *fl_pkv_okt;             // FL_PKV_OKT: privat Krankenversichert ohne Krankentagegeld
  char *fl_foesj;               // FL_FOESJ: freiwillig ökoligisch/soziales Jahr
  char *fl_foesj_av_bez;  // FL_FOESJ_AV_BEZ: freiwillig ökoligisch/soziales Jahr - AV aus der
                          // Bezugsgröße
  char *fl_kug_kind;      // FL_KUG_KIND: KUG Leistungsklasse 1 (Kinder) immer verwenden
  char *kug_std;          // KUG_STD: KUG Ausfallstunden
  char *fl_kug_sv_100;    // FL_KUG_SV_100: KUG pauschalierte 100% SV Erstattung
  char *kug_std_krank;    // KUG_STD_KRANK: KUG Krankstunden
  char *fl_kug_aufstockung_netto;  // FL_KUG_AUFSTOCKUNG_NETTO: KUG Aufstockung Netto
  char *kug_aufstockung_netto;     // KUG_AUFSTOCKUNG_NETTO: KUG Aufstockung Netto %
  char *kug_std_ft;                // KUG_STD_FT: KUG Feiertagsstunden in Höhe von KUG
  char *fl_lkonto_buchstabe_m;     // FL_LKONTO_BUCHSTABE_M: Ausweis Buchstabe M (Mahlzeiten) auf
                                   // Lohnkonto
  char *elena_k_kdat;              // ELENA_K_KDAT: ELENA Kündigung - Kündigungsdatum
  char *elena_k_durch;             // ELENA_K_DURCH: ELENA Kündigung - Durch
  char *elena_k_frist_n;           // ELENA_K_FRIST_N: ELENA Kündigung - Kündigungsfrist Anzahl
  char *elena_k_frist_einheit;  // ELENA_K_FRIST_EINHEIT: ELENA Kündigung - Kündigungsfrist Einheit
  char *elena_k_frist_zum;      // ELENA_K_FRIST_ZUM: ELENA Kündigung - Kündigungsfrist zum
  char *elena_k_fl_vb;          // ELENA_K_FL_VB: ELENA Kündigung - zusätzliche Vereinbarungen
  char *elena_k_lstg;           // ELENA_K_LSTG: ELENA Kündigung - Zahlungen/Leistungen
  char *elena_k_fl_schrift;     // ELENA_K_FL_SCHRIFT: ELENA Kündigung - Schriftform
  char *elena_k_zust;           // ELENA_K_ZUST: ELENA Kündigung - Zustellung
  char *elena_k_fl_betrb;       // ELENA_K_FL_BETRB: ELENA Kündigung - betriebsbedingt
  char *elena_k_fl_sozaw;       // ELENA_K_FL_SOZAW: ELENA Kündigung - Sozialauswahl
  char *elena_k_fl_vwidrig;     // ELENA_K_FL_VWIDRIG: ELENA Kündigung - Vertragswidriges Verhalten
  char *elena_k_fl_abm;         // ELENA_K_FL_ABM: ELENA Kündigung - Abmahnung
  char *elena_k_abm_dat;        // ELENA_K_ABM_DAT: ELENA Kündigung - Abmahnungsdatum
  char *elena_k_kschutz;        // ELENA_K_KSCHUTZ: ELENA Kündigung - Kündigungsschutzklage
  char *elena_k_url;            // ELENA_K_URL: ELENA Kündigung - Urlaubsabgeltung
  char *elena_k_url_dat;        // ELENA_K_URL_DAT: ELENA Kündigung - Urlaubsanspruch nach Austritt
  char *elena_k_fl_abf;         // ELENA_K_FL_ABF: ELENA Kündigung - Abfindung
  char *elena_k_fl_abf_ag;  // ELENA_K_FL_ABF_AG: ELENA Kündigung - Abfindung auch bei Kündigung
                            // durch AG
  char *elena_k_fl_entg;    // ELENA_K_FL_ENTG: ELENA Kündigung - Entgeltzahlung nach Austritt
  char *elena_k_entg_dat;   // ELENA_K_ENTG_DAT: ELENA Kündigung - Entgeltzahlung nach Austritt bis
                            // Datum
  char *elena_k_fl_vorruhe;   // ELENA_K_FL_VORRUHE: ELENA Kündigung - Vorruhestandsleistung
  char *elena_k_vorruhe_dat;  // ELENA_K_VORRUHE_DAT: ELENA Kündigung - Vorruhestandsleistung ab
  char *elena_k_vorruhe_p;  // ELENA_K_VORRUHE_P: ELENA Kündigung - Vorruhestandsleistung in % vom
                            // letztem Brutto
  char *elena_k_fl_frei;    // ELENA_K_FL_FREI: ELENA Kündigung - unwiderrufliche Freistellung
  char *elena_k_frei_vdat;  // ELENA_K_FREI_VDAT: ELENA Kündigung - unwiderrufliche Freistellung ab
                            // Datum
  char *elena_k_frei_bdat;  // ELENA_K_FREI_BDAT: ELENA Kündigung - unwiderrufliche Freistellung bis
                            // Datum
  char *elena_k_fl_bfrist;  // ELENA_K_FL_BFRIST: ELENA Kündigung - befristetes Arbeitsverhältnis
  char *elena_k_fl_bfrist_zweck;    // ELENA_K_FL_BFRIST_ZWECK: ELENA Kündigung - befristetes
                                    // Arbeitsverhältnis (zweckgebunden)
  char *elena_k_bfrist_vdat;        // ELENA_K_BFRIST_VDAT: ELENA Kündigung - befristetes
                                    // Arbeitsverhältnis Vertragsabschluss
  char *elena_k_bfrist_vvdat;       // ELENA_K_BFRIST_VVDAT: ELENA Kündigung - befristetes
                                    // Arbeitsverhältnis letzte Verlängerung
  char *elena_k_fl_bfrist_schrift;  // ELENA_K_FL_BFRIST_SCHRIFT: ELENA Kündigung - befristetes
                                    // Arbeitsverhältnis schriftlich abgeschlossen
  char *elena_k_fl_bfrist_l2mo;     // ELENA_K_FL_BFRIST_L2MO: ELENA Kündigung - befristetes
                                    // Arbeitsverhältnis ursprünglich für länger als 2 Monate
  char *elena_k_bfrist_udat;        // ELENA_K_BFRIST_UDAT: ELENA Kündigung - befristetes
                                    // Arbeitsverhältnis - letzte Verlängerung
  char *elena_k_fl_oka;  // ELENA_K_FL_OKA: ELENA Kündigung - ordentliche Kündigung ausgeschlossen
  char *elena_k_fl_okau;    // ELENA_K_FL_OKAU: ELENA Kündigung - ordentliche zeitlich unbefristet
                            // Kündigung ausgeschlossen
  char *elena_k_fl_okgl;    // ELENA_K_FL_OKGL: ELENA Kündigung - ordentliche Kündigung gegen
                            // Abfindung/Leistung möglich
  char *elena_k_fl_okglfg;  // ELENA_K_FL_OKGLFG: ELENA Kündigung - ordentliche Kündigung gegen
                            // Abfindung/Leistung zulässig
  char *elena_k_agf_adat;   // ELENA_K_AGF_ADAT: ELENA Kündigung - fiktive Kündigung durch
                            // Arbeitgeber am
  char *elena_k_agf_kdat;   // ELENA_K_AGF_KDAT: ELENA Kündigung - fiktive Kündigung durch
                            // Arbeitgeber zum
  char *elena_wstd;         // ELENA_WSTD: ELENA vertragliche Wochenarbeitsstunden
  char *elena_azubi_vdat;   // ELENA_AZUBI_VDAT: ELENA voraussichtliches Ausbildungsende (Azubi)
  char *fl_pkv_minvors;     // FL_PKV_MINVORS: PKV Mindestvorsorgepauschale
  char *pkv_basis;          // PKV_BASIS: PKV Basisabsicherung
  tev_xml2_cel_adr *adr;    // ADR: Adresse
  l_xml2_el_personal_lsum *lsum;  // LSUM: Lohnsummen
  l_xml2_el_personal_vw *vw;      // VW: Vortragswerte
  char *fl_msgz;                  // FL_MSGZ: Zuschuss zum Mutterschaftsgeld
  char *msgz_plan_term;           // MSGZ_PLAN_TERM: Mutterschaftsgeldzuschuss: Planmässiger Termin
  char *msgz_s_frist_beg;         // MSGZ_S_FRIST_BEG: Mutterschaftsgeldzuschuss: Schutzfristbeginn
  char *msgz_s_frist_end;         // MSGZ_S_FRIST_END: Mutterschaftsgeldzuschuss: Schutzfristende
  char *msgz_t_satz;              // MSGZ_T_SATZ: Mutterschaftsgeldzuschuss: Tagessatz
  char *msgz_brutto;       // MSGZ_BRUTTO: Mutterschaftsgeldzuschuss: Durchschnittsmonatsbrutto
  char *msgz_netto;        // MSGZ_NETTO: Mutterschaftsgeldzuschuss: Durchschnittsmonatsnetto
  char *azm;               // AZM: Arbeitszeitmodell
  char *zvm_kvnr;          // ZVM_KVNR: Zahlstellenmeldeverfahren - KV Nummer
  char *zvm_vb_max;        // ZVM_VB_MAX: Zahlstellenmeldeverfahren - VB max
  char *zmv_k_dat_ausz;    // ZMV_K_DAT_AUSZ: Zahlstellenmeldeverfahren - Kapitalleistung Zeitpunkt
                           // Auszahlung
  char *zmv_k_dat_beginn;  // ZMV_K_DAT_BEGINN: Zahlstellenmeldeverfahren - Kapitalleistung Beginn
  char *zmv_k_dat_ende;    // ZMV_K_DAT_ENDE: Zahlstellenmeldeverfahren - Kapitalleistung Ende
  char *zmv_kz_mfb;        // ZMV_KZ_MFB: Zahlstellenmeldeverfahren - Kennzeichen Mehrfachbezug
  char *zvm_kv_frei;       // ZVM_KV_FREI: Zahlstellenmeldeverfahren - KV-Freibetrag
  char *zvm_fl_kv_frei_auto;  // ZVM_FL_KV_FREI_AUTO: Zahlstellenmeldeverfahren - KV-Freibetrag aus
                              // 1% Bezugsgröße
  char *redat;                // REDAT: rechnerisches Eintrittsdatum
  char *zmv_fl_beihilfe;      // ZMV_FL_BEIHILFE: Zahlstellenmeldeverfahren - beihilfeberechtigt
  char *stunden_tag;          // STUNDEN_TAG: Arbeitsstunden - Tag
  char *stunden_woche;        // STUNDEN_WOCHE: Arbeitsstunden - Woche
  char *stunden_monat;        // STUNDEN_MONAT: Arbeitsstunden - Monat
  char *tage_monat;           // TAGE_MONAT: Arbeitstage - Monat
  char *fl_saison;            // FL_SAISON: Saison-Arbeitnehmer
  char *fl_lsttab_a;          // FL_LSTTAB_A: Besteuerung nach allgemeiner Lohnsteuertabelle
  xml2_list *la2_list;        // LA2_LIST:LA (l_xml2_el_personal_la2): Lohnarten:Lohnart
  xml2_list *la_kost_list;    // LA_KOST_LIST:LA_KOST (l_xml2_el_personal_la_kost):
                              // Lohnarten-Kostenstellen:Lohnarten-Kostenstelle
  xml2_list *la_list;         // LA_LIST:LA (l_xml2_el_personal_la): Lohnarten:Lohnart
  xml2_list *bank_list;       // BANK_LIST:BANK (l_xml2_el_personal_bank):
                              // Bankverbindungen-Lohnarten:Bank-Lohnart
  xml2_list *ums_list;        // UMS_LIST:UMS (l_xml2_el_personal_ums): Umsätze:Umsatz
  xml2_list *text_list;       // TEXT_LIST:TEXT (l_xml2_el_text): Texte:Text
  xml2_list
      *ufz_list;  // UFZ_LIST:UFZ (l_xml2_el_personal_ufz): Urlaubs/Fehlzeiten:Urlaubs/Fehlzeit
  xml2_list *erst_list;  // ERST_LIST:ERST (l_xml2_el_personal_erst):
                         // Erstattungen-Krank-BV:Erstattung-Krank-BV-MS
  xml2_list *hign_list;  // HIGN_LIST:HIGN (l_xml2_el_hign): Liste der zu ignorierenden Hinweise
  xml2_list *a1_antrag_list;  // A1_ANTRAG_LIST:A1_ANTRAG (l_xml2_el_a1_antrag): Liste A1 Anträge
  xml2_list *bav_list;        // BAV_LIST:BAV (l_xml2_el_personal_bav): Liste BAV
  char *kz_ueb;               // KZ_UEB: MX-517
  char *tx_sonder1;           // TX_SONDER1: kundenspezifisches Sonderfeld 1
  char *tx_sonder2;           // TX_SONDER2: kundenspezifisches Sonderfeld 2
  char *tx_sonder3;           // TX_SONDER3: kundenspezifisches Sonderfeld 3
  char *tx_sonder4;           // TX_SONDER4: kundenspezifisches Sonderfeld 4
  char *fl_ak_disable;        // FL_AK_DISABLE: keine Berechnung Arbeitskammerbeitrag
  char *fl_dm_disable;        // FL_DM_DISABLE: keine Sofortmeldung bei vorläufiger Abrechnung
  char *pva_typ;              // PVA_TYP: Personalveränderung Typ
  char *pva_datum;            // PVA_DATUM: Personalveränderung Datum
  char *fl_portal;            // FL_PORTAL: Portal Nutzung
  char *eau_nachweis_ab;      // EAU_NACHWEIS_AB: Vorlage/Nachweispflicht AU ab Tag
  xml2_list *
      eau_abfrage_list;  // EAU_ABFRAGE_LIST:EAU_ABFRAGE (l_xml2_el_eau_abfrage): Liste eAU Abfragen
  char *i_dml_hint;      // I_DML_HINT
  char *fl_uml_bes_u1;   // FL_UML_BES_U1: Umlage Besonderheiten - U1
  char *fl_uml_bes_u2;   // FL_UML_BES_U2: Umlage Besonderheiten - U2
  char *fl_uml_bes_insolvenz;  // FL_UML_BES_INSOLVENZ: Umlage Besonderheiten - Insolvenz
  char *fl_epp;                // FL_EPP: Auszahlung Energiepreispauschale (EPP)
  char *fl_fr;                 // FL_FR: Grenzgänger Frankreich
  char *ke_internal;           // ke-internal: ELSTAM Info - siehe KE-1082 (ke_xml_k_personal_epp())
  char *bs;                    // BS: Betriebsstätte
};
extern const tev_xml2_el_desc l_xml2_el_personal_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal);
