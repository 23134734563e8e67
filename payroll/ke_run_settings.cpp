#include "ke_run_settings.h"

#include "common_settings.h"
#include "tev_estack.h"
#include "tevq_format.h"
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

std::string keNewVersionAdvice(const char *programDir, int version) {
  const std::string page = keServiceSetting(programDir, KE_SETTING_DOWNLOAD_PAGE);
  const std::string file = commonSettingsFilePath(programDir);
  const std::string which = version > 0 ? tevq_format(64, "die Version %d.x.x", version)
                                        : std::string("eine neue Version");
  auto none = [&file](const char *what) {
    return "In den Einstellungen dieser Installation (<i>" + file +
           "</i>) ist keine Download-Adresse eingetragen: Bitte fragen Sie den Administrator "
           "Ihrer Installation bzw. t.e.v. nach " + what + ".";
  };
  if (commonIsPackageInstall(programDir)) {
    std::string text = tevq_format(
        512,
        "Diese Installation stammt aus einem Paket der Paketverwaltung des Systems: %s kommt, "
        "sobald verfügbar, als neues Paket, das der Administrator dieses Computers installiert "
        "(<i>Programm aktualisieren</i> ändert ein installiertes Paket nicht). ",
        which.c_str());
    if (!page.empty()) return text + "Das neue Paket erhalten Sie unter <i>" + page + "</i>.";
    return text + none("dem neuen Paket");
  }
  std::string text = tevq_format(
      256, "Bitte laden Sie sich, sobald verfügbar, %s über den Menüpunkt <i>Programm "
           "aktualisieren</i>",
      which.c_str());
  if (!page.empty()) return text + " bzw. aus dem Internet unter <i>" + page + "</i>.";
  return text + ". " + none("der neuen Version");
}
