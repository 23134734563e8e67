#pragma once
// "Abrechnungszeitraum ändern": the modal dialog for a new period (month and
// year) of the current period folder. "OK" is taken only for a period the
// company does not have yet; newZr() gives it.

#include "tevqKesaDialog.h"

class QPushButton;
class tevqKesaLineEdit;

class tevqKesaZrRename : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaZrRename(tevqKesaIf *kesa, QWidget *parent = nullptr);

  // The new period (-1 for a field that is empty or no number).
  void newZr(int *year, int *month) const;
  tevqKesaLineEdit *monthField() const { return leMo_; }
  tevqKesaLineEdit *yearField() const { return leYear_; }

 public slots:
  void accept() override;

 private:
  tevqKesaLineEdit *leMo_;    // child
  tevqKesaLineEdit *leYear_;  // child
};
