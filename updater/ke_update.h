#pragma once
// The updater ke_update25: started by the main program, it installs a
// downloaded program update through the update dialog, or changes the data
// directory (-d: copies the data there, or only records the new place; the
// old tree is left as it is), and may first remove stale per-user registry
// keys of the product (-r); after a successful job it starts the main
// program again with its program and data directories (-o, -O).
//
// Command line (options may also follow the positional arguments):
//   ke_update25 [OPTIONS] [[KE_DAT_HOME] URL REPORT_URL KE_HOME]
//   ke_update25 [OPTIONS] -d 0|1 KE_DAT_HOME NEW_KE_DAT_HOME KE_HOME
// The proxy password comes from the environment variable KE_PROXY_PASSWORD
// (the main program puts it there); "-a user:password" is still read.

#include <string>

// One registry key met by the clean-up walk.
struct RegistryKeyEntry {
  RegistryKeyEntry(const char *path, const char *value, const char *root, long error);
  ~RegistryKeyEntry();
  RegistryKeyEntry(const RegistryKeyEntry &) = delete;
  RegistryKeyEntry &operator=(const RegistryKeyEntry &) = delete;

  char *path;              // below the root, components joined by "\"; owned
  char *value;             // the KE_DAT_HOME value found; null for a key that did not open
  long error;              // the error of a failed open; 0 for a found value
  const char *root;        // WIN32_REG_HKU or WIN32_REG_HKCU
  RegistryKeyEntry *next;  // not owned by the entry (the list owns them)
};

// The run settings, filled by process_arguments.
struct ke_update_settings {
  std::string program_path;
  std::string ke_home, upd_url, report_url, ke_dat_home, new_ke_dat_home;
  bool has_ke_dat_home = false;
  std::string proxy_host, proxy_port, proxy_user, proxy_password;
  bool has_proxy_host = false, has_proxy_port = false, has_proxy_user = false,
       has_proxy_password = false;
  std::string doc_home, fkn_string;
  bool has_doc_home = false, has_fkn_string = false;
  int fkn = 0;
  int timeout = 0;
  bool usage_requested = false;
  bool move_requested = false;
  bool cleanup_requested = false;
  int with_data_copy = 0;
  RegistryKeyEntry *found_head = nullptr, *found_tail = nullptr;
};

// The settings of this run (reset by ke_update_run).
ke_update_settings &ke_update_run_settings();

// A positional argument of the older command line came wrapped in single
// quotes: the quotes go (anything else stays as it is).
std::string keupd_unquote(const char *arg);
// Reads the options and positional arguments; 0, or the number of errors
// pushed on the application's error stack.
int process_arguments(int argc, char **argv);
// Runs the requested job: 0 success, 1 failure.
int process();
// The usage text on standard error.
void usage();
// The hint to update from inside the main program; returns when it closes.
void showUpdateHint();
// Starts the main program of KE_HOME with "-o KE_HOME", "-O" and the data
// directory (the new one after a move), then "-D" after an update or the
// move message after a move. 0 started, 1 failure (pushed).
int startKe();
int cleanupRegistry();
int parseRegistryKey(const char *root, const char *path, bool productKey);
int deleteRegistryKey(RegistryKeyEntry *entry);

// Start-up after the application object exists: icon, application
// information, arguments, locale, then the usage hint or the job. The exit
// code (0 success, 1 usage or failure).
int ke_update_run(int argc, char **argv);
// The whole program: environment, application object, ke_update_run, exit.
[[noreturn]] void ke_update_main(int argc, char **argv);
