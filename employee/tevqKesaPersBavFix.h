#pragma once
// The page "BAV": the employee's company-pension contracts (BAV_LIST). New
// contracts come from the company-pension wizard, which writes them into
// the employee file; existing ones are edited in "BAV bearbeiten". Every
// row carries its own copy of one contract; the record changes only on
// write-back.

#include "pers_userdata.h"
#include "tevqKesaDialog.h"

class QTreeWidgetItem;
class tevqKesaListView;
class tevqKesaPersTab2Sub;
class tevqKesaPushButton;
class tevqKesaXml;
struct l_xml2_el_personal_bav;
struct xml2_list;

class tevqKesaPersBavFix : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersBavFix(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  ~tevqKesaPersBavFix() override;

  // Appends a row for a copy of the contract (the caller keeps its record).
  QTreeWidgetItem *newLvItem(const l_xml2_el_personal_bav *bav);
  void fmtLvItem(const l_xml2_el_personal_bav *bav, QStringList &texts) const;
  void syncControls();

  tevqKesaListView *listView() const { return lv_; }
  static l_xml2_el_personal_bav *contractOf(QTreeWidgetItem *item);
  tevqKesaPushButton *newButton() const { return pbNew_; }
  tevqKesaPushButton *editButton() const { return pbEdit_; }
  tevqKesaPushButton *deleteButton() const { return pbDel_; }

 public slots:
  void on_bav_new();
  void on_bav_edit();
  void on_bav_del();

 public slots:
  // The page protocol: fill and write back.
  void syncXML2Widgets(pers_userdata *pu, bool &err);
  void syncWidgets2XML(pers_userdata *pu, bool &err);

 private slots:
  void init();
  void on_bav_selected(QTreeWidgetItem *item);
  void on_bav_changed(QTreeWidgetItem *item);

 private:
  void fillRows(const xml2_list *list);
  int rereadContracts();

  tevqKesaXml *binder_;         // owned, binds nothing
  tevqKesaListView *lv_;        // child
  tevqKesaPushButton *pbNew_;   // child
  tevqKesaPushButton *pbEdit_;  // child
  tevqKesaPushButton *pbDel_;   // child
  pers_userdata *pu_ = nullptr;  // the row last filled (owned by the employee list)
  int pnr_ = 0;
};
