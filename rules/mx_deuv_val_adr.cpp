/*
 * Checks names, address parts, postcodes, country codes and telephone numbers against fixed
 * character and format rules, one byte per character. The public functions build on shared
 * character classes and pre-checks and stop at the first broken rule, whose message goes through
 * reject or reject_char into the result record while the 1 passes straight out. The name, place,
 * street, supplement and telephone checks clear the record on entry, but the leading-blank,
 * postcode and country-code checks do not, so after those only the return value tells whether the
 * text in the record is new. Nothing is kept between calls.
 */
#include "mx_deuv_val_adr.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "tev_coll.h"
#include "tev_str.h"

namespace {

constexpr int kRange = MX_DEUV_VAL_RANGE;
constexpr int kChars = MX_DEUV_VAL_CHARS;

// strchr also finds the terminator of the set, so without the test on c a '\0' would belong to
// every set. Callers count on this when they test the first or last character of an empty text.
bool in(const char *set, char c) { return c && strchr(set, c) != nullptr; }

// The character classes are the same whatever the process's locale is (the
// program sets a German one where it is installed): ASCII letters and digits,
// and the Latin-1 letters each class lists.
bool is_digit_mx_deuv_val_adr(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A letter: an ASCII letter or one of the German umlauts and ß.
bool is_letter(char c) { return is_ascii_letter(c) || in("äöüÄÖÜß", c); }
bool is_alnum(char c) { return is_letter(c) || is_digit_mx_deuv_val_adr(c); }

// A wide letter: also every accented Latin-1 letter, the hyphen and the blank.
bool is_wide_letter(char c) {
  return is_ascii_letter(c) ||
         in("ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿß- ", c);
}
bool is_wide_alnum(char c) { return is_wide_letter(c) || is_digit_mx_deuv_val_adr(c); }

// Used for the one-letter street: "A" may stand alone, "a" may not. The ß is in neither part and
// so counts as no capital.
bool is_upper_letter(char c) { return (c >= 'A' && c <= 'Z') || in("ÄÖÜ", c); }

// The text is passed as an argument of "%s", so a percent sign in a message is not read as a
// format. The constant 1 lets callers write the rejection as their return statement.
int reject(mx_deuv_val_res *res, int code, const char *text) {
  mx_deuv_val_res_set(res, code, "%s", text);
  return 1;
}

int reject_char(mx_deuv_val_res *res, char c) {
  mx_deuv_val_res_set(res, kChars, "Zeichen '%c' nicht erlaubt", c);
  return 1;
}

const char *or_empty_mx_deuv_val_adr(const char *s) { return s ? s : ""; }

// Pre-check 1: the same special character or blank twice in a row.
bool doubled_special(const char *t) {
  // Each special character is doubled into a short search string, so only equal neighbours count:
  // "A--B" is caught, while "A, B" passes because comma and blank differ.
  for (const char *c = " .,-/'()\""; *c; c++) {
    const char pair[3] = {*c, *c, '\0'};
    if (strstr(t, pair)) return true;
  }
  return false;
}

// Pre-check 2: three equal characters at the start (compared as upper case).
bool three_equal(const char *t) {
  // The length test comes first because a shorter text has no third character. Digits and signs
  // count as well as letters: "Aaa" and "111" are caught, "Baaa" is not, as only the start is
  // compared.
  if (strlen(t) <= 2) return false;
  // The cast keeps Latin-1 letters above 127 from turning into negative values where char is
  // signed.
  const int a = tev_char_upper_de(static_cast<unsigned char>(t[0]));
  return a == tev_char_upper_de(static_cast<unsigned char>(t[1])) &&
         a == tev_char_upper_de(static_cast<unsigned char>(t[2]));
}

// Pre-check 3: a blank beside a hyphen after position 1.
bool blank_by_hyphen(const char *t) {
  // Starting at 1 makes t[i - 1] valid, and the test on t[0] keeps an empty text from being read
  // past its terminator. t[i + 1] is at worst the terminator. "A -B" and "A- B" are both caught.
  for (size_t i = 1; t[0] && t[i]; i++)
    if (t[i] == '-' && (t[i - 1] == ' ' || t[i + 1] == ' ')) return true;
  return false;
}

// The three pre-checks are separate functions because the street and the address supplement run
// the second one only under a condition, and the foreign postcode uses the first alone.
int pre_check1(const char *t, mx_deuv_val_res *res) {
  if (doubled_special(t))
    return reject(res, kChars, "Gleiche Sonder- und Leerzeichen dürfen nicht aufeinander folgen");
  return 0;
}
int pre_check2(const char *t, mx_deuv_val_res *res) {
  if (three_equal(t))
    return reject(res, kChars,
                  "3 gleiche aufeinanderfolgene Buchstaben am Anfang des Feldes nicht erlaubt");
  return 0;
}
int pre_check3(const char *t, mx_deuv_val_res *res) {
  if (blank_by_hyphen(t))
    return reject(res, kChars, "vor und nach einem Bindestrich sind keine Leerzeichen erlaubt");
  return 0;
}
int pre_checks(const char *t, mx_deuv_val_res *res) {
  // The order decides which message the user sees when a text breaks several pre-checks, as ||
  // stops at the first that fails.
  return pre_check1(t, res) || pre_check2(t, res) || pre_check3(t, res);
}

// An empty text yields '\0', which belongs to no character class, so the rules for the last
// position reject an empty family name or first name without a test of their own.
char last_of(const char *t) {
  size_t n = strlen(t);
  return n ? t[n - 1] : '\0';
}

// The ß is a letter for is_letter and has to be excluded separately, here by its Latin-1 code DF.
// An empty text fails as well, since '\0' is no letter.
int first_letter_not_sz(const char *t, mx_deuv_val_res *res) {
  if (!is_letter(t[0]) || t[0] == '\xDF')
    return reject(res, kChars, "an der ersten Stelle ist nur ein Buchstabe ungleich 'ß' erlaubt");
  return 0;
}

// Searched from front to back by mx_deuv_val_lkz, so the order has no influence on the result.
const char *const kCountryCodes[] = {
    "D",   "AFG", "ET",  "AL",  "DZ",  "AJ",  "AS",  "AND", "AGO", "ANG", "AT",  "ANT",
    "AQU", "RA",  "ARM", "ASE", "ETH", "AUS", "BS",  "BRN", "BD",  "BDS", "B",   "BH",
    "DY",  "BER", "BHT", "BOL", "BIH", "RB",  "BR",  "BJ",  "BRU", "BG",  "HY",  "RU",
    "CUE", "RCH", "TJ",  "COI", "CR",  "CI",  "DK",  "WD",  "DOM", "DSC", "EC",  "ES",
    "ERI", "EST", "FAL", "FR",  "FJI", "FIN", "F",   "FG",  "FP",  "GAB", "WAG", "GEO",
    "GH",  "GIB", "WG",  "GR",  "GRO", "GB",  "GUA", "GUM", "GCA", "RG",  "GUB", "GUY",
    "RH",  "HCA", "HOK", "IND", "RI",  "MAN", "IRQ", "IR",  "IRL", "IS",  "IL",  "I",
    "JA",  "J",   "YEM", "JOR", "KAI", "K",   "CAM", "CDN", "KAN", "CV",  "KAS", "QAT",
    "EAK", "KIS", "KIB", "CO",  "KOM", "RCB", "ZRE", "KOR", "ROK", "HR",  "C",   "KWT",
    "LAO", "LS",  "LV",  "RL",  "LB",  "LAR", "FL",  "LT",  "L",   "MAC", "RM",  "MK",
    "MW",  "MAL", "BIO", "RMM", "M",   "MA",  "MAR", "MAT", "RIM", "MS",  "MAY", "MEX",
    "MIK", "MD",  "MC",  "MON", "MOT", "MOZ", "MYA", "SWA", "NAU", "NEP", "NKA", "NZ",
    "NIC", "NL",  "NLA", "RN",  "WAN", "NIU", "NMA", "N",   "MAO", "A",   "PK",  "PAL",
    "PA",  "PNG", "PY",  "PIN", "RE",  "RP",  "PIT", "PL",  "P",   "PRI", "REU", "RWA",
    "RO",  "RUS", "PIE", "SOL", "Z",   "WS",  "RSM", "STP", "SAU", "S",   "CH",  "SN",
    "SY",  "WAL", "ZW",  "SGP", "SK",  "SLO", "SP",  "E",   "CL",  "HEL", "SCN", "WL",
    "WV",  "ZA",  "SUD", "SME", "SD",  "SYR", "TAD", "RC",  "EAT", "T",   "OTI", "TG",
    "TOK", "TON", "TT",  "CHD", "CZ",  "TN",  "TR",  "TUR", "TUC", "TUV", "EAU", "UA",
    "H",   "ROU", "USB", "VAN", "V",   "YV",  "UAE", "USA", "VN",  "BY",  "RCA", "CY",
    "MNE", "SRB",
};
// Guards the table against slips in editing: a forgotten comma would join two neighbouring
// literals into one wrong code, and the count would no longer fit. Change the number together with
// the table.
static_assert(sizeof kCountryCodes / sizeof kCountryCodes[0] == 230);

// Shared by two places in mx_deuv_val_str: a wrong character after the leading digits, and a text
// that ends while still inside them.
constexpr const char *kDigitRun =
    "wird mit einer Ziffer(nfolge) begonnen, muss ein Buchstabe, ein Leerzeichen oder ein "
    "Punkt folgen (für Auslandsadressen kann auch ein Komma folgen)";

}  // namespace

int mx_deuv_val_is_foreign(const char *country) {
  if (!country || !*country) return 0;
  // Only a "D" that stands alone or is followed by a blank is domestic, so "DK" or "DZ" stay
  // foreign. This test is case-sensitive: "d" counts as foreign.
  if (country[0] == 'D' && (country[1] == '\0' || country[1] == ' ')) return 0;
  if (tev_str_cmp_nocase(country, "Deutschland") == 0) return 0;
  return 1;
}

// Looks at the first character only. Null and empty texts pass, and a pass leaves the record as it
// was.
int mx_deuv_val_no_lead_blank(const char *text, mx_deuv_val_res *res) {
  if (text && text[0] == ' ')
    return reject(res, kChars, "an der ersten Stelle ist ein Leerzeichen unzulässig");
  return 0;
}

int mx_deuv_val_name(const char *name, mx_deuv_val_res *res) {
  mx_deuv_val_res_clear(res);
  const char *t = or_empty_mx_deuv_val_adr(name);
  if (pre_checks(t, res)) return 1;
  const size_t n = strlen(t);
  int digits = 0;
  for (size_t i = 0; i < n; i++) {
    const char c = t[i];
    if (!is_alnum(c) && !in(" -'.()", c)) return reject_char(res, c);
    if (is_digit_mx_deuv_val_adr(c)) {
      ++digits;
      // The first digit needs a blank before it, and a second one must follow it directly. "Karl
      // 12" passes, "Karl12" fails at the 1, and "Karl 1 2" fails at the 2 because a blank
      // precedes it. With digits == 2 there is always a previous character to look at.
      if (digits == 1 && (i == 0 || t[i - 1] != ' '))
        return reject(res, kChars, "vor einer Ziffer muss ein Leerzeichen stehen");
      if (digits > 2 || (digits == 2 && !is_digit_mx_deuv_val_adr(t[i - 1])))
        return reject(res, kChars,
                      "das Feld enthält mehr als 2 Ziffern oder 2 Ziffern die nicht "
                      "unmittelbar aufeinander folgen");
    }
    if (c == '.') {
      // Two kinds of point are allowed: one closing the name after a digit, as in "Karl 4.", and
      // one after "st" in either case, as in "St. Georg".
      const bool after_digit_at_end = i + 1 == n && i > 0 && is_digit_mx_deuv_val_adr(t[i - 1]);
      if (!after_digit_at_end) {
        // The test i < 2 has to come first, as the two characters before the point are read next.
        if (i < 2 || tev_char_lower_ascii(static_cast<unsigned char>(t[i - 2])) != 's' ||
            tev_char_lower_ascii(static_cast<unsigned char>(t[i - 1])) != 't')
          return reject(res, kChars,
                        "ein Punkt ist nur nach einer Ziffer am Ende des Familiennamens "
                        "zugelassen");
        // At the end of the text t[i + 1] is the terminator, so a name that ends in "St." is
        // rejected here too.
        if (t[i + 1] != ' ')
          return reject(res, kChars,
                        "auf dem Namensbestandteil 'St.' muss ein Leerzeichen folgen");
      }
    }
  }
  const char last = last_of(t);
  if (!is_alnum(last) && last != ')' && last != '.')
    return reject(res, kChars,
                  "an der letzen Stelle ist nur ein Buchstabe, eine Ziffer, eine schliessende "
                  "Klammer oder ein Punkt zugelassen");
  // The first position is tested last, so a forbidden character or a wrong ending is reported
  // before a wrong beginning.
  return first_letter_not_sz(t, res);
}

int mx_deuv_val_vname(const char *vname, mx_deuv_val_res *res) {
  mx_deuv_val_res_clear(res);
  const char *t = or_empty_mx_deuv_val_adr(vname);
  if (pre_checks(t, res)) return 1;
  // Stricter than the family name: digits, points, apostrophes and brackets are all refused.
  for (const char *p = t; *p; p++)
    if (!is_letter(*p) && *p != '-' && *p != ' ') return reject_char(res, *p);
  if (!is_letter(last_of(t)))
    return reject(res, kChars, "an der letzen Stelle ist nur ein Buchstabe zugelassen");
  return first_letter_not_sz(t, res);
}

int mx_deuv_val_titel(const char *titel, mx_deuv_val_res *res) {
  // Returns before the record is cleared, so a message from an earlier check stays in it when the
  // title is empty.
  if (!titel || !*titel) return 0;
  mx_deuv_val_res_clear(res);
  const char *t = titel;
  if (pre_checks(t, res)) return 1;
  for (size_t i = 0; t[i]; i++) {
    const char c = t[i];
    if (!is_alnum(c) && !in(" -.()", c)) return reject_char(res, c);
    // Digits get through the character test above only so that they meet this more precise message
    // instead of the general one.
    if (is_digit_mx_deuv_val_adr(c)) return reject(res, kChars, "Ziffern sind im Titel nicht erlaubt");
    // Digits are already excluded here, so is_alnum means a letter. "Dr.-Ing." passes, while a
    // point after a blank or a closing bracket does not.
    if (c == '.' && (i == 0 || !is_alnum(t[i - 1])))
      return reject(res, kChars, "ein Punkt ist nur nach einem Buchstaben zugelassen");
  }
  const char last = last_of(t);
  if (!is_letter(last) && last != ')' && last != '.')
    return reject(res, kChars,
                  "an der letzen Stelle ist nur ein Buchstabe, eine schliessende Klammer oder "
                  "ein Punkt zugelassen");
  return first_letter_not_sz(t, res);
}

int mx_deuv_val_ort(const char *ort, const char *country, mx_deuv_val_res *res) {
  mx_deuv_val_res_clear(res);
  const char *t = or_empty_mx_deuv_val_adr(ort);
  if (pre_checks(t, res)) return 1;
  // A digit is refused at the start even for a foreign place. Unlike in the name checks, a leading
  // ß is accepted.
  if (!is_letter(t[0]))
    return reject(res, kChars, "An der ersten Stelle ist nur ein Buchstabe zugelassen");
  if (strlen(t) < 2) return reject(res, kChars, "mind. 2 Buchstaben notwendig");
  const bool foreign = mx_deuv_val_is_foreign(country);
  // Digits are part of a place name only abroad: "Paris 12" passes with country "F", but with "D"
  // the 1 is reported as a forbidden character. The same rule governs the character before a point
  // and the last one.
  auto body = [foreign](char c) { return is_letter(c) || (foreign && is_digit_mx_deuv_val_adr(c)); };
  for (size_t i = 0; t[i]; i++) {
    const char c = t[i];
    if (!body(c) && !in(".,  -/()'", c)) return reject_char(res, c);
    if (c == '.' && (i == 0 || !body(t[i - 1])))
      return reject(res, kChars,
                    foreign ? "vor einem Punkt muss ein Buchstabe oder eine Ziffer stehen"
                            : "vor einem Punkt ist nur ein Buchstabe zugelassen");
  }
  const char last = last_of(t);
  if (!body(last) && last != '.' && last != ')')
    return reject(res, kChars, "ungültiges Zeichen letzte Stelle");
  return 0;
}

int mx_deuv_val_str(const char *str, const char *country, mx_deuv_val_res *res) {
  mx_deuv_val_res_clear(res);
  const char *t = or_empty_mx_deuv_val_adr(str);
  if (pre_check1(t, res) || pre_check3(t, res)) return 1;
  // A street starting with "MMM-Str" in any case is exempt from the rule of three equal
  // characters. Only seven characters are compared, so "MMM-Straße 5" is covered too.
  if (tev_str_ncmp_nocase(t, "MMM-Str", 7) != 0 && pre_check2(t, res)) return 1;
  if (!is_alnum(t[0]) && !in("`'\"", t[0]))
    return reject(res, kRange,
                  "An der ersten Stelle der Strasse ist nur ein Buchstabe, eine Ziffer, ein "
                  "Anführungszeichen, ein Hochkomma oder ein Apostroph erlaubt.");
  const bool foreign = mx_deuv_val_is_foreign(country);
  // True while the digits at the start of the street have not yet been closed by another
  // character.
  bool run_open = is_digit_mx_deuv_val_adr(t[0]);
  int groups = 0;  // digit groups begun after the start
  for (size_t i = 0; t[i]; i++) {
    const char c = t[i];
    const char prev = i ? t[i - 1] : '\0';
    if (!is_alnum(c) && !in(" .,-/'()\"", c)) return reject_char(res, c);
    if (run_open) {
      // Decides what may end the leading digits: "17. Juni" passes and "12/3 Weg" fails at the
      // slash. A comma, as in "12, rue X", is accepted only for a foreign address. The digits of
      // the run itself pass through is_alnum.
      if (!is_alnum(c) && c != ' ' && c != '.' && c != '-' && !(c == ',' && foreign))
        return reject(res, kChars, kDigitRun);
      if (i > 0 && !is_digit_mx_deuv_val_adr(c)) run_open = false;
    } else if (i > 0 && is_digit_mx_deuv_val_adr(c) && !is_digit_mx_deuv_val_adr(prev)) {
      // Counts the starts of later digit groups; the leading run is not included. A slash or
      // hyphen may precede a group only from the second on: in "Weg 5-7" the 5 opens group 1 after
      // a blank and the 7 group 2 after the hyphen, while "Weg-5" fails with its first group.
      ++groups;
      const bool ok = is_alnum(prev) || prev == ' ' || prev == '.' ||
                      (groups > 1 && (prev == '/' || prev == '-'));
      if (!ok)
        return reject(res, kChars,
                      "vor einer nicht an erster Stelle beginnenden Ziffer(nfolge) muss ein "
                      "Buchstabe, ein Leerzeichen oder ein Punkt stehen");
    }
    if (c == '.' && !is_alnum(prev))
      return reject(res, kChars, "vor einem Punkt muss ein Buchstabe oder eine Ziffer stehen");
  }
  // A street made of digits only, such as "123", never meets a character that closes the run and
  // is rejected here.
  if (run_open) return reject(res, kChars, kDigitRun);
  const char last = last_of(t);
  if (!is_alnum(last) && last != '.' && last != ')')
    return reject(res, kChars,
                  "Auf der letzten Stelle der Straße ist nur ein Buchstabe, eine Ziffer, ein "
                  "Punkt oder eine rechte Klammer zugelassen.");
  // A lone digit has already failed as an open run, so only a single letter gets this far, and it
  // must be a capital.
  if (strlen(t) == 1 && !is_upper_letter(t[0]))
    return reject(res, kRange, "mind. 2 Zeichen oder 1 Großbuchstabe");
  return 0;
}

int mx_deuv_val_adr_zus(const char *adr_zus, mx_deuv_val_res *res) {
  mx_deuv_val_res_clear(res);
  const char *t = or_empty_mx_deuv_val_adr(adr_zus);
  if (pre_check1(t, res) || pre_check3(t, res)) return 1;
  // The Roman floor "III." is exempt from the rule of three equal characters only if something
  // follows: "III. Stock" passes, a bare "III." is rejected.
  const bool roman_floor = tev_str_ncmp_nocase(t, "III.", 4) == 0 && strlen(t) > 4;
  if (!roman_floor && pre_check2(t, res)) return 1;
  for (size_t i = 0; t[i]; i++) {
    const char c = t[i];
    if (!is_alnum(c) && !in(" .,-/'()", c)) return reject_char(res, c);
    if (c == '.' && (i == 0 || !is_alnum(t[i - 1])))
      return reject(res, kChars, "vor einem Punkt muss ein Buchstabe oder eine Ziffer stehen");
  }
  // An empty or null supplement fails here, because '\0' is neither letter nor digit. A caller
  // with an optional supplement must skip the check when there is none.
  if (!is_alnum(t[0]))
    return reject(res, kChars,
                  "Auf der ersten Stelle des Anschriftenzusatzes ist nur ein Buchstabe oder "
                  "eine Ziffer zugelassen.");
  return 0;
}

int mx_deuv_val_plz(const char *plz, const char *country, mx_deuv_val_res *res) {
  const char *t = or_empty_mx_deuv_val_adr(plz);
  // A foreign postcode is checked for its characters and for doubled special characters, not for
  // its length. An empty one is accepted.
  if (mx_deuv_val_is_foreign(country)) {
    for (const char *p = t; *p; p++)
      if (!is_alnum(*p) && *p != '-' && *p != ' ') return reject_char(res, *p);
    return pre_check1(t, res);
  }
  std::string padded(t);
  // Leading zeros lost in numeric storage are put back: "1067" becomes "01067" and passes. An
  // empty text becomes "00000" and fails the range below.
  if (padded.size() < 5) padded.insert(0, 5 - padded.size(), '0');
  for (char c : padded)
    if (!is_digit_mx_deuv_val_adr(c)) return reject_char(res, c);
  // Only digits are left at this point. A text of more than six is not converted but replaced by a
  // value outside the range, so strtol cannot overflow on long input.
  const long value = padded.size() > 6 ? 1000000 : strtol(padded.c_str(), nullptr, 10);
  if (value < 1000 || value > 99999)
    return reject(res, kRange, "PLZ muss zwischen 01000 und 99999 liegen");
  return 0;
}

int mx_deuv_val_plz_lkz(const mx_const * /*constants*/, const char *country, const char *plz,
                        mx_deuv_val_res *res) {
  const char *t = or_empty_mx_deuv_val_adr(plz);
  const char *cc = or_empty_mx_deuv_val_adr(country);
  const size_t n = strlen(t);
  auto digits_only = [](const char *s, size_t len) {
    for (size_t i = 0; i < len; i++)
      if (!is_digit_mx_deuv_val_adr(s[i])) return false;
    return true;
  };
  // The expected number of digits, where 0 means that the country has no purely numeric format
  // here and is handled further down.
  int want = 0;
  bool domestic = false;
  // Only the empty code and "D" in either case are domestic here, which is narrower than
  // mx_deuv_val_is_foreign: "Deutschland" matches no branch and reaches the general character rule
  // at the end.
  if (!*cc || tev_str_cmp_nocase(cc, "D") == 0) {
    want = 5;
    domestic = true;
  } else if (tev_str_cmp_nocase(cc, "A") == 0 || tev_str_cmp_nocase(cc, "AT") == 0 ||
             tev_str_cmp_nocase(cc, "B") == 0 || tev_str_cmp_nocase(cc, "CH") == 0 ||
             tev_str_cmp_nocase(cc, "DK") == 0 || tev_str_cmp_nocase(cc, "L") == 0) {
    want = 4;
  } else if (tev_str_cmp_nocase(cc, "F") == 0) {
    want = 5;
  }
  if (want) {
    if (!n || !digits_only(t, n)) return reject(res, kRange, "Die Postleitzahl muss numerisch sein");
    // Nothing is padded here, unlike in mx_deuv_val_plz: a domestic "1067" is rejected for its
    // length.
    if (n != static_cast<size_t>(want)) {
      mx_deuv_val_res_set(res, kRange, "Die Postleitzahl muss %d-stellig sein", want);
      return 1;
    }
    if (domestic) {
      const long value = strtol(t, nullptr, 10);
      // Five digits are certain by now, so only the lower bound can fail, for example "00999" with
      // the value 999.
      if (value < 1000 || value >= 100000)
        return reject(res, kRange, "Die Postleitzahl muss zwischen 01000 und 99999 liegen");
    }
    return 0;
  }
  if (tev_str_cmp_nocase(cc, "NL") == 0) {
    // The length is tested first because the fixed positions below are read without a further
    // check. "1234 AB" is an accepted form.
    if (n != 7) return reject(res, kRange, "Die Postleitzahl muss 7-stellig sein");
    if (!digits_only(t, 4))
      return reject(res, kRange, "Die ersten 4 Stellen der PLZ müssen numerisch sein");
    if (t[4] != ' ') return reject(res, kRange, "Die 5. Stelle der PLZ muss ein Leerzeichen sein");
    if (!is_letter(t[5]) || !is_letter(t[6]))
      return reject(res, kRange, "Die Stellen 6 und 7 der PLZ müssen Buchstaben sein");
    return 0;
  }
  if (tev_str_cmp_nocase(cc, "PL") == 0) {
    // Accepts the form "00-950"; the length test again protects the reads at fixed positions.
    if (n != 6) return reject(res, kRange, "Die Postleitzahl muss 6-stellig sein");
    if (!digits_only(t, 2))
      return reject(res, kRange, "Die ersten 2 Stellen der PLZ müssen numerisch sein");
    if (t[2] != '-') return reject(res, kRange, "Die 3. Stelle der PLZ muss ein Bindestrich sein");
    if (!digits_only(t + 3, 3))
      return reject(res, kRange, "Die Stellen 4 bis 6 müssen numerisch sein");
    return 0;
  }
  if (tev_str_cmp_nocase(cc, "CZ") == 0) {
    // Accepts the form "110 00", with the blank as the fourth character.
    if (n != 6) return reject(res, kRange, "Die Postleitzahl muss 6-stellig sein");
    if (!digits_only(t, 3))
      return reject(res, kRange, "Die ersten 3 Stellen der PLZ müssen numerisch sein");
    if (t[3] != ' ') return reject(res, kRange, "Die 4. Stelle der PLZ muss ein Leerzeichen sein");
    if (!digits_only(t + 4, 2))
      return reject(res, kRange, "Die Stellen 5 und 6 müssen numerisch sein");
    return 0;
  }
  // For other countries only the characters count. Accented letters, hyphen and blank are allowed,
  // and an empty postcode passes.
  for (const char *p = t; *p; p++) {
    if (!is_wide_alnum(*p)) {
      mx_deuv_val_res_set(res, kChars, "das Feld enthält das nicht zulässige Zeichen '%c'", *p);
      return 1;
    }
  }
  return 0;
}

int mx_deuv_val_lkz(const char *lkz, mx_deuv_val_res *res) {
  if (!lkz) return 0;
  for (const char *code : kCountryCodes)
    if (tev_str_coll(lkz, code) == 0) return 0;
  return reject(res, kRange, "ungültiges Länderkennzeichen");
}

int mx_deuv_val_tel(const char *tel, mx_deuv_val_res *res) {
  mx_deuv_val_res_clear(res);
  constexpr int kTel = MX_DEUV_VAL_TEL;
  if (!tel || !*tel) return reject(res, kTel, "Telefonnummer ASP leer");
  if (tel[0] != '+' && tel[0] != '0' && tel[0] != '(')
    return reject(res, kTel,
                  "An der ersten Stelle ist nur ein Pluszeichen, eine Null oder eine öffnende "
                  "Klammer zulässig (DSBD523)");
  // A country prefix after the plus sign cannot begin with zero, so "+049" is refused while "0049"
  // passes this test.
  if (tel[0] == '+' && tel[1] == '0')
    return reject(res, kTel,
                  "Die Kombination eines Pluszeichens gefolgt von einer Null ist unzulässig. "
                  "(DSBD524)");
  int digits = 0, zeros = 0;
  for (size_t i = 0; tel[i]; i++) {
    const char c = tel[i];
    // The plus sign is in the allowed set but is accepted at position 0 only, hence the second
    // condition.
    if ((!is_digit_mx_deuv_val_adr(c) && !in("()-/+ ", c)) || (c == '+' && i > 0))
      return reject(res, kTel,
                    "Zulässig sind nur Ziffern, Bindestriche, Schrägstriche, Klammern, "
                    "Leerzeichen und ein Pluszeichen an der ersten Stelle. (DSBD522)");
    if (is_digit_mx_deuv_val_adr(c)) {
      ++digits;
      if (c == '0') ++zeros;
    }
  }
  // Equal counts also cover a text without any digit, such as "(", where both are 0. This runs
  // before the minimum length, so "000" is reported as zeros only.
  if (digits == zeros)
    return reject(res, kTel, "Ausschließlich Nullen sind unzulässig. (DSBD525)");
  // Separators do not count: "+49 89 123" has exactly 7 digits and passes.
  if (digits < 7)
    return reject(res, kTel, "Es müssen mindestens 7 Ziffern enthalten sein. (DSBD526)");
  return 0;
}
