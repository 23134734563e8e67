#pragma once
// Registry and operating-system helpers of both programs: the program and data
// directories of the installation, the registration of the data-file type
// ".ke2", the test for an application registered for an extension, the
// operating-system description and the long (canonical) form of a path.
//
// The registry is an INI file (see win32_registry_ini.h): its path comes from
// the environment variable KE_REGISTRY_FILE, else
// $XDG_CONFIG_HOME/kesa/registry.ini (~/.config/kesa/registry.ini). A missing
// file, key or value behaves as a missing registry value. The file-type
// registration also writes a shared-MIME entry for the desktop (best effort).
//
// Getters return a per-thread static buffer (or null) that the next call of the
// same function overwrites; callers copy what they keep. Functions with an
// error stack return 0 on success and 1 on failure with lines pushed.

#include <string>

struct tev_el_estack;

// Key of the installation below HKEY_LOCAL_MACHINE, and the Windows key that
// holds the product name and version.
#define WIN32_REG_KE_KEY "SOFTWARE\\t.e.v. Kontorix GmbH\\KesaOnline"
#define WIN32_REG_WINNT_KEY "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
#define WIN32_REG_HKLM "HKEY_LOCAL_MACHINE"
#define WIN32_REG_HKCR "HKEY_CLASSES_ROOT"
// Name of the unnamed default value of a key in the INI file.
#define WIN32_REG_DEFAULT_VALUE "@"

// Path of the registry file as chosen from the environment.
std::string win32RegistryFile();

// A string value under HKEY_LOCAL_MACHINE. A missing value is an error line
// unless missing_ok is set (then null without a line).
const char *win32RegVar(tev_el_estack *estack, const char *key_path, const char *value_name,
                        int missing_ok);
const char *win32RegGetKeHome(tev_el_estack *estack);
const char *win32RegGetKeDatHome(tev_el_estack *estack);
// Product name and version of the operating system: the registry values when
// set, else NAME/PRETTY_NAME and VERSION_ID of /etc/os-release.
const char *win32RegGetProductName(tev_el_estack *estack);
const char *win32RegGetCurrentVersion(tev_el_estack *estack);

// Writes the data directory ("KE_DAT_HOME"; the name argument is not consulted).
int win32RegSetKeRegVal(const char *value_name, const char *value, tev_el_estack *estack);
// Registers ".ke2" for the program; an existing registration is kept unless
// force is set. A registry that cannot be written is skipped silently.
int win32RegSetKeFiletype(tev_el_estack *estack, const char *program_path, int force);
// *exists = 1 when the registry or the desktop's MIME database knows an
// application for the extension (".pdf").
int win32RegExtensionExist(const char *extension, int *exists, tev_el_estack *estack);

// 1 for a 32-bit process on a 64-bit system.
int win32IsWow64();
// "<product> (Version <version>)[ 64bit]" in a 1024-byte buffer.
const char *win32OsString();
const char *win32OsDescription();
// Canonical form of an existing path in a 513-byte buffer; the input pointer
// itself when the path does not exist or its canonical form does not fit.
char *win32LongPathName(const char *path);
char *win32DisplayPath(const char *path);

// Test hook: the os-release file to read (null: /etc/os-release, then
// /usr/lib/os-release).
void win32SetOsReleaseFile(const char *path);
