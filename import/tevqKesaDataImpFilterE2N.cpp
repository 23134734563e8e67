/*
 * Turns a semicolon-separated absence list of one month into marks in each employee's day string.
 * match() checks the fkn and the period line, then reads an absence kind, a personnel number and a
 * day from each ten-field row. Employee and month records come from base class helpers, and the
 * mark itself comes from the period's own absence types. Rows of another width or kind are passed
 * over, while a bad number, type or day stops the import.
 */
#include "tevqKesaDataImpFilterE2N.h"

#include <strings.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ke_imp_split.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const_xgen.h"
#include "mx_const_ufz_ids.h"
#include "mx_const_ufz_xgen.h"
#include "mx_ufz.h"
#include "tev_estack.h"

namespace {

const char kLocE2N[] = "tevqKesaDataImpFilterE2N::match()";

}  // namespace

QString tevqKesaDataImpFilterE2N::description() const {
  return QStringLiteral(
      "<qt>Daten Fehlzeiten Zeiterfassung (E2N).<p>Die Daten werden in den aktuellen "
      "Abrechnungszeitraum importiert.</qt>");
}

QString tevqKesaDataImpFilterE2N::formatName() const {
  const int fkn = periodFkn();
  // Gives an empty name for any other fkn; match() refuses the same ones, so both tests must
  // change together.
  return fkn == 202821 ? QStringLiteral("Fehlzeiten der Zeiterfassung E2N") : QString();
}

int tevqKesaDataImpFilterE2N::match(FILE *fp, bool &found) {
  found = false;
  tev_el_estack *es = estack();
  const int fkn = periodFkn();
  if (fkn != 202821) {
    tev_err_push(es, -1, "%s: nicht unterstuetzte fkn '%d'", kLocE2N, fkn);
    return parseError(kLocE2N, 0);
  }
  const int year = periodYear(), mo = periodMo();
  char period[32];
  // March 2024 gives ";;03/2024", which the trimmed first line must equal exactly.
  std::snprintf(period, sizeof period, ";;%02d/%04d", mo, year);
  const int last = mx_ufz_days_in_month(year, mo);

  std::string line;
  std::vector<std::string> f;
  int lineNo = 0, r;
  while ((r = nextLine(fp, line, lineNo, kLocE2N)) != 0) {
    if (r < 0) return 0;
    keImpTrim(line);
    if (lineNo == 1) {
      // An empty first line passes without a period check.
      if (!line.empty() && line != period) {
        tev_err_push(es, -1,
                     "%s: Datei passt nicht zum aktuellem Zeitraum oder keine "
                     "Zeiterfassungsdatei (Datei '%s')",
                     kLocE2N, line.c_str());
        return parseError(kLocE2N, lineNo);
      }
      continue;
    }
    if (line.empty()) continue;
    const int n = keImpSplit(line, ";", 128, f, es);
    if (n < 0) {
      tev_err_push(es, -1, "%s: tev_split2() fails (#%d)", kLocE2N, lineNo);
      return parseError(kLocE2N, lineNo);
    }
    // The width test comes first, so f[0] to f[2] exist below.
    if (n != 10) continue;
    int id;
    // Other kinds are skipped before the personnel number is looked at, so a bad number there does
    // no harm.
    if (strcasecmp(f[2].c_str(), "K") == 0)
      id = MX_CONST_UFZ_ID_LFZ;
    else if (strcasecmp(f[2].c_str(), "U") == 0 || strcasecmp(f[2].c_str(), "SU") == 0)
      id = MX_CONST_UFZ_ID_U;
    else
      continue;
    const int pnr = keImpPnr(f[1].c_str());
    if (pnr < 0) {
      tev_err_push(es, -1, "%s: personnel number '%s' out of range", kLocE2N, f[1].c_str());
      return parseError(kLocE2N, lineNo);
    }
    l_xml2_el_personal *p = persLookupOrAdd(pnr, f[1].c_str());
    mx_const *c = periodConst();
    mx_const_ufz *type = c ? mx_const_ufz_lookup_id(c->ufz_list, id) : nullptr;
    // The mark is the first character of aid, so a type without one cannot be recorded.
    if (!type || !type->aid || !*type->aid) {
      tev_err_push(es, -1, "%s: lookup ufz '%d' NULL", kLocE2N, id);
      return parseError(kLocE2N, lineNo);
    }
    l_xml2_el_personal_ufz *u = ufzMonth(p, year, mo);
    // Text that is no day number becomes 0 and fails the range test, as does 31 in a month of 30
    // days.
    const int day = keImpDigits(f[0].c_str()) && f[0].size() <= 2 ? std::atoi(f[0].c_str()) : 0;
    if (day < 1 || day > last) {
      tev_err_push(es, -1, "%s: day '%s' out of range", kLocE2N, f[0].c_str());
      return parseError(kLocE2N, lineNo);
    }
    // Filling up with dots gives each day its place: day 5 is index 4, and a later row for the
    // same day replaces the mark.
    std::string days = u->days ? u->days : "";
    days.resize(31, '.');
    days[day - 1] = type->aid[0];
    ke_xml_set_text(&u->days, days.c_str());
  }
  // A file holding just the period line still counts as found.
  if (lineNo == 0) {
    tev_err_push(es, -1, "%s: empty file", kLocE2N);
    return 0;
  }
  found = true;
  return 0;
}
