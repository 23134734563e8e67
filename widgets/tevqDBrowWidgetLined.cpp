/*
 * Turns a column's value into the text of a line edit and parses the text back, both by the
 * column's C type. Storing compares the parsed value with the old one, replaces it when they
 * differ, marks the column, and last brings the NULL flag in line: empty text is NULL, other text
 * is not. Empty text also resets the value itself, to 0, a null pointer or, for a time, -1.
 */
#include "tevqDBrowWidgetLined.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tevQLineEdit.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_num.h"
#include "tevqDBrowTab.h"
#include "tevq_err.h"
#include "tev_time.h"

namespace {
constexpr const char *kDefaultTime = "%H:%M:%S %d.%m.%Y";
}

void tevqDBrowWidgetLined::syncTab2Display(bool *failure) {
  if (isDisabled()) return;
  std::string text;
  void *p = valuePtr();
  if (p && !isNull()) {
    int t = column_->ctype;
    char buf[64];
    if (t >= TEV_CTYPE_SHORT && t <= TEV_CTYPE_ULONG) {
      long v = 0;
      if (getLong(p, &v)) {
        tevq_err("%s: '%s'; tev_Ctype_tr_in2long() fails", TEV_LOC, column_->name);
        if (failure) *failure = true;
        return;
      }
      snprintf(buf, sizeof buf, "%ld", v);
      text = buf;
    } else if (t == TEV_CTYPE_CHAR || t == TEV_CTYPE_UCHAR) {
      char c = *static_cast<char *>(p);
      // A zero byte shows as an empty field.
      if (c) text.assign(1, c);
    } else if (t == TEV_CTYPE_STRING) {
      // The buffer holds a pointer to the string, not its characters.
      const char *s = *static_cast<char **>(p);
      text = s ? s : "";
    } else if (t == TEV_CTYPE_DOUBLE) {
      double d;
      memcpy(&d, p, sizeof d);
      snprintf(buf, sizeof buf, "%f", d);
      text = buf;
    } else if (t == TEV_CTYPE_TIME_T) {
      time_t tt;
      memcpy(&tt, p, sizeof tt);
      const char *f = field_->dateFormat();
      text = tev_time_strftime(f ? f : kDefaultTime, tt);
    } else {
      tevq_err("%s: '%s'; unsupported Cstruct_type %d", TEV_LOC, column_->name, t);
      if (failure) *failure = true;
      return;
    }
  }
  if (field_->displayFit())
    field_->setValFitf("%s", text.c_str());
  else
    field_->setVal(text.c_str());
}

void tevqDBrowWidgetLined::syncDisplay2Tab(bool *failure) {
  // A field with displayFit only displays: its text is not stored.
  if (isDisabled() || field_->displayFit()) return;
  void *p = valuePtr();
  if (!p) {
    tevq_err("%s: '%s' no assigned rowcache entry", TEV_LOC, table_ ? table_->name() : "");
    if (failure) *failure = true;
    return;
  }
  std::string text = field_->valLatin1();
  bool empty = text.empty();
  bool oldNull = isNull();
  int t = column_->ctype;
  bool changed = false;
  if (t >= TEV_CTYPE_SHORT && t <= TEV_CTYPE_UCHAR) {
    long old = 0;
    if (getLong(p, &old)) {
      tevq_err("%s: '%s' tev_Ctype_ptr_int2long() fails", TEV_LOC, column_->name);
      if (failure) *failure = true;
      return;
    }
    // A character column takes the first character alone; for the other kinds atol() stops at the
    // first character that is no digit, so "12 a" gives 12.
    long v = (t == TEV_CTYPE_CHAR || t == TEV_CTYPE_UCHAR)
                 ? (empty ? 0 : static_cast<unsigned char>(text[0]))
                 : (empty ? 0 : atol(text.c_str()));
    // A code above 127 is brought into the range of a signed char, to compare with the stored one:
    // 228 becomes -28.
    if (t == TEV_CTYPE_CHAR && v > 127) v -= 256;
    if (v != old) {
      if (setLong(p, v)) {
        tevq_err("%s: '%s' tev_Ctype_ptr_long2int()  fails", TEV_LOC, column_->name);
        if (failure) *failure = true;
        return;
      }
      changed = true;
    }
  } else if (t == TEV_CTYPE_STRING) {
    // The row owns its string: the old copy is freed before the pointer is replaced, and the new
    // one comes from tev_strdup() so that a later tev_free() fits it.
    char **sp = static_cast<char **>(p);
    if (empty) {
      if (*sp) {
        tev_free(*sp);
        *sp = nullptr;
        changed = true;
      }
    } else if (!*sp || strcmp(*sp, text.c_str()) != 0) {
      tev_free(*sp);
      *sp = tev_strdup(text.c_str());
      changed = true;
    }
  } else if (t == TEV_CTYPE_DOUBLE) {
    double old;
    memcpy(&old, p, sizeof old);
    double v = empty ? 0 : atof(text.c_str());
    // The text carries the six decimals of "%f", so 1/3 comes back as 0.333333; tev_dbl_equal()
    // decides whether that still counts as the old value.
    if (!tev_dbl_equal(v, old)) {
      memcpy(p, &v, sizeof v);
      changed = true;
    }
  } else if (t == TEV_CTYPE_TIME_T) {
    time_t old;
    memcpy(&old, p, sizeof old);
    time_t v = -1;
    if (!empty) {
      // The same format as for display, so that the text shown can be read back. A text that does
      // not parse leaves the buffer as it was.
      const char *f = field_->dateFormat();
      char msg[256] = "";
      time_t tt = 0;
      if (tev_str2time(text.c_str(), f ? f : kDefaultTime, nullptr, 0, msg, sizeof msg, &tt)) {
        tevq_err("%s: '%s' tev_str2time() fails: %s", TEV_LOC, column_->name, msg);
        if (failure) *failure = true;
        return;
      }
      v = tt;
    }
    if (v != old) {
      memcpy(p, &v, sizeof v);
      changed = true;
    }
  } else {
    tevq_err("%s: '%s'; unsupported Cstruct_type %d", TEV_LOC, column_->name, t);
    if (failure) *failure = true;
    return;
  }
  if (changed) markChanged();
  // setNull() marks the column too, which matters when the value stayed equal: clearing a field
  // that showed "0" parses to 0 again, and only the NULL flag changes.
  if (empty && !oldNull) setNull(true);
  if (!empty && oldNull) setNull(false);
}
