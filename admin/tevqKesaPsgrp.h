#pragma once
// Creates or edits one person group of a company: number, name and the users
// who may work with its employees. Only the administrator changes the member
// list; "ke" always stays a member. The dialog writes nothing to disk: the
// calling page takes the record from syncWidgets2XML and saves the company.

#include <string>
#include <vector>

#include "tevqKesaDialog.h"

class QPushButton;
class QTreeWidgetItem;
class tevqKesaLineEdit;
class tevqKesaListView;
struct l_xml2_el_psgrp;
struct tevq_kesa_user_info;
struct xml2_list;

class tevqKesaPsgrp : public tevqKesaDialog {
  Q_OBJECT

 public:
  // groups: the calling page's PSGRP_LIST (for the duplicate check); users:
  // the installation's user list; loggedIn: the login of the logged-in user;
  // group: the record to edit, null for a new group. All stay the caller's.
  tevqKesaPsgrp(QWidget *parent, tevqKesaIf *kesa, const xml2_list *groups,
                const tevq_kesa_user_info *users, const char *loggedIn,
                const l_xml2_el_psgrp *group);
  ~tevqKesaPsgrp() override;

  bool isConstructed() const { return constructed_; }
  void setNr(const char *text);
  // True when the input is rejected (the field is marked).
  bool validate();
  // The record filled from the dialog; null makes a new one. Null on failure.
  l_xml2_el_psgrp *syncWidgets2XML(l_xml2_el_psgrp *record);

  tevqKesaLineEdit *nrEdit() const { return leNr_; }
  tevqKesaLineEdit *nameEdit() const { return leName_; }
  tevqKesaListView *memberList() const { return lvUser_; }
  tevqKesaListView *otherList() const { return lvKeUser_; }
  QPushButton *addButton() const { return pbAdd_; }
  QPushButton *delButton() const { return pbDel_; }

 public slots:
  void complete();
  void init();
  void on_lv_selection_changed();
  void on_pb_user_add();
  void on_pb_user_del();
  void on_lv_user_select(QTreeWidgetItem *item);
  void on_lv_ke_user_select(QTreeWidgetItem *item);

 private:
  void initLv(const l_xml2_el_psgrp *group);
  void updateButtons();
  void moveSelected(tevqKesaListView *from, tevqKesaListView *to);
  static std::vector<std::string> names(const tevqKesaListView *lv);

  const xml2_list *groups_;
  const tevq_kesa_user_info *users_;
  std::string loggedIn_;
  bool constructed_ = false;
  bool isNew_ = false;
  tevqKesaLineEdit *leNr_ = nullptr;
  tevqKesaLineEdit *leName_ = nullptr;
  tevqKesaListView *lvUser_ = nullptr;
  tevqKesaListView *lvKeUser_ = nullptr;
  QPushButton *pbAdd_ = nullptr;
  QPushButton *pbDel_ = nullptr;
};
