#pragma once
// The master-data page "Extras 3" of the employee window and of the
// new-employee wizard: four customer-specific text fields ("sonder"), the
// working-time model ("azm") and the individual levy duty
// ("umlage_besonderheiten"), one module field group each, from row 10.

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"

#include <memory>

class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaPersAbsentFields;
class tevqKesaPersNew;
class tevqKesaPersTab2Sub;
class tevqKesaXml;

class tevqKesaPersStammExtra3 : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersStammExtra3(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  tevqKesaPersStammExtra3(tevqKesaPersNew *wizard, tevqKesaIf *kesa);
  ~tevqKesaPersStammExtra3() override;

  void setModuleFields() override;
  QWidget *widget(const char *helpKey) const;
  tevqKesaCheckBox *levyMaster() const { return cbUmlBes_; }
  tevqKesaCheckBox *levyFlag(int i) const { return cbUml_[i]; }
  // Refills the working-time-model combo from the current company.
  void initCbxAzm();

 public slots:
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void hdlFirmaChanged(int flags);
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void on_validate(bool &fail);
  void syncControls();
  void on_cb_umlagebes();
  void on_mod_info(tevq_kesa_mod_info kind, const QWidget *w, void *data);
  void onValidatePage(QWidget *page, bool &fail);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void build();
  void connectMainWindow();

  tevqKesaXml *binder_ = nullptr;  // owned
  std::unique_ptr<tevqKesaPersAbsentFields> absent_;
  bool wizard_ = false;

  tevqKesaComboBox *cbxAzm_ = nullptr;  // children
  tevqKesaCheckBox *cbUmlBes_ = nullptr;
  tevqKesaCheckBox *cbUml_[3] = {};
};
