#pragma once
// Step 2 of the company-pension wizard (and page 2 of "BAV bearbeiten"):
// how the mandatory employer subsidy is passed on, how the subsidy is
// calculated (with a manual percentage of at most 15), the subsidy for low
// incomes, flat-rate taxation and group insurance.

#include "tevqKesaPersBavWizardPage.h"

class tevqKesaButtonGroup;
class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaRadioButton;

class tevqKesaPersBavWizardSeite2 : public tevqKesaPersBavWizardPage {
  Q_OBJECT

 public:
  explicit tevqKesaPersBavWizardSeite2(tevqKesaPersBavWizard *wizard);
  explicit tevqKesaPersBavWizardSeite2(tevqKesaPersBavEdit *host);

  tevqKesaButtonGroup *pflichtzuschuss() const { return bgPflicht_; }
  tevqKesaButtonGroup *zuschuss() const { return bgZuschuss_; }
  tevqKesaButtonGroup *foerderjahr() const { return bgFoerderjahr_; }
  tevqKesaLineEdit *manuellerZuschuss() const { return leManuell_; }
  tevqKesaCheckBox *foerderung() const { return cbFoerderung_; }
  tevqKesaCheckBox *pauschal() const { return cbPauschal_; }
  tevqKesaCheckBox *gruppenversicherung() const { return cbGruppe_; }

 public slots:
  void rb_buzuschuss_clicked(int id);
  void rb_buproz_clicked(int id);
  void rb_bufoerderung_clicked(int id);
  void cb_pauschversteuerung_clicked();
  void cb_gruppenversicherung_clicked();
  void cb_betragberuecksichtigen_clicked();
  void le_manvorgabe_text_changed(const QString &text);
  void on_validate(bool &err) override;

 protected:
  void refreshState() override;

 private:
  void build();

  tevqKesaButtonGroup *bgPflicht_ = nullptr;
  tevqKesaButtonGroup *bgZuschuss_ = nullptr;
  tevqKesaButtonGroup *bgFoerderjahr_ = nullptr;
  tevqKesaLineEdit *leManuell_ = nullptr;
  tevqKesaCheckBox *cbFoerderung_ = nullptr;
  tevqKesaCheckBox *cbPauschal_ = nullptr;
  tevqKesaCheckBox *cbGruppe_ = nullptr;
};
