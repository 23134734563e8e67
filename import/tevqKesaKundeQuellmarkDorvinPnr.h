#pragma once
// "Personalnummer Dor-vin": the user enters the personnel number an
// employee has in the customer's personnel system.

#include "tevqKesaDialog.h"

class tevqKesaLineEdit;

class tevqKesaKundeQuellmarkDorvinPnr : public tevqKesaDialog {
  Q_OBJECT

 public:
  // current: the number shown ("%06d"; 0 shows an empty field).
  tevqKesaKundeQuellmarkDorvinPnr(QWidget *parent, tevqKesaIf *kesa, long current);
  // The field's text as a decimal number, 0 when empty.
  long number() const;
  tevqKesaLineEdit *field() const { return le_; }

  // Runs the dialog modally: 1 with *out set when taken over, 0 when cancelled.
  static int run(QWidget *parent, long current, long *out);

 public slots:
  void complete();

 private:
  tevqKesaLineEdit *le_;
};
