#pragma once
// The rules of a person group's member list, as the person-group dialog
// applies them: which users start as members and which are offered, who may
// move members, the administrator "ke" who always stays a member, the group
// number shown and stored with three digits, and the duplicate-number check.

#include <string>
#include <vector>

struct l_xml2_el_psgrp;
struct tevq_kesa_user_info;
struct xml2_list;

// "%03d" of the number (7 -> "007"); empty for a number outside 1 to 999.
std::string psgrpFormatNr(int nr);

// The members the dialog starts with: the group's USER_LIST in list order, or
// for a new group (group null) "ke" and, when another user is logged in, him.
std::vector<std::string> psgrpInitMembers(const l_xml2_el_psgrp *group, const char *loggedIn);

// The users offered beside the members: the user list in its order without
// "ke" and, for an existing group, without its members (exact comparison).
std::vector<std::string> psgrpOtherUsers(const tevq_kesa_user_info *users,
                                         const l_xml2_el_psgrp *group);

// Moves the selected names from source to the end of target; nothing unless
// the logged-in user is the administrator; "ke" never moves. Returns the
// number of names moved.
int psgrpMoveSelected(std::vector<std::string> *source, std::vector<std::string> *target,
                      const std::vector<std::string> &selected, bool userIsRoot);

// The group of list (PSGRP_LIST entries) whose NR has the number, or null.
const l_xml2_el_psgrp *psgrpFindNr(const xml2_list *list, int nr);

// Rebuilds the group's USER_LIST from the members, in their order.
void psgrpStoreMembers(l_xml2_el_psgrp *group, const std::vector<std::string> &members);
