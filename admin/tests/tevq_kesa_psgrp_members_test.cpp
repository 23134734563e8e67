// Person-group member rules, and the members stored in the company record as
// the record's own writer and reader see them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ke_xml_firma_lists.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevq_kesa_psgrp_members.h"
#include "tevq_kesa_user_info.h"

namespace {

using Names = std::vector<std::string>;

// Returns a group on the heap that the caller owns: free it with l_xml2_el_psgrp_free, or append
// it to a list that is freed with that function.
l_xml2_el_psgrp *psgrpForTest(const char *nr, const char *name, const Names &members) {
  auto *g = static_cast<l_xml2_el_psgrp *>(l_xml2_el_psgrp_new(nullptr, nullptr));
  g->nr = tev_strdup(nr);
  g->name = tev_strdup(name);
  psgrpStoreMembers(g, members);
  return g;
}

// Numbers are padded to three digits and valid from 1 to 999. Outside that range the result is
// empty, neither cut nor clamped.
TEST(PsgrpMembers, NumberFormat) {
  EXPECT_EQ(psgrpFormatNr(7), "007");
  EXPECT_EQ(psgrpFormatNr(999), "999");
  EXPECT_EQ(psgrpFormatNr(0), "");
  EXPECT_EQ(psgrpFormatNr(1000), "");
}

TEST(PsgrpMembers, StartListsAndMoves) {
  EXPECT_EQ(psgrpInitMembers(nullptr, "ke"), Names({"ke"}));
  // The list always starts with "ke", and the current user follows only if that is someone else.
  EXPECT_EQ(psgrpInitMembers(nullptr, "anna"), Names({"ke", "anna"}));

  tevq_kesa_user_info *users = nullptr;
  for (const char *n : {"ke", "bert", "anna"}) {
    tevq_kesa_user_info *u = tevq_kesa_user_info_new();
    u->name = tev_strdup(n);
    u->next = users;
    users = u;
  }
  users = tevq_kesa_user_info_list_sort(users);
  // "ke" is left out even when no group is given, so it is never offered for moving.
  EXPECT_EQ(psgrpOtherUsers(users, nullptr), Names({"anna", "bert"}));
  l_xml2_el_psgrp *g = psgrpForTest("007", "Büro", {"ke", "bert"});
  EXPECT_EQ(psgrpOtherUsers(users, g), Names({"anna"}));

  Names members = psgrpInitMembers(g, "ke");
  Names others = psgrpOtherUsers(users, g);
  // A user other than the administrator moves nothing.
  EXPECT_EQ(psgrpMoveSelected(&others, &members, {"anna"}, false), 0);
  EXPECT_EQ(members, Names({"ke", "bert"}));
  // "ke" never leaves the members.
  EXPECT_EQ(psgrpMoveSelected(&members, &others, {"ke", "bert"}, true), 1);
  EXPECT_EQ(members, Names({"ke"}));
  EXPECT_EQ(psgrpMoveSelected(&others, &members, {"bert", "anna"}, true), 2);
  // The result counts the names really moved. The selection named bert before anna, yet anna comes
  // first, so the order of the selection does not decide.
  EXPECT_EQ(members, Names({"ke", "anna", "bert"}));

  // Stored in list order.
  psgrpStoreMembers(g, members);
  EXPECT_EQ(psgrpInitMembers(g, "ke"), Names({"ke", "anna", "bert"}));
  l_xml2_el_psgrp_free(g);
  tevq_kesa_user_info_list_free(users);
}

TEST(PsgrpMembers, DuplicateNumberFound) {
  xml2_list *list = nullptr;
  tev_xml2_el_list_append(&list, psgrpForTest("007", "Büro", {"ke"}));
  tev_xml2_el_list_append(&list, psgrpForTest("12", "Lager", {"ke"}));
  // Stored numbers are compared by value and not as text: "007" is found as 7 and the unpadded
  // "12" as 12.
  ASSERT_NE(psgrpFindNr(list, 7), nullptr);
  EXPECT_STREQ(psgrpFindNr(list, 7)->name, "Büro");
  EXPECT_NE(psgrpFindNr(list, 12), nullptr);
  EXPECT_EQ(psgrpFindNr(list, 8), nullptr);
  tev_xml2_el_list_free(list, l_xml2_el_psgrp_free);
}

}  // namespace
