// The four social-insurance keys of the employee against the keys the yearly
// assignment table allows for the person group.

#include <cstring>
#include <string>

#include "ke_xml_k.h"
#include "ke_xml_k_link.h"
#include "ke_xml_k_personal_entry.h"
#include "ke_xml_k_personal_vw.h"
#include "ke_xml_personal.h"
#include "mx_const.h"
#include "tev_coll.h"
#include "tev_mem.h"

namespace {

const ke_xml_k_pair kKv[] = {
    {"kein Beitrag", "0"},
    {"allgemeiner Beitrag", "1"},
    {"ermäßigter Beitrag", "3"},
    {"erhöhter Beitrag", "2"},
    {"Beitrag zur LKK", "4"},
    {"Beitrag zur LKK (nur Arbeitgeber)", "5"},
    {"Vers.Bez.nur AN-Ant.+volle PV", "1"},
    {"Erstattung private Krankenvers.", "0"},
    {"freiwillig gesetzl. Versichert.", "9"},
    {"pauschal", "6"},
    {nullptr, nullptr},
};
const ke_xml_k_pair kRv[] = {
    {"kein Beitrag", "0"},
    {"voller Beitrag", "1"},
    {"halber Beitrag", "3"},
    {"Pauschalbeitrag geringf. Besch.", "5"},
    {"Erstattung Rentenversicherung", "0"},
    {nullptr, nullptr},
};
const ke_xml_k_pair kAv[] = {
    {"kein Beitrag", "0"},
    {"Arbeitslosenversicherung", "1"},
    {"1/2 Arbeitslosenversicherung", "2"},
    {"1/2 Arbeitslosenversicherung (nur Arbeitnehmer)", "2"},
    {nullptr, nullptr},
};
const ke_xml_k_pair kPv[] = {
    {"kein Beitrag", "0"},           {"Pflegeversicherung", "1"}, {"1/2 Pflegeversicherung", "2"},
    {"1/4 Pflegeversicherung", "2"}, {nullptr, nullptr},
};

// The digit of a key text, null when the table does not know the text.
const char *digit_of(const char *text, const ke_xml_k_pair *table) {
  for (; table->key; ++table)
    if (strcmp(table->key, text) == 0) return table->value;
  return nullptr;
}

}  // namespace

int ke_xml_k_personal_pgrp_svs_anlage16(xml2_list **msgs, unsigned flags,
                                        const l_xml2_el_personal *pp, const char *path,
                                        const mx_const *pc, tev_el_estack *estack) {
  TEV_ASSERT(msgs && pp && estack);
  // Without constants there is no table; a missing person group is reported
  // by the person-group check itself.
  if (!pc || !pp->pgrp || !*pp->pgrp) return 0;
  if (tev_str_coll(pp->pgrp, "999") == 0 || tev_str_coll(pp->pgrp, "998") == 0) return 0;
  char loc[1024];
  ke_xml_k_locator(loc, path, "%s", "PGRP");
  std::string pgrp = ke_xml_k_esc(pp->pgrp);
  const mx_const_pgrp_svs_anl16 *allowed =
      mx_const_pgrp_svs_anl16_lookup(pc->pgrp_svs_anl16_list, pp->pgrp);
  if (!allowed) {
    // A person group the year's assignment table does not list cannot be
    // checked; it is an error of the record, not of the program.
    ke_xml_k_msg_add(msgs, "F", nullptr, loc,
                     "Die @Personengruppe@ '%s' ist in der Zuordnung der Beitragsgruppen des "
                     "Jahres %d nicht enthalten.",
                     pgrp.c_str(), (int)pc->year);
    return 0;
  }
  struct key {
    const char *text, *field, *caption, *allowed;
    const ke_xml_k_pair *table;
  } keys[] = {
      {pp->kv, "KV", "Krankenversicherung", allowed->val_kv, kKv},
      {pp->rv, "RV", "Rentenversicherung", allowed->val_rv, kRv},
      {pp->av, "AV", "Arbeitslosenversicherung", allowed->val_av, kAv},
      {pp->pv, "PV", "Pflegeversicherung", allowed->val_pv, kPv},
  };
  for (const key &k : keys) {
    // A missing key is reported by the insurance-key checks.
    if (!k.text) continue;
    // A key text the tables do not know is as unfit for the group as a
    // known one that is not allowed.
    const char *digit = digit_of(k.text, k.table);
    if (digit && k.allowed && strchr(k.allowed, digit[0])) continue;
    char href[1024], link[1024];
    ke_xml_k_locator(href, path, "%s", k.field);
    ke_xml_k_link(link, sizeof link, k.caption, href);
    ke_xml_k_msg_add(msgs, "F", "195", loc,
                     "Für die @Personengruppe@ '%s' ist diese %s '%s' unzulässig", pgrp.c_str(),
                     link, ke_xml_k_esc(k.text));
  }
  return 0;
}
