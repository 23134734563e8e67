#pragma once
// Key page of the import wizard: the data key of the package file.

#include <string>

#include "tevqKesaDialog.h"

class tevqKesaLineEdit;

class tevqKesaImportWizardKey : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaImportWizardKey(QWidget *wizard, tevqKesaIf *kesa);

  // The key, or null when the field is empty (valid until the next call).
  const char *key();
  tevqKesaLineEdit *le_key;

 signals:
  void keyEntered();
  void keyChanged();

 private slots:
  void on_le_key(const QString &text);
  void on_le_key_return();

 private:
  std::string value_;
};
