// IBANs of every country of the registry and their faults, checked against
// python-stdnum's IBAN check (its registry and MOD 97-10, without the
// national checks of some countries); python runs once for all of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dc2_iban.h"
#include "dc2_iban_registry.h"
#include "ke_tempdir.h"

namespace {

class Gen {
 public:
  explicit Gen(unsigned seed) : rng_(seed) {}
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  char of(const char *set) {
    const std::string s = set;
    return s[static_cast<size_t>(uniform(0, static_cast<int>(s.size()) - 1))];
  }
  // A BBAN of the structure ("8!n10!n").
  std::string bban(const char *structure) {
    std::string out;
    for (const char *s = structure; *s;) {
      char *end = nullptr;
      const long count = strtol(s, &end, 10);
      const char kind = end[1];
      s = end + 2;
      for (long i = 0; i < count; i++)
        out += of(kind == 'n'   ? "0123456789"
                  : kind == 'a' ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                : "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
    return out;
  }

 private:
  std::mt19937 rng_;
};

const char kDigits[] = "0123456789";
const char kCapitals[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The IBAN of country code and BBAN with the check digits that fit.
std::string with_check(const std::string &cc, const std::string &bban) {
  const std::string moved = bban + cc + "00";
  uint32_t r = 0;
  for (char c : moved)
    r = c >= '0' && c <= '9' ? (r * 10 + static_cast<uint32_t>(c - '0')) % 97
                             : (r * 100 + static_cast<uint32_t>(c - 55)) % 97;
  const unsigned check = 98 - r;
  char two[3] = {static_cast<char>('0' + check / 10), static_cast<char>('0' + check % 10), 0};
  return cc + two + bban;
}

struct Probe {
  std::string iban;
  const char *why;
  int verdict;  // ours expected, -1: any fault
};

std::vector<Probe> make_probes(Gen &g, int rounds) {
  std::vector<Probe> out;
  auto add = [&](const std::string &iban, const char *why, int verdict) {
    out.push_back({iban, why, verdict});
  };
  std::vector<const dc2_iban_country *> countries;
  for (char a = 'A'; a <= 'Z'; a++)
    for (char b = 'A'; b <= 'Z'; b++) {
      const char cc[3] = {a, b, 0};
      if (const dc2_iban_country *c = dc2_iban_country_lookup(cc)) countries.push_back(c);
    }
  for (int n = 0; n < rounds; n++) {
    const dc2_iban_country *c = countries[static_cast<size_t>(
        g.uniform(0, static_cast<int>(countries.size()) - 1))];
    const std::string bban = g.bban(c->bban);
    const std::string good = with_check(c->cc, bban);
    add(good, "valid", DC2_IBAN_V_OK);
    // A check digit or an account digit changed.
    std::string bad = good;
    const size_t at = static_cast<size_t>(g.uniform(2, static_cast<int>(bad.size()) - 1));
    const char was = bad[at];
    do bad[at] = g.of(was >= 'A' ? kCapitals : kDigits);
    while (bad[at] == was);
    add(bad, "one character changed", -1);
    // Too long or too short, with check digits that fit.
    add(with_check(c->cc, bban + g.of(kDigits)), "one character more", DC2_IBAN_V_LENGTH);
    add(with_check(c->cc, bban.substr(0, bban.size() - 1)), "one character less",
        DC2_IBAN_V_LENGTH);
    // A letter where the structure wants a digit, with check digits that fit.
    std::string letter = bban;
    std::vector<size_t> numeric;
    for (size_t i = 0; i < bban.size(); i++)
      if (bban[i] >= '0' && bban[i] <= '9') numeric.push_back(i);
    if (!numeric.empty()) {
      letter[numeric[static_cast<size_t>(g.uniform(0, static_cast<int>(numeric.size()) - 1))]] =
          g.of(kCapitals);
      const std::string iban = with_check(c->cc, letter);
      // (A place of "c" takes it: only places of "n" are chosen here, unless
      // the structure has none left.)
      add(iban, "a letter in the account part", -1);
    }
    // A country code the registry does not know, the check digits fitting.
    std::string cc;
    do cc = std::string(1, g.of(kCapitals)) + g.of(kCapitals);
    while (dc2_iban_country_lookup(cc.c_str()));
    add(with_check(cc, g.bban("18!n")), "unknown country", DC2_IBAN_V_COUNTRY);
    // The German account part with a letter (the issue's case).
    if (n % 4 == 0) {
      std::string de = g.bban("8!n10!n");
      de[static_cast<size_t>(g.uniform(8, 17))] = g.of(kCapitals);
      add(with_check("DE", de), "German account with a letter", DC2_IBAN_V_BBAN);
    }
  }
  return out;
}

const char *kScript = R"PY(
import sys
from stdnum import iban
out = []
for line in open(sys.argv[1]):
    out.append('%d' % iban.is_valid(line.strip(), check_country=False))
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
)PY";

TEST(IbanRegistry, AgreesWithStdnumOverEveryCountry) {
  Gen g(20251229);
  const std::vector<Probe> probes = make_probes(g, 17000);
  ASSERT_GT(probes.size(), 100000u);
  KeTempDir dir;
  std::string in;
  for (const Probe &p : probes) in += p.iban + "\n";
  ASSERT_TRUE(ke_write_file(dir.file("in.txt"), in));
  ASSERT_TRUE(ke_write_file(dir.file("check.py"), kScript));
  ASSERT_EQ(ke_run("/usr/bin/python3 '" + dir.file("check.py") + "' '" + dir.file("in.txt") +
                   "' '" + dir.file("out.txt") + "'"),
            0)
      << "python3 with stdnum did not run";
  std::istringstream answers(ke_read_file(dir.file("out.txt")));
  std::string line;
  size_t i = 0, valid = 0;
  while (std::getline(answers, line) && i < probes.size()) {
    const Probe &p = probes[i++];
    const bool py = line == "1";
    const int verdict = dc2_iban_verdict(p.iban.c_str(), nullptr, nullptr);
    const bool ours = dc2_iban_check(p.iban.c_str()) == 1;
    valid += ours;
    EXPECT_EQ(ours, py) << p.why << ": " << p.iban;
    EXPECT_EQ(ours, verdict == DC2_IBAN_V_OK) << p.iban;
    if (p.verdict >= 0) {
      EXPECT_EQ(verdict, p.verdict) << p.why << ": " << p.iban;
    }
  }
  EXPECT_EQ(i, probes.size());
  EXPECT_GE(valid, 17000u);
}

// Each fault named, with the place of the character at fault.
TEST(IbanRegistry, NamesTheFault) {
  struct Case {
    const char *iban;
    int verdict, pos;
    char want;
  } cases[] = {
      {"DE89370400440532013000", DC2_IBAN_V_OK, 0, 0},
      {"de89370400440532013000", DC2_IBAN_V_OK, 0, 0},
      {"DE89370400440532013001", DC2_IBAN_V_CHECK, 0, 0},
      {"DE89 370400440532013000", DC2_IBAN_V_CHARS, 5, 0},
      {"DE8937040044053201300", DC2_IBAN_V_LENGTH, 0, 0},
      {"DE8937040044O532013000", DC2_IBAN_V_BBAN, 13, 'n'},
      {"GB82WEST12345698765432", DC2_IBAN_V_OK, 0, 0},
      {"GB821EST12345698765432", DC2_IBAN_V_BBAN, 5, 'a'},
      {"AT61190430023457320", DC2_IBAN_V_LENGTH, 0, 0},
      {"XX89370400440532013000", DC2_IBAN_V_COUNTRY, 0, 0},
      {"D89370400440532013000", DC2_IBAN_V_START, 0, 0},
      {"", DC2_IBAN_V_START, 0, 0},
      {nullptr, DC2_IBAN_V_START, 0, 0},
  };
  for (const Case &c : cases) {
    int pos = -1;
    char want = 'x';
    EXPECT_EQ(dc2_iban_verdict(c.iban, &pos, &want), c.verdict) << (c.iban ? c.iban : "null");
    EXPECT_EQ(pos, c.pos) << (c.iban ? c.iban : "null");
    EXPECT_EQ(want, c.want) << (c.iban ? c.iban : "null");
  }
}

}  // namespace
