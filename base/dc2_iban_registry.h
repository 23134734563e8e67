#pragma once
// The IBAN formats of the countries of the IBAN registry (ISO 13616: the
// length of each country's IBAN and the structure of its domestic account
// part, the BBAN) and the verdict on an IBAN by them and its check digits.

// One country of the registry: its code, the structure of its BBAN in the
// registry's notation (counts of "n" digits, "a" capitals, "c" letters or
// digits: "8!n10!n") and the length of its IBAN.
struct dc2_iban_country {
  const char *cc;
  const char *bban;
  int length;
};

// The country of a country code (two capitals; null when the registry has
// none).
const dc2_iban_country *dc2_iban_country_lookup(const char *cc);

// Verdicts of dc2_iban_verdict, in the order they are tested.
enum {
  DC2_IBAN_V_OK = 0,
  DC2_IBAN_V_CHARS = 1,    // a character that is neither letter nor digit
  DC2_IBAN_V_START = 2,    // not two letters and two digits at the start
  DC2_IBAN_V_COUNTRY = 3,  // no country of the registry
  DC2_IBAN_V_LENGTH = 4,   // not the length of its country
  DC2_IBAN_V_BBAN = 5,     // a character the country's structure has no place for
  DC2_IBAN_V_CHECK = 6,    // the check digits do not fit (ISO 7064 MOD 97-10)
};

// The verdict on an IBAN in its electronic form (no blanks; small letters
// count as capitals); null or empty gives DC2_IBAN_V_START. *pos (may be
// null) gets the 1-based place of the character named by DC2_IBAN_V_CHARS
// and DC2_IBAN_V_BBAN, and *want (may be null) the kind wanted there ('n', 'a'
// or 'c') for DC2_IBAN_V_BBAN.
int dc2_iban_verdict(const char *iban, int *pos, char *want);
