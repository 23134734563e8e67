#pragma once
// Step 3 of the company-pension wizard (and page 3 of "BAV bearbeiten"):
// the pay the salary conversion is taken from, its amount, a voluntary
// employer subsidy, the validity months and the payroll months.

#include "tevqKesaPersBavWizardPage.h"

class tevqKesaButtonGroup;
class tevqKesaCheckBox;
class tevqKesaLineEdit;

class tevqKesaPersBavWizardSeite3 : public tevqKesaPersBavWizardPage {
  Q_OBJECT

 public:
  explicit tevqKesaPersBavWizardSeite3(tevqKesaPersBavWizard *wizard);
  explicit tevqKesaPersBavWizardSeite3(tevqKesaPersBavEdit *host);

  tevqKesaButtonGroup *entgeltumwandlung() const { return bgQuelle_; }
  tevqKesaLineEdit *betrag() const { return leBetrag_; }
  tevqKesaLineEdit *agZuschuss() const { return leAgZuschuss_; }
  tevqKesaLineEdit *gueltigVon() const { return leVon_; }
  tevqKesaLineEdit *gueltigBis() const { return leBis_; }
  tevqKesaCheckBox *monat(int i) const { return cbMonat_[i]; }  // 0: January
  // The names of the ticked months, each followed by one blank.
  QString monateText() const;
  // Valid-to not before valid-from, or either empty.
  bool validityInOrder() const;

 public slots:
  void rb_buentgeltumwandlung_clicked(int id);
  void le_entgeltumwandlungbetrag_text_changed(const QString &text);
  void le_arbeitgeberzuschussbetrag_text_changed(const QString &text);
  void le_gueltigvon_text_changed();
  void le_gueltigbis_text_changed();
  void on_validate(bool &err) override;
  void cb_intervall_clicked();

 protected:
  void refreshState() override;

 private:
  void build();
  void colourValidity(tevqKesaLineEdit *left);

  tevqKesaButtonGroup *bgQuelle_ = nullptr;
  tevqKesaLineEdit *leBetrag_ = nullptr;
  tevqKesaLineEdit *leAgZuschuss_ = nullptr;
  tevqKesaLineEdit *leVon_ = nullptr;
  tevqKesaLineEdit *leBis_ = nullptr;
  tevqKesaCheckBox *cbMonat_[12] = {};
};
