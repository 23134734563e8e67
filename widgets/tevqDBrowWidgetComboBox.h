#pragma once
// A combo box bound to a column: the id of the chosen item, NULL for the
// empty item.

#include "tevqDBrowWidget.h"

class tevQComboBox;
class tevQItem;

class tevqDBrowWidgetComboBox : public tevqDBrowWidget {
  Q_OBJECT

 public:
  explicit tevqDBrowWidgetComboBox(tevQComboBox *combo) : combo_(combo) {}
  void syncDisplay2Tab(const tevQItem *item, bool *failure);

 public slots:
  void syncTab2Display(bool *failure) override;
  void syncDisplay2Tab(bool *failure) override;

 private:
  tevQComboBox *combo_;  // the owner
};
