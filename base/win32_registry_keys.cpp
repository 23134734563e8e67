/*
 * Gives handle-style access to registry keys: opening copies a key's subkey names and values into
 * a handle, the enumerators read that copy by index, and closing frees it. Opening and deleting
 * load the registry file anew, and deleting also saves it. The list of denied keys is shared by
 * the whole process and guarded by a mutex.
 */
#include "win32_registry_keys.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "tev_estack.h"
#include "win32_registry.h"
#include "win32_registry_ini.h"

// A snapshot taken at opening, so indexes stay stable while the file changes. The caller owns it
// until win32RegCloseKey().
struct win32RegKey {
  std::vector<std::string> subkeys;
  std::vector<Win32RegistryIni::Entry> values;
};

namespace {

// Function-local statics are created at first use, so lock and list also work when called during
// static initialization.
std::mutex &regkeys_lock() {
  static std::mutex m;
  return m;
}

std::vector<std::string> &regkeys_denied() {
  static std::vector<std::string> d;
  return d;
}

// Joins root and path with one backslash; a null or empty path gives the root alone, without a
// trailing one.
std::string regkeys_full(const char *root, const char *path) {
  std::string full = root ? root : "";
  if (path && *path) full += std::string("\\") + path;
  return full;
}

bool regkeys_is_denied(const std::string &full) {
  std::lock_guard<std::mutex> g(regkeys_lock());
  for (const std::string &d : regkeys_denied()) {
    // strncasecmp() looks at d.size() characters only, so without equal lengths a denied "A\B"
    // would also match "A\BC". Subkeys of a denied key are not denied.
    if (d.size() != full.size()) continue;
    if (strncasecmp(d.c_str(), full.c_str(), d.size()) == 0) return true;
  }
  return false;
}

// The error lines are discarded; callers report false as access denied.
bool regkeys_load(Win32RegistryIni *reg) {
  tev_el_estack *st = tev_err_new();
  bool ok = reg->load(win32RegistryFile(), st) == 0;
  tev_err_free(st);
  return ok;
}

}  // namespace

long win32RegOpenKey(const char *root, const char *path, win32RegKey **key) {
  *key = nullptr;
  const std::string full = regkeys_full(root, path);
  if (regkeys_is_denied(full)) return WIN32_ERROR_ACCESS_DENIED;
  Win32RegistryIni reg;
  if (!regkeys_load(&reg)) return WIN32_ERROR_ACCESS_DENIED;
  // A root opens even when nothing is stored below it, and then enumerates as empty. A path below
  // it must exist.
  if (path && *path && !reg.keyExists(full)) return WIN32_ERROR_FILE_NOT_FOUND;
  auto *k = new win32RegKey;
  k->subkeys = reg.subkeys(full);
  k->values = reg.values(full);
  *key = k;
  return WIN32_ERROR_SUCCESS;
}

long win32RegEnumKey(win32RegKey *key, unsigned index, char *name, unsigned size) {
  if (!key) return WIN32_ERROR_FILE_NOT_FOUND;
  if (index >= key->subkeys.size()) return WIN32_ERROR_NO_MORE_ITEMS;
  const std::string &n = key->subkeys[index];
  // A name of 8 characters needs size 9. On this result the buffer is untouched, and the same
  // index can be asked again with a larger one.
  if (n.size() + 1 > size) return WIN32_ERROR_MORE_DATA;
  memcpy(name, n.c_str(), n.size() + 1);
  return WIN32_ERROR_SUCCESS;
}

long win32RegEnumValue(win32RegKey *key, unsigned index, char *name, unsigned nameSize,
                       char *data, unsigned dataSize) {
  if (!key) return WIN32_ERROR_FILE_NOT_FOUND;
  if (index >= key->values.size()) return WIN32_ERROR_NO_MORE_ITEMS;
  const Win32RegistryIni::Entry &e = key->values[index];
  // Both sizes are tested before either buffer is written, so the caller never gets a name without
  // its data.
  if (e.name.size() + 1 > nameSize || e.value.size() + 1 > dataSize) return WIN32_ERROR_MORE_DATA;
  memcpy(name, e.name.c_str(), e.name.size() + 1);
  memcpy(data, e.value.c_str(), e.value.size() + 1);
  return WIN32_ERROR_SUCCESS;
}

long win32RegCloseKey(win32RegKey *key) {
  delete key;
  return WIN32_ERROR_SUCCESS;
}

long win32RegDeleteKeyTree(const char *root, const char *path) {
  const std::string full = regkeys_full(root, path);
  if (regkeys_is_denied(full)) return WIN32_ERROR_ACCESS_DENIED;
  Win32RegistryIni reg;
  if (!regkeys_load(&reg)) return WIN32_ERROR_ACCESS_DENIED;
  // Here the root gets no exception as it does in win32RegOpenKey(): something must be stored at
  // or below it.
  if (!reg.keyExists(full)) return WIN32_ERROR_FILE_NOT_FOUND;
  reg.removeTree(full);
  tev_el_estack *st = tev_err_new();
  // removeTree() changed memory only; the deletion takes effect with this save, and a failure to
  // write is reported as access denied.
  bool ok = reg.save(win32RegistryFile(), st) == 0;
  tev_err_free(st);
  return ok ? WIN32_ERROR_SUCCESS : WIN32_ERROR_ACCESS_DENIED;
}

// Adds a key to the denied list, or empties the list when null. The text must be the full path
// with its root, since it is compared with the joined form.
void win32RegSetOpenDenied(const char *key_path) {
  std::lock_guard<std::mutex> g(regkeys_lock());
  if (!key_path)
    regkeys_denied().clear();
  else
    regkeys_denied().push_back(key_path);
}

std::string win32RegErrorText(long code) {
  // Stays in place for a code not listed below; the number is still shown.
  const char *text = "unknown error";
  switch (code) {
    case WIN32_ERROR_SUCCESS: text = "The operation completed successfully."; break;
    case WIN32_ERROR_FILE_NOT_FOUND: text = "The system cannot find the file specified."; break;
    case WIN32_ERROR_ACCESS_DENIED: text = "Access is denied."; break;
    case WIN32_ERROR_MORE_DATA: text = "More data is available."; break;
    case WIN32_ERROR_NO_MORE_ITEMS: text = "No more data is available."; break;
    default: break;
  }
  return "(" + std::to_string(code) + "; " + text + ")";
}
