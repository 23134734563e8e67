/*
 * Reads a sectioned text file in one pass and books the hours of its movement lines as turnovers
 * of the employees. The company number of the open period picks a profile, which fixes the column
 * positions, the consultant and client numbers the file must carry and whether wage types are
 * translated. Section headings switch a state that decides how the lines after them are read. The
 * general section has to come before the first movement line, because its two numbers are compared
 * there. found turns true only after the last line has passed.
 */
#include "tevqKesaDataImpFilterLodas.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ke_imp_split.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"

namespace {

const char kLocLodas[] = "tevqKesaDataImpFilterLodas::match()";

// The column members are zero-based indexes into the split line, while cols is the exact field
// count a movement line must have.
struct LodasProfile {
  int berater, mandant;  // required numbers, 0: none
  int cols, colPeriod, colPnr, colLa, colStd;
  bool translate;
};

const LodasProfile kLodas202358 = {0, 0, 11, 1, 9, 8, 5, false};
// With this profile "1;01.03.2024;17;4;7,5;x" has six fields: period at 1, personnel number at 2,
// wage type at 3 and hours at 4.
const LodasProfile kLodas312671 = {87545, 697, 6, 1, 2, 3, 4, true};

// LODAS wage type -> ours; others become 9000 + the number.
int lodasTranslateLa(int la) {
  static const int pairs[][2] = {{1, 151}, {66, 162}, {40, 163}, {18, 140}, {4, 32}, {3, 132},
                                 {29, 60}, {42, 51},  {69, 67},  {67, 67},  {8, 160}};
  for (const auto &p : pairs)
    if (p[0] == la) return p[1];
  // Wage type 12 becomes 9012. The caller lets at most four digits through, so the largest result
  // is 18999 and fits its buffer.
  return la + 9000;
}

bool lodasStartsNoCase(const std::string &s, const char *prefix) {
  return strncasecmp(s.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The number after a "Name=" entry, -1 when missing or not a number.
int lodasNumber(const std::string &line, size_t from) {
  // from is the index just behind the "=", so a line that ends there has no value.
  if (line.size() <= from) return -1;
  std::string v = line.substr(from);
  keImpTrim(v);
  // Nine digits always fit an int; a longer number could overflow in atoi.
  if (!keImpDigits(v.c_str()) || v.size() > 9) return -1;
  return std::atoi(v.c_str());
}

}  // namespace

QString tevqKesaDataImpFilterLodas::description() const {
  return QStringLiteral(
      "<qt>Daten im LODAS-Format.<p>Die Daten werden in den aktuellen Abrechnungszeitraum "
      "importiert.</qt>");
}

QString tevqKesaDataImpFilterLodas::formatName() const {
  const int fkn = periodFkn();
  // The same three company numbers select a profile in match(); a new one has to be added in both
  // places.
  return fkn == 202358 || fkn == 312671 || fkn == 312716 ? QStringLiteral("Bewegungsdaten im LODAS-Format") : QString();
}

int tevqKesaDataImpFilterLodas::match(FILE *fp, bool &found) {
  found = false;
  tev_el_estack *es = estack();
  const int fkn = periodFkn();
  const LodasProfile *prof = fkn == 202358                   ? &kLodas202358
                             : fkn == 312671 || fkn == 312716 ? &kLodas312671
                                                              : nullptr;
  if (!prof) {
    tev_err_push(es, -1, "%s: nicht unterstuetzte fkn '%d'", kLocLodas, fkn);
    return parseError(kLocLodas, 0);
  }
  char expected[32];
  // March 2024 gives "03.2024", the form that follows the day in the period column.
  std::snprintf(expected, sizeof expected, "%02d.%04d", periodMo(), periodYear());

  enum { NONE, ALLGEMEIN, SATZ, DATEN } section = NONE;
  // Both numbers start at -1, which no profile requires, so a file that lacks them fails the
  // comparison at its first movement line.
  int berater = -1, mandant = -1, lineNo = 0, data = 0;
  std::string line;
  std::vector<std::string> f;
  int r;
  while ((r = nextLine(fp, line, lineNo, kLocLodas)) != 0) {
    if (r < 0) return 0;
    keImpTrim(line);
    if (line.empty()) continue;
    if (line[0] == '[') {
      if (strcasecmp(line.c_str(), "[allgemein]") == 0)
        section = ALLGEMEIN;
      else if (strcasecmp(line.c_str(), "[satzbeschreibung]") == 0)
        section = SATZ;
      else if (strcasecmp(line.c_str(), "[bewegungsdaten]") == 0)
        section = DATEN;
      else {
        tev_err_push(es, -1, "%s: undefinierter Dateibereich '%s'", kLocLodas, line.c_str());
        return parseError(kLocLodas, lineNo);
      }
      continue;
    }
    if (section == NONE) {
      tev_err_push(es, -1, "%s: unexpected line '%s'", kLocLodas, line.c_str());
      return parseError(kLocLodas, lineNo);
    }
    if (section == ALLGEMEIN) {
      // 10 and 12 are the lengths of "BeraterNr=" and "MandantenNr=", so the number is read from
      // behind the equals sign.
      if (lodasStartsNoCase(line, "BeraterNr"))
        berater = lodasNumber(line, 10);
      else if (lodasStartsNoCase(line, "MandantenNr"))
        mandant = lodasNumber(line, 12);
      continue;
    }
    // The field descriptions are passed over unread; the column order comes from the profile
    // alone.
    if (section == SATZ) continue;

    if (line[0] != '1') {
      tev_err_push(es, -1, "%s: unexpected line '%s'", kLocLodas, line.c_str());
      return parseError(kLocLodas, lineNo);
    }
    // Compared once, at the first movement line. The counter stands first in the condition so that
    // it advances for each line, also with a profile that requires no numbers.
    if (data++ == 0 && prof->berater != 0 &&
        (berater != prof->berater || mandant != prof->mandant)) {
      tev_err_push(es, -1, "%s: nicht unterstuetzter berater/mandant '%d/%d' (erwartet '%d/%d')",
                   kLocLodas, berater, mandant, prof->berater, prof->mandant);
      return 1;
    }
    const int n = keImpSplit(line, ";", 128, f, es);
    if (n < 0) {
      tev_err_push(es, -1, "%s: tev_split2() fails (#%d)", kLocLodas, lineNo);
      return parseError(kLocLodas, lineNo);
    }
    if (n != prof->cols) {
      tev_err_push(es, -1, "%s: %d cols; %d expected", kLocLodas, n, prof->cols);
      return parseError(kLocLodas, lineNo);
    }
    const std::string &hours = f[prof->colStd];
    // Such lines are dropped before the period and personnel number are looked at, so errors in
    // those columns do not stop the import here.
    if (hours == "0" || (!hours.empty() && hours[0] == '-')) continue;
    const std::string &period = f[prof->colPeriod];
    // The length is tested first because compare() throws when the start index lies beyond the
    // text. "15.03.2024" is compared from index 3 on, as "03.2024"; the day itself is not checked.
    if (period.size() != 10 || period.compare(3, std::string::npos, expected) != 0) {
      tev_err_push(es, -1, "%s: Fehler Zeitraum '%s' (erwartet: '%s')", kLocLodas,
                   period.size() > 3 ? period.c_str() + 3 : "", expected);
      return parseError(kLocLodas, lineNo);
    }
    const std::string &laText = f[prof->colLa];
    const int pnr = keImpPnr(f[prof->colPnr].c_str());
    if (pnr < 0) {
      tev_err_push(es, -1, "%s: personnel number '%s' out of range", kLocLodas,
                   f[prof->colPnr].c_str());
      return parseError(kLocLodas, lineNo);
    }
    // A turnover needs its wage type and, with no amount in this format,
    // its hours: a line lacking either would break the import later.
    std::string std;
    if (!keImpDigits(laText.c_str()) || laText.size() > 4 || !keImpDecimal(hours.c_str(), std) ||
        std.empty()) {
      tev_err_push(es, -1, "%s: wage type '%s' or hours '%s' is no number", kLocLodas,
                   laText.c_str(), hours.c_str());
      return parseError(kLocLodas, lineNo);
    }
    std::string la = laText;
    if (prof->translate) {
      char buf[16];
      // Padded to three digits: wage type 4 translates to 32 and is written as "032".
      std::snprintf(buf, sizeof buf, "%03d", lodasTranslateLa(std::atoi(la.c_str())));
      la = buf;
    }
    l_xml2_el_personal *p = persLookupOrAdd(pnr, f[prof->colPnr].c_str());
    l_xml2_el_personal_ums *u = addUms(p, la.c_str(), "", std.c_str(), "", "", "");
    ke_xml_set_text(&u->la, la.c_str());  // as the profile writes it
  }
  // A file with sections but no movement lines has a line count above zero and is accepted.
  if (lineNo == 0) {
    tev_err_push(es, -1, "%s: empty file", kLocLodas);
    return 0;
  }
  found = true;
  return 0;
}
