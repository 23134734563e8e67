#include "ke_app_env.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "ke_sample.h"
#include "tev_estack.h"
#include "tev_mem.h"

KeAppEnv::KeAppEnv() {
  std::filesystem::create_directories(dir_.file("run"));
  chmod(dir_.file("run").c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", dir_.file("run").c_str(), 1);
  setenv("KE_REGISTRY_FILE", registryFile().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
  setenv("XDG_DATA_HOME", dir_.file("xdgdata").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

KeAppEnv::~KeAppEnv() {
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("KE_REGISTRY_FILE");
}

bool KeAppEnv::writeSample() {
  tev_el_estack *st = tev_err_new();
  int rc = ke_sample_write_default(dataDir(), KE_REFERENCE_DIR, st);
  if (rc != 0) tev_err_print(st, stderr);
  tev_err_free(st);
  return rc == 0;
}

std::string ke_app_read(const std::string &path) { return ke_read_file(path); }
