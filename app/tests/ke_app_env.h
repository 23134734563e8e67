#pragma once
// A private environment for one test of the main program: its own runtime
// folder (instance lock), registry file and configuration home, and a data
// directory written with the program's own writers.

#include <string>

#include "ke_tempdir.h"

class KeAppEnv {
 public:
  KeAppEnv();
  ~KeAppEnv();
  KeAppEnv(const KeAppEnv &) = delete;
  KeAppEnv &operator=(const KeAppEnv &) = delete;

  // Writes the default sample (company 100 with two employees in 01/2025,
  // user "ke") into dataDir(). false on failure (the reason is printed).
  bool writeSample();

  std::string dataDir() const { return dir_.file("data"); }
  // The program directory of the build (icon and reference files).
  static std::string programDir() { return KE_APP_PROGRAM_DIR; }
  const KeTempDir &dir() const { return dir_; }
  std::string registryFile() const { return dir_.file("registry.ini"); }

 private:
  KeTempDir dir_;
};

// The lines of a text file.
std::string ke_app_read(const std::string &path);
