/*
 * Shows a column as checked when its value is above 0 and rewrites the value only when the checked
 * state differs from the one stored, so a 5 under a checked box stays 5 and does not become 1.
 * Without a row the box shows unchecked, while storing reports a failure.
 */
#include "tevqDBrowWidgetCheckBox.h"

#include "tevQCheckBox.h"
#include "tev_estack.h"
#include "tevqDBrowTab.h"
#include "tevq_err.h"

void tevqDBrowWidgetCheckBox::syncTab2Display(bool *failure) {
  long v = 0;
  void *p = valuePtr();
  if (p && !isNull()) {
    int t = column_->ctype;
    if (t == TEV_CTYPE_CHAR || t == TEV_CTYPE_UCHAR) {
      char c = *static_cast<char *>(p);
      v = c == '0' ? 0 : static_cast<unsigned char>(c);
    } else if (t <= TEV_CTYPE_ULONG) {
      getLong(p, &v);
    } else {
      tevq_err("%s: '%s'; unsupported Cstruct_type %d", TEV_LOC, column_->name, t);
      if (failure) *failure = true;
      return;
    }
  }
  box_->setChecked(v > 0);
}

void tevqDBrowWidgetCheckBox::syncDisplay2Tab(bool *failure) {
  void *p = valuePtr();
  if (!p) {
    tevq_err("%s: '%s' no assigned rowcache entry", TEV_LOC, table_ ? table_->name() : "");
    if (failure) *failure = true;
    return;
  }
  int t = column_->ctype;
  bool isChar = t == TEV_CTYPE_CHAR || t == TEV_CTYPE_UCHAR;
  if (!isChar && t > TEV_CTYPE_ULONG) {
    tevq_err("%s: '%s'; unsupported Cstruct_type %d", TEV_LOC, column_->name, t);
    if (failure) *failure = true;
    return;
  }
  bool oldNull = isNull();
  long v = 0;
  if (isChar) {
    char c = *static_cast<char *>(p);
    v = c == '0' ? 0 : static_cast<unsigned char>(c);
  } else {
    getLong(p, &v);
  }
  bool oldChecked = !oldNull && v > 0;
  bool checked = box_->isChecked();
  // Unchecked becomes NULL while uncheckedNull_ is on, even from a stored 0; with it off, NULL
  // stays NULL and 0 stays 0.
  bool newNull = checked ? false : (uncheckedNull_ ? true : oldNull);
  if (checked != oldChecked) {
    // A character column gets '1' or a zero byte, which read back as 49 (checked) and 0.
    setLong(p, checked ? (isChar ? '1' : 1) : 0);
    markChanged();
  }
  if (newNull != oldNull) setNull(newNull);
}
