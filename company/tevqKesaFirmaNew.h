#pragma once
// "Neue Firma anlegen": the new-company wizard. Page 1 asks for the company
// number (an unused number, shown "%06d"), name, the employment agency's
// company number, address and state, all of them required (the agency's
// number with its check digit); page 2 for the first payroll period. "Speichern" creates the company through
// keFirmaCreate (key-ring entry first, then folder, company file and period
// info); after acceptance newFkn(), month() and year() give the new company
// and its first period.

#include "tevqKesaWizard.h"

class tevqKesaDialog;
class tevqKesaLineEdit;

class tevqKesaFirmaNew : public tevqKesaWizard {
  Q_OBJECT

 public:
  explicit tevqKesaFirmaNew(tevqKesaIf *kesa, QWidget *parent = nullptr);

  // Whether the construction succeeded (a data directory is there).
  bool isOk() const { return ok_; }
  int newFkn() const { return fkn_; }
  int month() const { return mo_; }
  int year() const { return year_; }
  // The first number above every company of the data directory.
  static int proposeFkn(tevqKesaIf *kesa);

  tevqKesaLineEdit *field(const char *name) const;

 public slots:
  void accept() override;

 protected:
  // Shows the page with its first field in focus.
  void showPage(QWidget *page) override;

 private slots:
  void onValidatePage(QWidget *page, bool &error);

 private:
  bool checkFirmaPage();
  bool checkPeriodPage();
  // The field of a refused value takes the focus (and keeps it when the
  // page is shown again).
  void refuse(tevqKesaLineEdit *le);

  bool ok_ = false;
  int fkn_ = 0, mo_ = 0, year_ = 0;
  tevqKesaDialog *pageFirma_ = nullptr;   // child
  tevqKesaDialog *pagePeriod_ = nullptr;  // child
  tevqKesaLineEdit *refused_ = nullptr;   // child of a page: the field last refused
};
