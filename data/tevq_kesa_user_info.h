#pragma once
// The in-memory list of the installation's users: one entry per user file
// "<login>.xml" in etc/users10 of the data directory, sorted by login name in
// German collation. The main window keeps one such list (reloaded after every
// change of a user); the login, the user administration and the person
// groups read it. Whoever receives a list owns it and frees it with
// tevq_kesa_user_info_list_free.

#include <string>
#include <vector>

struct tev_el_estack;

struct tevq_kesa_user_info {
  char *name;       // login name (NAME of the user file)
  char *fullname;   // FULLNAME or null
  char *email;      // EMAIL or null
  int fl_password;  // 1: the default password does not open the file
  tevq_kesa_user_info *next;
};

tevq_kesa_user_info *tevq_kesa_user_info_new();
tevq_kesa_user_info *tevq_kesa_user_info_reset(tevq_kesa_user_info *p, bool init);
tevq_kesa_user_info *tevq_kesa_user_info_clear(tevq_kesa_user_info *p);
void tevq_kesa_user_info_free_fields(tevq_kesa_user_info *p);
void tevq_kesa_user_info_free(tevq_kesa_user_info *p);
void tevq_kesa_user_info_list_free(tevq_kesa_user_info *list);
int tevq_kesa_user_info_list_count(const tevq_kesa_user_info *list);
tevq_kesa_user_info *tevq_kesa_user_info_lookup(tevq_kesa_user_info *list, const char *name);
tevq_kesa_user_info *tevq_kesa_user_info_list_sort(tevq_kesa_user_info *list);
int tevq_kesa_user_info_compare(tevq_kesa_user_info **a, tevq_kesa_user_info **b);
tevq_kesa_user_info *tevq_kesa_user_info_dup(const tevq_kesa_user_info *p);

// Reads every user file of "<data_home>/etc/users10" (key rings and window
// lists skipped). *empty is cleared first. Results: the list (empty false);
// null with empty true when the folder is missing or holds no user file;
// null with empty false on failure, with lines pushed on estack.
//
// A user file that cannot be read at all (damaged) is left out and named in
// *skipped (when given): one broken file must not lock every user out; only
// that user cannot log in.
tevq_kesa_user_info *tevq_kesa_user_info_load(const char *data_home, bool *empty,
                                              tev_el_estack *estack,
                                              std::vector<std::string> *skipped = nullptr);
