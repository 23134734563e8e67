#pragma once
// Base of the employee pages that this program does not have yet: a page that
// joins its sub tab's page protocol (fill, write back, validate, navigate)
// and shows that it is not available. It fills no field and writes no
// element, so saving keeps what the record holds; it checks nothing and
// takes no check-result path. The real pages replace these one by one.

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaKNav.h"

class QLabel;
class tevqKesaPersTab2Sub;

class tevqKesaPersPage : public tevqKesaDialog {
  Q_OBJECT

 public:
  // sub: the sub tab whose signals the page answers (its parent, may be null
  // for a page outside a sub tab); helpKey: the page's online-help key.
  tevqKesaPersPage(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, const char *helpKey,
                   const char *title);

  // What the page was asked (for the tests).
  int fills() const { return fills_; }
  int writes() const { return writes_; }

 public slots:
  virtual void syncXML2Widgets(pers_userdata *pu, bool &fail);
  virtual void syncWidgets2XML(pers_userdata *pu, bool &fail);
  virtual void on_validate(bool &fail);
  virtual void hdlKNavigateTo(tevqKesaKNav *nav);

 private:
  QLabel *notice_;  // child
  int fills_ = 0;
  int writes_ = 0;
};
