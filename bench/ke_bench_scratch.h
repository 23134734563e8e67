#pragma once
// A scratch data directory for company 100 "Bench GmbH": the globals with the
// company's data key, a stand-in main window over a fresh data directory,
// and the company's records, which writePeriod() stores as a period folder.

#include <cstdlib>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"

struct keBenchScratch {
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Bench GmbH"};

  keBenchScratch() { globals.addCompanyKey(100, "Bench GmbH"); }

  // A write that fails ends the benchmark.
  void writePeriod(int year, int mo) {
    KeFixtureStack st;
    if (company.writePeriod(*kesa.spool(), year, mo, st) != 0) abort();
  }
};
