// Checks of the employee's eAU queries that are still to be sent.

#include "ke_xml_k_personal_eau.h"

#include <string>

#include "ke_xml_k.h"
#include "ke_xml_k_link.h"
#include "ke_xml_personal.h"
#include "mx_common_misc.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"

namespace {

// The same locator serves every query in the list, so the message texts carry the sequence number
// and date to tell the queries apart.
const char *const kLoc = "EAU_ABFRAGE_LIST:EAU_ABFRAGE";

bool given_k_personal_eau(const char *text) { return text && *text; }

// (year, month, day) of a date text as one ordered number.
long date_key(const char *date) {
  // The 5th of March 2024 becomes 20240305. Month and day each fill two digits, so comparing two
  // keys with < or > compares the dates.
  int day = 0, mo = 0, year = 0;
  mx_common_date_split(date, &day, &mo, &year);
  return (long)year * 10000 + mo * 100 + day;
}

// Only the first three characters count, so any text after the group number does not matter.
bool pgrp_marginal(const char *pgrp) {
  return tev_str_ncmp_nocase(pgrp, "109", 3) == 0 || tev_str_ncmp_nocase(pgrp, "110", 3) == 0;
}

}  // namespace

// The tests are independent and run one after another, so one query can collect several findings.
// "W" marks conditions for sending that are not met yet, "F" marks contradictions in the data.
int ke_xml_k_personal_eau(xml2_list **msgs, const l_xml2_el_eau_abfrage *pe,
                          const l_xml2_el_personal *pp, const l_xml2_el_firma *pf, const char *path,
                          int year, int mo, unsigned flags) {
  TEV_ASSERT(msgs && pe && pp);
  char loc[1024];
  ke_xml_k_locator(loc, path, "%s", kLoc);
  // Copies: the escape buffers are reused by the link helper.
  const std::string seqnr_text = ke_xml_k_esc(pe->seqnr);
  const std::string dat_text = ke_xml_k_esc(pe->au_ab_ag_dat);
  // These point into the two strings above, which therefore have to live until the last message is
  // built.
  const char *seqnr = seqnr_text.c_str();
  const char *dat = dat_text.c_str();

  if (tev_str_coll(pe->fl_meld_durch_an, "on") != 0)
    ke_xml_k_msg_add(msgs, "W", "470", loc,
                     "@eAU Abfrage #%s(%s)@ kann erst erfolgen, wenn die Meldung durch den "
                     "Arbeitnehmer nach §5 Abs. 1 EntgFG erfolgt ist.",
                     seqnr, dat);
  // Only the reasons "1", "2" and "3" are accepted; an empty or different value gives the warning.
  if (tev_str_coll(pe->gd, "1") != 0 && tev_str_coll(pe->gd, "2") != 0 &&
      tev_str_coll(pe->gd, "3") != 0)
    ke_xml_k_msg_add(msgs, "W", "471", loc,
                     "@eAU Abfrage #%s(%s)@ darf nur erfolgen, wenn ein passender Grund für die "
                     "AU vorliegt und entsprechend hinterlegt ist.",
                     seqnr, dat);
  if (!given_k_personal_eau(pp->svnr))
    ke_xml_k_msg_add(msgs, "W", "472", loc,
                     "@eAU Abfrage #%s(%s)@ kann erst erfolgen, wenn die "
                     "Sozialversicherungsnummer vorliegt.",
                     seqnr, dat);
  // Without a start date the comparisons below have nothing to work on, so only the missing date
  // is reported, with an empty text in its place.
  if (!given_k_personal_eau(pe->au_ab_ag_dat)) {
    ke_xml_k_msg_add(msgs, "F", "473", loc,
                     "@eAU Abfrage #%s(%s)@ enthält kein Datum des Beginns der AU.", seqnr, "");
  } else {
    long au = date_key(pe->au_ab_ag_dat);
    if (given_k_personal_eau(pp->edat)) {
      // Strictly later: a sick leave that starts on the day of entry is accepted.
      if (date_key(pp->edat) > au)
        ke_xml_k_msg_add(msgs, "F", "474", loc,
                         "@eAU Abfrage #%s(%s)@ liegt vor dem Eintrittsdatum.", seqnr, dat);
      int au_mo = 0, au_year = 0;
      mx_common_date_split(pe->au_ab_ag_dat, nullptr, &au_mo, &au_year);
      // Only year and month are compared. For period 5.2024, a start on 31.5.2024 passes and one
      // on 1.6.2024 is reported.
      if (au_year > year || (au_year == year && au_mo > mo))
        ke_xml_k_msg_add(msgs, "F", "484", loc,
                         "@eAU Abfrage #%s(%s)@ liegt nach dem aktuellem Abrechnungszeitraum",
                         seqnr, dat);
    }
    // Sick leave starting on the exit day itself is still accepted; one starting a day later is
    // not.
    if (given_k_personal_eau(pp->adat) && date_key(pp->adat) < au)
      ke_xml_k_msg_add(msgs, "F", "475", loc,
                       "@eAU Abfrage #%s(%s)@ liegt nach dem Austrittsdatum.", seqnr, dat);
  }
  if (tev_str_coll(pp->kv, "Erstattung private Krankenvers.") == 0)
    ke_xml_k_msg_add(msgs, "F", "476", loc,
                     "@eAU Abfrage #%s(%s)@ nicht für privat versicherte Arbeitnehmer möglich.",
                     seqnr, dat);
  // For these groups the insurer is read from kk2. The link to that field is built before the
  // tests because both findings print it. A missing value gives 477, the value "999" gives 478.
  if (pgrp_marginal(pp->pgrp)) {
    char href[1024], link[1024];
    ke_xml_k_locator(href, path, "%s", "KK2");
    ke_xml_k_link(link, sizeof link, "Krankenkasse eAU", href);
    if (!given_k_personal_eau(pp->kk2))
      ke_xml_k_msg_add(msgs, "F", "477", loc, "@eAU Abfrage #%s(%s)@ benötigt die Angabe der %s.",
                       seqnr, dat, link);
    else if (tev_str_coll(pp->kk2, "999") == 0)
      ke_xml_k_msg_add(msgs, "F", "478", loc,
                       "@eAU Abfrage #%s(%s)@ nicht für privat versicherte "
                       "geringfügig/kurzfristig Beschäftige nicht möglich (%s).",
                       seqnr, dat, link);
  }
  return 0;
}

int ke_xml_k_personal_eau_list(xml2_list **msgs, const l_xml2_el_personal *pp,
                               const l_xml2_el_firma *pf, const char *path, int year, int mo,
                               unsigned flags) {
  TEV_ASSERT(msgs && pp);
  for (xml2_list *lp = pp->eau_abfrage_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *pe = static_cast<l_xml2_el_eau_abfrage *>(lp->v);
    // Status "0" selects the queries that are still to be sent; entries with another status are
    // passed over without findings.
    if (tev_str_coll(pe->fl_status, "0") != 0) continue;
    // A nonzero result ends the loop, leaving later queries unchecked. Findings added so far stay
    // in msgs.
    if (ke_xml_k_personal_eau(msgs, pe, pp, pf, path, year, mo, flags)) {
      wd_err_push(-1, "%s: ke_xml_k_personal_eau() fails", TEV_LOC);
      return 1;
    }
  }
  return 0;
}
