#pragma once
// A line edit bound to a column: integers, characters, strings, doubles and
// times as text.

#include "tevqDBrowWidget.h"

class tevQLineEdit;

class tevqDBrowWidgetLined : public tevqDBrowWidget {
  Q_OBJECT

 public:
  explicit tevqDBrowWidgetLined(tevQLineEdit *field) : field_(field) {}

 public slots:
  void syncTab2Display(bool *failure) override;
  void syncDisplay2Tab(bool *failure) override;

 private:
  tevQLineEdit *field_;  // the owner
};
