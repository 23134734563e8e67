#pragma once
// The users of an installation as the login and the main window's state hold
// them: a value copy of the user list (tevq_kesa_user_info), in name order.

#include <string>
#include <vector>

struct tev_el_estack;

struct ke_user_info {
  std::string name;
  std::string fullname;  // empty when unknown
  std::string email;     // empty when unknown
  int fl_password = 0;   // 1: the user has a password of his own
};

// Fills users; *none is set when the installation has no users folder or no
// user file. 0, or 1 with a line pushed when the list cannot be read. A
// damaged user file is left out (named in *skipped when given).
int ke_user_list_load(const char *data_home, std::vector<ke_user_info> *users, bool *none,
                      tev_el_estack *estack, std::vector<std::string> *skipped = nullptr);
