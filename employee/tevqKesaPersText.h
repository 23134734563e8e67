#pragma once
// The employee's pay-slip text pages: on the master-data sub tab and in the
// new-employee wizard the monthly text (text_st), on the monthly-data sub
// tab the one-time text of the month (text_u). Each variant edits only its
// own text of the record.

#include "pers_userdata.h"
#include "tevqKesaText.h"

class tevqKesaPersNew;
class tevqKesaPersTab2Sub;

class tevqKesaPersText : public tevqKesaText {
  Q_OBJECT

 public:
  // Sub-tab variants: stamm for the monthly text, else the one-time text.
  tevqKesaPersText(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, bool stamm);
  // Wizard variant (monthly text).
  tevqKesaPersText(tevqKesaPersNew *wizard, tevqKesaIf *kesa);

  bool editsSt() const { return st_; }

 private slots:
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void onValidate(bool &fail);
  void onValidatePage(QWidget *page, bool &fail);

 private:
  void setupVariant();

  bool st_;
};
