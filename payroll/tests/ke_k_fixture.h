#pragma once
// A fake main window with one company period for the control-check tests:
// the company fixture written into the fake's data directory, the compiled-in
// constants, the shipped insurer tables and default wage types hung into the
// global data, the check date fixed; navigation requests are recorded.

#include <string>
#include <vector>

#include "ke_check_harness.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "tevqKesaKNav.h"

struct ke_xml_firma;
struct ke_xml_personal;

// Records the paths handed to navigateTo and marks them taken by taker.
class keKFakeKesa : public keFakeKesa {
 public:
  std::vector<std::string> paths;  // "TAG#KEY>TAG..." of every request
  QWidget *taker = nullptr;
  void navigateTo(tevqKesaKNav *path) override;
};

class KeKFixture {
 public:
  static constexpr int kFkn = 123;
  static constexpr int kYear = 2025;
  static constexpr int kMo = 2;

  KeKFixture();
  ~KeKFixture();
  KeKFixture(const KeKFixture &) = delete;
  KeKFixture &operator=(const KeKFixture &) = delete;

  // Writes the period folder of the company fixture; false on failure.
  bool write();
  std::string periodDir() const;
  std::string personalPath(int pnr) const;
  // The company and employee files as they are now (freed by the fixture).
  ke_xml_firma *readFirma();
  ke_xml_personal *readPersonal(int pnr);

  KeCheckEnv checks;
  KeFixtureGlobals g;
  keKFakeKesa kesa;
  KeFixtureStack st;
  KeFixtureCompany company{kFkn, "Muster GmbH"};

 private:
  struct xml2_list *defLa_ = nullptr;
  std::vector<ke_xml_firma *> firmas_;
  std::vector<ke_xml_personal *> personals_;
};

// The codes of list's messages with their locators, "TYPE CODE LOCATOR", in
// list order; headings as "d - LOCATOR".
std::vector<std::string> keKKeys(const struct ke_xml_k *list);
