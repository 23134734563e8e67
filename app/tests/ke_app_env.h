#pragma once
// A private environment for one test of the main program: its own runtime
// folder (instance lock), registry file and configuration home, and a data
// directory written with the program's own writers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ke_scripted_answers.h"
#include "ke_tempdir.h"

class QDialog;
class QString;
struct ke_main_hooks;
struct ke_start_params;
class tevqKesaState;

struct ke_sample_company;

class KeAppEnv {
 public:
  KeAppEnv();
  ~KeAppEnv();
  KeAppEnv(const KeAppEnv &) = delete;
  KeAppEnv &operator=(const KeAppEnv &) = delete;

  // Writes the default sample (company 100 with two employees in 01/2025,
  // user "ke") into dataDir(). false on failure (the reason is printed).
  bool writeSample();
  // The same with a company of the caller's (user "ke" holding its key).
  bool writeSample(const ke_sample_company &company);

  // A data directory with one company (two employees "Meier" 1 and
  // "Schulz" 2) in period (year, mo) and the user "ke" holding its key;
  // *key (may be null) gets the company's data key.
  bool writeCompany(int fkn, const char *name, int year, int mo, std::string *key = nullptr);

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

// The result of the built program run as a separate process.
struct KeAppRun {
  int exitCode = -1;  // -1: did not run or did not end in time
  std::string out, err;
};
// Runs the built main program with this argument list in the test's
// environment (instance lock, registry, offscreen platform); ends it after
// timeoutMs.
KeAppRun ke_app_run_program(const std::vector<std::string> &args, int timeoutMs = 60000);
// The same for another program (an installed copy, its start script).
KeAppRun ke_app_run_program_at(const std::string &program, const std::vector<std::string> &args,
                               int timeoutMs = 60000);

// Runs the main program's entry in this (child) process: the argument list
// after the program name; ends the process with the program's exit code.
[[noreturn]] void ke_app_run_main(std::vector<std::string> args, const ke_main_hooks *hooks);

// Prints every dialog shown ("dialog: <class>: <text>") on the standard error
// stream and answers it with the given results in turn (0 when they run out).
// An answer for KeScriptedAnswers::run: opens the details of the error
// dialog ("Details einblenden"), puts the texts of the dialog's labels and
// text fields into *text (one a line) and ends the dialog with result.
std::function<int(QDialog *)> ke_app_details(QString *text, int result = 0);

class KeAppPrintingAnswers {
 public:
  explicit KeAppPrintingAnswers(std::vector<int> results = {});

 private:
  KeScriptedAnswers answers_;
};

// A working state over env's data directory as the start-up leaves it:
// settings, configuration, global data, the user "ke" logged in without a
// dialog, the company tree read; in a run mode the run-mode bit of the
// global data set. p gives run mode and period (program and data directory
// are filled in). Failures are reported as test failures.
std::unique_ptr<tevqKesaState> ke_app_logged_in_state(const KeAppEnv &env, ke_start_params p);

// A working state over env's empty data directory (its folders made): the
// user "anna" held in memory with fresh data keys and an empty key ring, the
// default configuration, the company tree opened. Failures are reported as
// test failures.
std::unique_ptr<tevqKesaState> ke_app_bare_state(const KeAppEnv &env);
