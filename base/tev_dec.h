#pragma once
// Decimal numbers as text, read, compared and rounded digit by digit: an
// amount goes from what the clerk typed to the record without passing
// through a binary floating-point number, so no digit of it can change.
//
// The record's form of a number is C notation: an optional "-", digits and
// optionally a point with decimals ("1250.00", "-0.5", "0.875").

#include <string>

// Why a text is not a number written in German.
enum tev_dec_fault {
  TEV_DEC_OK = 0,
  TEV_DEC_EMPTY,      // nothing but blanks
  TEV_DEC_CHAR,       // a character that no number holds
  TEV_DEC_SIGN,       // a "-" that is not in front, or a second one
  TEV_DEC_COMMA,      // a second decimal comma, or a point after the comma
  TEV_DEC_GROUP,      // a thousands point that does not stand between groups of three
  TEV_DEC_NO_DIGITS,  // no digit at all ("," or "-")
  TEV_DEC_NO_DECIMALS,  // a decimal comma without decimals after it ("95,")
};

// Reads a number written in German: an optional "-", the integer digits,
// which may be grouped by thousands points ("1.250" is 1250, "1.000.000"),
// and a decimal comma with its decimals ("1.250,75", ",5"). Blanks around
// the number are no part of it. On success *out (when given) holds the
// record's form with the decimals as written ("1.250,5" -> "1250.5", ",5"
// -> "0.5", "-0,00" -> "0.00") and the result is TEV_DEC_OK; otherwise the
// fault, with *at (when given) the index in text of the character at fault
// (-1 where no single character is).
tev_dec_fault tev_dec_read_de(const char *text, std::string *out, int *at);

// Whether text is a number in the record's form; ".5" and "5." count, and
// blanks around it are allowed.
bool tev_dec_is_c(const char *text);
// The decimals a record-form number is written with ("1.250" 3, "12" 0).
int tev_dec_decimals(const char *c);
// A record-form number with exactly n decimals: padded with zeros, or
// rounded half away from zero ("2.675" -> "2.68", "-0.004" -> "0.00").
// *exact (when given) tells whether no digit but a 0 was rounded away.
// A text that is no record-form number comes back unchanged.
std::string tev_dec_fixed(const char *c, int n, bool *exact = nullptr);
// -1, 0 or 1 as a is below, equal to or above b (record forms; "1.50"
// equals "1.5", "-0" equals "0").
int tev_dec_cmp(const char *a, const char *b);
// Whether a record-form number is zero.
bool tev_dec_is_zero(const char *c);
// The number divided by 10 to the power of k, exactly ("1234", 2 -> "12.34").
std::string tev_dec_shift(const char *c, int k);
// The exact sum of two record-form numbers, with as many decimals as the
// longer of the two ("8.5" + "0.125" -> "8.625"); a text that is no
// record-form number counts as 0.
std::string tev_dec_add(const char *a, const char *b);
// The German form of a record-form number: its point as a comma ("1250.5" ->
// "1250,5"); any other text unchanged.
std::string tev_dec_de(const char *c);
