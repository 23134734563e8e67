#pragma once
// What the comparison and the period adjustments of a run read of the
// working state: the company and period, the data directory, the program log
// and the period info. Filled from the main window's interface by the entry
// points; tests and tools fill it themselves, so the code needs no window.

#include <functional>

class tevqKesaIf;
class tevqKesaLog;
class tevqKesaSpoolOwner;
struct ke_xml_config;
struct ke_xml_def_la;
struct ke_xml_info;
struct ke_xml_note_box;

struct keRunEnv {
  int fkn = 0;
  int year = 0;
  int mo = 0;
  const tevqKesaSpoolOwner *owner = nullptr;  // data directory and its folders (must be given)
  tevqKesaLog *log = nullptr;                 // program log, null: none
  const ke_xml_info *info = nullptr;          // current period info, null: none
  const ke_xml_def_la *defLa = nullptr;       // default wage types of the year, null: none

  // Read only by the run builder (kePrepareRun).
  const ke_xml_config *config = nullptr;     // null: none loaded
  const char *programDir = nullptr;          // holds etc/tev.pub
  int runMode = 0;                           // 0 interactive, 1-4 the batch modes E, P, A, R
  const ke_xml_note_box *notes = nullptr;    // the company's notes, null: none loaded
  const char *kkRelease = nullptr;           // RELEASE of the health-insurer table, null: none
  const char *const *moduleKeys = nullptr;   // feature-module keys in table order, null-ended
  std::function<bool(const char *)> moduleActive;  // whether a module is on for the company

  // Set by the run builder: the compared employee records of the period get
  // their eAU queries marked as sent in memory (the files stay as they are).
  bool markEauSent = false;

  // The current period folder (per-thread buffer of the data-directory manager).
  const char *periodDir() const;
  void logLoaded(const char *path) const;
  void logSaved(const char *path) const;
  void logLine(const char *line) const;
};

// The working state of the main window (its current company and period).
keRunEnv keRunEnvOf(tevqKesaIf *kesa);
