/*
 * Builds the fields of one new employee record from the export's tables. The fill works through
 * the employee line, then the social-insurance line, then the payroll lines, and later steps read
 * what earlier ones wrote: the tax class decides the marital status, and the insurance number
 * supplies the sex if the employee line gave none. Constant tables translate country, nation and
 * contribution codes. Many empty source fields leave the record's value alone, so its defaults
 * count, while some get a fixed fallback such as tax class 0.
 */
#include "tevqKesaDLSPersonal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_xml_firma.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_access.h"
#include "mx_const_bula_xgen.h"
#include "mx_const_deuv_svm_desc_xgen.h"
#include "mx_const_rel_xgen.h"
#include "mx_val_xgen.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tevqKesaDLSExport.h"

namespace {

struct DlsPersPair {
  const char *from;
  const char *to;
};

// A code missing here, such as NL, yields null, and the fill then leaves lkz as it was.
const DlsPersPair kDlsPersCountries[] = {
    {"BE", "B"}, {"BA", "BIH"}, {"DE", "D"}, {"EE", "EST"}, {"FI", "FIN"}, {"FR", "F"}, {"GI",
    "GBZ"}, {"WD", "WG"}, {"IE", "IRL"}, {"IT", "I"}, {"LI", "FL"}, {"LU", "L"}, {"MT", "M"},
    {"ME", "MNE"}, {"NO", "N"}, {"AT", "A"}, {"PT", "P"}, {"RU", "RUS"}, {"SM", "RSM"}, {"SE",
    "S"}, {"SI", "SLO"}, {"ES", "E"}, {"HU", "H"}, {"VA", "V"},
};

// The search stops at the first hit, so the order of rows with the same code counts: YUG gives 120
// and SRB gives 170.
const DlsPersPair kDlsPersNations[] = {
    {"AFG", "423"}, {"EGY", "287"}, {"ALB", "121"}, {"DZA", "221"}, {"AND", "123"},
    {"AGO", "223"}, {"ATG", "320"}, {"GNQ", "274"}, {"ARG", "323"}, {"ARM", "422"},
    {"AZE", "425"}, {"ETH", "225"}, {"AUS", "523"}, {"BHS", "324"}, {"BHR", "424"},
    {"BGD", "460"}, {"BRB", "322"}, {"BEL", "124"}, {"BLZ", "330"}, {"BEN", "229"},
    {"BTN", "426"}, {"BOL", "326"}, {"BIH", "122"}, {"BWA", "227"}, {"BRA", "327"},
    {"BRN", "429"}, {"BGR", "125"}, {"BFA", "258"}, {"BDI", "291"}, {"CPV", "242"},
    {"CHL", "332"}, {"CHN", "479"}, {"CRI", "334"}, {"CIV", "231"}, {"DNK", "126"},
    {"DEU", "000"}, {"DMA", "333"}, {"DOM", "335"}, {"DJI", "230"}, {"ECU", "336"},
    {"SLV", "337"}, {"ERI", "224"}, {"EST", "127"}, {"SWZ", "281"}, {"FJI", "526"},
    {"FIN", "128"}, {"FRA", "129"}, {"GAB", "236"}, {"GMB", "237"}, {"GEO", "430"},
    {"GHA", "238"}, {"GRD", "340"}, {"GRC", "134"}, {"GTM", "345"}, {"GIN", "261"},
    {"GNB", "259"}, {"GUY", "328"}, {"HTI", "346"}, {"HND", "347"}, {"HKG", "411"},
    {"IND", "436"}, {"IDN", "437"}, {"IRQ", "438"}, {"IRN", "439"}, {"IRL", "135"},
    {"ISL", "136"}, {"ISR", "441"}, {"ITA", "137"}, {"JAM", "355"}, {"JPN", "442"},
    {"YEM", "421"}, {"JOR", "445"}, {"YUG", "120"}, {"YUG", "138"}, {"KHM", "446"},
    {"CMR", "262"}, {"CAN", "348"}, {"KAZ", "444"}, {"QAT", "447"}, {"KEN", "243"},
    {"KGZ", "450"}, {"KIR", "530"}, {"COL", "349"}, {"COM", "244"}, {"COG", "245"},
    {"COD", "246"}, {"PRK", "434"}, {"KOR", "467"}, {"XXK", "150"}, {"HRV", "130"},
    {"CUB", "351"}, {"KWT", "448"}, {"LAO", "449"}, {"LSO", "226"}, {"LVA", "139"},
    {"LBN", "451"}, {"LBR", "247"}, {"LBY", "248"}, {"LIE", "141"}, {"LTU", "142"},
    {"LUX", "143"}, {"MAC", "412"}, {"MDG", "249"}, {"MWI", "256"}, {"MYS", "482"},
    {"MDV", "454"}, {"MLI", "251"}, {"MLT", "145"}, {"MAR", "252"}, {"MHL", "544"},
    {"MRT", "239"}, {"MUS", "253"}, {"MEX", "353"}, {"FSM", "545"}, {"MDA", "146"},
    {"MCO", "147"}, {"MNG", "457"}, {"MNE", "140"}, {"MOZ", "254"}, {"MMR", "427"},
    {"NAM", "267"}, {"NRU", "531"}, {"NPL", "458"}, {"NZL", "536"}, {"NIC", "354"},
    {"NLD", "148"}, {"NER", "255"}, {"NGA", "232"}, {"MKD", "144"}, {"NOR", "149"},
    {"OMN", "456"}, {"AUT", "151"}, {"PAK", "461"}, {"PLW", "537"}, {"PAN", "357"},
    {"PNG", "538"}, {"PRY", "359"}, {"PER", "361"}, {"PHL", "462"}, {"POL", "152"},
    {"PRT", "153"}, {"RWA", "265"}, {"ROU", "154"}, {"RUS", "160"}, {"SLB", "524"},
    {"ZMB", "257"}, {"WSM", "543"}, {"SMR", "156"}, {"STP", "268"}, {"SAU", "472"},
    {"SWE", "157"}, {"CHE", "158"}, {"SEN", "269"}, {"SRB", "170"}, {"SRB", "133"},
    {"SCG", "132"}, {"SYC", "271"}, {"SLE", "272"}, {"ZWE", "233"}, {"SGP", "474"},
    {"SVK", "155"}, {"SVN", "131"}, {"SOM", "273"}, {"SUN", "159"}, {"ESP", "161"},
    {"LKA", "431"}, {"KNA", "370"}, {"LCA", "366"}, {"VCT", "369"}, {"XXA", "997"},
    {"ZAF", "263"}, {"SDN", "277"}, {"SDN", "276"}, {"SSD", "278"}, {"SUR", "364"},
    {"SYR", "475"}, {"TJK", "470"}, {"TWN", "465"}, {"TZA", "282"}, {"THA", "476"},
    {"TLS", "483"}, {"TGO", "283"}, {"TON", "541"}, {"TTO", "371"}, {"TCD", "284"},
    {"CZE", "164"}, {"CSK", "162"}, {"TUN", "285"}, {"TUR", "163"}, {"TKM", "471"},
    {"TUV", "540"}, {"UGA", "286"}, {"UKR", "166"}, {"HUN", "165"}, {"URY", "365"},
    {"UZB", "477"}, {"VUT", "532"}, {"VAT", "167"}, {"VEN", "367"}, {"ARE", "469"},
    {"USA", "368"}, {"GBR", "168"}, {"VNM", "432"}, {"BLR", "169"}, {"CAF", "289"},
    {"CYP", "181"},
};

// Indexed by the first digit of the contribution group. This table and the three below hold ten
// entries each, so a digit from 0 to 9 stays in range; entries must not shift.
const char *const kDlsPersKv[10] = {
    "kein Beitrag", "allgemeiner Beitrag", "erhöhter Beitrag", "ermäßigter Beitrag",
    "Beitrag zur LKK", "Beitrag zur LKK (nur Arbeitgeber)", "pauschal",
    "Vers.Bez.nur AN-Ant.+volle PV", "Erstattung private Krankenvers.",
    "freiwillig gesetzl. Versichert."};
const char *const kDlsPersRv[10] = {
    "kein Beitrag", "voller Beitrag", "kein Beitrag", "halber Beitrag", "kein Beitrag",
    "Pauschalbeitrag geringf. Besch.", "kein Beitrag", "kein Beitrag", "kein Beitrag",
    "Erstattung Rentenversicherung"};
const char *const kDlsPersAv[10] = {
    "kein Beitrag", "Arbeitslosenversicherung", "1/2 Arbeitslosenversicherung",
    "1/2 Arbeitslosenversicherung (nur Arbeitnehmer)", "kein Beitrag", "kein Beitrag",
    "kein Beitrag", "kein Beitrag", "kein Beitrag", "kein Beitrag"};
const char *const kDlsPersPv[10] = {
    "kein Beitrag", "Pflegeversicherung", "1/2 Pflegeversicherung", "1/4 Pflegeversicherung",
    "kein Beitrag", "kein Beitrag", "kein Beitrag", "kein Beitrag", "kein Beitrag",
    "kein Beitrag"};

// Stands for "no date" in the export and is treated like an empty field by dlsPersDate.
const char kDlsPersNoDate[] = "00.00.0000";

std::string dlsPersL1(const QString &s) { return tevqKesaDLSLatin1(s); }

void dlsPersSet(char **field, const std::string &v) { ke_xml_set_text(field, v.c_str()); }

// Copies a non-empty field; an empty one leaves the element as it is.
void dlsPersCopy(char **field, const QString &v) {
  if (!v.isEmpty()) dlsPersSet(field, dlsPersL1(v));
}

std::string dlsPersFmt(const char *fmt, double v) {
  char buf[64];
  snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

bool dlsPersDate(const QString &v) { return !v.isEmpty() && v != QLatin1String(kDlsPersNoDate); }

// Null counts as 0 and leading zeros vanish, so "007" equals 7 in the comparisons below.
int dlsPersInt(const char *s) { return s ? atoi(s) : 0; }

}  // namespace

const char *tevqKesaDLSCountryCode(const char *iso2) {
  for (const DlsPersPair &p : kDlsPersCountries)
    if (strcmp(p.from, iso2) == 0) return p.to;
  return nullptr;
}

const char *tevqKesaDLSNationKey(const char *iso3) {
  for (const DlsPersPair &p : kDlsPersNations)
    if (strcmp(p.from, iso3) == 0) return p.to;
  return nullptr;
}

// A character other than 0 to 9 is read as 0 and gives "kein Beitrag"; a branch other than 0, 1 or
// 2 uses the PV table. Branch 1 with digit 3 gives "halber Beitrag".
const char *tevqKesaDLSBgrsText(int branch, char digit) {
  const int d = digit >= '0' && digit <= '9' ? digit - '0' : 0;
  switch (branch) {
    case 0: return kDlsPersKv[d];
    case 1: return kDlsPersRv[d];
    case 2: return kDlsPersAv[d];
    default: return kDlsPersPv[d];
  }
}

// src.an must point to a table, since it is dereferenced untested. Company, constants, bank list,
// insurance line and payroll lines may be absent; their part is then skipped or falls back. The
// order of steps matters: stkl is written before it is read back, and the sex is derived only
// after svnr is set.
void tevqKesaDLSPersonalFill(l_xml2_el_personal *p, const tevqKesaDLSPersonalSource &src) {
  const tevqKesaDLSTable &an = *src.an;
  const int r = src.anRow;
  auto f = [&](int col) { return an.field(r, col); };

  dlsPersCopy(&p->name, f(DLS_AN_NACHNAME));
  dlsPersCopy(&p->vname, f(DLS_AN_VORNAME));
  dlsPersCopy(&p->geb_name, f(DLS_AN_GEB_NAME));
  dlsPersCopy(&p->name_titel, f(DLS_AN_TITEL));
  if (!p->adr) p->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  dlsPersCopy(&p->adr->str, f(DLS_AN_STRASSE_NR_HW));
  dlsPersCopy(&p->adr->plz, f(DLS_AN_PLZ_HW));
  dlsPersCopy(&p->adr->ort, f(DLS_AN_ORT_HW));
  if (!f(DLS_AN_LAND_HW).isEmpty())
    if (const char *lkz = tevqKesaDLSCountryCode(dlsPersL1(f(DLS_AN_LAND_HW)).c_str()))
      ke_xml_set_text(&p->adr->lkz, lkz);
  if (an.hasColumn(DLS_AN_GESCHL) && !f(DLS_AN_GESCHL).isEmpty())
    dlsPersSet(&p->sex, dlsPersL1(f(DLS_AN_GESCHL).toUpper()));
  if (dlsPersDate(f(DLS_AN_GEB_DAT))) dlsPersCopy(&p->gdat, f(DLS_AN_GEB_DAT));
  // The first real date in this order wins. If EINTRITT2 holds 00.00.0000 and EINTRITT_L holds
  // 01.04.2024, edat becomes 01.04.2024; with no real date it stays as it was.
  for (int c : {DLS_AN_EINTRITT2, DLS_AN_EINTRITT_L, DLS_AN_EINTRITT}) {
    if (dlsPersDate(f(c))) {
      dlsPersCopy(&p->edat, f(c));
      break;
    }
  }
  for (int c : {DLS_AN_AUSTRITT2, DLS_AN_AUSTRITT_L, DLS_AN_AUSTRITT}) {
    if (dlsPersDate(f(c))) {
      dlsPersCopy(&p->adat, f(c));
      break;
    }
  }
  const QString stkl = f(DLS_AN_ST_KL);
  dlsPersSet(&p->stkl, stkl.isEmpty() ? std::string("0") : dlsPersL1(stkl));
  // Read back from the record, so an empty field counts as class 0. Classes 3 to 5 give
  // "Verheiratet", the others "Ledig"; kz_elstam below uses the number too.
  const int stklNr = dlsPersInt(p->stkl);
  ke_xml_set_text(&p->famstd, stklNr >= 3 && stklNr <= 5 ? "Verheiratet" : "Ledig");

  // Religion: the church-tax relations of the company's state, else RK/EV.
  const QString konf = f(DLS_AN_KONF).toUpper();
  // Stays null without company, state name or constants, or if the lookup finds nothing; just then
  // the plain RK and EV rule applies.
  const mx_const_bula *bula = nullptr;
  if (src.firma && src.firma->bula && *src.firma->bula && src.constants)
    bula = mx_const_bula_lookup_name(src.constants->bula_list, src.firma->bula);
  if (bula) {
    // There is no break, so the last relation whose id equals the upper-cased code sets rel. If
    // the state is known but has no such id, RK and EV are not tried and rel keeps its value.
    for (const xml2_list *l = bula->rel_list; l; l = l->next) {
      const mx_const_rel *rel =
          mx_const_rel_lookup(src.constants, static_cast<const mx_const_rel *>(l->v));
      if (rel && rel->id && QString::fromLatin1(rel->id).toUpper() == konf && !konf.isEmpty())
        ke_xml_set_text(&p->rel, rel->ke_name);
    }
  } else if (konf == QLatin1String("RK")) {
    ke_xml_set_text(&p->rel, "Katholisch");
  } else if (konf == QLatin1String("EV")) {
    ke_xml_set_text(&p->rel, "Evangelisch");
  }

  const QString kfb = f(DLS_AN_KFB);
  dlsPersSet(&p->kindfb, kfb.isEmpty() ? std::string("0.0")
                                       : dlsPersFmt("%.1f", tevqKesaDLSKfb(kfb)));

  if (!f(DLS_AN_HZB).isEmpty()) {
    // Rounded to whole units before the test, so 0.30 becomes "0" and is not written, while 0.80
    // becomes "1" and is.
    const std::string h = dlsPersFmt("%.0f", tevqKesaDLSDecimal(f(DLS_AN_HZB)));
    if (atoi(h.c_str()) > 0) {
      ke_xml_set_text(&p->kz_jmbtr, "Steuerhinzurechnungsbetrag");
      dlsPersSet(&p->jbtr, h);
    }
  }
  if (!f(DLS_AN_JFB).isEmpty() || !f(DLS_AN_MFB).isEmpty()) {
    const std::string j = dlsPersFmt("%.0f", tevqKesaDLSDecimal(f(DLS_AN_JFB)));
    const std::string m = dlsPersFmt("%.0f", tevqKesaDLSDecimal(f(DLS_AN_MFB)));
    if (atoi(j.c_str()) > 0 || atoi(m.c_str()) > 0) {
      ke_xml_set_text(&p->kz_jmbtr, "Steuerfreibetrag");
      if (atoi(j.c_str()) > 0) dlsPersSet(&p->jbtr, j);
      if (atoi(m.c_str()) > 0) dlsPersSet(&p->mbtr, m);
    }
  }
  ke_xml_set_text(&p->kz_beslst, an.hasColumn(DLS_AN_TAB) && f(DLS_AN_TAB) == QLatin1String("B")
                                     ? "on"
                                     : "off");
  dlsPersCopy(&p->ang_tt_text, f(DLS_AN_BERUFS_BEZ));

  // An IBAN decides the payment method. The new bank entry is completed first, then the old one is
  // freed and its pointer replaced, so the record owns the new one. Without an IBAN only za
  // changes, and ausz_bank is left as it was.
  if (!f(DLS_AN_IBAN).isEmpty()) {
    auto *bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
    dlsPersCopy(&bank->iban, f(DLS_AN_IBAN));
    dlsPersCopy(&bank->bic, f(DLS_AN_BIC));
    if (bank->bic && src.banken)
      if (const tev_xml2_cel_bank *b = tev_xml2_cel_banken_lookup(src.banken, bank->bic, 1))
        ke_xml_set_text(&bank->bank, b->bank);
    tev_xml2_cel_bank_free(p->ausz_bank);
    p->ausz_bank = bank;
    ke_xml_set_text(&p->za, "Überweisung");
  } else {
    ke_xml_set_text(&p->za, "Kasse");
  }
  if (!f(DLS_AN_WOECH_ARBZ).isEmpty()) {
    const double v = tevqKesaDLSDecimal(f(DLS_AN_WOECH_ARBZ));
    if (v > 0) dlsPersSet(&p->stunden_woche, dlsPersFmt("%.2f", v));
  }
  if (f(DLS_AN_V_EMPF_KZ).toUpper() == QLatin1String("JA")) {
    ke_xml_set_text(&p->kz_vbez, "on");
    dlsPersCopy(&p->vbez_start_jahr, f(DLS_AN_V_EMPF_JAHR));
  } else {
    ke_xml_set_text(&p->kz_vbez, "off");
  }
  if (!f(DLS_AN_STKL_FAKTOR).isEmpty()) {
    const double v = tevqKesaDLSDecimal(f(DLS_AN_STKL_FAKTOR));
    if (v > 0) dlsPersSet(&p->faktor, dlsPersFmt("%.3f", v));
  }
  // The column asks about the surcharge, so NEIN there switches the child flag on; a filled child
  // count does the same whatever the column says.
  const bool pvk = f(DLS_AN_ZUSCHL_PV_KIND).toUpper() == QLatin1String("NEIN") ||
                   !f(DLS_AN_PV_KIND_ANZAHL).isEmpty();
  ke_xml_set_text(&p->pv_kz_k, pvk ? "on" : "off");
  dlsPersCopy(&p->pv_anz_kinder, f(DLS_AN_PV_KIND_ANZAHL));
  dlsPersCopy(&p->stidnr, f(DLS_AN_ID_NR));
  // Needs stidnr and the tax class to be settled: an empty stidnr or class 0 sets the flag to 0,
  // otherwise it keeps its value.
  if (!p->stidnr || !*p->stidnr || stklNr == 0) ke_xml_set_text(&p->kz_elstam, "0");

  // --- the social-insurance line --------------------------------------------------
  if (src.sv && src.svRow >= 0) {
    const tevqKesaDLSTable &sv = *src.sv;
    auto s = [&](int col) { return sv.field(src.svRow, col); };
    const int kkBn = tevqKesaDLSInt(s(DLS_SV_BETR_NR_KK));
    const int agNr = tevqKesaDLSInt(s(DLS_SV_BETR_NR_AG));
    // An insurer entry matches when both its own number and the employer number agree; an entry
    // without agkonto stands for the company's btnr. Numbers are compared as integers, so leading
    // zeros do not matter. The first match supplies kk; without one kk is left alone.
    if (src.firma) {
      for (const xml2_list *l = src.firma->kk_list; l; l = l->next) {
        const auto *kk = static_cast<const l_xml2_el_firma_kk *>(l->v);
        const char *ag = kk->agkonto && *kk->agkonto ? kk->agkonto : src.firma->btnr;
        if (dlsPersInt(kk->bn) == kkBn && dlsPersInt(ag) == agNr) {
          ke_xml_set_text(&p->kk, kk->nr);
          break;
        }
      }
    }
    dlsPersCopy(&p->svnr, s(DLS_SV_SV_NR));
    const QString pgrs = s(DLS_SV_PGRS);
    dlsPersCopy(&p->pgrp, pgrs);
    // The value is copied first and confirmed afterwards. It needs at least three characters and
    // its number must be in the constants' list; if not, or without constants, pgrp ends as 999.
    bool pgrpOk = pgrs.size() >= 3;
    if (pgrpOk) {
      pgrpOk = false;
      const int key = tevqKesaDLSInt(pgrs);
      if (src.constants && src.constants->deuv_svm_desc)
        for (const xml2_list *l = src.constants->deuv_svm_desc->pgrp_list; l; l = l->next)
          if (l->v && static_cast<const mx_val *>(l->v)->id == key) pgrpOk = true;
    }
    if (!pgrpOk) ke_xml_set_text(&p->pgrp, "999");
    // The digits at index 9 and 10 decide: 52 gives W, 07 gives M. A length above 9 guarantees
    // index 9; with exactly ten characters, index 10 is the terminating zero and counts as 0.
    if ((!p->sex || !*p->sex) && p->svnr && strlen(p->svnr) > 9) {
      const int d = (p->svnr[9] >= '0' && p->svnr[9] <= '9' ? p->svnr[9] - '0' : 0) * 10 +
                    (p->svnr[10] >= '0' && p->svnr[10] <= '9' ? p->svnr[10] - '0' : 0);
      ke_xml_set_text(&p->sex, d >= 50 ? "W" : "M");
    }
    const std::string bgrs = dlsPersL1(s(DLS_SV_BGRS));
    // Only exactly four characters are used, in the order KV, RV, AV, PV: 1111 gives "allgemeiner
    // Beitrag", "voller Beitrag", "Arbeitslosenversicherung" and "Pflegeversicherung". Another
    // length leaves the four fields untouched.
    if (bgrs.size() == 4) {
      ke_xml_set_text(&p->kv, tevqKesaDLSBgrsText(0, bgrs[0]));
      ke_xml_set_text(&p->rv, tevqKesaDLSBgrsText(1, bgrs[1]));
      ke_xml_set_text(&p->av, tevqKesaDLSBgrsText(2, bgrs[2]));
      ke_xml_set_text(&p->pv, tevqKesaDLSBgrsText(3, bgrs[3]));
    }
    const std::string taets = dlsPersL1(s(DLS_SV_TAETS));
    // Nine characters split into five and four. The third of the last four is replaced by 1 unless
    // it is 1 or 2: 715231301 gives 71523 and 1301, which becomes 1311.
    if (taets.size() == 9) {
      std::string part2 = taets.substr(5);
      if (part2[2] != '1' && part2[2] != '2') part2[2] = '1';
      dlsPersSet(&p->ang_tt1_2010, taets.substr(0, 5));
      dlsPersSet(&p->ang_tt2_2010, part2);
    }
    // With one entry or none there is nothing to choose and bg_bg is left alone. The loop has no
    // break, so the last entry with the number counts.
    if (src.firma && tev_xml2_el_list_count(src.firma->bg2_list) > 1) {
      const int uvt = tevqKesaDLSInt(s(DLS_SV_BETR_NR_UVT));
      for (const xml2_list *l = src.firma->bg2_list; l; l = l->next) {
        const auto *bg = static_cast<const l_xml2_el_firma_bg2 *>(l->v);
        if (dlsPersInt(bg->bn) == uvt) ke_xml_set_text(&p->bg_bg, bg->nr);
      }
    }
    const std::string nat = dlsPersL1(s(DLS_SV_STAATANGSCHL));
    if (!nat.empty()) {
      // A value made of digits is taken as the finished key; others go through the nation table,
      // so AUT becomes 151. A code not listed leaves nation as it was.
      bool digits = true;
      for (char c : nat) digits = digits && c >= '0' && c <= '9';
      if (digits)
        dlsPersSet(&p->nation, nat);
      else if (const char *key = tevqKesaDLSNationKey(nat.c_str()))
        ke_xml_set_text(&p->nation, key);
    }
  }

  // --- fixed wage types -------------------------------------------------------------
  if (!src.laab || !src.laList) return;
  const tevqKesaDLSTable &laab = *src.laab;
  for (int row : laab.rowsOf(src.exportPnr)) {
    if (tevqKesaDLSInt(laab.field(row, DLS_LAAB_ABR_ZAHL)) > 1) continue;
    // An employee without a line in the export's latest period gets no fixed wage type here, and a
    // latest period of 0 switches the whole step off.
    if (laab.period(row) != src.latestPeriod || src.latestPeriod == 0) continue;
    const QString laNr = laab.field(row, DLS_LAAB_LA_NR);
    int target = -1;
    bool found = false;
    // The first ticked entry with the pla flag and the same number decides. Numbers are compared
    // as text, so 100 and 0100 differ.
    for (const tevqKesaDLSLa &e : *src.laList) {
      if (e.selected && e.pla && e.dlsNr == laNr) {
        target = e.laNr;
        found = true;
        break;
      }
    }
    if (!found || target < 0) continue;
    // Two export types may map to one number, or the record may already hold it. The earlier entry
    // stays: if two lines map to 120, the second is dropped, not added up.
    bool have = false;
    for (const xml2_list *l = p->la2_list; l; l = l->next)
      if (dlsPersInt(static_cast<const l_xml2_el_personal_la2 *>(l->v)->la) == target) have = true;
    if (have) continue;
    auto *la2 =
        static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
    // Counted before the append, so with two entries present the new one gets 3.
    dlsPersSet(&la2->seqnr, std::to_string(tev_xml2_el_list_count(p->la2_list) + 1));
    char buf[32];
    // Padded to three digits, 7 becomes 007; the duplicate check still finds it because it
    // compares integers.
    snprintf(buf, sizeof buf, "%03d", target);
    ke_xml_set_text(&la2->la, buf);
    // The sign is dropped: an amount of -50 is stored as 50.00.
    dlsPersSet(&la2->betrag,
               dlsPersFmt("%.2f", std::fabs(tevqKesaDLSDecimal(laab.field(row, DLS_LAAB_BETRAG)))));
    const QString basis = laab.field(row, DLS_LAAB_Z_BASIS);
    if (!basis.isEmpty() && tevqKesaDLSDecimal(basis) != 0)
      dlsPersSet(&la2->std_satz, dlsPersFmt("%.2f", std::fabs(tevqKesaDLSDecimal(basis))));
    const QString proz = laab.field(row, DLS_LAAB_Z_PROZENT);
    if (!proz.isEmpty() && tevqKesaDLSDecimal(proz) != 0)
      dlsPersSet(&la2->zuschlag, dlsPersFmt("%.2f", std::fabs(tevqKesaDLSDecimal(proz))));
    // Valid from the current payroll period, not the export's latest one; month 3 of 2024 gives
    // 03.2024.
    snprintf(buf, sizeof buf, "%.2d.%.4d", src.mo, src.year);
    ke_xml_set_text(&la2->valid_from, buf);
    // From here the entry belongs to the record's list and must not be freed separately.
    tev_xml2_el_list_append(&p->la2_list, la2);
  }
}
