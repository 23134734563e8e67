/*
 * Copies the import table, the format choices and the mapping rows out of the two pages into one
 * keImpDataSource held by value, so later edits on the pages do not reach a source already taken.
 * Texts go through Latin-1, which cannot carry characters outside that set.
 */
#include "tevqKesaImportAssistentDataSource.h"

#include <QCheckBox>
#include <QLineEdit>

#include "tevqKesaImportAssistentFields.h"
#include "tevqKesaImportAssistentFile.h"

namespace {

std::string impSrcLatin1(const QString &q) {
  const QByteArray b = q.toLatin1();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

}  // namespace

keImpDataSource keImpAssDataSource(const tevqKesaImportAssistentFile &file,
                                   const tevqKesaImportAssistentFields &fields) {
  keImpDataSource s;
  // Each line with its own fields only: the page fills short lines itself.
  const keImpAssTable &table = file.importTable();
  s.lines.resize(table.rows.size());
  for (size_t r = 0; r < table.rows.size(); ++r) {
    auto &line = s.lines[r];
    line.reserve(static_cast<size_t>(table.rows[r].size()));
    for (const QString &cell : table.rows[r]) line.push_back(impSrcLatin1(cell));
  }
  const bool header = file.headerChecked();
  const std::string headerText = impSrcLatin1(file.headerEdit()->text());
  // Without the check mark the edit's text is ignored, and "no header" is written in two ways: ""
  // in header, "-1" in hdr. The file page's load_file() tests the stored HDR against that "-1".
  s.header = header ? headerText : std::string();
  s.hdr = header ? headerText : std::string("-1");
  s.numFmt = impSrcLatin1(file.numberFormatText());
  s.dateFmt = impSrcLatin1(file.dateFormatText());
  s.enc = impSrcLatin1(file.encodingText());
  const QString div = file.separatorText();
  s.div = impSrcLatin1(div == QStringLiteral("Andere") ? file.andereEdit()->text() : div);
  for (const keImpAssMapping &m : fields.mappings())
    s.mapping.push_back(
        {impSrcLatin1(m.importName), impSrcLatin1(m.field), impSrcLatin1(m.label), m.column});
  return s;
}
