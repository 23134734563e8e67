#pragma once
// Helpers shared by the employee check's own field checks: tests of record
// texts and the locators and field links of the messages.

#include <string>

#include "ke_xml_k.h"
#include "ke_xml_k_personal_own.h"

namespace ke_k_own {

// Null-safe equality of a record text (a missing text equals no text).
bool is(const char *value, const char *text);
// The flag text "on".
bool on(const char *value);
// Case-insensitive prefix test; a missing text begins with nothing.
bool begins(const char *value, const char *prefix);
// Decimal number of a text, 0 when missing.
int num(const char *text);
double amount(const char *text);
// An amount that is present and not 0.
bool given(const char *text);
// "Personal-Daten unvollständig (@what@)", valid until the next call.
const char *completeness(const char *what);
// The month of the period is (y, m) or later.
bool from(int year, int mo, int y, int m);
// Day key of a date "dd.mm.yyyy"; -1 when missing or malformed.
int day_key(const char *date);

// Locators and links of one group's messages.
class Loc {
 public:
  explicit Loc(const ke_xml_k_personal_args *a) : path_(a->path) {}
  // path>element, valid until the next call.
  const char *at(const char *element);
  // path>element>sub, valid until the next call.
  const char *at(const char *element, const char *sub);
  // The anchor to another field of the record ("caption" linking to
  // path>element); the last four stay valid.
  const char *link(const char *caption, const char *element);

 private:
  const char *path_;
  char loc_[KE_K_LOCATOR_SIZE];
  std::string links_[4];
  unsigned next_ = 0;
};

// 494: the nationality key is in the list of keys no longer valid (with
// constants only).
void obsolete_nation(const ke_xml_k_personal_args *a, Loc &l);

}  // namespace ke_k_own
