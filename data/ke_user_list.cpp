#include "ke_user_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tev_estack.h"

namespace fs = std::filesystem;

int ke_user_list_load(const char *data_home, std::vector<ke_user_info> *users, bool *none,
                      tev_el_estack *estack) {
  users->clear();
  *none = false;
  std::string dir = std::string(data_home ? data_home : "") + "/etc/" KE_USERS_DIR;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    *none = true;
    return 0;
  }
  fs::directory_iterator it(dir, ec);
  if (ec) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, dir.c_str(), ec.message().c_str());
    return 1;
  }
  for (const fs::directory_entry &e : it) {
    if (!e.is_regular_file(ec)) continue;
    std::string file = e.path().filename().string();
    if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".xml") != 0) continue;
    std::string name = file.substr(0, file.size() - 4);
    // Key rings and window lists live beside the user files.
    if (name.find('.') != std::string::npos || !userNameValid(name.c_str())) continue;
    users->push_back({name, {}});
  }
  std::sort(users->begin(), users->end(),
            [](const ke_user_info &a, const ke_user_info &b) { return a.name < b.name; });
  *none = users->empty();
  return 0;
}
