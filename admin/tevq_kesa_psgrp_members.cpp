#include "tevq_kesa_psgrp_members.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ke_xml_firma_lists.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevq_kesa_user_info.h"

std::string psgrpFormatNr(int nr) {
  if (nr < 1 || nr > 999) return {};
  char buf[8];
  snprintf(buf, sizeof buf, "%03d", nr);
  return buf;
}

std::vector<std::string> psgrpInitMembers(const l_xml2_el_psgrp *group, const char *loggedIn) {
  std::vector<std::string> out;
  if (group) {
    for (const xml2_list *l = group->user_list; l; l = l->next) {
      auto *pu = static_cast<const l_xml2_el_psgrp_user *>(l->v);
      if (pu && pu->name) out.emplace_back(pu->name);
    }
    return out;
  }
  out.emplace_back("ke");
  if (loggedIn && strcmp(loggedIn, "ke") != 0) out.emplace_back(loggedIn);
  return out;
}

std::vector<std::string> psgrpOtherUsers(const tevq_kesa_user_info *users,
                                         const l_xml2_el_psgrp *group) {
  const std::vector<std::string> members =
      group ? psgrpInitMembers(group, nullptr) : std::vector<std::string>{};
  std::vector<std::string> out;
  for (; users; users = users->next) {
    if (!users->name || strcmp(users->name, "ke") == 0) continue;
    if (std::find(members.begin(), members.end(), users->name) != members.end()) continue;
    out.emplace_back(users->name);
  }
  return out;
}

int psgrpMoveSelected(std::vector<std::string> *source, std::vector<std::string> *target,
                      const std::vector<std::string> &selected, bool userIsRoot) {
  if (!userIsRoot) return 0;
  int moved = 0;
  for (auto it = source->begin(); it != source->end();) {
    if (*it != "ke" && std::find(selected.begin(), selected.end(), *it) != selected.end()) {
      target->push_back(*it);
      it = source->erase(it);
      ++moved;
    } else {
      ++it;
    }
  }
  return moved;
}

const l_xml2_el_psgrp *psgrpFindNr(const xml2_list *list, int nr) {
  for (; list; list = list->next) {
    auto *g = static_cast<const l_xml2_el_psgrp *>(list->v);
    if (g && g->nr && atoi(g->nr) == nr) return g;
  }
  return nullptr;
}

void psgrpStoreMembers(l_xml2_el_psgrp *group, const std::vector<std::string> &members) {
  tev_xml2_el_list_free(group->user_list, l_xml2_el_psgrp_user_free);
  group->user_list = nullptr;
  for (const std::string &m : members) {
    auto *pu = static_cast<l_xml2_el_psgrp_user *>(l_xml2_el_psgrp_user_new(nullptr, nullptr));
    pu->name = tev_strdup(m.c_str());
    tev_xml2_el_list_append(&group->user_list, pu);
  }
}
