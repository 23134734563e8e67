#pragma once
// First page of the activity search: by a piece of the activity's name, or
// the whole list.

#include <QString>

#include "tevqKesaDialog.h"

class QButtonGroup;
class tevqKesaLineEdit;
class tevqKesaRadioButton;

class tevqKesaAngttSearchWizardSelect : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaAngttSearchWizardSelect(QWidget *parent, tevqKesaIf *kesa);

  // Back to the name search with an empty, focused text field.
  void init();
  // Mode 1 with the typed text (name search) or mode 2 with a null text
  // (whole list).
  void getSearch(int *mode, QString *text) const;

  tevqKesaLineEdit *textField() const { return leText_; }
  tevqKesaRadioButton *textButton() const { return rbText_; }
  tevqKesaRadioButton *allButton() const { return rbAll_; }

 public slots:
  void rb_clicked(int id);
  void on_le_text(const QString &text);
  void on_le_text_return_pressed();

 signals:
  void selectable(bool on);
  void returnPressed();

 private:
  tevqKesaRadioButton *rbText_;  // child
  tevqKesaRadioButton *rbAll_;   // child
  tevqKesaLineEdit *leText_;     // child
  QButtonGroup *group_;          // child
};
