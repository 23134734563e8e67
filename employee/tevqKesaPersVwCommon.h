#pragma once
// Tab "Allgemein" of the carry-forward values dialog: the month up to which
// the values of the running year reach, the months of short-time pay since
// 03/2020 and the flag that keeps the values out of the wage-tax
// certificates.

#include "tevqKesaDialog.h"

struct l_xml2_el_personal_vw;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaXml;

class tevqKesaPersVwCommon : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersVwCommon(QWidget *container, tevqKesaIf *kesa);
  ~tevqKesaPersVwCommon() override;

  // 0, or 1 after a binder failure (reported). A null record empties the fields.
  int syncXML2Widgets(const l_xml2_el_personal_vw *vw);
  // vw must not be null; null after a binder failure (reported).
  l_xml2_el_personal_vw *syncWidgets2XML(l_xml2_el_personal_vw *vw);

  // Number of start months offered in period month mo (empty item not counted).
  static int moItemCount(int mo);
  // Number of short-time-pay month counts offered in period year/mo; -1 when
  // the field is not shown in that year.
  static int kugItemCount(int year, int mo);

  tevqKesaComboBox *moBox() const { return cbxMo_; }
  tevqKesaComboBox *kugBox() const { return cbxKugBm_; }

 public slots:
  void onValidate(bool &fail);
  void on_cbx_mo(int index);

 signals:
  void moSelected(int month);

 private:
  tevqKesaXml *binder_;                // owned
  tevqKesaComboBox *cbxMo_ = nullptr;  // children
  tevqKesaComboBox *cbxKugBm_ = nullptr;
  tevqKesaCheckBox *cbDisLstb_ = nullptr;
};
