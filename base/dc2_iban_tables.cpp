/*
 * Looks up replacement accounts and branch bank codes in constant arrays. Each array is exported
 * through a small record of row pointer, row count and completeness flag, and the lookups walk
 * such a record from its first row, comparing text exactly. None of them reads the flag, so a
 * caller must check it to tell "no such row" from "row not carried". The strings returned belong
 * to the tables and are not to be freed.
 */
#include "dc2_iban_tables.h"

#include <cstring>

namespace {

// Incomplete: the published table has 96 rows.
const dc2_iban_replacement kRule48Accounts[] = {
    {"30040000", "0000000036", "0261103600"},
    {"47880031", "0000000050", "0519899900"},
};

// Incomplete: the published list has 110 bank codes.
const char *const kRule48NoIban[] = {nullptr};

// The null bank code makes a row count for whichever bank is asked about: 0000000135 becomes
// 0990021440 with no bank code compared.
const dc2_iban_replacement kRule4Accounts[] = {
    {nullptr, "0000000135", "0990021440"}, {nullptr, "0000001111", "6600012020"},
    {nullptr, "0000001900", "0920019005"}, {nullptr, "0000007878", "0780008006"},
    {nullptr, "0000008888", "0250030942"}, {nullptr, "0000009595", "1653524703"},
    {nullptr, "0000097097", "0013044150"}, {nullptr, "0000112233", "0630025819"},
    {nullptr, "0000336666", "6604058903"}, {nullptr, "0000484848", "0920018963"},
};

// Several old accounts may lead to one new account: 30000, 300000 and 3000000 all give 0009992959.
const dc2_iban_replacement kRule7Accounts[] = {
    {nullptr, "0000000111", "0000001115"}, {nullptr, "0000000221", "0023002157"},
    {nullptr, "0000001888", "0018882068"}, {nullptr, "0000002006", "1900668508"},
    {nullptr, "0000002626", "1900730100"}, {nullptr, "0000003004", "1900637016"},
    {nullptr, "0000003636", "0023002447"}, {nullptr, "0000004000", "0000004028"},
    {nullptr, "0000004444", "0000017368"}, {nullptr, "0000005050", "0000073999"},
    {nullptr, "0000008888", "1901335750"}, {nullptr, "0000030000", "0009992959"},
    {nullptr, "0000043430", "1901693331"}, {nullptr, "0000046664", "1900399856"},
    {nullptr, "0000055555", "0034407379"}, {nullptr, "0000102030", "1900480466"},
    {nullptr, "0000151515", "0057762957"}, {nullptr, "0000222222", "0002222222"},
    {nullptr, "0000300000", "0009992959"}, {nullptr, "0000333333", "0000033217"},
    {nullptr, "0000414141", "0000092817"}, {nullptr, "0000606060", "0000091025"},
    {nullptr, "0000909090", "0000090944"}, {nullptr, "0002602024", "0005602024"},
    {nullptr, "0003000000", "0009992959"}, {nullptr, "0007777777", "0002222222"},
    {nullptr, "0008090100", "0000038901"}, {nullptr, "0014141414", "0043597665"},
    {nullptr, "0015000023", "0015002223"}, {nullptr, "0015151515", "0057762957"},
    {nullptr, "0022222222", "0002222222"}, {nullptr, "0200820082", "1901783868"},
    {nullptr, "0222220022", "0002222222"},
};

// The same old account can mean different things in different tables: 36 becomes 0002310113 here
// at any bank, but 0261103600 in kRule48Accounts, and there only for bank code 30040000.
const dc2_iban_replacement kRule49Accounts[] = {
    {nullptr, "0000000036", "0002310113"},
    {nullptr, "0000000936", "0002310113"},
    {nullptr, "0000000999", "0001310113"},
    {nullptr, "0000006060", "0000160602"},
};

const dc2_iban_replacement kRule51Accounts[] = {
    {nullptr, "0000000333", "7832500881"},
    {nullptr, "0000000502", "0001108884"},
    {nullptr, "0500500500", "0005005000"},
    {nullptr, "0502502502", "0001108884"},
};

// Incomplete: the published table has 46 rows.
const dc2_iban_replacement kRule53Accounts[] = {
    {"55050000", "0000035000", "7401555913"},
    {"86050000", "0000003535", "7461505611"},
};

// Incomplete: the published table has 459 rows.
const dc2_iban_branch kBranches[] = {
    {"100", "76020070"},
    {"101", "10020890"},
    {"798", "70020270"},
};

// Takes the array by reference, so the count follows the initializer and a plain pointer does not
// compile.
template <typename T, int N>
constexpr int rows(const T (&)[N]) {
  return N;
}

}  // namespace

const dc2_iban_replacement_table dc2_iban_rule48_accounts = {kRule48Accounts, rows(kRule48Accounts),
                                                             false};
// The count is a literal 0 because the array holds only a null placeholder; rows() would give 1
// and the lookup would pass that null to strcmp. Bank codes added later must replace the null and
// bring their count with them.
const dc2_iban_blz_table dc2_iban_rule48_no_iban = {kRule48NoIban, 0, false};
const dc2_iban_replacement_table dc2_iban_rule4_accounts = {kRule4Accounts, rows(kRule4Accounts),
                                                            true};
const dc2_iban_replacement_table dc2_iban_rule7_accounts = {kRule7Accounts, rows(kRule7Accounts),
                                                            true};
const dc2_iban_replacement_table dc2_iban_rule49_accounts = {kRule49Accounts,
                                                             rows(kRule49Accounts), true};
const dc2_iban_replacement_table dc2_iban_rule51_accounts = {kRule51Accounts,
                                                             rows(kRule51Accounts), true};
const dc2_iban_replacement_table dc2_iban_rule53_accounts = {kRule53Accounts,
                                                             rows(kRule53Accounts), false};
const dc2_iban_branch_table dc2_iban_branches = {kBranches, rows(kBranches), false};

// The tables marked complete have their sizes pinned, so a row dropped or added by mistake stops
// the build.
static_assert(sizeof kRule4Accounts / sizeof kRule4Accounts[0] == 10);
static_assert(sizeof kRule7Accounts / sizeof kRule7Accounts[0] == 33);
static_assert(sizeof kRule49Accounts / sizeof kRule49Accounts[0] == 4);
static_assert(sizeof kRule51Accounts / sizeof kRule51Accounts[0] == 4);

// Both arguments must already be padded as in the rows: with 55050000, the account 0000035000
// finds 7401555913 in the rule 53 table, while 35000 finds nothing.
const char *dc2_iban_table_replace(const dc2_iban_replacement_table &table, const char *blz,
                                   const char *account) {
  for (int i = 0; i < table.count; i++) {
    const dc2_iban_replacement &r = table.rows[i];
    // A row with a bank code never matches when the caller passes none.
    if (r.blz && (!blz || strcmp(r.blz, blz) != 0)) continue;
    if (strcmp(r.old_account, account) == 0) return r.new_account;
  }
  return nullptr;
}

// Leading zeros belong to the prefix: 7980000000 gives 70020270, but 0000000798 is compared as 000
// and gives null.
const char *dc2_iban_table_branch(const char *account) {
  for (int i = 0; i < dc2_iban_branches.count; i++)
    if (strncmp(dc2_iban_branches.rows[i].prefix, account, 3) == 0)
      return dc2_iban_branches.rows[i].blz;
  return nullptr;
}

// With a count of 0 the answer is false for every bank code, which for an incomplete list does not
// prove the code absent.
bool dc2_iban_table_has_blz(const dc2_iban_blz_table &table, const char *blz) {
  for (int i = 0; i < table.count; i++)
    if (strcmp(table.rows[i], blz) == 0) return true;
  return false;
}
