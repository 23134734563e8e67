#pragma once
// Leaving an IBAN field of a page: a German IBAN names its bank, so an empty
// BIC field gets the BIC of its bank code from the bank directory and the
// bank-name field that bank's name, as the IBAN assistant would give them.
// A BIC the user typed stays; anything else (no directory, a foreign or
// invalid IBAN, a bank without BIC) leaves the fields as they are.

class QLineEdit;
class tevqKesaIf;

// True when the BIC field was filled.
bool keBankFromIban(tevqKesaIf *kesa, const QLineEdit *iban, QLineEdit *bic, QLineEdit *name);
