/*
 * Passes the group itself to the binder, which registers it under the tag.
 */
#include "tevqKesaButtonGroup.h"

#include "tevqKesaXml.h"

tevqKesaButtonGroup::tevqKesaButtonGroup(QWidget *parent, const char *name)
    : tevQButtonGroup(parent, name) {}

void tevqKesaButtonGroup::bindXml(tevqKesaXml *binder, const char *tag) {
  binder->addButtonGroup(this, tag);
}
