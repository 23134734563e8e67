#pragma once
// The data directory of the crash tests and the working state around it: a
// small fixture written with the program's own writers (one company with one
// period of two employees and notes, the key ring and user file of one user
// with a password, the configuration), and the logged-in state that the
// operations and the consistency check read it with (reference streams,
// the user's key ring loaded from the directory).

#include <string>

#include "tevqKesaSpoolOwner.h"

struct Globals;
struct tev_el_estack;
class tevqKesaSpool;

constexpr int kKeCrashFkn = 100;         // the fixture's company
constexpr int kKeCrashNewFkn = 200;      // its number after a rename
constexpr int kKeCrashYear = 2025;       // its period 01/2025
constexpr int kKeCrashMo = 1;
extern const char kKeCrashUser[];        // "crash"
extern const char kKeCrashPassword[];    // the user's password
extern const char kKeCrashNewKey[];      // the company key a re-keying moves to
extern const char kKeCrashCompanyKey[];  // the company's key in the fixture

// Writes the fixture into the empty or missing folder datHome. 0, or 1 with
// lines pushed.
int keCrashMakeFixture(const std::string &datHome, tev_el_estack *estack);

// Writes a list package of run 1 of the fixture's period (two lists,
// enciphered with the company key) to path, outside the data directory.
int keCrashMakeListPack(const std::string &path, tev_el_estack *estack);

// Adds to the fixture in datHome a new calculation of 12/2024 with its base
// file for employee 1 of 01/2025 (as the employee window writes them).
int keCrashAddRecalc(const std::string &datHome, tev_el_estack *estack);

// Gives the fixture's company in datHome an account and employees 1 and 2
// payout accounts, by bank code and account number (as before SEPA).
int keCrashAddBanks(const std::string &datHome, tev_el_estack *estack);

// Writes a data package of 01/2025 of the fixture's company to path (the
// company renamed, employee 1 changed, a third employee), enciphered with
// the company key, as a data export of another installation.
int keCrashMakeDataPack(const std::string &path, tev_el_estack *estack);

// The logged-in state on a data directory: published as glob while it lives.
class KeCrashEnv : public tevqKesaSpoolOwner {
 public:
  explicit KeCrashEnv(const std::string &datHome);
  ~KeCrashEnv() override;
  KeCrashEnv(const KeCrashEnv &) = delete;
  KeCrashEnv &operator=(const KeCrashEnv &) = delete;

  // Reads the user file with the password and the key ring with its key, as
  // the login does. 0, or 1 with lines pushed.
  int login(tev_el_estack *estack);

  const char *datHome() const override { return home_.c_str(); }
  const char *spoolDir() const override { return spoolDir_.c_str(); }
  long processId() const override { return pid_; }
  int currentFkn() const override { return kKeCrashFkn; }
  int currentYear() const override { return kKeCrashYear; }
  int currentMo() const override { return kKeCrashMo; }
  tevqKesaSpool *spool() const override { return spool_; }
  void errMessage(const tev_el_estack *stack) override;

  Globals *globals() const { return g_; }
  std::string configPath() const { return home_ + "/etc/config10.xml"; }

 private:
  std::string home_, spoolDir_;
  long pid_;
  Globals *g_;            // owned
  Globals *saved_;        // the glob before this one
  tevqKesaSpool *spool_;  // owned
};
