#pragma once
// The users of an installation: one entry per user file "<login>.xml" in the
// folder etc/users10 of the data directory, in name order. The user files are
// enciphered with their users' passwords, so an entry carries the login name
// only until the user-administration layer adds what it keeps beside.

#include <string>
#include <vector>

struct tev_el_estack;

struct ke_user_info {
  std::string name;
  std::string fullname;  // empty when unknown
};

// Fills users; *none is set when the installation has no users folder at all.
// 0, or 1 with a line pushed when the folder cannot be read.
int ke_user_list_load(const char *data_home, std::vector<ke_user_info> *users, bool *none,
                      tev_el_estack *estack);
