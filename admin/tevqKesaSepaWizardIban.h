#pragma once
// "IBAN/BIC ermitteln": IBAN, BIC and bank name of a German account number
// and bank code, computed while the user types. The IBAN assistant of the
// bank fields of the company and employee pages.

#include <QString>

#include <optional>
#include <string>

#include "tevqKesaDialog.h"

class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPushButton;

class tevqKesaSepaWizardIban : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaSepaWizardIban(QWidget *parent);
  ~tevqKesaSepaWizardIban() override;

  // Preset the input fields; each runs the calculation.
  void setKto(const char *kto);
  void setBlz(const char *blz);
  QString iban() const;
  QString bic() const;
  QString bank() const;
  // Warning text of the last successful calculation (empty when none).
  QString warning() const;
  void calcIban(const QString &blz, const QString &kto);

  tevqKesaLineEdit *ktoEdit() const { return le_kto; }
  tevqKesaLineEdit *blzEdit() const { return le_blz; }
  tevqKesaPushButton *okButton() const { return pb_ok; }

 private slots:
  void on_kto(const QString &text);
  void on_blz(const QString &text);
  void on_cancel();
  void on_ok();

 private:
  void clearResult();

  tevqKesaPushButton *pb_cancel;
  tevqKesaPushButton *pb_ok;
  tevqKesaLineEdit *le_kto;
  tevqKesaLineEdit *le_blz;
  tevqKesaLineEdit *le_iban;
  tevqKesaLineEdit *le_bic;
  tevqKesaLineEdit *le_bank;
  tevqKesaComboBox *cbx_country;
  std::optional<std::string> warning_;
};
