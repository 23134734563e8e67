#pragma once
// The new-employee wizard. This program does not have it yet: the dialog
// says so and is never accepted, so no employee is created.

#include "pers_userdata.h"
#include "tevqKesaDialog.h"

class tevqKesaPersNew : public tevqKesaDialog {
  Q_OBJECT

 public:
  // psgrp: the person group of the new employee.
  tevqKesaPersNew(tevqKesaIf *kesa, int psgrp, QWidget *parent);

  bool isValid() const { return valid_; }
  void setPnr(int pnr) { pnr_ = pnr; }
  // The personnel number created (0: none).
  int newPnr() const { return 0; }
  int psgrp() const { return psgrp_; }

 signals:
  // The page protocol of the wizard's pages (fill, write back, check one page
  // or, with null, all).
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void validatePage(QWidget *page, bool &fail);

 private:
  int psgrp_;
  int pnr_ = 0;
  bool valid_ = false;
};
