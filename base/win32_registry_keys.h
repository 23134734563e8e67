#pragma once
// Keys of the registry file (win32_registry_ini.h) opened, walked and deleted
// as the registry's own calls do, with their error codes: the updater cleans
// the per-user trees (HKEY_USERS, HKEY_CURRENT_USER) with them. A key holds
// what the file held when it was opened. Names compare without regard to
// ASCII case; enumeration keeps the order of the file.

#include <string>

#define WIN32_REG_HKU "HKEY_USERS"
#define WIN32_REG_HKCU "HKEY_CURRENT_USER"

enum : long {
  WIN32_ERROR_SUCCESS = 0,
  WIN32_ERROR_FILE_NOT_FOUND = 2,
  WIN32_ERROR_ACCESS_DENIED = 5,
  WIN32_ERROR_MORE_DATA = 234,
  WIN32_ERROR_NO_MORE_ITEMS = 259,
};

struct win32RegKey;

// Opens root\path (an empty path: the root itself, which always opens).
// 2 when the key does not exist, 5 when it may not be read (the registry
// file cannot be read, or the test switch below names it).
long win32RegOpenKey(const char *root, const char *path, win32RegKey **key);
// The name of the index-th subkey into name (size bytes with its end);
// 259 after the last, 234 when it does not fit.
long win32RegEnumKey(win32RegKey *key, unsigned index, char *name, unsigned size);
// The index-th value: name and data (sizes with their ends); 259 after the
// last, 234 when either does not fit.
long win32RegEnumValue(win32RegKey *key, unsigned index, char *name, unsigned nameSize,
                       char *data, unsigned dataSize);
long win32RegCloseKey(win32RegKey *key);
// Deletes root\path with everything below it: 0, 2 when it does not exist,
// 5 when it may not be changed or the file cannot be written.
long win32RegDeleteKeyTree(const char *root, const char *path);

// Test switch: the key root\path (full path) fails to open and to delete
// with 5 from now on; null clears the switch.
void win32RegSetOpenDenied(const char *key_path);

// "(code; text)" for the codes above.
std::string win32RegErrorText(long code);
