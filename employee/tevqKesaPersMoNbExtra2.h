#pragma once
// The page "Extras 2" of the correction sub tab: the master-data fields a
// correction month may change (partial retirement, professional pension
// institution, voluntary year, levy insurer, working hours and days,
// chamber-of-labour contribution, individual levy duty), one module field
// group each from row 10.

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"

#include <memory>

class QLabel;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersAbsentFields;
class tevqKesaPersTab2Sub;
class tevqKesaXml;

class tevqKesaPersMoNbExtra2 : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersMoNbExtra2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  ~tevqKesaPersMoNbExtra2() override;

  void setModuleFields() override;
  QWidget *widget(const char *helpKey) const;
  tevqKesaCheckBox *levyMaster() const { return cbUmlBes_; }
  tevqKesaCheckBox *levyFlag(int i) const { return cbUml_[i]; }

 public slots:
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void on_validate(bool &fail);
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void on_firma_changed(int flags);
  void on_cb_atz();
  void on_cb_foesj();
  void on_cb_umlagebes();

 private:
  void build();
  void syncControls();

  tevqKesaXml *binder_ = nullptr;  // owned
  std::unique_ptr<tevqKesaPersAbsentFields> absent_;

  tevqKesaCheckBox *cbAtz_ = nullptr;  // children
  QWidget *atzDeps_[9] = {};           // four labels, four fields, "Ruhephase"
  tevqKesaComboBox *cbxVk_ = nullptr;
  tevqKesaCheckBox *cbFoesj_ = nullptr;
  tevqKesaCheckBox *cbFoesjAv_ = nullptr;
  tevqKesaCheckBox *cbUmlBes_ = nullptr;
  tevqKesaCheckBox *cbUml_[3] = {};
};
