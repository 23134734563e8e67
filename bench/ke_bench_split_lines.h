#pragma once
// The floor beside the import filters' figures: the import file read with
// the filter's own line reader and every line split into its fields at ";".

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ke_imp_split.h"

// Filter makes tevqKesaDataImpFilter::readLine public; max and quote as
// keImpSplit takes them. line and fields are the caller's buffers, kept from
// run to run. A file that does not read or split ends the benchmark.
template <class Filter>
void keBenchSplitLines(const std::string &path, int max, char quote, tev_el_estack *st,
                       std::string &line, std::vector<std::string> &fields) {
  FILE *fp = std::fopen(path.c_str(), "rb");
  if (!fp) abort();
  long n = 0;
  int rc;
  while ((rc = Filter::readLine(fp, line)) == 1) {
    if (keImpSplit(line, ";", max, fields, st, quote) < 0) abort();
    n += static_cast<long>(fields.size());
  }
  std::fclose(fp);
  if (rc != 0) abort();
  benchmark::DoNotOptimize(n);
}
