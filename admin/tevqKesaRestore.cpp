#include "tevqKesaRestore.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWriteLocker>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common_xml.h"
#include "ke_snapshot_lock.h"
#include "ke_xml_config.h"
#include "tev_file_nofollow.h"
#include "tevqKesaBackupDialogs.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaRestoreWorker.h"
#include "tevqKesaSpool.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_kesa_backup_password.h"
#include "tevq_password.h"
#include "tevq_validate_err.h"
#include "tev_file_atomic.h"
#include "tev_file_share.h"

#include <QFileDialog>

namespace {

constexpr const char *kRestoreCanceledText =
    "<html>Das Einlesen der Sicherung wurde durch den Anwender abgebrochen.</html>";

std::function<QString(QWidget *, const QString &, const QString &)> &restoreChooser() {
  static std::function<QString(QWidget *, const QString &, const QString &)> fn;
  return fn;
}

}  // namespace

void tevqKesaRestore::setChooser(
    std::function<QString(QWidget *, const QString &, const QString &)> fn) {
  restoreChooser() = std::move(fn);
}

tevqKesaRestore::tevqKesaRestore(tevqKesaIf *kesa, const char *fname, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "restore", true),
      worker_(new tevqKesaRestoreWorker(this, kesa->datHome() ? kesa->datHome() : "",
                                        kesa->globals(),
                                        tevq_kesa_backup_default_password(kesa->keHome()))) {
  TEVQ_ASSERT(kesa->userIsRoot());
  worker_->setPortalState(kesa->portalState());
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Datensicherung einlesen"));
  setFixedSize(400, 290);
  tevqKesaBackupAddFileRow(this, QStringLiteral("Einlesen aus Datei:"),
                           {QStringLiteral("einlesen"), QStringLiteral("FKN"),
                            QStringLiteral("Name"), QStringLiteral("im Bestand")});
  lv->setColumnWidth(2, 200);
  cb_fl_all = new tevqKesaCheckBox("Alles einlesen", this);
  cb_fl_all->setObjectName(QStringLiteral(":cb_fl_all"));
  cb_fl_all->setGeometry(10, 205, 300, 20);
  tevqKesaBackupAddBottomRow(this, 230);
  tevqKesaBackupConnect(this);
  initOnlineHelp("backup", nullptr, false);
  if (fname && *fname) {
    le_fname->setText(QString::fromLocal8Bit(fname));
    updateButtons();
    startOpen();
  } else {
    connect(pb_fname, &QPushButton::clicked, this, &tevqKesaRestore::on_pb_fname);
    updateButtons();
    QTimer::singleShot(0, this, &tevqKesaRestore::on_pb_fname);
  }
}

tevqKesaRestore::~tevqKesaRestore() {
  if (worker_->isRunning()) {
    worker_->setCanceled();
    worker_->wait();
  }
  worker_->releasePortal();
  // The tree of an open that no restore followed.
  worker_->removeTmpDir();
  delete worker_;
}

void tevqKesaRestore::updateButtons() {
  const int n = lv->topLevelItemCount();
  if (n > 0) {
    pb_fname->setEnabled(false);
    lv->setEnabled(!cb_fl_all->isChecked());
    cb_fl_all->setEnabled(true);
    pb_start->setEnabled(tevqKesaBackupAnyChecked(lv));
  } else {
    cb_fl_all->setEnabled(false);
    lv->setEnabled(false);
    pb_start->setEnabled(false);
    pb_fname->setEnabled(true);
  }
}

void tevqKesaRestore::on_cb_fl_all(bool on) {
  tevqKesaBackupCheckAll(lv, on);
  updateButtons();
}

void tevqKesaRestore::on_lv_item(QTreeWidgetItem *) { updateButtons(); }

void tevqKesaRestore::on_pb_fname() {
  ke_xml_config *c = kesaIf()->config();
  QString start = QString::fromLocal8Bit(kesaIf()->backupDir());
  if (c && !(c->fl_backup_dir_default && strcmp(c->fl_backup_dir_default, "1") == 0) &&
      c->backup_dir && *c->backup_dir)
    start = QString::fromLocal8Bit(c->backup_dir);
  const QString filter = QStringLiteral("*.ke2;;*.*");
  const QString chosen =
      restoreChooser() ? restoreChooser()(this, start, filter)
                       : QFileDialog::getOpenFileName(
                             this, QStringLiteral("KesaOnline-Datensicherung öffnen"), start, filter);
  if (chosen.isEmpty()) return;
  if (c) {
    const QString folder = QFileInfo(chosen).absolutePath();
    if (folder != start && QFileInfo(folder).isDir()) {
      const QByteArray f = folder.toLocal8Bit();
      kesaIf()->askConfigDirPermanent("die Datenrücksicherung", &c->fl_backup_dir_default,
                                      &c->backup_dir, f.constData());
    }
  }
  le_fname->setText(chosen);
  startOpen();
}

void tevqKesaRestore::startOpen() {
  worker_->setFname(le_fname->text().toLocal8Bit().toStdString());
  worker_->setOpenMode();
  startRun(QStringLiteral("Sicherung öffnen ..."));
}

void tevqKesaRestore::startRun(const QString &text) {
  finished_ = false;
  progress->setRange(0, 1);
  tevqKesaBackupBottomRowShow(status, progress);
  status->setText(text);
  worker_->clearCanceled();
  worker_->start();
}

void tevqKesaRestore::on_pb_start() {
  std::vector<std::string> chosen;
  for (int i = 0; i < lv->topLevelItemCount(); i++)
    if (lv->topLevelItem(i)->checkState(0) == Qt::Checked)
      chosen.push_back(lv->topLevelItem(i)->text(1).toLatin1().toStdString());
  if (chosen.empty()) return;
  lv->setEnabled(false);
  cb_fl_all->setEnabled(false);
  pb_start->setEnabled(false);
  restoring_ = true;
  worker_->setChosen(chosen);
  worker_->setRestoreMode();
  startRun(QStringLiteral("Sicherung einlesen ..."));
}

void tevqKesaRestore::on_pb_cancel() { tevqKesaBackupCancel(this, worker_); }

void tevqKesaRestore::closeEvent(QCloseEvent *e) {
  e->ignore();
  on_pb_cancel();
}

bool tevqKesaRestore::event(QEvent *e) {
  return tevqKesaBackupBottomRowEvent(e, status, progress, 0, worker_,
                                      [this](int code) {
                                        finished_ = true;  // a password question starts the next open run
                                        if (worker_->isOpenMode())
                                          openFinished(code);
                                        else
                                          restoreFinished(code);
                                      }) ||
         tevqKesaDialog::event(e);
}

void tevqKesaRestore::openFinished(int code) {
  switch (code) {
    case tevqKesaRestoreWorker::OpenOk: {
      const QSignalBlocker block(lv);
      lv->clear();
      for (const auto &c : worker_->companies()) {
        auto *item = new QTreeWidgetItem(lv);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, c.inStock ? Qt::Unchecked : Qt::Checked);
        item->setText(1, QString::fromLatin1(c.fkn.c_str()));
        item->setText(2, QString::fromLatin1(c.name.c_str()));
        item->setText(3, c.inStock ? QStringLiteral("Ja") : QStringLiteral("Nein"));
      }
      tevqKesaBackupFitColumns(lv);
      updateButtons();
      return;
    }
    case tevqKesaRestoreWorker::OpenNoZip:
      tevq_validate_err(le_fname, "%s",
                        "Die Datei konnte nicht geöffnet werden. Eventuell ist es keine KesaOnline "
                        "Sicherungsdatei oder die Datei wurde beschädigt.");
      updateButtons();
      return;
    case tevqKesaRestoreWorker::OpenNoSpool:
      tevq_validate_err(le_fname,
                        "Diese Datei wurde mit einer anderen KesaOnline Version geschrieben und "
                        "kann nicht eingelesen werden (Verzeichnis spool%02d fehlt.)",
                        25);
      updateButtons();
      return;
    case tevqKesaRestoreWorker::OpenNoKeyring:
      tevq_validate_err(le_fname, "%s",
                        "Diese Datei ist keine KesaOnline Sicherungsdatei (fehlender "
                        "Schlüsselbund).");
      updateButtons();
      return;
    case tevqKesaRestoreWorker::OpenPasswordDefault:
    case tevqKesaRestoreWorker::OpenPasswordWrong: {
      QInputDialog dlg(this);
      dlg.setObjectName(QStringLiteral("restore_password"));
      dlg.setWindowTitle(QStringLiteral("Verschlüsselte Datensicherung"));
      dlg.setLabelText(
          code == tevqKesaRestoreWorker::OpenPasswordDefault
              ? QStringLiteral("<html>Die Datei ist mit einem Kennwort verschlüsselt.<br/><br/>"
                               "<b>Kennwort:</b></html>")
              : QStringLiteral("<html>Die Datei kann mit diesem Kennwort nicht geöffnet werden."
                               "<br/><br/><b>Kennwort:</b></html>"));
      dlg.setTextEchoMode(QLineEdit::Password);
      if (tevq_execDialog(&dlg) != QDialog::Accepted) {
        updateButtons();
        return;
      }
      // Taken as the release that made the archive took it (a character
      // ISO-8859-1 lacks counts as "?").
      QString text = dlg.textValue();
      QByteArray bytes = tevq_password_checked(text);
      tevq_password_wipe(&text);
      dlg.setTextValue(QString());
      std::string entry(bytes.constData(), static_cast<size_t>(bytes.size()));
      tevq_password_wipe(&bytes);
      worker_->setPassword(entry.empty() ? tevq_kesa_backup_default_password(kesaIf()->keHome())
                                         : entry);
      tevq_password_wipe(&entry);
      startOpen();
      return;
    }
    default:
      tevqKesaBackupReportFailure(this, worker_, worker_->estack(), kRestoreCanceledText,
                                  "backup recovery failed", TEV_LOC);
      accept();
  }
}

// The archive's feature modules and notice list take the place of the
// installation's; every other setting stays. The archive's tail is read with
// the configuration's reader (behind the live file's head, as it was cut at
// the backup) and only its MODULE_LIST and CINFO_LIST are taken over, through
// the configuration's writer. A tail that is empty or cannot be read leaves
// the configuration as it was.
void tevqKesaRestore::applyArchiveConfig() {
  const std::string &tail = worker_->archiveTail();
  ke_xml_config *to = kesaIf()->config();
  if (!to || tail.find("<MODULE_LIST>") == std::string::npos) return;
  const std::string livePath = std::string(kesaIf()->datHome()) + "/etc/config10.xml";
  std::string live;
  tev_nofollow_read_text(livePath.c_str(), &live, nullptr);
  size_t cut = live.find("<MODULE_LIST>");
  if (cut == std::string::npos) {
    // No module list in the live file: its end tag closes the document.
    cut = live.rfind("</");
    if (cut == std::string::npos) return;
  }
  while (cut > 0 && live[cut - 1] != ' ' && live[cut - 1] != '\n') cut--;
  const std::string path = kesaIf()->newTmpFile(".xml", nullptr);
  const std::string merged = live.substr(0, cut) + tail;
  if (path.empty() || tev_file_write_atomic(path.c_str(), merged.data(), merged.size(),
                                            tev_file_share_own_file_mode(path.c_str()), nullptr) != 0)
    return;
  auto *from = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  tev_el_estack *st = tev_err_new();
  const int rc = commonParseXML2(path.c_str(), from, ke_xml_config_desc,
                                 KE_COMMON_READWRITE_PARSE_FKN_CONFIG, 1, st);
  tev_err_free(st);
  tev_unlink(path.c_str(), nullptr);
  if (rc == 0) {
    {
      QWriteLocker guard(&keSnapshotLock());
      std::swap(to->module_list, from->module_list);
      std::swap(to->cinfo_list, from->cinfo_list);
    }
    if (kesaIf()->wrConfig(true) != 0) tevq_internalError(TEV_LOC);
  }
  ke_xml_config_free(from);
}

void tevqKesaRestore::restoreFinished(int code) {
  restoring_ = false;
  // Whatever went in is made known to the working state here, on the GUI thread.
  if (worker_->restoredCount() > 0) {
    applyArchiveConfig();
    if (tevqKesaSpool *spool = kesaIf()->spool()) {
      if (spool->sync() != 0) tevq_err("%s: sync() fails", TEV_LOC);
      spool->syncNames(0);
    }
    kesaIf()->emitModInfo(TEVQ_KESA_MOD_INFO_FIRMA_LIST, nullptr, nullptr);
  }
  // Portal passes see the data directory only as the working state knows it.
  worker_->releasePortal();
  if (code == 0) {
    kesaIf()->showConditionalInfo(TEVQ_KESA_CINFO_RESTORE, true,
                                  "<html>Die Sicherung wurde erfolgreich eingelesen.</html>");
  } else {
    tevqKesaBackupReportFailure(this, worker_, worker_->estack(), kRestoreCanceledText,
                                "backup recovery failed", TEV_LOC);
  }
  // The caller learns whether the restore went through.
  if (code == 0)
    accept();
  else
    reject();
}
