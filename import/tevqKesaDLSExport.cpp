/*
 * Reads a directory of semicolon-separated tables described by an index.xml, and files that map
 * one personnel number to another. tevqKesaDLSReadIndex() loads the index and
 * tevqKesaDLSParseIndex() turns it into a file path per known table and a position per known
 * column. tevqKesaDLSReadLines() delivers the lines of a table, and tevqKesaDLSTable::set() splits
 * them and groups them by personnel number. Columns are addressed by their place in the name lists
 * below, with -1 for a column the index lacks. Number fields that can't be read become 0 instead
 * of an error.
 */
#include "tevqKesaDLSExport.h"

#include <expat.h>
#include <sys/random.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstring>

#include "tev_xml2_expat_mem.h"

namespace {

// The order must follow the DLS_T_ constants, because the position in this array is used as the
// table number. Names are in lower case since the index text is lowered before comparing.
const char *const kDlsTableNames[DLS_T_COUNT] = {
    "arbeitgeberstammdaten",     "lohnartenstammdaten", "arbeitnehmerstammdaten",
    "lohnartenabrechnungsdaten", "lohnkontendaten",     "sozialversicherungsdaten"};

const std::vector<const char *> kDlsAgNames = {
    "ag_st_nr", "ag_name",    "ag_strasse_nr", "ag_plz",     "ag_ort",
    "org_einh_1", "org_einh_2", "betr_fa_name", "bufa_nr_bfa"};
const std::vector<const char *> kDlsLaNames = {"la_nr", "la_beginn", "la_ende", "la_bez"};
// A column's place in this list is its logical number, and the DLS_AN_ constants index the same
// places. Inserting a name in the middle shifts the later ones, so list and constants have to
// change together.
const std::vector<const char *> kDlsAnNames = {
    "abr_jahr",    "abr_mon",      "anm_jahr",         "anm_ztr",        "aend_zahl",
    "pers_nr",     "id_nr",        "an_vorname",       "an_nachname",    "an_geb_name",
    "an_titel",    "an_strasse_nr_hw", "an_plz_hw",    "an_ort_hw",      "an_land_hw",
    "geb_dat",     "geschl",       "an_bank",          "an_blz",         "an_kto_nr",
    "eintritt",    "austritt",     "eintritt2",        "austritt2",      "eintritt_l",
    "austritt_l",  "st_kl",        "an_konf",          "kfb",            "jfb",
    "mfb",         "hzb",          "tab",              "berufs_bez",     "iban",
    "bic",         "woech_arbz",   "v_empf_kz",        "v_empf_jahr",    "stkl_faktor",
    "zuschl_pv_kind", "pv_kind_anzahl"};
const std::vector<const char *> kDlsLaabNames = {"abr_jahr", "abr_mon",   "abr_zahl",
                                                 "pers_nr",  "la_nr",     "z_basis",
                                                 "z_prozent", "betrag"};
const std::vector<const char *> kDlsLkNames = {};
const std::vector<const char *> kDlsSvNames = {
    "abr_jahr", "abr_mon",     "anm_jahr", "anm_ztr",   "aend_zahl",  "pers_nr",
    "id_nr",    "sv_nr",       "pgrs",     "bgrs",      "taets",      "betr_nr_uvt",
    "kassenbez", "betr_nr_kk", "betr_nr_ag", "sv_tage", "staatangschl"};

// --- a small element tree of the index ------------------------------------------

struct DlsIdxNode {
  std::string name;
  std::string text;           // character data directly inside
  // Children are positions in DlsIdxBuild::nodes, not pointers, because the vector may move its
  // elements while it grows.
  std::vector<int> children;  // element children, in order
};

struct DlsIdxBuild {
  std::vector<DlsIdxNode> nodes;
  // The path from the root to the current element; its last entry receives text and new children.
  std::vector<int> open;
  XML_Parser parser = nullptr;
  bool tooDeep = false;
};

void XMLCALL dlsIdxStart(void *user, const XML_Char *name, const XML_Char **) {
  auto *b = static_cast<DlsIdxBuild *>(user);
  // The limit also bounds the recursion of dlsIdxTextOf() and dlsIdxDescendants(), which go one
  // call deeper per level.
  if (static_cast<int>(b->open.size()) >= kDlsIndexMaxDepth) {
    b->tooDeep = true;
    XML_StopParser(b->parser, XML_FALSE);
    return;
  }
  const int id = static_cast<int>(b->nodes.size());
  b->nodes.push_back(DlsIdxNode{name, {}, {}});
  if (!b->open.empty()) b->nodes[b->open.back()].children.push_back(id);
  b->open.push_back(id);
}

void XMLCALL dlsIdxEnd(void *user, const XML_Char *) {
  auto *b = static_cast<DlsIdxBuild *>(user);
  // After a stop for depth, an end event may still arrive for an element that was not pushed. The
  // tree is then discarded, so a pop too many has no effect.
  if (!b->open.empty()) b->open.pop_back();
}

void XMLCALL dlsIdxChars(void *user, const XML_Char *s, int len) {
  auto *b = static_cast<DlsIdxBuild *>(user);
  // Expat may deliver one run of text in several calls, hence append. Text outside the root has no
  // open element and is dropped.
  if (!b->open.empty()) b->nodes[b->open.back()].text.append(s, static_cast<size_t>(len));
}

// The text of an element with all its descendants, as a DOM gives it.
void dlsIdxTextOf(const std::vector<DlsIdxNode> &nodes, int id, std::string *out) {
  // Direct text and the children's texts; the index holds text only in leaves,
  // so their order does not matter for the values read.
  out->append(nodes[id].text);
  for (int c : nodes[id].children) dlsIdxTextOf(nodes, c, out);
}

QString dlsIdxText(const std::vector<DlsIdxNode> &nodes, int id) {
  std::string s;
  dlsIdxTextOf(nodes, id, &s);
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Every descendant element of that name, in document order.
void dlsIdxDescendants(const std::vector<DlsIdxNode> &nodes, int id, const char *name,
                       std::vector<int> *out) {
  // The starting element itself is not tested, and the search goes on below a match, so nested
  // elements of the same name are found too.
  for (int c : nodes[id].children) {
    if (nodes[c].name == name) out->push_back(c);
    dlsIdxDescendants(nodes, c, name, out);
  }
}

// Joins the URL to the export directory; empty when it is absolute or leaves
// the directory.
QString dlsIdxTablePath(const QString &dir, const QString &url) {
  // An empty URL and a refused one both give an empty result; the caller tells them apart by
  // looking at the URL again.
  if (url.isEmpty()) return QString();
  // The colon test covers drive letters and URL schemes, which isAbsolutePath() need not recognise
  // on each platform.
  if (QDir::isAbsolutePath(url) || url.startsWith(QLatin1Char('\\')) ||
      url.contains(QLatin1Char(':')))
    return QString();
  const QString base = QDir::cleanPath(dir);
  const QString joined = QDir::cleanPath(base + QLatin1Char('/') + url);
  if (!joined.startsWith(base + QLatin1Char('/'))) return QString();
  // Stricter than the prefix test: "sub/../a.csv" stays inside the directory once cleaned, yet it
  // is refused for its ".." part.
  for (const QString &part : url.split(QLatin1Char('/')))
    if (part == QStringLiteral("..")) return QString();
  return dir + QLatin1Char('/') + url;
}

}  // namespace

// --- the index ------------------------------------------------------------------

tevqKesaDLSIndex::tevqKesaDLSIndex() {
  // Gives each known column a slot holding -1, so a lookup by logical number works even for tables
  // the index doesn't mention.
  for (int t = 0; t < DLS_T_COUNT; ++t) cols[t].assign(columnNames(t).size(), -1);
}

const std::vector<const char *> &tevqKesaDLSIndex::columnNames(int table) {
  switch (table) {
    case DLS_T_AG: return kDlsAgNames;
    case DLS_T_LA: return kDlsLaNames;
    case DLS_T_AN: return kDlsAnNames;
    case DLS_T_LAAB: return kDlsLaabNames;
    case DLS_T_SV: return kDlsSvNames;
    default: return kDlsLkNames;
  }
}

const char *tevqKesaDLSIndex::tableName(int table) { return kDlsTableNames[table]; }

// Year, month, personnel number and both names are the least the employee table must offer; other
// missing columns just read as empty.
bool tevqKesaDLSIndex::hasRequiredColumns() const {
  for (int c : {DLS_AN_ABR_JAHR, DLS_AN_ABR_MON, DLS_AN_PERS_NR, DLS_AN_VORNAME, DLS_AN_NACHNAME})
    if (cols[DLS_T_AN][c] < 0) return false;
  return true;
}

// Finds a file whose name differs only in case from the one asked for, such as "DATA.CSV" for
// "data.csv". Only the file name is compared this way, not the folders above it. Without a match
// the path comes back unchanged, so the caller's open fails and supplies the error text.
QString tevqKesaDLSResolveFile(const QString &path) {
  if (path.isEmpty() || QFileInfo::exists(path)) return path;
  const QFileInfo fi(path);
  const QDir folder = fi.dir();
  const QString wanted = fi.fileName();
  const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString &n : names)
    if (n.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(n);
  return path;
}

// Returns 0 on success, 3 for an index that is too large or can't be parsed, and 4 for a refused
// URL, which is then put in *error. Success doesn't mean that tables were found: unknown names are
// skipped, so callers have to look at the paths and columns.
int tevqKesaDLSParseIndex(const char *bytes, size_t len, const QString &dir,
                          tevqKesaDLSIndex *index, QString *error) {
  *index = tevqKesaDLSIndex();
  index->dir = dir;
  if (len > static_cast<size_t>(kDlsIndexMaxBytes)) {
    *error = QStringLiteral("index file larger than %1 bytes").arg(kDlsIndexMaxBytes);
    return 3;
  }
  DlsIdxBuild b;
  b.nodes.reserve(256);
  b.parser = XML_ParserCreate_MM(nullptr, tev_xml2_expat_memory(), nullptr);
  if (!b.parser) {
    *error = QStringLiteral("XML_ParserCreate() fails");
    return 3;
  }
  unsigned long salt = 0;
  // A salt of 0 leaves the choice to expat, so it is set only when a full nonzero value was read.
  // It has to happen before parsing starts.
  if (getrandom(&salt, sizeof salt, 0) == sizeof salt && salt) XML_SetHashSalt(b.parser, salt);
  XML_SetUserData(b.parser, &b);
  XML_SetElementHandler(b.parser, dlsIdxStart, dlsIdxEnd);
  XML_SetCharacterDataHandler(b.parser, dlsIdxChars);
  // Neither parameter nor external entities are read; internal ones stay under
  // the parser's amplification limit.
  XML_SetParamEntityParsing(b.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  const XML_Status st = XML_Parse(b.parser, bytes, static_cast<int>(len), XML_TRUE);
  if (st != XML_STATUS_OK || b.tooDeep) {
    // Depth is tested first because expat itself would only report that parsing was aborted. The
    // message is built before the parser is freed, as it reads the position from it.
    if (b.tooDeep)
      *error = QStringLiteral("elements nested deeper than %1").arg(kDlsIndexMaxDepth);
    else
      *error = QStringLiteral("%1 (line %2, column %3)")
                   .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(b.parser))))
                   .arg(XML_GetCurrentLineNumber(b.parser))
                   .arg(XML_GetCurrentColumnNumber(b.parser));
    XML_ParserFree(b.parser);
    return 3;
  }
  XML_ParserFree(b.parser);
  if (b.nodes.empty()) return 0;

  const std::vector<DlsIdxNode> &nodes = b.nodes;
  QString lastUrl;
  // Marks the tables named by the Table element being read. A mark lasts until that element's
  // VariableLength has been handled.
  bool flags[DLS_T_COUNT] = {};
  // Node 0 is the root, being the first element started. Media must be its direct child, while
  // Table may lie at any depth below Media.
  for (int media : nodes[0].children) {
    if (nodes[media].name != "Media") continue;
    std::vector<int> tables;
    dlsIdxDescendants(nodes, media, "Table", &tables);
    for (int table : tables) {
      for (int child : nodes[table].children) {
        const std::string &name = nodes[child].name;
        if (name == "URL") lastUrl = dlsIdxText(nodes, child);
        if (name == "Name") {
          const QString n = dlsIdxText(nodes, child).toLower();
          for (int t = 0; t < DLS_T_COUNT; ++t)
            if (n == QLatin1String(kDlsTableNames[t])) flags[t] = true;
        }
        // Runs again after each child, so URL and Name may come in either order: a URL that
        // follows the Name replaces the path set before, as long as VariableLength has not cleared
        // the mark.
        for (int t = 0; t < DLS_T_COUNT; ++t) {
          if (!flags[t]) continue;
          const QString path = dlsIdxTablePath(dir, lastUrl);
          if (path.isEmpty() && !lastUrl.isEmpty()) {
            *error = lastUrl;
            return 4;
          }
          index->path[t] = path;
        }
        if (name != "VariableLength") continue;
        std::vector<int> columns;
        dlsIdxDescendants(nodes, child, "VariableColumn", &columns);
        for (int t = 0; t < DLS_T_COUNT; ++t) {
          if (!flags[t]) continue;
          const std::vector<const char *> &names = tevqKesaDLSIndex::columnNames(t);
          // j counts the VariableColumn elements from 0 and is the field position in a data line.
          // If the third one is named "pers_nr", cols[DLS_T_AN][5] becomes 2, as that name has
          // place 5 in kDlsAnNames. When a name occurs twice, the later position wins.
          for (size_t j = 0; j < columns.size(); ++j) {
            for (int nameEl : nodes[columns[j]].children) {
              if (nodes[nameEl].name != "Name") continue;
              const QString cn = dlsIdxText(nodes, nameEl).toLower();
              for (size_t k = 0; k < names.size(); ++k)
                if (cn == QLatin1String(names[k])) index->cols[t][k] = static_cast<int>(j);
            }
          }
          flags[t] = false;
        }
      }
    }
  }
  return 0;
}

// Adds two codes to those of tevqKesaDLSParseIndex(): 1 when the directory has no index file, with
// *error left empty, and 2 when it can't be opened.
int tevqKesaDLSReadIndex(const QString &dir, tevqKesaDLSIndex *index, QString *error) {
  error->clear();
  QString path = dir + QStringLiteral("/index.xml");
  if (!QFileInfo::exists(path)) path = dir + QStringLiteral("/Index.xml");
  // The two usual spellings are tried directly; only then is the directory listed to find another
  // one, such as "INDEX.XML".
  if (!QFileInfo::exists(path)) path = tevqKesaDLSResolveFile(dir + QStringLiteral("/index.xml"));
  if (!QFileInfo::exists(path)) return 1;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = f.errorString();
    return 2;
  }
  // Checked before readAll() so that an oversized file is never loaded; the parser repeats the
  // test for callers that pass bytes themselves.
  if (f.size() > kDlsIndexMaxBytes) {
    *error = QStringLiteral("index file larger than %1 bytes").arg(kDlsIndexMaxBytes);
    return 3;
  }
  const QByteArray bytes = f.readAll();
  f.close();
  return tevqKesaDLSParseIndex(bytes.constData(), static_cast<size_t>(bytes.size()), dir, index,
                               error);
}

// --- lines and fields -------------------------------------------------------------

QStringList tevqKesaDLSSplit(const QString &line) {
  QStringList out;
  QString cur;
  bool quoted = false;     // inside a quoted part
  bool any = false;        // the field has a character or a quoted part
  const qsizetype n = line.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c == QLatin1Char('"')) {
        // A doubled quote inside a quoted part stands for one quote character; the increment skips
        // the second, which would otherwise end the part.
        if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
          cur += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cur += c;
      }
      continue;
    }
    if (c == QLatin1Char(';')) {
      out.append(any && !cur.isEmpty() ? cur : QString());
      cur = QString();
      any = false;
    } else if (c == QLatin1Char('"')) {
      quoted = true;
      any = true;
    } else {
      cur += c;
      any = true;
    }
  }
  out.append(any && !cur.isEmpty() ? cur : QString());
  return out;
}

// Lines are cut and joined as bytes and decoded afterwards, so a UTF-8 character divided by a
// joined line break is whole again before decoding. A line feed at the very end adds no empty
// line.
QStringList tevqKesaDLSLinesOf(const QByteArray &bytes, tevqKesaDLSCodec codec,
                               bool joinBackslash) {
  QStringList lines;
  QByteArray cur;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  auto decode = [codec](const QByteArray &b) {
    return codec == tevqKesaDLSCodec::Utf8 ? QString::fromUtf8(b) : QString::fromLatin1(b);
  };
  while (start < n) {
    qsizetype lf = bytes.indexOf('\n', start);
    const bool hasLf = lf >= 0;
    if (!hasLf) lf = n;
    QByteArray piece = bytes.mid(start, lf - start);
    start = lf + 1;
    // Only a backslash directly before the line feed joins: the bytes of "ab\", a line feed and
    // "cd" become "abcd". On a last line without a line feed the backslash stays as text.
    if (joinBackslash && hasLf && piece.endsWith('\\')) {
      piece.chop(1);
      cur += piece;
      continue;
    }
    cur += piece;
    if (cur.endsWith('\r')) cur.chop(1);
    lines.append(decode(cur));
    cur.clear();
  }
  // Reached with content when the data ends right after a joined line, whose text would otherwise
  // be lost.
  if (!cur.isEmpty()) lines.append(decode(cur));
  return lines;
}

bool tevqKesaDLSReadLines(const QString &path, tevqKesaDLSCodec codec, bool joinBackslash,
                          QStringList *lines, QString *error) {
  lines->clear();
  // An empty path means the index gave no file for this table; it is reported as a missing file.
  if (path.isEmpty()) {
    *error = QString::fromLocal8Bit(strerror(ENOENT));
    return false;
  }
  QFile f(tevqKesaDLSResolveFile(path));
  if (!f.open(QIODevice::ReadOnly)) {
    *error = f.errorString();
    return false;
  }
  *lines = tevqKesaDLSLinesOf(f.readAll(), codec, joinBackslash);
  return true;
}

// --- values -----------------------------------------------------------------------

int tevqKesaDLSInt(const QString &field) {
  bool ok = false;
  const int v = field.trimmed().toInt(&ok, 10);
  return ok ? v : 0;
}

double tevqKesaDLSDecimal(const QString &field) {
  QString t = field.trimmed();
  // Dots are thousands separators here and go before the comma becomes the decimal point:
  // "1.234,56" reads as 1234.56, and "1.5" as 15.
  t.remove(QLatin1Char('.'));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0.0;
}

// Unlike tevqKesaDLSDecimal(), a dot is kept as decimal point, so "0.5" and "0,5" both give 0.5.
// Text with both marks, such as "1.234,5", fails to convert and gives 0.
double tevqKesaDLSKfb(const QString &field) {
  QString t = field.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0.0;
}

int tevqKesaDLSPeriod(const QString &year, const QString &month) {
  const int y = tevqKesaDLSInt(year), m = tevqKesaDLSInt(month);
  if (y < 1 || y > 9999 || m < 1 || m > 12) return 0;
  // Year 2023 and month 7 give 202307, so periods compare as plain integers and the 0 for an
  // invalid one sorts below them.
  return y * 100 + m;
}

// --- a table ----------------------------------------------------------------------

void tevqKesaDLSTable::set(const QStringList &lines, const std::vector<int> &cols, int persCol,
                           int yearCol, int monCol) {
  cols_ = cols;
  fields_.clear();
  period_.clear();
  pnr_.clear();
  byPnr_.clear();
  order_.clear();
  latest_ = 0;
  fields_.reserve(static_cast<size_t>(lines.size()));
  for (const QString &line : lines) {
    const int row = static_cast<int>(fields_.size());
    // The row has to be stored before field() can read it, and cols_ must already be set for the
    // same reason.
    fields_.push_back(tevqKesaDLSSplit(line));
    const int p = yearCol >= 0 ? tevqKesaDLSPeriod(field(row, yearCol), field(row, monCol)) : 0;
    const int nr = persCol >= 0 ? tevqKesaDLSInt(field(row, persCol)) : 0;
    period_.push_back(p);
    pnr_.push_back(nr);
    if (p > latest_) latest_ = p;
    if (persCol >= 0) {
      auto it = byPnr_.find(nr);
      if (it == byPnr_.end()) {
        byPnr_[nr].push_back(row);
        // order_ keeps each personnel number once, in order of first appearance. Rows whose number
        // can't be read are grouped under 0.
        order_.push_back(nr);
      } else {
        it->second.push_back(row);
      }
    }
  }
}

QString tevqKesaDLSTable::field(int row, int column) const {
  if (row < 0 || row >= rows() || !hasColumn(column)) return QString();
  const QStringList &f = fields_[static_cast<size_t>(row)];
  const int pos = cols_[column];
  // A line may be shorter than the index promises; the missing fields read as null strings.
  return pos < f.size() ? f[pos] : QString();
}

const std::vector<int> &tevqKesaDLSTable::rowsOf(int pnr) const {
  // Static, so that the reference returned for an unknown number stays valid after the call.
  static const std::vector<int> none;
  auto it = byPnr_.find(pnr);
  return it == byPnr_.end() ? none : it->second;
}

int tevqKesaDLSTable::bestRow(int pnr) const {
  int best = -1, bestPeriod = 0;
  for (int r : rowsOf(pnr)) {
    // Strictly greater, so the first row of the latest period wins: with periods 202301, 202303
    // and 202303 the second row is chosen. Rows without a valid period are never picked, and -1 is
    // returned if there is nothing else.
    if (period_[r] > bestPeriod) {
      bestPeriod = period_[r];
      best = r;
    }
  }
  return best;
}

// --- renumbering files ------------------------------------------------------------

int tevqKesaDLSReadMap(const QString &path, QStringList *lines, QString *error) {
  lines->clear();
  // A missing file is no error: the empty list means that no number is mapped.
  if (!QFileInfo::exists(path)) return 0;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = f.errorString();
    return 1;
  }
  const QByteArray bytes = f.readAll();
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype lf = bytes.indexOf('\n', start);
    if (lf < 0) lf = bytes.size();
    QByteArray line = bytes.mid(start, lf - start);
    if (line.endsWith('\r')) line.chop(1);
    lines->append(QString::fromLatin1(line));
    start = lf + 1;
  }
  return 0;
}

bool tevqKesaDLSMapDuplicate(const QStringList &lines, bool checkSecond, QString *value) {
  // Reports what comparing every line with every other one in file order
  // would report first, in one pass: per value its first two lines.
  struct FirstTwo {
    qsizetype a = -1, b = -1;
  };
  std::vector<QStringList> split;
  split.reserve(static_cast<size_t>(lines.size()));
  for (const QString &l : lines) split.push_back(l.split(QLatin1Char(';'), Qt::KeepEmptyParts));
  auto fieldOf = [&split](qsizetype i, int k) {
    const QStringList &f = split[static_cast<size_t>(i)];
    return k < f.size() ? f[k] : QString();
  };
  // One table per field, since the same text in the first and the second field is no duplicate. A
  // line without the field counts as holding an empty value, so two such lines do match.
  QHash<QString, FirstTwo> seen[2];
  const qsizetype n = static_cast<qsizetype>(split.size());
  for (int k = 0; k < 2; ++k)
    for (qsizetype i = 0; i < n; ++i) {
      FirstTwo &s = seen[k][fieldOf(i, k)];
      if (s.a < 0) s.a = i;
      else if (s.b < 0) s.b = i;
    }
  // The first other line holding the value of line i in field k; -1 if none.
  auto other = [&](qsizetype i, int k) -> qsizetype {
    const FirstTwo &s = seen[k][fieldOf(i, k)];
    // For the first holder of a value the nearest other line is s.b, for later holders it is s.a.
    return s.a != i ? s.a : s.b;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const qsizetype j0 = other(i, 0);
    const qsizetype j1 = checkSecond ? other(i, 1) : -1;
    if (j0 < 0 && j1 < 0) continue;
    const bool first = j0 >= 0 && (j1 < 0 || j0 <= j1);
    *value = fieldOf(i, first ? 0 : 1);
    return true;
  }
  return false;
}

tevqKesaDLSPnrMap::tevqKesaDLSPnrMap(const QStringList &lines) {
  for (const QString &l : lines) {
    const QStringList f = l.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    const int exportNr = tevqKesaDLSInt(f.value(0)), shownNr = tevqKesaDLSInt(f.value(1));
    // The first line naming a number counts.
    if (!shown_.contains(exportNr)) shown_.insert(exportNr, shownNr);
    // Both directions are filled independently. With 10;20 and 11;20, shown() gives 20 for both 10
    // and 11, but exportNr(20) gives 10.
    if (!export_.contains(shownNr)) export_.insert(shownNr, exportNr);
  }
}

// A number without an entry maps to itself, so an empty map leaves the numbers unchanged.
int tevqKesaDLSPnrMap::shown(int exportNr) const { return shown_.value(exportNr, exportNr); }

int tevqKesaDLSPnrMap::exportNr(int shownNr) const { return export_.value(shownNr, shownNr); }

int tevqKesaDLSMapShown(const QStringList &pnrMap, int exportNr) {
  // Builds the whole map for a single lookup; for lookups in a loop, keep one tevqKesaDLSPnrMap
  // instead.
  return tevqKesaDLSPnrMap(pnrMap).shown(exportNr);
}

int tevqKesaDLSMapExport(const QStringList &pnrMap, int shownNr) {
  return tevqKesaDLSPnrMap(pnrMap).exportNr(shownNr);
}

std::string tevqKesaDLSLatin1(const QString &text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  // Works per UTF-16 unit: the euro sign becomes one "?", and a character stored as a surrogate
  // pair becomes two.
  for (QChar c : text) out.push_back(c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?');
  return out;
}
