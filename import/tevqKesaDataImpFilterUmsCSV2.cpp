/*
 * Reads the semicolon layout line by line and chooses the handling by the first field: the header
 * record fills the info part of the pack, absence records go to absence(), the rest to
 * csvRecord(). An absence ends up as one letter per day in the day string of the employee's month.
 * absence() tells a broken record from a failed run, and match() turns these into its return
 * values 0 and 1. found is set only when the whole file has been read without an error.
 */
#include "tevqKesaDataImpFilterUmsCSV2.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ke_xml_info.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const_ufz_xgen.h"
#include "mx_const_xgen.h"
#include "tev_estack.h"
#include "ke_imp_split.h"
#include "tev_split.h"
#include "tevqKesaIf.h"

namespace {

const char kLocDataImpFilterUmsCSV2[] = "tevqKesaDataImpFilterUmsCSV2::match()";

struct UfzCode {
  const char *code;
  int id;
};

const UfzCode kCodes[] = {
    {"U", MX_CONST_UFZ_ID_U},
    {"UH", MX_CONST_UFZ_ID_U_HALB},
    {"UU", MX_CONST_UFZ_ID_U_UNBEZ},
    {"LFZ", MX_CONST_UFZ_ID_LFZ},
    {"LFZH", MX_CONST_UFZ_ID_LFZ_HALB},
    {"KG", MX_CONST_UFZ_ID_KG},
    {"KKM", MX_CONST_UFZ_ID_KPFL_KG},
    {"KKO", MX_CONST_UFZ_ID_KPFL},
    {"UF", MX_CONST_UFZ_ID_UF},
    {"FSTM", MX_CONST_UFZ_ID_FREIST},
    {"FSTO", MX_CONST_UFZ_ID_FREIST_O_ENTGELT},
    {"B", MX_CONST_UFZ_ID_BV},
    {"M", MX_CONST_UFZ_ID_MUTTER},
    {"E", MX_CONST_UFZ_ID_EZ},
    {"KKG", MX_CONST_UFZ_ID_KG_PRIV},
    {"PMP", MX_CONST_UFZ_ID_PFL_PUG},
    {"POP", MX_CONST_UFZ_ID_PFL_KURZ},
    {"PZ", MX_CONST_UFZ_ID_PFL},
    {"KUG", MX_CONST_UFZ_ID_KUG_KRANK},
    {"WD", MX_CONST_UFZ_ID_WD},
    {"EUEB", MX_CONST_UFZ_ID_EUEB},
    {"ZD", MX_CONST_UFZ_ID_ZD},
    {"AUS", MX_CONST_UFZ_ID_AUS},
    {"KBE", MX_CONST_UFZ_ID_K_EINTR},
};

bool present_DataImpFilterUmsCSV2(const char *s) { return s && *s; }

// February has 29 days in 2024 and 2000 but 28 in 1900. An invalid month yields 31, which also
// keeps the table index in range.
int daysInMonth(int year, int mo) {
  static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12) return 31;
  if (mo == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return d[mo - 1];
}

// A small bounded number of a date part (at most 4 digits; else -1 or 0).
int datePart(const char *s) {
  // 0 stands for a missing part, which absence() fills from the period or the start date; -1 marks
  // a part that is no number.
  if (!s || !*s) return 0;
  if (std::strlen(s) > 4) return -1;
  for (const char *p = s; *p; ++p)
    if (*p < '0' || *p > '9') return -1;
  return std::atoi(s);
}

// 24 becomes 2024 and 85 becomes 1985. A -1 from datePart() passes through unchanged, which the
// check of the start year in absence() relies on.
int fullYear(int y) {
  if (y >= 0 && y < 70) return 2000 + y;
  if (y >= 70 && y < 100) return 1900 + y;
  return y;
}

// Splits a date "d.m.y" (parts may be missing: 0) or "DDMMYYYY". -1 when the
// text has more than three parts (pushed), 0 otherwise.
int splitDate(const char *text, int &d, int &m, int &y, tev_el_estack *es) {
  d = m = y = 0;
  std::vector<char> buf(std::strlen(text) + 1);
  char *parts[4] = {};
  const int n = tev_split(text, buf.data(), ".", parts, 3, 3, es);
  if (n < 0) {
    tev_err_push(es, -1, "%s: tev_split() fails", kLocDataImpFilterUmsCSV2);
    return -1;
  }
  // "15032024" is cut into 15, 3 and 2024. A single piece of another length counts as the day
  // alone, so "15" leaves month and year at 0.
  if (n == 1 && std::strlen(parts[0]) == 8) {
    const std::string s = parts[0];
    d = datePart(s.substr(0, 2).c_str());
    m = datePart(s.substr(2, 2).c_str());
    y = datePart(s.substr(4, 4).c_str());
    return 0;
  }
  if (n >= 1) d = datePart(parts[0]);
  if (n >= 2) m = datePart(parts[1]);
  if (n >= 3) y = datePart(parts[2]);
  return 0;
}

}  // namespace

// The comparison is case-sensitive: "LFZ" is found, "lfz" gives -1.
int keImpUfzCodeId(const char *code) {
  if (!code) return -1;
  for (const UfzCode &c : kCodes)
    if (std::strcmp(c.code, code) == 0) return c.id;
  return -1;
}

QString tevqKesaDataImpFilterUmsCSV2::description() const {
  return QStringLiteral(
      "<qt>Daten im CSV-Format (2.0).<p>Die Daten werden in den aktuellen Abrechnungszeitraum "
      "importiert.</qt>");
}

QString tevqKesaDataImpFilterUmsCSV2::formatName() const {
  return QStringLiteral("CSV-Datei 2.0 (Kopfzeile \"VS;Firmennummer;Monat;Jahr;2.0\", Umsätze und Fehlzeiten)");
}

// The fields behind the record mark are personnel number, absence code, start date and end date.
// The employee is looked up or added only after all checks, so a skipped or refused record leaves
// no empty employee behind.
int tevqKesaDataImpFilterUmsCSV2::absence(char **f, int n, int lineNo) {
  tev_el_estack *es = estack();
  // Returns 0 so that a check can leave the method with the parse error result in one statement.
  auto fail = [&](const char *what) {
    char text[256];
    std::snprintf(text, sizeof text, "Fehlzeiten Import fehlgeschlagen.\nZeile %d fehlerhaft.\n%s",
                  lineNo, what);
    if (box_) box_(text);
    tev_err_push(es, -1, "%s: parse error at line #%d", kLocDataImpFilterUmsCSV2, lineNo);
    return 0;
  };
  if (n != 5) return fail("Anzahl von Importfelder ist nicht 5.");
  if (!present_DataImpFilterUmsCSV2(f[1])) return fail("Personalnummer fehlt.");
  const int pnr = keImpPnr(f[1]);
  if (pnr < 0) return fail("Personalnummer fehlerhaft.");
  if (!present_DataImpFilterUmsCSV2(f[3])) return fail("Datum-von fehlt");
  const int curYear = periodYear(), curMo = periodMo();
  int d1, m1, y1;
  if (splitDate(f[3], d1, m1, y1, es) != 0) return -1;
  // The day is the one part of the start date that must be given; 0 for missing and -1 for
  // malformed are both refused.
  if (d1 <= 0) return fail("Datum-von fehlerhafte Format");
  // Missing parts come from the open period: in March 2024 the text "15" means 15.03.2024.
  if (m1 == 0) m1 = curMo;
  y1 = y1 == 0 ? curYear : fullYear(y1);
  if (m1 < 0 || y1 < 0) return fail("Datum-von fehlerhafte Format");
  // The end starts as a copy of the start and is replaced part by part. From "10.3.2024" to "14"
  // therefore ends on 14.03.2024, and an empty end date means a single day.
  int d2 = d1, m2 = m1, y2 = y1;
  if (present_DataImpFilterUmsCSV2(f[4])) {
    int d, m, y;
    if (splitDate(f[4], d, m, y, es) != 0) return -1;
    if (d < 0 || m < 0 || y < 0) return fail("Datum-bis fehlerhafte Format");
    if (d > 0) d2 = d;
    if (m > 0) m2 = m;
    if (y > 0) y2 = fullYear(y);
  }
  // Ranges that end before they start, or that start outside the period.
  if (y2 < y1 || (y2 == y1 && m2 < m1)) return 1;
  // Returning 1 skips the record and lets the import go on. A range from 28.02. to 03.03. is left
  // out as a whole when March is open.
  if (m1 != curMo || y1 != curYear) return 1;
  // A range is cut at the last day of its month; a start beyond it is wrong.
  const int last = daysInMonth(y1, m1);
  if (d1 > last) return fail("Datum-von fehlerhafte Format");
  // From 28.03. to 02.04. the end becomes 31, so only the days of March are entered.
  if (y2 > y1 || m2 > m1 || d2 > last) d2 = last;
  // An end before the start within the same month is raised to the start: 10 to 5 enters day 10
  // alone.
  if (d2 < d1) d2 = d1;
  const int id = keImpUfzCodeId(f[2]);
  // An unlisted code only skips the record, whereas a listed one without a type in the period's
  // constants fails the run below.
  if (id < 0) return 1;
  mx_const *c = periodConst();
  mx_const_ufz *type = c ? mx_const_ufz_lookup_id(c->ufz_list, id) : nullptr;
  if (!type || !present_DataImpFilterUmsCSV2(type->aid)) {
    tev_err_push(es, -1, "%s: lookup ufz '%d' NULL", kLocDataImpFilterUmsCSV2, id);
    return -1;
  }
  l_xml2_el_personal_ufz *u = ufzMonth(persLookupOrAdd(pnr, f[1]), curYear, curMo);
  std::string days = u->days ? u->days : "";
  // Padding with dots to 31 characters gives each day a place, so the writes below stay inside the
  // text whatever length was stored before.
  days.resize(31, '.');
  // Day d sits at index d - 1: days 10 to 14 overwrite indexes 9 to 13, the other days keep their
  // letters.
  for (int d = d1; d <= d2 && d <= 31; ++d) days[d - 1] = type->aid[0];
  ke_xml_set_text(&u->days, days.c_str());
  return 1;
}

int tevqKesaDataImpFilterUmsCSV2::match(FILE *fp, bool &found) {
  found = false;
  tev_el_estack *es = estack();
  std::string line;
  int lineNo = 0;
  bool headingSkipped = false, otherLine = false;
  for (;;) {
    const int r = readLine(fp, line);
    if (r == 0) break;
    ++lineNo;
    if (r < 0) {
      tev_err_push(es, -1, "%s: line too long", kLocDataImpFilterUmsCSV2);
      tev_err_push(es, -1, "%s: parse error at line #%d", kLocDataImpFilterUmsCSV2, lineNo);
      return 0;
    }
    // The byte order mark has to go before the heading test; with it in front, a "VS;" line would
    // look like a heading and be skipped.
    if (lineNo == 1 && line.size() > 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
      line.erase(0, 3);
    if (line.empty()) continue;
    // A first line that does not begin like a record or a comment is taken as a heading, for
    // example "Art;Personalnummer".
    if (lineNo == 1 && strncasecmp(line.c_str(), "VS;", 3) != 0 &&
        strncasecmp(line.c_str(), "FZ;", 3) != 0 && line[0] != 'U' && line[0] != 'u' &&
        line[0] != 'T' && line[0] != 't' && line[0] != ';' && line[0] != '#') {
      headingSkipped = true;
      continue;
    }
    // Set before the comment test, so a comment line behind a heading already counts as content.
    otherLine = true;
    if (line[0] == '#') continue;
    std::vector<std::string> parts;
    const int n = keImpSplit(line, ";", 10, parts, es);
    if (n < 0) {
      tev_err_push(es, -1, "%s: tev_split2() fails (#%d)", kLocDataImpFilterUmsCSV2, lineNo);
      tev_err_push(es, -1, "%s: parse error at line #%d", kLocDataImpFilterUmsCSV2, lineNo);
      return 0;
    }
    char *f[11] = {};
    for (int i = 0; i < n; ++i) f[i] = parts[i].data();
    if (n < 2 || n > 8) {
      tev_err_push(es, -1, "%s: parse error at line #%d", kLocDataImpFilterUmsCSV2, lineNo);
      return 0;
    }
    if (strcasecmp(f[0], "VS") == 0) {
      // Company, month and year may be empty but otherwise must be digits; an empty version is
      // accepted like "2.0".
      bool ok = n == 5;
      for (int i = 1; ok && i <= 3; ++i)
        if (present_DataImpFilterUmsCSV2(f[i]) && !keImpDigits(f[i])) ok = false;
      if (ok && present_DataImpFilterUmsCSV2(f[4]) && std::strcmp(f[4], "2.0") != 0) {
        tev_err_push(es, -1, "Version '%s' nicht unterstuetzt", f[4]);
        return 0;
      }
      if (!ok) {
        tev_err_push(es, -1, "%s: parse error at line #%d", kLocDataImpFilterUmsCSV2, lineNo);
        return 0;
      }
      ke_xml_pack *mp = pack();
      // An existing info part is kept, and empty fields of the record leave its values as they
      // are.
      if (!mp->info) mp->info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
      if (present_DataImpFilterUmsCSV2(f[1])) ke_xml_set_text(&mp->info->fkn, f[1]);
      if (present_DataImpFilterUmsCSV2(f[2])) ke_xml_set_text(&mp->info->zr_mo, f[2]);
      if (present_DataImpFilterUmsCSV2(f[3])) {
        std::string y = f[3];
        if (y.size() == 2) y = "20" + y;
        ke_xml_set_text(&mp->info->zr_year, y.c_str());
      }
      continue;
    }
    if (std::strcmp(f[0], "FZ") == 0) {
      const int r2 = absence(f, n, lineNo);
      // No message is pushed here because absence() has already reported the error.
      if (r2 < 0) return 1;
      if (r2 == 0) return 0;
      continue;
    }
    if (!csvRecord(f, n, true)) {
      tev_err_push(es, -1, "%s: parse error at line #%d", kLocDataImpFilterUmsCSV2, lineNo);
      return 0;
    }
  }
  if (lineNo == 0) {
    tev_err_push(es, -1, "%s: empty file", kLocDataImpFilterUmsCSV2);
    return 0;
  }
  // A file holding nothing but a heading is left to the other filters.
  if (headingSkipped && !otherLine) {
    tev_err_push(es, -1, "%s: nothing but a heading line", kLocDataImpFilterUmsCSV2);
    return 0;
  }
  found = true;
  return 0;
}
