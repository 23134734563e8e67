/*
 * Builds an employee record from the cells of one imported row. keImpBuildRecord starts from a
 * default record, passes the cells in order to keImpApplyField, which picks a helper by catalogue
 * key, and runs the bank rules after each cell; keImpRowEnd then fills what is still empty. The
 * order of cells matters, because some columns overwrite a value while others only fill an empty
 * field. Values that match nothing are mostly dropped without a message, so the checks have to run
 * beforehand if the user is to hear of them.
 */
#include "ke_imp_record.h"

#include <cstdio>
#include <cstring>

#include "ke_imp_value.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_access.h"
#include "personal_files.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"

namespace {

// Both written and compared: keImpApplyBankRules recognises a transfer by exactly this text.
const char *const kImpRecTransfer = "Überweisung";
const char *const kImpRecNone = "kein Beitrag";

void impRecSet(char **field, const char *value) { ke_xml_set_text(field, value); }

// Pads to three digits: 7 becomes "007", while 1234 stays as it is.
void impRecSetNr(char **field, int nr) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%03d", nr);
  ke_xml_set_text(field, buf);
}

void impRecSetFixed(char **field, const char *value, int decimals) {
  ke_xml_set_text(field, keImpFixed(value, decimals).c_str());
}

// Whatever isYes does not accept becomes "off", including an empty text. Callers that want to keep
// a default must therefore skip empty values themselves.
void impRecSetOnOff(char **field, const char *value) {
  ke_xml_set_text(field, isYes(value) ? "on" : "off");
}

bool impRecIs(const char *text, std::initializer_list<const char *> exact) {
  for (const char *e : exact)
    if (std::strcmp(text, e) == 0) return true;
  return false;
}

bool impRecFirstDigit(const char *text, char d) { return text[0] == d; }

// Created on first use and kept in the record, so that the street, postcode and town columns fill
// the same address in any order.
tev_xml2_cel_adr *impRecAdr(l_xml2_el_personal *p) {
  if (!p->adr) p->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  return p->adr;
}

// Callers come here only with a non-empty value, so empty bank columns do not create a bank
// element.
tev_xml2_cel_bank *impRecBank(l_xml2_el_personal *p) {
  if (!p->ausz_bank)
    p->ausz_bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  return p->ausz_bank;
}

// --- Allgemein --------------------------------------------------------------------

void impRecCountry(l_xml2_el_personal *p, const char *v, const keImpRefs &refs) {
  tev_xml2_cel_adr *a = impRecAdr(p);
  // Clearing first drops the value the record came with, so the test at the end can tell whether
  // this cell supplied a country.
  ke_xml_set_text(&a->lkz, nullptr);
  const size_t len = std::strlen(v);
  // One to three bytes are stored unchanged as a code; from four on the text is searched as a
  // country name.
  if (len > 0 && len < 4) {
    ke_xml_set_text(&a->lkz, v);
  } else if (len >= 4 && refs.constants && refs.constants->a1_desc) {
    for (const xml2_list *l = refs.constants->a1_desc->land_list; l; l = l->next) {
      auto *c = static_cast<const mx_const_a1_land *>(l->v);
      if (!c || !c->name || !keImpEqualsNoCase(c->name, v)) continue;
      // The alternative code has priority; s_key serves only where none is given.
      ke_xml_set_text(&a->lkz, c->alt_lkz_post_id ? c->alt_lkz_post_id : c->s_key);
      break;
    }
  }
  // An empty value and an unknown country name both end up here.
  if (!a->lkz) ke_xml_set_text(&a->lkz, "D");
}

// An empty value means cash. The two tests are independent, so a text that satisfies both ends as
// a transfer, and one that satisfies neither leaves za unchanged.
void impRecPayment(l_xml2_el_personal *p, const char *v) {
  if (!*v || impRecIs(v, {"0", "2"}) || keImpContains(v, "ohne") || keImpContains(v, "kasse"))
    ke_xml_set_text(&p->za, "Kasse");
  if (impRecIs(v, {"1"}) || keImpContains(v, "berweisung")) ke_xml_set_text(&p->za, kImpRecTransfer);
}

// --- Steuer -----------------------------------------------------------------------

void impRecReligion(l_xml2_el_personal *p, const char *v, const keImpRefs &refs) {
  // An empty value names no relation.
  if (!*v) return;
  const mx_const_bula *bula = nullptr;
  if (refs.firma && refs.firma->bula && refs.constants)
    bula = mx_const_bula_lookup_name(refs.constants->bula_list, refs.firma->bula);
  if (bula) {
    int n = 0;
    // Pass 0 compares key and id, pass 1 looks for the value inside the names. With a single pass,
    // an early name that happens to contain the value could beat a later exact id.
    const bool isNum = keImpReadInt(v, &n);
    // An exact key or id wins over a name that merely contains the value.
    for (int pass = 0; pass < 2; ++pass) {
      for (const xml2_list *l = bula->rel_list; l; l = l->next) {
        const mx_const_rel *r =
            mx_const_rel_lookup(refs.constants, static_cast<const mx_const_rel *>(l->v));
        // The name is what gets stored, so a relation without one is of no use here.
        if (!r || !r->ke_name) continue;
        const bool hit = pass == 0 ? (isNum && n == r->key) || (r->id && keImpEqualsNoCase(v, r->id))
                                   : keImpContains(r->ke_name, v);
        if (hit) {
          ke_xml_set_text(&p->rel, r->ke_name);
          return;
        }
      }
    }
    // The short forms are tried only after the list of the Bundesland gave no hit.
    if (keImpEqualsNoCase(v, "rk"))
      ke_xml_set_text(&p->rel, "Katholisch");
    else if (keImpEqualsNoCase(v, "ev"))
      ke_xml_set_text(&p->rel, "Evangelisch");
    // The fixed codes below are for a company whose Bundesland is unknown.
    return;
  }
  // No else between these tests, so the last hit stays: "katholisch/evangelisch gemischt"
  // satisfies all three and ends as the mixed entry.
  if (impRecIs(v, {"1", "01"}) || keImpEqualsNoCase(v, "rk") || keImpContains(v, "katho"))
    ke_xml_set_text(&p->rel, "Katholisch");
  if (impRecIs(v, {"2", "02"}) || keImpEqualsNoCase(v, "ev") || keImpContains(v, "evang"))
    ke_xml_set_text(&p->rel, "Evangelisch");
  if (impRecIs(v, {"3", "03"}) || keImpContains(v, "gemischt"))
    ke_xml_set_text(&p->rel, "Gemischt (Kath./Evang.)");
}

// An unknown text changes nothing; if the field is still empty at the end of the row, keImpRowEnd
// derives it from the tax class.
void impRecFamstd(l_xml2_el_personal *p, const char *v) {
  if (impRecIs(v, {"0"}) || keImpEqualsNoCase(v, "ledig"))
    ke_xml_set_text(&p->famstd, "Ledig");
  else if (impRecIs(v, {"1"}) || keImpEqualsNoCase(v, "verheiratet"))
    ke_xml_set_text(&p->famstd, "Verheiratet");
}

// --- Sozialversicherung ------------------------------------------------------------

bool impRecKkActive(const l_xml2_el_firma_kk *k) {
  // A missing flag means active; only the exact text "on" switches a fund off.
  return !(k->fl_inaktiv && std::strcmp(k->fl_inaktiv, "on") == 0);
}

const xml2_list *impRecKkList(const keImpRefs &refs) {
  return refs.firma ? refs.firma->kk_list : nullptr;
}

// Compares as numbers, so "5" finds a fund stored as "005". Without a match the field is left
// alone, which lets a later KK_BN or KK_NAME column fill it.
void impRecKkByNr(char **el, const char *v, const keImpRefs &refs) {
  const int n = keImpInt(v);
  for (const xml2_list *l = impRecKkList(refs); l; l = l->next) {
    auto *k = static_cast<const l_xml2_el_firma_kk *>(l->v);
    if (k && impRecKkActive(k) && k->nr && keImpInt(k->nr) == n) {
      impRecSetNr(el, keImpInt(k->nr));
      return;
    }
  }
}

// Searches by bn but stores the fund's nr, since the record refers to funds by that number.
void impRecKkByBn(char **el, const char *v, const keImpRefs &refs) {
  const int n = keImpInt(v);
  for (const xml2_list *l = impRecKkList(refs); l; l = l->next) {
    auto *k = static_cast<const l_xml2_el_firma_kk *>(l->v);
    if (k && impRecKkActive(k) && k->bn && keImpInt(k->bn) == n) {
      impRecSetNr(el, keImpInt(k->nr));
      return;
    }
  }
}

// Length of the prefix that the name rules compare; a value of one or two
// characters gives none (it would match every name).
size_t impRecPrefixLen(const char *v) {
  // A third of the length up to ten bytes, a quarter from eleven on: 6 gives 2, 10 gives 3, 12
  // gives 3.
  const size_t len = std::strlen(v);
  return len < 11 ? len / 3 : len / 4;
}

bool impRecHasPrefix(const char *name, const char *v) {
  const size_t n = impRecPrefixLen(v);
  // The test for n > 0 matters because strncmp over zero characters reports equality.
  return n > 0 && std::strncmp(name, v, n) == 0;
}

// Containment in either direction settles the search. A mere prefix hit is stored provisionally,
// and the search goes on for something better: for "AOK Bayern", an earlier "AOK Hessen" is taken
// by its prefix "AOK" and then replaced once "AOK Bayern" itself is reached.
void impRecKkByName(char **el, const char *v, const keImpRefs &refs) {
  for (const xml2_list *l = impRecKkList(refs); l; l = l->next) {
    auto *k = static_cast<const l_xml2_el_firma_kk *>(l->v);
    if (!k || !impRecKkActive(k) || !k->name) continue;
    if (keImpContains(v, k->name) || keImpContains(k->name, v)) {
      impRecSetNr(el, keImpInt(k->nr));
      return;
    }
    // The test for an empty field keeps the first prefix hit and not the last.
    if (!*el && impRecHasPrefix(k->name, v)) impRecSetNr(el, keImpInt(k->nr));
  }
}

// Looks through lkz_list by number or name and, with nameFallback, through the A1 country list by
// name as well. The birth country asks for that fallback, the nationality does not.
void impRecCountryCode(char **el, const char *v, const keImpRefs &refs, bool nameFallback) {
  const mx_const *c = refs.constants;
  if (!c) return;
  // Without this test the numeric reading of a name could be compared with the ids.
  const bool digit = v[0] >= '0' && v[0] <= '9';
  const int n = keImpInt(v);
  if (c->deuv_svm_desc) {
    for (const xml2_list *l = c->deuv_svm_desc->lkz_list; l; l = l->next) {
      auto *e = static_cast<const mx_val *>(l->v);
      if (!e) continue;
      if (digit && n == e->id) {
        impRecSetNr(el, e->id);
        return;
      }
      if ((!nameFallback || !*el) && e->val && keImpEqualsNoCase(e->val, v)) {
        impRecSetNr(el, e->id);
        return;
      }
    }
  }
  if (!nameFallback || !c->a1_desc) return;
  for (const xml2_list *l = c->a1_desc->land_list; l; l = l->next) {
    auto *e = static_cast<const mx_const_a1_land *>(l->v);
    if (e && e->name && keImpEqualsNoCase(e->name, v)) {
      impRecSetNr(el, e->n_key);
      return;
    }
  }
}

void impRecGender(l_xml2_el_personal *p, const char *v) {
  // "nnlich" finds "männlich" however its umlaut is written, and does not occur in "weiblich".
  if (keImpEqualsNoCase(v, "M") || keImpContains(v, "nnlich")) ke_xml_set_text(&p->sex, "M");
  if (keImpEqualsNoCase(v, "W") || keImpContains(v, "weiblich")) ke_xml_set_text(&p->sex, "W");
  // Last resort when the value was not understood: the two digits at offset 9 of the insurance
  // number, 00 to 49 for M and from 50 on for W. In "12010180A491" they are 49, which gives M. It
  // works only if the SVNR cell was applied earlier.
  if (!p->sex && p->svnr && std::strlen(p->svnr) > 9) {
    const int serial = keImpInt(std::string(p->svnr + 9, 2).c_str());
    ke_xml_set_text(&p->sex, serial < 50 ? "M" : "W");
  }
}

// Splits a nine-character key into five and four and forces the eighth character to 1 or 2, with 1
// as the default. "123456789" gives "12345" and, since 8 is neither, "6719". A text of another
// length leaves both parts untouched.
void impRecActivityKey(l_xml2_el_personal *p, const char *v) {
  if (std::strlen(v) != 9) return;
  std::string tt2(v + 5, 4);
  if (tt2[2] != '1' && tt2[2] != '2') tt2[2] = '1';
  ke_xml_set_text(&p->ang_tt1_2010, std::string(v, 5).c_str());
  ke_xml_set_text(&p->ang_tt2_2010, tt2.c_str());
}

// "mmling" stands for "Abkömmling" without its umlaut. The tests are independent, so a text that
// fits several keeps the highest status.
void impRecStatus(l_xml2_el_personal *p, const char *v) {
  if (impRecIs(v, {"0"})) ke_xml_set_text(&p->deuv_status_kz, "0");
  if (impRecIs(v, {"1"}) || keImpContains(v, "Ehegatte") || keImpContains(v, "Lebenspartner") ||
      keImpContains(v, "mmling"))
    ke_xml_set_text(&p->deuv_status_kz, "1");
  if (impRecIs(v, {"2"}) || keImpContains(v, "gesch") || keImpContains(v, "Gesellschafter"))
    ke_xml_set_text(&p->deuv_status_kz, "2");
}

// Contribution groups: input texts by code and output texts by code.
struct impRecGroup {
  const char *field;
  // Pointer to the record member that this group fills, so one loop can serve all four.
  char *l_xml2_el_personal::*element;
  // Position of the group's digit within the combined SVS key.
  int svsPos;
  const char *in[10];   // input text of code 0..9 (null: none)
  const char *out[10];  // output text of code 0..9 (null: "kein Beitrag")
};

// AV and PV list only codes 0 to 3. The remaining slots are null, which never matches as input and
// gives kImpRecNone as output, for instance for PV code 5.
const impRecGroup kImpRecGroups[4] = {
    {"KV", &l_xml2_el_personal::kv, 0,
     {"kein Beitrag", "allgemeiner Beitrag", "erhöhter Beitrag", "ermäßigter Beitrag",
      "Beitrag zur LKK", "Beitrag zur LKK (nur Arbeitgeber)", "pauschal",
      "Vers.Bez.nur AN-Ant.+volle PV", "Erstattung private Krankenvers.",
      "freiwillig gesetzl. Versichert."},
     {"kein Beitrag", "allgemeiner Beitrag", "erhöhter Beitrag", "ermäßigter Beitrag",
      "Beitrag zur LKK", "Beitrag zur LKK (nur Arbeitgeber)", "pauschal",
      "Vers.Bez.nur AN-Ant.+volle PV", "Erstattung private Krankenvers.",
      "freiwillig gesetzl. Versichert."}},
    {"RV", &l_xml2_el_personal::rv, 1,
     {"kein Beitrag", "voller Beitrag", nullptr, "halber Beitrag", nullptr,
      "Pauschalbeitrag geringf. Besch.", nullptr, nullptr, nullptr, "Erstattung Rentenversicherung"},
     {nullptr, "voller Beitrag", nullptr, "halber Beitrag", nullptr,
      "Pauschalbeitrag geringf. Besch.", nullptr, nullptr, nullptr, "Erstattung Rentenversicherung"}},
    {"AV", &l_xml2_el_personal::av, 2,
     {"kein Beitrag", "Arbeitslosenversicherung", "1/2 Arbeitslosenversicherung",
      "1/2 Arbeitslosenversicherung (nur Arbeitnehmer)"},
     {nullptr, "Arbeitslosenversicherung", "1/2 Arbeitslosenversicherung",
      "1/2 Arbeitslosenversicherung (nur Arbeitnehmer)"}},
    {"PV", &l_xml2_el_personal::pv, 3,
     {"kein Beitrag", "Pflegeversicherung", "1/2 Pflegeversicherung", "1/4 Pflegeversicherung"},
     {nullptr, "Pflegeversicherung", "1/2 Pflegeversicherung", "1/4 Pflegeversicherung"}},
};

// 0 is left out on purpose of the flow: it sets no code, the field stays empty, and keImpRowEnd
// writes "kein Beitrag" unless another column fills it first.
bool impRecDigit19(char c) { return c >= '1' && c <= '9'; }

// An SVS key feeds all four groups, a KV, RV, AV or PV cell just its own. SVS "0110" sets RV to
// "voller Beitrag" and AV to "Arbeitslosenversicherung" and leaves KV and PV empty.
void impRecGroups(l_xml2_el_personal *p, const char *name, const char *v) {
  for (const impRecGroup &g : kImpRecGroups) {
    int code = -1;
    // The length is tested before the digit is read, so a short key serves only the groups it
    // reaches.
    if (std::strcmp(name, "SVS") == 0 && *v && std::strlen(v) > static_cast<size_t>(g.svsPos) &&
        impRecDigit19(v[g.svsPos]))
      code = v[g.svsPos] - '0';
    if (std::strcmp(name, g.field) == 0 && *v) {
      if (impRecDigit19(v[0])) {
        code = v[0] - '0';
      } else {
        // A text that equals none of the inputs leaves code at -1, and the field is not touched.
        for (int c = 0; c < 10; ++c)
          if (g.in[c] && keImpEqualsNoCase(g.in[c], v)) code = c;
      }
    }
    char *&el = p->*g.element;
    // Only an empty field is filled, so of an SVS column and a single-group column the earlier one
    // wins.
    if (!el && code >= 0) ke_xml_set_text(&el, g.out[code] ? g.out[code] : kImpRecNone);
  }
}

// "ja" must be the whole text for 1, whereas 2 needs "ja" and "renten" somewhere in it.
void impRecGz(l_xml2_el_personal *p, const char *v) {
  if (impRecFirstDigit(v, '0') || keImpEqualsNoCase(v, "nein")) ke_xml_set_text(&p->kz_gz, "0");
  if (impRecFirstDigit(v, '1') || keImpEqualsNoCase(v, "ja")) ke_xml_set_text(&p->kz_gz, "1");
  if (impRecFirstDigit(v, '2') || (keImpContains(v, "ja") && keImpContains(v, "renten")))
    ke_xml_set_text(&p->kz_gz, "2");
}

const xml2_list *impRecBgList(const keImpRefs &refs) {
  return refs.firma ? refs.firma->bg2_list : nullptr;
}

// The comparison is numeric, so leading zeros on either side do not matter.
void impRecBgByNr(l_xml2_el_personal *p, const char *v, const keImpRefs &refs) {
  const int n = keImpInt(v);
  for (const xml2_list *l = impRecBgList(refs); l; l = l->next) {
    auto *b = static_cast<const l_xml2_el_firma_bg2 *>(l->v);
    if (b && b->nr && keImpInt(b->nr) == n) {
      impRecSetNr(&p->bg_bg, n);
      return;
    }
  }
}

void impRecBgByBn(l_xml2_el_personal *p, const char *v, const keImpRefs &refs) {
  const int n = keImpInt(v);
  for (const xml2_list *l = impRecBgList(refs); l; l = l->next) {
    auto *b = static_cast<const l_xml2_el_firma_bg2 *>(l->v);
    // nr is required as well, because it is the value stored after a match on bn.
    if (b && b->nr && b->bn && keImpInt(b->bn) == n) {
      impRecSetNr(&p->bg_bg, keImpInt(b->nr));
      return;
    }
  }
}

// An exact name ends the search, while the first prefix hit is only provisional and can still be
// replaced by an exact one further down the list.
void impRecBgByName(l_xml2_el_personal *p, const char *v, const keImpRefs &refs) {
  for (const xml2_list *l = impRecBgList(refs); l; l = l->next) {
    auto *b = static_cast<const l_xml2_el_firma_bg2 *>(l->v);
    if (!b || !b->nr || !b->adr || !b->adr->name) continue;
    if (std::strcmp(b->adr->name, v) == 0) {
      impRecSetNr(&p->bg_bg, keImpInt(b->nr));
      return;
    }
    if (!p->bg_bg && impRecHasPrefix(b->adr->name, v)) impRecSetNr(&p->bg_bg, keImpInt(b->nr));
  }
}

void impRecBgGts(l_xml2_el_personal *p, const char *v, const keImpRefs &refs) {
  for (const xml2_list *l = impRecBgList(refs); l; l = l->next) {
    auto *b = static_cast<const l_xml2_el_firma_bg2 *>(l->v);
    if (!b) continue;
    for (const xml2_list *g = b->gts_list; g; g = g->next) {
      auto *t = static_cast<const l_xml2_el_firma_bg2_gts *>(g->v);
      if (!t) continue;
      char form[256];
      // Right-aligns bn and left-aligns gts to eight characters each: "1234567" and "0815" give "
      // 1234567:0815    ". The value may be the bare gts or this whole form, blanks included; the
      // whole form is stored.
      std::snprintf(form, sizeof form, "%8s:%-8s", t->bn ? t->bn : "", t->gts ? t->gts : "");
      if ((t->gts && std::strcmp(t->gts, v) == 0) || std::strcmp(form, v) == 0) {
        ke_xml_set_text(&p->bg_gts, form);
        break;
      }
    }
  }
}

}  // namespace

// Applies one cell by its catalogue key; an unknown key, a null record or a null name does
// nothing. Columns guarded by the set flag keep the present value when the cell is empty, whereas
// unguarded ones pass the empty text on to the field or its helper.
void keImpApplyField(l_xml2_el_personal *p, const char *name, const char *value,
                     const keImpRefs &refs) {
  if (!p || !name) return;
  const char *v = value ? value : "";
  const std::string n = name;
  const bool set = *v != '\0';
  // Allgemein
  if (n == "PNR") {
    char buf[32];
    // 42 becomes "000042".
    std::snprintf(buf, sizeof buf, "%06d", keImpInt(v));
    impRecSet(&p->pnr, buf);
  } else if (n == "NAME") impRecSet(&p->name, v);
  else if (n == "VNAME") impRecSet(&p->vname, v);
  else if (n == "NAME_TITEL") impRecSet(&p->name_titel, v);
  else if (n == "NAME_VSATZ") impRecSet(&p->name_vsatz, v);
  else if (n == "NAME_ZSATZ") impRecSet(&p->name_zsatz, v);
  else if (n == "LKZ") impRecCountry(p, v, refs);
  else if (n == "STRASSE") impRecSet(&impRecAdr(p)->str, v);
  else if (n == "ADR_ZUS") impRecSet(&p->adr_zus, v);
  else if (n == "PLZ") impRecSet(&impRecAdr(p)->plz, v);
  else if (n == "ORT") impRecSet(&impRecAdr(p)->ort, v);
  else if (n == "TELEFON") impRecSet(&impRecAdr(p)->tel, v);
  else if (n == "MOBIL") impRecSet(&impRecAdr(p)->fax, v);
  else if (n == "EMAIL") impRecSet(&impRecAdr(p)->email, v);
  else if (n == "GDAT") impRecSet(&p->gdat, v);
  else if (n == "EDAT") impRecSet(&p->edat, v);
  else if (n == "ADAT") impRecSet(&p->adat, v);
  else if (n == "ZA") impRecPayment(p, v);
  else if (n == "IBAN") { if (set) impRecSet(&impRecBank(p)->iban, v); }
  else if (n == "BIC") { if (set) impRecSet(&impRecBank(p)->bic, v); }
  else if (n == "EMPF") { if (set) impRecSet(&impRecBank(p)->empf, v); }
  else if (n == "BANK") { if (set) impRecSet(&impRecBank(p)->bank, v); }
  else if (n == "KOST") impRecSet(&p->kost, v);
  else if (n == "KOTR") impRecSet(&p->kotr, v);
  else if (n == "STDSATZ") impRecSet(&p->std_stdsatz, v);
  else if (n == "U_VJ") { if (set) impRecSetFixed(&p->u_vj, v, 2); }
  else if (n == "U_LJ") { if (set) impRecSetFixed(&p->u_lj, v, 2); }
  else if (n == "U_LJ_ABW") { if (set) impRecSetFixed(&p->u_lj_abw, v, 2); }
  // Steuer
  else if (n == "STIDNR") impRecSet(&p->stidnr, v);
  else if (n == "STKL") impRecSet(&p->stkl, v);
  else if (n == "KINDFB") impRecSetFixed(&p->kindfb, v, 1);
  else if (n == "FAKTOR") impRecSet(&p->faktor, v);
  else if (n == "NEBEN") impRecSetOnOff(&p->fl_st_neben, v);
  else if (n == "REL") impRecReligion(p, v, refs);
  else if (n == "FAMSTD") impRecFamstd(p, v);
  else if (n == "JBTR") {
    impRecSet(&p->jbtr, v);
    impRecSet(&p->kz_jmbtr, "Steuerfreibetrag");
  } else if (n == "MBTR") {
    impRecSet(&p->mbtr, v);
    impRecSet(&p->kz_jmbtr, "Steuerfreibetrag");
  } else if (n == "BESLST") { if (set) impRecSetOnOff(&p->kz_beslst, v); }
  else if (n == "LSTJA") { if (set) impRecSetOnOff(&p->kz_lstja, v); }
  else if (n == "VBEZ") { if (set) impRecSetOnOff(&p->kz_vbez, v); }
  else if (n == "VBEZ_START_JAHR") {
    impRecSet(&p->vbez_start_jahr, v);
    // A start year implies the flag, but only while it is unset, so an "off" from an earlier VBEZ
    // cell stands.
    if (!p->kz_vbez) impRecSet(&p->kz_vbez, "on");
  }
  // Sozialversicherung
  else if (n == "KK") { if (set) impRecKkByNr(&p->kk, v, refs); }
  else if (n == "KK_BN") { if (set && !p->kk) impRecKkByBn(&p->kk, v, refs); }
  else if (n == "KK_NAME") { if (set && !p->kk) impRecKkByName(&p->kk, v, refs); }
  else if (n == "KK2") { if (set) impRecKkByNr(&p->kk2, v, refs); }
  else if (n == "KK2_BN") { if (set && !p->kk2) impRecKkByBn(&p->kk2, v, refs); }
  else if (n == "KK2_NAME") { if (set && !p->kk2) impRecKkByName(&p->kk2, v, refs); }
  else if (n == "PGRP") {
    // The group is stored only if its number exists in the list, and then as the text given.
    if (set && refs.constants && refs.constants->deuv_svm_desc) {
      const int id = keImpInt(v);
      for (const xml2_list *l = refs.constants->deuv_svm_desc->pgrp_list; l; l = l->next) {
        auto *e = static_cast<const mx_val *>(l->v);
        if (e && e->id == id) {
          impRecSet(&p->pgrp, v);
          break;
        }
      }
    }
  } else if (n == "SVNR") impRecSet(&p->svnr, v);
  else if (n == "GEB_NAME") impRecSet(&p->geb_name, v);
  else if (n == "GEB_ORT") impRecSet(&p->geb_ort, v);
  else if (n == "GEB_LAND") { if (set) impRecCountryCode(&p->geb_land, v, refs, true); }
  else if (n == "NATION") { if (set) impRecCountryCode(&p->nation, v, refs, false); }
  else if (n == "GESCHLECHT") { if (set) impRecGender(p, v); }
  else if (n == "ANGTT") impRecActivityKey(p, v);
  else if (n == "ANGTT_TEXT") impRecSet(&p->ang_tt_text, v);
  else if (n == "DEUV_STATUS_KZ") { if (set) impRecStatus(p, v); }
  else if (n == "RENTNER") { if (set) impRecSetOnOff(&p->kz_rentner, v); }
  else if (n == "SVS" || n == "KV" || n == "RV" || n == "AV" || n == "PV") impRecGroups(p, name, v);
  else if (n == "KZ_K") { if (set) impRecSetOnOff(&p->pv_kz_k, v); }
  else if (n == "GZ") { if (set) impRecGz(p, v); }
  else if (n == "UML") { if (set) impRecSetOnOff(&p->uml, v); }
  else if (n == "KV_FREIW") { if (set) impRecSetFixed(&p->kv_freiw, v, 2); }
  else if (n == "PV_FREIW") { if (set) impRecSetFixed(&p->pv_erst, v, 2); }
  else if (n == "PKV_OKT") { if (set) impRecSetOnOff(&p->fl_pkv_okt, v); }
  else if (n == "KV_SZ") { if (set) impRecSetOnOff(&p->fl_kv_sz, v); }
  else if (n == "PKV_BASIS") { if (set) impRecSetFixed(&p->pkv_basis, v, 2); }
  else if (n == "FL_UV") { if (set) impRecSetOnOff(&p->fl_bg, v); }
  else if (n == "BG") { if (set) impRecBgByNr(p, v, refs); }
  else if (n == "BG_BN") { if (set && !p->bg_bg) impRecBgByBn(p, v, refs); }
  else if (n == "BG_NAME") { if (set && !p->bg_bg) impRecBgByName(p, v, refs); }
  else if (n == "BG_GTS") { if (set) impRecBgGts(p, v, refs); }
}

// Runs after each cell, so it must bear repetition and cope with a half-filled bank element. Every
// step needs the IBAN.
void keImpApplyBankRules(l_xml2_el_personal *p, const keImpRefs &refs) {
  tev_xml2_cel_bank *b = p->ausz_bank;
  if (!b) return;
  // An existing bank name is kept; a BANK cell that comes later still overwrites the name found
  // here.
  if (b->iban && b->bic && !b->bank && refs.banks) {
    const tev_xml2_cel_bank *e = tev_xml2_cel_banken_lookup(refs.banks, b->bic, 1);
    if (e && e->bank) ke_xml_set_text(&b->bank, e->bank);
  }
  // An IBAN forces payment by transfer. As this follows each cell, it also overrides a "Kasse"
  // that a ZA cell sets after the IBAN.
  if (b->iban && (!p->za || std::strcmp(p->za, kImpRecTransfer) != 0))
    ke_xml_set_text(&p->za, kImpRecTransfer);
}

// Belongs after the last cell. Written any earlier, the "kein Beitrag" defaults would block the
// contribution columns, which fill only empty fields.
void keImpRowEnd(l_xml2_el_personal *p) {
  if (!p->famstd && p->stkl) {
    const int k = keImpInt(p->stkl);
    // Classes 3, 4 and 5 give "Verheiratet"; any other, such as 1 or 6, gives "Ledig".
    ke_xml_set_text(&p->famstd, k >= 3 && k <= 5 ? "Verheiratet" : "Ledig");
  }
  // A missing tax class, a class that reads as 0 or a missing stidnr is each enough.
  if (!p->stkl || keImpInt(p->stkl) == 0 || !p->stidnr) ke_xml_set_text(&p->kz_elstam, "0");
  for (char **el : {&p->kv, &p->rv, &p->av, &p->pv})
    if (!*el) ke_xml_set_text(el, kImpRecNone);
  if (!p->kz_gz) ke_xml_set_text(&p->kz_gz, "0");
  ke_xml_set_text(&p->kunde_quellmark_dorvin_is_imp, "2");
}

// The caller receives the record and has to release it; nothing here keeps a pointer to it.
l_xml2_el_personal *keImpBuildRecord(const std::vector<keImpCell> &cells, const keImpRefs &refs,
                                     int year, bool flSm) {
  l_xml2_el_personal *p = personalNewDefault(false, year, flSm);
  for (const keImpCell &c : cells) {
    keImpApplyField(p, c.first.c_str(), c.second.c_str(), refs);
    keImpApplyBankRules(p, refs);
  }
  keImpRowEnd(p);
  return p;
}
