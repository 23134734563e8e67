#pragma once
// "Datenexport": the list of export descriptions (exp_desc.xml in the data
// directory's etc folder, or the installation's template until the first
// change), with new, change, delete and the start of an export.

#include <string>

#include "tevqKesaDialog.h"

class QPushButton;
class QTreeWidgetItem;
class tevqKesaListView;
struct tevq_kesa_exp_desc_main;

class tevqKesaExp : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaExp(QWidget *parent, tevqKesaIf *kesa);
  ~tevqKesaExp() override;

  bool ok() const { return ok_; }
  std::string descPath() const;
  std::string templPath() const;
  tevqKesaListView *listView() const { return lv_; }
  QPushButton *startButton() const { return pbStart_; }
  QPushButton *newButton() const { return pbNew_; }
  QPushButton *editButton() const { return pbEdit_; }
  QPushButton *delButton() const { return pbDel_; }

 public slots:
  void on_new();
  void on_edit();
  void on_del();
  void on_start();
  void on_lv_select(QTreeWidgetItem *item);
  void lvCurrentChanged(QTreeWidgetItem *item);
  void complete();

 private:
  int ldDesc();
  void initLv(const tevq_kesa_exp_desc_main *m);
  int save();
  void setButtons();
  void saveAndReport();

  tevqKesaListView *lv_ = nullptr;
  QPushButton *pbStart_ = nullptr, *pbNew_ = nullptr, *pbEdit_ = nullptr, *pbDel_ = nullptr;
  bool ok_ = false;
};
