/*
 * Judges imported texts and returns the message of the first failure, or an empty one.
 * keImpCheckRow tests the personnel number, then the presence of the required columns, then hands
 * the cells to keImpCheckCell, which applies the catalogue bounds by type and afterwards the
 * field's own rule through keImpFieldRuleOk. The code keeps no state between calls; the reference
 * lists arrive in keImpRefs, and a missing list matches nothing. The rules accept codes as well as
 * words, which the record builder later turns into stored values.
 */
#include "ke_imp_check.h"

#include <cstdio>
#include <cstring>

#include "ke_imp_value.h"
#include "tev_dec.h"
#include "ke_xml_firma.h"
#include "mx_const.h"
#include "mx_const_a1_land_xgen.h"
#include "mx_const_a1_xgen.h"
#include "mx_const_access.h"
#include "mx_const_bula_xgen.h"
#include "mx_const_deuv_svm_desc_xgen.h"
#include "mx_const_rel_xgen.h"
#include "mx_val_xgen.h"
#include "tev_xml2_desc.h"
#include "tevqKesaImportAssistentCatalog.h"

// impChkLkz consults this table only for texts of up to three bytes, so a longer code added here
// would never match.
const char *const keImpCountryCodes[230] = {
    "D", "AFG", "ET", "AL", "DZ", "AJ", "AS", "AND", "AGO", "ANG", "AT", "ANT", "AQU", "RA",
    "ARM", "ASE", "ETH", "AUS", "BS", "BRN", "BD", "BDS", "B", "BH", "DY", "BER", "BHT", "BOL",
    "BIH", "RB", "BR", "BJ", "BRU", "BG", "HY", "RU", "CUE", "RCH", "TJ", "COI", "CR", "CI",
    "DK", "WD", "DOM", "DSC", "EC", "ES", "ERI", "EST", "FAL", "FR", "FJI", "FIN", "F", "FG",
    "FP", "GAB", "WAG", "GEO", "GH", "GIB", "WG", "GR", "GRO", "GB", "GUA", "GUM", "GCA", "RG",
    "GUB", "GUY", "RH", "HCA", "HOK", "IND", "RI", "MAN", "IRQ", "IR", "IRL", "IS", "IL", "I",
    "JA", "J", "YEM", "JOR", "KAI", "K", "CAM", "CDN", "KAN", "CV", "KAS", "QAT", "EAK", "KIS",
    "KIB", "CO", "KOM", "RCB", "ZRE", "KOR", "ROK", "HR", "C", "KWT", "LAO", "LS", "LV", "RL",
    "LB", "LAR", "FL", "LT", "L", "MAC", "RM", "MK", "MW", "MAL", "BIO", "RMM", "M", "MA", "MAR",
    "MAT", "RIM", "MS", "MAY", "MEX", "MIK", "MD", "MC", "MON", "MOT", "MOZ", "MYA", "SWA",
    "NAU", "NEP", "NKA", "NZ", "NIC", "NL", "NLA", "RN", "WAN", "NIU", "NMA", "N", "MAO", "A",
    "PK", "PAL", "PA", "PNG", "PY", "PIN", "RE", "RP", "PIT", "PL", "P", "PRI", "REU", "RWA",
    "RO", "RUS", "PIE", "SOL", "Z", "WS", "RSM", "STP", "SAU", "S", "CH", "SN", "SY", "WAL",
    "ZW", "SGP", "SK", "SLO", "SP", "E", "CL", "HEL", "SCN", "WL", "WV", "ZA", "SUD", "SME",
    "SD", "SYR", "TAD", "RC", "EAT", "T", "OTI", "TG", "TOK", "TON", "TT", "CHD", "CZ", "TN",
    "TR", "TUR", "TUC", "TUV", "EAU", "UA", "H", "ROU", "USB", "VAN", "V", "YV", "UAE", "USA",
    "VN", "BY", "RCA", "CY", "MNE", "SRB"
};

namespace {

bool impChkIs(const char *text, std::initializer_list<const char *> exact) {
  for (const char *e : exact)
    if (std::strcmp(text, e) == 0) return true;
  return false;
}

bool impChkContainsAny(const char *text, std::initializer_list<const char *> needles) {
  for (const char *n : needles)
    if (keImpContains(text, n)) return true;
  return false;
}

// Entries without a value or text are passed over, and a null list simply yields false.
bool impChkValListHas(const xml2_list *l, const char *text) {
  for (; l; l = l->next) {
    auto *v = static_cast<const mx_val *>(l->v);
    if (v && v->val && keImpEqualsNoCase(v->val, text)) return true;
  }
  return false;
}

bool impChkLandName(const keImpRefs &refs, const char *text) {
  if (!refs.constants || !refs.constants->a1_desc) return false;
  for (const xml2_list *l = refs.constants->a1_desc->land_list; l; l = l->next) {
    auto *c = static_cast<const mx_const_a1_land *>(l->v);
    if (c && c->name && keImpEqualsNoCase(c->name, text)) return true;
  }
  return false;
}

// The length decides what the text is taken for: "PL" is looked up as a code, "Polen" as a country
// name from the constants.
bool impChkLkz(const char *text, const keImpRefs &refs) {
  if (std::strlen(text) <= 3) {
    for (const char *c : keImpCountryCodes)
      if (keImpEqualsNoCase(c, text)) return true;
    return false;
  }
  return impChkLandName(refs, text);
}

// Matches either the entry's text or its number. The number counts only when the whole reading
// succeeded, since n is still 0 otherwise.
bool impChkPgrp(const char *text, const keImpRefs &refs) {
  if (!refs.constants || !refs.constants->deuv_svm_desc) return false;
  int n = 0;
  const bool isNum = keImpReadInt(text, &n);
  for (const xml2_list *l = refs.constants->deuv_svm_desc->pgrp_list; l; l = l->next) {
    auto *v = static_cast<const mx_val *>(l->v);
    if (!v) continue;
    if (v->val && keImpEqualsNoCase(v->val, text)) return true;
    if (isNum && v->id == n) return true;
  }
  return false;
}

// One digit each for KV, RV, AV and PV, in that order; 4 and 5 are allowed in the first place only
// with the lkk module. "1111" passes, while "1211" fails because 2 is not in the second set.
bool impChkSvs(const char *text, bool lkk) {
  if (std::strlen(text) != 4) return false;
  const char *allowed[4] = {lkk ? "01345689" : "013689", "01359", "012", "0123"};
  // strchr also finds the terminating zero of the set, hence the separate test for it.
  for (int i = 0; i < 4; ++i)
    if (!std::strchr(allowed[i], text[i]) || text[i] == '\0') return false;
  return true;
}

// Other characters are ignored, so only the number of digits counts, not their position.
int impChkDigits(const char *text) {
  int n = 0;
  for (const char *p = text; *p; ++p)
    if (*p >= '0' && *p <= '9') ++n;
  return n;
}

// A decimal comma or a sign fails; an empty text passes because the loop meets nothing to reject.
bool impChkDigitsOrPoint(const char *text) {
  for (const char *p = text; *p; ++p)
    if (!((*p >= '0' && *p <= '9') || *p == '.')) return false;
  return true;
}

// A date text as the check reads it: day from the first two characters,
// month from the fourth and fifth, year from the last four.
bool impChkDateText(const std::string &t) {
  // The position test is needed because substr throws when it starts beyond the end; a text that
  // is too short gives 0 for the missing part.
  auto part = [&t](size_t pos, size_t n) -> int {
    if (pos >= t.size()) return 0;
    return keImpInt(t.substr(pos, n).c_str());
  };
  const int d = part(0, 2), m = part(3, 2);
  // "01.02.2024" reads as day 1, month 2, year 2024; the separators themselves are not looked at.
  const int y = keImpInt(t.substr(t.size() >= 4 ? t.size() - 4 : 0).c_str());
  return keImpDateValid(d, m, y);
}

std::string impChkQuoted(const char *before, const char *label, const char *after) {
  return std::string(before) + label + after;
}

// The upper bound of an entry as the checks use it: company accident-insurer
// numbers are three-digit numbers from 700 on, so "BG" takes them up to 999.
double impChkUpper(const keImpField &f) {
  // A maximum of -1 means no bound and has to stay -1, which the test for >= 0 ensures.
  if (std::strcmp(f.name, "BG") == 0 && f.maximum >= 0 && f.maximum < 999) return 999;
  return f.maximum;
}

}  // namespace

// When the company's Bundesland is found in the constants, its own relation list decides, plus the
// short forms "--", "rk" and "ev". Otherwise a fixed set of codes and words applies.
bool keImpChurchTaxOk(const char *text, const keImpRefs &refs) {
  const mx_const_bula *bula = nullptr;
  if (refs.firma && refs.firma->bula && refs.constants)
    bula = mx_const_bula_lookup_name(refs.constants->bula_list, refs.firma->bula);
  if (bula) {
    int n = 0;
    const bool isNum = keImpReadInt(text, &n);
    for (const xml2_list *l = bula->rel_list; l; l = l->next) {
      const mx_const_rel *r =
          mx_const_rel_lookup(refs.constants, static_cast<const mx_const_rel *>(l->v));
      if (!r) continue;
      // The text may be just a part of the relation's name.
      if (r->ke_name && keImpContains(r->ke_name, text)) return true;
      if (isNum && n == r->key) return true;
      if (impChkIs(text, {"0", "00"})) return true;
    }
    return keImpEqualsNoCase(text, "--") || keImpEqualsNoCase(text, "rk") ||
           keImpEqualsNoCase(text, "ev");
  }
  if (impChkIs(text, {"0", "00", "1", "01", "2", "02", "3", "03"})) return true;
  for (const char *w : {"ohne", "--", "rk", "ev"})
    if (keImpEqualsNoCase(text, w)) return true;
  return impChkContainsAny(text, {"katho", "evang", "gemischt"});
}

// Keys are compared exactly, and a null text is treated as empty. Many rules look for word
// fragments that leave out umlauts: "berweisung" is found in both "Überweisung" and
// "Ueberweisung".
bool keImpFieldRuleOk(const char *key, const char *text, const keImpRefs &refs) {
  const std::string k = key ? key : "";
  if (!text) text = "";
  const mx_const *c = refs.constants;
  // Without the constants any value is refused here, because there is no list to find it in.
  if (k == "NAME_VSATZ") return c && impChkValListHas(c->ke_name_vsatz_list, text);
  if (k == "NAME_ZSATZ") return c && impChkValListHas(c->ke_name_zsatz_list, text);
  if (k == "LKZ") return impChkLkz(text, refs);
  if (k == "ZA")
    return impChkIs(text, {"0", "1", "2"}) || impChkContainsAny(text, {"ohne", "berweisung", "kasse"});
  if (k == "KINDFB" || k == "FAKTOR" || k == "STDSATZ") return impChkDigitsOrPoint(text);
  if (k == "REL") return keImpChurchTaxOk(text, refs);
  if (k == "FAMSTD")
    return impChkIs(text, {"0", "1"}) || keImpEqualsNoCase(text, "ledig") ||
           keImpEqualsNoCase(text, "verheiratet");
  if (k == "PGRP") return impChkPgrp(text, refs);
  if (k == "ANGTT") return impChkDigits(text) == 9;
  if (k == "DEUV_STATUS_KZ") return impChkIs(text, {"0", "1", "2"});
  if (k == "SVS") return impChkSvs(text, refs.lkk);
  if (k == "KV") {
    if (impChkIs(text, {"0", "1", "3", "6", "8", "9"})) return true;
    // Codes 4 and 5 and the word "lkk" count only for a company with that module, as in impChkSvs.
    if (refs.lkk && (impChkIs(text, {"4", "5"}) || keImpContains(text, "lkk"))) return true;
    if (impChkContainsAny(text, {"kein", "allgemein", "privat", "freiwill"})) return true;
    // The two fragments enclose the umlaut and the sharp s, so "ermäßigter" and "ermaessigter"
    // both pass.
    return keImpContains(text, "erm") && keImpContains(text, "igte");
  }
  if (k == "RV")
    return impChkIs(text, {"0", "1", "3", "5", "9"}) ||
           impChkContainsAny(text, {"kein", "volle", "halbe", "pauschal", "erstattung"});
  if (k == "AV") return impChkIs(text, {"0", "1", "2"}) || impChkContainsAny(text, {"kein", "arbeitslos"});
  if (k == "PV")
    return impChkIs(text, {"0", "1", "2", "3"}) || impChkContainsAny(text, {"kein", "pflegevers"});
  if (k == "GZ") return impChkIs(text, {"0", "1", "2"}) || impChkContainsAny(text, {"nein", "ja"});
  return true;
}

std::string keImpCheckCell(const keImpField &f, const char *text, const keImpRefs &refs) {
  if (!text) text = "";
  const std::string t = text;
  // An empty optional cell skips both passes. An empty required cell goes through them, so a
  // String field with minimum 1 reports that it is too short.
  const bool skipEmpty = !f.required && t.empty();
  // -1 stands for a missing bound on either side.
  const double lo = f.minimum, hi = impChkUpper(f);
  // Type pass: only entries with a bound.
  if ((lo != -1 || hi != -1) && !skipEmpty) {
    const std::string type = f.type ? f.type : "";
    // The size counts bytes, so an umlaut in UTF-8 counts as two.
    const double len = static_cast<double>(t.size());
    if (type == "String") {
      if (lo != -1 && lo > len) return impChkQuoted("Feld \"", f.label, "\" ist zu kurz!");
      if (hi != -1 && hi < len) return impChkQuoted("Feld \"", f.label, "\" ist zu lang!");
    } else if (type == "Number") {
      const double v = keImpInt(text);
      if ((lo != -1 && v < lo) || (hi != -1 && v > hi))
        return impChkQuoted("Feldwert von \"", f.label, "\" ist ungültig!");
    } else if (type == "Float") {
      // Compared on the value rounded to the field's decimals as the record
      // stores it, so that a value equal to a bound passes it and one that
      // rounds beyond it does not.
      const int dec = f.decimals > 0 ? f.decimals : 2;
      // With two decimals and a maximum of 100, "100.004" becomes 100.00 and passes, while
      // "100.006" becomes 100.01 and fails.
      const std::string v = keImpFixed(text, dec);
      // The bound is printed with the same number of decimals, so two decimal texts are compared
      // and no binary rounding enters. side is -1 for below and 1 for above.
      auto beyond = [&v, dec](double bound, int side) {
        char b[64];
        std::snprintf(b, sizeof b, "%.*f", dec, bound);
        return tev_dec_cmp(v.c_str(), b) == side;
      };
      if ((lo != -1 && beyond(lo, -1)) || (hi != -1 && beyond(hi, 1)))
        return impChkQuoted("Feldwert von \"", f.label, "\" ist ungültig!");
    } else if (type == "Date") {
      // For dates the maximum limits the length of the text; a minimum merely switches this pass
      // on.
      if ((hi != -1 && len > hi) || !impChkDateText(t))
        return impChkQuoted("Feld \"", f.label, "\": ungültiges Datum!");
    }
  }
  // Rule pass.
  if (skipEmpty) return std::string();
  // A decimal field takes a number only: the record would store anything
  // else as 0.
  double d = 0;
  // This runs for Float fields without bounds too; d is needed only for the call.
  if (f.type && std::strcmp(f.type, "Float") == 0 && !keImpReadDecimal(text, &d))
    return std::string("Ungültige ") + f.label;
  if (!keImpFieldRuleOk(f.name, text, refs)) return std::string("Ungültige ") + f.label;
  return std::string();
}

const keImpField *keImpFieldOfLabel(const char *label) {
  if (!label) return nullptr;
  std::size_t n = 0;
  const keImpField *all = keImpFields(&n);
  for (std::size_t i = 0; i < n; ++i)
    if (std::strcmp(all[i].label, label) == 0) return &all[i];
  return nullptr;
}

// The loop runs on after a hit, which is what makes the last matching column win.
int keImpPnrColumn(const std::vector<std::string> &labels) {
  int col = -1;
  for (size_t c = 1; c < labels.size(); ++c)
    if (labels[c] == "Personalnummer") col = static_cast<int>(c);
  return col;
}

// The order decides which message the user sees: column missing, number out of range, number
// taken, required column missing, then the cells from left to right.
keImpRowResult keImpCheckRow(const std::vector<std::string> &labels,
                             const std::vector<std::string> &cells, const keImpRefs &refs,
                             const std::function<bool(int pnr)> &taken,
                             const std::vector<const keImpField *> *fields) {
  keImpRowResult r;
  const int pc = keImpPnrColumn(labels);
  if (pc < 0) {
    r.message = "Feld \"Personalnummer\" nicht definiert!";
    return r;
  }
  // A row shorter than the headers reads as an empty cell.
  const int pnr = keImpInt(static_cast<size_t>(pc) < cells.size() ? cells[pc].c_str() : "");
  // The upper limit keeps the number within the six digits that the record stores.
  if (pnr < 1 || pnr > 999999) {
    r.message = "Personalnummer ungültig!";
    return r;
  }
  // An empty function skips the test; calling it would throw.
  if (taken && taken(pnr)) {
    r.message = "Personalnummer " + std::to_string(pnr) + " ist bereits vergeben!";
    return r;
  }
  std::size_t n = 0;
  const keImpField *all = keImpFields(&n);
  for (std::size_t i = 0; i < n; ++i) {
    // Only the headers are searched here; whether a required cell has content is left to
    // keImpCheckCell.
    if (!all[i].required) continue;
    bool found = false;
    for (size_t c = 1; c < labels.size() && !found; ++c) found = labels[c] == all[i].label;
    if (!found) {
      r.message = impChkQuoted("Feld \"", all[i].label, "\" nicht definiert!");
      return r;
    }
  }
  for (size_t c = 1; c < labels.size(); ++c) {
    // fields must be aligned with labels by index. Columns beyond its end are looked up by label,
    // and a null entry means that the column is not checked.
    const keImpField *f = fields && c < fields->size() ? (*fields)[c]
                                                       : keImpFieldOfLabel(labels[c].c_str());
    if (!f) continue;
    std::string m = keImpCheckCell(*f, c < cells.size() ? cells[c].c_str() : "", refs);
    if (!m.empty()) {
      r.message = std::move(m);
      r.col = static_cast<int>(c);
      return r;
    }
  }
  return r;
}
