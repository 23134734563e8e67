#pragma once
// Test harness of the plausibility checks: records read from small plain XML
// snippets with the real element tables, the compiled-in payroll constants of
// a chosen year, and check rows {snippets, year, month, kind, flags} with the
// expected set of messages "TYPE CODE LOCATOR".
//
// Expected locators are written relative to the checked record's path
// ("LA2_LIST:LA#075" for PERSONAL>PERSONAL#1>LA2_LIST:LA#075); a locator that
// starts with "FIRMA" is taken as it stands, and "-" stands for a message
// without locator.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct ke_xml_def_la;
struct ke_xml_k;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct mx_misc_bg_main;
struct mx_misc_bv_main;
struct mx_misc_kk2_main;
struct tev_el_estack;
struct tev_xml2_cel_banken;
struct xml2_list;

// Flag word the control check hands to the employee check of a period.
constexpr unsigned KE_CHECK_FLAGS_CONTROL = 0x2 | 0x40000 | 0x100000;

// One message as the tests compare it.
struct KeCheckMsg {
  std::string type;
  std::string id;
  std::string locator;
  std::string text;
  // "TYPE CODE LOCATOR" with the locator made relative to path (see above).
  std::string key(const std::string &path) const;
};

std::vector<KeCheckMsg> keCheckMsgs(const ke_xml_k *list);

// Records and reference data of one test; everything handed out is owned by
// the environment and freed with it. A snippet that does not read fails the
// current test and gives null.
class KeCheckEnv {
 public:
  KeCheckEnv();
  ~KeCheckEnv();
  KeCheckEnv(const KeCheckEnv &) = delete;
  KeCheckEnv &operator=(const KeCheckEnv &) = delete;

  // The inner XML of FIRMA, PERSONAL, or of the default wage types' document
  // (its LA_LIST).
  l_xml2_el_firma *firma(const std::string &inner);
  l_xml2_el_personal *personal(const std::string &inner);
  ke_xml_def_la *defLa(const std::string &inner);
  // The compiled-in constants of the year (null when there are none).
  const mx_const *constants(int year);
  // The reference tables the program ships (health insurers, pension
  // institutions, accident insurers), read once per environment.
  const mx_misc_kk2_main *kk2();
  const mx_misc_bv_main *bv();
  const mx_misc_bg_main *bg();
  // A bank list from the inner XML of its BANKEN_LIST.
  tev_xml2_cel_banken *banken(const std::string &inner);

 private:
  struct Owned;
  std::unique_ptr<Owned> owned_;
};

// A table row of the employee check.
struct KeCheckRow {
  const char *name;
  const char *firma;     // inner XML of FIRMA
  const char *personal;  // inner XML of PERSONAL
  int year;
  int mo;
  int kind = 0;                              // 0 period, 1 new calculation, 2 subsequent
  unsigned flags = KE_CHECK_FLAGS_CONTROL;
  std::vector<std::string> expected;         // "TYPE CODE LOCATOR", any order
  const char *def_la = nullptr;              // inner XML of the default wage types
  const char *master = nullptr;              // inner XML of the master record of a recalculation
};

// The outcome of one check run.
struct KeCheckResult {
  int rc = 0;
  std::string path;               // the path the record was checked under
  std::vector<KeCheckMsg> msgs;   // in the order appended
  std::string estack;             // the error stack's lines
  std::vector<std::string> keys() const;  // msgs as "TYPE CODE LOCATOR"
};

// The employee path of a record: PERSONAL>PERSONAL#pnr, with >NE#mm or
// >NA#mm for kinds 1 and 2.
std::string keCheckPersonalPath(const l_xml2_el_personal *pp, int kind, int mo);

// Runs the employee check of a row through the control check's entry (with
// the shipped insurer tables) and gives its outcome.
KeCheckResult keCheckRunPersonal(KeCheckEnv &env, const KeCheckRow &row);

// Runs any check: fn gets the message list and an error stack and returns
// the check's result. path is what expected locators are relative to.
KeCheckResult keCheckRun(const std::string &path,
                         const std::function<int(xml2_list **msgs, tev_el_estack *estack)> &fn);

// Compares the messages with the expected keys as sets with repetition.
::testing::AssertionResult keCheckSame(const std::vector<std::string> &expected,
                                       const KeCheckResult &result);

// The rendered text of messages, one per line: "TYPE CODE LOCATOR: TEXT",
// the code as three digits.
std::string keCheckRender(const std::vector<KeCheckMsg> &msgs);

// Compares text with the golden file; with KE_UPDATE_GOLDEN=1 in the
// environment the file is written instead.
::testing::AssertionResult keCheckGolden(const std::string &path, const std::string &text);
