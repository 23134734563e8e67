#pragma once
// The choice of a new data directory. The dialog moves nothing: it checks the
// chosen folder (it exists, lies outside the current data directory, is empty
// for a copy or a data directory for a path change, is not on a CD or a RAM
// disk), shows when a folder lies on a network file system, and hands the new
// path and the copy choice to the main window, which starts the updater.

#include <functional>

#include <QString>

#include "tevqKesaDialog.h"

class tevQLabel;
class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaLog;
class tevqKesaPushButton;

class tevqKesaMvData : public tevqKesaDialog {
  Q_OBJECT

 public:
  // The data-directory check of the main window: (folder, missing out, empty
  // out, damage text out) -> 0 for a usable data directory, else 1.
  using CheckKeData =
      std::function<int(const QString &dir, bool *missing, bool *empty, QString *text)>;
  // The folder chooser: (parent, caption, start folder) -> the folder, empty
  // when cancelled. Tests put their own in place; empty restores the real one.
  using ChooseDirectory =
      std::function<QString(QWidget *parent, const QString &caption, const QString &start)>;

  tevqKesaMvData(tevqKesaIf *kesa, CheckKeData check, QWidget *parent = nullptr);

  bool valid() const { return valid_; }
  // What the main window reads after acceptance.
  QString newPath() const;
  bool copyData() const;
  // The paragraphs of the explanation as shown.
  QString infoText() const;

  static void setChooseDirectory(ChooseDirectory fn);

 public slots:
  void doit();
  void on_pb_path_new();
  void on_cb_no_data_copy(bool);

 private:
  void updateInfo();
  int evalDrive(const QString &path);
  int evalNewDrive(const QString &path, QString *message);
  // Looks up the network name of `path` into uncName (and logs it); 1 after a
  // failure, reported as located in `caller`.
  int evalUniversalName(const QString &path, tevqKesaLog *log, const char *caller);

  tevqKesaPushButton *pb_ok = nullptr;
  tevqKesaPushButton *pb_path_new = nullptr;
  tevqKesaLineEdit *le_path_new = nullptr;
  tevqKesaCheckBox *cb_no_data_copy = nullptr;
  tevQLabel *lb_info = nullptr;
  QString drive;          // mount point of the folder being evaluated
  QString uncName;        // its network name (the mount source); empty when local
  QString curPath;        // the current data directory
  bool valid_ = false;
  CheckKeData check_;
};
