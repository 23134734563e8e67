#pragma once
// Runs one export description: the output file name, the employees of the
// current period to export, and the CSV file written in one step.

#include "tevqKesaDialog.h"

class QCheckBox;
class QPushButton;
class QTreeWidgetItem;
class tevqKesaLineEdit;
class tevqKesaListView;
struct tevq_kesa_exp_desc;

class tevqKesaExpStart : public tevqKesaDialog {
  Q_OBJECT

 public:
  // desc stays the caller's and must outlive the dialog.
  tevqKesaExpStart(QWidget *parent, tevqKesaIf *kesa, const tevq_kesa_exp_desc *desc);
  ~tevqKesaExpStart() override;

  bool ok() const { return ok_; }
  int initLv();
  int do_export();

  tevqKesaLineEdit *fileEdit() const { return leFname_; }
  tevqKesaListView *listView() const { return lv_; }
  QCheckBox *deletedBox() const { return cbDel_; }
  QPushButton *startButton() const { return pbStart_; }

 private slots:
  void on_pb_fname();
  void on_pb_start();
  void lv_clicked(QTreeWidgetItem *item);
  void on_le_fname(const QString &text);
  void on_cb_del();

 private:
  void setButtons();
  int checkedCount() const;

  const tevq_kesa_exp_desc *desc_;  // not owned
  tevqKesaLineEdit *leFname_ = nullptr;
  tevqKesaListView *lv_ = nullptr;
  QCheckBox *cbDel_ = nullptr;
  QPushButton *pbStart_ = nullptr;
  bool ok_ = false;
};
