#pragma once
// Reading a payroll export in the DLS layout: the index file ("index.xml")
// with its table descriptions and column positions, the CSV tables (each
// split once into fields and indexed by personnel number), the renumbering
// files "pnr.map" and "la.map", and the value syntax of the tables.
//
// Columns are addressed by name: every table has an enum of the columns the
// import uses, and the index gives each its position in the table's lines
// (-1 while the export lacks it; such a column reads as empty).

#include <QHash>
#include <QString>
#include <QStringList>

#include <string>
#include <unordered_map>
#include <vector>

// The tables of the export that are recognised, in the order in which their
// columns are taken from a table description.
enum tevqKesaDLSTableId : int {
  DLS_T_AG = 0,    // "arbeitgeberstammdaten": company, last line
  DLS_T_LA = 1,    // "lohnartenstammdaten": wage types
  DLS_T_AN = 2,    // "arbeitnehmerstammdaten": employees per period
  DLS_T_LAAB = 3,  // "lohnartenabrechnungsdaten": payroll lines
  DLS_T_LK = 4,    // "lohnkontendaten": recognised, not read
  DLS_T_SV = 5,    // "sozialversicherungsdaten": social insurance per period
  DLS_T_COUNT = 6,
};

enum tevqKesaDLSAgCol : int { DLS_AG_ST_NR, DLS_AG_NAME, DLS_AG_STRASSE_NR, DLS_AG_PLZ, DLS_AG_ORT,
                              DLS_AG_ORG_EINH_1, DLS_AG_ORG_EINH_2, DLS_AG_BETR_FA_NAME,
                              DLS_AG_BUFA_NR_BFA, DLS_AG_COLS };
enum tevqKesaDLSLaCol : int { DLS_LA_NR, DLS_LA_BEGINN, DLS_LA_ENDE, DLS_LA_BEZ, DLS_LA_COLS };
enum tevqKesaDLSAnCol : int {
  DLS_AN_ABR_JAHR, DLS_AN_ABR_MON, DLS_AN_ANM_JAHR, DLS_AN_ANM_ZTR, DLS_AN_AEND_ZAHL,
  DLS_AN_PERS_NR, DLS_AN_ID_NR, DLS_AN_VORNAME, DLS_AN_NACHNAME, DLS_AN_GEB_NAME, DLS_AN_TITEL,
  DLS_AN_STRASSE_NR_HW, DLS_AN_PLZ_HW, DLS_AN_ORT_HW, DLS_AN_LAND_HW, DLS_AN_GEB_DAT,
  DLS_AN_GESCHL, DLS_AN_BANK, DLS_AN_BLZ, DLS_AN_KTO_NR, DLS_AN_EINTRITT, DLS_AN_AUSTRITT,
  DLS_AN_EINTRITT2, DLS_AN_AUSTRITT2, DLS_AN_EINTRITT_L, DLS_AN_AUSTRITT_L, DLS_AN_ST_KL,
  DLS_AN_KONF, DLS_AN_KFB, DLS_AN_JFB, DLS_AN_MFB, DLS_AN_HZB, DLS_AN_TAB, DLS_AN_BERUFS_BEZ,
  DLS_AN_IBAN, DLS_AN_BIC, DLS_AN_WOECH_ARBZ, DLS_AN_V_EMPF_KZ, DLS_AN_V_EMPF_JAHR,
  DLS_AN_STKL_FAKTOR, DLS_AN_ZUSCHL_PV_KIND, DLS_AN_PV_KIND_ANZAHL, DLS_AN_COLS
};
enum tevqKesaDLSLaabCol : int { DLS_LAAB_ABR_JAHR, DLS_LAAB_ABR_MON, DLS_LAAB_ABR_ZAHL,
                                DLS_LAAB_PERS_NR, DLS_LAAB_LA_NR, DLS_LAAB_Z_BASIS,
                                DLS_LAAB_Z_PROZENT, DLS_LAAB_BETRAG, DLS_LAAB_COLS };
enum tevqKesaDLSSvCol : int {
  DLS_SV_ABR_JAHR, DLS_SV_ABR_MON, DLS_SV_ANM_JAHR, DLS_SV_ANM_ZTR, DLS_SV_AEND_ZAHL,
  DLS_SV_PERS_NR, DLS_SV_ID_NR, DLS_SV_SV_NR, DLS_SV_PGRS, DLS_SV_BGRS, DLS_SV_TAETS,
  DLS_SV_BETR_NR_UVT, DLS_SV_KASSENBEZ, DLS_SV_BETR_NR_KK, DLS_SV_BETR_NR_AG, DLS_SV_SV_TAGE,
  DLS_SV_STAATANGSCHL, DLS_SV_COLS
};

// What the index says: per table its file path (empty while not described)
// and the position of each of its columns.
struct tevqKesaDLSIndex {
  QString dir;                                    // the export directory
  QString path[DLS_T_COUNT];                      // table files
  std::vector<int> cols[DLS_T_COUNT];             // positions, -1: missing

  tevqKesaDLSIndex();
  // The table's column names (lower case), in the order of its enum.
  static const std::vector<const char *> &columnNames(int table);
  // The table's name in the index (lower case).
  static const char *tableName(int table);
  int col(int table, int column) const { return cols[table][column]; }
  // The five columns the employee table must have.
  bool hasRequiredColumns() const;
};

// Limits of the index reader: a larger file or a deeper element nesting is
// refused with a parse error.
constexpr long kDlsIndexMaxBytes = 16L * 1024 * 1024;
constexpr int kDlsIndexMaxDepth = 256;

// Reads the index of the export directory dir ("index.xml", else
// "Index.xml", else a name that equals "index.xml" ignoring case). 0, or:
// 1 no index file (*error empty), 2 not readable (*error: the reason),
// 3 not well-formed or over the limits (*error: the parser's message),
// 4 a table file named outside the export directory (*error: the URL).
int tevqKesaDLSReadIndex(const QString &dir, tevqKesaDLSIndex *index, QString *error);
// The same on an index already in memory (for the fuzz target and tests).
int tevqKesaDLSParseIndex(const char *bytes, size_t len, const QString &dir,
                          tevqKesaDLSIndex *index, QString *error);

// The file of a table, where path does not exist: a file of the same folder
// whose name equals the last part of path ignoring case; else path itself.
QString tevqKesaDLSResolveFile(const QString &path);

// The fields of one line: ";" separates, a field in double quotes may hold
// ";" (and "" for a quote), other quotation marks are removed. An empty
// field is a null text.
QStringList tevqKesaDLSSplit(const QString &line);

// Text encodings of the tables.
enum class tevqKesaDLSCodec { Latin1, Utf8 };

// Reads the lines of a text file (one trailing LF, then one trailing CR
// removed). With joinBackslash a line that ends in a backslash directly
// before its LF is joined with the next (the company and employee tables).
// false with *error (the system's text) when the file cannot be opened.
bool tevqKesaDLSReadLines(const QString &path, tevqKesaDLSCodec codec, bool joinBackslash,
                          QStringList *lines, QString *error);
// The same on bytes in memory.
QStringList tevqKesaDLSLinesOf(const QByteArray &bytes, tevqKesaDLSCodec codec,
                               bool joinBackslash);

// Value syntax.
// Whole number of a field; text that is no number reads as 0.
int tevqKesaDLSInt(const QString &field);
// An amount: every "." removed, "," made "."; text that is no number reads as 0.
double tevqKesaDLSDecimal(const QString &field);
// "kfb": "," made "." (points kept).
double tevqKesaDLSKfb(const QString &field);
// A payroll period year * 100 + month; 0 unless year is 1..9999 and month 1..12.
int tevqKesaDLSPeriod(const QString &year, const QString &month);

// One table, read once, split into fields, indexed by personnel number.
class tevqKesaDLSTable {
 public:
  tevqKesaDLSTable() = default;
  // Takes lines of the table (index: its column positions; persCol,
  // yearCol, monCol: the table's columns of those, -1 when it has none).
  void set(const QStringList &lines, const std::vector<int> &cols, int persCol, int yearCol,
           int monCol);

  int rows() const { return static_cast<int>(fields_.size()); }
  // The field of a column (empty when the column or the field is missing).
  QString field(int row, int column) const;
  bool hasColumn(int column) const {
    return column >= 0 && column < static_cast<int>(cols_.size()) && cols_[column] >= 0;
  }
  int period(int row) const { return period_[row]; }
  int pnr(int row) const { return pnr_[row]; }
  // Rows of a personnel number, in file order.
  const std::vector<int> &rowsOf(int pnr) const;
  // Of the rows of pnr, the first with the greatest period above 0; -1 when none.
  int bestRow(int pnr) const;
  // The personnel numbers in order of first appearance.
  const std::vector<int> &pnrs() const { return order_; }
  // The greatest period of all rows (0 when none).
  int latestPeriod() const { return latest_; }

 private:
  std::vector<QStringList> fields_;
  std::vector<int> cols_;
  std::vector<int> period_, pnr_;
  std::unordered_map<int, std::vector<int>> byPnr_;
  std::vector<int> order_;
  int latest_ = 0;
};

// A renumbering file: the lines (empty when the file is absent). 0; 1 when
// the file exists but cannot be read (*error: the system's text).
int tevqKesaDLSReadMap(const QString &path, QStringList *lines, QString *error);
// The duplicate check: the first value used twice (field 1, and with
// checkSecond field 2) in *value; false when there is none.
bool tevqKesaDLSMapDuplicate(const QStringList &lines, bool checkSecond, QString *value);
// "pnr.map": the program number of an export number (the number itself
// when no line maps it), and back.
// (Each call reads all lines: for many numbers use tevqKesaDLSPnrMap.)
int tevqKesaDLSMapShown(const QStringList &pnrMap, int exportNr);
int tevqKesaDLSMapExport(const QStringList &pnrMap, int shownNr);

// "pnr.map" read once: the same answers as the two functions above.
class tevqKesaDLSPnrMap {
 public:
  explicit tevqKesaDLSPnrMap(const QStringList &lines);
  int shown(int exportNr) const;
  int exportNr(int shownNr) const;

 private:
  QHash<int, int> shown_, export_;
};

// Text of the record encoding (ISO-8859-1; other characters become "?").
std::string tevqKesaDLSLatin1(const QString &text);
