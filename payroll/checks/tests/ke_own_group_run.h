#pragma once
// Runs one group of the employee check's own field checks on records read
// from snippets, with the shipped insurer tables, and gives the messages.

#include <algorithm>
#include <string>
#include <vector>

#include "ke_check_harness.h"
#include "ke_xml_k_personal_own.h"

struct KeOwnRow {
  const char *firma = "<FKN>1</FKN>";
  const char *personal = "<PNR>1</PNR>";
  int year = 2025;
  int mo = 3;
  int kind = 0;
  unsigned flags = KE_CHECK_FLAGS_CONTROL;
  const char *master = nullptr;  // master record of a recalculation
  bool tables = true;            // with the shipped insurer tables
  const mx_misc_kk2_main *kk2 = nullptr;  // a health-insurer table of the test instead
};

inline KeCheckResult keOwnRun(KeCheckEnv &env, int (*group)(ke_xml_k_personal_args *),
                              const KeOwnRow &row, int *group_result = nullptr) {
  l_xml2_el_firma *pf = env.firma(row.firma);
  l_xml2_el_personal *pp = env.personal(row.personal);
  l_xml2_el_personal *pmain = row.master ? env.personal(row.master) : nullptr;
  if (!pf || !pp) return {};
  const std::string path = keCheckPersonalPath(pp, row.kind, row.mo);
  ke_xml_k_personal_args a = {};
  a.flags = row.flags;
  a.pf = pf;
  a.pp = pp;
  a.pmain = pmain;
  a.path = path.c_str();
  a.kind = row.kind;
  a.year = row.year;
  a.mo = row.mo;
  a.pc = env.constants(row.year);
  if (row.tables) {
    a.kk2_main = row.kk2 ? row.kk2 : env.kk2();
    a.bv_main = env.bv();
    a.bg_main = env.bg();
  }
  return keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
    a.msgs = msgs;
    a.estack = estack;
    const int r = group(&a);
    if (group_result) *group_result = r;
    return r == KE_K_FAIL ? 1 : 0;
  });
}

// The messages' keys with the given code ("TYPE CODE LOCATOR").
inline std::vector<std::string> keOwnKeys(const KeCheckResult &r, const std::string &code) {
  std::vector<std::string> out;
  for (const KeCheckMsg &m : r.msgs)
    if (m.id == code) out.push_back(m.key(r.path));
  return out;
}

// The texts of the messages with the given code.
inline std::vector<std::string> keOwnTexts(const KeCheckResult &r, const std::string &code) {
  std::vector<std::string> out;
  for (const KeCheckMsg &m : r.msgs)
    if (m.id == code) out.push_back(m.text);
  return out;
}

inline bool keOwnHas(const KeCheckResult &r, const std::string &code) {
  return std::any_of(r.msgs.begin(), r.msgs.end(),
                     [&](const KeCheckMsg &m) { return m.id == code; });
}

// A table row: the group, its records, the codes looked at and the expected
// keys among them.
struct KeOwnCase {
  const char *name;
  int (*group)(ke_xml_k_personal_args *);
  KeOwnRow row;
  std::vector<std::string> codes;
  std::vector<std::string> expected;
};

inline ::testing::AssertionResult keOwnSame(KeCheckEnv &env, const KeOwnCase &c) {
  int group_result = -1;
  const KeCheckResult r = keOwnRun(env, c.group, c.row, &group_result);
  std::vector<std::string> got;
  for (const std::string &code : c.codes)
    for (const std::string &k : keOwnKeys(r, code)) got.push_back(k);
  std::vector<std::string> want = c.expected;
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  if (r.rc == 0 && got == want) return ::testing::AssertionSuccess();
  auto out = ::testing::AssertionFailure();
  out << c.name << " (result " << r.rc << ")\n  expected:";
  for (const auto &k : want) out << "\n    " << k;
  out << "\n  got:";
  for (const KeCheckMsg &m : r.msgs) out << "\n    " << m.key(r.path) << "  | " << m.text;
  if (!r.estack.empty()) out << "\n  error stack: " << r.estack;
  return out;
}
