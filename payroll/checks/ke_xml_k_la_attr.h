#pragma once
// Wage-type attributes as the wage-type checks read them: the default wage
// types of the year first, then the company's own wage types.

#include <cstdint>

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_firma_la;

// Attribute bits of a wage type (64-bit ATTR_VAL) that the checks test.
enum : uint64_t {
  KE_K_LA_SV_PFLICHTIG = 0x0000000000000002ull,   // "sozialversicherungspflichtig"
  KE_K_LA_SONST_BEZUG = 0x0000000000000004ull,    // "sonstiger Bezug"
  KE_K_LA_NETTOABZUG = 0x0000000000000008ull,     // "Nettoabzug"
  KE_K_LA_DIREKTVERS = 0x0000000000000040ull,     // "Direktversicherung"
  KE_K_LA_ABFINDUNG = 0x0000000000000200ull,      // "Abfindung"
  KE_K_LA_JUBILAEUM = 0x0000000000000400ull,      // "Jubiläumsgeld"
  KE_K_LA_KUG_IST = 0x0000000000000800ull,        // "KUG Ist-Entgelt"
  KE_K_LA_KUG_SOLL = 0x0000000000001000ull,       // "KUG Soll-Entgelt"
  KE_K_LA_BRUTTO_ABZUG = 0x0000000000002000ull,   // "Brutto-Abzug für Basis-LA"
  KE_K_LA_MUTTERSCHAFT = 0x0000000000010000ull,   // "Mutterschaftsgeld"
  KE_K_LA_BV = 0x0000000000020000ull,             // employment-ban wage type
  KE_K_LA_STFR_63 = 0x0000000008000000ull,        // tax-free contributions (3 Nr. 63)
  KE_K_LA_23C = 0x0000000400000000ull,            // contributory income under section 23c
  KE_K_LA_KUG_IST_TEIL = 0x0000020000000000ull,   // "bei KUG: Bestandteil Ist-Entgelt"
  KE_K_LA_KUG_ZUSCHUSS = 0x0000040000000000ull,   // "Zuschuss zum KUG"
  KE_K_LA_VBEZ = 0x0001E00000000000ull,           // pension payment, one of four kinds
  KE_K_LA_VBEZ_NO_DAYS = 0x0001800000000000ull,   // pension kinds allowed without tax days
  KE_K_LA_SFN_ZUSCHLAG = 0x0002000000000000ull,   // "Sonn-/Feiertags- oder Nachtzuschlag"
  KE_K_LA_INTERN = 0x0008000000000000ull,         // internal wage type
  KE_K_LA_COVID = 0x0400000000000000ull,          // usable only 03/2020 to 06/2022
  KE_K_LA_IFSG_KIND = 0x0800000000000000ull,      // IfSG compensation, child care
  KE_K_LA_IFSG_QUARANT = 0x1000000000000000ull,   // IfSG compensation, quarantine
};

// Wage-type numbers are below this.
constexpr int KE_K_MAX_LA = 1000;

// Looks wage type la up: 1 when found (default wage types of the year first,
// then the company's LA_LIST), else 0. Out-pointers may be null. The fixed-
// pay-cut flag (FL_AUTO_FIX "on"; 1 without a company entry) and the average
// flag (FL_AUTO_SCHNITT asks for a daily or hourly average) come from the
// company entry only.
int ke_xml_k_la_attr(int la, const l_xml2_el_firma *pf, const ke_xml_def_la *def_la,
                     uint64_t *attr, int *base_la, double *default_val, int *fl_auto_fix,
                     int *fl_schnitt);

// The company wage type (LA_LIST) whose LA converts to la, else null.
const l_xml2_el_firma_la *ke_xml_k_firma_la_find(const l_xml2_el_firma *pf, int la);
