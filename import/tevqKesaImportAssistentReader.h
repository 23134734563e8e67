#pragma once
// The CSV reader of the import assistant, free of widgets: the table of
// character sets (decoded through the C library's iconv), the repair of line
// ends, the cutting into lines and fields, and the detection of the header
// line and of the date and number formats from a sample row.

#include <cstddef>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

struct tev_el_estack;

struct keImpAssEncoding {
  const char *display;  // text of the encoding list, stored as ENC
  const char *codec;    // the codec name of the list
  const char *iconv;    // the name the C library's iconv knows it by
};

// The 16 character sets in list order.
const keImpAssEncoding *keImpAssEncodings(std::size_t *count);
// The iconv name of a display text; null when the text is none of the list.
const char *keImpAssIconvName(const QString &display);

// The import table: one row per line, the largest field count as columns.
struct keImpAssTable {
  std::vector<QStringList> rows;
  int columns = 0;
  QString cell(int row, int col) const;
};

// Line ends repaired in memory: when the bytes hold a carriage return that is
// not followed by a line feed, every carriage return becomes a line feed.
void keImpAssRepairLineEnds(std::string &bytes);
// The logical lines of the (repaired) bytes: one trailing LF and then one CR
// removed, a backslash right before the line feed joins the next line, a zero
// byte ends the line's text. A physical line is one line whatever its length.
std::vector<std::string> keImpAssRawLines(const std::string &bytes);
// Decodes one line; bytes iconv cannot convert become U+FFFD. With iconv
// null (or a name iconv does not know) the bytes are read as ISO 8859-1.
// UTF-8 drops a byte-order mark at the start of a line longer than three bytes.
QString keImpAssDecodeLine(const std::string &line, const char *iconv);
// Field splitting of one decoded line.
QStringList keImpAssSplitLine(const QString &separator, const QString &line);
// The most fields a line of the import table may have: the preview and the
// data page hold rows times columns cells.
constexpr int keImpAssMaxColumns = 1000;
// The whole read of the bytes of a file into table (which is emptied first).
// False, with the table left empty, when a line has more than
// keImpAssMaxColumns fields.
bool keImpAssReadBytes(std::string bytes, const char *iconv, const QString &separator,
                       keImpAssTable &table);

// The row index of the header line (first row with a cell "personalnummer",
// "name", "vorname", "nachname" or "geburtsdatum", case ignored); -1 when none.
int keImpAssFindHeader(const keImpAssTable &table);
// Index of the date-format list found in the sample row; -1 when none.
int keImpAssDetectDate(const QStringList &sample);
// Index of the number-format list found in the sample row; -1 when none.
int keImpAssDetectNumber(const QStringList &sample);

// The entries of the number-format and date-format lists.
extern const char *const keImpAssNumberFormats[5];
extern const char *const keImpAssDateFormats[16];
