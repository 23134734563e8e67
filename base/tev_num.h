#pragma once
// German number texts and money arithmetic. Amounts are doubles in euros; they
// are compared, rounded and truncated through their decimal text so that the
// results agree with what two-decimal fields show. Numbers are always printed
// in the C locale.
//
// The text helpers return a per-thread static buffer that the next call of the
// same helper overwrites.

// The text (null as empty) with its first "." replaced by ",".
const char *tev_str_decimal_comma(const char *text);
// tev_str_decimal_comma, then "." as thousands separator in the integer part;
// texts of at most 6 characters come back without separators.
const char *tev_str_thousands(const char *text);
// The same without the 6-character short cut.
const char *tev_str_thousands2(const char *text);
// The amount truncated to two decimals in German notation: 1.234.567,89.
const char *tev_str_money(double amount);

// x truncated toward zero to n decimals.
double tev_dbl_trunc(int n, double x);
// x rounded half away from zero to n decimals (0 to 8), decided on its
// "%.8f" text and rounded there, digit by digit.
double tev_dbl_round(int n, double x);
// x rounded half away from zero to an int (clamped to the int range).
int tev_dbl_round_int(double x);
// Integer part of x as a long (clamped to the long range).
long tev_dbl_to_long(double x);
// 1 when both amounts print equal with eight decimals; the money comparison.
int tev_dbl_equal(double a, double b);
// 1 when |a - b| <= |eps|; a NaN gives 0.
int tev_dbl_equal_eps(double a, double b, double eps);
