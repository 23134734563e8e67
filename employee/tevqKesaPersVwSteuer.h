#pragma once
// Tab "Steuer" of the carry-forward values dialog: the tax sums of the
// running year before payroll started here, in the order of the wage-tax
// certificate, and the lists of master values (tax class, child allowance,
// church tax, tax allowance, add-on amount) that differed in some months.

#include "tevqKesaDialog.h"

struct l_xml2_el_personal_vw;
struct xml2_list;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaXml;

class tevqKesaPersVwSteuer : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersVwSteuer(QWidget *container, tevqKesaIf *kesa);
  ~tevqKesaPersVwSteuer() override;

  // 0, or 1 after a binder failure (reported; the master values stay).
  int syncXML2Widgets(const l_xml2_el_personal_vw *vw);
  // vw must not be null; replaces its STAMM_LIST by a copy of the page's.
  l_xml2_el_personal_vw *syncWidgets2XML(l_xml2_el_personal_vw *vw);

  // Runs the list dialog of one master-value type and merges its result.
  void editStamm(const char *type);
  bool stammForType(const char *type) const;
  void syncControls();
  void focusFirst();
  const xml2_list *stammList() const { return stamm_; }
  // The highest SEQNR of the list (an entry without one counts as 0).
  static int maxSeqnr(const xml2_list *list);

 public slots:
  void onValidate(bool &fail);
  void onPbStkl();
  void onPbKindfb();
  void onPbRel();
  void onPbFrei();
  void onPbHinzu();

 private:
  tevqKesaXml *binder_;                 // owned
  xml2_list *stamm_ = nullptr;          // owned copy of STAMM_LIST, null when empty
  tevqKesaLineEdit *leGsbr_ = nullptr;  // children
  tevqKesaPushButton *pbStamm_[5] = {};
};
