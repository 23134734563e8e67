/*
 * Runs tables of sample values through the checks for names, titles, places, streets, postcodes,
 * country codes and phone numbers, comparing return value, code and message text. A check returns
 * 1 for a rejected value and 0 for an accepted one, and leaves code and message in the result
 * struct. One shared runner serves checks that take just a value; where a country matters, the
 * test loops over its own row type. Table rows start with a zeroed result, so none sees what an
 * earlier one left. The literals must be Latin-1 bytes: the first test guards that, and the last
 * one repeats some cases under several locales.
 */
#include "mx_deuv_val_adr.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

// The expected return value is not stored: the runner derives it from code (0 gives 0, anything
// else gives 1). A row therefore cannot describe an accepted value that still carries a code.
struct Row {
  const char *value;
  int code;          // 0: accepted
  const char *text;  // expected message
};

// N is deduced from the array reference, so a table can grow without a count to maintain. Fn only
// has to be callable with a value and a result pointer.
template <typename Fn, size_t N>
void run_table(Fn fn, const Row (&rows)[N]) {
  for (const Row &r : rows) {
    // Names the failing row in the test output. Null is a real input in some tables, not an end
    // marker, so it is replaced by a printable word here but still passed on to the check.
    SCOPED_TRACE(r.value ? r.value : "null");
    mx_deuv_val_res res{};
    EXPECT_EQ(fn(r.value, &res), r.code ? 1 : 0);
    EXPECT_EQ(res.code, r.code);
    EXPECT_STREQ(res.text, r.text);
  }
}

constexpr const char *kTwoDigits =
    "das Feld enthält mehr als 2 Ziffern oder 2 Ziffern die nicht unmittelbar aufeinander "
    "folgen";
// Case does not matter for "equal", umlauts included: "Aaa" and "ÄäÄrger" both end in this
// message.
constexpr const char *kThreeEqual =
    "3 gleiche aufeinanderfolgene Buchstaben am Anfang des Feldes nicht erlaubt";
constexpr const char *kHyphen = "vor und nach einem Bindestrich sind keine Leerzeichen erlaubt";
constexpr const char *kDoubled = "Gleiche Sonder- und Leerzeichen dürfen nicht aufeinander folgen";
// The text speaks of 'ß', but the tables expect it for other non-letters in first place too, such
// as "-Anna" as a first name and "(Dr.)" as a title.
constexpr const char *kNotSz = "an der ersten Stelle ist nur ein Buchstabe ungleich 'ß' erlaubt";
constexpr const char *kDigitRun =
    "wird mit einer Ziffer(nfolge) begonnen, muss ein Buchstabe, ein Leerzeichen oder ein "
    "Punkt folgen (für Auslandsadressen kann auch ein Komma folgen)";
constexpr const char *kPointAfterAlnum =
    "vor einem Punkt muss ein Buchstabe oder eine Ziffer stehen";

TEST(MxDeuvValAdr, LatinOneLettersAreSingleBytes) {
  // Holds only if the literals are stored as Latin-1; in UTF-8 the ü takes two bytes and the
  // length would be 7. If this test fails, failures on umlauts in the other tests say nothing
  // about the checks themselves.
  EXPECT_EQ(strlen("Müller"), 6u);
  // The cast is needed because plain char may be signed: 0xDF would then compare as -33.
  EXPECT_EQ(static_cast<unsigned char>("ß"[0]), 0xDFu);
  EXPECT_EQ(static_cast<unsigned char>("é"[0]), 0xE9u);
}

TEST(MxDeuvValAdr, FamilyNames) {
  // The second literal is split after \xFC because a hex escape takes in every hex digit that
  // follows, and the "de" of "denscheidt" would count as such. Near misses sit side by side:
  // "Meier 12" passes, "Meier 123" has too many digits, and "Meier12" lacks the blank and gets a
  // message of its own. An empty name is rejected by the rule for the last position, and ".Meier"
  // by the rule for points rather than the one for the first letter.
  const Row rows[] = {
      {"Müller", 0, ""},
      {"M\xFCller-L\xFC" "denscheidt", 0, ""},
      {"Weiß", 0, ""},
      {"Meier 12", 0, ""},
      {"Meier 5.", 0, ""},
      {"St. Clair", 0, ""},
      {"O'Neil", 0, ""},
      {"Meier (Berlin)", 0, ""},
      {"Meier 1 2", 6, kTwoDigits},
      {"Meier 123", 6, kTwoDigits},
      {"Meier12", 6, "vor einer Ziffer muss ein Leerzeichen stehen"},
      {"St.Clair", 6, "auf dem Namensbestandteil 'St.' muss ein Leerzeichen folgen"},
      {"Schmidt.", 6,
       "ein Punkt ist nur nach einer Ziffer am Ende des Familiennamens zugelassen"},
      {".Meier", 6, "ein Punkt ist nur nach einer Ziffer am Ende des Familiennamens zugelassen"},
      {"ßler", 6, kNotSz},
      {"Aaa", 6, kThreeEqual},
      {"ÄäÄrger", 6, kThreeEqual},
      {"Anne -Marie", 6, kHyphen},
      {"Anne- Marie", 6, kHyphen},
      {"O''Neil", 6, kDoubled},
      {"Meier  Schulz", 6, kDoubled},
      {"Meier-", 6,
       "an der letzen Stelle ist nur ein Buchstabe, eine Ziffer, eine schliessende Klammer "
       "oder ein Punkt zugelassen"},
      {"Dupré", 6, "Zeichen 'é' nicht erlaubt"},
      {"Meier/Schulz", 6, "Zeichen '/' nicht erlaubt"},
      {"", 6,
       "an der letzen Stelle ist nur ein Buchstabe, eine Ziffer, eine schliessende Klammer "
       "oder ein Punkt zugelassen"},
  };
  run_table(mx_deuv_val_name, rows);
}

TEST(MxDeuvValAdr, FirstNamesAndTitles) {
  // Digits are refused here although family names allow up to two. An empty first name is an
  // error, reported through the rule for the last position.
  const Row names[] = {
      {"Anna-Lena", 0, ""},
      {"Jürgen", 0, ""},
      {"Anna Maria", 0, ""},
      {"Anna2", 6, "Zeichen '2' nicht erlaubt"},
      {"André", 6, "Zeichen 'é' nicht erlaubt"},
      {"Anna-", 6, "an der letzen Stelle ist nur ein Buchstabe zugelassen"},
      {"ßabine", 6, kNotSz},
      {"-Anna", 6, kNotSz},
      {"", 6, "an der letzen Stelle ist nur ein Buchstabe zugelassen"},
  };
  run_table(mx_deuv_val_vname, names);
  // A title is optional, so both empty and null pass, unlike an empty name. Brackets may appear
  // later in the text, as in "Dr. (Univ. Wien)", but not in first place. ".Dr" breaks two rules
  // and is expected to report the one about the point.
  const Row titles[] = {
      {"Dr.", 0, ""},
      {"Prof. Dr.", 0, ""},
      {"Dr. (Univ. Wien)", 0, ""},
      {"", 0, ""},
      {nullptr, 0, ""},
      {"Dr. 2", 6, "Ziffern sind im Titel nicht erlaubt"},
      {"Dr.,", 6, "Zeichen ',' nicht erlaubt"},
      {".Dr", 6, "ein Punkt ist nur nach einem Buchstaben zugelassen"},
      {"Dr (.)", 6, "ein Punkt ist nur nach einem Buchstaben zugelassen"},
      {"Dr-", 6,
       "an der letzen Stelle ist nur ein Buchstabe, eine schliessende Klammer oder ein Punkt "
       "zugelassen"},
      {"(Dr.)", 6, kNotSz},
  };
  run_table(mx_deuv_val_titel, titles);
}

TEST(MxDeuvValAdr, Places) {
  // The country decides whether digits are allowed: "Wien 1" passes for "A" but fails for null,
  // "Deutschland" and "D Bayern". Lower-case "d" counts as abroad, so it passes there. Being
  // abroad does not widen the letters, as "Montréal" shows. The message on a misplaced point
  // differs too: at home it asks for a letter, abroad for a letter or a digit.
  struct P {
    const char *ort, *country;
    int code;
    const char *text;
  } rows[] = {
      {"Bad Tölz", nullptr, 0, ""},
      {"Weißenburg i. Bay.", "D", 0, ""},
      {"Frankfurt (Oder)", "Deutschland", 0, ""},
      {"A", nullptr, 6, "mind. 2 Buchstaben notwendig"},
      {"1Stadt", nullptr, 6, "An der ersten Stelle ist nur ein Buchstabe zugelassen"},
      {"Wien 1", nullptr, 6, "Zeichen '1' nicht erlaubt"},
      {"Wien 1", "A", 0, ""},
      {"Wien 1", "Deutschland", 6, "Zeichen '1' nicht erlaubt"},
      {"Wien 1", "DEUTSCHLAND", 6, "Zeichen '1' nicht erlaubt"},
      {"Wien 1", "D Bayern", 6, "Zeichen '1' nicht erlaubt"},
      {"Wien 1", "d", 0, ""},
      {"Wien 1.", "A", 0, ""},
      {"Montréal", "CDN", 6, "Zeichen 'é' nicht erlaubt"},
      {"Ulm -", nullptr, 6, kHyphen},
      {"Berlin,", nullptr, 6, "ungültiges Zeichen letzte Stelle"},
      {"Sankt ,.", nullptr, 6, "vor einem Punkt ist nur ein Buchstabe zugelassen"},
      {"Paris 1,.", "F", 6, "vor einem Punkt muss ein Buchstabe oder eine Ziffer stehen"},
  };
  for (const auto &r : rows) {
    // The std::string makes the + a concatenation, and the brackets keep ?: from taking the whole
    // sum as its condition. ort must not be null in a row, while country may be.
    SCOPED_TRACE(std::string(r.ort) + " / " + (r.country ? r.country : "null"));
    mx_deuv_val_res res{};
    EXPECT_EQ(mx_deuv_val_ort(r.ort, r.country, &res), r.code ? 1 : 0);
    EXPECT_EQ(res.code, r.code);
    EXPECT_STREQ(res.text, r.text);
  }
}

TEST(MxDeuvValAdr, Streets) {
  // A comma after a leading number depends on the country: "12, Main Street" passes for "USA" and
  // fails for null. "MMM-Straße 1" and "Mmm-str. 1" are let through although "Aaa-Weg 1" breaks
  // the rule on three equal letters. Codes differ by rule: a bad first character or a text that is
  // too short gives 5, the other faults here give 6. In "Rue d'Épée 3" the message names É, the
  // first of the two letters not allowed.
  struct S {
    const char *str, *country;
    int code;
    const char *text;
  } rows[] = {
      {"Hauptstr. 5", nullptr, 0, ""},
      {"Hauptstraße 5a", nullptr, 0, ""},
      {"5. Avenue", nullptr, 0, ""},
      {"Am Hang 12/14", nullptr, 0, ""},
      {"Weg 3-5", nullptr, 0, ""},
      {"'t Hoog 4", "NL", 0, ""},
      {"123", nullptr, 6, kDigitRun},
      {"12, Main Street", "USA", 0, ""},
      {"12, Main Street", nullptr, 6, kDigitRun},
      {"MMM-Straße 1", nullptr, 0, ""},
      {"Mmm-str. 1", nullptr, 0, ""},
      {"Aaa-Weg 1", nullptr, 6, kThreeEqual},
      {"B", nullptr, 0, ""},
      {"Ö", nullptr, 0, ""},
      {"b", nullptr, 5, "mind. 2 Zeichen oder 1 Großbuchstabe"},
      {"Weg-", nullptr, 6,
       "Auf der letzten Stelle der Straße ist nur ein Buchstabe, eine Ziffer, ein Punkt oder "
       "eine rechte Klammer zugelassen."},
      {"-Weg", nullptr, 5,
       "An der ersten Stelle der Strasse ist nur ein Buchstabe, eine Ziffer, ein "
       "Anführungszeichen, ein Hochkomma oder ein Apostroph erlaubt."},
      {"Hauptstr./5", nullptr, 6,
       "vor einer nicht an erster Stelle beginnenden Ziffer(nfolge) muss ein Buchstabe, ein "
       "Leerzeichen oder ein Punkt stehen"},
      {"Rue ,.", "F", 6, kPointAfterAlnum},
      {"Rue d'Épée 3", "F", 6, "Zeichen 'É' nicht erlaubt"},
      {"12/Hof", nullptr, 6, kDigitRun},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(std::string(r.str) + " / " + (r.country ? r.country : "null"));
    mx_deuv_val_res res{};
    EXPECT_EQ(mx_deuv_val_str(r.str, r.country, &res), r.code ? 1 : 0);
    EXPECT_EQ(res.code, r.code);
    EXPECT_STREQ(res.text, r.text);
  }
}

TEST(MxDeuvValAdr, AddressSupplements) {
  // "III. Stock" passes while "III." alone fails as three equal letters, so what follows the
  // numeral matters. ".Etage" must report the rule for points and "(Hinterhaus)" the one for the
  // first position.
  const Row rows[] = {
      {"III. Stock", 0, ""},
      {"Hinterhaus, 2. OG", 0, ""},
      {"III.", 6, kThreeEqual},
      {".Etage", 6, kPointAfterAlnum},
      {"(Hinterhaus)", 6,
       "Auf der ersten Stelle des Anschriftenzusatzes ist nur ein Buchstabe oder eine Ziffer "
       "zugelassen."},
      {"c/o Müller & Co", 6, "Zeichen '&' nicht erlaubt"},
  };
  run_table(mx_deuv_val_adr_zus, rows);
}

TEST(MxDeuvValAdr, LeadingBlank) {
  mx_deuv_val_res res{};
  // Seeded with values no check here produces, to prove that an accepting call leaves the result
  // untouched. A caller can run this check after another one and keep the earlier message; only a
  // rejection overwrites it.
  res.code = 9;
  strcpy(res.text, "kept");
  EXPECT_EQ(mx_deuv_val_no_lead_blank("Meier", &res), 0);
  EXPECT_EQ(mx_deuv_val_no_lead_blank(nullptr, &res), 0);
  EXPECT_EQ(res.code, 9);
  EXPECT_STREQ(res.text, "kept");
  EXPECT_EQ(mx_deuv_val_no_lead_blank(" Meier", &res), 1);
  EXPECT_EQ(res.code, 6);
  EXPECT_STREQ(res.text, "an der ersten Stelle ist ein Leerzeichen unzulässig");
}

TEST(MxDeuvValAdr, Postcodes) {
  // Without a country the value is judged as a number from 1000 to 99999, so the four digits of
  // "1234" pass and "999" does not. The twenty-digit row is larger than a signed 64-bit integer
  // can hold and must still give the range message. Abroad, letters and single blanks are allowed,
  // even an umlaut.
  struct P {
    const char *plz, *country;
    int code;
    const char *text;
  } rows[] = {
      {"1234", nullptr, 0, ""},
      {"80331", "D", 0, ""},
      {"999", nullptr, 5, "PLZ muss zwischen 01000 und 99999 liegen"},
      {"123456", nullptr, 5, "PLZ muss zwischen 01000 und 99999 liegen"},
      {"12345678901234567890", nullptr, 5, "PLZ muss zwischen 01000 und 99999 liegen"},
      {"8033a", nullptr, 6, "Zeichen 'a' nicht erlaubt"},
      {"1234 AB", "NL", 0, ""},
      {"SW1A 1AA", "GB", 0, ""},
      {"SW1A  1AA", "GB", 6, kDoubled},
      {"75001#", "F", 6, "Zeichen '#' nicht erlaubt"},
      {"1234 ÄB", "NL", 0, ""},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(std::string(r.plz) + " / " + (r.country ? r.country : "null"));
    mx_deuv_val_res res{};
    EXPECT_EQ(mx_deuv_val_plz(r.plz, r.country, &res), r.code ? 1 : 0);
    EXPECT_EQ(res.code, r.code);
    EXPECT_STREQ(res.text, r.text);
  }
}

TEST(MxDeuvValAdr, PostcodesByCountry) {
  // The country comes first here, and null or "" is treated as German. Codes match in either case
  // ("nl" and "NL"). For NL, PL and CZ the rows break one position group at a time, keeping the
  // length right so that the length message does not hide the one under test. "Deutschland" is not
  // handled like the code "D": a bad character there gives code 6 instead of the 5 for a
  // non-numeric German postcode.
  struct P {
    const char *country, *plz;
    int code;
    const char *text;
  } rows[] = {
      {nullptr, "80331", 0, ""},
      {"", "01067", 0, ""},
      {"d", "01067", 0, ""},
      {"D", "123456", 5, "Die Postleitzahl muss 5-stellig sein"},
      {"D", "00999", 5, "Die Postleitzahl muss zwischen 01000 und 99999 liegen"},
      {"D", "8033a", 5, "Die Postleitzahl muss numerisch sein"},
      {"D", "", 5, "Die Postleitzahl muss numerisch sein"},
      {"A", "1010", 0, ""},
      {"ch", "80331", 5, "Die Postleitzahl muss 4-stellig sein"},
      {"F", "75001", 0, ""},
      {"nl", "1234 AB", 0, ""},
      {"nl", "1234AB", 5, "Die Postleitzahl muss 7-stellig sein"},
      {"NL", "12A4 AB", 5, "Die ersten 4 Stellen der PLZ müssen numerisch sein"},
      {"NL", "1234-AB", 5, "Die 5. Stelle der PLZ muss ein Leerzeichen sein"},
      {"NL", "1234 A1", 5, "Die Stellen 6 und 7 der PLZ müssen Buchstaben sein"},
      {"PL", "00-950", 0, ""},
      {"PL", "00 950", 5, "Die 3. Stelle der PLZ muss ein Bindestrich sein"},
      {"PL", "00-95x", 5, "Die Stellen 4 bis 6 müssen numerisch sein"},
      {"PL", "0a-950", 5, "Die ersten 2 Stellen der PLZ müssen numerisch sein"},
      {"CZ", "110 00", 0, ""},
      {"CZ", "11000", 5, "Die Postleitzahl muss 6-stellig sein"},
      {"CZ", "110-00", 5, "Die 4. Stelle der PLZ muss ein Leerzeichen sein"},
      {"CZ", "1x0 00", 5, "Die ersten 3 Stellen der PLZ müssen numerisch sein"},
      {"CZ", "110 0x", 5, "Die Stellen 5 und 6 müssen numerisch sein"},
      {"I", "00100", 0, ""},
      {"I", "I-00100", 0, ""},
      {"IS", "Reykjavík 101", 0, ""},
      {"Deutschland", "8033#", 6, "das Feld enthält das nicht zulässige Zeichen '#'"},
      {"USA", "10001.", 6, "das Feld enthält das nicht zulässige Zeichen '.'"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(std::string(r.country ? r.country : "null") + " / " + r.plz);
    mx_deuv_val_res res{};
    // Country precedes postcode, the reverse of mx_deuv_val_plz. Both are plain strings, so a swap
    // would compile.
    EXPECT_EQ(mx_deuv_val_plz_lkz(nullptr, r.country, r.plz, &res), r.code ? 1 : 0);
    EXPECT_EQ(res.code, r.code);
    EXPECT_STREQ(res.text, r.text);
  }
}

TEST(MxDeuvValAdr, CountryCodes) {
  // Null passes as "not given", but an empty string is an error. The match is exact: lower case
  // and a trailing blank are both refused, stricter than the postcode check by country.
  const Row rows[] = {
      {"A", 0, ""},    {"D", 0, ""},   {"SRB", 0, ""},
      {"USA", 0, ""},  {nullptr, 0, ""},
      {"a", 5, "ungültiges Länderkennzeichen"},
      {"XX", 5, "ungültiges Länderkennzeichen"},
      {"", 5, "ungültiges Länderkennzeichen"},
      {"D ", 5, "ungültiges Länderkennzeichen"},
  };
  run_table(mx_deuv_val_lkz, rows);
}

TEST(MxDeuvValAdr, TelephoneNumbers) {
  // The order of the rules shows in the rows. "(   )" has no digit at all, yet gets the message on
  // zeros only, before the one on fewer than 7 digits. "089 123" has 6 digits, one short of the
  // minimum. A plus sign passes only in first place, and not before a zero.
  const Row rows[] = {
      {"089 1234567", 0, ""},
      {"+49 89 1234567", 0, ""},
      {"(089) 123-45/67", 0, ""},
      {"", 7, "Telefonnummer ASP leer"},
      {nullptr, 7, "Telefonnummer ASP leer"},
      {"+0891234567", 7,
       "Die Kombination eines Pluszeichens gefolgt von einer Null ist unzulässig. (DSBD524)"},
      {"0000000", 7, "Ausschließlich Nullen sind unzulässig. (DSBD525)"},
      {"(   )", 7, "Ausschließlich Nullen sind unzulässig. (DSBD525)"},
      {"089 123", 7, "Es müssen mindestens 7 Ziffern enthalten sein. (DSBD526)"},
      {"089/123-4567 ext", 7,
       "Zulässig sind nur Ziffern, Bindestriche, Schrägstriche, Klammern, Leerzeichen und ein "
       "Pluszeichen an der ersten Stelle. (DSBD522)"},
      {"089+1234567", 7,
       "Zulässig sind nur Ziffern, Bindestriche, Schrägstriche, Klammern, Leerzeichen und ein "
       "Pluszeichen an der ersten Stelle. (DSBD522)"},
      {"1234567", 7,
       "An der ersten Stelle ist nur ein Pluszeichen, eine Null oder eine öffnende Klammer "
       "zulässig (DSBD523)"},
  };
  run_table(mx_deuv_val_tel, rows);
}

TEST(MxDeuvValAdr, ForeignAddress) {
  // No country means domestic. "D" counts alone or before a blank, not as a mere prefix, so "DK"
  // is foreign. The full name matches in any case, the single letter only as a capital.
  EXPECT_EQ(mx_deuv_val_is_foreign(nullptr), 0);
  EXPECT_EQ(mx_deuv_val_is_foreign(""), 0);
  EXPECT_EQ(mx_deuv_val_is_foreign("D"), 0);
  EXPECT_EQ(mx_deuv_val_is_foreign("D Bayern"), 0);
  EXPECT_EQ(mx_deuv_val_is_foreign("deutschland"), 0);
  EXPECT_EQ(mx_deuv_val_is_foreign("d"), 1);
  EXPECT_EQ(mx_deuv_val_is_foreign("DK"), 1);
}

// The program sets a German character-class locale where one is installed
// (ISO-8859-1 first), the tests run in the C locale: a verdict is the same in
// each. Letters are the ASCII letters and the listed Latin-1 sets; "é" is none
// of a family name's letters, and "É" of a street is no upper-case letter.
TEST(MxDeuvValAdr, VerdictsDoNotDependOnTheLocale) {
  // The member is a plain function pointer, so checks that need a country are wrapped in lambdas.
  // These must stay without captures, or they no longer convert.
  struct Case {
    const char *what;
    int (*check)(const char *, mx_deuv_val_res *);
    const char *value;
    int code;
  } cases[] = {
      {"name", mx_deuv_val_name, "Dupré", 6},
      {"vname", mx_deuv_val_vname, "André", 6},
      {"titel", mx_deuv_val_titel, "Dr. é", 6},
      {"adr_zus", mx_deuv_val_adr_zus, "Étage 2", 6},
      {"ort", [](const char *v, mx_deuv_val_res *r) { return mx_deuv_val_ort(v, "CDN", r); },
       "Montréal", 6},
      {"str", [](const char *v, mx_deuv_val_res *r) { return mx_deuv_val_str(v, nullptr, r); },
       "É", 5},
      {"plz",
       [](const char *v, mx_deuv_val_res *r) { return mx_deuv_val_plz_lkz(nullptr, "IS", v, r); },
       "Reykjavík 101", 0},
  };
  // Copied because the string setlocale returns may be overwritten by the next setlocale call.
  const std::string before = setlocale(LC_CTYPE, nullptr);
  // "C" is available everywhere, so at least one pass runs on any machine. In an ISO-8859-1 locale
  // isalpha accepts the byte of "é", in "C" it does not; a check relying on it would change its
  // verdict between passes.
  for (const char *locale : {"C", "de_DE.ISO-8859-1", "de_DE", "de_DE@euro", "C.UTF-8"}) {
    if (!setlocale(LC_CTYPE, locale)) continue;  // not installed here
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(locale) + " " + c.what + " " + c.value);
      mx_deuv_val_res res{};
      EXPECT_EQ(c.check(c.value, &res), c.code ? 1 : 0);
      EXPECT_EQ(res.code, c.code);
    }
  }
  // The locale belongs to the whole process, so later tests would inherit the last one set. The
  // EXPECT macros above do not leave the function, so this line is reached after a failed case
  // too.
  setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
