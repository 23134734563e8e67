#pragma once
// What the import of packages reads of and asks the working state: the data
// directory with its manager and log, the feature modules, the company keys
// and the questions and messages for the user. The import dialog fills it
// from the main window's interface; tests fill it themselves, so the import
// runs without a window.

#include <functional>

class tevqKesaSpoolOwner;
struct mx_const;
struct tev_el_estack;

struct keImpEnv {
  // Data directory, its manager, program log and current company (must be given).
  tevqKesaSpoolOwner *owner = nullptr;
  // Payroll constants for the recalculation files (null: none loaded).
  const mx_const *constants = nullptr;
  // Recalculation files reduce fixed amounts by calendar days.
  bool cutCalendarDays = false;

  // Whether a feature module is on for a company.
  std::function<bool(const char *module, int fkn)> moduleActive;
  // Switches a module on for one company: 0, or non-zero with lines on estack.
  std::function<int(const char *module, int fkn, tev_el_estack *estack)> activateModule;
  // Gives a company its key (a new key-ring entry named name when it has
  // none, *created then set; else re-keys its files when the key differs)
  // and saves the key ring: 0, or non-zero with lines on estack.
  std::function<int(int fkn, const char *key, const char *name, bool *created,
                    tev_el_estack *estack)>
      setNewKey;
  // Asked before a package re-keys a company whose stored key differs:
  // true goes on. Null: go on.
  std::function<bool(int fkn)> confirmRekey;
  // Asked before the notes of a package replace the company's notes file:
  // true replaces. Null: keep the file.
  std::function<bool()> askReplaceNotes;
  // Shows a refusal to the user (rich text). Null: not shown.
  std::function<void(const char *text)> refuse;
  // Shows an internal failure that does not stop the import. Null: not shown.
  std::function<void(tev_el_estack *estack)> showError;

  void logLoaded(const char *path) const;
  void logSaved(const char *path) const;
};
