#pragma once
// Leaving a changed IBAN field of a page: a German IBAN names its bank by
// its bank code, so the page's bank-code field (where it has one) gets that
// code, and the BIC and bank-name fields the BIC and name of the code's row
// in the bank directory (dc2_bank_row), as the IBAN assistant would give
// them. The name is never looked up by the BIC: a BIC is shared by many
// codes, and its first row may be another branch or bank.
// Where the new IBAN names no bank of the directory (invalid, foreign, no
// directory), bank code, BIC and bank name of the IBAN before are emptied:
// they belong to another account. A BIC typed before the field held any
// IBAN is the clerk's and stays, with the rest of the bank fields.

class QLineEdit;

// True when the BIC field was filled. blz may be null (a page without a
// bank-code field, or one that hides it).
bool keBankFromIban(const QLineEdit *iban, QLineEdit *bic, QLineEdit *name,
                    QLineEdit *blz = nullptr);
