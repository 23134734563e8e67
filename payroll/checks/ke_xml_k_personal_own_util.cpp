// Helpers shared by the employee check's own field checks.

#include "ke_xml_k_personal_own_util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ke_xml_k_link.h"
#include "ke_xml_personal.h"
#include "mx_const.h"
#include "mx_val_xgen.h"
#include "ke_xml_personal_index.h"
#include "tev_coll.h"
#include "tev_num.h"
#include "tev_str.h"

namespace ke_k_own {

// Many callers pass optional fields without testing them, so the treatment of null rests on
// tev_str_coll.
bool is(const char *value, const char *text) { return tev_str_coll(value, text) == 0; }

bool on(const char *value) { return is(value, "on"); }

bool begins(const char *value, const char *prefix) {
  return value && tev_str_ncmp_nocase(value, prefix, strlen(prefix)) == 0;
}

// Null and text without a leading number both give 0.
int num(const char *text) { return text ? atoi(text) : 0; }

double amount(const char *text) { return text ? atof(text) : 0.0; }

bool given(const char *text) { return text && !tev_dbl_equal(atof(text), 0.0); }

const char *completeness(const char *what) {
  // The buffer is shared by all calls of one thread, so the text must be used before the next
  // call.
  static thread_local char text[128];
  snprintf(text, sizeof text, "Personal-Daten unvollständig (@%s@)", what);
  return text;
}

// The start month itself counts: for a start in 07/2023, 07/2023 and 01/2024 are true and 06/2023
// is false.
bool from(int year, int mo, int y, int m) { return year > y || (year == y && mo >= m); }

int day_key(const char *date) {
  int key = -1;
  if (l_xml2_el_parse_date(date, nullptr, nullptr, nullptr, &key) != 0) return -1;
  return key;
}

// 494: a nationality key that is no longer valid.
void obsolete_nation(const ke_xml_k_personal_args *a, Loc &l) {
  const l_xml2_el_personal *pp = a->pp;
  if (!pp->nation || !a->pc || !a->pc->deuv_svm_desc) return;
  const int key = num(pp->nation);
  if (key == 0) return;
  const mx_val *v = mx_val_lookup(a->pc->deuv_svm_desc->lkz_obsolete_list, key);
  if (v)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "494", l.at("NATION"),
                     "Die @Staatsangehörigkeit@ %03d ('%s') ist nicht mehr gültig. Bitte "
                     "aktualisieren Sie die Angabe.",
                     key, ke_xml_k_esc(v->val));
}

const char *Loc::at(const char *element) {
  // The locator is built in loc_, which both overloads share, so a later at() on the same object
  // overwrites it.
  return ke_xml_k_locator(loc_, path_, "%s", element);
}

const char *Loc::at(const char *element, const char *sub) {
  return ke_xml_k_locator(loc_, path_, "%s>%s", element, sub);
}

const char *Loc::link(const char *caption, const char *element) {
  char href[KE_K_LOCATOR_SIZE];
  char anchor[KE_K_LOCATOR_SIZE + 256];
  ke_xml_k_locator(href, path_, "%s", element);
  // Four slots are used in turn, so up to four links can stand in one message; a fifth call reuses
  // the first slot. The href is built in a local buffer, which leaves the result of at() in the
  // same argument list untouched.
  std::string &out = links_[next_++ % 4];
  out = ke_xml_k_link(anchor, sizeof anchor, caption, href);
  return out.c_str();
}

}  // namespace ke_k_own
