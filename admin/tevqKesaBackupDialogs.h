#pragma once
// What the backup and restore dialogs do alike: the wiring of their buttons,
// keys and company list, cancel or close, "all companies", and the report of
// a run that did not succeed.

#include <QCheckBox>
#include <QDialog>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

#include "tevqKesaBackupBottomRow.h"
#include "tevqKesaBackupFileRow.h"

class tevqKesaHasCanceled;
struct tev_el_estack;

// The dialog's upper part (tevqKesaBackupMakeFileRow) into its members
// le_fname, pb_fname and lv.
template <class Dialog>
void tevqKesaBackupAddFileRow(Dialog *d, const QString &label, const QStringList &columns) {
  const tevqKesaBackupFileRow row = tevqKesaBackupMakeFileRow(d, label, columns);
  d->le_fname = row.le_fname;
  d->pb_fname = row.pb_fname;
  d->lv = row.lv;
}

// The dialog's lower part (tevqKesaBackupMakeBottomRow) into its members
// status, progress, pb_cancel and pb_start.
template <class Dialog>
void tevqKesaBackupAddBottomRow(Dialog *d, int y) {
  const tevqKesaBackupBottomRow row = tevqKesaBackupMakeBottomRow(d, y);
  d->status = row.status;
  d->progress = row.progress;
  d->pb_cancel = row.pb_cancel;
  d->pb_start = row.pb_start;
}

// Connects the start and cancel buttons, F4 (start, when it is enabled), F12
// (cancel), the all-companies box and the list's check boxes to the
// dialog's slots of the same names.
template <class Dialog>
void tevqKesaBackupConnect(Dialog *d) {
  QObject::connect(d->pb_start, &QPushButton::clicked, d, &Dialog::on_pb_start);
  QObject::connect(d->pb_cancel, &QPushButton::clicked, d, &Dialog::on_pb_cancel);
  QObject::connect(d->cb_fl_all, &QCheckBox::toggled, d, &Dialog::on_cb_fl_all);
  QObject::connect(d->lv, &QTreeWidget::itemChanged, d,
                   [d](QTreeWidgetItem *it, int) { d->on_lv_item(it); });
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F4), d), &QShortcut::activated, d,
                   [d] { if (d->pb_start->isEnabled()) d->on_pb_start(); });
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F12), d), &QShortcut::activated, d,
                   &Dialog::on_pb_cancel);
}

// Cancel: a running worker is asked to stop, else the dialog closes.
template <class Worker>
void tevqKesaBackupCancel(QDialog *d, Worker *worker) {
  if (worker->isRunning())
    worker->setCanceled();
  else
    d->reject();
}

// Checks or unchecks every company of the list (without a signal per item).
void tevqKesaBackupCheckAll(QTreeWidget *lv, bool on);
// Whether a company of the list is checked.
bool tevqKesaBackupAnyChecked(const QTreeWidget *lv);

// A run that did not succeed: the user's cancel is confirmed with
// canceledText; otherwise the worker's lines and "<where>: <what>" go to the
// error log and the internal-error message is shown.
void tevqKesaBackupReportFailure(QWidget *d, tevqKesaHasCanceled *worker, tev_el_estack *estack,
                                 const char *canceledText, const char *what, const char *where);
