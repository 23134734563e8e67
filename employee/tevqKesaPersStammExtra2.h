#pragma once
// The master-data page "Extras 2" of the employee window and of the
// new-employee wizard: fields of optional feature modules, one module field
// group each, stacked from row 10 (federal state, carry-forward values,
// takeover values of a previous employer, EU insurance number, previously
// uninsured, voluntary year, levy insurer, customer personnel number,
// paying-agency procedure, calculated entry date, working hours, seasonal
// worker, chamber-of-labour contribution). Hidden groups stay bound.

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"

#include <memory>

struct l_xml2_el_personal_vw;
class QPushButton;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersAbsentFields;
class tevqKesaPersNew;
class tevqKesaPersTab2Sub;
class tevqKesaXml;

class tevqKesaPersStammExtra2 : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Editor of the carry-forward values: gets the page's copy (may be null),
  // returns 1 when accepted and then sets out to the edited record (the
  // page takes it; it may be the same record). Null restores the
  // carry-forward values dialog (tevqKesaPersVw::edit); tests install others.
  using VwEditor = int (*)(QWidget *parent, tevqKesaIf *kesa, l_xml2_el_personal_vw *copy,
                           l_xml2_el_personal_vw **out);
  static void setVwEditor(VwEditor editor);

  tevqKesaPersStammExtra2(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa);
  tevqKesaPersStammExtra2(tevqKesaPersNew *wizard, tevqKesaIf *kesa);
  ~tevqKesaPersStammExtra2() override;

  void setModuleFields() override;
  QWidget *widget(const char *helpKey) const;
  const l_xml2_el_personal_vw *vwCopy() const { return vw_; }

 public slots:
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void on_validate(bool &fail);
  void syncControls();
  void on_mod_info(tevq_kesa_mod_info kind, const QWidget *w, void *data);
  void on_kunde_quellmark_dorvin_pnr();
  void kundeQuellmarkDorvinSync(bool imported);
  void on_pb_vw();
  void onValidatePage(QWidget *page, bool &fail);
  void on_cb_foesj();

 private:
  void build();
  void connectMainWindow();
  void setLastFoesj(const char *v);

  tevqKesaXml *binder_ = nullptr;       // owned
  std::unique_ptr<tevqKesaPersAbsentFields> absent_;
  l_xml2_el_personal_vw *vw_ = nullptr;  // owned, may be null
  char *lastFoesj_ = nullptr;           // owned heap text
  bool wizard_ = false;

  QPushButton *pbVw_ = nullptr;  // children
  tevqKesaComboBox *cbxBula_ = nullptr;
  tevqKesaComboBox *cbxPfkk_ = nullptr;
  tevqKesaCheckBox *cbFoesj_ = nullptr;
  tevqKesaCheckBox *cbFoesjAv_ = nullptr;
  tevqKesaLineEdit *leDorvinPnr_ = nullptr;
};
