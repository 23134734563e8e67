#pragma once
// Carry-forward values of an employee (element VW) with their typed master
// values.

#include "tev_xml2_desc.h"

// Carry-forward values of the previous and the running year.
struct l_xml2_el_personal_vw {
  char *kk;                // KK: Vorjahr Krankenkasse
  char *vk_kk;             // VK_KK: Vorjahr Versorgungskasse
  char *kv;                // KV: Vorjahr Krankenversicherung
  char *rv;                // RV: Vorjahr Rentenversicherung
  char *av;                // AV: Vorjahr Arbeitslosenversicherung
  char *pv;                // PV: Vorjahr Pflegeversicherung
  char *kv_tage;           // KV_TAGE: Vorjahr KV-Tage
  char *rv_tage;           // RV_TAGE: Vorjahr RV-Tage
  char *av_tage;           // AV_TAGE: Vorjahr AV-Tage
  char *pv_tage;           // PV_TAGE: Vorjahr PV-Tage
  char *iv_tage;           // IV_TAGE: Vorjahr Insolvenzgeldumlage-Tage
  char *kv_br;             // KV_BR: Vorjahr KV-Brutto
  char *rv_br;             // RV_BR: Vorjahr RV-Brutto
  char *av_br;             // AV_BR: Vorjahr AV-Brutto
  char *pv_br;             // PV_BR: Vorjahr PV-Brutto
  char *iv_br;             // IV_BR: Vorjahr Insolvenzgeldumlage-Brutto
  char *uml_tage;          // UML_TAGE: Vorjahr Umlage-Tage
  char *uml_br;            // UML_BR: Vorjahr Umlage-Brutto
  char *vj_abw_bl;         // VJ_ABW_BL: Vorjahr abweichendes Bundesland
  char *vj_pgrp;           // VJ_PGRP: Vorjahr Personengruppe
  char *mo;                // MO: Vortragswerte bis einschliesslich Monat
  char *lj_kv_tage;        // LJ_KV_TAGE: KV-Tage
  char *lj_rv_tage;        // LJ_RV_TAGE: RV-Tage
  char *lj_av_tage;        // LJ_AV_TAGE: AV-Tage
  char *lj_pv_tage;        // LJ_PV_TAGE: PV-Tage
  char *lj_uml_tage;       // LJ_UML_TAGE: Umlage-Tage
  char *lj_iv_tage;        // LJ_IV_TAGE: Insolvenzgeldumlage-Tage
  char *lj_kv_br;          // LJ_KV_BR: KV-Brutto
  char *lj_rv_br;          // LJ_RV_BR: RV-Brutto
  char *lj_av_br;          // LJ_AV_BR: AV-Brutto
  char *lj_pv_br;          // LJ_PV_BR: PV-Brutto
  char *lj_uml_br;         // LJ_UML_BR: Umlage-Brutto
  char *lj_ofz;            // LJ_OFZ: offene Fehlzeit
  char *lj_ofz_ab;         // LJ_OFZ_AB: Fehlzeit ab
  char *lj_abw_bl;         // LJ_ABW_BL: abweichendes Bundesland
  char *lj_pgrp;           // LJ_PGRP: Personengruppe
  char *lj_gsbr;           // LJ_GSBR: Gesamtbrutto
  char *lj_st_br;          // LJ_ST_BR: Steuer-Brutto
  char *lj_so_bez;         // LJ_SO_BEZ: sonstige Bezüge
  char *lj_st_tage;        // LJ_ST_TAGE: Steuer-Tage
  char *lj_lst;            // LJ_LST: Lohnsteuer
  char *lj_solz;           // LJ_SOLZ: Solidaritätszuschlag
  char *lj_kst;            // LJ_KST: Kirchensteuer
  char *lj_kst_eheg;       // LJ_KST_EHEG: Kirchensteuer des Ehegatten/Lebensgefährten
  char *lj_vbez;           // LJ_VBEZ: Versorgungsbezug
  char *lj_abfjub;         // LJ_ABFJUB: Abfindung/Jubiläumsgeld
  char *lj_abfjub_lst;     // LJ_ABFJUB_LST: Lohnsteuer Abfindung/Jubiläumsgeld
  char *lj_abfjub_solz;    // LJ_ABFJUB_SOLZ: Solidaritätszuschlag Abfindung/Jubiläumsgeld
  char *lj_abfjub_kst;     // LJ_ABFJUB_KST: Kirchensteuer Abfindung/Jubiläumsgeld
  char *lj_kugmut;         // LJ_KUGMUT: KUG/Mutterschaftsgeld
  char *lj_fahr_frei;      // LJ_FAHR_FREI: steuerfreies Fahrgeld
  char *lj_fahr_pst;       // LJ_FAHR_PST: pauschalbesteuertes Fahrgeld
  char *lj_ausloese;       // LJ_AUSLOESE: Auslöse
  char *lj_rv_aga;         // LJ_RV_AGA: Arbeitgeberanteil RV
  char *lj_rv_ana;         // LJ_RV_ANA: Arbeitnehmeranteil RV
  char *lj_kvpv_erst;      // LJ_KVPV_ERST: Zuschuss private KV
  char *lj_kv_ana;         // LJ_KV_ANA: Arbeitnehmeranteil am KV Beitrag
  char *lj_pv_ana;         // LJ_PV_ANA: Arbeitnehmeranteil am PV Beitrag
  char *lj_av_ana;         // LJ_AV_ANA: Arbeitnehmeranteil am AV Beitrag
  char *lj_dopphh;         // LJ_DOPPHH: Arbeitgeberleistung bei doppelter Haushaltsführung
  char *lj_an_u;           // LJ_AN_U: Anzahl U
  char *lj_grobst;         // LJ_GROBST: Grossbuchstaben
  char *lj_bg_br;          // LJ_BG_BR: Unfallversicherungs-Brutto (BG)
  char *lj_bg_st;          // LJ_BG_ST: Unfallversicherungs-Stunden (BG)
  char *lj_iv_br;          // LJ_IV_BR: Insolvenzgeldumlage-Brutto
  char *lj_rv_aga_bv;      // LJ_RV_AGA_BV: Arbeitgeberanteil berufständische Versorgung
  char *lj_rv_ana_bv;      // LJ_RV_ANA_BV: Arbeitnehmeranteil berufsständische Versorgung
  char *lj_kvpv_erst_gkv;  // LJ_KVPV_ERST_GKV: Zuschuss gesetzliche KV
  char *lj_kvpv_erst_pv;   // LJ_KVPV_ERST_PV: Zuschuss gesetzliche PV
  char *lj_kv_ana_zb;      // LJ_KV_ANA_ZB: Zusatzbeitrag KV
  char *lj_kv_ana_freiw;   // LJ_KV_ANA_FREIW: Arbeitnehmeranteil am KV Beitrag (freiw. Versicherte)
  char *lj_kv_ana_zb_freiw;  // LJ_KV_ANA_ZB_FREIW: Zusatzbeitrag KV (freiw. Versicherte)
  char *lj_pv_ana_freiw;  // LJ_PV_ANA_FREIW: Arbeitnehmeranteil am PV Beitrag (freiw. Versicherte)
  char *lj_pkv_mvpausch;  // LJ_PKV_MVPAUSCH: Beiträge PKV oder Mindestvorsorgepauschale
  char *lj_epp;           // LJ_EPP: Energiepreispauschale (EPP)
  char *lj_sv_ana;  // LJ_SV_ANA: (obsolete, aber für MX-342 benötigt) Arbeitnehmeranteil am SV
                    // Beitrag
  char *lj_entgelt_fremd;   // LJ_ENTGELT_FREMD: Fremdentgelt
  char *lj_ak;              // LJ_AK: Arbeitskammerbeitrag
  char *lj_kug_bm;          // LJ_KUG_BM: KUG Bezugsmonate lfd. Jahr
  char *fl_vwpar_dis_lstb;  // FL_VWPAR_DIS_LSTB: Vortragswerte/Parallelabrechnungen nicht für
                            // Lohnsteuerbescheinigungen verwenden
  xml2_list *stamm_list;    // STAMM_LIST:STAMM (l_xml2_el_personal_vw_stamm): Stammwerte:Stammwert
  char *i_dml_hint;         // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_vw_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_vw);

// Typed master value of the carry-forward values, valid from one month to another.
struct l_xml2_el_personal_vw_stamm {
  char *seqnr;       // SEQNR: fortlaufende Nummer
  char *type;        // TYPE: Stammdaten-Art
  char *mo_from;     // MO_FROM: Von-Monat
  char *mo_to;       // MO_TO: Bis-Monat
  char *val;         // VAL: Wert
  char *i_dml_hint;  // I_DML_HINT
};
extern const tev_xml2_el_desc l_xml2_el_personal_vw_stamm_desc[];
TEV_XML2_DECLARE_RECORD(l_xml2_el_personal_vw_stamm);
