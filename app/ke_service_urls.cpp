/*
 * Reads the server addresses from the installation settings and puts the fixed service paths
 * behind them. load() empties all addresses first, so nothing survives from an earlier call, and
 * the accessors turn what it stored into full URLs.
 */
#include "ke_service_urls.h"

#include "common_settings.h"
#include "tev_estack.h"
#include "win32_registry_ini.h"

namespace {

// An empty server gives an empty result rather than a bare path. Trailing slashes go because path
// brings its own: "host/" and "/api" give "host/api".
std::string join(const std::string &server, const char *path) {
  if (server.empty()) return {};
  std::string base = server;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + path;
}

}  // namespace

int ke_service_urls::load(const char *program_dir, tev_el_estack *estack) {
  *this = ke_service_urls();
  if (!program_dir) return 0;
  std::string path = std::string(program_dir) + "/etc/" + KE_SETTINGS_FILE;
  Win32RegistryIni ini;
  if (ini.load(path, estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; cannot read the installation settings", TEV_LOC,
                 path.c_str());
    return 1;
  }
  struct {
    const char *name;
    std::string *field;
  } items[] = {{"UPDATE_SERVER", &update_server},
               {"UPDATE_SERVER_HTTP", &update_server_http},
               {"TRANSFER_SERVER", &transfer_server},
               {"TRANSFER_SERVER_HTTP", &transfer_server_http},
               {"PORTAL_SERVER", &portal_server}};
  // A name absent from the section leaves its address empty.
  for (auto &it : items)
    if (const std::string *v = ini.value("services", it.name)) *it.field = *v;
  return 0;
}

std::string ke_service_urls::updateUrl(bool https) const {
  return join(https ? update_server : update_server_http, "/ke/update/win");
}

std::string ke_service_urls::transferUrl(bool https) const {
  return join(https ? transfer_server : transfer_server_http, "/ke/scripts/ke20_transfer.cgi");
}

std::string ke_service_urls::portalUrl() const { return join(portal_server, "/api"); }
