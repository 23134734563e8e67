#pragma once
// The data directory of a data-layer benchmark: a fresh folder below /tmp
// (mkdtemp template) with the folders the data layer expects, the owner for
// one company and period, and the data layer over it. Whoever derives from
// it deletes spool and owner and removes home when done.

#include <filesystem>
#include <string>

#include "ke_bench_files.h"
#include "ke_bench_owner.h"
#include "tevqKesaSpool.h"

struct keBenchHome {
  std::string home;
  keBenchOwner *owner = nullptr;
  tevqKesaSpool *spool = nullptr;

  keBenchHome(const char *tmpl, int fkn, int year, int mo) : home(keBenchTempDir(tmpl)) {
    for (const char *d : {"etc", "spool25", "archive", "tmp"})
      std::filesystem::create_directories(home + "/" + d);
    owner = new keBenchOwner(home, fkn, year, mo);
    spool = new tevqKesaSpool(owner, nullptr);
    owner->spool_ = spool;
  }
};
