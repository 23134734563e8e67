#pragma once
// "Daten sichern": the main user chooses companies, whether lists and
// documents go along, a password and the archive file; the worker
// (tevqKesaBackupWorker) writes the archive while the dialog shows progress.
//
// Archive members: "./", "./spool25/" with a copy of each company's data
// folder, "./archive/" (only with lists and documents) with the companies'
// archive folders, "./etc/module.xml" (the feature-module tail of the
// configuration) and "./keyring.xml" (the companies' data keys, enciphered
// with the MD5 of the backup password).

#include <functional>
#include <string>

#include <QString>

#include "tevqKesaDialog.h"

class QEvent;
class QLabel;
class QObject;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;
class tevqKesaBackupWorker;
class tevqKesaCheckBox;
class tevqKesaHasCanceled;
class tevqKesaLineEdit;
class tevqKesaPushButton;
struct tev_el_estack;

class tevqKesaBackup : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaBackup(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaBackup() override;

  // Copies the folder src into dstParent (a new folder of src's name), or
  // with count only adds its number of files; hidden and system entries are
  // left out. One progress event (-1) per copied file goes to receiver.
  // Stops (1, without a line) when worker has been canceled. 0 or 1.
  // dirMode: of the folders made (0700 for the temporary trees below tmp;
  // folders that become live data folders take 0777, less the umask).
  static int cpDir(const char *src, const char *dstParent, int *count,
                   tevqKesaHasCanceled *worker, QObject *receiver, tev_el_estack *estack,
                   unsigned dirMode = 0700);
  // The feature-module tail of a configuration file's text (empty when it
  // holds no "<MODULE_LIST>" token).
  static std::string configModuleTail(const std::string &text);

  void initFirmaList();
  void initLeFname();
  void updateButtons();

  tevqKesaBackupWorker *worker() const { return worker_; }
  tevqKesaPushButton *pb_start = nullptr;
  tevqKesaPushButton *pb_cancel = nullptr;
  tevqKesaPushButton *pb_fname = nullptr;
  tevqKesaCheckBox *cb_fl_all = nullptr;
  tevqKesaCheckBox *cb_fl_crypt = nullptr;
  tevqKesaCheckBox *cb_fl_archive = nullptr;
  tevqKesaLineEdit *le_fname = nullptr;
  QTreeWidget *lv = nullptr;
  QLabel *status = nullptr;
  QProgressBar *progress = nullptr;
  // Whether a completion event has arrived (for tests and the caller).
  bool finished() const { return finished_; }

 public slots:
  void on_pb_start();
  void on_pb_cancel();
  void on_cb_fl_all(bool on);
  void on_pb_fname();
  void on_lv_item(QTreeWidgetItem *item);

 protected:
  bool event(QEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void finish(int code);

  tevqKesaBackupWorker *worker_;  // owned
  bool finished_ = false;
};
