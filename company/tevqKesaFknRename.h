#pragma once
// "Firmennummer ändern": the modal dialog for a new number of the current
// company. "OK" is taken only for a number that no company folder, key-ring
// entry or archive of the data directory uses; newFkn() gives it (-1 when
// the field is empty).

#include "tevqKesaDialog.h"

class QPushButton;
class tevqKesaLineEdit;

class tevqKesaFknRename : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaFknRename(tevqKesaIf *kesa, QWidget *parent = nullptr);

  int newFkn() const;
  tevqKesaLineEdit *field() const { return le_; }
  QPushButton *okButton() const { return ok_; }

 public slots:
  void accept() override;

 private:
  tevqKesaLineEdit *le_;  // child
  QPushButton *ok_;       // child
};
