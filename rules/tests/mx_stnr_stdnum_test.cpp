// Tax numbers and tax identification numbers checked against python-stdnum
// (stdnum.de.stnr, stdnum.de.idnr) on a generated set of valid and invalid
// numbers; python runs once for all of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "mx_deuv_val.h"
#include "mx_stnr.h"
#include "tev_estack.h"

namespace {

// How our verdict relates to stdnum's for a generated number.
enum class Rel {
  kAgree,       // same verdict (and the same 13-digit form when valid)
  kOursOnly,    // we accept, stdnum does not (the rule deliberately differs)
  kStdnumOnly,  // stdnum accepts, we do not (the rule deliberately differs)
};

struct Probe {
  char kind;           // 's' tax number, 'i' tax identification number
  std::string region;  // stdnum region of a tax number
  std::string bufa;    // office number of a tax number
  std::string number;
  Rel rel;
  const char *why;
  // stdnum's answer
  bool py_valid = false;
  std::string py_country;
};

const char *region_of(int p) {
  switch (p) {
    case 10: return "Saarland";
    case 11: return "Berlin";
    case 21: return "Schleswig-Holstein";
    case 22: return "Hamburg";
    case 23: return "Niedersachsen";
    case 24: return "Bremen";
    case 26: return "Hessen";
    case 27: return "Rheinland-Pfalz";
    case 28: return "Baden-Wurttemberg";
    case 30: return "Brandenburg";
    case 31: return "Sachsen-Anhalt";
    case 32: return "Sachsen";
    case 40: return "Mecklenburg-Vorpommern";
    case 41: return "Thuringen";
    case 51: case 52: case 53: return "Nordrhein-Westfalen";
    default: return "Bayern";
  }
}

class Gen {
 public:
  explicit Gen(unsigned seed) : rng_(seed) {}
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::string digits(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += static_cast<char>('0' + uniform(0, 9));
    return s;
  }
  std::mt19937 &rng() { return rng_; }

 private:
  std::mt19937 rng_;
};

std::string two(int v) {
  char b[8];
  snprintf(b, sizeof b, "%02d", v);
  return b;
}

// The written form of a tax number of office (p, ff): part 1 and the rest.
struct Written {
  std::string part1, rest;
  std::string str() const { return part1 + "/" + rest; }
};

Written written(Gen &g, int p, int ff) {
  const std::string b3 = g.digits(3), b4 = g.digits(4), u4 = g.digits(4), u3 = g.digits(3);
  const std::string pd = g.digits(1);
  switch (p) {
    case 10: case 30: case 40: return {"0" + two(ff), b3 + "/" + u4 + pd};
    case 31: case 41: return {"1" + two(ff), b3 + "/" + u4 + pd};
    case 32: return {"2" + two(ff), b3 + "/" + u4 + pd};
    case 26: return {"0" + two(ff), b3 + "/" + u4 + pd};
    case 27: return {two(ff), b3 + "/" + u4 + "/" + pd};
    case 28: return {two(ff) + b3, u4 + pd};
    case 51: case 52: case 53: return {std::to_string(p % 10) + two(ff), b4 + "/" + u3 + pd};
    case 91: case 92: return {std::to_string(p % 10) + two(ff), b3 + "/" + u4 + pd};
    default: return {two(ff), b3 + "/" + u4 + pd};  // 11, 21-24
  }
}

std::vector<Probe> make_stnr_probes(Gen &g, int per_prefix) {
  const int prefixes[] = {10, 11, 21, 22, 23, 24, 26, 27, 28, 30, 31,
                          32, 40, 41, 51, 52, 53, 91, 92};
  std::vector<Probe> out;
  for (int p : prefixes) {
    for (int n = 0; n < per_prefix; n++) {
      const int ff = g.uniform(1, 99);
      const std::string bufa = std::to_string(p) + two(ff);
      const std::string region = region_of(p);
      auto add = [&](const std::string &number, Rel rel, const char *why) {
        out.push_back({'s', region, bufa, number, rel, why});
      };
      const Written w = written(g, p, ff);
      std::string digits;
      for (char c : w.str())
        if (c != '/') digits += c;
      add(w.str(), Rel::kAgree, "valid written form");
      // One digit more or less in the last part.
      std::string longer = w.str() + g.digits(1);
      add(longer, Rel::kAgree, "one digit more");
      std::string shorter = w.str();
      shorter.pop_back();
      add(shorter, Rel::kAgree, "one digit less");
      // Spaces around the parts.
      std::string spaced = " " + w.part1 + " / " + w.rest + " ";
      add(spaced, Rel::kAgree, "spaces around the parts");
      // The same number with blanks or dashes for the slashes, without
      // separators, and in the federal form.
      std::string blanks = w.str(), dashes = w.str();
      for (char &c : blanks)
        if (c == '/') c = ' ';
      for (char &c : dashes)
        if (c == '/') c = '-';
      add(blanks, Rel::kAgree, "blanks for the slashes");
      add(dashes, Rel::kAgree, "dashes for the slashes");
      add(digits, Rel::kAgree, "digits without separators");
      const std::string federal = bufa + "0" + digits.substr(digits.size() - 8);
      add(federal, Rel::kAgree, "federal form");
      {
        std::string bad = federal;
        bad[4] = static_cast<char>('1' + g.uniform(0, 8));
        add(bad, Rel::kAgree, "federal form without its 0");
        const int other = ff % 99 + 1;
        add(std::to_string(p) + two(other) + federal.substr(4), Rel::kAgree,
            "federal form of another office");
        add(federal.substr(0, 12), Rel::kAgree, "federal form one digit short");
      }
      // A state digit that both sides fix.
      if (p == 10 || p == 30 || p == 40 || p == 31 || p == 41 || p == 32) {
        Written bad = w;
        char want = bad.part1[0];
        char c;
        do c = static_cast<char>('1' + g.uniform(0, 8));
        while (c == want);
        bad.part1[0] = c;
        add(bad.str(), Rel::kAgree, "wrong state digit");
      }
      if (p == 26) {
        Written bad = w;
        bad.part1[0] = static_cast<char>('1' + g.uniform(0, 8));
        add(bad.str(), Rel::kAgree, "Hessen without leading 0");
      }
      if (p == 31 || p == 32 || p == 41) {
        Written zero = w;
        zero.part1[0] = '0';
        add(zero.str(), Rel::kAgree, "state digit 0 of a state that writes 1 or 2");
      }
      // Bavaria and North Rhine-Westphalia write the office's last three
      // digits: a first digit of another office is another office.
      if (p == 91 || p == 92 || (p >= 51 && p <= 53)) {
        Written bad = w;
        int c;
        do c = g.uniform(1, 9);
        while (c == p % 10);
        bad.part1[0] = static_cast<char>('0' + c);
        add(bad.str(), Rel::kAgree, "first office digit of another office");
      }
      // Deliberate differences.
      if (p == 11 || p == 91 || p == 92) {
        add(w.rest.substr(w.rest.size() - 9), Rel::kOursOnly, "two-part form");
      }
      {
        Written bad = w;
        const int pos = (p == 11 || (p >= 21 && p <= 24) || p == 27 || p == 28) ? 0 : 1;
        int other = (ff + g.uniform(1, 98)) % 100;
        if (other == 0) other = ff == 1 ? 2 : 1;
        bad.part1.replace(static_cast<size_t>(pos), 2, two(other));
        add(bad.str(), Rel::kAgree, "office digits of another office");
      }
      {
        std::string moved = digits.substr(0, 1) + "/" + digits.substr(1);
        add(moved, Rel::kStdnumOnly, "separators in other places");
        std::string inner = w.str();
        inner.insert(1, " ");
        add(inner, Rel::kStdnumOnly, "a blank inside a part");
        std::string dots = w.str();
        for (char &c : dots)
          if (c == '/') c = '.';
        add(dots, Rel::kStdnumOnly, "dots for the slashes");
      }
      {
        // A letter (a letter O for a zero among them), a quote, a backslash.
        static const char kOdd[] = {'x', 'O', 'o', 'l', '\'', '\\', '"'};
        std::string letter = w.str();
        letter[static_cast<size_t>(g.uniform(0, static_cast<int>(letter.size()) - 1))] =
            kOdd[g.uniform(0, 6)];
        add(letter, Rel::kAgree, "a character that is no digit");
        add("'" + w.str(), Rel::kAgree, "a leading quote");
      }
    }
  }
  return out;
}

// Check digit by ISO 7064 MOD 11,10 over the first ten digits.
char idnr_check(const std::string &ten) {
  int p = 10;
  for (char c : ten) {
    int s = (c - '0' + p) % 10;
    if (s == 0) s = 10;
    p = (2 * s) % 11;
  }
  int check = 11 - p;
  return static_cast<char>('0' + (check == 10 ? 0 : check));
}

// Ten digits: digit rep occurs `times` times, `second` (when >= 0) twice, all
// others at most once; the first is not 0 unless lead_zero.
std::string idnr_body(Gen &g, int times, bool second_repeat, bool lead_zero) {
  for (;;) {
    std::vector<int> pool = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::shuffle(pool.begin(), pool.end(), g.rng());
    std::string s;
    const int rep = pool[0];
    s.append(static_cast<size_t>(times), static_cast<char>('0' + rep));
    size_t next = 1;
    if (second_repeat) {
      s.append(2, static_cast<char>('0' + pool[1]));
      next = 2;
    }
    while (s.size() < 10 && next < pool.size()) s += static_cast<char>('0' + pool[next++]);
    if (s.size() != 10) continue;
    std::shuffle(s.begin(), s.end(), g.rng());
    if (lead_zero) {
      auto z = s.find('0');
      if (z == std::string::npos) continue;
      std::swap(s[0], s[z]);
    } else if (s[0] == '0') {
      continue;
    }
    return s;
  }
}

std::vector<Probe> make_idnr_probes(Gen &g) {
  std::vector<Probe> out;
  auto add = [&](const std::string &number, Rel rel, const char *why) {
    out.push_back({'i', "", "", number, rel, why});
  };
  for (int n = 0; n < 400; n++) {
    const int times = g.uniform(2, 3);
    std::string body = idnr_body(g, times, false, false);
    const char check = idnr_check(body);
    add(body + check, Rel::kAgree, "valid");
    add(body + static_cast<char>('0' + (check - '0' + g.uniform(1, 9)) % 10), Rel::kAgree,
        "wrong check digit");
    std::string zero = idnr_body(g, times, false, true);
    add(zero + idnr_check(zero), Rel::kAgree, "leading 0");
    std::string none = idnr_body(g, 1, false, false);
    add(none + idnr_check(none), Rel::kAgree, "no repeated digit");
    std::string both = idnr_body(g, 2, true, false);
    add(both + idnr_check(both), Rel::kAgree, "two repeated digits");
    std::string four = idnr_body(g, 4, false, false);
    add(four + idnr_check(four), Rel::kAgree, "a digit four times");
    std::string letter = body + check;
    letter[static_cast<size_t>(g.uniform(0, 10))] = 'a';
    add(letter, Rel::kAgree, "a letter");
    add(body, Rel::kAgree, "ten characters");
    add(body + check + g.digits(1), Rel::kAgree, "twelve characters");
    if (n % 20 == 0) {
      std::string spaced = body + check;
      spaced.insert(2, " ");
      add(spaced, Rel::kStdnumOnly, "stdnum removes separators");
    }
  }
  return out;
}

const char *kScript = R"PY(
import sys
from stdnum.de import stnr, idnr
out = []
for line in open(sys.argv[1], encoding='latin-1'):
    kind, region, number = line.rstrip('\n').split('\t')
    if kind == 'i':
        out.append('%d\t-' % idnr.is_valid(number))
    else:
        ok = stnr.is_valid(number, region)
        country = '-'
        if ok:
            try:
                compact = stnr.compact(number)
                # (The federal form is its own; stdnum converts regional ones.)
                country = compact if len(compact) == 13 else stnr.to_country_number(number, region)
            except Exception:
                country = '?'
        out.append('%d\t%s' % (ok, country))
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
)PY";

// Tax numbers of each state: about 100,000 in all.
constexpr int kPerPrefix = 300;

class StdnumInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Gen g(20251217);
    probes_ = new std::vector<Probe>(make_stnr_probes(g, kPerPrefix));
    auto ids = make_idnr_probes(g);
    probes_->insert(probes_->end(), ids.begin(), ids.end());
    KeTempDir dir;
    std::string in;
    for (const auto &p : *probes_) in += std::string(1, p.kind) + "\t" + p.region + "\t" + p.number + "\n";
    ASSERT_TRUE(ke_write_file(dir.file("in.txt"), in));
    ASSERT_TRUE(ke_write_file(dir.file("check.py"), kScript));
    int rc = ke_run("/usr/bin/python3 '" + dir.file("check.py") + "' '" + dir.file("in.txt") +
                    "' '" + dir.file("out.txt") + "'");
    ASSERT_EQ(rc, 0) << "python3 with stdnum did not run";
    std::istringstream answers(ke_read_file(dir.file("out.txt")));
    std::string line;
    size_t i = 0;
    while (std::getline(answers, line) && i < probes_->size()) {
      Probe &p = (*probes_)[i++];
      p.py_valid = line[0] == '1';
      p.py_country = line.substr(2);
    }
    ASSERT_EQ(i, probes_->size());
  }
  static void TearDownTestSuite() {
    delete probes_;
    probes_ = nullptr;
  }
  static std::vector<Probe> *probes_;
};

std::vector<Probe> *StdnumInterop::probes_ = nullptr;

// stdnum's verdict on a tax number of office bufa: valid in the office's
// state, and its nationwide form (which holds the office number stdnum read
// from the written form) begins with that office number.
bool py_accepts(const Probe &p) {
  if (p.kind != 's') return p.py_valid;
  return p.py_valid && p.py_country.compare(0, 4, p.bufa) == 0;
}

void expect_relation(const Probe &p, bool ours) {
  const bool py = py_accepts(p);
  switch (p.rel) {
    case Rel::kAgree:
      EXPECT_EQ(ours, py) << p.why << ": " << p.bufa << " '" << p.number << "'";
      break;
    case Rel::kOursOnly:
      EXPECT_TRUE(ours && !py) << p.why << ": " << p.bufa << " '" << p.number << "'";
      break;
    case Rel::kStdnumOnly:
      EXPECT_TRUE(!ours && py) << p.why << ": " << p.bufa << " '" << p.number << "'";
      break;
  }
}

TEST_F(StdnumInterop, TaxNumbers) {
  ASSERT_NE(probes_, nullptr);
  tev_el_estack *es = tev_err_new();
  int n = 0, valid = 0;
  for (const auto &p : *probes_) {
    if (p.kind != 's') continue;
    n++;
    int err = -1;
    char msg[128] = "";
    ASSERT_EQ(mx_chk_stnr(p.number.c_str(), p.bufa.c_str(), &err, msg, es), 0) << p.number;
    const bool ours = err == 0;
    valid += ours;
    expect_relation(p, ours);
    if (p.rel == Rel::kAgree && ours && p.py_valid) {
      const char *to13 = mx_stnr_to13(p.number.c_str(), p.bufa.c_str());
      ASSERT_NE(to13, nullptr) << p.number;
      EXPECT_EQ(std::string(to13), p.py_country) << p.bufa << " " << p.number;
    }
  }
  EXPECT_GT(n, 100000);
  EXPECT_GT(valid, 30000);
  EXPECT_EQ(es->count, 0);
  tev_err_free(es);
}

TEST_F(StdnumInterop, TaxIdentificationNumbers) {
  ASSERT_NE(probes_, nullptr);
  int n = 0, valid = 0;
  for (const auto &p : *probes_) {
    if (p.kind != 'i') continue;
    n++;
    mx_deuv_val_res res{};
    const bool ours = mx_deuv_val_stidnr(p.number.c_str(), &res) == 0;
    valid += ours;
    expect_relation(p, ours);
  }
  EXPECT_GT(n, 3000);
  EXPECT_GT(valid, 300);
}

}  // namespace
