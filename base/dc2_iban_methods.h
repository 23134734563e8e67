#pragma once
// The Bundesbank check-digit methods the IBAN rules use, over a 10-digit
// account number (positions counted from 1 at the left). Each returns 0 when
// the account passes, 11 when its check digit is wrong, 54 (method 76) when
// it cannot carry a valid check digit, and 1 for a text that is not 10 digits.

int dc2_iban_method_00(const char *account);
int dc2_iban_method_06(const char *account);
int dc2_iban_method_13(const char *account);
int dc2_iban_method_63(const char *account);
int dc2_iban_method_76(const char *account);
int dc2_iban_method_95(const char *account);
int dc2_iban_method_99(const char *account);

// The correction by method 63 (bank codes with fourth digit 7): tests the
// account and its shifted forms and may replace the account (10 digits plus
// zero, changed in place); 0, 51, 52 or 11.
int dc2_iban_correct_63(char *account);

// The check-method part of the rule for bank codes with fourth digit 4 or 8
// (method 9, 13 or 76 of the bank); may replace the account in place.
// 0, 11, 52, 53, 54, or 1 for another method.
int dc2_iban_rule48_method(int method, char *account);
