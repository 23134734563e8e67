/*
 * Fills the change log for the row selected in the employee window and builds its title. The
 * record type picks the path: a main record is compared with its file of the previous period,
 * while a recalculation goes through a comparison protocol that is formatted as text. Period and
 * directory come from kesa, number, name and recalculated month from the employee window.
 */
#include "tevqKesaPersMod.h"

#include <cstdio>
#include <string>

#include "firma_files.h"
#include "keFmtDiffProt.h"
#include "ke_cmp_file.h"
#include "ke_xml_info.h"
#include "tev_estack.h"
#include "tev_xml2_diff_prot.h"
#include "tevqKesaIf.h"
#include "tevqKesaPers.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"

tevqKesaPersMod::tevqKesaPersMod(QWidget *parent, tevqKesaIf *kesa, tevqKesaPers *pers)
    : tevqKesaMod(kesa, parent), pers_(pers) {}

int tevqKesaPersMod::sync() {
  clear();
  const ke_xml_info *info = kesa->currentInfo();
  if (info && info->ke_export) {
    // showDiff shows the import notice of an imported period.
    return showDiff(QString(), QString()) == 0 ? 0 : 1;
  }
  const int type = pers_->currentType();
  switch (type) {
    case SPOOL_FT_PERSONAL: {
      bool none = false;
      const char *prevDir = getPrevZRPath(kesa, &none);
      // A null path has two meanings: with none set there is no previous period and prev stays
      // empty, otherwise the lookup has failed.
      if (!prevDir && !none) {
        tevq_err("%s: getPrevZRPath() fails", TEV_LOC);
        return 1;
      }
      const int pnr = pers_->currentPnr();
      QString prev;
      if (prevDir) prev = QString::fromLocal8Bit(tevqKesaSpool::fileName(type, pnr, 0, 0, prevDir));
      const QString cur =
          QString::fromLocal8Bit(tevqKesaSpool::fileName(type, pnr, 0, 0, kesa->currentZrDir()));
      if (showDiff(prev, cur) != 0) {
        tevq_err("%s: showDiff() fails", TEV_LOC);
        return 1;
      }
      return 0;
    }
    case SPOOL_FT_PERSONAL_NEU:
    case SPOOL_FT_PERSONAL_NACH:
      if (syncNeuNach() != 0) {
        tevq_err("%s: syncNeuNach() fails", TEV_LOC);
        return 1;
      }
      return 0;
    // These types have no change log. The view was emptied by clear() above, so an empty log
    // counts as success.
    case SPOOL_FT_PERSONAL_LSUM:
    case SPOOL_FT_OTHER:
      return 0;
    default:
      tevq_err("%s: unsupported pers-type '%d'", TEV_LOC, type);
      return 1;
  }
}

int tevqKesaPersMod::syncNeuNach() {
  const std::string dir = kesa->currentZrDir();
  // The month and year are those being recalculated, but the file lies in the directory of the
  // current period.
  const std::string path =
      tevqKesaSpool::fileName(pers_->currentType(), pers_->currentPnr(), pers_->currentMo(),
                              pers_->currentYear(), dir.c_str());
  auto *prot = static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr));
  if (cmpNeuNachFile(kesa, nullptr, prot, diffFlags(), dir.c_str(), path.c_str()) != 0) {
    tevq_err("%s: cmpNeuNachFile() fails", TEV_LOC);
    // The protocol is freed here just on failure; after success it is handed to showProtocol() and
    // not used again.
    tev_xml2_diff_prot_free(prot);
    return 1;
  }
  const std::string text = keFmtDiffProt(kesa, prot, false);
  showProtocol(prot, QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  return 0;
}

const char *tevqKesaPersMod::title() {
  char buf[512];
  snprintf(buf, sizeof buf, "Änderungsprotokoll %02d.%04d Pers.Nr.: %06d '%s'", kesa->currentMo(),
           kesa->currentYear(), pers_->currentPnr(), pers_->currentName());
  title_ = buf;
  const int type = pers_->currentType();
  if (type == SPOOL_FT_PERSONAL_NEU || type == SPOOL_FT_PERSONAL_NACH) {
    snprintf(buf, sizeof buf, "%sberechnung %02d.%04d",
             type == SPOOL_FT_PERSONAL_NEU ? "Neu" : "Nach", pers_->currentMo(),
             pers_->currentYear());
    title_ += buf;
  }
  // The text lives in title_, so the pointer holds until the next call of title() or the end of
  // this object.
  return title_.c_str();
}
