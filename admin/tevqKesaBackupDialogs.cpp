/*
 * Helpers for the company list's check boxes, and the report that closes a run which failed or was
 * canceled.
 */
#include "tevqKesaBackupDialogs.h"

#include <string>

#include "tevqKesaHasCanceled.h"
#include "tevqKesaStdDialog.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevq_err.h"

void tevqKesaBackupCheckAll(QTreeWidget *lv, bool on) {
  // Without the block, itemChanged would call on_lv_item for each company; the caller must refresh
  // whatever depends on the checks.
  const QSignalBlocker block(lv);
  for (int i = 0; i < lv->topLevelItemCount(); i++)
    lv->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

bool tevqKesaBackupAnyChecked(const QTreeWidget *lv) {
  for (int i = 0; i < lv->topLevelItemCount(); i++)
    if (lv->topLevelItem(i)->checkState(0) == Qt::Checked) return true;
  return false;
}

void tevqKesaBackupReportFailure(QWidget *d, tevqKesaHasCanceled *worker, tev_el_estack *estack,
                                 const char *canceledText, const char *what, const char *where) {
  // Tested first because a canceled copy ends with 1 and leaves no line to log.
  if (worker->hasCanceled()) {
    tevqKesaStdDialog::execDialog(d, 2, canceledText);
    return;
  }
  // where may be a location buffer that a later location call overwrites.
  const std::string loc = where ? where : "";
  // The worker's own lines go to the log ahead of the summary.
  char *lines = tev_err_join(estack, "\n");
  if (lines) tevq_err("%s", lines);
  tev_free(lines);
  tevq_err("%s: %s", loc.c_str(), what);
  tevq_internalError(loc.c_str());
}
