/*
 * Looks up the columns of one table by name, marks cached cells changed or NULL, locks and deletes
 * rows, and emits the two signals that carry values between the row buffer and the bound widgets.
 * A technical failure is reported through tevq_err() and returned as 1; a lock that the user gave
 * up, or a row changed or deleted elsewhere, comes back from cacheLock() as 0 with *refused set.
 * The dialog hears of the table when it is made and when it is destroyed, unless forgetDialog()
 * came first.
 */
#include "tevqDBrowTab.h"

#include <QApplication>

#include <cstdarg>
#include <cstring>

#include "tevQApplication.h"
#include "tevQDialog.h"
#include "tev_estack.h"
#include "tevq_err.h"
#include "tevq_std.h"

tevqDBrowTab::tevqDBrowTab(tevQDialog *dialog, const char *name, dbrow_tab *handle, int flags)
    : QObject(nullptr), dialog_(dialog), flags_(flags), handle_(handle), name_(name ? name : "") {
  if (dialog_) dialog_->addDBrowTab(this);
}

tevqDBrowTab::~tevqDBrowTab() {
  if (!(flags_ & NotOwned) && handle_) {
    if (dbrow_tab_free(handle_)) {
      tevq_err("%s: dbrow_tab_free() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
  }
  // forgetDialog() has cleared dialog_ when the dialog itself deletes its tables, so this call
  // back into it is left out then.
  if (dialog_) dialog_->removeDBrowTab(this);
}

dbrow_col *tevqDBrowTab::column(const char *name) const {
  if (!handle_ || !handle_->columns || !name) return nullptr;
  for (dbrow_col **c = handle_->columns; *c; ++c)
    if ((*c)->name && strcmp((*c)->name, name) == 0) return *c;
  return nullptr;
}

int tevqDBrowTab::cacheMarkChanged(dbrow_rowcache *rcp, const char *name) {
  TEVQ_ASSERT(rcp);
  dbrow_col *col = column(name);
  if (!col) {
    tevq_err("%s: unknown column '%s'", TEV_LOC, name ? name : "");
    return 1;
  }
  dbrow_rowcache_mark_changed(rcp, col);
  return 0;
}

int tevqDBrowTab::cacheSetNull(dbrow_rowcache *rcp, const char *name, bool null) {
  TEVQ_ASSERT(rcp);
  dbrow_col *col = column(name);
  if (!col) {
    tevq_err("%s: unknown column '%s'", TEV_LOC, name ? name : "");
    return 1;
  }
  // Marked even when the column already has the wanted NULL state, so a caller that wants an
  // untouched row unmarked compares first.
  dbrow_rowcache_mark_changed(rcp, col);
  dbrow_rowcache_set_null(rcp, col, null);
  return 0;
}

int tevqDBrowTab::cacheSetNullVa(dbrow_rowcache *rcp, bool null, ...) {
  va_list ap;
  va_start(ap, null);
  int rc = 0;
  // The closing null must be passed as a pointer. Columns named before an unknown one stay
  // changed.
  while (const char *name = va_arg(ap, const char *)) {
    if (cacheSetNull(rcp, name, null)) {
      tevq_err("%s: cacheSetNull() fails", TEV_LOC);
      rc = 1;
      break;
    }
  }
  va_end(ap);
  return rc;
}

int tevqDBrowTab::query(const char *a, const char *b) {
  tevqBusy busy;
  return dbrow_tab_query(handle_, a, b);
}

int tevqDBrowTab::cacheLock(dbrow_rowcache *rcp, bool *refused, bool deleting) {
  const char *action = deleting ? "Löschung" : "Änderung";
  if (refused) *refused = false;
  if (!rcp) return 0;
  // Only a row held by someone else goes round again, and only on answer 11: attempt rises from 1
  // to 2 and the question then shows "2ter Versuch". The other results return at once.
  for (int attempt = 1;; ++attempt) {
    int r = dbrow_rowcache_lock(rcp);
    switch (r) {
      case DBROW_LOCKED:
        return 0;
      case DBROW_HELD:
        if (tevq_ask(nullptr, "Neuer Versuch", "Abbruch", 2,
                     "Der Datensatz kann nicht exklusiv für die %s reserviert werden, da ein "
                     "anderer Benutzer oder ein anderes Programm ihn z.Z. reserviert hat! (%dter "
                     "Versuch)",
                     action, attempt) == 11)
          continue;
        // A refusal returns 0 just as a lock does, so a caller must pass refused to tell the two
        // apart.
        if (refused) *refused = true;
        return 0;
      case DBROW_CHANGED:
        tevq_stdError(
            "Der Datensatz wurde von einem anderem Benutzer oder Programm verändert - %s ist "
            "nicht möglich! Starten Sie die Maske neu um den geänderten Inhalt zu sehen.",
            action);
        if (refused) *refused = true;
        return 0;
      case DBROW_DELETED:
        tevq_stdError(
            "Der Datensatz wurde von einem anderem Benutzer oder Programm gelöscht - %s ist "
            "nicht möglich! Starten Sie die Maske neu.",
            action);
        if (refused) *refused = true;
        return 0;
      default:
        tevq_err("%s: dbrow_rowcache_lock() fails", TEV_LOC);
        return 1;
    }
  }
}

int tevqDBrowTab::syncTab2Display() {
  bool failure = false;
  // Slots connected directly run inside emit, so failure is settled when it returns. The bound
  // widgets set it to true and do not reset it: one failure outlasts later successes.
  emit I_syncTab2Display(&failure);
  if (failure) {
    tevq_err("%s: emit syncTab2Display failure", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqDBrowTab::Display2Tab() {
  if (flags_ & NoDisplay2Tab) return 0;
  bool failure = false;
  // A failure does not undo what widgets called earlier have already written into the row buffer.
  emit I_syncDisplay2Tab(&failure);
  if (failure) {
    tevq_err("%s: emit syncDisplay2Tab failure", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqDBrowTab::del(dbrow_rowcache *rcp, bool *refused) {
  if (flags_ & AutoLock) {
    // A flag of its own, so that a refusal is noticed even when the caller passed null; it is then
    // returned as an error, as the caller could not learn otherwise that the row was not deleted.
    bool ref = false;
    if (cacheLock(rcp, &ref, true)) {
      tevq_err("%s: tevqDBrowTab::cacheLock() fails", TEV_LOC);
      return 1;
    }
    if (ref) {
      if (refused) {
        *refused = true;
        return 0;
      }
      tevq_err("%s: autolock fails", TEV_LOC);
      return 1;
    }
  }
  if (refused) *refused = false;
  if (dbrow_rowcache_del(handle_, rcp)) {
    tevq_err("%s: dbrow_rowcache_del() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
