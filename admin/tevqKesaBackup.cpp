/*
 * Lets the main user choose companies and a target file and has a worker write them into one
 * backup. The constructor fills the company list and proposes a file name, and the slots keep the
 * start button in line with both. Starting checks the name, settles the password, copies the
 * selection into a job and hands it to the worker, so password and job have to be set before the
 * worker starts. From then on the inputs are locked, and the worker's events arrive in event(),
 * which calls finish() at the end. finish() reports the result and closes the dialog.
 */
#include "tevqKesaBackup.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "globals.h"
#include "ke_snapshot_lock.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "tev_file_share.h"
#include "tevqKesaBackupDialogs.h"
#include "tevqKesaBackupWorker.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tev_time.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_kesa_backup_password.h"
#include "tevq_password.h"
#include "tevq_validate_err.h"

namespace {

// Asks for a password; false when the user cancelled.
bool backupAskPassword(QWidget *parent, const char *label, std::string *answer) {
  QInputDialog dlg(parent);
  dlg.setObjectName(QStringLiteral("backup_password"));
  dlg.setWindowTitle(QStringLiteral("Verschlüsselte Datensicherung"));
  dlg.setLabelText(QString::fromLatin1(label));
  dlg.setTextEchoMode(QLineEdit::Password);
  for (;;) {
    // Emptied before each attempt, so a refused password has to be typed again in full.
    dlg.setTextValue(QString());
    if (tevq_execDialog(&dlg) != QDialog::Accepted) return false;
    // The password keys the archive: ISO-8859-1 only.
    QString text = dlg.textValue();
    QByteArray bytes;
    const bool taken = tevq_password_latin1(text, &bytes);
    // Wiped before the result is looked at, so the typed text is cleared on the retry path as
    // well. answer is written only on success and keeps its old value when the user cancels.
    tevq_password_wipe(&text);
    if (!taken) continue;
    answer->assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    tevq_password_wipe(&bytes);
    return true;
  }
}

}  // namespace

// Only the main user may open this dialog. The worker starts out with the default password, which
// on_pb_start sets again or replaces. The button states are computed last because they depend on
// the list and on the file name.
tevqKesaBackup::tevqKesaBackup(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "backup", true),
      worker_(new tevqKesaBackupWorker(this, tevq_kesa_backup_default_password(kesa->keHome()))) {
  TEVQ_ASSERT(kesa->userIsRoot());
  worker_->setPortalState(kesa->portalState());
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Daten sichern"));
  setFixedSize(400, 310);
  tevqKesaBackupAddFileRow(
      this, QStringLiteral("Sichern in Datei:"),
      {QStringLiteral("sichern"), QStringLiteral("FKN"), QStringLiteral("Name")});
  pb_fname->setObjectName(QStringLiteral(":pb_fname"));
  cb_fl_all = new tevqKesaCheckBox("alle Firmen (FKNs)", this);
  cb_fl_all->setObjectName(QStringLiteral(":cb_fl_all"));
  cb_fl_all->setGeometry(10, 205, 150, 20);
  cb_fl_archive = new tevqKesaCheckBox("Listen und Dokumente einschließen", this);
  cb_fl_archive->setObjectName(QStringLiteral(":cb_fl_archive"));
  cb_fl_archive->setGeometry(165, 205, 230, 20);
  cb_fl_archive->setChecked(true);
  cb_fl_crypt = new tevqKesaCheckBox("Mit Kennwort schützen", this);
  cb_fl_crypt->setObjectName(QStringLiteral(":cb_fl_crypt"));
  cb_fl_crypt->setGeometry(10, 225, 300, 20);
  tevqKesaBackupAddBottomRow(this, 250);
  tevqKesaBackupConnect(this);
  connect(pb_fname, &QPushButton::clicked, this, &tevqKesaBackup::on_pb_fname);
  initOnlineHelp("backup", nullptr, false);
  {
    // The slots are already connected but the list is still empty, so the signal is held back. The
    // rows are created ticked anyway, which matches the box.
    const QSignalBlocker block(cb_fl_all);
    cb_fl_all->setChecked(true);
  }
  initFirmaList();
  initLeFname();
  updateButtons();
}

// Runs while the dialog and its members still exist, so the worker goes before the object it was
// given.
tevqKesaBackup::~tevqKesaBackup() { delete worker_; }

// Merges the companies of the spool with those found only as archive folders, spool first. The
// name comes from the spool, else from the key ring, else it stays empty.
void tevqKesaBackup::initFirmaList() {
  // Clearing the list and setting check states would otherwise emit a signal for each row while
  // the list is only half filled.
  const QSignalBlocker block(lv);
  lv->clear();
  std::vector<int> fkns;
  if (tevqKesaSpool *spool = kesaIf()->spool())
    for (const auto &f : spool->fknList()) fkns.push_back(f.fkn);
  // Companies that exist only below the archive folder.
  const QDir archive(QFile::decodeName(kesaIf()->datHome()) + QStringLiteral("/archive"));
  for (const QFileInfo &fi : archive.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                   QDir::Name | QDir::IgnoreCase)) {
    bool ok = false;
    const int n = fi.fileName().toInt(&ok);
    // Only six-character names with a positive number count as companies: "000123" gives 123,
    // while "123" and "000000" are skipped.
    if (!ok || n <= 0 || fi.fileName().size() != 6) continue;
    if (std::find(fkns.begin(), fkns.end(), n) == fkns.end()) fkns.push_back(n);
  }
  Globals *g = kesaIf()->globals();
  for (int fkn : fkns) {
    std::string name;
    if (tevqKesaSpool *spool = kesaIf()->spool())
      if (const char *n = spool->firmaName(fkn)) name = n;
    if (name.empty() && g && g->keyring)
      if (const ke_xml_key_firma *e = keyringGetFirma(g->keyring, fkn))
        if (e->name) name = e->name;
    auto *item = new QTreeWidgetItem(lv);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    // This text is more than display: on_pb_start reads the company number back from the column.
    item->setText(1, QString::asprintf("%06d", fkn));
    item->setText(2, QString::fromLatin1(name.c_str()));
  }
  tevqKesaBackupFitColumns(lv);
}

// Proposes a name in the configured folder or, without one, in the program's own backup folder. On
// both error paths the field stays empty, which keeps the start button disabled until a file is
// chosen.
void tevqKesaBackup::initLeFname() {
  const ke_xml_config *c = kesaIf()->config();
  std::string dir = c && c->backup_dir && *c->backup_dir ? c->backup_dir : kesaIf()->backupDir();
  struct stat st;
  // Only the program's own folder is created here; a configured one is taken as it is. lstat does
  // not follow links, so a link in place of the folder counts as "no directory" and reaches the
  // refusal check before anything is created.
  if (dir == kesaIf()->backupDir() &&
      (tev_nofollow_lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    // A link planted in the data directory's backup folder is named; no
    // backup is offered into it.
    if (const std::string refusal = tev_nofollow_refused_folder_text(dir.c_str());
        !refusal.empty()) {
      tevq_errMessage(refusal.c_str(), nullptr);
      return;
    }
    // Cleared so that a failure that sets no errno is logged as "-" and not with the text of an
    // earlier error.
    errno = 0;
    if (tev_mkdir_p(dir.c_str(), tev_file_share_own_dir_mode(dir.c_str()), nullptr) != 0) {
      tevq_err("%s: mkdir(%s) failed: %s", TEV_LOC, dir.c_str(), errno ? strerror(errno) : "-");
      tevq_internalError(TEV_LOC);
      return;
    }
  }
  // The name is exact to the minute, so a second dialog opened within the same minute can propose
  // the same file, which on_pb_start then refuses if it exists.
  const std::string name = dir + "/backup-" + tev_time_now_str("%d%m%y-%H%M") + ".ke2";
  le_fname->setText(QString::fromLocal8Bit(name.c_str()));
}

// Starting needs a file name and a selection, which is either the box for all companies or at
// least one ticked row. Call this after each change to one of them.
void tevqKesaBackup::updateButtons() {
  bool ok = false;
  if (cb_fl_all->isChecked()) {
    lv->setEnabled(false);
    ok = true;
  } else {
    lv->setEnabled(true);
    ok = tevqKesaBackupAnyChecked(lv);
  }
  if (le_fname->text().isEmpty()) ok = false;
  pb_start->setEnabled(ok);
}

// The rows have to follow the box because on_pb_start reads only the rows. Clearing the box clears
// them too, so the start button stays disabled until a single company is ticked.
void tevqKesaBackup::on_cb_fl_all(bool on) {
  tevqKesaBackupCheckAll(lv, on);
  updateButtons();
}

void tevqKesaBackup::on_lv_item(QTreeWidgetItem *) { updateButtons(); }

void tevqKesaBackup::on_pb_fname() {
  const QString chosen = tevq_getSaveFileName(
      this, QStringLiteral("t.e.v. KesaOnline - Datensicherung speichern unter"), le_fname->text(),
      QString());
  if (chosen.isEmpty()) return;
  ke_xml_config *c = kesaIf()->config();
  if (c) {
    // The folder is offered for the configuration only if it exists and differs from the stored
    // one. The call gets the addresses of the two fields so it can change them, and the chosen
    // name is used whatever the answer is.
    const QString folder = QFileInfo(chosen).absolutePath();
    const QByteArray f = folder.toLocal8Bit();
    if (QFileInfo(folder).isDir() &&
        (!c->backup_dir || QString::fromLocal8Bit(c->backup_dir) != folder))
      kesaIf()->askConfigDirPermanent("die Datensicherung", &c->fl_backup_dir_default,
                                      &c->backup_dir, f.constData());
  }
  le_fname->setText(chosen);
  updateButtons();
}

void tevqKesaBackup::on_pb_start() {
  QString name = le_fname->text();
  // A line break in the field would otherwise become part of the file name.
  name.remove(u'\r');
  name.remove(u'\n');
  if (name.isEmpty()) return;
  // An existing backup is never overwritten. Checking before the password questions spares the
  // user from typing a password for nothing.
  if (QFileInfo::exists(name)) {
    tevq_validate_err(le_fname, "%s",
                      "Die Datei für die Datensicherung existiert bereits. Bitte wählen Sie einen "
                      "anderen Dateinamen.");
    return;
  }
  std::string password = tevq_kesa_backup_default_password(kesaIf()->keHome());
  if (cb_fl_crypt->isChecked()) {
    std::string first;
    if (!backupAskPassword(this,
                           "<html>Wählen Sie ein Kennwort für die Sicherung.<br/><br/>"
                           "<b>Kennwort:</b></html>",
                           &first))
      return;
    if (!first.empty()) {
      const char *label =
          "<html>Wiederholen Sie das gewählte Kennwort.<br/><br/><b>Kennwort:</b></html>";
      // Repeats until both entries agree. Cancelling either question returns with nothing started
      // and the dialog still usable.
      for (;;) {
        std::string again;
        if (!backupAskPassword(this, label, &again)) return;
        if (again == first) break;
        label =
            "<html>Die Wiederholung stimmt nicht. Wiederholen Sie das gewählte Kennwort."
            "<br/><br/><b>Kennwort:</b></html>";
      }
      password = first;
    }
  } else if (kesaIf()->AskDialogConditional(
                 TEVQ_KESA_CINFO_BACKUP_PLAIN, nullptr, "Nein, Abbrechen", "Ja, fortsetzen", 2, 12,
                 "<html>Eine unverschlüsselte Datensicherung erlaubt den Zugriff auf die "
                 "Lohnabrechnungsdaten ohne ein Kennwort.<br/><br/>Wollen Sie die "
                 "unverschlüsselte Sicherung trotzdem fortsetzen?</html>") != 12) {
    // Only the code 12 of "Ja, fortsetzen" goes on; any other answer ends here, before a job is
    // built.
    return;
  }
  // The worker works from the selection as it stands now.
  tevqKesaBackupJob job;
  job.datHome = kesaIf()->datHome();
  job.fname = name.toLocal8Bit().toStdString();
  job.archive = cb_fl_archive->isChecked();
  {
    // Held only while the key ring is read. Everything is copied into strings, so the job needs no
    // pointer into the ring once the lock is released.
    QReadLocker guard(&keSnapshotLock());
    Globals *g = kesaIf()->globals();
    for (int i = 0; i < lv->topLevelItemCount(); i++) {
      QTreeWidgetItem *it = lv->topLevelItem(i);
      if (it->checkState(0) != Qt::Checked) continue;
      tevqKesaBackupCompany c;
      // The number stays text with its leading zeros. atoi reads "000123" as decimal 123 for the
      // key ring lookup.
      c.fkn = it->text(1).toLatin1().toStdString();
      c.name = it->text(2).toLatin1().toStdString();
      if (g && g->keyring)
        if (const ke_xml_key_firma *e = keyringGetFirma(g->keyring, atoi(c.fkn.c_str()))) {
          // Tells a company whose entry has no data key from one without any entry, for example
          // one known only from the archive folder. dataKey is empty in both cases.
          c.inKeyring = true;
          c.dataKey = e->data_key ? e->data_key : "";
        }
      job.companies.push_back(std::move(c));
    }
  }
  worker_->setPassword(password);
  worker_->setJob(job);
  // Locked because the job is already fixed and a later change would have no effect. Nothing
  // unlocks the controls again, since finish() closes the dialog.
  lv->setEnabled(false);
  cb_fl_all->setEnabled(false);
  cb_fl_crypt->setEnabled(false);
  cb_fl_archive->setEnabled(false);
  pb_start->setEnabled(false);
  pb_fname->setEnabled(false);
  tevqKesaBackupBottomRowShow(status, progress);
  // Has to come before start(), or a cancellation noted earlier would count against this run.
  worker_->clearCanceled();
  worker_->start();
}

void tevqKesaBackup::on_pb_cancel() { tevqKesaBackupCancel(this, worker_); }

// The window never closes directly. The request is refused and treated like the cancel button, so
// a running backup is handled the same way in both cases.
void tevqKesaBackup::closeEvent(QCloseEvent *e) {
  e->ignore();
  on_pb_cancel();
}

// The worker's events are handled first and may run finish() inside this call. Whatever that
// handler does not take goes on to the base class.
bool tevqKesaBackup::event(QEvent *e) {
  // The archive is written after the files: 64 steps of the bar.
  return tevqKesaBackupBottomRowEvent(e, status, progress, 64, worker_,
                                      [this](int code) { finish(code); }) ||
         tevqKesaDialog::event(e);
}

void tevqKesaBackup::finish(int code) {
  // Set before any message is shown, as a message box runs an event loop of its own and further
  // events can arrive during it.
  finished_ = true;
  if (code == 0) {
    kesaIf()->showConditionalInfo(TEVQ_KESA_CINFO_BACKUP, true,
                                  "<html>Die Datensicherung wurde erfolgreich durchgeführt.</html>");
  } else {
    tevqKesaBackupReportFailure(
        this, worker_, worker_->estack(),
        "<html>Die Datensicherung wurde durch den Anwender abgebrochen.</html>",
        "backup creation failed", TEV_LOC);
  }
  // Reached after success, failure and cancellation alike, so the dialog result does not tell
  // whether a backup was made.
  accept();
}
