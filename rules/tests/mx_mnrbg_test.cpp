// Member-number check: the check-digit algorithms case by case, and the rules
// of length, characters and missing numbers around them.

#include <gtest/gtest.h>

#include <string>

#include "mx_misc_bg.h"
#include "mx_mnrbg.h"
#include "mx_test_util.h"
#include "tev_mem.h"

namespace {

// One call of the checksum: id selects the algorithm and mnr is the complete number with its check
// character. A number that is too short is either wrong or, with ids such as 6 and 9, accepted
// because the check does not apply to it.
struct PzCase {
  int id;
  const char *mnr;
  int expected;  // 0 right, 1 wrong
};

// Right numbers worked out by hand from the weights, their neighbours with a
// changed check character, too-short numbers, blanks and letters.
const PzCase kCases[] = {
    // 1: weights 2..7 from the second-to-last position
    {1, "1234561", 0}, {1, "1234562", 1}, {1, "8170002", 0}, {1, "8170003", 1},
    {1, "81 70002", 1}, {1, "", 1}, {1, "1", 1}, {1, "0", 1}, {1, "01", 0}, {1, "00", 1},
    // 2: positions 0-7, check at 8
    {2, "123456789", 0}, {2, "123456780", 1}, {2, "12345678", 1}, {2, "1234 5678", 1},
    // 3: check letter at 7
    {3, "M123456G", 0}, {3, "M123456H", 1}, {3, "S123456F", 0}, {3, "S303456K", 0},
    {3, "A123456K", 0}, {3, "F912345G", 0}, {3, "1123456L", 0}, {3, "1123456l", 1},
    {3, "M123456", 1}, {3, "M", 1},
    // 4: check at 9; numbers 9700000010-9700000890 need 0
    {4, "1234567892", 0}, {4, "1234567893", 1}, {4, "9712345672", 0}, {4, "9712345670", 1},
    {4, "9700000500", 0}, {4, "9700000501", 1}, {4, "9700000010", 0}, {4, "9700000890", 0},
    {4, "123456789", 1},
    // 6: only 11 characters are checked
    {6, "12345678980", 0}, {6, "12345678981", 1}, {6, "1234567898", 0}, {6, "123", 0},
    // 8: positions 2-6 for 8 characters, else 0-4; check is the last character
    {8, "12345676", 0}, {8, "12345677", 1}, {8, "123451", 0}, {8, "123452", 1}, {8, "12345", 1},
    // 9: only with a leading 0 and 8 characters or more
    {9, "01234560", 0}, {9, "01234561", 1}, {9, "11234561", 0}, {9, "0123456", 0},
    // 10: optional "x/" prefix, check at offset + 8
    {10, "123456709", 0}, {10, "123456708", 1}, {10, "1/123456709", 0}, {10, "1/12345670", 1},
    {10, "12345670", 1},
    // 11: check at offset + 6
    {11, "1234560", 0}, {11, "1234561", 1}, {11, "1/1234560", 0}, {11, "1/123456", 1},
    {11, "123456", 1},
    // 12: digits of positions n-2 down to 2
    {12, "AB123455", 0}, {12, "AB123454", 1}, {12, "AB1-23-455", 0}, {12, "", 1}, {12, "000", 1},
    // 13: either weighting
    {13, "123456789012", 0}, {13, "123456789014", 0}, {13, "123456789013", 1},
    {13, "1234567890599", 0}, {13, "ABC", 1},
    // 14: positions 0-6, check at 7
    {14, "12345679", 0}, {14, "12345670", 1}, {14, "1234567", 1},
    // 15 and 95-99
    {15, "123456789012", 0}, {15, "123456789014", 1}, {15, "1234567890599", 0},
    {15, "12 3456 789012", 0}, {15, "", 1}, {97, "123456789012", 0}, {99, "123456789014", 1},
    // 16/17: first six digits, the check right after the sixth
    {16, "1234566", 0}, {16, "1234565", 1}, {16, "12.34.566", 0}, {16, "123456-6", 1},
    {16, "123456", 1}, {16, "12345", 1}, {17, "1234561", 0}, {17, "1234566", 1},
    // 18: 13 or more characters as 15, 11 characters the two-digit check
    {18, "12345678935", 0}, {18, "12345678936", 1}, {18, "1234567890599", 0},
    {18, "1234567890699", 1}, {18, "1234567893", 0}, {18, "123456789012", 0},
    {18, "ABCDEF12345", 1},
};

// Builds an insurer with yearly values for the one given year, which the caller frees with
// mx_misc_bg_free. A minimum or maximum of 0 sets no limit, null chars allow any character, and pz
// names the checksum algorithm, with 0 for none.
mx_misc_bg *insurer(int year, int min, int max, const char *chars, int pz, int anlage19 = 0) {
  mx_misc_bg *bg = mx_misc_bg_new();
  bg->bn = 15087927;
  bg->fl_anlage19 = anlage19;
  mx_misc_bg_val *val = mx_misc_bg_val_new();
  val->year = year;
  val->val_mnr_min = min;
  val->val_mnr_max = max;
  // Copied to the heap because the record is later freed as a whole, while the argument may be a
  // literal.
  val->val_mnr_chars = chars ? tev_strdup(chars) : nullptr;
  val->val_mnr_pz = pz;
  // The list takes over the entry, so it is released together with the insurer.
  tev_xml2_el_list_append(&bg->val_list, val);
  return bg;
}

// The code and text are the verdict expected in mx_mnrbg_vd, not the return value of the call.
struct CheckCase {
  const char *chars;
  int min, max, pz;
  unsigned flags;
  const char *mnr;
  int code;
  const char *text;
};

}  // namespace

TEST(MxMnrbg, ChecksumAlgorithms) {
  // For id 1, 8170002 weighs 8*7 + 1*6 + 7*5 = 97. Divided by 11 that leaves 9, and 11 - 9 = 2 is
  // its last digit.
  for (const PzCase &c : kCases)
    EXPECT_EQ(mx_mnrbg_checksum(c.id, c.mnr, wd_err_anchor()), c.expected)
        << "id " << c.id << " '" << c.mnr << "'";
  // A wrong number is an ordinary result and must leave no error text behind.
  EXPECT_EQ(mx_test_take_errors(), "");
}

// Every algorithm on short and odd texts in buffers of their exact size, so
// that the address sanitizer sees any read past the end.
TEST(MxMnrbg, NoAlgorithmReadsPastTheNumber) {
  // Besides digits the set has the separators and letters that some algorithms treat specially,
  // and one byte above 0x7f, which is negative where char is signed.
  const char alphabet[] = "0123456789 /-AMSFz\xfc";
  // The fixed start value gives the same texts in each run, so a failing one can be reproduced.
  unsigned seed = 12345;
  // Unsigned arithmetic wraps around by definition. The uses below shift by 8 because the lowest
  // bits of such a generator repeat after a few steps.
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 400; ++round) {
    // Lengths run from 0 to 15, so the empty text is among the possible ones.
    size_t n = (next() >> 8) % 16;
    std::string text;
    // The - 1 leaves out the terminating zero of the array, which would otherwise cut the text
    // short.
    for (size_t i = 0; i < n; ++i) text.push_back(alphabet[(next() >> 8) % (sizeof alphabet - 1)]);
    // Chance would rarely put a slash at index 1, so every third round forces it there to reach
    // the "x/" prefix handling of ids 10 and 11.
    if (round % 3 == 0 && n > 1) text[1] = '/';
    char *exact = tev_strdup(text.c_str());
    for (int id = 1; id <= 18; ++id) {
      // These two ids have no algorithm and would return -1 with an error text, which the checks
      // here count as failures.
      if (id == 5 || id == 7) continue;
      int rc = mx_mnrbg_checksum(id, exact, wd_err_anchor());
      // Random texts have no known right answer, so the test asks just for a proper result, 0 or
      // 1.
      EXPECT_TRUE(rc == 0 || rc == 1) << id << " '" << text << "'";
    }
    tev_free(exact);
  }
  EXPECT_EQ(mx_test_take_errors(), "");
}

TEST(MxMnrbg, ChecksumWithoutAlgorithm) {
  // Includes the neighbours of the valid ranges: 19 and 94 lie between 1-18 and 95-99, and 100
  // lies just above. The result -1 means that no check was possible, as opposed to 1 for a wrong
  // number.
  for (int id : {0, 5, 7, 19, 94, 100, -1}) {
    EXPECT_EQ(mx_mnrbg_checksum(id, "123456789", wd_err_anchor()), -1) << id;
    // Comparing the complete text shows that each call reports once, and that taking the errors
    // empties the store; otherwise the second round would see two messages.
    EXPECT_EQ(mx_test_take_errors(), "unknown checksum id '" + std::to_string(id) + "'\n");
  }
  // A null number is an error with -1, whereas an empty string is merely wrong and gives 1, as the
  // table above has it for id 15.
  EXPECT_EQ(mx_mnrbg_checksum_15(nullptr, wd_err_anchor()), -1);
  EXPECT_EQ(mx_mnrbg_checksum_18(nullptr, wd_err_anchor()), -1);
  EXPECT_NE(mx_test_take_errors().find("leere Mitgliedsnummer"), std::string::npos);
}

TEST(MxMnrbg, RulesAroundTheCheckDigit) {
  // The order of the rules shows in the cases: "12?" is reported as too short and not for its
  // character, and "123 4562" for its blank before the check digit counts. The limits themselves
  // are allowed: with 7 to 10, ten characters pass and eleven do not. A % in the allowed set
  // admits the blank, and letters match in either case.
  const CheckCase cases[] = {
      {"0123456789", 7, 10, 1, 0, "1234561", 0, ""},
      {"0123456789", 7, 10, 1, 0, "1234562", 1, "falsche Prüfziffer"},
      {"0123456789", 7, 10, 1, MX_MNRBG_FL_NO_PZ, "1234562", 0, ""},
      {"0123456789", 7, 10, 0, 0, "1234562", 0, ""},
      {"0123456789", 7, 10, 1, 0, "123456", 4, "die Mitgliedsnummer ist zu kurz"},
      {"0123456789", 7, 10, 1, 0, "12?", 4, "die Mitgliedsnummer ist zu kurz"},
      {"0123456789", 7, 10, 1, 0, "12345678901", 4, "die Mitgliedsnummer ist zu lang"},
      {"0123456789", 7, 10, 0, 0, "1234567890", 0, ""},
      {"0123456789", 0, 0, 0, 0, "1", 0, ""},
      {"0123456789", 7, 10, 1, 0, "123 4562", 5, "die Mitgliedsnummer enthält ungültige Zeichen"},
      {"0123456789%", 7, 10, 0, 0, "123 4562", 0, ""},
      {"abc0123456789", 7, 10, 0, 0, "ABC1234", 0, ""},
      {"ABC0123456789", 7, 10, 0, 0, "abc1234", 0, ""},
      {"abc0123456789", 7, 10, 0, 0, "abd1234", 5, "die Mitgliedsnummer enthält ungültige Zeichen"},
      {nullptr, 0, 0, 0, 0, "#+ü", 0, ""},
      {"0123456789", 7, 10, 1, 0, nullptr, 3, "die Mitgliedsnummer muss angegeben werden"},
      {"0123456789", 7, 10, 1, 0, "", 3, "die Mitgliedsnummer muss angegeben werden"},
  };
  for (const CheckCase &c : cases) {
    mx_misc_bg *bg = insurer(2025, c.min, c.max, c.chars, c.pz);
    mx_mnrbg_vd vd;
    // Not a real verdict, so a check that leaves the code unset is noticed.
    vd.code = -1;
    // Returning 0 means that the check could be carried out. Whether the number is acceptable is
    // told by vd.code alone.
    EXPECT_EQ(mx_mnrbg(bg, 2025, c.mnr, c.flags, &vd, wd_err_anchor()), 0)
        << mx_test_take_errors();
    EXPECT_EQ(vd.code, c.code) << (c.mnr ? c.mnr : "(null)");
    EXPECT_STREQ(vd.text, c.text);
    mx_misc_bg_free(bg);
  }
}

TEST(MxMnrbg, LongAllowedSetDoesNotOverflow) {
  std::string chars;
  // Three times 62 characters make a set of 186, mostly repeats, longer than the number of
  // distinct characters in it.
  for (int i = 0; i < 3; ++i) chars += "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  mx_misc_bg *bg = insurer(2025, 0, 0, chars.c_str(), 0);
  mx_mnrbg_vd vd;
  EXPECT_EQ(mx_mnrbg(bg, 2025, "Zz09", 0, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(vd.code, 0);
  // The hyphen is missing from the set and must still be refused, so the long set may not turn
  // into one that admits everything.
  EXPECT_EQ(mx_mnrbg(bg, 2025, "Zz-09", 0, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(vd.code, 5);
  mx_misc_bg_free(bg);
}

TEST(MxMnrbg, EmptyNumberOfAnInsurerWithoutMemberNumbers) {
  // The last argument sets fl_anlage19. With it the empty number passes, although the same limits
  // without it give code 3 in the rules above.
  mx_misc_bg *bg = insurer(2025, 7, 10, "0123456789", 1, 1);
  mx_mnrbg_vd vd;
  EXPECT_EQ(mx_mnrbg(bg, 2025, "", 0, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(vd.code, 0);
  EXPECT_STREQ(vd.text, "");
  mx_misc_bg_free(bg);
}

TEST(MxMnrbg, FailuresOfTheCheck) {
  mx_mnrbg_vd vd;
  // Failures of the check itself come back as return value 1 with an error text, apart from the
  // verdict codes in vd.
  EXPECT_EQ(mx_mnrbg(nullptr, 2025, "1", 0, &vd, wd_err_anchor()), 1);
  EXPECT_NE(mx_test_take_errors().find("keine Unfallversicherungsdaten vorhanden"),
            std::string::npos);
  // The insurer has values for 2024, and the check asks for 2025. No neighbouring year steps in,
  // and the message is the same as for a missing insurer.
  mx_misc_bg *bg = insurer(2024, 0, 0, nullptr, 1);
  EXPECT_EQ(mx_mnrbg(bg, 2025, "1", 0, &vd, wd_err_anchor()), 1);
  EXPECT_NE(mx_test_take_errors().find("keine Unfallversicherungsdaten vorhanden"),
            std::string::npos);
  mx_misc_bg_free(bg);
  // Algorithm 5 does not exist. The number passes the other rules first, since no limits or
  // characters are set.
  bg = insurer(2025, 0, 0, nullptr, 5);
  EXPECT_EQ(mx_mnrbg(bg, 2025, "1234", 0, &vd, wd_err_anchor()), 1);
  // Kept in a variable because taking the text empties the store and two parts of it are looked
  // for: the message of the failing call and the cause beneath it.
  std::string err = mx_test_take_errors();
  EXPECT_NE(err.find("mx_mnrbg_checksum() fails"), std::string::npos) << err;
  EXPECT_NE(err.find("unknown checksum id '5'"), std::string::npos) << err;
  mx_misc_bg_free(bg);
}

TEST(MxMnrbg, StandInTableRules) {
  std::string path = std::string(KE_TEST_DATA_DIR) + "/bg11.xml";
  mx_misc_bg_main *m = mx_misc_bg_main_load(path.c_str(), wd_err_anchor());
  ASSERT_NE(m, nullptr) << mx_test_take_errors();
  mx_mnrbg_vd vd;
  // Points into the table, so m has to outlive each use of bg below.
  const mx_misc_bg *bg = mx_misc_bg_lookup(m->bg_list, 15087927);
  EXPECT_EQ(mx_mnrbg(bg, 2025, "8170002", 0, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(vd.code, 0);
  // 2025 allows a blank (the blank shifts the weights), 2024 does not
  EXPECT_EQ(mx_mnrbg(bg, 2025, "817 0002", 0, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(vd.code, 1);
  // The same number and insurer as before: the year alone decides which allowed characters apply.
  EXPECT_EQ(mx_mnrbg(bg, 2024, "817 0002", 0, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(vd.code, 5);
  bg = mx_misc_bg_lookup(m->bg_list, 15087931);
  EXPECT_EQ(mx_mnrbg(bg, 2025, "A123456K", 0, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(vd.code, 0);
  // The allowed characters ignore case, but the checksum does not: with a small a the check letter
  // is L, with a capital A it is K. The number must therefore reach the checksum as it was typed.
  EXPECT_EQ(mx_mnrbg(bg, 2025, "a123456L", 0, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(vd.code, 0);
  EXPECT_EQ(mx_mnrbg(bg, 2025, "a123456K", 0, &vd, wd_err_anchor()), 0);
  EXPECT_EQ(vd.code, 1);
  mx_misc_bg_main_free(m);
  EXPECT_EQ(mx_test_take_errors(), "");
}

TEST(MxMnrbgDeathTest, OverlongTextStopsTheProgram) {
  mx_mnrbg_vd vd;
  // Far longer than a verdict text is meant to be. It is passed as the argument of %s, so its
  // content is not read as a format.
  std::string big(3000, 'x');
  // The statement runs in a child process, so the exit with code 3 does not end the test run. The
  // empty pattern accepts any output on stderr.
  EXPECT_EXIT(mx_mnrbg_vd_set(&vd, 1, "%s", big.c_str()), testing::ExitedWithCode(3), "");
}
