/*
 * Keeps the installation's passphrases and default password in one process-wide object that starts
 * with built-in defaults. commonSettingsLoad replaces them from the settings file,
 * commonSettingsReset restores the defaults, and the getters hand out pointers into the stored
 * strings. Those pointers last only until the next load or reset. Two further functions look at
 * the settings file's path itself, to tell a linked installation from a plain folder.
 */
#include "common_settings.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "mx_mnrbg_validate_online.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "win32_registry_ini.h"

namespace {

// These apply wherever the file gives no usable value. Files enciphered under them can be read
// only with the same passphrase, so changing one cuts off existing data.
constexpr const char *DEFAULT_CONFIG_PASSPHRASE = "3cac29caf63bb42a0a7f5fc79fcc9f68";
constexpr const char *DEFAULT_INFO_PASSPHRASE = "a5ff98b98f99c2806ef08528ec257e5c";
constexpr const char *DEFAULT_PASSWORD = "qx";
constexpr const char *SECTION = "crypt";

struct Settings {
  std::mutex lock;
  std::string config = DEFAULT_CONFIG_PASSPHRASE;
  std::string info = DEFAULT_INFO_PASSPHRASE;
  std::string password = DEFAULT_PASSWORD;
};

// Created on the first call, so the getters give the defaults even before anything was loaded.
Settings &settings() {
  static Settings s;
  return s;
}

// 32 digits make the 16 key bytes the cipher streams are set up with. The cast is needed because
// isxdigit is undefined for negative char values.
bool is_hex32(const std::string &s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string settings_link(const char *program_dir) {
  return std::string(program_dir ? program_dir : "") + "/etc/" + KE_SETTINGS_FILE;
}

}  // namespace

// Looks at the link itself, so one whose target is missing still counts; an error counts as no
// link.
bool commonIsPackageInstall(const char *program_dir) {
  if (!program_dir || !*program_dir) return false;
  std::error_code ec;
  return std::filesystem::is_symlink(settings_link(program_dir), ec);
}

std::string commonSettingsFilePath(const char *program_dir) {
  namespace fs = std::filesystem;
  // A relative target is taken from the link's own folder: /opt/k/etc/kesa.ini pointing to
  // ../../x/kesa.ini gives /opt/x/kesa.ini. One link is followed, and the ".." parts are removed
  // by text alone.
  const fs::path link = settings_link(program_dir);
  std::error_code ec;
  fs::path shown = link;
  if (fs::is_symlink(link, ec)) {
    const fs::path target = fs::read_symlink(link, ec);
    if (!ec) shown = target.is_absolute() ? target : link.parent_path() / target;
  }
  const fs::path abs = fs::absolute(shown, ec);
  return (ec ? shown : abs).lexically_normal().string();
}

int commonSettingsLoad(const char *program_dir, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(program_dir);
  std::string path = std::string(program_dir) + "/etc/" + KE_SETTINGS_FILE;
  Win32RegistryIni ini;
  // A failed load returns before any value is touched.
  if (ini.load(path, estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; cannot read the installation settings", TEV_LOC,
                 path.c_str());
    return 1;
  }
  Settings &s = settings();
  std::lock_guard<std::mutex> g(s.lock);
  int rc = 0;
  struct {
    const char *name;
    std::string *field;
    const char *fallback;
    bool hex;
  } items[] = {
      {"CONFIG_PASSPHRASE", &s.config, DEFAULT_CONFIG_PASSPHRASE, true},
      {"INFO_PASSPHRASE", &s.info, DEFAULT_INFO_PASSPHRASE, true},
      {"DEFAULT_PASSWORD", &s.password, DEFAULT_PASSWORD, false},
  };
  // A refused value does not end the loop: the other settings are still taken over, and the result
  // becomes 1.
  for (auto &it : items) {
    // An absent or empty entry sets the default again, so a reload also drops a value that was
    // removed from the file.
    const std::string *v = ini.value(SECTION, it.name);
    if (!v || v->empty()) {
      *it.field = it.fallback;
    } else if (it.hex && !is_hex32(*v)) {
      // Name the setting, never its value.
      tev_err_push(estack, -1, "%s: %s; %s is not 32 hexadecimal digits", TEV_LOC, path.c_str(),
                   it.name);
      *it.field = it.fallback;
      rc = 1;
    } else {
      *it.field = *v;
    }
  }
  // The same file holds the settings of the online member-number check.
  if (mx_mnrbg_online_settings_load(path.c_str(), estack) != 0) {
    tev_err_push(estack, -1, "%s: mx_mnrbg_online_settings_load() fails", TEV_LOC);
    rc = 1;
  }
  return rc;
}

void commonSettingsReset() {
  Settings &s = settings();
  std::lock_guard<std::mutex> g(s.lock);
  s.config = DEFAULT_CONFIG_PASSPHRASE;
  s.info = DEFAULT_INFO_PASSPHRASE;
  s.password = DEFAULT_PASSWORD;
}

// The strings change only while settings are (re)loaded at start-up, on the
// GUI thread; callers use the pointer at once.
const char *commonConfigPassphrase() { return settings().config.c_str(); }
const char *commonInfoPassphrase() { return settings().info.c_str(); }
const char *commonDefaultPassword() { return settings().password.c_str(); }
