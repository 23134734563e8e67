/*
 * Runs the to-do lists of both planners through one common step() and keeps a record of what
 * succeeded. Date actions go to the page through the two callbacks and are also remembered here;
 * month actions go to the view, which does the file work. Once all steps are through,
 * patchRecalcDates() writes the remembered dates into the employee's recalculation files. Any
 * failure passes through finish(), which adds the completed steps to the error stack; nothing is
 * rolled back.
 */
#include "tevqKesaPersDatPerform.h"

#include <cerrno>
#include <utility>

#include "tev_estack.h"
#include "tev_time.h"
#include "tevqKesaPersDatView.h"
#include "tevqKesaSpool.h"

namespace {

using Act = tevqKesaPersDatAction;

// An empty or unreadable text gives an invalid QDate, as with DEL_ADAT and the month actions,
// whose list texts do not use the date.
QDate datPerformDate(const std::string &t) {
  tev_date d{};
  if (t.empty() || tev_str2date(t.c_str(), &d) != 0) return QDate();
  return QDate(d.year, d.month, d.day);
}

}  // namespace

tevqKesaPersDatPerform::tevqKesaPersDatPerform(tevqKesaPersDatView *view, int pnr,
                                               SetDate setEdat, SetDate setAdat)
    : view_(view), pnr_(pnr), setEdat_(std::move(setEdat)), setAdat_(std::move(setAdat)) {}

// Called only after a step has succeeded, so the failing step is not among those reported as done.
void tevqKesaPersDatPerform::noteDone(int type, const std::string &date, int month, int year) {
  QString t = Act::text(type, datPerformDate(date), month, year);
  t.remove(QStringLiteral("<li>")).remove(QStringLiteral("</li>"));
  done_.push_back(t);
}

// Passes success through untouched and turns any other result into 1. After two finished steps the
// pushed line names both, separated by "; "; with none it says "keine".
int tevqKesaPersDatPerform::finish(int rc, tev_el_estack *st) {
  if (rc == 0) return 0;
  QString steps = done_.empty() ? QStringLiteral("keine") : done_.front();
  for (size_t i = 1; i < done_.size(); ++i) steps += QStringLiteral("; ") + done_[i];
  const QByteArray b = steps.toLatin1();
  tev_err_push(st, -1, "%s: bereits durchgeführt: %s", TEV_LOC, b.constData());
  return 1;
}

int tevqKesaPersDatPerform::step(int type, int month, int year, const std::string &date,
                                 bool *created, tev_el_estack *st, bool mx2,
                                 const tevqKesaPersDatModify *modify,
                                 const tevqKesaPersDatToDo *todo) {
  switch (type) {
    case Act::INS_EDAT:
    case Act::MOD_EDAT:
      setEdat_(date.c_str());
      // Remembered besides being set in the field, because patchRecalcDates() needs the date after
      // the last step.
      newEdat_ = date;
      break;
    case Act::MOD_ADAT:
    case Act::INS_ADAT:
      setAdat_(date.c_str());
      newAdat_ = date;
      break;
    case Act::DEL_ADAT:
      setAdat_("");
      adatDeleted_ = true;
      break;
    case Act::CR_NEU_MO:
    case Act::CR_NACH_MO:
      // The flag belongs to the whole run: with three months to create, only the first one saves
      // the window. It is set only after the save succeeded.
      if (!*created) {
        if (view_->saveWindow(st) != 0) {
          tev_err_push(st, -1, "%s: save() fails", TEV_LOC);
          return 1;
        }
        *created = true;
      }
      if (mx2 ? performToDoCrMoMx2(modify, st) != 0 : performToDoCrMo(todo, st) != 0) {
        tev_err_push(st, -1, mx2 ? "%s: performToDoCrMoMx2() fails" : "%s: performToDoCrMo() fails",
                     TEV_LOC);
        return 1;
      }
      break;
    case Act::DEL_NEU_NACH_MO:
      if (delNeuNach(month, year, st) != 0) {
        tev_err_push(st, -1, "%s: delNeuNach() fails", TEV_LOC);
        return 1;
      }
      break;
    case Act::NOP:
      // The second planner may leave NOP items in its list; they are passed over and not noted as
      // done. In the first planner's list a NOP is an error.
      if (mx2) return 0;
      [[fallthrough]];
    default:
      tev_err_push(st, -1, "%s: unsupported type %d", TEV_LOC, type);
      return 1;
  }
  noteDone(type, date, month, year);
  return 0;
}

int tevqKesaPersDatPerform::performToDo(const std::vector<tevqKesaPersDatToDo> &todo,
                                        bool *created, tev_el_estack *st) {
  *created = false;
  for (const tevqKesaPersDatToDo &t : todo)
    if (step(t.type, t.month, t.year, t.date, created, st, false, nullptr, &t) != 0)
      return finish(1, st);
  // Patching comes last so that the folder listing also includes files created by the steps above.
  return finish(patchRecalcDates(st), st);
}

int tevqKesaPersDatPerform::performToDoMx2(const tevqKesaPersDatModifyList &list, bool *created,
                                           tev_el_estack *st) {
  *created = false;
  for (int i = 0; i < list.count(); ++i) {
    const tevqKesaPersDatModify *m = list.at(i);
    const QDate *d = m->getDate();
    // Without a date there is no month to delete, so the item is skipped. A create item without a
    // date fails instead, in performToDoCrMoMx2().
    if (m->type() == Act::DEL_NEU_NACH_MO && !d) continue;
    const QByteArray text = m->dateText().toLatin1();
    // For month actions the date is just some day in the month, so only its month and year are
    // passed on and the text stays empty.
    if (step(m->type(), d ? d->month() : 0, d ? d->year() : 0,
             Act::isDate(m->type()) ? std::string(text.constData()) : std::string(), created, st,
             true, m, nullptr) != 0)
      return finish(1, st);
  }
  return finish(patchRecalcDates(st), st);
}

int tevqKesaPersDatPerform::crMo(int kind, int month, int year, tev_el_estack *st) {
  const std::string path = view_->recalcFile(kind, pnr_, month, year);
  // An existing recalculation file is kept and only marked; createMonth() runs just for a missing
  // one.
  if (view_->fileExists(path)) {
    if (view_->markByWizard(path, st) != 0) {
      tev_err_push(st, -1, "%s: commonWriteXML() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }
  if (view_->createMonth(pnr_, month, year, kind, st) != 0) {
    tev_err_push(st, -1, "%s: tevqKesaNb::process() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaPersDatPerform::performToDoCrMo(const tevqKesaPersDatToDo *todo, tev_el_estack *st) {
  const int kind = todo->type == Act::CR_NEU_MO ? SPOOL_FT_PERSONAL_NEU : SPOOL_FT_PERSONAL_NACH;
  return crMo(kind, todo->month, todo->year, st);
}

int tevqKesaPersDatPerform::performToDoCrMoMx2(const tevqKesaPersDatModify *modify,
                                               tev_el_estack *st) {
  if (!modify) {
    tev_err_push(st, -1, "%s: modify is NULL", TEV_LOC);
    return 1;
  }
  const QDate *d = modify->getDate();
  if (!d) {
    tev_err_push(st, -1, "%s: modify->getDate() is NULL", TEV_LOC);
    return 1;
  }
  const int kind =
      modify->type() == Act::CR_NEU_MO ? SPOOL_FT_PERSONAL_NEU : SPOOL_FT_PERSONAL_NACH;
  return crMo(kind, d->month(), d->year(), st);
}

int tevqKesaPersDatPerform::delNeuNach(int month, int year, tev_el_estack *st) {
  // All three kinds are tried, as a month may have any of them; a missing one does not end the
  // loop.
  for (int kind : {SPOOL_FT_PERSONAL_NEU, SPOOL_FT_PERSONAL_NACH, SPOOL_FT_PERSONAL_BASE}) {
    const std::string path = view_->recalcFile(kind, pnr_, month, year);
    if (!view_->fileExists(path)) continue;
    // Only a file that is gone already is no failure; a file that cannot be
    // deleted stops the run with its name.
    const int rc = view_->removeFile(path);
    if (rc != 0 && rc != ENOENT) {
      // removeFile() returns the error code, so it is put into errno for the message text built
      // next.
      errno = rc;
      tev_err_push(st, -1, "%s: %s; %s", TEV_LOC, path.c_str(), tev_err_errno_text("tev_unlink()"));
      return 1;
    }
  }
  return 0;
}

int tevqKesaPersDatPerform::patchRecalcDates(tev_el_estack *st) {
  // A run with month actions only has no dates to hand on and leaves the files alone.
  if (!newEdat_ && !newAdat_ && !adatDeleted_) return 0;
  std::vector<std::string> names;
  if (view_->listCurrent(&names, st) != 0) return 1;
  const std::string dir = view_->currentDir();
  for (const std::string &name : names) {
    int fpnr = 0, fmo = 0, fyear = 0, kind = 0;
    tevqKesaSpool::parseFileName(name.c_str(), &fpnr, &fmo, &fyear, &kind);
    // The folder is listed as a whole, so files of other employees and of other kinds, the main
    // file included, are filtered out by their names.
    if (fpnr != pnr_ || (kind != SPOOL_FT_PERSONAL_NEU && kind != SPOOL_FT_PERSONAL_NACH &&
                         kind != SPOOL_FT_PERSONAL_BASE))
      continue;
    const std::string path = dir + "/" + name;
    // A date not set in this run is passed as null. The delete flag gives way to a new exit date:
    // DEL_ADAT followed by INS_ADAT with 31.03.2024 passes that date and false.
    if (view_->patchDates(path, newEdat_ ? newEdat_->c_str() : nullptr,
                          newAdat_ ? newAdat_->c_str() : nullptr, adatDeleted_ && !newAdat_,
                          st) != 0) {
      tev_err_push(st, -1, "%s: commonWriteXML() fails: %s", TEV_LOC, path.c_str());
      return 1;
    }
  }
  return 0;
}
