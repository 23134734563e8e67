#pragma once
// Values of the import assistant's data page: how a raw text of the CSV file
// becomes the program's text form of a field type, and the readers and the
// date rule that the value checks and the record rules share. Plain functions
// over texts (Latin-1 bytes), no widgets.

#include <string>

// Number formats the file page offers, in order.
extern const char *const keImpNumberFormats[5];
// Date formats the file page offers, in order.
extern const char *const keImpDateFormats[16];

// A whole decimal number (blanks around it and a sign allowed) in the signed
// 32-bit range; false (and *out 0) for anything else.
bool keImpReadInt(const char *text, int *out);
// The same as a value: 0 when the text is no whole number.
int keImpInt(const char *text);

// A decimal number in plain notation: optional leading white space, optional
// sign, digits with an optional point and fraction (at least one digit),
// optional exponent, nothing after it. Read in the C notation whatever the
// process locale. false (and *out 0) for anything else.
bool keImpReadDecimal(const char *text, double *out);
// The same as a value: 0 when the text is no number.
double keImpDecimal(const char *text);
// The text as a number with exactly decimals decimals, point as separator:
// a number in plain notation is rounded digit by digit (half away from zero,
// so no digit of an amount changes on the way), one with an exponent
// through its value; a text that is no number gives 0.
std::string keImpFixed(const char *text, int decimals);

// The validity rule of dates: month 1 to 12, day 1 to the month's length
// (29 February in leap years: divisible by 4 and not by 100, or by 400);
// a year 0 to 99 counts as 1900 to 1999; nothing before 14 September 1752.
bool keImpDateValid(int day, int month, int year);

// Converts one file text t into the program form of its field type
// ("Bool", "Float", "Date"; "Number", "String", none or any other type keep
// the text). label picks the decimals of a Float ("Kinderfreibetrag" 1,
// "Faktor" 3, else 2); numFmt and dateFmt are the texts of the file page's
// lists. A text that cannot be converted comes back unchanged.
std::string keImpConvertValue(const char *type, const char *label, const char *numFmt,
                              const char *dateFmt, const std::string &t);

// "1", or "true" or "ja" ignoring case.
bool isYes(const char *text);
// Latin-1 lower case of a text.
std::string keImpLower(const char *text);
// Whether text contains needle, both compared in lower case.
bool keImpContains(const char *text, const char *needle);
// Whether both texts are equal in lower case.
bool keImpEqualsNoCase(const char *a, const char *b);
