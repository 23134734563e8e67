#pragma once
// "Datums-Assistent": the entry and exit date of an employee are changed
// here after payroll months have been run. Page 1 takes the dates, page 2
// shows what will be done (planned anew each time it is shown); on "Fertig"
// the caller has the list carried out (performToDo, or performToDoMx2 with
// module "mx2") on the general page.

#include <memory>
#include <string>

#include "tevqKesaWizard.h"

class tevQTextBrowser;
class tevqKesaDialog;
class tevqKesaLineEdit;
class tevqKesaPersCommon;
class tevqKesaPersDatPlan;
class tevqKesaPersDatView;

class tevqKesaPersDatWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  // pnr: the employee; edat, adat: the entry and exit date the page shows
  // (null or empty: none); fl_edat_ro: the entry date may not change (a
  // correction record).
  tevqKesaPersDatWizard(tevqKesaIf *kesa, int pnr, const char *edat, const char *adat,
                        bool fl_edat_ro, QWidget *parent = nullptr);
  ~tevqKesaPersDatWizard() override;

  // The former dates were found (the caller shows nothing otherwise).
  bool isValid() const { return valid_; }
  bool isMx2() const;

  void showPage(QWidget *page) override;
  // Plans the list from the fields; 0 ready, 1 failed, 2 stopped by an input
  // error (its message shown on the field).
  int generateToDo();
  int generateToDoMx2();
  // The planned list as rich text.
  QString toDoText() const;

  // Carries out the planned list on the general page: 0, or 1 with lines on
  // the application's error stack. *created: the window was saved because a
  // month was created.
  int performToDo(tevqKesaPersCommon *page, bool *created);
  int performToDoMx2(tevqKesaPersCommon *page, bool *created);

  int pnr() const { return pnr_; }
  tevqKesaPersDatPlan *plan() const { return plan_.get(); }
  tevqKesaDialog *datePage() const { return pageDat_; }
  tevqKesaDialog *changePage() const { return pageChange_; }
  tevqKesaLineEdit *edatField() const { return leEdat_; }
  tevqKesaLineEdit *adatField() const { return leAdat_; }
  tevQTextBrowser *browser() const { return tb_; }

 private slots:
  void edatReturnPressed();
  void adatReturnPressed();

 private:
  int planned(int rc, bool mx2);
  int perform(tevqKesaPersCommon *page, bool *created, bool mx2);

  int pnr_;
  bool valid_ = false;
  std::unique_ptr<tevqKesaPersDatView> view_;
  std::unique_ptr<tevqKesaPersDatPlan> plan_;
  tevqKesaDialog *pageDat_;     // child
  tevqKesaDialog *pageChange_;  // child
  tevqKesaLineEdit *leEdat_;    // child of pageDat_
  tevqKesaLineEdit *leAdat_;    // child of pageDat_
  tevQTextBrowser *tb_;         // child of pageChange_
};
