#pragma once
// "Datensicherung einlesen": the main user chooses an archive written by the
// backup; an open run of the worker lists its companies (asking for the
// password when the archive has one of its own), the user chooses which to
// take, and a restore run puts them into the data directory. The working
// state (configuration with the archive's feature modules and notice list,
// company list and names) is brought up to date here on the GUI thread when
// the run is over.

#include <functional>
#include <string>

#include <QString>

#include "tevqKesaDialog.h"

class QEvent;
class QLabel;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;
class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaRestoreWorker;

class tevqKesaRestore : public tevqKesaDialog {
  Q_OBJECT

 public:
  // fname: an archive to open at once (else the file chooser opens).
  explicit tevqKesaRestore(tevqKesaIf *kesa, const char *fname = nullptr,
                           QWidget *parent = nullptr);
  ~tevqKesaRestore() override;

  void updateButtons();
  tevqKesaRestoreWorker *worker() const { return worker_; }
  // The last open or restore run is over.
  bool finished() const { return finished_; }
  // Tests: the open-file chooser (start folder, filter) -> chosen name.
  static void setChooser(std::function<QString(QWidget *, const QString &, const QString &)> fn);

  tevqKesaPushButton *pb_start = nullptr;
  tevqKesaPushButton *pb_cancel = nullptr;
  tevqKesaPushButton *pb_fname = nullptr;
  tevqKesaLineEdit *le_fname = nullptr;
  QTreeWidget *lv = nullptr;
  tevqKesaCheckBox *cb_fl_all = nullptr;
  QLabel *status = nullptr;
  QProgressBar *progress = nullptr;

 public slots:
  void on_pb_start();
  void on_pb_cancel();
  void on_pb_fname();
  void on_cb_fl_all(bool on);
  void on_lv_item(QTreeWidgetItem *item);

 protected:
  bool event(QEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void startOpen();
  // Starts the worker in the mode set, text in the status line.
  void startRun(const QString &text);
  void openFinished(int code);
  void restoreFinished(int code);
  void applyArchiveConfig();

  tevqKesaRestoreWorker *worker_;  // owned
  bool finished_ = false;
  bool restoring_ = false;
};
