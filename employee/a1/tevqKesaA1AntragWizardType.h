#pragma once
// The first page of the A1 wizard: the kind of application (posting,
// exception agreement, GME1) with an explanation of the kind chosen.

#include "tevqKesaDialog.h"

class QRadioButton;
class tevQButtonGroup;
class tevQTextBrowser;

class tevqKesaA1AntragWizardType : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaA1AntragWizardType(QWidget *parent, tevqKesaIf *kesa);

  // "e", "a" or "gme1" by the button checked.
  const char *getType() const;
  QRadioButton *button(int id) const;
  tevQTextBrowser *browser() const { return tb_; }

 public slots:
  void rb_clicked(int id);

 private:
  tevQButtonGroup *group_;  // child, hidden: it only groups the buttons
  tevQTextBrowser *tb_;     // child
};
