/*
 * Checks the radio button whose dbrowValue() equals the column's number and, the other way, stores
 * the number of the checked button. NULL or a missing row leaves no button checked, and no checked
 * button is stored as NULL. In between, -1 stands for "none", so it cannot serve as a button's own
 * value.
 */
#include "tevqDBrowWidgetButtonGroup.h"

#include <QButtonGroup>

#include "tevQButtonGroup.h"
#include "tevQRadioButton.h"
#include "tev_estack.h"
#include "tevqDBrowTab.h"
#include "tevq_err.h"

bool tevqDBrowWidgetButtonGroup::readValue(const void *p, long *v) const {
  int t = column_->ctype;
  if (t == TEV_CTYPE_CHAR || t == TEV_CTYPE_UCHAR) {
    // The character '0' and a zero byte both read as 0, but '1' reads as its code 49, and that is
    // the value its button must have.
    char c = *static_cast<const char *>(p);
    *v = c == '0' ? 0 : static_cast<unsigned char>(c);
    return true;
  }
  if (t <= TEV_CTYPE_ULONG) return getLong(p, v) == 0;
  return false;
}

void tevqDBrowWidgetButtonGroup::syncTab2Display(bool *failure) {
  const auto buttons = group_->findChildren<tevQRadioButton *>();
  void *p = valuePtr();
  if (!p || isNull()) {
    for (tevQRadioButton *b : buttons) {
      // Qt does not let the checked button of an exclusive set be unchecked, so exclusivity is
      // lifted for the clearing and then put back.
      bool excl = b->autoExclusive();
      b->setAutoExclusive(false);
      b->setChecked(false);
      b->setAutoExclusive(excl);
    }
    if (QButtonGroup *g = group_->group()) {
      bool excl = g->exclusive();
      g->setExclusive(false);
      for (auto *b : g->buttons()) b->setChecked(false);
      g->setExclusive(excl);
    }
    return;
  }
  long v = 0;
  if (!readValue(p, &v)) {
    tevq_err("%s: '%s'; unsupported Cstruct_type %d", TEV_LOC, column_->name, column_->ctype);
    if (failure) *failure = true;
    return;
  }
  bool matched = false;
  QButtonGroup *g = group_->group();
  bool excl = g->exclusive();
  // Lifted here too, so that the buttons can be set one after the other in any order.
  g->setExclusive(false);
  for (tevQRadioButton *b : buttons) {
    bool on = b->dbrowValue() == v;
    b->setChecked(on);
    matched = matched || on;
  }
  g->setExclusive(excl);
  if (!matched) {
    tevq_err("%s: '%s' no button for %ld", TEV_LOC, column_->name, v);
    if (failure) *failure = true;
  }
}

void tevqDBrowWidgetButtonGroup::syncDisplay2Tab(bool *failure) {
  void *p = valuePtr();
  if (!p) {
    tevq_err("%s: '%s' no assigned rowcache entry", TEV_LOC, table_ ? table_->name() : "");
    if (failure) *failure = true;
    return;
  }
  long old = 0;
  if (!readValue(p, &old)) {
    tevq_err("%s: '%s'; unsupported Cstruct_type %d", TEV_LOC, column_->name, column_->ctype);
    if (failure) *failure = true;
    return;
  }
  bool oldNull = isNull();
  long v = -1;
  for (tevQRadioButton *b : group_->findChildren<tevQRadioButton *>()) {
    if (b->isChecked()) {
      v = b->dbrowValue();
      break;
    }
  }
  // A '0' in a character column reads as 0: with the button of value 0 checked, nothing is written
  // and the '0' stays.
  if (v != old) {
    setLong(p, v);
    markChanged();
  }
  if (v == -1 && !oldNull) setNull(true);
  if (v != -1 && oldNull) setNull(false);
}
