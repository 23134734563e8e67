/*
 * Splits each line of a headerless CSV file and hands the fields to csvRecord() of the base class,
 * which takes the record. The separator found in the first line holds for the whole file. The
 * first line that cannot be read, split or taken ends the run with found still false.
 */
#include "tevqKesaDataImpFilterUmsCSV.h"

#include <cstring>
#include <string>
#include <vector>

#include "tev_estack.h"
#include "ke_imp_split.h"

namespace {
const char kLoc[] = "tevqKesaDataImpFilterUmsCSV::match()";
}

QString tevqKesaDataImpFilterUmsCSV::description() const {
  return QStringLiteral(
      "<qt>Daten im CSV-Format.<p>Die Daten werden in den aktuellen Abrechnungszeitraum "
      "importiert.</qt>");
}

QString tevqKesaDataImpFilterUmsCSV::formatName() const {
  return QStringLiteral("CSV-Datei mit Umsätzen und Stunden (Zeilen \"U;Personalnummer;Lohnart;Betrag;Stunden;...\")");
}

int tevqKesaDataImpFilterUmsCSV::match(FILE *fp, bool &found) {
  found = false;
  tev_el_estack *es = estack();
  char sep[2] = {0, 0};
  std::string line;
  int lineNo = 0;
  for (;;) {
    const int r = readLine(fp, line);
    if (r == 0) break;
    ++lineNo;
    if (r < 0) {  // longer than a line may be: never split into records
      tev_err_push(es, -1, "%s: line too long", kLoc);
      tev_err_push(es, -1, "%s: parse error at line #%d", kLoc, lineNo);
      return 0;
    }
    if (lineNo == 1) {
      // Whichever of the two comes first wins: in "U;17;40;12,50" the semicolon precedes the
      // decimal comma, so ";" is used.
      const size_t at = line.find_first_of(",;");
      if (at == std::string::npos) {
        tev_err_push(es, -1, "%s: cannot determinate delimiter", kLoc);
        tev_err_push(es, -1, "%s: parse error at line #%d", kLoc, lineNo);
        return 0;
      }
      sep[0] = line[at];
    }
    std::vector<std::string> parts;
    const int n = keImpSplit(line, sep, 10, parts, es);
    if (n < 0) {
      tev_err_push(es, -1, "%s: tev_split2() fails (#%d)", kLoc, lineNo);
      tev_err_push(es, -1, "%s: parse error at line #%d", kLoc, lineNo);
      return 0;
    }
    // The pointers lead into parts and are valid only for this pass of the loop. Entries behind
    // the last field stay null.
    char *fields[11] = {};
    for (int i = 0; i < n; ++i) fields[i] = parts[i].data();
    if (n < 2 || n > 8 || !csvRecord(fields, n, false)) {
      tev_err_push(es, -1, "%s: parse error at line #%d", kLoc, lineNo);
      return 0;
    }
  }
  if (lineNo == 0) {
    tev_err_push(es, -1, "%s: empty file", kLoc);
    return 0;
  }
  found = true;
  return 0;
}
