#pragma once
// What the data-directory benchmarks share: a data-layer owner for one
// company and period, and the small helpers around fixture records.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"

class keBenchOwner : public tevqKesaSpoolOwner {
 public:
  keBenchOwner(std::string home, int fkn, int year, int mo)
      : home_(std::move(home)), spool_dir_(home_ + "/spool25"), fkn_(fkn), year_(year), mo_(mo) {}
  const char *datHome() const override { return home_.c_str(); }
  const char *spoolDir() const override { return spool_dir_.c_str(); }
  long processId() const override { return static_cast<long>(getpid()); }
  int currentFkn() const override { return fkn_; }
  int currentYear() const override { return year_; }
  int currentMo() const override { return mo_; }
  tevqKesaSpool *spool() const override { return spool_; }
  tevqKesaSpool *spool_ = nullptr;

 private:
  std::string home_, spool_dir_;
  int fkn_, year_, mo_;
};

// Replaces a record's text field.
inline void keBenchSet(char **field, const char *value) {
  tev_free(*field);
  *field = tev_strdup(value);
}

// A failing setup ends the benchmark with the error stack.
[[noreturn]] inline void keBenchFail(tev_el_estack *st) {
  tev_err_print(st, stderr);
  abort();
}
