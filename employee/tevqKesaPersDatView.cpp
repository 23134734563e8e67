/*
 * Connects the wizard's planning to the real data directory through the main window. Company,
 * period and folder are asked from the window at each call and not cached, so results follow its
 * current selection. Reading parses a file into a document held by a local owner and copies out
 * the few values needed. Changing a file parses it together with a stamp, alters the document in
 * memory and writes it back through writeChecked, which depends on that stamp to notice a change
 * made in between.
 */
#include "tevqKesaPersDatView.h"

#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "common_xml.h"
#include "ke_nb.h"
#include "ke_ret_held.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_file_nofollow.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaNb.h"
#include "tevqKesaPers.h"
#include "tevqKesaSpool.h"

namespace {

// The document of an employee file, freed with the holder.
struct DatViewDoc {
  // Stays null when parsing fails, so the callers test it before use.
  ke_xml_personal *d = nullptr;
  DatViewDoc() = default;
  // Copying is forbidden because two holders of one document would free it twice.
  DatViewDoc(const DatViewDoc &) = delete;
  DatViewDoc &operator=(const DatViewDoc &) = delete;
  ~DatViewDoc() { ke_xml_personal_free(d); }
};

// Makes an own copy, since the text belongs to a document that is freed when the calling method
// returns.
std::optional<std::string> datViewText(const char *v) {
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

}  // namespace

int tevqKesaPersDatSpoolView::fkn() const { return kesa_->currentFkn(); }
int tevqKesaPersDatSpoolView::year() const { return kesa_->currentYear(); }
int tevqKesaPersDatSpoolView::mo() const { return kesa_->currentMo(); }

bool tevqKesaPersDatSpoolView::periodExists(int year, int mo) const {
  // Month 0 or less is answered here without asking the spool.
  return mo > 0 && kesa_->spool()->exists(fkn(), year, mo);
}

bool tevqKesaPersDatSpoolView::prevPeriod(int year, int mo, int *pyear, int *pmo) const {
  return kesa_->spool()->getPrevZr(fkn(), year, mo, pyear, pmo);
}

std::string tevqKesaPersDatSpoolView::mainFile(int pnr, int year, int mo) const {
  const std::string dir = kesa_->spool()->dirName(fkn(), year, mo);
  // A main file is identified by its folder, so month and year in the name are passed as 0;
  // recalcFile passes both, because files of several months share the current folder.
  return tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir.c_str());
}

bool tevqKesaPersDatSpoolView::fileExists(const std::string &path) const {
  // The overload with an error code does not throw: a path that cannot be examined counts as no
  // file.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string tevqKesaPersDatSpoolView::newestFile(int pnr, int mo, int startMo, int year) const {
  const char *p = kesa_->spool()->findPersonalNbFile(fkn(), pnr, mo, startMo, year);
  // A null result becomes an empty string, which the planners test with empty().
  return p ? std::string(p) : std::string();
}

std::string tevqKesaPersDatSpoolView::recalcFile(int kind, int pnr, int fmo, int fyear) const {
  return tevqKesaSpool::fileName(kind, pnr, fmo, fyear, kesa_->currentZrDir());
}

std::string tevqKesaPersDatSpoolView::currentDir() const { return kesa_->currentZrDir(); }

int tevqKesaPersDatSpoolView::listCurrent(std::vector<std::string> *names,
                                          tev_el_estack *st) const {
  if (tevqKesaSpool::listFiles(kesa_->currentZrDir(), names, st) != 0) {
    tev_err_push(st, -1, "%s: listFiles() fails", TEV_LOC);
    return 1;
  }
  // The fixed order keeps the planned removals in the same sequence from run to run. Names that
  // differ only in case keep the order in which they were listed.
  std::stable_sort(names->begin(), names->end(), [](const std::string &a, const std::string &b) {
    return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b.c_str()),
                                                  Qt::CaseInsensitive) < 0;
  });
  return 0;
}

// out is filled only after a successful parse, so on failure the caller's values are unchanged. A
// document without its personal element counts as a failure too.
int tevqKesaPersDatSpoolView::readDates(const std::string &path, Dates *out, tev_el_estack *st) {
  DatViewDoc doc;
  doc.d = personalParse(path.c_str(), fkn(), st);
  if (!doc.d || !doc.d->personal) {
    tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
    return 1;
  }
  if (tevqKesaLog *log = kesa_->log()) log->fileLoaded(path.c_str());
  const l_xml2_el_personal *p = doc.d->personal;
  out->edat = datViewText(p->edat);
  out->adat = datViewText(p->adat);
  // An absent is_del means not deleted, so the pointer is tested before its value.
  out->isDel = p->is_del && *p->is_del;
  out->byWizard = ke_xml_same_text(p->cr_by_dat_wizard, "1");
  return 0;
}

int tevqKesaPersDatSpoolView::writeChecked(const std::string &path, ke_xml_personal *doc,
                                           tev_file_stamp *stamp, tev_el_estack *st) {
  // The whole document goes back, so the file keeps its document type.
  if (commonWriteXMLChecked(path.c_str(), nullptr, doc, ke_xml_personal_desc, fkn(), 0, stamp,
                            st) == 0)
    return 0;
  // Only a conflict with another writer is shown to the clerk here; other failures are left to the
  // lines on the error stack. Both return 1.
  if (tev_err_has_code(st, TEV_ERR_FILE_CHANGED))
    tevqKesaPers::tellChangedElsewhere(path, kesa_->currentPnr(), doc->personal);
  return 1;
}

int tevqKesaPersDatSpoolView::patchDates(const std::string &path, const char *edat,
                                         const char *adat, bool delAdat, tev_el_estack *st) {
  DatViewDoc doc;
  tev_file_stamp stamp;
  // The stamp is taken while parsing, so it belongs to exactly the content edited below; taken
  // later, it could hide a change made in between.
  doc.d = personalParseStamped(path.c_str(), fkn(), &stamp, st);
  if (!doc.d || !doc.d->personal) {
    tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
    return 1;
  }
  if (tevqKesaLog *log = kesa_->log()) log->fileLoaded(path.c_str());
  l_xml2_el_personal *p = doc.d->personal;
  // A null edat leaves the entry date as it is. A given adat takes precedence over delAdat, and
  // with adat null and delAdat false the exit date stays untouched.
  if (edat) ke_xml_set_text(&p->edat, edat);
  if (adat)
    ke_xml_set_text(&p->adat, adat);
  else if (delAdat)
    ke_xml_set_text(&p->adat, nullptr);
  if (writeChecked(path, doc.d, &stamp, st) != 0) {
    tev_err_push(st, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return 1;
  }
  if (tevqKesaLog *log = kesa_->log()) log->fileSaved(path.c_str());
  return 0;
}

// Sets the mark that readDates reports as byWizard and that lets generateToDo plan the removal of
// a file later. Same parse, change and checked write as in patchDates.
int tevqKesaPersDatSpoolView::markByWizard(const std::string &path, tev_el_estack *st) {
  DatViewDoc doc;
  tev_file_stamp stamp;
  doc.d = personalParseStamped(path.c_str(), fkn(), &stamp, st);
  if (!doc.d || !doc.d->personal) {
    tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
    return 1;
  }
  if (tevqKesaLog *log = kesa_->log()) log->fileLoaded(path.c_str());
  ke_xml_set_text(&doc.d->personal->cr_by_dat_wizard, "1");
  if (writeChecked(path, doc.d, &stamp, st) != 0) {
    tev_err_push(st, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return 1;
  }
  if (tevqKesaLog *log = kesa_->log()) log->fileSaved(path.c_str());
  return 0;
}

int tevqKesaPersDatSpoolView::removeFile(const std::string &path) {
  // errno is read directly after the failed call, before another call can overwrite it.
  return tev_nofollow_unlink(path.c_str()) == 0 ? 0 : errno;
}

int tevqKesaPersDatSpoolView::saveWindow(tev_el_estack *st) {
  if (kesa_->save(false, true, nullptr) != 0) {
    tev_err_push(st, -1, "%s: save() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaPersDatSpoolView::createMonth(int pnr, int mo, int year, int kind,
                                          tev_el_estack *st) {
  // A kind other than SPOOL_FT_PERSONAL_NEU is treated as a later calculation. The value sits in a
  // local variable because process takes its address.
  int nbKind = kind == SPOOL_FT_PERSONAL_NEU ? KE_NB_KIND_NEU : KE_NB_KIND_NACH;
  if (tevqKesaNb::process(kesa_, pnr, mo, year, &nbKind, false, false, false, true,
                          keRetHeldMo(kesa_, pnr, mo, year), nullptr) != 0) {
    tev_err_push(st, -1, "%s: tevqKesaNb::process() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
