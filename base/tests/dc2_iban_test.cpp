#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dc2_iban.h"
#include "dc2_iban_methods.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"

namespace {

struct Bank {
  const char *blz, *bic, *method, *rule;
};

// A small bank list installed for one test, removed afterwards.
class IbanTest : public ::testing::Test {
 protected:
  void install(const std::vector<Bank> &banks) {
    xml2_list **tail = &list_;
    for (const Bank &b : banks) {
      auto *r = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
      r->blz = tev_strdup(b.blz);
      r->bic = tev_strdup(b.bic);
      r->berechnmtd = tev_strdup(b.method);
      r->ibanrule = tev_strdup(b.rule);
      auto *n = static_cast<xml2_list *>(tev_calloc(1, sizeof(xml2_list)));
      n->v = r;
      *tail = n;
      tail = &n->next;
    }
    dc2_banken_list_set(list_);
  }
  void SetUp() override {
    install({
        {"37040044", "COBADEFFXXX", "13", ""},
        {"20050550", "HASPDEHHXXX", "00", "0002"},  // a rule without special handling
        {"55050000", "", "06", "0053"},
        {"55050000", "MALADE51XXX", "06", "0053"},  // the first record with a BIC counts
        {"86050000", "", "06", "0053"},
        {"60050101", "SOLADEST600", "06", ""},
        {"30040000", "COBADEBBXXX", "13", ""},
        {"47880031", "DRESDEFF478", "76", ""},
        {"50040033", "COBADEFFXXX", "13", ""},
        {"10050000", "BELADEBEXXX", "06", "0004"},
        {"70020270", "HYVEDEMMXXX", "99", "0033"},
        {"76020070", "HYVEDEMM406", "99", "0031"},
        {"21050000", "HSHNDEHHXXX", "06", "0036"},
        {"10070000", "DEUTDEBBXXX", "63", ""},
        {"50070010", "DEUTDEFFXXX", "63", ""},
        {"30060010", "GENODEDDXXX", "06", "0049"},
        {"20060010", "GENODEXXXXX", "06", "0049"},
        {"20010020", "PBNKDEFFXXX", "00", "0047"},
        {"50010060", "PBNKDEFF500", "06", "0042"},
        {"60010070", "PBNKDEFF600", "06", "0001"},
        {"30010011", "NONSENSEXXX", "A1", "00X1"},
    });
  }
  void TearDown() override {
    dc2_banken_list_set(nullptr);
    tev_xml2_el_list_free(list_, tev_xml2_cel_bank_free);
    list_ = nullptr;
  }
  xml2_list *list_ = nullptr;
};

TEST_F(IbanTest, DerivesIbanAndBic) {
  struct Case {
    const char *country, *blz, *account;
    int rc;
    const char *iban, *bic;
  } cases[] = {
      // Standard method, the account filled up to 10 digits.
      {"DE", "37040044", "532013000", 0, "DE89370400440532013000", "COBADEFFXXX"},
      {"DE", "60050101", "1234", 0, "DE10600501010000001234", "SOLADEST600"},
      // Fourth digit 4: a short account outside the rows here is not derived.
      {"DE", "37040044", "1234", 12, nullptr, "COBADEFFXXX"},
      {"DE", "37040044", "0998000001", 12, nullptr, "COBADEFFXXX"},
      // A rule number without special handling: standard IBAN, code 55.
      {"DE", "20050550", "1234", 55, "DE41200505500000001234", "HASPDEHHXXX"},
      // Bank code not in the list: standard IBAN, code 55, no BIC.
      {"DE", "20050999", "1234", 55, nullptr, ""},
      // The fixed IBAN.
      {"DE", "50070010", "9999", 0, "DE80500700100092777202", "DEUTDEFFXXX"},
      // Rule 53 with a table row: account and bank code replaced.
      {"DE", "55050000", "35000", 0, "DE94600501017401555913", "SOLADEST600"},
      {"DE", "86050000", "3535", 0, "DE61600501017461505611", "SOLADEST600"},
      // Without a row the bank code stays (no IBAN calculation without the full table).
      {"DE", "55050000", "12345", 12, "DE19550500000000012345", "MALADE51XXX"},
      // Fourth digit 4 or 8: the table rows.
      {"DE", "30040000", "36", 0, "DE95300400000261103600", "COBADEFFXXX"},
      {"DE", "47880031", "50", 0, "DE06478800310519899900", "DRESDEFF478"},
      {"DE", "50040033", "1234", 12, nullptr, "COBADEFFXXX"},
      {"DE", "37040044", "0532013000", 0, "DE89370400440532013000", "COBADEFFXXX"},
      {"DE", "10020000", "1234", 12, nullptr, ""},
      // Rule 4.
      {"DE", "10050000", "135", 0, "DE86100500000990021440", "BELADEBEXXX"},
      // Branch rules: an account from 0800000000 at 70020270 (rule 33) is
      // taken; a valid account without leading zero goes to its branch.
      {"DE", "70020270", "0812345672", 0, "DE69700202700812345672", "HYVEDEMMXXX"},
      {"DE", "70020270", "0412345678", 0, "DE22700202700412345678", "HYVEDEMMXXX"},
      {"DE", "76020070", "7981234566", 0, "DE74700202707981234566", "HYVEDEMMXXX"},
      {"DE", "70020270", "7981234567", 11, nullptr, "HYVEDEMMXXX"},
      {"DE", "76020070", "0412345678", 12, nullptr, "HYVEDEMM406"},
      // Rule 36: the account times 1000 at 21050000.
      {"DE", "21050000", "123456", 0, "DE93210500000123456000", "HSHNDEHHXXX"},
      // Fourth digit 7: correction by method 63.
      {"DE", "10070000", "1234566", 0, "DE27100700000123456600", "DEUTDEBBXXX"},
      {"DE", "10070000", "1234566000", 51, "DE27100700000123456600", "DEUTDEBBXXX"},
      {"DE", "10070000", "12345", 11, "DE28100700000000012345", "DEUTDEBBXXX"},
      // 12070070 takes the standard method; at 76026000 an account that only
      // method 06 passes gets no IBAN.
      {"DE", "12070070", "1234", 0, nullptr, ""},
      {"DE", "76026000", "0", 12, nullptr, ""},
      {"DE", "76026000", "1", 11, nullptr, ""},
      // Rule 49: fifth digit 9 at the named banks is rotated.
      {"DE", "30060010", "0000912345", 0, "DE41300600109123450000", "GENODEDDXXX"},
      // Rule 1: no IBAN.
      {"DE", "60010070", "1234", 12, nullptr, "PBNKDEFF600"},
      // A rule that is not a number: code 55.
      {"DE", "30010011", "1234", 55, nullptr, "NONSENSEXXX"},
  };
  for (const auto &c : cases) {
    char iban[23] = "untouched", bic[12] = "untouched";
    int rc = dc2_iban_create(c.country, c.blz, c.account, iban, bic);
    EXPECT_EQ(rc, c.rc) << c.blz << " " << c.account;
    if (c.iban) {
      EXPECT_STREQ(iban, c.iban) << c.blz << " " << c.account;
    }
    EXPECT_EQ(dc2_iban_check(iban), 1) << iban;
    EXPECT_STREQ(bic, c.bic) << c.blz << " " << c.account;
  }
}

TEST_F(IbanTest, RefusedInputLeavesOutputs) {
  struct Case {
    const char *country, *blz, *account;
  } cases[] = {
      {"AT", "37040044", "1234"},     {"CH", "37040044", "1234"},
      {"DE", "3704004", "1234"},      {"DE", "370400440", "1234"},
      {"DE", "37040044", "12345678901"}, {"DE", "3704OO44", "1234"},
      {"DE", "37040044", "12-34"},
  };
  for (const auto &c : cases) {
    char iban[23] = "untouched", bic[12] = "untouched";
    EXPECT_EQ(dc2_iban_create(c.country, c.blz, c.account, iban, bic), 1) << c.blz << c.account;
    EXPECT_STREQ(iban, "untouched");
    EXPECT_STREQ(bic, "untouched");
  }
  char iban[23] = "untouched", bic[12] = "untouched";
  EXPECT_EQ(dc2_iban_create("DE", "37040044", nullptr, iban, bic), 12);
  EXPECT_STREQ(iban, "");
  EXPECT_STREQ(bic, "");
  EXPECT_EQ(dc2_iban_create("DE", "60050101", "1234", iban, nullptr), 0);
}

TEST_F(IbanTest, AccountRules) {
  // Rules that only rewrite the account: bank list entries made for each.
  struct Case {
    const char *rule, *method, *account;
    int rc;
    const char *new_account;
  } cases[] = {
      {"0004", "06", "0000001111", 0, "6600012020"},
      {"0006", "00", "0001111111", 0, "0020228888"},  // replaced, passes method 00
      {"0006", "00", "0000000001", 11, "0000000001"},
      {"0006", "06", "0000000001", 1, "0000000001"},
      {"0007", "06", "0000000111", 0, "0000001115"},
      {"0007", "06", "0222220022", 0, "0002222222"},
      {"0011", "06", "0000047800", 0, "0000047803"},
      {"0016", "06", "0000300000", 0, "0018128012"},
      {"0036", "06", "0000012345", 12, "0000012345"},
      {"0036", "06", "0040000000", 0, "0040000000"},
      {"0036", "06", "7500000000", 12, "7500000000"},
      {"0036", "06", "3000000000", 0, "3000000000"},
      {"0042", "06", "0012345678", 12, "0012345678"},
      {"0042", "06", "0012300123", 12, "0012300123"},  // positions 6-10 "00123"
      {"0042", "06", "0050462500", 0, "0050462500"},
      {"0042", "06", "0012305123", 0, "0012305123"},
      {"0042", "06", "1012340123", 12, "1012340123"},
      {"0044", "06", "0000000202", 0, "0002282022"},
      {"0047", "06", "0012345678", 0, "1234567800"},
      {"0047", "06", "0001234567", 0, "0001234567"},
      {"0049", "06", "0000000936", 0, "0002310113"},
      {"0051", "06", "0500500500", 0, "0005005000"},
  };
  for (const auto &c : cases) {
    TearDown();
    install({{"20010020", "BANKDEFFXXX", c.method, c.rule}});
    char iban[23], bic[12];
    EXPECT_EQ(dc2_iban_create("DE", "20010020", c.account, iban, bic), c.rc)
        << c.rule << " " << c.account;
    EXPECT_STREQ(iban + 12, c.new_account) << c.rule << " " << c.account;
    // Rule 36 moves the account to a bank code without BIC in this list.
    EXPECT_STREQ(bic, strcmp(c.rule, "0036") == 0 ? "" : "BANKDEFFXXX");
  }
  // Rules that only replace the bank code.
  struct BlzCase {
    const char *blz, *rule, *new_blz;
  } blz_cases[] = {
      {"20010020", "0008", "50020200"}, {"20010020", "0013", "30050000"},
      {"20010020", "0014", "30060601"}, {"20010020", "0046", "31010833"},
      {"60651070", "0043", "66650085"}, {"60650070", "0043", "60650070"},
  };
  for (const auto &c : blz_cases) {
    TearDown();
    install({{c.blz, "", "06", c.rule}});
    char iban[23];
    EXPECT_EQ(dc2_iban_create("DE", c.blz, "12345", iban, nullptr), 0);
    EXPECT_EQ(std::string(iban + 4, 8), c.new_blz) << c.rule;
  }
}

TEST_F(IbanTest, BankLookups) {
  EXPECT_STREQ(dc2_bank_bic("55050000"), "MALADE51XXX");
  EXPECT_EQ(dc2_bank_bic("99999999"), nullptr);
  EXPECT_EQ(dc2_bank_bic(""), nullptr);
  EXPECT_EQ(dc2_bank_bic(nullptr), nullptr);
  EXPECT_STREQ(dc2_bank_blz("HYVEDEMM"), "70020270");
  EXPECT_STREQ(dc2_bank_blz("HYVEDEMMXXX"), "70020270");
  EXPECT_STREQ(dc2_bank_blz("HYVEDEMM406"), "76020070");
  EXPECT_EQ(dc2_bank_blz("HYVEDEMM40"), nullptr);
  EXPECT_EQ(dc2_bank_berechnmtd("37040044"), 13);
  EXPECT_EQ(dc2_bank_berechnmtd("30010011"), -1);  // "A1" is not a number
  EXPECT_EQ(dc2_bank_berechnmtd("99999999"), -1);
  EXPECT_EQ(dc2_bank_ibanrule("37040044"), 0);
  EXPECT_EQ(dc2_bank_ibanrule("55050000"), 53);
  EXPECT_EQ(dc2_bank_ibanrule("30010011"), -1);
  EXPECT_EQ(dc2_bank_ibanrule("99999999"), -1);
  EXPECT_EQ(dc2_bank_ibanrule(nullptr), -1);
  // The bank of a code: its row with the BIC, else its first (main) row;
  // the BIC's first row may be another code's.
  EXPECT_EQ(dc2_bank_row("55050000"), list_->next->next->next->v);
  EXPECT_EQ(dc2_bank_row("86050000"), list_->next->next->next->next->v);
  EXPECT_EQ(dc2_bank_row("50040033"), list_->next->next->next->next->next->next->next->next->v);
  EXPECT_STREQ(dc2_bank_blz("COBADEFFXXX"), "37040044");
  EXPECT_EQ(dc2_bank_row("99999999"), nullptr);
  EXPECT_EQ(dc2_bank_row(""), nullptr);
  EXPECT_EQ(dc2_bank_row(nullptr), nullptr);
}

TEST(IbanCheck, ValidatesAndSplits) {
  struct Case {
    const char *iban;
    int valid;
  } cases[] = {
      {"DE89370400440532013000", 1},
      {"de89370400440532013000", 1},  // lower case is taken as capitals
      {"DE89370400440532013001", 0},
      {"DE88370400440532013000", 0},
      {"DE8937040044053201300", 0},
      {"DE893704004405320130000", 0},
      {"DE89 370400440532013000", 0},
      {"DE8937040044053201300 ", 0},
      {"GB82WEST12345698765432", 1},
      {"GB82WEST12345698765433", 0},
      {"NO9386011117947", 1},
      {"LC55HEMM000100010012001200023015", 1},  // 32 characters
      {"AB12", 0},
      {"", 0},
      {nullptr, 0},
      {"MT84MALT011000012345MTLCAST001S0000000000000", 0},  // longer than 34
  };
  for (const auto &c : cases) EXPECT_EQ(dc2_iban_check(c.iban), c.valid) << (c.iban ? c.iban : "null");

  char blz[9], acc[11];
  ASSERT_EQ(dc2_iban_split("DE89370400440532013000", blz, acc), 0);
  EXPECT_STREQ(blz, "37040044");
  EXPECT_STREQ(acc, "0532013000");
  EXPECT_EQ(dc2_iban_split("DE8937040044053201300", blz, acc), 1);
  EXPECT_EQ(dc2_iban_split("AT611904300234573201", blz, acc), 1);
  EXPECT_EQ(dc2_iban_split(nullptr, blz, acc), 1);
}

TEST(IbanMethods, CheckDigitMethods) {
  struct Case {
    int (*method)(const char *);
    const char *account;
    int rc;
  } cases[] = {
      {dc2_iban_method_00, "9290701", 1},  // not 10 digits
      {dc2_iban_method_00, "0009290701", 0},
      {dc2_iban_method_00, "0009290702", 11},
      {dc2_iban_method_06, "0094012341", 0},
      {dc2_iban_method_06, "5073321010", 0},
      {dc2_iban_method_06, "0094012342", 11},
      {dc2_iban_method_13, "0060624400", 0},
      {dc2_iban_method_13, "0060624000", 11},
      {dc2_iban_method_63, "0123456600", 0},
      {dc2_iban_method_63, "1123456600", 11},  // first digit not 0
      {dc2_iban_method_63, "0000123456", 11},  // begins with 0000
      {dc2_iban_method_76, "0006543200", 0},
      {dc2_iban_method_76, "0006543300", 11},
      {dc2_iban_method_76, "0000070000", 54},  // remainder 10
      {dc2_iban_method_95, "0000000001", 0},
      {dc2_iban_method_95, "0068007003", 0},
      {dc2_iban_method_95, "0068007004", 11},
      {dc2_iban_method_99, "0412345678", 0},
      {dc2_iban_method_99, "7981234566", 0},
      {dc2_iban_method_99, "7981234567", 11},
  };
  for (const auto &c : cases) EXPECT_EQ(c.method(c.account), c.rc) << c.account;
}

TEST(IbanMethods, RuleFor4And8ByMethod) {
  struct Case {
    int method;
    const char *account;
    int rc;
    const char *result;
  } cases[] = {
      {9, "1234567890", 0, "1234567890"},
      {13, "0060624400", 0, "0060624400"},  // passes; the candidate does not
      {13, "0006062400", 52, "0606240000"},  // both pass, third digit 0: candidate
      {13, "0060624000", 11, "0060624000"},
      {76, "1006543200", 53, "1006543200"},
      {76, "4006543200", 0, "4006543200"},
      {76, "0000065432", 0, "0006543200"},  // only the candidate passes
      {76, "0006543200", 52, "0006543200"},  // both pass
      {76, "0000070000", 54, "0000070000"},
      {5, "0000065432", 1, "0000065432"},
  };
  for (const auto &c : cases) {
    char a[11];
    strcpy(a, c.account);
    EXPECT_EQ(dc2_iban_rule48_method(c.method, a), c.rc) << c.method << " " << c.account;
    EXPECT_STREQ(a, c.result) << c.method << " " << c.account;
  }
}

}  // namespace
