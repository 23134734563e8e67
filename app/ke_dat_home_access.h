#pragma once
// The message for a data directory that this user's rights do not open: a
// file or folder of it that cannot be read or written names itself, the
// right that is missing and what to do. Shared data directories are opened
// to the office's group by the administrator (group read and write, usually
// with the setgid bit on the folders); the program keeps them so.

#include <string>

// The message (ISO-8859-1, plain text, lines separated by '\n'; the first
// a headline) for path of the data directory datHome (path relative to it
// in the text) lacking the rights missing (R_OK, W_OK, X_OK of access(2)).
std::string keDatHomeAccessText(const char *datHome, const std::string &path, int missing);

// The same for the first entry of datHome that cannot be used
// (tev_file_share_find_denied), the one named by the line of failure (the
// error lines of the failed step; may be null) refused for lack of rights
// first; empty when there is none. An account outside the group of a
// shared data directory gets keDatHomeGroupText before any file is looked at.
std::string keDatHomeAccessProblem(const char *datHome, const char *failure = nullptr);

// The message for a shared data directory whose group (that of its top
// folder) this user's account does not belong to: every file the program
// makes there takes that group, so the administrator must add the account
// to it. Empty for a private data directory and for a member.
std::string keDatHomeGroupText(const char *datHome);
