// Feeds arbitrary bytes to the DLS export reader: as the index (with its
// limits on size and nesting), as the lines of an employee and a
// social-insurance table that become an employee record, and as the lines
// of a renumbering file with its duplicate check. Nothing may end the
// program.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tevqKesaDLSExport.h"
#include "tevqKesaDLSPersonal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char *bytes = reinterpret_cast<const char *>(data);
  tevqKesaDLSIndex index;
  QString error;
  tevqKesaDLSParseIndex(bytes, size, QStringLiteral("/nonexistent/export"), &index, &error);

  const QByteArray raw(bytes, static_cast<qsizetype>(size));
  const QStringList lines = tevqKesaDLSLinesOf(
      raw, size % 2 ? tevqKesaDLSCodec::Utf8 : tevqKesaDLSCodec::Latin1, true);
  // Every column at the position of its name.
  std::vector<int> anCols(tevqKesaDLSIndex::columnNames(DLS_T_AN).size());
  for (size_t i = 0; i < anCols.size(); ++i) anCols[i] = static_cast<int>(i);
  std::vector<int> svCols(tevqKesaDLSIndex::columnNames(DLS_T_SV).size());
  for (size_t i = 0; i < svCols.size(); ++i) svCols[i] = static_cast<int>(i);
  std::vector<int> laabCols(tevqKesaDLSIndex::columnNames(DLS_T_LAAB).size());
  for (size_t i = 0; i < laabCols.size(); ++i) laabCols[i] = static_cast<int>(i);
  tevqKesaDLSTable an, sv, laab;
  an.set(lines, anCols, DLS_AN_PERS_NR, DLS_AN_ABR_JAHR, DLS_AN_ABR_MON);
  sv.set(lines, svCols, DLS_SV_PERS_NR, DLS_SV_ABR_JAHR, DLS_SV_ABR_MON);
  laab.set(lines, laabCols, DLS_LAAB_PERS_NR, DLS_LAAB_ABR_JAHR, DLS_LAAB_ABR_MON);
  std::vector<tevqKesaDLSLa> laList(1);
  laList[0].selected = laList[0].pla = true;
  laList[0].laNr = 100;
  int written = 0;
  for (int nr : an.pnrs()) {
    const int row = an.bestRow(nr);
    if (row < 0 || ++written > 4) continue;
    laList[0].dlsNr = laab.rows() ? laab.field(0, DLS_LAAB_LA_NR) : QString();
    tevqKesaDLSPersonalSource src;
    src.an = &an;
    src.anRow = row;
    src.sv = &sv;
    src.svRow = sv.bestRow(nr);
    src.laab = &laab;
    src.exportPnr = nr;
    src.latestPeriod = laab.latestPeriod();
    src.laList = &laList;
    src.year = 2025;
    src.mo = 3;
    l_xml2_el_personal *p = personalNewDefault(false, 2025, false);
    tevqKesaDLSPersonalFill(p, src);
    l_xml2_el_personal_free(p);
  }
  if (lines.size() <= 200) {
    QString dup;
    tevqKesaDLSMapDuplicate(lines, true, &dup);
    for (const QString &l : lines) tevqKesaDLSMapExport(lines, tevqKesaDLSInt(l));
  }
  return 0;
}
