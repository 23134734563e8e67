// IBANs derived for the banks of the Bundesbank file, checked by
// python-stdnum and by ktoblzcheck's IBAN check; the check-digit methods
// checked against ktoblzcheck's account check.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dc2_iban.h"
#include "dc2_iban_banks.h"
#include "dc2_iban_methods.h"
#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"

namespace {

// ktoblzcheck's checks through its C library, one Python process for a whole
// sample (the command-line tools would start a process per number).
// "iban FILE" prints "refused IBAN" for each rejected line and "checked N";
// "account FILE" reads lines "BLZ ACCOUNT" and prints "BLZ ACCOUNT RESULT".
const char kKtoblzcheckPy[] =
    "import ctypes, sys\n"
    "lib = ctypes.CDLL('libktoblzcheck.so.1')\n"
    "lib.IbanCheck_new.restype = ctypes.c_void_p\n"
    "lib.IbanCheck_new.argtypes = [ctypes.c_char_p]\n"
    "lib.IbanCheck_check_str.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p]\n"
    "lib.AccountNumberCheck_new.restype = ctypes.c_void_p\n"
    "lib.AccountNumberCheck_check.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p]\n"
    "mode, path = sys.argv[1], sys.argv[2]\n"
    "lines = [l.split() for l in open(path) if l.strip()]\n"
    "if mode == 'iban':\n"
    "    c = lib.IbanCheck_new(None)\n"
    "    for (i,) in lines:\n"
    "        if lib.IbanCheck_check_str(c, i.encode(), b'DE') != 0: print('refused', i)\n"
    "    print('checked', len(lines))\n"
    "else:\n"
    "    c = lib.AccountNumberCheck_new()\n"
    "    for blz, acc in lines:\n"
    "        print(blz, acc, lib.AccountNumberCheck_check(c, blz.encode(), acc.encode()))\n";

class BundesbankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dc2_banks_bundesbank_path();
    if (path_.empty()) GTEST_SKIP() << "no Bundesbank file installed";
    tev_el_estack *st = tev_err_new();
    int rc = dc2_banks_load_bundesbank(path_.c_str(), &rows_, st);
    tev_err_free(st);
    ASSERT_EQ(rc, 0);
    list_ = dc2_banks_directory(rows_);
    dc2_banken_list_set(list_);
  }
  void TearDown() override {
    dc2_banken_list_set(nullptr);
    tev_xml2_el_list_free(list_, tev_xml2_cel_bank_free);
    dc2_banks_free(rows_);
  }
  // Deterministic pseudo-random digits.
  std::string digits(int n) {
    std::string s;
    for (int i = 0; i < n; i++) {
      seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
      s += static_cast<char>('0' + (seed_ >> 33) % 10);
    }
    return s;
  }
  std::string path_;
  xml2_list *rows_ = nullptr;  // rows of the Bundesbank file
  xml2_list *list_ = nullptr;  // the same as bank-directory records
  uint64_t seed_ = 42;
  KeTempDir dir_;
};

TEST_F(BundesbankTest, ReadsTheFile) {
  int rows = 0;
  for (xml2_list *n = rows_; n; n = n->next) rows++;
  EXPECT_GT(rows, 10000);
  EXPECT_STREQ(dc2_bank_bic("10000000"), "MARKDEF1100");
  EXPECT_STREQ(dc2_bank_blz("MARKDEF1100"), "10000000");
  EXPECT_EQ(dc2_bank_berechnmtd("10000000"), 9);
  // This edition has no rule column: a bank the rules do not name has no
  // rule the derivation could take; those they name have theirs.
  EXPECT_EQ(dc2_bank_record_of(rows_)->ibanrule, nullptr);
  EXPECT_STREQ(static_cast<tev_xml2_cel_bank *>(list_->v)->ibanrule, DC2_BANK_IBANRULE_UNKNOWN);
  EXPECT_EQ(dc2_bank_ibanrule("10000000"), -1);
  EXPECT_EQ(dc2_bank_ibanrule("55050000"), 53);
  EXPECT_EQ(dc2_bank_ibanrule("30060010"), 49);
  EXPECT_EQ(dc2_bank_ibanrule("00000001"), -1);
  EXPECT_STREQ(dc2_bank_record_of(rows_)->bank, "Bundesbank");
  EXPECT_STREQ(static_cast<tev_xml2_cel_bank *>(list_->v)->bank, "Bundesbank, Berlin");

  ASSERT_TRUE(ke_write_file(dir_.file("short.txt"), "10000000 too short\n"));
  xml2_list *bad = nullptr;
  tev_el_estack *st = tev_err_new();
  EXPECT_EQ(dc2_banks_load_bundesbank(dir_.file("short.txt").c_str(), &bad, st), -1);
  EXPECT_EQ(dc2_banks_load_bundesbank(dir_.file("missing.txt").c_str(), &bad, st), -1);
  EXPECT_EQ(st->count, 2);
  tev_err_free(st);
  dc2_banks_free(bad);
}

// A row of the Bundesbank file: bank code, name, place, BIC and method in
// their columns, up to the successor (168 characters), then the rule
// column when given.
std::string ke_bundesbank_row(const char *blz, const char *bic, const char *method,
                              const char *rule = nullptr) {
  char row[200];
  snprintf(row, sizeof row, "%-8s1%-58s%-5s%-35s%-27s%-5s%-11s%-2s%06dU000000000", blz, "Bank",
           "10115", "Berlin", "Bank", "10000", bic, method, 1);
  std::string r = row;
  if (rule) r += std::string(rule) + "01";
  return r + "\r\n";
}

// The rule column where an edition has it; where it has none, the banks the
// rules name get their rule and every other bank the mark of an unknown
// rule, which the derivation answers with the standard method and 55.
TEST(BundesbankRows, RuleColumnNamedRuleOrUnknown) {
  KeTempDir dir;
  const struct {
    const char *what;
    std::string rows;
    int rc55050000, rc10000000;
  } editions[] = {
      {"with the rule column",
       ke_bundesbank_row("55050000", "SOLADEST550", "06", "0000") +
           ke_bundesbank_row("10000000", "MARKDEF1100", "09", "0000") +
           ke_bundesbank_row("60050101", "SOLADEST600", "06", "0000"),
       0, 0},
      {"without it",
       ke_bundesbank_row("55050000", "SOLADEST550", "06") +
           ke_bundesbank_row("10000000", "MARKDEF1100", "09") +
           ke_bundesbank_row("60050101", "SOLADEST600", "06"),
       0, 55},
  };
  for (const auto &e : editions) {
    SCOPED_TRACE(e.what);
    ASSERT_EQ(ke_bundesbank_row("10000000", "MARKDEF1100", "09").size(), 170u);
    ASSERT_TRUE(ke_write_file(dir.file("blz.txt"), e.rows));
    xml2_list *rows = nullptr;
    tev_el_estack *st = tev_err_new();
    ASSERT_EQ(dc2_banks_load_bundesbank(dir.file("blz.txt").c_str(), &rows, st), 0);
    tev_err_free(st);
    xml2_list *list = dc2_banks_directory(rows);
    dc2_banken_list_set(list);
    const bool column = e.rc10000000 == 0;
    EXPECT_EQ(dc2_bank_ibanrule("55050000"), column ? 0 : 53);
    EXPECT_EQ(dc2_bank_ibanrule("10000000"), column ? 0 : -1);
    char iban[23] = "", bic[12] = "";
    EXPECT_EQ(dc2_iban_create("DE", "55050000", "35000", iban, bic), e.rc55050000);
    EXPECT_STREQ(iban, column ? "DE16550500000000035000" : "DE94600501017401555913");
    EXPECT_STREQ(bic, column ? "SOLADEST550" : "SOLADEST600");
    EXPECT_EQ(dc2_iban_create("DE", "10000000", "1234", iban, bic), e.rc10000000);
    EXPECT_STREQ(iban, "DE30100000000000001234");
    dc2_banken_list_set(nullptr);
    tev_xml2_el_list_free(list, tev_xml2_cel_bank_free);
    dc2_banks_free(rows);
  }
}

TEST_F(BundesbankTest, DerivedIbansPassPythonStdnumAndKtoblzcheck) {
  // Every bank code once (twice at fourth digit 7, where the account is
  // corrected), leaving out the rule whose tables are not carried in full.
  std::set<std::string> seen;
  std::ostringstream ibans;
  int count = 0;
  std::map<int, int> codes;
  for (xml2_list *n = list_; n; n = n->next) {
    const auto *b = static_cast<const tev_xml2_cel_bank *>(n->v);
    if (b->blz[3] == '4' || b->blz[3] == '8' || !seen.insert(b->blz).second) continue;
    for (int k = 0; k < (b->blz[3] == '7' ? 2 : 1); k++) {
      std::string account = digits(k ? 7 : 3 + static_cast<int>(seed_ % 8));
      if (b->blz[3] == '7' && k == 0) account = "0" + digits(7) + "00";
      char iban[23] = "", bic[12] = "";
      int rc = dc2_iban_create("DE", b->blz, account.c_str(), iban, bic);
      codes[rc]++;
      ASSERT_NE(rc, 1) << b->blz << " " << account;
      ASSERT_EQ(dc2_iban_check(iban), 1) << iban;
      ASSERT_EQ(std::string(iban, 2), "DE");
      if (b->bic) {
        EXPECT_EQ(std::string(bic), b->bic) << b->blz;
      }
      ibans << iban << "\n";
      count++;
    }
  }
  EXPECT_GT(count, 3000);
  // The standard method for most banks, said so: the file tells no rules.
  EXPECT_GT(codes[55], 2500);
  std::string file = dir_.file("ibans.txt");
  ASSERT_TRUE(ke_write_file(file, ibans.str()));

  // One python process for the whole sample: prints every IBAN it rejects.
  std::string script = dir_.file("check.py");
  ASSERT_TRUE(ke_write_file(script,
                            "import sys\n"
                            "from stdnum import iban\n"
                            "n = 0\n"
                            "for line in open(sys.argv[1]):\n"
                            "    s = line.strip()\n"
                            "    n += 1\n"
                            "    if not iban.is_valid(s): print('invalid', s)\n"
                            "print('checked', n)\n"));
  std::string out;
  ASSERT_EQ(ke_run("/usr/bin/python3 " + script + " " + file + " 2>&1", &out), 0) << out;
  EXPECT_EQ(out, "checked " + std::to_string(count) + "\n");

  // ktoblzcheck's IBAN check over the same sample.
  std::string kto = dir_.file("kto.py");
  ASSERT_TRUE(ke_write_file(kto, kKtoblzcheckPy));
  ASSERT_EQ(ke_run("/usr/bin/python3 " + kto + " iban " + file + " 2>&1", &out), 0) << out;
  EXPECT_EQ(out, "checked " + std::to_string(count) + "\n");
}

TEST_F(BundesbankTest, CheckMethodsAgreeWithKtoblzcheck) {
  // A bank of each method; accounts that our method passes must pass
  // ktoblzcheck; for methods 00 and 06 a failure must fail there too.
  struct Method {
    int nr;
    int (*fn)(const char *);
    int check_pos;        // position of the check digit
    const char *first;    // allowed first digits
    bool both_ways;
  } methods[] = {
      {0, dc2_iban_method_00, 10, "0123456789", true},
      {6, dc2_iban_method_06, 10, "0123456789", true},
      {13, dc2_iban_method_13, 8, "0123456789", false},
      {63, dc2_iban_method_63, 8, "0", false},
      {76, dc2_iban_method_76, 8, "046789", false},
  };
  std::ostringstream script;
  std::vector<std::string> expect;
  for (const auto &m : methods) {
    const char *blz = nullptr;
    for (xml2_list *n = list_; n && !blz; n = n->next) {
      const auto *b = static_cast<const tev_xml2_cel_bank *>(n->v);
      if (dc2_bank_berechnmtd(b->blz) == m.nr) blz = b->blz;
    }
    ASSERT_NE(blz, nullptr) << m.nr;
    for (int i = 0; i < 40; i++) {
      std::string a = digits(10);
      a[0] = m.first[(seed_ >> 20) % strlen(m.first)];
      if (a.compare(0, 3, "000") == 0) a[2] = '1';
      bool make_valid = i % 2 == 0;
      if (make_valid) {
        for (char c = '0'; c <= '9'; c++) {
          a[m.check_pos - 1] = c;
          if (m.fn(a.c_str()) == 0) break;
        }
      }
      int ours = m.fn(a.c_str());
      if (ours == 54) continue;
      if (ours != 0 && !m.both_ways) continue;
      script << blz << " " << a << "\n";
      expect.push_back(std::string(blz) + " " + a + (ours == 0 ? " 0" : " 2"));
    }
  }
  ASSERT_TRUE(ke_write_file(dir_.file("accounts.txt"), script.str()));
  ASSERT_TRUE(ke_write_file(dir_.file("kto.py"), kKtoblzcheckPy));
  std::string out;
  ASSERT_EQ(ke_run("/usr/bin/python3 " + dir_.file("kto.py") + " account " +
                       dir_.file("accounts.txt") + " 2>&1",
                   &out),
            0)
      << out;
  std::string want;
  for (const auto &e : expect) want += e + "\n";
  EXPECT_EQ(out, want);
  EXPECT_GT(expect.size(), 120u);
}

}  // namespace
