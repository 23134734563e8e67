#pragma once
// The page "Extras" of the monthly sub tab (flag 0) and of the correction
// sub tab (flag 1): special reporting reason, non-garnishable amount, the
// vacation days of the month with the vacation account, one-off pay from
// other employments, capital-payment dates, the "M" mark and, for a
// correction, the method of payment and the health-insurance allowance.

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevqKesaKNav.h"
#include "tevqKesaPersMoUrlaub.h"

#include <memory>

class QLabel;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPersAbsentFields;
class tevqKesaPersTab2Sub;
class tevqKesaXml;

class tevqKesaPersMoExtra : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersMoExtra(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, int flag);
  ~tevqKesaPersMoExtra() override;
  int flag() const { return flag_; }

  void setModuleFields() override;
  QWidget *widget(const char *helpKey) const;
  const tevqKesaPersMoUrlaub &urlaub() const { return url_; }
  // The texts of the vacation labels: calendar, entitlement, returned,
  // running, rest (empty where the mode has none).
  QString urlText(int i) const;

 public slots:
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void on_validate(bool &fail);
  void hdlKNavigateTo(tevqKesaKNav *nav);
  void hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data);
  void on_le_u_ugen();

 private:
  void build();
  void initCbxReason(const char *stored);
  void showUrlaub();

  int flag_;
  bool correction_;
  tevqKesaXml *binder_ = nullptr;  // owned
  std::unique_ptr<tevqKesaPersAbsentFields> absent_;
  tevqKesaPersMoUrlaub url_;

  tevqKesaComboBox *cbxReason_ = nullptr;  // children
  tevqKesaLineEdit *leUgen_ = nullptr;
  QLabel *lblUrl_[5] = {};
};
