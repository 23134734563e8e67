#pragma once
// The consistency check of the crash tests: a data directory read as the
// program reads it (logged in as the fixture's user), file by file.
//
// Each file the program keeps must read with the keys it has (the user file
// with the password, the key ring with the user's key, company files with
// the key ring's key of their company, period infos with their passphrase);
// each company folder needs a key-ring entry, each period folder a period
// info naming that company and period, and a company file; a run package in
// mail must open with the service's private key and hold a whole package;
// nothing else may
// stand in the spool tree or in etc (a temporary file or folder that the next
// start would not clean up). The content of a file is the record as read,
// written plain, with the times of day masked, so that two writes of the same
// record compare equal.

#include <map>
#include <string>
#include <vector>

struct KeCrashState {
  std::map<std::string, std::string> files;  // path below the data directory -> content
  std::vector<std::string> problems;         // what breaks the rules above
};

// Reads the data directory datHome.
KeCrashState keCrashRead(const std::string &datHome);

// Empty when now has no problems and every file holds its content of before
// or of after (a file may be missing where it is missing in one of them);
// else one line per fault.
std::string keCrashCompare(const KeCrashState &now, const KeCrashState &before,
                           const KeCrashState &after);

// Whether two states hold the same files with the same contents.
bool keCrashSame(const KeCrashState &a, const KeCrashState &b);

// The entries of dir (dir included) that a shared data directory does not
// keep so: a file the group cannot read and write, a folder without the
// group's rights and the setgid bit, anything open to others. Each as its
// path below dir and its mode ("/etc/ke.log 0644").
std::vector<std::string> keCrashClosedToGroup(const std::string &dir);
