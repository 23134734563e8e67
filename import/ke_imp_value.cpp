/*
 * Turns raw cell texts into the program's notation for numbers, dates and yes/no values, and reads
 * number texts. keImpConvertValue picks the converter by type. The Float and Date converters
 * rearrange or cut the text by the chosen format, check the result with keImpReadDecimal or
 * keImpDateValid, and hand back the original text when that check fails. keImpInt and keImpDecimal
 * wrap the strict readers and yield 0 for unreadable text.
 */
#include "ke_imp_value.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tev_dec.h"
#include "tev_str.h"

const char *const keImpNumberFormats[5] = {"1234,56", "1.234,56", "1234.56", "1,234.56",
                                           "123456"};
const char *const keImpDateFormats[16] = {
    "DD.MM.YYYY", "DD-MM-YYYY", "DD/MM/YYYY", "DDMMYYYY", "DD.MM.YY", "DD-MM-YY",
    "DD/MM/YY",   "DDMMYY",     "YYYY.MM.DD", "YYYY-MM-DD", "YYYY/MM/DD", "YYYYMMDD",
    "YY.MM.DD",   "YY-MM-DD",   "YY/MM/DD",   "YYMMDD"};

namespace {

bool impValIsSpace(char c) { return tev_char_is_space(static_cast<unsigned char>(c)) != 0; }
bool impValIsDigit(char c) { return c >= '0' && c <= '9'; }

// Float program form: decimals of the column.
int impValDecimals(const char *label) {
  if (label && std::strcmp(label, "Kinderfreibetrag") == 0) return 1;
  if (label && std::strcmp(label, "Faktor") == 0) return 3;
  return 2;
}

std::string impValReplaceAll(std::string s, char from, const char *to) {
  std::string out;
  for (char c : s) {
    if (c == from)
      out += to;
    else
      out += c;
  }
  return out;
}

// With the format "123456" the text "12345" is read as "123.45" and "5" as ".05"; the decimals of
// label are applied only afterwards, by keImpFixed.
std::string impValConvertFloat(const char *label, const char *numFmt, const std::string &t) {
  const std::string fmt = numFmt ? numFmt : "";
  std::string num;
  if (fmt == "1234,56") {
    num = impValReplaceAll(t, ',', ".");
  } else if (fmt == "1.234,56") {
    // Grouping points must go first: "1.234,56" becomes "1234,56", then "1234.56". The other order
    // would strip the new decimal point too.
    num = impValReplaceAll(impValReplaceAll(t, '.', ""), ',', ".");
  } else if (fmt == "1,234.56") {
    num = impValReplaceAll(t, ',', "");
  } else if (fmt == "123456") {
    // Two implied decimals; a single character counts as hundredths.
    if (t.size() >= 2)
      num = t.substr(0, t.size() - 2) + "." + t.substr(t.size() - 2);
    else
      num = ".0" + t;
  } else {
    return t;  // "1234.56" and anything else: no reformatting
  }
  // A zero in the file's notation is a number as well ("0,00" is 0.00).
  double v = 0;
  if (!keImpReadDecimal(num.c_str(), &v)) return t;
  return keImpFixed(num.c_str(), impValDecimals(label));
}

// A date part at 1-based position pos with n characters: a whole number with
// blanks and a sign allowed; 0 when not one.
int impValPart(const std::string &t, size_t pos, size_t n) {
  // The callers have fixed the text's length, so the positions exist. Characters between the parts
  // are never looked at.
  return keImpInt(t.substr(pos - 1, n).c_str());
}

int impValYear2(int yy) {
  // -1 lies outside the two-digit range that keImpDateValid moves to the 1900s, so the date is
  // rejected there.
  if (yy < 0) return -1;  // no date
  // 69 gives 2069, 70 gives 1970.
  return yy <= 69 ? 2000 + yy : 1900 + yy;
}

std::string impValConvertDate(const char *dateFmt, const std::string &t) {
  // This word, in upper or lower case, gives an empty date instead of being kept as unconvertible
  // text.
  if (keImpLower(t.c_str()) == "unbefristet") return std::string();
  const std::string f = dateFmt ? dateFmt : "";
  auto is = [&f](std::initializer_list<const char *> names) {
    for (const char *n : names)
      if (f == n) return true;
    return false;
  };
  int d = 0, m = 0, y = 0;
  bool cut = false;
  // Length and format must both fit: "1.2.2024" has 8 characters, so under "DD.MM.YYYY" nothing is
  // cut and the text stays as it is.
  switch (t.size()) {
    case 10:
      if (is({"DD.MM.YYYY", "DD-MM-YYYY", "DD/MM/YYYY"})) {
        d = impValPart(t, 1, 2), m = impValPart(t, 4, 2), y = impValPart(t, 7, 4), cut = true;
      } else if (is({"YYYY.MM.DD", "YYYY-MM-DD", "YYYY/MM/DD"})) {
        d = impValPart(t, 9, 2), m = impValPart(t, 6, 2), y = impValPart(t, 1, 4), cut = true;
      }
      break;
    case 8:
      if (is({"DDMMYYYY"})) {
        d = impValPart(t, 1, 2), m = impValPart(t, 3, 2), y = impValPart(t, 5, 4), cut = true;
      } else if (is({"DD.MM.YY", "DD-MM-YY", "DD/MM/YY"})) {
        d = impValPart(t, 1, 2), m = impValPart(t, 4, 2), y = impValYear2(impValPart(t, 7, 2));
        cut = true;
      } else if (is({"YYYYMMDD"})) {
        d = impValPart(t, 7, 2), m = impValPart(t, 5, 2), y = impValPart(t, 1, 4), cut = true;
      } else if (is({"YY.MM.DD", "YY-MM-DD", "YY/MM/DD"})) {
        d = impValPart(t, 7, 2), m = impValPart(t, 4, 2), y = impValYear2(impValPart(t, 1, 2));
        cut = true;
      }
      break;
    case 6:
      if (is({"DDMMYY"})) {
        d = impValPart(t, 1, 2), m = impValPart(t, 3, 2), y = impValYear2(impValPart(t, 5, 2));
        cut = true;
      } else if (is({"YYMMDD"})) {
        d = impValPart(t, 5, 2), m = impValPart(t, 3, 2), y = impValYear2(impValPart(t, 1, 2));
        cut = true;
      }
      break;
    default:
      break;
  }
  if (!cut || !keImpDateValid(d, m, y)) return t;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
  return buf;
}

}  // namespace

bool keImpReadInt(const char *text, int *out) {
  *out = 0;
  if (!text) return false;
  const char *p = text;
  while (*p && impValIsSpace(*p)) ++p;
  bool neg = false;
  if (*p == '+' || *p == '-') neg = *p++ == '-';
  if (!impValIsDigit(*p)) return false;
  long long v = 0;
  while (impValIsDigit(*p)) {
    v = v * 10 + (*p++ - '0');
    // Stopping here keeps v from overflowing on long digit runs. One above INT_MAX is let through
    // because "-2147483648" needs it; the range test after the sign refuses it without a minus.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  while (*p && impValIsSpace(*p)) ++p;
  if (*p) return false;
  if (neg) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  *out = static_cast<int>(v);
  return true;
}

int keImpInt(const char *text) {
  int v = 0;
  keImpReadInt(text, &v);
  return v;
}

bool keImpReadDecimal(const char *text, double *out) {
  *out = 0;
  if (!text) return false;
  const char *p = text;
  while (*p && impValIsSpace(*p)) ++p;
  bool neg = false;
  if (*p == '+' || *p == '-') neg = *p++ == '-';
  // Shape: digits [. digits] [e [sign] digits], at least one mantissa digit.
  const char *start = p;
  int digits = 0;
  while (impValIsDigit(*p)) ++p, ++digits;
  if (*p == '.') {
    ++p;
    while (impValIsDigit(*p)) ++p, ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." fails.
  if (digits == 0) return false;
  if (*p == 'e' || *p == 'E') {
    const char *q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (!impValIsDigit(*q)) return false;
    while (impValIsDigit(*q)) ++q;
    p = q;
  }
  if (*p) return false;
  double v = 0;
  auto r = std::from_chars(start, p, v, std::chars_format::general);
  // "1e999" has the right shape but is out of range and fails here.
  if (r.ec != std::errc() || r.ptr != p || !std::isfinite(v)) return false;
  *out = neg ? -v : v;
  return true;
}

double keImpDecimal(const char *text) {
  double v = 0;
  keImpReadDecimal(text, &v);
  return v;
}

std::string keImpFixed(const char *text, int decimals) {
  double v = 0;
  if (keImpReadDecimal(text, &v)) {
    const char *p = text;
    while (*p && impValIsSpace(*p)) ++p;
    if (*p == '+') ++p;
    // Texts that tev_dec_is_c accepts are rounded as text; the rest go through the double, and
    // unreadable ones print the 0 left in v.
    if (tev_dec_is_c(p)) return tev_dec_fixed(p, decimals);
  }
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

bool keImpDateValid(int day, int month, int year) {
  // Only the check sees this shift, the caller's year stays. 29 February of year 0 is tested as
  // 1900 and refused, whereas a year that went through impValYear2 arrives as 2000, a leap year.
  if (year >= 0 && year <= 99) year += 1900;
  if (year < 1752) return false;
  if (month < 1 || month > 12) return false;
  if (year == 1752 && (month < 9 || (month == 9 && day < 14))) return false;
  static const int kLen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int len = kLen[month - 1];
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) len = 29;
  return day >= 1 && day <= len;
}

std::string keImpConvertValue(const char *type, const char *label, const char *numFmt,
                              const char *dateFmt, const std::string &t) {
  const std::string ty = type ? type : "";
  if (ty == "Bool") {
    const std::string l = keImpLower(t.c_str());
    // Whatever is not listed gives "Nein", an empty text included.
    return l == "ja" || l == "yes" || l == "1" ? "Ja" : "Nein";
  }
  if (ty == "Float") return impValConvertFloat(label, numFmt, t);
  if (ty == "Date") return impValConvertDate(dateFmt, t);
  return t;
}

// The accepted words differ from the Bool conversion: "true" counts here, "yes" does not. A
// converted "Ja" passes.
bool isYes(const char *text) {
  if (!text) return false;
  return std::strcmp(text, "1") == 0 || keImpEqualsNoCase(text, "true") ||
         keImpEqualsNoCase(text, "ja");
}

std::string keImpLower(const char *text) {
  std::string s = text ? text : "";
  for (char &c : s) c = static_cast<char>(tev_char_lower_de(static_cast<unsigned char>(c)));
  return s;
}

bool keImpContains(const char *text, const char *needle) {
  // An empty or null needle is found in every text.
  return keImpLower(text).find(keImpLower(needle)) != std::string::npos;
}

// Null and empty texts compare equal, since keImpLower turns null into an empty string.
bool keImpEqualsNoCase(const char *a, const char *b) { return keImpLower(a) == keImpLower(b); }
