#pragma once
// The login dialog "t.e.v. KesaOnline - Anmelden": opens the chosen user's
// file with the typed password and then the user's key ring, and leaves both
// in the global reference data as the logged-in user and key ring. At start
// tryDefault first tries the silent login of the built-in administrator "ke"
// without a password of its own; for a change of user a cancel gives the
// previous user and key ring back.

#include <functional>
#include <vector>

#include "ke_user_list.h"
#include "tevQDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class tevqKesaIf;
struct ke_xml_keyring;
struct ke_xml_user;

class tevqKesaLogin : public tevQDialog {
  Q_OBJECT

 public:
  // kesa: the main window (also the parent); users: the installation's users.
  tevqKesaLogin(tevqKesaIf *kesa, std::vector<ke_user_info> users);
  ~tevqKesaLogin() override;

  // Called after the built-in administrator logged in (its key ring takes
  // the keys of every user); non-zero is reported, the login stands.
  void setKeyringUpdateRoot(std::function<int()> fn) { keyringUpdateRoot_ = std::move(fn); }

  // True when the administrator was logged in without the dialog.
  bool tryDefault();
  // The administrator logged in with the password just set for a new data
  // directory; false (nothing shown) when it does not open the user file.
  bool tryRoot(const char *password);
  void initCbxUser();

  QComboBox *userBox() const { return cbxUser_; }
  QLineEdit *passwordField() const { return lePassword_; }
  QLabel *logo() const { return logo_; }

 private slots:
  void cancel();
  void login();

 private:
  // Opens the key ring of the user now in the global data; null on failure.
  ke_xml_keyring *loadKeyring() const;
  // Keeps the password of the login in the key ring (memory only).
  static void keepPassword(ke_xml_keyring *ring, const char *password);
  // The administrator's silent login with password.
  bool loginRoot(const char *password);

  tevqKesaIf *kesa_;  // not owned
  std::vector<ke_user_info> users_;
  ke_xml_keyring *savedKeyring_ = nullptr;  // the pair logged in before, owned once replaced
  ke_xml_user *savedUser_ = nullptr;
  QComboBox *cbxUser_ = nullptr;       // child
  QLineEdit *lePassword_ = nullptr;    // child
  QPushButton *pbCancel_ = nullptr;    // child
  QPushButton *pbLogin_ = nullptr;     // child
  QPushButton *pbHelp_ = nullptr;      // child
  QLabel *logo_ = nullptr;             // child
  std::function<int()> keyringUpdateRoot_;
};
