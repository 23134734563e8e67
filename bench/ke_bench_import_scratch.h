#pragma once
// The scratch data directory of the import benchmarks: company 100 opened
// in period 03/2025 with the constants of 2025.

#include "ke_bench_scratch.h"
#include "ke_check_harness.h"

struct keBenchImportScratch : keBenchScratch {
  KeCheckEnv env;

  keBenchImportScratch() {
    kesa.setCurrent(100, 2025, 3);
    kesa.setCurrentFirma(company.firma());
    kesa.setCurrentConst(const_cast<mx_const *>(env.constants(2025)));
  }

  void writePeriod() { keBenchScratch::writePeriod(2025, 3); }
};
