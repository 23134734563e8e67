#pragma once
// Compiled-in tables of the Bundesbank's IBAN rules. Account numbers are
// always 10 digits with leading zeros.
//
// Some tables of the published rules are long lists this build does not
// carry in full; such a table is marked incomplete, and the rule that needs
// it derives no IBAN (result 12) where a missing row could change the result,
// instead of guessing: rule 53 for accounts without a row, rules 31 to 35 for
// account prefixes without a row, and the rule for fourth digit 4 or 8 for
// short accounts without a row and for the account range 0998000000 to
// 0999499999 at every such bank.

struct dc2_iban_replacement {
  const char *blz;  // bank code, or null in tables without that column
  const char *old_account;
  const char *new_account;
};

struct dc2_iban_branch {
  const char *prefix;  // first three digits of the account
  const char *blz;
};

struct dc2_iban_replacement_table {
  const dc2_iban_replacement *rows;
  int count;
  bool complete;
};

struct dc2_iban_branch_table {
  const dc2_iban_branch *rows;
  int count;
  bool complete;
};

struct dc2_iban_blz_table {
  const char *const *rows;
  int count;
  bool complete;
};

// Rule for fourth digit 4 or 8: replacement accounts, and the bank codes
// without IBAN in the account range 0998000000 to 0999499999.
extern const dc2_iban_replacement_table dc2_iban_rule48_accounts;
extern const dc2_iban_blz_table dc2_iban_rule48_no_iban;
// Replacement accounts of rules 4, 7, 49, 51 and 53 (53 with bank code).
extern const dc2_iban_replacement_table dc2_iban_rule4_accounts;
extern const dc2_iban_replacement_table dc2_iban_rule7_accounts;
extern const dc2_iban_replacement_table dc2_iban_rule49_accounts;
extern const dc2_iban_replacement_table dc2_iban_rule51_accounts;
extern const dc2_iban_replacement_table dc2_iban_rule53_accounts;
// Branch bank codes of rules 31 to 35.
extern const dc2_iban_branch_table dc2_iban_branches;

// The new account of the first row with this account (and bank code, when
// the table has that column), or null.
const char *dc2_iban_table_replace(const dc2_iban_replacement_table &table, const char *blz,
                                   const char *account);
// The bank code of the first branch row with the account's first three digits, or null.
const char *dc2_iban_table_branch(const char *account);
// Whether the bank code is in the list.
bool dc2_iban_table_has_blz(const dc2_iban_blz_table &table, const char *blz);
