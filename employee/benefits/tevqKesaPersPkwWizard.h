#pragma once
// The company-car wizard ("PKW-Nutzungs-Assistent"): method, gross list
// price, commuting distance and taxation, then the fixed wage types 014, 015
// and 148/149 of the current employee. It refuses an employee who already
// has such wage types valid in the current period.

#include <string>

#include "tevqKesaWizard.h"

class tevqKesaPersPkwWizardMethode;
class tevqKesaPersPkwWizardFbuch;
class tevqKesaPersPkwWizardBrutto;
class tevqKesaPersPkwWizardAweg;
class tevqKesaPersPkwWizardSteuer;
class tevqKesaPersPkwWizardAusw;

// The answers shared by the pages. Yes/no and choices are 1 and 2.
struct pers_pkw_wizard_data {
  int blocked = 2;     // 1: wage types exist, the wizard cannot be used
  int methode = 1;     // 1: 1 % rule, 2: logbook
  int pauschal = 2;    // 1: flat-rate taxation of the commuting benefit
  int abwaelzung = 2;  // 1: the employee bears the flat-rate tax
  std::string brutto;      // text of the list-price field
  std::string arbeitsweg;  // text of the distance field (km, one way)
  std::string betrag_014;
  std::string betrag_015;
  std::string la_pauschal;  // "148" or "149"
  std::string betrag_pauschal;
};

class tevqKesaPersPkwWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  explicit tevqKesaPersPkwWizard(tevqKesaIf *kesa);
  ~tevqKesaPersPkwWizard() override;

  pers_pkw_wizard_data *data() { return &data_; }
  tevqKesaPersPkwWizardMethode *methodePage() const { return methode_; }
  tevqKesaPersPkwWizardFbuch *fbuchPage() const { return fbuch_; }
  tevqKesaPersPkwWizardBrutto *bruttoPage() const { return brutto_; }
  tevqKesaPersPkwWizardAweg *awegPage() const { return aweg_; }
  tevqKesaPersPkwWizardSteuer *steuerPage() const { return steuer_; }
  tevqKesaPersPkwWizardAusw *auswPage() const { return ausw_; }

  // Decides the page by the current one; the page asked for is ignored.
  void showPage(QWidget *page) override;

 public slots:
  void back() override;
  void accept() override;
  void on_brutto_entered();
  void on_aweg_entered();

 private:
  void setStep(const char *step);

  pers_pkw_wizard_data data_;
  tevqKesaPersPkwWizardMethode *methode_ = nullptr;
  tevqKesaPersPkwWizardFbuch *fbuch_ = nullptr;
  tevqKesaPersPkwWizardBrutto *brutto_ = nullptr;
  tevqKesaPersPkwWizardAweg *aweg_ = nullptr;
  tevqKesaPersPkwWizardSteuer *steuer_ = nullptr;
  tevqKesaPersPkwWizardAusw *ausw_ = nullptr;
  bool shown_ = false;
};
