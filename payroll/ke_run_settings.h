#pragma once
// Addresses of the maker that the period and run dialogs name in their texts,
// read from the installation settings file "<program directory>/etc/kesa.ini":
//
//   [services]
//   DOWNLOAD_PAGE=https://...   where new program versions can be downloaded
//   RUN_MAIL=...@...            the computing service's address for runs sent by e-mail
//
// A missing file or value gives an empty text.

#include <string>

#define KE_SETTING_DOWNLOAD_PAGE "DOWNLOAD_PAGE"
#define KE_SETTING_RUN_MAIL "RUN_MAIL"

// The value of [services] name; empty when the file, section or value is
// missing or the file cannot be read.
std::string keServiceSetting(const char *programDir, const char *name);

// Where a new program version comes from, for the messages that advise one
// (HTML, one or two sentences ending with "."): in a package installation
// (commonIsPackageInstall) a new package, which the program's own update
// cannot install; else "Programm aktualisieren". Either names the download
// page DOWNLOAD_PAGE, or, where none is set, the settings file to set it in
// and whom to ask. version: the version's first number ("26" of 26.x.x),
// 0 for none.
std::string keNewVersionAdvice(const char *programDir, int version);
