// The updater program: command line, registry clean-up, data-directory move,
// update through the update dialog, and the start of the main program.

#include "ke_update.h"

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ke_instance_lock.h"
#include "ke_start_program.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tev_locale_text.h"
#include "tev_mem.h"
#include "tevqKesaKeUpdate.h"
#include "tevqKesaLog.h"
#include "tevqStdDialog.h"
#include "tevqWDApplication.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_qt_translations.h"
#include "tevq_std.h"
#include "win32_registry.h"
#include "win32_registry_keys.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *kKeUpdVersion = "25.0.4";
constexpr const char *kKeUpdMainProgram = "kesa_online25";
constexpr const char *kKeUpdMoveMessage = "Das Datenverzeichnis wurde verschoben.";
constexpr const char *kKeUpdProductKey = "KesaOnline";
constexpr const char *kKeUpdValueName = "KE_DAT_HOME";
constexpr unsigned kKeUpdRegBuffer = 1024;
// The end of an enumeration.
constexpr long ERROR_NO_MORE_ITEMS = WIN32_ERROR_NO_MORE_ITEMS;

const char *keupd_loc(const char *function, int line) {
  return tev_err_location(function, line, "ke_update");
}
#define KEUPD_LOC(fn) keupd_loc(fn, __LINE__)

// The application's error stack (the process-wide one without application).
tev_el_estack *keupd_estack() {
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : wd_err_anchor();
}

// Shows the application's error stack in the failure dialog and clears it.
void keupd_show_trail(const char *where) {
  if (tevQApplication *app = tevQApplication::instance())
    app->errMessagef("Ooops! interner fehler bei:\n%s", where);
}

// Splits "a[:b]" at its first colon.
void keupd_split(const char *arg, std::string *first, std::string *second, bool *hasSecond) {
  std::string s = arg ? arg : "";
  size_t colon = s.find(':');
  *hasSecond = colon != std::string::npos;
  *first = *hasSecond ? s.substr(0, colon) : s;
  *second = *hasSecond ? s.substr(colon + 1) : std::string();
}

bool keupd_decimal(const char *text, long *value) {
  if (!text || !*text) return false;
  errno = 0;
  char *end = nullptr;
  long v = strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < -2147483647L || v > 2147483647L) return false;
  *value = v;
  return true;
}

const char *keupd_root_name(const char *root) {
  return strcmp(root, WIN32_REG_HKCU) == 0 ? "HKEY_CURRENT_USER" : "HKEY_USERS";
}

void keupd_free_found(ke_update_settings &s) {
  while (s.found_head) {
    RegistryKeyEntry *e = s.found_head;
    s.found_head = e->next;
    delete e;
  }
  s.found_tail = nullptr;
}

void keupd_append(ke_update_settings &s, RegistryKeyEntry *e) {
  if (s.found_tail)
    s.found_tail->next = e;
  else
    s.found_head = e;
  s.found_tail = e;
}

// The paths below dir as they are now (links not followed).
std::set<std::string> keupd_tree(const std::string &dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec))
    out.insert(it->path().string());
  return out;
}

// Removes what lies below dir now and was not there before (deepest first).
int keupd_remove_new(const std::string &dir, const std::set<std::string> &before) {
  std::set<std::string> now = keupd_tree(dir);
  int failed = 0;
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    if (before.count(*it)) continue;
    // From its folder's descriptor: a folder on the way that someone
    // replaced by a link meanwhile leads nowhere else.
    if (tev_nofollow_remove_all(it->c_str(), nullptr) != 0) ++failed;
  }
  return failed ? 1 : 0;
}

// Whether path is dir itself or lies inside it (canonical forms).
bool keupd_inside(const std::string &path, const std::string &dir) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  fs::path d = fs::weakly_canonical(dir, ec);
  if (ec) return false;
  auto pi = p.begin();
  for (auto di = d.begin(); di != d.end(); ++di, ++pi) {
    if (di->empty()) continue;
    if (pi == p.end() || *pi != *di) return false;
  }
  return true;
}

}  // namespace

std::string keupd_unquote(const char *arg) {
  std::string s = arg ? arg : "";
  if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') s = s.substr(1, s.size() - 2);
  return s;
}

RegistryKeyEntry::RegistryKeyEntry(const char *path_, const char *value_, const char *root_,
                                   long error_)
    : path(tev_strdup(path_ ? path_ : "")),
      value(value_ ? tev_strdup(value_) : nullptr),
      error(error_),
      root(root_),
      next(nullptr) {}

RegistryKeyEntry::~RegistryKeyEntry() {
  tev_free(path);
  tev_free(value);
}

ke_update_settings &ke_update_run_settings() {
  static ke_update_settings s;
  return s;
}

void usage() {
  const ke_update_settings &s = ke_update_run_settings();
  fprintf(stderr,
          "%s [OPTIONS] [[KE_DAT_HOME] URL REPORT_URL KE_HOME] [KE_DAT_HOME NEW_KE_DAT_HOME "
          "KE_HOME]\n"
          "OPTIONS:\n"
          "\t-p proxy_server[:port]\n"
          "\t-a username[:userpwd] (proxy authentication)\n"
          "\t-F fkn_string (server protocol / error report)\n"
          "\t-f fkn (server protocol / error report)\n"
          "\t-C path (tevDocuments home path)\n"
          "\t-t timeout (use a custom timeout, unit is milliseconds, default is 60000)\n"
          "\t-r (remove bad Windows Registry keys also (argument KE_DAT_HOME needed for "
          "logging))\n"
          "\t-d with_data_copy (no update process but move KE_DAT_HOME, with_data_copy in {0, "
          "1})\n",
          s.program_path.c_str());
  fflush(stderr);
}

int process_arguments(int argc, char **argv) {
  ke_update_settings &s = ke_update_run_settings();
  optind = 0;  // a fresh scan (with argument permutation)
  opterr = 1;
  int c;
  while ((c = getopt(argc, argv, "f:F:p:a:d:rt:C:")) != -1) {
    long v = 0;
    switch (c) {
      case 'p':
        keupd_split(optarg, &s.proxy_host, &s.proxy_port, &s.has_proxy_port);
        s.has_proxy_host = true;
        break;
      case 'a':
        keupd_split(optarg, &s.proxy_user, &s.proxy_password, &s.has_proxy_password);
        s.has_proxy_user = true;
        break;
      case 'F':
        s.fkn_string = optarg;
        s.has_fkn_string = true;
        break;
      case 'f':
        s.fkn = atoi(optarg);
        break;
      case 'C':
        s.doc_home = optarg;
        s.has_doc_home = true;
        break;
      case 't':
        if (!keupd_decimal(optarg, &v))
          tevq_err("value '%s' for option -t is not a number", optarg);
        else
          s.timeout = static_cast<int>(v);
        break;
      case 'r':
        s.cleanup_requested = true;
        break;
      case 'd':
        s.move_requested = true;
        if (!keupd_decimal(optarg, &v))
          tevq_err("value '%s' for option -d is not a number", optarg);
        else if (v != 0 && v != 1)
          tevq_err("value for with_data_copy has to be 0 or 1");
        else
          s.with_data_copy = static_cast<int>(v);
        break;
      default:
        tevq_err("flag error '%c'", c);
        break;
    }
  }
  // The main program hands the proxy password in the environment.
  if (s.has_proxy_user && !s.has_proxy_password) {
    const char *pwd = getenv("KE_PROXY_PASSWORD");
    if (pwd && *pwd) {
      s.proxy_password = pwd;
      s.has_proxy_password = true;
    }
  }
  std::vector<std::string> pos;
  for (int i = optind; i < argc; ++i) pos.push_back(keupd_unquote(argv[i]));
  if (pos.size() < 3) {
    s.usage_requested = true;
  } else if (s.move_requested) {
    s.ke_dat_home = pos[0];
    s.has_ke_dat_home = true;
    s.new_ke_dat_home = pos[1];
    s.ke_home = pos[2];
  } else if (pos.size() == 3) {
    s.upd_url = pos[0];
    s.report_url = pos[1];
    s.ke_home = pos[2];
    if (s.cleanup_requested) tevq_err("need argument KE_DAT_HOME for option -r");
  } else {
    s.ke_dat_home = pos[0];
    s.has_ke_dat_home = true;
    s.upd_url = pos[1];
    s.report_url = pos[2];
    s.ke_home = pos[3];
  }
  return tevq_errCount();
}

void showUpdateHint() {
  tevqStdDialog box(3,
                    "<qt><p>Bitte starten Sie das Update für KesaOnline direkt im KesaOnline "
                    "Programm unter dem Menüpunkt <i>'Extras>Programm aktualisieren'</i>.</p></qt>");
  tevq_execDialog(&box);
}

int startKe() {
  const ke_update_settings &s = ke_update_run_settings();
  const std::string program = s.ke_home + "/" + kKeUpdMainProgram;
  if (program.size() > 512) {
    tevq_err("%s: %s; path too long", KEUPD_LOC("startKe()"), program.c_str());
    return 1;
  }
  // The main program learns its program directory and its data directory
  // from the command line: the registry need not name the program
  // directory, and after a move the new data directory is the one it opens.
  std::vector<std::string> args{"-o", s.ke_home};
  const std::string &dat = s.move_requested ? s.new_ke_dat_home : s.ke_dat_home;
  if ((s.move_requested || s.has_ke_dat_home) && !dat.empty()) args.insert(args.end(), {"-O", dat});
  if (s.move_requested)
    args.insert(args.end(), {"-M", kKeUpdMoveMessage});
  else
    args.push_back("-D");
  std::string error;
  // The proxy password stays with the updater.
  if (ke_start_program_env(program, args, {"KE_PROXY_PASSWORD"}, &error) != 0) {
    tevq_err("%s: %s; %s", KEUPD_LOC("startKe()"), program.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

int parseRegistryKey(const char *root, const char *path, bool productKey) {
  ke_update_settings &s = ke_update_run_settings();
  win32RegKey *key = nullptr;
  long r = win32RegOpenKey(root, path, &key);
  if (r != WIN32_ERROR_SUCCESS) {
    keupd_append(s, new RegistryKeyEntry(path, nullptr, root, r));
    return 0;
  }
  int result = 0;
  if (productKey) {
    char name[kKeUpdRegBuffer], data[kKeUpdRegBuffer];
    for (unsigned i = 0;; ++i) {
      r = win32RegEnumValue(key, i, name, sizeof name, data, sizeof data);
      if (r == ERROR_NO_MORE_ITEMS) break;
      if (r != WIN32_ERROR_SUCCESS) {
        tevq_err("%s: RegEnumValue(%s\\%s) failed: %s", KEUPD_LOC("parseRegistryKey()"),
                 keupd_root_name(root), path, win32RegErrorText(r).c_str());
        result = 1;
        break;
      }
      if (strcmp(name, kKeUpdValueName) == 0)
        keupd_append(s, new RegistryKeyEntry(path, data, root, 0));
    }
  } else {
    char name[kKeUpdRegBuffer];
    for (unsigned i = 0;; ++i) {
      r = win32RegEnumKey(key, i, name, sizeof name);
      if (r == ERROR_NO_MORE_ITEMS) break;
      if (r != WIN32_ERROR_SUCCESS) {
        tevq_err("%s: RegEnumKeyEx(%s\\%s) failed: %s", KEUPD_LOC("parseRegistryKey()"),
                 keupd_root_name(root), path, win32RegErrorText(r).c_str());
        result = 1;
        break;
      }
      std::string child = path;
      if (!child.empty()) child += "\\";
      child += name;
      if (child.size() >= kKeUpdRegBuffer) {
        // Too long to name: kept and reported like a key that does not open.
        keupd_append(s, new RegistryKeyEntry(child.c_str(), nullptr, root, WIN32_ERROR_MORE_DATA));
        continue;
      }
      if (parseRegistryKey(root, child.c_str(), strcmp(name, kKeUpdProductKey) == 0) != 0) {
        tevq_err("%s: parseRegistryKey() fails", KEUPD_LOC("parseRegistryKey()"));
        result = 1;
        break;
      }
    }
  }
  r = win32RegCloseKey(key);
  if (r != WIN32_ERROR_SUCCESS && result == 0) {
    tevq_err("%s: RegCloseKey(%s\\%s) failed: %s", KEUPD_LOC("parseRegistryKey()"),
             keupd_root_name(root), path, win32RegErrorText(r).c_str());
    result = 1;
  }
  return result;
}

int deleteRegistryKey(RegistryKeyEntry *entry) {
  win32RegKey *root = nullptr;
  long r = win32RegOpenKey(entry->root, "", &root);
  if (r != WIN32_ERROR_SUCCESS) {
    tevq_err("%s: RegOpenKeyEx(%s) failed: %s", KEUPD_LOC("deleteRegistryKey()"),
             keupd_root_name(entry->root), win32RegErrorText(r).c_str());
    return 1;
  }
  int result = 0;
  r = win32RegDeleteKeyTree(entry->root, entry->path);
  if (r != WIN32_ERROR_SUCCESS && r != WIN32_ERROR_FILE_NOT_FOUND) {
    tevq_err("%s: RegDeleteKeyEx(%s\\%s) failed: %s", KEUPD_LOC("deleteRegistryKey()"),
             keupd_root_name(entry->root), entry->path, win32RegErrorText(r).c_str());
    result = 1;
  }
  r = win32RegCloseKey(root);
  if (r != WIN32_ERROR_SUCCESS && result == 0) {
    tevq_err("%s: RegCloseKey(%s) failed: %s", KEUPD_LOC("deleteRegistryKey()"),
             keupd_root_name(entry->root), win32RegErrorText(r).c_str());
    result = 1;
  }
  return result;
}

int cleanupRegistry() {
  ke_update_settings &s = ke_update_run_settings();
  const char *where = KEUPD_LOC("cleanupRegistry()");
  std::string whereText = where;
  int result = 0;
  bool deleted = false;
  tevqKesaLog log;
  fprintf(stderr, "looking up the Windows Registry HKEY_USERS for bad KesaOnline keys ...\r\n");
  if (parseRegistryKey(WIN32_REG_HKU, "", false) != 0) {
    tevq_err("%s: parseRegistryKey(HKEY_USERS) failed", whereText.c_str());
    result = 1;
  } else {
    fprintf(stderr,
            "looking up the Windows Registry HKEY_CURRENT_USER for bad KesaOnline keys ...\r\n");
    if (parseRegistryKey(WIN32_REG_HKCU, "", false) != 0) {
      tevq_err("%s: parseRegistryKey(HKEY_CURRENT_USER) failed", whereText.c_str());
      result = 1;
    }
  }
  if (result == 0 && s.found_head) {
    fprintf(stderr, "... found entries\r\n");
    // The keys that go are recorded in a data directory's log: that of the
    // new data directory of a move without copy where it has a log folder
    // yet, else that of KE_DAT_HOME (which such a move leaves in place).
    // Without a log no key goes, for nothing would tell what they held.
    std::vector<std::string> logDirs;
    if (s.move_requested && s.with_data_copy == 0) logDirs.push_back(s.new_ke_dat_home);
    logDirs.push_back(s.ke_dat_home);
    // Only a data directory's own log counts: the account's log that takes
    // the lines of a refused one is not where an office looks for them.
    bool logged = false;
    for (const std::string &dir : logDirs) {
      struct stat st;
      if (dir.empty() || stat((dir + "/etc").c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
      log.open(dir.c_str());
      logged = log.isOpen() && log.refusal().empty();
      if (logged) break;
    }
    if (!logged) {
      std::string tried;
      for (const std::string &dir : logDirs) tried += (tried.empty() ? "" : ", ") + dir + "/etc";
      tevq_err("%s: no log can be written in %s; the registry keys are left as they are",
               whereText.c_str(), tried.c_str());
      keupd_free_found(s);
      return 1;
    }
    log.procedure("cleanupWindowsRegistry");
    if (log.path() != logDirs.front() + "/etc/ke.log")
      log.info("... %s has no log yet", logDirs.front().c_str());
    while (s.found_head) {
      RegistryKeyEntry *e = s.found_head;
      s.found_head = e->next;
      if (!s.found_head) s.found_tail = nullptr;
      if (e->error != 0) {
        log.error("... failed to open %s\\%s for reading: %s", keupd_root_name(e->root), e->path,
                  win32RegErrorText(e->error).c_str());
      } else if (deleteRegistryKey(e) != 0) {
        tevq_err("%s: deleteRegistryKey() failed", whereText.c_str());
        result = 1;
        delete e;
        break;
      } else {
        deleted = true;
        log.info("... %s\\%s\\KE_DAT_HOME (%s) deleted", keupd_root_name(e->root), e->path,
                 e->value ? e->value : "");
      }
      delete e;
    }
  }
  keupd_free_found(s);
  if (deleted && !s.move_requested && !s.ke_dat_home.empty()) {
    if (win32RegSetKeRegVal(kKeUpdValueName, s.ke_dat_home.c_str(), keupd_estack()) != 0) {
      tevq_err("%s: win32RegSetKeRegVal() fails", whereText.c_str());
      result = 1;
    }
    log.info("... remaining KE_DAT_HOME is: %s", s.ke_dat_home.c_str());
  }
  return result;
}

namespace {

// How long the move waits for the main program that started it to end.
constexpr int kKeUpdMainProgramEndMs = 60000;

// The data-directory move; 0 success, 1 failure.
int keupd_move() {
  ke_update_settings &s = ke_update_run_settings();
  const char *where = KEUPD_LOC("process()");
  std::string whereText = where;
  const std::string &from = s.ke_dat_home;
  const std::string &to = s.new_ke_dat_home;
  const bool copy = s.with_data_copy == 1;
  if (copy && (keupd_inside(to, from) || keupd_inside(from, to))) {
    // Copying a tree into itself (or over its parent) would never end or
    // would remove the copy with the old tree.
    tevq_err("%s: the new data directory '%s' and the old one '%s' contain each other",
             whereText.c_str(), to.c_str(), from.c_str());
    keupd_show_trail(whereText.c_str());
    return 1;
  }
  // The main program starts the updater and then closes: its last writes
  // (configuration, window list, user file, company lock) land before the
  // copy, which waits until the program has ended and its lock is free.
  ke_instance_lock mainProgram;
  {
    tev_el_estack *scratch = tev_err_new();  // no private lock folder: nothing to wait for
    const ke_instance_lock::Result r = mainProgram.acquireWaiting(kKeUpdMainProgramEndMs, scratch);
    tev_err_free(scratch);
    if (r == ke_instance_lock::ALREADY_RUNNING) {
      tevq_stdError(
          "<qt><p>KesaOnline läuft noch.</p><p>Bitte beenden Sie das Programm und ändern Sie das "
          "Datenverzeichnis danach erneut. Das Datenverzeichnis wurde nicht geändert.</p></qt>");
      return 1;
    }
  }
  std::error_code ec;
  const bool existed = fs::exists(to, ec);
  // A folder the copy cannot make or write in: said plainly, nothing copied.
  if (copy) {
    const std::string parent = fs::path(to).lexically_normal().parent_path().string();
    const std::string closed = existed ? (access(to.c_str(), W_OK | X_OK) != 0 ? to : "")
                                       : (access(parent.c_str(), W_OK | X_OK) != 0 ? parent : "");
    if (!closed.empty()) {
      tevq_stdError("<qt><p>Das Datenverzeichnis kann nicht nach %s kopiert werden: Ihnen fehlt "
                    "das Recht zum Schreiben im Ordner %s.</p><p>Bitten Sie Ihren Administrator, "
                    "den Ordner %s anzulegen und Ihrer Gruppe zum Lesen und Schreiben "
                    "freizugeben, oder wählen Sie einen Ordner, in dem Sie schreiben dürfen. Das "
                    "Datenverzeichnis wurde nicht geändert.</p></qt>",
                    to.c_str(), closed.c_str(), to.c_str());
      return 1;
    }
  }
  const std::set<std::string> before = existed ? keupd_tree(to) : std::set<std::string>();
  bool failed = false;
  // A destination that the office shares already: the copy follows no link
  // there and gives what it makes the group's mode and group.
  if (copy && existed) tev_file_share_set_dir(to.c_str(), nullptr);
  if (copy) {
    bool cancelled = false;
    if (tevqKesaKeUpdate::cpDir(from.c_str(), to.c_str(), "Datenverzeichnis", &cancelled, true) !=
        0) {
      tevq_err("%s: tevqKesaKeUpdate::cpDir(%s, %s) fails", whereText.c_str(), from.c_str(),
               to.c_str());
      keupd_show_trail(whereText.c_str());
      failed = true;
      tev_file_share_reset();
    } else if (cancelled) {
      failed = true;
      tev_file_share_reset();
    } else {
      // A copy into a folder that the office shares is its group's, as the
      // program keeps what it writes there.
      tev_file_share_set_dir(to.c_str(), nullptr);
      tev_file_share_tree(to.c_str(), nullptr, nullptr);
      tev_file_share_reset();
    }
  }
  if (!failed) {
    if (win32RegSetKeRegVal(kKeUpdValueName, to.c_str(), keupd_estack()) != 0) {
      tevq_err("%s: win32RegSetKeRegVal() fails", whereText.c_str());
      keupd_show_trail(whereText.c_str());
      failed = true;
    }
  }
  if (failed) {
    if (copy && fs::exists(to, ec)) {
      // Only what this run made goes: a destination that was there before
      // keeps its own files.
      if (!existed) {
        if (tev_rmdir(to.c_str(), keupd_estack()) != 0) {
          tevq_err("%s: tev_rmdir(%s) fails: %s", whereText.c_str(), to.c_str(),
                   errno ? strerror(errno) : "-");
          keupd_show_trail(whereText.c_str());
        }
      } else {
        // A destination the office shares: the roll-back walks it from its
        // top without following a link, as the copy did.
        tev_file_share_set_dir(to.c_str(), nullptr);
        const int removed = keupd_remove_new(to, before);
        tev_file_share_reset();
        if (removed != 0) {
          tevq_err("%s: tev_rmdir(%s) fails: %s", whereText.c_str(), to.c_str(),
                   errno ? strerror(errno) : "-");
          keupd_show_trail(whereText.c_str());
        }
      }
    }
    return 1;
  }
  mainProgram.release();  // the main program takes it again
  if (startKe() != 0) {
    // The registry names the new directory, which holds the data; the old
    // tree stays complete.
    tevq_err("%s: startKe() fails", whereText.c_str());
    return 1;
  }
  // The move dialog tells the user that the data are copied: the old tree
  // stays as it is (it is also what a start with its path still finds).
  return 0;
}

// The update through the update dialog; 0 success, 1 failure.
int keupd_update() {
  ke_update_settings &s = ke_update_run_settings();
  std::string where = KEUPD_LOC("process()");
  auto *d = new tevqKesaKeUpdate(false);
  if (!d->constructed()) {
    tevq_err("%s: tevqKesaKeUpdate constructor fails", where.c_str());
    delete d;
    return 1;
  }
  d->setup(false, s.upd_url.c_str(), s.report_url.c_str(), s.timeout,
           s.has_proxy_host ? s.proxy_host.c_str() : nullptr,
           s.has_proxy_port ? atoi(s.proxy_port.c_str()) : 0,
           s.has_proxy_user ? s.proxy_user.c_str() : nullptr,
           s.has_proxy_password ? s.proxy_password.c_str() : nullptr, s.ke_home.c_str(),
           s.has_ke_dat_home ? s.ke_dat_home.c_str() : nullptr,
           s.has_fkn_string ? s.fkn_string.c_str() : nullptr, s.fkn,
           s.has_doc_home ? s.doc_home.c_str() : nullptr);
  if (d->start() != 0) {
    tevq_err("%s: d.start() fails", where.c_str());
    delete d;
    return 1;
  }
  tevq_execDialog(d);  // until the user closes it
  if (d->cleanup() != 0) {
    tevq_err("%s: cleanup() fails", where.c_str());
    keupd_show_trail(where.c_str());
  }
  const bool restart = d->startProgramChecked();
  delete d;  // the failure dialog shows the errors again
  if (restart && startKe() != 0) {
    tevq_err("%s: startKe() fails", where.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int process() {
  ke_update_settings &s = ke_update_run_settings();
  std::string where = KEUPD_LOC("process()");
  if (s.cleanup_requested && cleanupRegistry() != 0) {
    tevq_err("%s: cleanupRegistry() fails", where.c_str());
    keupd_show_trail(where.c_str());
    return 1;
  }
  return s.move_requested ? keupd_move() : keupd_update();
}

int ke_update_run(int argc, char **argv) {
  ke_update_settings &s = ke_update_run_settings();
  keupd_free_found(s);
  s = ke_update_settings();
  s.program_path = argc > 0 && argv[0] ? argv[0] : "ke_update25";
  tevQApplication *app = tevQApplication::instance();
  std::string where = KEUPD_LOC("main()");

  // The icon beside the program.
  std::string icon = s.program_path;
  size_t sep = icon.find_last_of("/\\");
  icon = sep == std::string::npos ? std::string("./KesaOnline.png")
                                  : icon.substr(0, sep) + "/KesaOnline.png";
  if (app && !app->setLogo(icon.c_str()))
    fprintf(stderr, "failed to load the KesaOnline application icon from path: %s\n", icon.c_str());
  char info[2048];
  snprintf(info, sizeof info, "KeUpdate %s (%s)", kKeUpdVersion, win32OsDescription());
  if (app) app->setAppInfo(info);

  if (process_arguments(argc, argv) != 0) {
    tevq_err("%s: process_arguments() fails", where.c_str());
    keupd_show_trail(where.c_str());
    usage();
    return 1;
  }
  // Without the locale installed the program goes on as it is.
  setlocale(LC_CTYPE, "de_DE");
  setlocale(LC_COLLATE, "de_DE");
  if (s.usage_requested) {
    usage();
    showUpdateHint();
    return 1;
  }
  if (process() != 0) {
    tevq_err("%s: process() fails", where.c_str());
    keupd_show_trail(where.c_str());
    return 1;
  }
  return 0;
}

void ke_update_main(int argc, char **argv) {
  setenv("WD_HOME", "/", 1);
  tevqWDApplication wd(&argc, argv, "t.e.v. KeUpdate", nullptr, 0);
  if (!wd.ok()) {
    tevq_err("%s: tevqWDApplication constructor fails", KEUPD_LOC("main()"));
    wd.exit(1);
  }
  // The standard error stream in the character set of the user's locale;
  // numbers in the C locale.
  tev_stderr_user_locale_install();
  tevq_installQtTranslations();
  wd.exit(ke_update_run(argc, argv));
}
