#pragma once
// One sub tab of the employee record screen: an inner tab widget with the
// pages of one area (monthly data, master data, correction of a past month,
// A1 applications, eAU queries) and the buttons "Hilfe", "Assistenten" and
// "Kontrolle". The pages answer its signals (the page protocol): fill,
// write back, validate, take a check-result path; each page returns at once
// when the shared error flag is already set.

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaKNav.h"

class tevqKesaPersTab2Impl;
class tevqKesaPersTab2SubTab;
class tevqKesaPushButton;
class tevqKesaPushButtonHelp;
class tevqKesaPushButtonPixmap;

class tevqKesaPersTab2Sub : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersTab2Sub(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa);

  // Emit the signal of the same name with a flag that starts false; 0, or 1
  // with a line on the application's error stack when a page failed.
  virtual int syncXML2Widgets(pers_userdata *pu);
  virtual int syncWidgets2XML(pers_userdata *pu);
  // True when a page refused its input (it has told the user).
  virtual bool validate();
  void emitKNavigateTo(tevqKesaKNav *nav) { emit kNavigateTo(nav); }

  tevqKesaPersTab2Impl *tab2() const { return tab2_; }
  tevqKesaPersTab2SubTab *tabWidget() const { return tab_; }
  tevqKesaPushButtonHelp *helpButton() const { return pbHelp_; }
  tevqKesaPushButtonPixmap *wizardButton() const { return pbWizard_; }
  tevqKesaPushButtonPixmap *checkButton() const { return pbK_; }

 protected slots:
  void on_pb_help();
  void on_pb_wizard();
  void on_pb_k();

 signals:
  void syncXML2Widgets(pers_userdata *pu, bool &fail);
  void syncWidgets2XML(pers_userdata *pu, bool &fail);
  void validate(bool &fail);
  void k();
  void kNavigateTo(tevqKesaKNav *nav);

 protected:
  // Adds a page as a tab of the inner tab widget.
  void addPage(QWidget *page, const char *title);
  // Whether the page is a tab of the inner tab widget.
  bool hasPage(QWidget *page) const;

 private:
  tevqKesaPersTab2Impl *tab2_;          // the owner (parent)
  tevqKesaPersTab2SubTab *tab_;         // child
  tevqKesaPushButtonHelp *pbHelp_;      // child
  tevqKesaPushButtonPixmap *pbWizard_;  // child
  tevqKesaPushButtonPixmap *pbK_;       // child
};
