#pragma once
// A check box bound to a column: checked is 1 (or "1"), unchecked 0 or NULL.

#include "tevqDBrowWidget.h"

class tevQCheckBox;

class tevqDBrowWidgetCheckBox : public tevqDBrowWidget {
  Q_OBJECT

 public:
  explicit tevqDBrowWidgetCheckBox(tevQCheckBox *box) : box_(box) {}
  void setUncheckedNull(bool on) { uncheckedNull_ = on; }
  bool uncheckedNull() const { return uncheckedNull_; }

 public slots:
  void syncTab2Display(bool *failure) override;
  void syncDisplay2Tab(bool *failure) override;

 private:
  bool uncheckedNull_ = true;
  tevQCheckBox *box_;  // the owner
};
