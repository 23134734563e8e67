/*
 * Checks identification numbers given as text by length, characters, ranges and check digit. The
 * validators return 0 for accepted and 1 for refused, and put a code and a German message into an
 * optional result that they clear first. mx_deuv_val_svnr() can also return 0 with a code set,
 * which is a notice and not a refusal, so callers need to look at both. Length is settled before
 * fixed positions are read, so the order of the tests matters.
 */
#include "mx_deuv_val.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mx_common_misc.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"

namespace {

// isdigit() is defined for unsigned char values and EOF; without the cast, a byte above 127 could
// reach it as a negative number.
bool is_digit(char c) { return isdigit(static_cast<unsigned char>(c)) != 0; }

// The copy is needed because atoi() on the text itself would run on into the following digits: two
// characters of "6515" must give 65. n must stay below 16 so that a zero byte remains, and s must
// have n readable bytes.
int num(const char *s, int n) {
  char buf[16] = {};
  memcpy(buf, s, static_cast<size_t>(n));
  return atoi(buf);
}

// Sum of the decimal digits of a product below 100.
int cross_sum(int v) { return v / 10 + v % 10; }

const char *or_empty(const char *s) { return s ? s : ""; }

}  // namespace

// The trace switch is left as the caller set it.
void mx_deuv_val_res_clear(mx_deuv_val_res *res) {
  if (!res) return;
  res->code = 0;
  res->text[0] = '\0';
}

// Without a result object the finding is dropped, and the validator's return value is all the
// caller gets.
void mx_deuv_val_res_set(mx_deuv_val_res *res, int code, const char *fmt, ...) {
  if (!res) return;
  res->code = code;
  va_list ap;
  va_start(ap, fmt);
  int n = vsnprintf(res->text, sizeof res->text, fmt, ap);
  va_end(ap);
  // vsnprintf() returns the length without the zero byte, so a value equal to the buffer size
  // already means a cut text.
  if (n < 0 || static_cast<size_t>(n) >= sizeof res->text)
    tev_overflow_fail(__func__, __LINE__, __FILE_NAME__);
}

// btrnr must not be null, while mx_deuv_val_svnr() and mx_deuv_val_stidnr() treat null like an
// empty text and refuse it.
int mx_deuv_val_btrnr(const char *btrnr, mx_deuv_val_res *res) {
  TEV_ASSERT(btrnr);
  mx_deuv_val_res_clear(res);
  const bool trace = res && res->trace;
  if (trace) fprintf(stderr, "%s: '%s'\n", TEV_LOC, btrnr);
  if (!tev_str_is_digits(btrnr)) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER, "nicht nummerisch");
    return 1;
  }
  if (strlen(btrnr) > 8) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER, "zu viele Stellen");
    return 1;
  }
  // Eight digits, leading zeros included: a shorter number is not filled up
  // (a "5" is no company's number).
  if (strlen(btrnr) < 8) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "zu wenige Stellen (eine Betriebsnummer hat 8 Ziffern)");
    return 1;
  }
  char d[16];
  // Exactly eight digits are certain here, so atoi() stays within a 32-bit int.
  snprintf(d, sizeof d, "%08d", atoi(btrnr));
  if (atoi(btrnr) == 0) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER, "Betriebsnummer '%s' ungültig", d);
    return 1;
  }
  const int head = num(d, 3);
  // Numbers beginning with 106, 107 or 108 are accepted without a look at the check digit.
  if (head >= 106 && head <= 108) return 0;
  static const int kWeights[7] = {1, 2, 1, 2, 1, 2, 1};
  // For 1234567 the products are 1, 4, 3, 8, 5, 12 and 7; with 12 counted as 1 + 2 the sum is 31.
  // The eighth digit may then be 1, or 6 by the alternative that adds 5.
  int sum = 0;
  for (int i = 0; i < 7; i++) {
    int product = (d[i] - '0') * kWeights[i];
    sum += cross_sum(product);
    if (trace) fprintf(stderr, "%s: [%c]: %d\n", TEV_LOC, d[i], product);
  }
  const int s = sum % 10;
  if (trace) fprintf(stderr, "%s: [8] %d || %d\n", TEV_LOC, s, (s + 5) % 10);
  const int check = d[7] - '0';
  if (check != s && check != (s + 5) % 10) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER, "Prüfziffer falsch");
    return 1;
  }
  return 0;
}

// Reads characters 1-2 as area, 3-4 day, 5-6 month, 7-8 year, 9 a letter, 10-11 serial and 12
// check digit. A differing birth date or sex sets a code but does not end the checks, so a later
// refusal overwrites that notice.
int mx_deuv_val_svnr(const char *svnr, const char *birth_date, int male,
                     mx_deuv_val_res *res) {
  mx_deuv_val_res_clear(res);
  const char *s = or_empty(svnr);
  const bool trace = res && res->trace;
  if (strlen(s) != 12) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_SVNR, "nicht 12stellig");
    return 1;
  }
  for (int i = 0; i < 8; i++) {
    if (!is_digit(s[i])) {
      mx_deuv_val_res_set(res, MX_DEUV_VAL_SVNR, "%dte Stelle nicht numerisch", i + 1);
      return 1;
    }
  }
  if (s[8] < 'A' || s[8] > 'Z') {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_SVNR, "9te Stelle kein Buchstabe aus A-Z");
    return 1;
  }
  for (int i = 9; i < 12; i++) {
    if (!is_digit(s[i])) {
      mx_deuv_val_res_set(res, MX_DEUV_VAL_SVNR, "%dte Stelle nicht numerisch", i + 1);
      return 1;
    }
  }
  int day = num(s + 2, 2);
  const int mo = num(s + 4, 2);
  const int year = num(s + 6, 2);
  // With month 0 the day may be anything from 0 to 95, and the birth date is not compared.
  if (mo == 0) {
    if (day > 95) {
      mx_deuv_val_res_set(res, MX_DEUV_VAL_SVNR, "Monat 0; Tag > 95");
      return 1;
    }
  } else {
    // The day may be raised by 32 or 64, which the remainder below takes off again: 47 becomes 15.
    // The values 32, 64 and 96 are refused because they would leave day 0.
    if (day < 1 || day > 97 || day == 32 || day == 64 || day == 96) {
      mx_deuv_val_res_set(res, MX_DEUV_VAL_SVNR, "Ungültiger Tag");
      return 1;
    }
    if (mo > 12) {
      mx_deuv_val_res_set(res, MX_DEUV_VAL_SVNR, "Ungültiger Monat");
      return 1;
    }
    day %= 32;
    if (birth_date && *birth_date) {
      int bd = 0, bm = 0, by = 0;
      mx_common_date_split(birth_date, &bd, &bm, &by);
      char a[40], b[40];
      // Both sides are brought to six digits: "15.03.1985" gives 150385, and so does a number with
      // day 47, month 03 and year 85. The century is not compared.
      snprintf(a, sizeof a, "%02d%02d%02d", bd, bm, by % 100);
      snprintf(b, sizeof b, "%02d%02d%02d", day, mo, year);
      if (strcmp(a, b) != 0)
        mx_deuv_val_res_set(res, MX_DEUV_VAL_SVNR_BIRTH,
                            "Geburtsdatum und Datum in der SV-Nummer abweichend (u.U. "
                            "korrekt, wenn die Nummer so vergeben wurde)");
    }
  }
  const int area = num(s, 2);
  // Areas in the gaps of this list, such as 22 or 27, are refused.
  const bool area_ok = (area >= 2 && area <= 4) || (area >= 8 && area <= 21) ||
                       (area >= 23 && area <= 26) || area == 28 || area == 29 ||
                       area == 38 || area == 39 || (area >= 42 && area <= 44) ||
                       (area >= 48 && area <= 61) || (area >= 63 && area <= 66) ||
                       area == 68 || area == 69 || (area >= 78 && area <= 82) || area == 89;
  if (!area_ok) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_SVNR, "Ungültige Bereichsnummer");
    return 1;
  }
  // -1 switches the comparison off. Serials 00 to 49 are expected for male and 50 to 99 for male
  // 0. A notice set here replaces one about the birth date, since the result holds a single
  // finding.
  if (male != -1) {
    const int serial = num(s + 9, 2);
    if ((male != 0 && serial >= 50) || (male == 0 && serial < 50))
      mx_deuv_val_res_set(res, MX_DEUV_VAL_SVNR_SEX, "SV-Nummer und Geschlecht abweichend");
  }
  char digits[16];
  // The letter becomes two digits, A as 01 and Z as 26, so that eight, two and two characters give
  // the twelve digits to be weighted. The number's own check digit stays out.
  snprintf(digits, sizeof digits, "%.8s%02d%.2s", s, s[8] - 'A' + 1, s + 9);
  if (trace) fprintf(stderr, "%s: '%s' -> '%s'\n", TEV_LOC, s, digits);
  static const int kWeights[12] = {2, 1, 2, 5, 7, 1, 2, 1, 2, 1, 2, 1};
  // For 651503851300 (letter M as 13) the products are 12, 5, 2, 25, 0, 3, 16, 5, 2, 3, 0 and 0.
  // Their digit sums add up to 37, so the check digit must be 7.
  int sum = 0;
  for (int i = 0; i < 12; i++) {
    int product = (digits[i] - '0') * kWeights[i];
    sum += cross_sum(product);
    if (trace) fprintf(stderr, "%s: %c (%d): %d\n", TEV_LOC, digits[i], kWeights[i], product);
  }
  if (trace) fprintf(stderr, "%s: [12] %d\n", TEV_LOC, sum % 10);
  if (sum % 10 != s[11] - '0') {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_SVNR, "Prüfziffer falsch");
    return 1;
  }
  return 0;
}

// Returns 0 when the check digit fits and 1 when it does not or a character is no digit. The
// caller must make sure of the 15 characters; mx_deuv_val_unr() does so before the call.
int mx_deuv_val_unr_pz(const char *unr) {
  TEV_ASSERT(unr && strlen(unr) == 15);
  for (int i = 0; i < 15; i++)
    if (!is_digit(unr[i])) return 1;
  int sum = 0;
  for (int i = 0; i < 11; i++) sum += (unr[i] - '0') * (i % 2 == 0 ? 4 : 9);
  // For 12345678901 the weighted sum is 284, so the twelfth digit must be 6. The outer remainder
  // turns a 10 into 0 when the sum ends in 0. The last three digits do not enter the sum.
  return (10 - sum % 10) % 10 == unr[11] - '0' ? 0 : 1;
}

// Null and an empty text are accepted, so a caller that requires a number has to test for that
// itself.
int mx_deuv_val_unr(const char *unr, mx_deuv_val_res *res) {
  mx_deuv_val_res_clear(res);
  if (!unr || !*unr) return 0;
  if (strlen(unr) != 15) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_UNR, "Die Unternehmensnummer muss 15 stellig sein.");
    return 1;
  }
  if (!tev_str_is_digits(unr)) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_UNR,
                        "Die Unternehmensnummer darf nur aus Ziffern bestehen.");
    return 1;
  }
  if (strcmp(unr + 12, "000") == 0) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_UNR,
                        "Der Suffix der Unternehmensnummer muss größer als '000' sein");
    return 1;
  }
  if (mx_deuv_val_unr_pz(unr)) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_UNR,
                        "Unternehmensnummer fehlerhaft (Prüfziffernfehler).");
    return 1;
  }
  return 0;
}

// The first ten digits must contain exactly one repeated digit, occurring two or three times, and
// must not start with 0. The same loop carries the check value p along; the eleventh character
// does not count as a repetition.
int mx_deuv_val_stidnr(const char *stidnr, mx_deuv_val_res *res) {
  mx_deuv_val_res_clear(res);
  const char *s = or_empty(stidnr);
  if (strlen(s) != 11) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "Die Steueridentifikationsnummer hat nicht die vorgeschriebene Länge "
                        "von 11 Zeichen.");
    return 1;
  }
  int count[10] = {};
  int repeated = -1;
  int p = 10;
  for (int i = 0; i < 10; i++) {
    if (!is_digit(s[i])) {
      mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                          "Die Steueridentifikationsnummer enthält an %i. Stelle einen "
                          "nichtnumerischen Wert.",
                          i + 1);
      return 1;
    }
    const int d = s[i] - '0';
    // The first digit seen twice is remembered. A second repeated digit or a fourth occurrence of
    // the first is refused, while a third occurrence passes.
    if (++count[d] >= 2) {
      if (repeated == -1) {
        repeated = d;
      } else if (repeated != d) {
        mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                            "Es darf nur eine Ziffer wiederholt werden. In der eingegebenen "
                            "Steueridentifikationsnummer werden die Ziffern '%d' und '%d' "
                            "wiederholt.",
                            repeated, d);
        return 1;
      } else if (count[d] > 3) {
        mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                            "Eine Ziffer darf nur maximal 3 mal vorkommen. Die eingegebene "
                            "Steueridentifikationsnummer enthält die Ziffer '%d' %d mal.",
                            d, count[d]);
        return 1;
      }
    }
    if (i == 0 && d == 0) {
      mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                          "An erster Stelle der Steueridentifikationsnummer darf nie eine "
                          "'0' stehen.");
      return 1;
    }
    int sum = (d + p) % 10;
    // Replacing 0 by 10 keeps p between 1 and 10, so the check value below cannot become 11.
    if (sum == 0) sum = 10;
    p = (2 * sum) % 11;
  }
  if (repeated == -1) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "Die Steueridentifikaionsnummer enthält keine obligatorische "
                        "Ziffernwiederholung.");
    return 1;
  }
  if (!is_digit(s[10])) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "Die Prüfziffer '%s' der Steueridentifikationsnummer ist nicht "
                        "numerisch.",
                        s + 10);
    return 1;
  }
  int check = 11 - p;
  // For 1123456789 the loop ends with p = 1, which gives 10 and therefore check digit 0.
  if (check == 10) check = 0;
  if (s[10] - '0' != check) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "Die Prüfziffer der Steueridentifikationsnummer ist falsch.");
    return 1;
  }
  return 0;
}

// Takes 5 to 17 characters: a free part, then three digits for the institution and one check
// digit. The loop tests the characters and collects their values; the tests after it look at the
// number as a whole.
int mx_deuv_val_bv_mnr(const char *mnr, mx_deuv_val_res *res) {
  mx_deuv_val_res_clear(res);
  const char *s = or_empty(mnr);
  const int n = static_cast<int>(strlen(s));
  if (n < 5 || n > 17) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "Die Mitgliedsnummer BV hat nicht die vorgeschriebene Länge von 5 bis "
                        "17 Zeichen.");
    return 1;
  }
  auto is_sep = [](char c) { return c == '.' || c == '/' || c == '-'; };
  bool has_digit = false;
  bool seen_dot = false, seen_slash = false, seen_dash = false;
  int values[17] = {};
  for (int i = 1; i <= n; i++) {
    const char c = s[i - 1];
    if (!strchr("0123456789./-?VW", c)) {
      mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                          "Die Mitgliedsnummer BV enthält nichtzulässige Zeichen.");
      return 1;
    }
    // In a number of exactly five characters, a '?' behind the first place gets past this test and
    // fails the digit tests after the loop.
    if (c == '?' && i > 1 && n != 5) {
      mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                          "Die Mitgliedsnummer BV enthält ein '?' an nichtzulässiger Stelle.");
      return 1;
    }
    // Counts only what stands before the last four characters, so "V" followed by four digits does
    // not meet this rule.
    if ((is_digit(c) || c == '?') && i <= n - 4) has_digit = true;
    seen_dot |= c == '.';
    seen_slash |= c == '/';
    seen_dash |= c == '-';
    if ((c == 'V' || c == 'W') && i > 1) {
      mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                          "Die Buchstaben 'V' und 'W' und das Sonderzeichen '?' dürfen nur an "
                          "erster Stelle stehen.");
      return 1;
    }
    if (is_sep(c) && i > 1 && is_sep(s[i - 2])) {
      mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                          "Die Sonderzeichen './-' dürfen nicht nebeneinander stehen.");
      return 1;
    }
    if (i == 1) {
      if (!is_digit(c) && c != 'V' && c != 'W' && c != '?') {
        mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                            "Die erste Stelle muss eine Ziffer, ein 'V', ein 'W', oder ein '?' "
                            "sein.");
        return 1;
      }
      if (c == '?' && n != 5) {
        mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                            "Das Sonderzeichen '?' darf nur in einer 5stelligen "
                            "Mitgliedsnummer BV auftreten.");
        return 1;
      }
    }
    // The values are shifted by one: 0 to 8 count as 1 to 9, and 9 counts as 0. Separators and '?'
    // count as 10.
    if (c >= '0' && c <= '8')
      values[i - 1] = c - '0' + 1;
    else if (c == '9')
      values[i - 1] = 0;
    else if (c == 'V')
      values[i - 1] = 11;
    else if (c == 'W')
      values[i - 1] = 12;
    else
      values[i - 1] = 10;
  }
  if (!is_digit(s[n - 1])) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "Die Prüfziffer der Mitgliedsnummer BV ist nicht numerisch.");
    return 1;
  }
  if (!is_digit(s[n - 4]) || !is_digit(s[n - 3]) || !is_digit(s[n - 2])) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "Die BV-Nummer (Stellen 4 bis 2 von rechts) ist nicht numerisch.");
    return 1;
  }
  const int institution = num(s + n - 4, 3);
  if (institution < 1 || institution > 199) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "Die BV-Nummer ist nicht im Bereich von 1 bis 199.");
    return 1;
  }
  if (!has_digit) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "Die Mitgliedsnummer enthält nicht mindestens eine Ziffer oder ein "
                        "'?'.");
    return 1;
  }
  // Adding the three flags counts the kinds of separator used, so one kind may occur repeatedly
  // but two kinds may not be mixed.
  if (seen_dot + seen_slash + seen_dash > 1) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "Die Mitgliedsnummer darf nur ein Sonderzeichen der Gruppe './-' "
                        "enthalten (dieses dann auch mehrmals).");
    return 1;
  }
  static const int kWeights[4] = {1, 2, 1, 5};
  int sum = 0;
  // Weights run from the right and include the check digit, so a valid total ends in 0. For
  // "?0018" the products from the right are 9, 4, 1, 5 and 10, and 10 counts as 1, which makes 20.
  for (int k = 0; k < n; k++) sum += cross_sum(values[n - 1 - k] * kWeights[k % 4]);
  if (sum % 10 != 0) {
    mx_deuv_val_res_set(res, MX_DEUV_VAL_NUMBER,
                        "Die Mitgliedsnummer BV ist fehlerhaft, falsche Prüfsumme.");
    return 1;
  }
  return 0;
}

// Looks at the first three characters of the number printed without leading zeros: 10712345 gives
// 107 and so 1. A negative number gives 0 because of its sign.
int mx_bn_in_106_108(int bn) {
  char buf[16];
  snprintf(buf, sizeof buf, "%d", bn);
  const int head = num(buf, 3);
  return head >= 106 && head <= 108 ? 1 : 0;
}
