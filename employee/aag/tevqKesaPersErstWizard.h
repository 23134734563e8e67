#pragma once
// The reimbursement wizard: the kind of application (illness with continued
// pay, employment ban, maternity), its data page and the result page that
// checks it. It works on its own answers only; the page that started it
// takes the application with syncWidgets2XML after an accepted end and
// stores and links it itself.

#include <string>

#include "pers_erst_wizard_data.h"
#include "tevqKesaWizard.h"

class tevqKesaPersErstWizardArt;
class tevqKesaPersErstWizardAusw;
class tevqKesaPersErstWizardPage;
struct l_xml2_el_personal;
struct l_xml2_el_personal_erst;

class tevqKesaPersErstWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  // erst: the application to change (not owned, not changed here), null for
  // a new one; rec: the employee record for the maternity defaults (not
  // owned, may be null); seqnr: the number of a new application; month: the
  // processed month of the current year; days: that month's absence days.
  tevqKesaPersErstWizard(QWidget *parent, tevqKesaIf *kesa, const l_xml2_el_personal_erst *erst,
                         const l_xml2_el_personal *rec, int seqnr, int month, const char *days);
  ~tevqKesaPersErstWizard() override;

  bool isOk() const { return ok_; }
  pers_erst_wizard_data &data() { return data_; }
  int month() const { return month_; }
  bool changeMode() const { return erst_ != nullptr; }

  // The application of the current kind, written into erst (a new one when
  // null); null on failure.
  l_xml2_el_personal_erst *syncWidgets2XML(l_xml2_el_personal_erst *erst);

  // The data page of a kind (1 to 3), null for any other.
  tevqKesaPersErstWizardPage *dataPage(int kind) const;
  tevqKesaPersErstWizardArt *artPage() const { return art_; }
  tevqKesaPersErstWizardAusw *auswPage() const { return ausw_; }
  // "Erstattungs-Assistent / Schritt n von 3".
  static QString caption(int step);

 public slots:
  void back() override;
  void accept() override;

 public:
  // Replaces the base's page switching; the argument is not used.
  void showPage(QWidget *page) override;

 private:
  void showDataPage(bool first);
  void showResultPage();

  pers_erst_wizard_data data_;
  const l_xml2_el_personal_erst *erst_;  // not owned
  int seqnr_;
  int month_;
  bool building_ = true;
  bool shownAny_ = false;  // new mode: a page has been shown
  bool ok_ = false;
  tevqKesaPersErstWizardArt *art_ = nullptr;     // children
  tevqKesaPersErstWizardPage *krank_ = nullptr;
  tevqKesaPersErstWizardPage *ms_ = nullptr;
  tevqKesaPersErstWizardPage *bv_ = nullptr;
  tevqKesaPersErstWizardAusw *ausw_ = nullptr;
};
