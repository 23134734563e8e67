/*
 * Imports a semicolon-separated employee table into the employee files of the current period and
 * can take the import back. match() keeps the rows and column positions in memory; process()
 * checks all personnel numbers first, then updates or creates employees and saves them one by one.
 * The column table steers both the import and the rollback. Two marks in the employee record,
 * created and imported, carry the state between the steps: importRollback() clears the imported
 * mark, and postImport() then deletes employees that are created but no longer imported.
 */
#include "tevqKesaDataImpFilterKundeQuellmark.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "firma_files.h"
#include "ke_imp_split.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaPnrVorschlag.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"

namespace {

// Each row gives the CSV column name, the XML tag of the field and, for address fields, "ADR". A
// null tag means that the value is not simply copied: processData() has a branch for it, or
// another column's branch or process() reads it. The index of a row is also its index in pos_, and
// the null row at the end stops the lookups.
const dorvinElDescRow kDorvinColumns[] = {
    {"PersNr", nullptr, nullptr},
    {"Kst", "KOST", nullptr},
    {"KstTraeger", "KOTR", nullptr},
    {"Nname", "NAME", nullptr},
    {"Vname", "VNAME", nullptr},
    {"Geschlecht", "SEX", nullptr},
    {"Strasse", "STR", "ADR"},
    {"Plz", "PLZ", "ADR"},
    {"Ort", "ORT", "ADR"},
    {"Geburtsdatum", "GDAT", nullptr},
    {"EintrittsDatum", "EDAT", nullptr},
    {"AustrittsDatum", "ADAT", nullptr},
    {"GebOrt", "GEB_ORT", nullptr},
    {"GebName", "GEB_NAME", nullptr},
    {"StaatsAngeh", "NATION", nullptr},
    {"SV_TTSchl", nullptr, nullptr},
    {"SV_TTSchl Teil2", nullptr, nullptr},
    {"SV_Nr", "SVNR", nullptr},
    {"SV_PGSchl", "PGRP", nullptr},
    {"KK_BGSchl", nullptr, nullptr},
    {"WeitB_SVPflicht", "KZ_MFB", nullptr},
    {"WeitB_SVPflicht_Lohn", "GZ_FREMD", nullptr},
    {"SV_Rentner", "KZ_RENTNER", nullptr},
    {"LSt_Klasse", "STKL", nullptr},
    {"LStK_Gemeinde", "GEMEINDE", nullptr},
    {"LStK_Finanzamt", "FAMT", nullptr},
    {"LStK_AGS", "AGS", nullptr},
    {"LSt_Freibetr_Monat", "MBTR", nullptr},
    {"LSt_Freibetr_Jahr", "JBTR", nullptr},
    {"Religion", "REL", nullptr},
    {"LSt_IDNummer", "STIDNR", nullptr},
    {"SV_FamStand", "FAMSTD", nullptr},
    {"Kind_Vorh", "PV_KZ_K", nullptr},
    {"LSt_KindFreibetr_Anz", "KINDFB", nullptr},
    {"Bank_BName", nullptr, nullptr},
    {"IBAN", nullptr, nullptr},
    {"BIC", nullptr, nullptr},
    {"SV_GZVertrag", "KZ_GZ", nullptr},
    {"RV_AufStock", nullptr, nullptr},
    {"ArbStdMonat", "BG_STD", nullptr},
    {"Bundesland", "BULA", nullptr},
    {"HauptNeben", nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};
// Rows without the closing null row. It sizes pos_ and bounds the loop in processData(), so a new
// column must raise it too.
constexpr int kDorvinColumnCount = 42;

// One permitted digit at one position of the four-digit KK_BGSchl key, with the text stored for
// it.
struct kqSvsRow {
  int pos;
  char digit;
  const char *text;
};
// Digits not listed for a position make mapSVS() refuse the whole key, so a new code needs a row
// here.
const kqSvsRow kKqSvsTable[] = {
    {0, '0', "kein Beitrag"}, {0, '1', "allgemeiner Beitrag"}, {0, '3', "ermäßigter Beitrag"},
    {0, '2', "erhöhter Beitrag"}, {0, '6', "pauschal"},
    {0, '8', "Erstattung private Krankenvers."}, {1, '0', "kein Beitrag"},
    {1, '1', "voller Beitrag"}, {1, '3', "halber Beitrag"},
    {1, '5', "Pauschalbeitrag geringf. Besch."}, {1, '9', "Erstattung Rentenversicherung"},
    {2, '0', "kein Beitrag"}, {2, '1', "Arbeitslosenversicherung"},
    {2, '2', "1/2 Arbeitslosenversicherung"}, {3, '0', "kein Beitrag"},
    {3, '1', "Pflegeversicherung"}, {3, '2', "1/2 Pflegeversicherung"},
    {3, '3', "1/4 Pflegeversicherung"},
};

bool kqEmpty(const char *s) { return !s || !*s; }
// A mark counts as set when its text is exactly "1"; null, empty or "0" all mean unset.
bool kqIsOne(const char *s) { return s && std::strcmp(s, "1") == 0; }

// Pads with zeros on the left: 42 becomes "000042".
std::string kqPnr6(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06d", n);
  return buf;
}

// The text field of element tag in a record of the given table; null with
// a line pushed when the table has no such text element.
char **kqField(void *record, const tev_xml2_el_desc *table, const char *tag) {
  // The offset fits just the structure that the table describes, so record and table must belong
  // together; the cast below cannot notice a mismatch.
  const tev_xml2_el_desc *d = I_tev_xml2_el_desc_lookup(tag, table, 0);
  if (!d || d->type != TEV_XML2_EL_STRING) {
    tevq_err("%s: I_tev_xml2_el_desc_lookup(%s,) fails", TEV_LOC, tag);
    return nullptr;
  }
  return reinterpret_cast<char **>(static_cast<char *>(record) + d->offset);
}

// The field of a column-table element of an employee: in its address for
// "ADR" (created when missing), else in the record itself.
char **kqPersField(l_xml2_el_personal *p, const dorvinElDescRow &row) {
  if (row.sub) {
    if (std::strcmp(row.sub, "ADR") != 0) {
      tevq_err("%s: unsupported xml_tag_sub '%s'", TEV_LOC, row.sub);
      return nullptr;
    }
    // The rollback comes through here for its source record as well, so even a lookup for reading
    // can add an address.
    if (!p->adr) p->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    return kqField(p->adr, tev_xml2_cel_adr_desc, row.tag);
  }
  return kqField(p, l_xml2_el_personal_desc, row.tag);
}

void kqCopy(char **dst, const char *src) {
  if (src)
    ke_xml_set_text(dst, src);
  else {
    // The pointer is cleared after the free, since the record lives on and its field would
    // otherwise point to freed memory.
    tev_free(*dst);
    *dst = nullptr;
  }
}

// The log is optional; without one the load goes unrecorded.
void kqLogLoaded(tevqKesaIf *kesa, const char *path) {
  if (kesa->log()) kesa->log()->fileLoaded(path);
}
void kqLogSaved(tevqKesaIf *kesa, const char *path) {
  if (kesa->log()) kesa->log()->fileSaved(path);
}

// The employee main files of a folder: (path, personnel number).
int kqMainFiles(const char *dir, std::vector<std::pair<std::string, int>> &out) {
  std::vector<std::string> names;
  if (tevqKesaSpool::listFiles(dir, &names) != 0) return 1;
  for (const std::string &n : names) {
    // With these start values a name that parseFileName() leaves undecoded fails the test below,
    // because its number stays 0. Results are appended to out, which is not emptied first.
    int pnr = 0, mo = 0, year = 0, kind = -1;
    tevqKesaSpool::parseFileName(n.c_str(), &pnr, &mo, &year, &kind);
    if (kind != SPOOL_FT_PERSONAL || pnr <= 0) continue;
    out.emplace_back(std::string(dir) + "/" + n, pnr);
  }
  return 0;
}

// One line of any length without its line end (CR LF or LF): 1, or 0 at
// the end of the file. Customer rows are far longer than other formats'.
int kqReadLine(FILE *fp, std::string &line) {
  line.clear();
  int c;
  // Tells an empty line from the end of the file: a blank line returns 1 with empty text, and a
  // last line without a line feed still counts.
  bool any = false;
  while ((c = std::fgetc(fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (!any) return 0;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 1;
}

}  // namespace

// Position -1 means that the header lacks the column, so before match() has run each column reads
// as empty.
tevqKesaDataImpFilterKundeQuellmark::tevqKesaDataImpFilterKundeQuellmark(tevqKesaIf *kesa,
                                                                         tev_el_estack *estack,
                                                                         const char *fname)
    : tevqKesaDataImpFilter(kesa, estack, fname), pos_(kDorvinColumnCount, -1) {}

tevqKesaDataImpFilterKundeQuellmark::~tevqKesaDataImpFilterKundeQuellmark() { dropPeriod(); }

const dorvinElDescRow *tevqKesaDataImpFilterKundeQuellmark::dorvinElDesc() {
  return kDorvinColumns;
}
int tevqKesaDataImpFilterKundeQuellmark::dorvinElDescCount() { return kDorvinColumnCount; }

// The result points into the table itself, so callers can subtract kDorvinColumns to get the
// column's index. Case is ignored: "KSt" in a file finds the row "Kst".
const dorvinElDescRow *tevqKesaDataImpFilterKundeQuellmark::dorvinElDescLookup(const char *name) {
  if (!name) return nullptr;
  for (const dorvinElDescRow *r = kDorvinColumns; r->csv; ++r)
    if (strcasecmp(r->csv, name) == 0) return r;
  return nullptr;
}

// Gives -1 both for a name outside the table and for a column that the header lacks.
int tevqKesaDataImpFilterKundeQuellmark::position(const char *csv) const {
  const dorvinElDescRow *r = dorvinElDescLookup(csv);
  return r ? pos_[r - kDorvinColumns] : -1;
}

std::string tevqKesaDataImpFilterKundeQuellmark::value(const std::vector<std::string> &row,
                                                       const char *csv) const {
  // An unknown column, one missing from the header and an empty cell all give an empty string; a
  // caller that must tell them apart has to ask position().
  const int p = position(csv);
  return p >= 0 && static_cast<size_t>(p) < row.size() ? row[p] : std::string();
}

// The outcome is in found, since each path returns 0. An early return leaves found false, rows_
// empty and a message on the error stack.
int tevqKesaDataImpFilterKundeQuellmark::match(FILE *fp, bool &found) {
  found = false;
  rows_.clear();
  std::fill(pos_.begin(), pos_.end(), -1);
  bavExists_ = false;
  tev_el_estack *es = estack();
  const char *fn = filename() ? filename() : "";
  std::string line;
  int rc = kqReadLine(fp, line);
  if (rc == 0) {
    tev_err_push(es, -1, "%s: empty file", TEV_LOC);
    return 0;
  }
  // The eleven characters "PersNr;KSt;" must lead the header in any case of letters. This fixes
  // the personnel number as the first field, which the skip of rows without a number relies on.
  if (strncasecmp(line.c_str(), "PersNr;KSt;", 11) != 0) {
    tev_err_push(es, -1, "%s: CSV Head doesn't match", TEV_LOC);
    return 0;
  }
  std::vector<std::string> head;
  if (keImpSplit(line, ";", 100000, head, es) < 0) {
    tev_err_push(es, -1, "%s: tev_split2() fails", TEV_LOC);
    return 0;
  }
  bool v2 = false;
  for (size_t i = 0; i < head.size(); ++i) {
    const dorvinElDescRow *r = dorvinElDescLookup(head[i].c_str());
    if (!r) {
      // An unknown column is reported and ignored, but it still counts towards the row width.
      std::fprintf(stderr, "Dor-vin Import: CSV hd '%s' unknown\n", head[i].c_str());
      continue;
    }
    // When a column name occurs twice, the first one supplies the values.
    if (pos_[r - kDorvinColumns] < 0) pos_[r - kDorvinColumns] = static_cast<int>(i);
    // The mere presence of this column marks the file as version 2, whatever its cells hold.
    if (strcasecmp(r->csv, "LSt_IDNummer") == 0) v2 = true;
  }
  headerFields_ = head.size();
  int lineNo = 1;
  std::vector<std::vector<std::string>> rows;
  for (;;) {
    rc = kqReadLine(fp, line);
    if (rc == 0) break;
    ++lineNo;
    std::vector<std::string> f;
    if (keImpSplit(line, ";", 100000, f, es) < 0) {
      tev_err_push(es, -1, "%s: tev_split2() fails; line %d", TEV_LOC, lineNo);
      return 0;
    }
    // One row of another width refuses the whole file, because its values could have slipped into
    // other columns. The test precedes the skip below, so rows without a personnel number need the
    // full width too.
    if (f.size() != headerFields_) {
      tev_err_push(es, -1, "%s: split %d fields, %d expected; line %d", TEV_LOC,
                   static_cast<int>(f.size()), static_cast<int>(headerFields_), lineNo);
      return 0;
    }
    if (f.empty() || f[0].empty()) continue;
    rows.push_back(std::move(f));
  }
  // Handed over after the last row was read, so a file that fails halfway leaves no rows for
  // process().
  rows_ = std::move(rows);
  if (v2) version2_ = true;
  // "name_BAVListe.ext" beside the import file.
  std::string bav = fn;
  // A dot in a folder name is no extension: "x/data.csv" gives "x/data_BAVListe.csv", but
  // "a.b/data" gives "a.b/data_BAVListe".
  const size_t slash = bav.rfind('/');
  const size_t dot = bav.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    bav.insert(dot, "_BAVListe");
  else
    bav += "_BAVListe";
  // Below a shared data directory only a plain file of one name counts: a
  // link there is not followed.
  const int bavFd = bav.empty() ? -1 : tev_nofollow_open_read(bav.c_str(), nullptr);
  // Just the presence of the file is noted; it is closed again unread.
  bavExists_ = bavFd >= 0;
  if (bavFd >= 0) ::close(bavFd);
  found = true;
  return 0;
}

QString tevqKesaDataImpFilterKundeQuellmark::description() const {
  const int n = rowCount();
  return QString::asprintf("<qt>Importdaten aus Dor-vin %s(%d Daten%s%s)</qt>",
                           version2_ ? "Version 2 " : "", n, n == 1 ? "satz" : "s&auml;tze",
                           bavExists_ ? "; BAV Datei vorhanden" : "");
}

QString tevqKesaDataImpFilterKundeQuellmark::formatName() const {
  return QStringLiteral("Importdaten aus Dor-vin");
}

// Frees the cached employee documents. Pointers obtained from getPers() are invalid afterwards.
void tevqKesaDataImpFilterKundeQuellmark::dropPeriod() {
  for (auto &e : period_) ke_xml_personal_free(e.second);
  period_.clear();
  periodPath_.clear();
  periodLoaded_ = false;
}

// Reads the employee main files of the current period into period_, which owns them, and their
// paths into periodPath_, both keyed by the number in the file name. Once this has succeeded,
// further calls return at once until dropPeriod().
int tevqKesaDataImpFilterKundeQuellmark::loadPeriod() {
  if (periodLoaded_) return 0;
  std::vector<std::pair<std::string, int>> files;
  if (kqMainFiles(kesa->currentZrDir(), files) != 0) return 1;
  for (const auto &[path, pnr] : files) {
    ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), wd_err_anchor());
    if (!doc || !doc->personal) {
      // A document without an employee has not reached period_, so dropPeriod() would not free it.
      if (doc) ke_xml_personal_free(doc);
      tevq_err("%s: personalParse() fails", TEV_LOC);
      return 1;
    }
    kqLogLoaded(kesa, path.c_str());
    period_[pnr] = doc;
    periodPath_[pnr] = path;
  }
  periodLoaded_ = true;
  return 0;
}

// Null has two meanings: with notFound set there is no such employee, without it the period could
// not be loaded. Callers must look at both. The record stays owned by period_.
l_xml2_el_personal *tevqKesaDataImpFilterKundeQuellmark::getPers(int kpnr, bool &notFound) {
  notFound = false;
  if (loadPeriod() != 0) {
    tevq_err("%s: getPers() fails", TEV_LOC);
    return nullptr;
  }
  // The links of all employees are searched before the number itself. If employee 000250 is linked
  // to customer number 17, that one is returned even when an employee 000017 exists.
  for (auto &e : period_) {
    const char *k = e.second->personal->kunde_quellmark_dorvin_pnr;
    if (!kqEmpty(k) && keImpPnr(k) == kpnr) return e.second->personal;
  }
  // An employee of that personnel number is taken only while it is linked
  // to no customer number: one linked to another is another person.
  auto it = period_.find(kpnr);
  if (it != period_.end() && kqEmpty(it->second->personal->kunde_quellmark_dorvin_pnr))
    return it->second->personal;
  notFound = true;
  return nullptr;
}

bool tevqKesaDataImpFilterKundeQuellmark::isPnrUsed(int pnr) {
  // Numbers outside the range count as used, which also keeps the index into used_ within bounds.
  if (pnr < 0 || pnr > tevqKesaPnrVorschlag::kMaxPnr) return true;
  // The list is built at the first question and then kept, one entry per number from 0 to kMaxPnr.
  // process() has to enter the employees it creates itself.
  if (used_.empty()) {
    used_.assign(tevqKesaPnrVorschlag::kMaxPnr + 1, 0);
    tevqKesaPnrVorschlag::markUsed(kesa->spool(), kesa->currentFkn(), kesa->currentYear(),
                                   used_.data());
  }
  return used_[pnr] != 0;
}

void tevqKesaDataImpFilterKundeQuellmark::mapOnOff(char **element, const char *value) {
  // Null, empty and exactly "0" give "off"; any other text, even "00", gives "on".
  ke_xml_set_text(element, !kqEmpty(value) && std::strcmp(value, "0") != 0 ? "on" : "off");
}

// Translates a four-digit key into the texts of four insurance fields, one digit each. "1111"
// gives "allgemeiner Beitrag", "voller Beitrag", "Arbeitslosenversicherung" and
// "Pflegeversicherung". When a later digit is not in the table, the fields before it have already
// been set, so the caller must not save the record after a failure.
int tevqKesaDataImpFilterKundeQuellmark::mapSVS(l_xml2_el_personal *p, const char *key) {
  if (!key || std::strlen(key) != 4) {
    tevq_err("%s: Feldlänge '%s' nicht 4 ('%s')", TEV_LOC, "KK_BGSchl", key ? key : "");
    return 1;
  }
  // The order must match the positions in kKqSvsTable.
  char **fields[4] = {&p->kv, &p->rv, &p->av, &p->pv};
  for (int pos = 0; pos < 4; ++pos) {
    const char *text = nullptr;
    for (const kqSvsRow &r : kKqSvsTable)
      if (r.pos == pos && r.digit == key[pos]) text = r.text;
    if (!text) {
      tevq_err("%s: cannot map pos %d (svs '%s')", TEV_LOC, pos, key);
      return 1;
    }
    ke_xml_set_text(fields[pos], text);
  }
  return 0;
}

// Sets payment method and bank details together from the columns IBAN, BIC and Bank_BName. It is
// called for the IBAN column alone.
int tevqKesaDataImpFilterKundeQuellmark::syncBankSepa(l_xml2_el_personal *p,
                                                      const std::vector<std::string> &row) {
  if (!kesa->isSepa()) {
    tevq_err("%s: FKN nicht auf SEPA umgestellt", TEV_LOC);
    return 1;
  }
  const std::string iban = value(row, "IBAN");
  // The old bank record goes as a whole, so that no earlier BIC or bank name stays beside a new
  // IBAN.
  if (p->ausz_bank) {
    tev_xml2_cel_bank_free(p->ausz_bank);
    p->ausz_bank = nullptr;
  }
  // Without an IBAN the employee is paid in cash and has no bank record.
  if (iban.empty()) {
    ke_xml_set_text(&p->za, "Kasse");
    return 0;
  }
  ke_xml_set_text(&p->za, "Überweisung");
  auto *b = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  ke_xml_set_text(&b->iban, iban.c_str());
  // A column the header lacks reads as empty.
  const std::string bic = value(row, "BIC"), bank = value(row, "Bank_BName");
  if (!bic.empty()) ke_xml_set_text(&b->bic, bic.c_str());
  if (!bank.empty()) ke_xml_set_text(&b->bank, bank.c_str());
  // From here on the bank record belongs to the employee.
  p->ausz_bank = b;
  return 0;
}

// Walks the column table rather than the header, so the column order of the file does not matter.
// Fields of a missing column keep their value. After an error the columns handled so far are
// already changed in memory, and the caller must not save the record.
int tevqKesaDataImpFilterKundeQuellmark::processData(l_xml2_el_personal *p,
                                                     const std::vector<std::string> &row) {
  for (int i = 0; i < kDorvinColumnCount; ++i) {
    const dorvinElDescRow &col = kDorvinColumns[i];
    // A missing column is reported for each row but is no error; for PersNr even the report is
    // left out.
    if (pos_[i] < 0) {
      if (std::strcmp(col.csv, "PersNr") != 0)
        std::fprintf(stderr, "%s: '%s' not in CSV\n", TEV_LOC, col.csv);
      continue;
    }
    const std::string v = static_cast<size_t>(pos_[i]) < row.size() ? row[pos_[i]] : "";
    const char *name = col.csv;
    if (!std::strcmp(name, "SV_TTSchl")) {
      // Blanks inside the key are dropped: "12 34" is stored as "1234".
      std::string t;
      for (char c : v)
        if (c != ' ') t += c;
      ke_xml_set_text(&p->ang_tt1_2010, t.c_str());
    } else if (!std::strcmp(name, "SV_TTSchl Teil2")) {
      ke_xml_set_text(&p->ang_tt2_2010, v.c_str());
    } else if (!std::strcmp(name, "Geschlecht")) {
      // An empty value is an error here, while marital status and religion below accept one.
      if (v.empty()) {
        tevq_err("%s: feld '%s' nicht definiert", TEV_LOC, name);
        return 1;
      }
      if (v[0] == '0')
        ke_xml_set_text(&p->sex, "M");
      else if (v[0] == '1')
        ke_xml_set_text(&p->sex, "W");
      else {
        tevq_err("%s: unsupported '%s' val '%s'", TEV_LOC, name, v.c_str());
        return 1;
      }
    } else if (!std::strcmp(name, "SV_FamStand")) {
      // Empty counts as single. A code other than 0 or 1 clears the field instead of failing.
      if (v.empty() || v[0] == '0')
        ke_xml_set_text(&p->famstd, "Ledig");
      else if (v[0] == '1')
        ke_xml_set_text(&p->famstd, "Verheiratet");
      else
        kqCopy(&p->famstd, nullptr);
    } else if (!std::strcmp(name, "KK_BGSchl")) {
      // An empty cell fails too, since mapSVS() wants exactly four characters; with this column in
      // the header, each row needs a key.
      if (mapSVS(p, v.c_str()) != 0) {
        tevq_err("%s: mapSVS() fails", TEV_LOC);
        return 1;
      }
    } else if (!std::strcmp(name, "IBAN")) {
      // Handles BIC and bank name as well, which have no branch of their own.
      if (syncBankSepa(p, row) != 0) {
        tevq_err("%s: syncBankSepa() fails", TEV_LOC);
        return 1;
      }
    } else if (!std::strcmp(name, "Religion")) {
      // Null stands for an unsupported code, whereas the empty text is a valid result for code 0
      // or an empty cell.
      const char *t = nullptr;
      if (v.empty() || v[0] == '0')
        t = "";
      else if (v[0] == '1')
        t = "Katholisch";
      else if (v[0] == '2')
        t = "Evangelisch";
      else if (v[0] == '3')
        t = "Gemischt (Kath./Evang.)";
      if (!t) {
        tevq_err("%s: unsupported '%s' val '%s'", TEV_LOC, name, v.c_str());
        return 1;
      }
      ke_xml_set_text(&p->rel, t);
    } else if (!std::strcmp(name, "HauptNeben")) {
      // A leading 2 gives "on"; an empty cell or any other code gives "off".
      ke_xml_set_text(&p->fl_st_neben, !v.empty() && v[0] == '2' ? "on" : "off");
    } else if (!std::strcmp(name, "LSt_Freibetr_Jahr")) {
    } else if (!std::strcmp(name, "LSt_Freibetr_Monat")) {
      // Monthly and yearly allowance and their kind are written together here. The empty branch
      // above keeps the yearly column out of the general copy at the end. The kind depends on the
      // monthly cell alone.
      ke_xml_set_text(&p->mbtr, v.c_str());
      ke_xml_set_text(&p->jbtr, value(row, "LSt_Freibetr_Jahr").c_str());
      ke_xml_set_text(&p->kz_jmbtr, v.empty() ? "" : "Steuerfreibetrag");
    } else if (!std::strcmp(name, "LSt_KindFreibetr_Anz")) {
      std::string d;
      if (v.empty())
        ke_xml_set_text(&p->kindfb, "0.0");
      else if (keImpDecimal(v.c_str(), d)) {
        // Brings the number to one decimal, the form used for an empty cell too: "1" becomes
        // "1.0".
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f", std::strtod(d.c_str(), nullptr));
        ke_xml_set_text(&p->kindfb, buf);
      } else {
        tevq_err("%s: unsupported '%s' val '%s'", TEV_LOC, name, v.c_str());
        return 1;
      }
    } else if (!std::strcmp(name, "Kind_Vorh")) {
      mapOnOff(&p->pv_kz_k, v.c_str());
    } else if (!std::strcmp(name, "WeitB_SVPflicht")) {
      mapOnOff(&p->kz_mfb, v.c_str());
    } else if (!std::strcmp(name, "SV_Rentner")) {
      mapOnOff(&p->kz_rentner, v.c_str());
    } else if (!std::strcmp(name, "WeitB_SVPflicht_Lohn")) {
      // Stores a decimal point for a comma: "450,50" becomes "450.50".
      std::string t = v;
      for (char &c : t)
        if (c == ',') c = '.';
      ke_xml_set_text(&p->gz_fremd, t.c_str());
    } else if (!std::strcmp(name, "SV_GZVertrag")) {
      // Two columns make one code: no contract gives "0", a contract "1", and a contract with
      // RV_AufStock set "2". RV_AufStock without a contract therefore stays "0".
      const std::string auf = value(row, "RV_AufStock");
      ke_xml_set_text(&p->kz_gz, v.empty() || v == "0"                ? "0"
                                 : !auf.empty() && auf != "0" ? "2"
                                                              : "1");
    } else if (col.tag) {
      // The remaining columns are copied unchanged. An empty cell is written as well, so it
      // replaces the value held before.
      char **f = kqPersField(p, col);
      if (!f) return 1;
      ke_xml_set_text(f, v.c_str());
    }
  }
  return 0;
}

// Works in two passes over the rows, first checking and then writing. Should the second pass fail,
// the files saved up to then stay changed, but they carry the imported mark, so undoImport() can
// find them.
int tevqKesaDataImpFilterKundeQuellmark::process(int &changed, int &created, int &imported) {
  changed = created = imported = 0;
  // Drops documents cached earlier, so that the files are read afresh and the checks see their
  // present state.
  dropPeriod();
  if (loadPeriod() != 0) {
    tevq_err("%s: getPers() fails", TEV_LOC);
    return 1;
  }
  // Before anything is written: every row names a valid number, and no row
  // would create an employee under a number the company already uses.
  {
    std::map<int, bool> willCreate;
    for (size_t i = 0; i < rows_.size(); ++i) {
      const std::string nr = value(rows_[i], "PersNr");
      const int kpnr = keImpPnr(nr.c_str());
      // The row number in the message counts the rows kept by match() from 1; the header and
      // skipped rows are not included.
      if (kpnr < 1) {
        tevq_err("%s: Zeile %d: PersNr '%s' ist keine Personalnummer 1 bis 999999", TEV_LOC,
                 static_cast<int>(i) + 1, nr.c_str());
        return 1;
      }
      bool notFound = false;
      // An employee found here is updated later and needs no free number.
      if (getPers(kpnr, notFound) || !notFound) continue;
      if (willCreate.count(kpnr)) continue;  // a later row updates the one created
      // The number is missing among this period's employees, yet the company may still use it
      // elsewhere; creating it would give one number to two people.
      if (isPnrUsed(kpnr)) {
        tevq_err("%s: Zeile %d: PersNr %06d ist bereits vergeben", TEV_LOC,
                 static_cast<int>(i) + 1, kpnr);
        return 1;
      }
      willCreate[kpnr] = true;
    }
  }
  const int fkn = kesa->currentFkn();
  for (size_t i = 0; i < rows_.size(); ++i) {
    const int kpnr = keImpPnr(value(rows_[i], "PersNr").c_str());
    bool notFound = false;
    // An employee created by an earlier row is already in period_ and is found here. Two rows for
    // a new number 77 therefore count as one created and one changed.
    l_xml2_el_personal *p = getPers(kpnr, notFound);
    int pnr;
    if (p) {
      ++changed;
      // Found by its own number and not linked yet: the link is set now, so later imports find the
      // employee through it.
      if (kqEmpty(p->kunde_quellmark_dorvin_pnr))
        ke_xml_set_text(&p->kunde_quellmark_dorvin_pnr, kqPnr6(ke_xml_dec_value(p->pnr)).c_str());
      // The employee's own number can differ from the customer's, and it is the one that leads to
      // the path below.
      pnr = ke_xml_dec_value(p->pnr);
    } else {
      if (!notFound) {
        tevq_err("%s: getPers() fails", TEV_LOC);
        return 1;
      }
      ++created;
      pnr = kpnr;
      // A new employee starts from the defaults, with the customer's number as both personnel
      // number and link.
      auto *doc = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, nullptr));
      doc->personal = personalNewDefault(false, kesa->currentYear(), true);
      p = doc->personal;
      const std::string n6 = kqPnr6(pnr);
      ke_xml_set_text(&p->pnr, n6.c_str());
      ke_xml_set_text(&p->kunde_quellmark_dorvin_pnr, n6.c_str());
      // This mark stays in the file, and an undo later relies on it to delete the employee rather
      // than restore an earlier state.
      ke_xml_set_text(&p->kunde_quellmark_dorvin_is_cr, "1");
      // Remains in force when the header has no IBAN column, because syncBankSepa() is then not
      // called.
      ke_xml_set_text(&p->za, "Kasse");
      // Entered before the data is processed, so that dropPeriod() frees the document even if this
      // row fails.
      period_[pnr] = doc;
      periodPath_[pnr] = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, kesa->currentMo(),
                                                 kesa->currentYear(), kesa->currentZrDir());
      // The list was built before this employee existed.
      if (!used_.empty()) used_[pnr] = 1;
    }
    // Must be set before saving: importRollback() skips files without this mark.
    ke_xml_set_text(&p->kunde_quellmark_dorvin_is_imp, "1");
    // A failing row has changed its record in memory only; its file is not written.
    if (processData(p, rows_[i]) != 0) {
      tevq_err("%s: process_data() fails; #%d", TEV_LOC, static_cast<int>(i));
      return 1;
    }
    const std::string &path = periodPath_[pnr];
    if (savePersonalXML(p, path.c_str(), fkn, nullptr, wd_err_anchor()) != 0) {
      tevq_err("%s: savePersonalXML() fails", TEV_LOC);
      return 1;
    }
    kqLogSaved(kesa, path.c_str());
  }
  // postImport() works on the files and not on this cache, so the documents are no longer needed;
  // p is invalid from here on.
  dropPeriod();
  if (postImport(kesa) != 0) {
    tevq_err("%s: postImport() fails", TEV_LOC);
    return 1;
  }
  if (kesa->saveFirmaXML(0) != 0) {
    tevq_err("%s: saveFirmaXML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// The order matters: importRollback() clears the imported mark, and its absence is what makes
// postImport() delete a created employee. The other way round, the created employees would remain.
int tevqKesaDataImpFilterKundeQuellmark::undoImport(tevqKesaIf *kesa) {
  if (importRollback(kesa) != 0) {
    tevq_err("%s: importRollback() fails", TEV_LOC);
    return 1;
  }
  if (postImport(kesa) != 0) {
    tevq_err("%s: postImport() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

namespace {

// Puts back the delivered columns of p from src.
int kqRollbackOne(l_xml2_el_personal *p, l_xml2_el_personal *src) {
  for (const dorvinElDescRow *r = kDorvinColumns; r->csv; ++r) {
    // Both keys go back here, as the row for the second part has no tag and would be passed over.
    if (!std::strcmp(r->csv, "SV_TTSchl")) {
      kqCopy(&p->ang_tt1_2010, src->ang_tt1_2010);
      kqCopy(&p->ang_tt2_2010, src->ang_tt2_2010);
    } else if (!std::strcmp(r->csv, "LSt_Freibetr_Monat")) {
      // The import writes these three fields together, so they also return together.
      kqCopy(&p->mbtr, src->mbtr);
      kqCopy(&p->jbtr, src->jbtr);
      kqCopy(&p->kz_jmbtr, src->kz_jmbtr);
    } else if (r->tag) {
      char **to = kqPersField(p, *r);
      char **from = kqPersField(src, *r);
      if (!to || !from) return 1;
      // A field that is null in the source is cleared in the target.
      kqCopy(to, *from);
    }
  }
  return 0;
}

}  // namespace

// Takes each imported employee back to an earlier state: created ones to the defaults, others to
// their file of the previous period. It stops at the first failure. Files saved before that have
// lost the imported mark, so another call passes over them and goes on with the rest.
int tevqKesaDataImpFilterKundeQuellmark::importRollback(tevqKesaIf *kesa) {
  std::vector<std::pair<std::string, int>> files;
  if (kqMainFiles(kesa->currentZrDir(), files) != 0) return 1;
  const int fkn = kesa->currentFkn();
  std::vector<std::pair<std::string, int>> prevFiles;
  // The previous folder is listed once, when the first employee needs it. The flag is separate
  // because the list may rightly be empty.
  bool prevListed = false;
  for (const auto &[path, pnr] : files) {
    ke_xml_personal *doc = personalParse(path.c_str(), fkn, wd_err_anchor());
    if (!doc || !doc->personal) {
      if (doc) ke_xml_personal_free(doc);
      tevq_err("%s: personalParse() fails", TEV_LOC);
      return 1;
    }
    kqLogLoaded(kesa, path.c_str());
    l_xml2_el_personal *p = doc->personal;
    if (!kqIsOne(p->kunde_quellmark_dorvin_is_imp)) {
      ke_xml_personal_free(doc);
      continue;
    }
    // Clearing the mark makes the file count as undone once it is saved.
    tev_free(p->kunde_quellmark_dorvin_is_imp);
    p->kunde_quellmark_dorvin_is_imp = nullptr;
    int rc = 0;
    if (kqIsOne(p->kunde_quellmark_dorvin_is_cr)) {
      // There is no earlier state for a created employee, so a fresh default record serves as the
      // source. The file itself is deleted later by postImport().
      l_xml2_el_personal *fresh = personalNewDefault(false, kesa->currentYear(), true);
      rc = kqRollbackOne(p, fresh);
      l_xml2_el_personal_free(fresh);
    } else {
      bool none = false;
      const char *prev = getPrevZRPath(kesa, &none);
      if (!prev) {
        tevq_err("%s: getPrevZRPath() fails", TEV_LOC);
        rc = 1;
      } else {
        const std::string prevDir = prev;
        if (!prevListed) {
          prevListed = true;
          kqMainFiles(prevDir.c_str(), prevFiles);
        }
        // If the previous period has no file for this number, the path stays empty and the
        // rollback ends with an error, since there is nothing to restore from.
        std::string prevPath;
        for (const auto &pf : prevFiles)
          if (pf.second == pnr) prevPath = pf.first;
        ke_xml_personal *old =
            prevPath.empty() ? nullptr : personalParse(prevPath.c_str(), fkn, wd_err_anchor());
        if (!old || !old->personal) {
          tevq_err("%s: personalParse() fails", TEV_LOC);
          rc = 1;
        } else {
          kqLogLoaded(kesa, prevPath.c_str());
          rc = kqRollbackOne(p, old->personal);
        }
        if (old) ke_xml_personal_free(old);
      }
    }
    // Checked before saving, so a half-restored record does not reach the file.
    if (rc != 0) {
      ke_xml_personal_free(doc);
      tevq_err("%s: importRollback() fails", TEV_LOC);
      return 1;
    }
    if (savePersonalXML(p, path.c_str(), fkn, nullptr, wd_err_anchor()) != 0) {
      ke_xml_personal_free(doc);
      tevq_err("%s: savePersonalXML() fails", TEV_LOC);
      return 1;
    }
    kqLogSaved(kesa, path.c_str());
    ke_xml_personal_free(doc);
  }
  return 0;
}

// Removes what an undone import had created: the employees' files in the current folder and the
// entries in the company's kk_list. It decides by the marks alone, so it can run after an import
// as well as after a rollback.
int tevqKesaDataImpFilterKundeQuellmark::postImport(tevqKesaIf *kesa) {
  const char *dir = kesa->currentZrDir();
  std::vector<std::pair<std::string, int>> files;
  if (kqMainFiles(dir, files) != 0) return 1;
  std::vector<std::string> all;
  bool allListed = false;
  for (const auto &[path, pnr] : files) {
    ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), wd_err_anchor());
    if (!doc || !doc->personal) {
      if (doc) ke_xml_personal_free(doc);
      tevq_err("%s: personalParse() fails", TEV_LOC);
      return 1;
    }
    kqLogLoaded(kesa, path.c_str());
    // Created and still imported means keep; created but no longer imported means delete.
    // Employees that the import did not create are kept in either case.
    const bool undone = kqIsOne(doc->personal->kunde_quellmark_dorvin_is_cr) &&
                        !kqIsOne(doc->personal->kunde_quellmark_dorvin_is_imp);
    ke_xml_personal_free(doc);
    if (!undone) continue;
    // The full listing is made once, and only if something has to be deleted.
    if (!allListed) {
      allListed = true;
      if (tevqKesaSpool::listFiles(dir, &all) != 0) return 1;
    }
    for (const std::string &n : all) {
      int fpnr = 0, mo = 0, year = 0;
      // Just the number is compared, not the kind or the month, so all the employee's files in
      // this folder go and not only the main file.
      tevqKesaSpool::parseFileName(n.c_str(), &fpnr, &mo, &year, nullptr);
      if (fpnr != pnr) continue;
      const std::string full = std::string(dir) + "/" + n;
      // A file already gone or one without permission is passed over; other errors end the run.
      if (tev_nofollow_unlink(full.c_str()) != 0 && errno != ENOENT && errno != EACCES) {
        tevq_err("%s: %s; %s", TEV_LOC, full.c_str(), std::strerror(errno));
        return 1;
      }
    }
  }
  if (l_xml2_el_firma *firma = kesa->currentFirma()) {
    // link is the address of the pointer leading to the current node, so the first node is removed
    // in the same way as a later one.
    xml2_list **link = &firma->kk_list;
    while (*link) {
      auto *kk = static_cast<l_xml2_el_firma_kk *>((*link)->v);
      if (kk && kqIsOne(kk->kunde_quellmarc_dorvin_is_cr) &&
          !kqIsOne(kk->kunde_quellmarc_dorvin_is_imp)) {
        xml2_list *dead = *link;
        *link = dead->next;
        // Cut off before the free, which takes a whole list and would otherwise include the nodes
        // behind it.
        dead->next = nullptr;
        tev_xml2_el_list_free(dead, l_xml2_el_firma_kk_free);
      } else {
        // Moves on only past a node that stays; after a removal link already leads to the next
        // one.
        link = &(*link)->next;
      }
    }
  }
  if (kesa->saveFirmaXML(0) != 0) {
    tevq_err("%s: saveFirmaXML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
