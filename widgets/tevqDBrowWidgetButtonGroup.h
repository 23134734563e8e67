#pragma once
// A button group bound to a column: the row value of its checked radio button.

#include "tevqDBrowWidget.h"

class tevQButtonGroup;

class tevqDBrowWidgetButtonGroup : public tevqDBrowWidget {
  Q_OBJECT

 public:
  explicit tevqDBrowWidgetButtonGroup(tevQButtonGroup *group) : group_(group) {}

 public slots:
  void syncTab2Display(bool *failure) override;
  void syncDisplay2Tab(bool *failure) override;

 private:
  bool readValue(const void *p, long *v) const;

  tevQButtonGroup *group_;  // the owner
};
