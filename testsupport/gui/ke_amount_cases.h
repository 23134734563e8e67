#pragma once
// What clerks type or paste into an amount field of two decimals, and what
// the record must get: the amount in the record's form, or nothing (the
// stored value stays) where the text is refused with a message that names
// the field. The windows' tests drive their amount fields through this one
// table, typed and pasted, and read the stored value back from the file.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <string>
#include <vector>

#include "ke_by_hand.h"
#include "tev_dec.h"

struct KeAmountCase {
  const char *text;
  const char *stored;  // null: refused
  const char *says;    // part of the refusal
};

inline const std::vector<KeAmountCase> &ke_amount_cases() {
  static const std::vector<KeAmountCase> cases = {
      {"1.250,00", "1250.00", nullptr},
      {"1250", "1250.00", nullptr},
      {"1.250", "1250.00", nullptr},
      {"1,250", nullptr, "maximal 2Dezimalstellen"},
      {"95O,OO", nullptr, "ltiges Zeichen 'O'"},
      {"12,50-", nullptr, "Vorzeichenfehler"},
      {"1.000.000,00", "1000000.00", nullptr},
      {" 950,00 ", "950.00", nullptr},
      {"81044646,6", "81044646.60", nullptr},
      {",", nullptr, "ist keine Zahl"},
      {"-", nullptr, "ist keine Zahl"},
  };
  return cases;
}

// How a window with an upper bound treats a case: an amount above max
// (record form; null: no bound) is refused as too large.
struct KeAmountExpected {
  const char *stored;  // null: refused
  std::string says;
};

inline KeAmountExpected ke_amount_expected(const KeAmountCase &c, const char *max) {
  if (c.stored && max && tev_dec_cmp(c.stored, max) > 0) return {nullptr, "nicht gr\xf6\xdf" "er als"};
  return {c.stored, c.says ? c.says : ""};
}

// A paste that cannot be a number (a letter in it) is refused whole at the
// paste: the field keeps what it held.
inline bool ke_amount_paste_refused(const KeAmountCase &c) {
  return std::string(c.text).find_first_not_of("0123456789.,- ") != std::string::npos;
}

// Types or pastes (Ctrl+V) the case's text into the field as a clerk does:
// a click into it, its text selected, then the keys.
inline bool ke_amount_enter(QWidget *field, const KeAmountCase &c, bool paste) {
  const QString text = QString::fromLatin1(c.text);
  if (!paste) return ke_type_into(field, text);
  if (!ke_click_into(field)) return false;
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QApplication::clipboard()->setText(text);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  return true;
}
