#pragma once
// The button group of the pages, bound to a record field by the id of its
// checked button.

#include "tevQButtonGroup.h"

class tevqKesaXml;

class tevqKesaButtonGroup : public tevQButtonGroup {
  Q_OBJECT

 public:
  tevqKesaButtonGroup(QWidget *parent, const char *name);
  void bindXml(tevqKesaXml *binder, const char *tag);
};
