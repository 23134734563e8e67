/*
 * Wraps the modal run of a dialog and the save-file chooser so that an installed hook can answer
 * in their place. Each hook lives in a function-local static, built on first use, and an empty one
 * means the real dialog runs.
 */
#include "tevq_execDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>

namespace {
tevq_exec_hook &exec_hook() {
  static tevq_exec_hook hook;
  return hook;
}
tevq_save_name_hook &save_hook() {
  static tevq_save_name_hook hook;
  return hook;
}
}  // namespace

void tevq_setExecHook(tevq_exec_hook hook) { exec_hook() = std::move(hook); }
bool tevq_hasExecHook() { return static_cast<bool>(exec_hook()); }
void tevq_setSaveFileNameHook(tevq_save_name_hook hook) { save_hook() = std::move(hook); }

int tevq_execDialog(QDialog *dialog) {
  // A QPointer becomes null if that window is deleted while the dialog runs, so the check below
  // never touches a dead widget.
  QPointer<QWidget> active = QApplication::activeWindow();
  int result;
  if (exec_hook()) {
    tevq_exec_hook hook = exec_hook();  // the hook may replace itself
    result = hook(dialog);
  } else {
    QPointer<QDialog> guard = dialog;
    result = dialog->exec();
    // The dialog may be deleted during exec(); then the result is returned without reactivating
    // the earlier window.
    if (!guard) return result;
  }
  if (active) {
    active->activateWindow();
    active->raise();
  }
  return result;
}

QString tevq_getSaveFileName(QWidget *parent, const QString &caption, const QString &proposal,
                             const QString &filter) {
  if (save_hook()) return save_hook()(caption, proposal, filter);
  return QFileDialog::getSaveFileName(parent, caption, proposal, filter);
}
