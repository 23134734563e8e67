/*
 * Translates between the number in a column and the combo box item with that id, with -1 in
 * between for NULL. Storing goes from the current text to its item and on to the overload that
 * takes an item, which can also be called directly. A disabled binding does nothing in either
 * direction.
 */
#include "tevqDBrowWidgetComboBox.h"

#include "tevQComboBox.h"
#include "tevQItem.h"
#include "tev_estack.h"
#include "tevqDBrowTab.h"
#include "tevq_err.h"
#include "tevq_text.h"

void tevqDBrowWidgetComboBox::syncTab2Display(bool *failure) {
  if (isDisabled()) return;
  long v = -1;
  void *p = valuePtr();
  if (p && !isNull()) {
    if (column_->ctype > TEV_CTYPE_ULONG || getLong(p, &v)) {
      tevq_err("%s: '%s'; unsupported Cstruct_type %d", TEV_LOC, column_->name, column_->ctype);
      if (failure) *failure = true;
      return;
    }
  }
  // NULL, a missing row and a stored -1 all show the first entry.
  if (v == -1) {
    combo_->setCurrentIndex(0);
    return;
  }
  tevQItem *item = combo_->itemById(static_cast<int>(v));
  if (!item) {
    tevq_err("%s: '%s'; no item in item_list for val: %ld", TEV_LOC, column_->name, v);
    if (failure) *failure = true;
    return;
  }
  combo_->setCurrentIndex(item->index());
}

void tevqDBrowWidgetComboBox::syncDisplay2Tab(bool *failure) {
  if (isDisabled()) return;
  std::string text = tevq_std(combo_->currentText());
  tevQItem *item = combo_->findItem(text.c_str());
  if (!item) {
    tevq_err("%s: '%s'; no item in item_list for string: %s", TEV_LOC, column_->name,
             text.c_str());
    if (failure) *failure = true;
    return;
  }
  syncDisplay2Tab(item, failure);
}

void tevqDBrowWidgetComboBox::syncDisplay2Tab(const tevQItem *item, bool *failure) {
  if (isDisabled() || !item) return;
  void *p = valuePtr();
  if (!p) {
    tevq_err("%s: '%s' no assigned rowcache entry", TEV_LOC, table_ ? table_->name() : "");
    if (failure) *failure = true;
    return;
  }
  if (column_->ctype > TEV_CTYPE_ULONG) {
    tevq_err("%s: '%s'; unsupported Cstruct_type %d", TEV_LOC, column_->name, column_->ctype);
    if (failure) *failure = true;
    return;
  }
  long old = 0;
  getLong(p, &old);
  bool oldNull = isNull();
  // An item with no data and an empty key is the empty choice, whatever its id.
  long v = (item->data() || item->key()[0]) ? item->id() : -1;
  // The empty choice leaves the old number in the buffer and sets only the NULL flag: a 7 stays
  // there under NULL, and choosing 7 again merely clears the flag.
  if (v != -1 && v != old) {
    setLong(p, v);
    markChanged();
  }
  if (v == -1 && !oldNull) setNull(true);
  if (v != -1 && oldNull) setNull(false);
}
