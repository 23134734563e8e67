#pragma once
// Step 1 of the company-pension wizard (and page 1 of "BAV bearbeiten"):
// contract kind, begin and end month, and who finances the contract.

#include "tevqKesaPersBavWizardPage.h"

class tevqKesaButtonGroup;
class tevqKesaLineEdit;

class tevqKesaPersBavWizardSeite1 : public tevqKesaPersBavWizardPage {
  Q_OBJECT

 public:
  explicit tevqKesaPersBavWizardSeite1(tevqKesaPersBavWizard *wizard);
  explicit tevqKesaPersBavWizardSeite1(tevqKesaPersBavEdit *host);

  tevqKesaButtonGroup *vertragsart() const { return bgVertragsart_; }
  tevqKesaButtonGroup *finanzierung() const { return bgFinanzierung_; }
  tevqKesaLineEdit *vertragsbeginn() const { return leBeginn_; }
  tevqKesaLineEdit *vertragsende() const { return leEnde_; }

  // Two MM.YYYY texts compared by year, then month: <0, 0 or >0.
  static int compareMonths(const QString &a, const QString &b);

 public slots:
  void rb_finanzierungsart_clicked(int id);
  void rb_vertragsart_clicked(int id);
  void le_vertragsbeginn_text_changed();
  void le_vertragsende_text_changed();
  void on_validate(bool &err) override;

 private:
  void build();

  tevqKesaButtonGroup *bgVertragsart_ = nullptr;
  tevqKesaButtonGroup *bgFinanzierung_ = nullptr;
  tevqKesaLineEdit *leBeginn_ = nullptr;
  tevqKesaLineEdit *leEnde_ = nullptr;
};
