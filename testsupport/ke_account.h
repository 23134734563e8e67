#pragma once
// Checks of a right the account lacks (a folder it may not write, a file it
// may not read: EACCES) see nothing as root, whom the kernel lets past every
// mode. Such a check runs in a child process of an unprivileged account: as
// root the child takes the account "nobody" (user and group 65534, no
// supplementary groups) once the folders it works in are that account's; as
// any other account it stays that account. So the check runs, and means the
// same, as root and as a clerk.

#include <functional>
#include <string>
#include <vector>

// Runs check in a child process as described and returns its result (true:
// as expected); on false, *why holds what the check wrote to its why (or how
// the child ended). The entries of own (and everything below them) are given
// to the account first; they stay its own afterwards. The account must
// reach them (give it the test's whole temporary folder): the check fails
// where it cannot.
bool ke_unprivileged_run(const std::vector<std::string> &own,
                         const std::function<bool(std::string *why)> &check, std::string *why);
