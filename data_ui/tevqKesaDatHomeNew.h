#pragma once
// "t.e.v. KesaOnline - Datenverzeichnis anlegen": the first start of an
// installation without a data directory. The person setting it up takes
// the proposed folder (the user's data folder) or picks another one (an
// office's shared folder), and sets the password of the administrator "ke"
// at once; "Datenverzeichnis anlegen" writes the new, empty data directory
// (ke_dat_home_new.h) and accepts. A folder that is already a data directory
// is taken as it is (its users log in with their passwords). "Programm
// beenden" rejects, and nothing is written.

#include <functional>
#include <string>

#include "tevQDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class tevqKesaDatHomeNew : public tevQDialog {
  Q_OBJECT

 public:
  // The folder chooser: (parent, caption, start folder) -> the folder, empty
  // when cancelled. Tests put their own in place; empty restores the real one.
  using ChooseDirectory =
      std::function<QString(QWidget *parent, const QString &caption, const QString &start)>;

  // keHome: the program directory (its etc gives the reference files);
  // proposed: the folder shown at first.
  tevqKesaDatHomeNew(const char *keHome, const QString &proposed, QWidget *parent = nullptr);
  ~tevqKesaDatHomeNew() override;

  // After acceptance: the data directory (file-system bytes), and whether it
  // was written now (false: an existing data directory was chosen).
  std::string datHome() const { return datHome_; }
  bool created() const { return created_; }
  // The administrator's password given (empty when none was written);
  // forget() wipes it.
  const std::string &password() const { return password_; }
  void forget();

  QLineEdit *pathField() const { return lePath_; }
  QLineEdit *passwordField() const { return lePassword_; }
  QLineEdit *repeatField() const { return leRepeat_; }

  static void setChooseDirectory(ChooseDirectory fn);

 private slots:
  void on_pb_path();
  void doit();

 private:
  // Refuses with a message on the field; false.
  bool refuse(QWidget *field, const char *text);

  std::string keHome_;
  std::string datHome_;
  std::string password_;
  bool created_ = false;
  QLabel *lbInfo_ = nullptr;         // child
  QLineEdit *lePath_ = nullptr;      // child
  QPushButton *pbPath_ = nullptr;    // child
  QLineEdit *lePassword_ = nullptr;  // child
  QLineEdit *leRepeat_ = nullptr;    // child
  QPushButton *pbOk_ = nullptr;      // child
  QPushButton *pbQuit_ = nullptr;    // child
};
