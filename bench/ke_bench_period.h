#pragma once
// What the benchmarks over a period of employee files of company 100 share:
// the globals with the company's data key, one period per number of
// employees made on first use, and the reader's figure (every file parsed).

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ke_fixture_company.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"

// One company key for every period: the reference data are published once.
inline KeFixtureGlobals &keBenchPeriodGlobals() {
  static KeFixtureGlobals g;
  static bool keyed = false;
  if (!keyed) g.addCompanyKey(100, "Bench GmbH");
  keyed = true;
  return g;
}

// The Period (constructed from the number of employees) of that size, made
// once per run.
template <class Period>
Period &keBenchPeriod(int employees) {
  static std::map<int, std::unique_ptr<Period>> periods;
  auto &p = periods[employees];
  if (!p) p = std::make_unique<Period>(employees);
  return *p;
}

// Parses every employee file of the list; false at the first that does not read.
inline bool keBenchParseAll(const std::vector<std::string> &files, int fkn, tev_el_estack *st) {
  for (const std::string &path : files) {
    ke_xml_personal *doc = personalParse(path.c_str(), fkn, st);
    if (!doc) return false;
    ke_xml_personal_free(doc);
  }
  return true;
}

// The reader's figure beside a benchmark over the period of state.range(0)
// employees: every file of the Period parsed, in files/s.
template <class Period>
void keBenchParsePeriod(benchmark::State &state) {
  Period &p = keBenchPeriod<Period>(static_cast<int>(state.range(0)));
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    if (!keBenchParseAll(p.files, 100, st)) {
      state.SkipWithError("read");
      break;
    }
  }
  tev_err_free(st);
  state.counters["files/s"] = benchmark::Counter(
      static_cast<double>(p.files.size() * state.iterations()), benchmark::Counter::kIsRate);
}
