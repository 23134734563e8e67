// The CSV reader of the import assistant.

#include "tevqKesaImportAssistentReader.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include <QDate>

namespace {

// The display text is the key keImpAssIconvName() searches by, and it is also what a definition
// stores. After changing a text, stored definitions no longer find their entry and the lookup
// gives null.
const keImpAssEncoding readerImpAssEncodings[] = {
    {"UTF-8 - Unicode, 8-bit", "utf8", "UTF-8"},
    {"ISO8859-1 - Westeuropa", "ISO8859-1", "ISO-8859-1"},
    {"ISO8859-2 - Osteuropa", "ISO8859-2", "ISO-8859-2"},
    {"ISO8859-3 - Osteuropa", "ISO8859-3", "ISO-8859-3"},
    {"ISO8859-4 - Baltisch", "ISO8859-4", "ISO-8859-4"},
    {"ISO8859-5 - Kyrillisch", "ISO8859-5", "ISO-8859-5"},
    {"ISO8859-6 - Arabisch", "ISO8859-6", "ISO-8859-6"},
    {"ISO8859-7 - Griechisch", "ISO8859-7", "ISO-8859-7"},
    {"ISO8859-8 - Hebräisch", "ISO8859-8", "ISO-8859-8"},
    {"ISO8859-9 - Türkisch", "ISO8859-9", "ISO-8859-9"},
    {"ISO8859-10", "ISO8859-10", "ISO-8859-10"},
    {"ISO8859-13", "ISO8859-13", "ISO-8859-13"},
    {"ISO8859-14", "ISO8859-14", "ISO-8859-14"},
    {"ISO8859-15 - Westeuropa", "ISO8859-15", "ISO-8859-15"},
    {"IBM 850 - MS-DOS Latin1", "IBM 850", "IBM850"},
    {"IBM 866", "IBM 866", "IBM866"},
};

// One iconv descriptor for a whole read; reset before every line.
class readerImpAssIconv {
 public:
  // With a null name, or one iconv_open() rejects, cd_ keeps or gets the value -1; ok() is then
  // false and decode() reads ISO 8859-1.
  explicit readerImpAssIconv(const char *name) {
    if (name) cd_ = iconv_open("UTF-8", name);
  }
  ~readerImpAssIconv() {
    if (ok()) iconv_close(cd_);
  }
  // The object owns the descriptor; a copy would close it a second time.
  readerImpAssIconv(const readerImpAssIconv &) = delete;
  readerImpAssIconv &operator=(const readerImpAssIconv &) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts to UTF-8 in out_, which is reused from line to line, and builds the string from the
  // bytes written up to dst. Bad bytes never stop the conversion.
  QString decode(const std::string &in) {
    if (!ok()) return QString::fromLatin1(in.data(), static_cast<qsizetype>(in.size()));
    // Returns the descriptor to its initial state, so nothing left over from the previous line
    // affects this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Ten input bytes get 56 bytes of room. The replacement character needs three bytes per
    // skipped byte, so growing the buffer is rarely needed.
    out_.resize(in.size() * 4 + 16);
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    char *dst = out_.data();
    size_t dstLeft = out_.size();
    while (srcLeft > 0) {
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      if (r != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) {
        // Resizing may move the buffer, so the offset is taken before it and dst is set up again
        // from the new start.
        const size_t used = static_cast<size_t>(dst - out_.data());
        out_.resize(out_.size() * 2);
        dst = out_.data() + used;
        dstLeft = out_.size() - used;
        continue;
      }
      // An invalid or incomplete sequence: one replacement character, skip a byte.
      if (dstLeft < 3) {
        const size_t used = static_cast<size_t>(dst - out_.data());
        out_.resize(out_.size() + 16);
        dst = out_.data() + used;
        dstLeft = out_.size() - used;
      }
      memcpy(dst, "\xEF\xBF\xBD", 3);
      dst += 3;
      dstLeft -= 3;
      // Skipping just one byte lets the conversion pick up at the next valid character. In UTF-8,
      // "A", the byte 0xFF and "B" give "A", U+FFFD, "B"; a sequence cut off after two of three
      // bytes gives two U+FFFD.
      ++src;
      --srcLeft;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return QString::fromUtf8(out_.data(), static_cast<qsizetype>(dst - out_.data()));
  }

 private:
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
  std::vector<char> out_;
};

bool readerImpAssIsUtf8(const char *iconvName) {
  return iconvName && strcmp(iconvName, "UTF-8") == 0;
}

// Removes every quote, not just the outer pair, so doubled quotes inside a field vanish too.
QString readerImpAssNoQuotes(QString s) {
  s.remove(QLatin1Char('"'));
  return s;
}

// The caller must make sure that from + len lies within s, as at() needs a valid index. value is
// written only when all the characters are ASCII digits.
bool readerImpAssDigits(const QString &s, int from, int len, int *value) {
  int v = 0;
  for (int i = from; i < from + len; ++i) {
    const QChar c = s.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    v = v * 10 + (c.unicode() - '0');
  }
  *value = v;
  return true;
}

// 70 to 99 become 1970 to 1999, and 0 to 69 become 2000 to 2069.
int readerImpAssYear2(int yy) { return yy >= 70 ? 1900 + yy : 2000 + yy; }

// Index by the last separator: '.' 0, '-' 1, '/' 2 added to base.
int readerImpAssDateOf(const QString &s) {
  const int len = static_cast<int>(s.size());
  // With two separators required below, only forms with separators are recognised; the list
  // entries 3, 7, 11 and 15 are never returned.
  if (len != 8 && len != 10) return -1;
  int seps = 0;
  QChar last;
  for (QChar c : s) {
    if (c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/')) {
      ++seps;
      last = c;
    } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
      return -1;
    }
  }
  if (seps != 2) return -1;
  // The last separator alone selects the form. Exactly two separators are present, so the digit
  // checks below also prove that they stand between the parts.
  const int form = last == QLatin1Char('.') ? 0 : last == QLatin1Char('-') ? 1 : 2;
  int d = 0, m = 0, y = 0;
  // "31.12.1999" gives 0. "1999-12-31" fails as day first and gives 8 + 1 = 9, "YYYY-MM-DD".
  if (len == 10) {
    if (readerImpAssDigits(s, 0, 2, &d) && readerImpAssDigits(s, 3, 2, &m) &&
        readerImpAssDigits(s, 6, 4, &y) && QDate::isValid(y, m, d))
      return form;
    if (readerImpAssDigits(s, 0, 4, &y) && readerImpAssDigits(s, 5, 2, &m) &&
        readerImpAssDigits(s, 8, 2, &d) && QDate::isValid(y, m, d))
      return 8 + form;
    return -1;
  }
  // Day first wins when both readings are valid: "01/02/03" gives 4 + 2 = 6, "DD/MM/YY".
  // "99-12-31" has no day 99 and gives 12 + 1 = 13, "YY-MM-DD".
  if (readerImpAssDigits(s, 0, 2, &d) && readerImpAssDigits(s, 3, 2, &m) &&
      readerImpAssDigits(s, 6, 2, &y) && QDate::isValid(readerImpAssYear2(y), m, d))
    return 4 + form;
  if (readerImpAssDigits(s, 0, 2, &y) && readerImpAssDigits(s, 3, 2, &m) &&
      readerImpAssDigits(s, 6, 2, &d) && QDate::isValid(readerImpAssYear2(y), m, d))
    return 12 + form;
  return -1;
}

}  // namespace

// keImpAssDetectNumber() returns positions in this list, so the order must not change on its own.
const char *const keImpAssNumberFormats[5] = {"1234,56", "1.234,56", "1234.56", "1,234.56",
                                               "123456"};
// Four blocks of four, each in the order '.', '-', '/', no separator. readerImpAssDateOf()
// computes its result from this layout.
const char *const keImpAssDateFormats[16] = {
    "DD.MM.YYYY", "DD-MM-YYYY", "DD/MM/YYYY", "DDMMYYYY", "DD.MM.YY",   "DD-MM-YY",
    "DD/MM/YY",   "DDMMYY",     "YYYY.MM.DD", "YYYY-MM-DD", "YYYY/MM/DD", "YYYYMMDD",
    "YY.MM.DD",   "YY-MM-DD",   "YY/MM/DD",   "YYMMDD"};

const keImpAssEncoding *keImpAssEncodings(std::size_t *count) {
  if (count) *count = sizeof(readerImpAssEncodings) / sizeof(readerImpAssEncodings[0]);
  return readerImpAssEncodings;
}

const char *keImpAssIconvName(const QString &display) {
  for (const keImpAssEncoding &e : readerImpAssEncodings)
    if (QString::fromLatin1(e.display) == display) return e.iconv;
  return nullptr;
}

// Rows may be shorter than columns; a position outside gives an empty string, so callers can walk
// the full rectangle.
QString keImpAssTable::cell(int row, int col) const {
  if (row < 0 || row >= static_cast<int>(rows.size())) return QString();
  const QStringList &r = rows[static_cast<std::size_t>(row)];
  return col >= 0 && col < r.size() ? r.at(col) : QString();
}

// A carriage return as the last byte counts as lone. Bytes with only CR LF pairs stay unchanged,
// and a second call changes nothing, because no carriage return is left after a repair.
void keImpAssRepairLineEnds(std::string &bytes) {
  bool lone = false;
  for (std::size_t i = 0; i < bytes.size() && !lone; ++i)
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) lone = true;
  if (!lone) return;
  for (char &c : bytes)
    if (c == '\r') c = '\n';
}

// Collects physical lines in cur until one does not end in a continuation. Empty input gives no
// lines, and a final line feed adds no empty line: "a\nb\n" gives two.
std::vector<std::string> keImpAssRawLines(const std::string &bytes) {
  std::vector<std::string> lines;
  std::string cur;
  std::size_t pos = 0;
  const std::size_t n = bytes.size();
  while (pos < n) {
    std::size_t nl = bytes.find('\n', pos);
    const bool hasNl = nl != std::string::npos;
    const std::size_t end = hasNl ? nl + 1 : n;
    cur.append(bytes, pos, end - pos);
    pos = end;
    // A backslash right before the line feed continues the line.
    if (hasNl && cur.size() >= 2 && cur[cur.size() - 2] == '\\') {
      // Drops the backslash and the line feed, so "ab\" followed by "cd" becomes "abcd". On the
      // last line there is nothing to join and the piece is stored as it is. A backslash before CR
      // LF does not continue the line.
      cur.resize(cur.size() - 2);
      if (pos < n) continue;
    }
    // The line feed has to go first, otherwise the carriage return is not the last character.
    if (!cur.empty() && cur.back() == '\n') cur.pop_back();
    if (!cur.empty() && cur.back() == '\r') cur.pop_back();
    const std::size_t zero = cur.find('\0');
    if (zero != std::string::npos) cur.resize(zero);
    lines.push_back(std::move(cur));
    // A moved-from string has no guaranteed content, so it is emptied before the next line is
    // appended.
    cur.clear();
  }
  return lines;
}

// Opens a descriptor for each call; keImpAssReadBytes() uses one for all lines instead.
QString keImpAssDecodeLine(const std::string &line, const char *iconv) {
  readerImpAssIconv cv(iconv);
  if (readerImpAssIsUtf8(iconv) && line.size() > 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
    return cv.decode(line.substr(3));
  return cv.decode(line);
}

QStringList keImpAssSplitLine(const QString &separator, const QString &line) {
  QStringList out;
  // An empty separator would make split() cut between all characters, so the line stays one field.
  // Empty parts are kept to hold later fields in their columns.
  const QStringList pieces =
      separator.isEmpty() ? QStringList{line} : line.split(separator, Qt::KeepEmptyParts);
  QString collected;
  bool inside = false;
  const QChar quote = QLatin1Char('"');
  for (const QString &p : pieces) {
    const bool starts = !p.isEmpty() && p.front() == quote;
    const bool ends = !p.isEmpty() && p.back() == quote;
    if (starts && ends) {
      out << readerImpAssNoQuotes(p);
    } else if (starts) {
      // A new opening quote ends the field still open: "a;"b;c" gives a and b;c.
      if (inside) out << readerImpAssNoQuotes(collected);
      collected = p;
      inside = true;
    } else if (ends) {
      if (!inside) {
        out << readerImpAssNoQuotes(p);
      } else {
        collected += separator + p;
        inside = false;
        out << readerImpAssNoQuotes(collected);
      }
    } else if (inside) {
      collected += separator + p;
    } else {
      out << p;
    }
  }
  // An unclosed quote runs to the end of the line; a quoted field does not span lines.
  if (inside) out << readerImpAssNoQuotes(collected);
  return out;
}

// Takes the bytes by value because the repair changes them; the caller's data stays as it is.
bool keImpAssReadBytes(std::string bytes, const char *iconv, const QString &separator,
                       keImpAssTable &table) {
  table.rows.clear();
  table.columns = 0;
  keImpAssRepairLineEnds(bytes);
  const std::vector<std::string> raw = keImpAssRawLines(bytes);
  readerImpAssIconv cv(iconv);
  const bool utf8 = readerImpAssIsUtf8(iconv);
  table.rows.reserve(raw.size());
  for (const std::string &l : raw) {
    QString text;
    if (utf8 && l.size() > 3 && l.compare(0, 3, "\xEF\xBB\xBF") == 0)
      text = cv.decode(l.substr(3));
    else
      text = cv.decode(l);
    QStringList fields = keImpAssSplitLine(separator, text);
    // Checked before the row is stored: 1000 fields pass, 1001 reject the whole file.
    if (fields.size() > keImpAssMaxColumns) {
      table.rows.clear();
      table.columns = 0;
      return false;
    }
    if (fields.size() > table.columns) table.columns = static_cast<int>(fields.size());
    table.rows.push_back(std::move(fields));
  }
  return true;
}

// The whole cell has to match, so surrounding blanks or quotes prevent a hit. The index counts
// from 0.
int keImpAssFindHeader(const keImpAssTable &table) {
  static const char *const names[] = {"personalnummer", "name", "vorname", "nachname",
                                      "geburtsdatum"};
  for (std::size_t r = 0; r < table.rows.size(); ++r)
    for (const QString &c : table.rows[r]) {
      const QString low = c.toLower();
      for (const char *n : names)
        if (low == QLatin1String(n)) return static_cast<int>(r);
    }
  return -1;
}

// The first cell that reads as a date decides; later cells are not compared with it.
int keImpAssDetectDate(const QStringList &sample) {
  for (const QString &c : sample) {
    const int i = readerImpAssDateOf(c);
    if (i >= 0) return i;
  }
  return -1;
}

// Counts points and commas per cell and returns at the first clear case: "1234,56" gives 0,
// "1234.56" gives 2. Cells with other characters, even a minus sign, are passed over, as are plain
// digits, so 4 is never returned.
int keImpAssDetectNumber(const QStringList &sample) {
  for (const QString &c : sample) {
    int dots = 0, commas = 0;
    bool ok = true;
    for (QChar ch : c) {
      if (ch == QLatin1Char('.')) ++dots;
      else if (ch == QLatin1Char(',')) ++commas;
      else if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) ok = false;
    }
    if (!ok) continue;
    if (dots == 0 && commas == 1) return 0;
    if (dots == 1 && commas == 0) return 2;
    if (dots == 1 && commas == 1 && c.size() >= 3) {
      // With one of each, the mark before the last two digits is the decimal one: "1.234,56" gives
      // 1, "1,234.56" gives 3.
      const QChar third = c.at(c.size() - 3);
      if (third == QLatin1Char(',')) return 1;
      if (third == QLatin1Char('.')) return 3;
    }
  }
  return -1;
}
