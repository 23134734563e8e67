/*
 * Sorts the lines of a time recording export by their code: below 1000 it is a wage type whose
 * hours are summed per employee, from 1000 on an absence that marks one day of the open month.
 * Both kinds reach the employee through the personnel number of the line. The first faulty line
 * ends the run, and found is set only at the end.
 */
#include "tevqKesaDataImpFilterZorv.h"

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ke_imp_split.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const_ufz_ids.h"
#include "mx_const_ufz_xgen.h"
#include "mx_const_xgen.h"
#include "mx_ufz.h"
#include "tev_dec.h"
#include "tev_estack.h"

namespace {

const char kLocZorv[] = "tevqKesaDataImpFilterZorv::match()";

// Absence code -> absence type; 0: accepted and ignored, -1: unknown.
int zorvUfzId(long code) {
  switch (code) {
    case 1000: return MX_CONST_UFZ_ID_LFZ;
    case 1001: return MX_CONST_UFZ_ID_KG;
    case 1002: return MX_CONST_UFZ_ID_U;
    case 1003: return MX_CONST_UFZ_ID_EZ;
    case 1004: return MX_CONST_UFZ_ID_KPFL;
    case 1005: return MX_CONST_UFZ_ID_MUTTER;
    case 1006: return MX_CONST_UFZ_ID_ZD;
    case 1009: return MX_CONST_UFZ_ID_UF;
    // Relies on no listed absence type having the id 0, since the caller skips the line on that
    // value.
    case 1020: return 0;
    default: return -1;
  }
}

}  // namespace

QString tevqKesaDataImpFilterZorv::description() const {
  return QStringLiteral(
      "<qt>Daten aus der Zeiterfassung (Zorvat Automotive).<p>Die Daten werden in den aktuellen "
      "Abrechnungszeitraum importiert.</qt>");
}

QString tevqKesaDataImpFilterZorv::formatName() const {
  return QStringLiteral("Export der Zeiterfassung Zorvat Automotive");
}

int tevqKesaDataImpFilterZorv::match(FILE *fp, bool &found) {
  found = false;
  tev_el_estack *es = estack();
  const int year = periodYear(), mo = periodMo();
  const int last = mx_ufz_days_in_month(year, mo);
  // Hours summed per employee and wage type, with the turnover they go to.
  std::map<std::pair<int, long>, std::pair<std::string, l_xml2_el_personal_ums *>> sums;

  std::string line;
  std::vector<std::string> f;
  int lineNo = 0, r;
  while ((r = nextLine(fp, line, lineNo, kLocZorv)) != 0) {
    if (r < 0) return 0;
    const int n = keImpSplit(line, ";", 32, f, es);
    if (n < 0) {
      tev_err_push(es, -1, "%s: tev_split2() fails (#%d)", kLocZorv, lineNo);
      return parseError(kLocZorv, lineNo);
    }
    // Both widths share one path, as the highest field index used is 9.
    if (n != 12 && n != 17) {
      tev_err_push(es, -1, "%s: %d cols; 12 or 17 expected", kLocZorv, n);
      return parseError(kLocZorv, lineNo);
    }
    const int pnr = keImpPnr(f[3].c_str());
    if (pnr < 0) {
      tev_err_push(es, -1, "%s: personnel number '%s' out of range", kLocZorv, f[3].c_str());
      return parseError(kLocZorv, lineNo);
    }
    // At most nine digits, so that the conversion to long cannot overflow.
    if (!keImpDigits(f[4].c_str()) || f[4].size() > 9) {
      tev_err_push(es, -1, "%s: unknown LA '%s'", kLocZorv, f[4].c_str());
      return parseError(kLocZorv, lineNo);
    }
    const long code = std::strtol(f[4].c_str(), nullptr, 10);
    // Done before the line is judged further, so an employee is added even when the hours are
    // empty or the code is ignored.
    l_xml2_el_personal *p = persLookupOrAdd(pnr, f[3].c_str());
    if (code < 1000) {
      std::string hours;
      if (!keImpDecimal(f[9].c_str(), hours)) {
        tev_err_push(es, -1, "%s: hours '%s' is no number", kLocZorv, f[9].c_str());
        return parseError(kLocZorv, lineNo);
      }
      if (hours.empty()) continue;
      // A new key starts with an empty sum and a null pointer, and the null marks the first line
      // of this employee and wage type. The key is numeric, so "40" and "040" share one sum. The
      // pointer is kept over later addUms() calls, so the turnover must not move in memory.
      auto &sum = sums[{pnr, code}];
      if (!sum.second) {
        char la[16];
        std::snprintf(la, sizeof la, "%03ld", code);
        sum.second = addUms(p, la, "", "0", "", "", "");
      }
      // Summed as decimal text: a binary sum rounds a half cent of an hour
      // (8,125) to the even side.
      sum.first = tev_dec_add(sum.first.c_str(), hours.c_str());
      // Only the written copy is rounded; the running sum keeps its decimals. Twice 8,125 gives
      // 16,25, while adding rounded values of 8,13 would give 16,26.
      ke_xml_set_text(&sum.second->std, tev_dec_fixed(sum.first.c_str(), 2).c_str());
      continue;
    }
    const int id = zorvUfzId(code);
    if (id < 0) {
      tev_err_push(es, -1, "%s: unknown LA '%s'", kLocZorv, f[4].c_str());
      return parseError(kLocZorv, lineNo);
    }
    // An ignored code leaves before its day is checked.
    if (id == 0) continue;
    mx_const *c = periodConst();
    mx_const_ufz *type = c ? mx_const_ufz_lookup_id(c->ufz_list, id) : nullptr;
    if (!type || !type->aid || !*type->aid) {
      tev_err_push(es, -1, "%s: lookup ufz '%d' NULL", kLocZorv, id);
      return parseError(kLocZorv, lineNo);
    }
    // The day must exist in the open month (the absence export refuses
    // 31 February as well).
    const int day = keImpDigits(f[5].c_str()) && f[5].size() <= 2 ? std::atoi(f[5].c_str()) : 0;
    // Text that is no number or has more than two characters has become 0 and is refused here too.
    if (day < 1 || day > last) {
      tev_err_push(es, -1, "%s: day '%s' out of range", kLocZorv, f[5].c_str());
      return parseError(kLocZorv, lineNo);
    }
    l_xml2_el_personal_ufz *u = ufzMonth(p, year, mo);
    std::string days = u->days ? u->days : "";
    days.resize(31, '.');
    // Day 1 is index 0. A later line for the same day replaces the letter.
    days[day - 1] = type->aid[0];
    ke_xml_set_text(&u->days, days.c_str());
  }
  if (lineNo == 0) {
    tev_err_push(es, -1, "%s: empty file", kLocZorv);
    return 0;
  }
  found = true;
  return 0;
}
