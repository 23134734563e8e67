#include "ke_run_settings.h"

#include "common_settings.h"
#include "tev_estack.h"
#include "win32_registry_ini.h"

std::string keServiceSetting(const char *programDir, const char *name) {
  if (!programDir || !*programDir || !name) return {};
  Win32RegistryIni ini;
  tev_el_estack *st = tev_err_new();
  const int rc = ini.load(std::string(programDir) + "/etc/" + KE_SETTINGS_FILE, st);
  tev_err_free(st);
  if (rc != 0) return {};
  const std::string *v = ini.value("services", name);
  return v ? *v : std::string();
}
