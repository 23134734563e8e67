/*
 * Copies the linked user list into a vector of strings that own their text, so the list can be
 * freed before returning.
 */
#include "ke_user_list.h"

#include "tev_estack.h"
#include "tevq_kesa_user_info.h"

int ke_user_list_load(const char *data_home, std::vector<ke_user_info> *users, bool *none,
                      tev_el_estack *estack, std::vector<std::string> *skipped) {
  users->clear();
  *none = false;
  bool empty = false;
  tevq_kesa_user_info *list = tevq_kesa_user_info_load(data_home, &empty, estack, skipped);
  if (!list) {
    // A null list has two meanings: with empty set it is a success without users, otherwise a
    // failed read.
    if (empty) {
      *none = true;
      return 0;
    }
    tev_err_push(estack, -1, "%s: tevq_kesa_user_info_load() fails", TEV_LOC);
    return 1;
  }
  for (const tevq_kesa_user_info *p = list; p; p = p->next)
    users->push_back({p->name ? p->name : "", p->fullname ? p->fullname : "",
                      p->email ? p->email : "", p->fl_password});
  tevq_kesa_user_info_list_free(list);
  return 0;
}
