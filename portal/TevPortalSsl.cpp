/*
 * Holds the CA bundle path with its use switch, and sets both from the [portal] section of a
 * settings file when that names a non-empty path.
 */
#include "TevPortalSsl.h"

#include "tev_estack.h"
#include "win32_registry_ini.h"

TevPortalSsl::TevPortalSsl(const std::string &caCertificate, bool use)
    : caCertificate_(caCertificate), use_(use) {}

void TevPortalSsl::set(const std::string &caCertificate, bool use) {
  caCertificate_ = caCertificate;
  use_ = use;
}

std::string TevPortalSsl::toString() const {
  return std::string("Use: ") + (use_ ? "yes" : "no") + ", CA certificate: " + caCertificate_;
}

bool TevPortalSsl::loadSettings(const std::string &path, std::string *error) {
  Win32RegistryIni ini;
  tev_el_estack *estack = tev_err_new();
  bool ok = ini.load(path, estack) == 0;
  // Copied before the stack is freed below; an error without a text gives an empty string.
  if (!ok && error) *error = estack->top && estack->top->text ? estack->top->text : "";
  tev_err_free(estack);
  if (!ok) return false;
  const std::string *bundle = ini.value("portal", "CA_BUNDLE");
  if (bundle && !bundle->empty()) set(*bundle, true);
  return true;
}
