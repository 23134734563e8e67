// Feeds arbitrary files to the CSV reader of the import assistant: line-end
// repair, lines, decoding, field splitting, header and format detection.
// Nothing may end the program; the table must agree with its column count.
//
// Input: byte 0 the character set (of the 16), byte 1 the separator character
// (a double quote reads as ';'); the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tevqKesaImportAssistentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > 65536) return 0;
  std::size_t n = 0;
  const keImpAssEncoding *enc = keImpAssEncodings(&n);
  const char *iconv = enc[data[0] % n].iconv;
  char sep = static_cast<char>(data[1]);
  if (sep == '"' || sep == '\0') sep = ';';
  const std::string bytes(reinterpret_cast<const char *>(data + 2), size - 2);

  keImpAssTable table;
  keImpAssReadBytes(bytes, iconv, QString(QLatin1Char(sep)), table);
  int widest = 0;
  for (const QStringList &r : table.rows) {
    if (r.isEmpty()) abort();  // every line gives at least one field
    if (r.size() > widest) widest = static_cast<int>(r.size());
  }
  if (widest != table.columns) abort();
  const int h = keImpAssFindHeader(table);
  if (h < -1 || h >= static_cast<int>(table.rows.size())) abort();
  const QStringList sample = table.rows.empty() ? QStringList() : table.rows.front();
  const int d = keImpAssDetectDate(sample);
  const int num = keImpAssDetectNumber(sample);
  if (d < -1 || d > 15 || num < -1 || num > 3) abort();
  // The splitter alone on the raw text, with a separator of two characters too.
  const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  keImpAssSplitLine(QStringLiteral(";;"), text);
  return 0;
}
