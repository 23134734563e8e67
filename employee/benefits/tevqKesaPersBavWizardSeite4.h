#pragma once
// Step 4 of the company-pension wizard (and page 4 of "BAV bearbeiten"):
// how the contribution is paid (the employer transfers it, or the insurer
// collects it), the account and references of a transfer, the insurer and
// the contract number.

#include "tevqKesaPersBavWizardPage.h"

class QPushButton;
class tevqKesaButtonGroup;
class tevqKesaLineEdit;

class tevqKesaPersBavWizardSeite4 : public tevqKesaPersBavWizardPage {
  Q_OBJECT

 public:
  explicit tevqKesaPersBavWizardSeite4(tevqKesaPersBavWizard *wizard);
  explicit tevqKesaPersBavWizardSeite4(tevqKesaPersBavEdit *host);
  ~tevqKesaPersBavWizardSeite4() override;

  tevqKesaButtonGroup *zahlungsart() const { return bgZahlungsart_; }
  tevqKesaLineEdit *iban() const { return leIban_; }
  tevqKesaLineEdit *bic() const { return leBic_; }
  tevqKesaLineEdit *bank() const { return leBank_; }
  tevqKesaLineEdit *verwendungszweck1() const { return leVz1_; }
  tevqKesaLineEdit *verwendungszweck2() const { return leVz2_; }
  tevqKesaLineEdit *versicherungstraeger() const { return leTraeger_; }
  tevqKesaLineEdit *vertragsnummer() const { return leNummer_; }

 public slots:
  void le_iban_text_changed(const QString &text);
  void le_bic_text_changed(const QString &text);
  void le_bank_text_changed(const QString &text);
  void le_verwendungszweck1_text_changed(const QString &text);
  void le_verwendungszweck2_text_changed(const QString &text);
  void on_pb_iban_wizard();
  void on_pb_bank();
  void le_versicherungstrager_text_changed(const QString &text);
  void le_vertragsnummer_text_changed(const QString &text);
  void rb_bu_clicked(int id);
  void on_validate(bool &err) override;

 protected:
  void refreshState() override;

 private:
  void build();
  void enableBankFields(bool on);

  tevqKesaButtonGroup *bgZahlungsart_ = nullptr;
  tevqKesaLineEdit *leIban_ = nullptr;
  tevqKesaLineEdit *leKonto_ = nullptr;  // hidden, for the IBAN assistant
  tevqKesaLineEdit *leBic_ = nullptr;
  tevqKesaLineEdit *leBank_ = nullptr;
  tevqKesaLineEdit *leVz1_ = nullptr;
  tevqKesaLineEdit *leVz2_ = nullptr;
  tevqKesaLineEdit *leTraeger_ = nullptr;
  tevqKesaLineEdit *leNummer_ = nullptr;
  QPushButton *pbIbanWizard_ = nullptr;
  QPushButton *pbBank_ = nullptr;
};
