#pragma once
// The bank code an account's fields name, for finding its bank in the bank
// directory: a BIC is shared by many bank codes, the code is the bank's own.

#include <string>

class QLineEdit;

// The eight digits of the bank-code field, else the bank code within a valid
// German IBAN (blanks ignored); empty when neither gives one. Either field
// may be null.
std::string keBankCode(const QLineEdit *blz, const QLineEdit *iban);
