#pragma once
// Company document and record: master data of one company in one payroll
// period, stored in the period folder of the company.

#include "ke_xml_common.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"

struct l_xml2_el_firma;

// Company document: the record and the file header (type "KE_FIRMA").
struct ke_xml_firma {
  l_xml2_el_firma *firma;            // FIRMA: Firma
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_firma_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_firma);

// Master data of one company in one payroll period (element FIRMA, key FKN).
struct l_xml2_el_firma {
  char *fkn;                  // FKN: Firmenkennummer
  char *firma;                // FIRMA: Firma
  char *firma2;               // FIRMA2: Firma (2te Zeile)
  char *firma3;               // FIRMA3: Firma (3te Zeile)
  char *bula;                 // BULA: Bundesland
  char *btnr;                 // BTNR: Betriebsnummer (Arbeitsamt)
  char *tabz;                 // TABZ: Tarifliche Arbeitszeit (Std./Monat)
  char *abschl_text;          // ABSCHL_TEXT: Abschlag-Text
  char *abschl_betrag;        // ABSCHL_BETRAG: Abschlag-Betrag
  char *werktage;             // WERKTAGE: Werktage
  char *text_ums;             // TEXT_UMS: Text einmalig im Abrechnungszeitraum
  char *i_dml_hint;           // I_DML_HINT
  char *kz_uml;               // KZ_UML: Umlage
  char *fl_uml_erst_v;        // FL_UML_ERST_V: Umlage/Beitragslast verrechnen
  char *fl_uml_insolvenz;     // FL_UML_INSOLVENZ: Insolvenzgeldumlage
  char *fl_svan20;            // FL_SVAN20
  char *fl_sm;                // FL_SM
  char *fl_knk;               // FL_KNK: Kürzung nach Kalendertagen
  char *bbnrlb;               // BBNRLB: Betriebsnummer lohnverantwortliche Stelle (BG)
  char *kk_uml;               // KK_UML: Umlage-/Ausgleichskasse
  char *elena_wstd;           // ELENA_WSTD: ELENA vertragliche Wochenarbeitsstunden
  char *elena_wstd_gfb;       // ELENA_WSTD_GFB: ELENA vertragliche Wochenarbeitsstunden Minijobs
  char *fl_kug_kv_freiw_pfl;  // FL_KUG_KV_FREIW_PFL: KUG freiw. KV/PV analog KV-pflichtig behandeln
  char *fl_sepa;              // FL_SEPA: Umstellung von DTAUS auf SEPA passiert
  char *kug_aufstockung_netto;        // KUG_AUFSTOCKUNG_NETTO: KUG Aufstockung Netto %
  char *fl_kug_aufstockung_stsv_an;   // FL_KUG_AUFSTOCKUNG_STSV_AN: KUG Aufstockung Netto Steuer/SV
                                      // trägt Arbeitnehmer
  char *fl_sonstiges_minijob_agp_un;  // FL_SONSTIGES_MINIJOB_AGP_UN: Hinweis Minijob
                                      // Arbeitgeberpauschale unterdrücken
  char *kug_stammnummer;              // KUG_STAMMNUMMER: KUG Stammnummer
  char *kug_ableitungsnummer;         // KUG_ABLEITUNGSNUMMER: KUG Ableitungsnummer
  char *fl_kug_ignore_bm;  // FL_KUG_IGNORE_BM: KUG erhöhte Leistungssätze ignorieren (ab 04/2021)
  char *fl_eau_archivieren;          // FL_EAU_ARCHIVIEREN: Archivierte EAU Meldungen
  char *kug_bewilligung_von;         // KUG_BEWILLIGUNG_VON: KUG Bewilligungszeitraum von
  char *kug_bewilligung_bis;         // KUG_BEWILLIGUNG_BIS: KUG Bewilligungszeitraum bis
  char *text_st;                     // TEXT_ST: monatlicher Andrucktext
  char *text_u;                      // TEXT_U: einmaliger Andrucktext
  char *fl_plenk;                    // FL_PLENK: (intern)
  char *skr;                         // SKR: Kontenrahmen
  char *fl_portal;                   // FL_PORTAL: Portal Nutzung (Default)
  char *rf;                          // RF: Rechtsform
  char *eau_nachweis_ab;             // EAU_NACHWEIS_AB: Vorlage/Nachweispflicht AU ab Tag
  tev_xml2_cel_adr *adr;             // ADR: Adresse
  tev_xml2_cel_bank *bank;           // BANK: Bankverbindung
  l_xml2_el_firma_famt *famt;        // FAMT: Finanzamt
  l_xml2_el_firma_schnitt *schnitt;  // SCHNITT: Durchschnittsberechnung
  l_xml2_el_firma_bg *bg;            // BG: Berufsgenossenschaft
  l_xml2_el_firma_bb *bb;            // BB: Buchungsbeleg
  l_xml2_el_firma_vw *vw;            // VW: Vortragswerte
  xml2_list *kk_list;                // KK_LIST:KK (l_xml2_el_firma_kk): Krankenkassen:Kasse
  xml2_list *la_list;                // LA_LIST:LA (l_xml2_el_firma_la): Lohnarten:Lohnart
  xml2_list *kost_list;   // KOST_LIST:KOST (l_xml2_el_firma_kost): Kostenstellen:Kostenstelle
  xml2_list *text_list;   // TEXT_LIST:TEXT (l_xml2_el_text): Texte:Text
  xml2_list *psgrp_list;  // PSGRP_LIST:PSGRP (l_xml2_el_psgrp): Personalgruppen:Personalgruppe
  xml2_list
      *bg2_list;  // BG2_LIST:BG2 (l_xml2_el_firma_bg2): Berufsgenossenschaften:Berufsgenossenschaft
  xml2_list *bv_list;    // BV_LIST:BV (l_xml2_el_firma_bv): Berufsständische
                         // Versorgungseinrichtungen:berufsständische Versorgungseinrichtung
  xml2_list *hign_list;  // HIGN_LIST:HIGN (l_xml2_el_hign): Liste der zu ignorierenden Hinweise
  xml2_list *azm_list;   // AZM_LIST:AZM (l_xml2_el_firma_azm): Liste der Arbeitszeitmodelle
  xml2_list *eln_zuordnung_list;  // ELN_ZUORDNUNG_LIST:ELN_ZUORDNUNG (l_xml2_el_ELN_ZUORDNUNG):
                                  // Liste der ELN Zuordnungen
  xml2_list *bs_list;             // BS_LIST:BS (l_xml2_el_firma_bs): Betriebsstätten
  xml2_list *personal_list;       // PERSONAL_LIST:PERSONAL (l_xml2_el_personal): Personal:Person
};
extern const tev_xml2_el_desc l_xml2_el_firma_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_firma);
