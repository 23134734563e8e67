#pragma once
// Leaving a changed IBAN field of a page: a German IBAN names its bank, so
// the BIC field gets the BIC of its bank code from the bank directory and the
// bank-name field that bank's name, as the IBAN assistant would give them.
// Where the new IBAN names no bank of the directory (invalid, foreign, no
// directory, a bank without BIC), BIC and bank name of the IBAN before are
// emptied: they belong to another account. A BIC typed before the field held
// any IBAN is the clerk's and stays.

class QLineEdit;
class tevqKesaIf;

// True when the BIC field was filled.
bool keBankFromIban(tevqKesaIf *kesa, const QLineEdit *iban, QLineEdit *bic, QLineEdit *name);
