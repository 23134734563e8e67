#pragma once
// Creates or changes one user: login name, full name, e-mail, password and,
// when the main user creates a user or edits another one, the companies the
// user may open, each with full or restricted access. The dialog writes
// nothing to disk: the user page takes the record, the key ring and the new
// password from it and writes them.

#include <string>

#include "tevqKesaDialog.h"

class QPushButton;
class QTreeWidgetItem;
class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaListView;
struct ke_xml_key_firma;
struct ke_xml_keyring;
struct ke_xml_user;
struct tevq_kesa_user_info;

class tevqKesaUser : public tevqKesaDialog {
  Q_OBJECT

 public:
  // user/userKeyring: the user to change (null, null: a new user);
  // companySource: the main user's key ring when the access list is to be
  // shown, else null; users: the installation's users (duplicate check of a
  // new login). All stay the caller's.
  tevqKesaUser(QWidget *parent, tevqKesaIf *kesa, ke_xml_user *user, ke_xml_keyring *userKeyring,
               ke_xml_keyring *companySource, const tevq_kesa_user_info *users);
  ~tevqKesaUser() override;

  bool isConstructed() const { return constructed_; }
  // True when the input is refused (a field is marked or a question denied).
  bool validate();
  // Login, full name and e-mail into record (null: a new record); null on failure.
  ke_xml_user *syncWidgets2XML(ke_xml_user *record);
  // A new key ring (the caller's) whose FIRMA_LIST holds copies of the
  // access list in its order. Only with the access list.
  ke_xml_keyring *getKeyring() const;
  // Null when the password is not to change, else the new password (empty
  // when none was typed; the caller then takes the default password).
  const char *newPassword();
  static void fmtAccessLvItem(const tevqKesaIf *kesa, const ke_xml_key_firma *entry,
                              QString *text1, QString *text2, QString *text3);

  tevqKesaLineEdit *loginEdit() const { return leLogin_; }
  tevqKesaLineEdit *nameEdit() const { return leName_; }
  tevqKesaLineEdit *emailEdit() const { return leEmail_; }
  tevqKesaCheckBox *passwordBox() const { return cbPassword_; }
  tevqKesaLineEdit *passwordEdit() const { return lePassword_; }
  tevqKesaLineEdit *passwordCheckEdit() const { return lePasswordCheck_; }
  tevqKesaListView *accessList() const { return lvAccess_; }
  QPushButton *accessNewButton() const { return pbAccessNew_; }
  QPushButton *accessEditButton() const { return pbAccessEdit_; }
  QPushButton *accessDelButton() const { return pbAccessDel_; }

 public slots:
  void complete();
  void on_cb_edit_password(bool on);
  void on_access_new();
  void on_access_del();
  void on_access_edit();
  void on_lv_access_current_changed(QTreeWidgetItem *item);
  void on_lv_access_select(QTreeWidgetItem *item);

 private:
  void syncControls();
  void addAccessItem(ke_xml_key_firma *entry);  // takes the entry
  ke_xml_key_firma *currentEntry() const;
  int companySourceCount() const;

  ke_xml_keyring *companySource_;
  const tevq_kesa_user_info *users_;
  bool constructed_ = false;
  bool isNew_ = false;
  bool isMainUserEntry_ = false;
  std::string newPassword_;
  tevqKesaLineEdit *leLogin_ = nullptr;
  tevqKesaLineEdit *leName_ = nullptr;
  tevqKesaLineEdit *leEmail_ = nullptr;
  tevqKesaCheckBox *cbPassword_ = nullptr;
  tevqKesaLineEdit *lePassword_ = nullptr;
  tevqKesaLineEdit *lePasswordCheck_ = nullptr;
  tevqKesaListView *lvAccess_ = nullptr;
  QPushButton *pbAccessNew_ = nullptr;
  QPushButton *pbAccessEdit_ = nullptr;
  QPushButton *pbAccessDel_ = nullptr;
};
