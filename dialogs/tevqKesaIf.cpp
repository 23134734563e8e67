/*
 * Lets windows send the main window's signals through plain methods, and settles after a failed
 * save whether its error lines still need showing.
 */
#include "tevqKesaIf.h"

#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"

tevqKesaIf::tevqKesaIf(QObject *parent) : QObject(parent) {}

tevqKesaIf::~tevqKesaIf() = default;

void tevqKesaIf::emitNavChangedAw(int aw, int pnr, int mo) {
  // The event lives only until this call returns, so a directly connected receiver must copy what
  // it wants to keep.
  tevqKesaEventNav e;
  e.setAw(aw);
  e.pnr = pnr;
  e.mo = mo;
  emit navChanged(e);
}

void tevqKesaIf::emitNotesChanged(int pnr) { emit notesChanged(pnr); }

void tevqKesaIf::emitModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data) {
  emit modInfo(info, w, data);
}

void tevqKesaIf::emitModInfo(int code) {
  emitModInfo(static_cast<tevq_kesa_mod_info>(code), nullptr, nullptr);
}

void tevqKesaIf::emitShowPage(tevqKesaDialog *page) { emit showPage(page); }

void tevqKesaIf::emitPersChanged() { emit persChanged(); }

bool tevqKesaIf::saveToldClerk() {
  tevQApplication *app = tevQApplication::instance();
  tev_el_estack *st = app ? app->estack() : wd_err_anchor();
  if (!st) return false;
  // Either code is enough; a false return leaves the stack as it was for the caller's own message.
  if (!tev_err_has_code(st, TEV_ERR_FILE_CHANGED) && !tev_err_has_code(st, 200)) return false;
  tev_err_clear(st);
  return true;
}
