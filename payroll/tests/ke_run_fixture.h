#pragma once
// A data directory with one company for the run tests: the global data with
// the company's key, the program directory with the service key "tev.pub"
// of a test key pair made by openssl, a program log and the period info.

#include <string>

#include "ke_fixture_company.h"
#include "ke_run_env.h"
#include "tevqKesaLog.h"

struct ke_xml_info;
struct ke_xml_personal;

class KeRunFixture {
 public:
  explicit KeRunFixture(bool companyKey = true);
  ~KeRunFixture();
  KeRunFixture(const KeRunFixture &) = delete;
  KeRunFixture &operator=(const KeRunFixture &) = delete;

  static constexpr int kFkn = 123;

  // The working state for period (year, mo); the owner's current period too.
  keRunEnv env(int year, int mo);
  // Writes the company's period folder; false on failure (reported).
  bool writePeriod(int year, int mo);
  std::string periodDir(int year, int mo) const;
  std::string personalPath(int year, int mo, int pnr) const;

  // Reads an employee file of a period (the caller frees it).
  ke_xml_personal *readPersonal(int year, int mo, int pnr);
  // Writes an employee record into a period folder under another name kind.
  bool writePersonalAs(l_xml2_el_personal *p, const std::string &path, const char *type);

  // The package deciphered with the test key pair's private key, as plain
  // XML with the texts that change from run to run (creation times, OS and
  // build) replaced by "#".
  std::string decrypt(const std::string &path);
  // The golden file's content; KE_UPDATE_GOLDEN=1 writes it from actual.
  static std::string golden(const std::string &name, const std::string &actual);

  KeFixtureGlobals g;
  KeFixtureOwner owner;
  KeFixtureStack st;
  KeFixtureCompany company{kFkn, "Muster GmbH"};
  tevqKesaLog log{nullptr, nullptr};
  ke_xml_info *info;  // owned
  std::string programDir;
  static std::string privateKey();
};
