#pragma once
// Installation settings: the fixed passphrases of the configuration and of the
// period-info files and the default password of new users live in the
// settings file "etc/kesa.ini" of the program directory, so that an
// installation can change them; without the file (or a value) the program
// uses its long-standing defaults, so existing files stay readable.
//
//   [crypt]
//   CONFIG_PASSPHRASE=<32 hex digits>
//   INFO_PASSPHRASE=<32 hex digits>
//   DEFAULT_PASSWORD=<text>
//
// The values are secrets: they are never logged or printed. The section
// [mnrbg] of the same file (address of the online member-number check) is
// read on the way by the payroll rules' own loader.

struct tev_el_estack;

#define KE_SETTINGS_FILE "kesa.ini"

#include <string>

// The installation settings file as the administrator finds it: where the
// program folder's etc/kesa.ini is a link (a package installation: to
// /etc/kesa/kesa.ini) the file it names, else etc/kesa.ini of the folder.
std::string commonSettingsFilePath(const char *program_dir);
// A program folder laid out as the package (and cmake --install) lays it
// out: its etc/kesa.ini is a link to settings kept outside the folder, which
// belongs to the package manager. Such an installation gets a new version as
// a new package, never through the program's own update.
bool commonIsPackageInstall(const char *program_dir);

// Reads "<program_dir>/etc/kesa.ini" (missing file: defaults). A passphrase
// that is not 32 hexadecimal digits is refused with a line on the stack and
// the defaults stay; so is a malformed file (the values stay as they were). A
// malformed time-out of [mnrbg] is refused the same way. 0 or 1.
int commonSettingsLoad(const char *program_dir, tev_el_estack *estack);
// Back to the defaults.
void commonSettingsReset();

// Passphrase of the configuration file and the window list (selector -2).
const char *commonConfigPassphrase();
// Passphrase of the period-info files (selector -3).
const char *commonInfoPassphrase();
// Default password of a new user.
const char *commonDefaultPassword();
