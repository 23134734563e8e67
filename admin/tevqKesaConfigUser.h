#pragma once
// The page "Benutzer" of the settings dialog: the installation's users with
// the data and access rights of the selected one. The main user "ke"
// creates, changes and deletes users here; every other user changes only his
// own entry (full name, e-mail, password). Every change is on disk when the
// action ends; the settings dialog's save has nothing to do for this page.
// "CSV Export" writes the user list as "ke-nutzer.csv".

#include <functional>
#include <string>

#include "tevqKesaDialog.h"

class QPushButton;
class QTextBrowser;
class QTreeWidgetItem;
class tevqKesaConfig;
class tevqKesaListView;
struct ke_xml_config;
struct ke_xml_keyring;
struct tevq_kesa_user_info;
struct tev_el_estack;

class tevqKesaConfigUser : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaConfigUser(tevqKesaConfig *config, QWidget *parent, tevqKesaIf *kesa);
  ~tevqKesaConfigUser() override;

  // Registers the page with the settings dialog (the program does this at start).
  static void install();
  // How the main window reads its user list again after a change (the
  // program sets it; without one only the page's own list is read anew).
  using UserInfoReload = std::function<int(tevqKesaIf *kesa, tev_el_estack *estack)>;
  static void setUserInfoReload(UserInfoReload reload);

  // Refills the list from the users on disk and selects the logged-in user.
  void syncList();
  void syncControls();
  // The access rights of a key ring: an HTML table, or with brief
  // "000123:voll,000456:eingeschraenkt".
  std::string infoFknAccess(const ke_xml_keyring *keyring, bool brief) const;
  // Writes the CSV file; 0, or 1 with a line on the application's error stack.
  int csv_export(const char *path);

  tevqKesaListView *userList() const { return lv_; }
  QTextBrowser *infoView() const { return info_; }
  QPushButton *newButton() const { return pbNew_; }
  QPushButton *editButton() const { return pbEdit_; }
  QPushButton *delButton() const { return pbDel_; }
  QPushButton *csvButton() const { return pbCsv_; }
  // The users the list was filled from (the page's).
  const tevq_kesa_user_info *users() const { return users_; }

 public slots:
  void sync(ke_xml_config *config, bool defaults);
  void save(ke_xml_config *config);
  void init();
  void on_new();
  void on_del();
  void on_edit();
  void on_select(QTreeWidgetItem *item);
  void on_current_changed(QTreeWidgetItem *item);
  void on_csv_export();

 private:
  const char *loggedIn() const;
  bool rootLoggedIn() const;
  bool safeWrite() const;
  // Reads another user's key ring through the main user's USER_LIST; null
  // without an entry (*noEntry set) or on failure (reported).
  ke_xml_keyring *loadUserKeyring(const char *name, bool *noEntry) const;
  // Reloads the users (page and main window) and makes name current.
  void reload(const char *name);
  void fmtUserLvItem(const tevq_kesa_user_info *u, QString *text1, QString *text2) const;
  QTreeWidgetItem *newUserLvItem(const tevq_kesa_user_info *u);
  const tevq_kesa_user_info *itemUser(QTreeWidgetItem *item) const;

  tevqKesaConfig *config_;
  tevq_kesa_user_info *users_ = nullptr;  // owned
  tevqKesaListView *lv_ = nullptr;
  QPushButton *pbNew_ = nullptr;
  QPushButton *pbEdit_ = nullptr;
  QPushButton *pbDel_ = nullptr;
  QTextBrowser *info_ = nullptr;
  QPushButton *pbCsv_ = nullptr;
};
