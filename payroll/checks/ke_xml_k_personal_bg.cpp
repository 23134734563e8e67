// Accident-insurance checks of an employee.

#include "ke_xml_k_personal_bg.h"

#include <cstdlib>
#include <cstring>

#include "ke_xml_firma.h"
#include "ke_xml_firma_lookup.h"
#include "ke_xml_k.h"
#include "ke_xml_k_link.h"
#include "ke_xml_personal.h"
#include "mx_misc_bg.h"
#include "mx_ufz.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_split.h"
#include "tev_str.h"

namespace {

// Flag bits read here.
constexpr unsigned KE_K_FL_GTS_HINTS = 0x4000;  // position 77777777 accepted up to 2015
constexpr unsigned KE_K_FL_BG_HINTS = 0x8000;   // positions not found are hints

// Compared with the four insurance keys, which hold their meaning as text and not as a digit.
constexpr const char *KEIN_BEITRAG = "kein Beitrag";
// Marker stored in bg_gts in place of a position; it sends ke_xml_k_personal_bg2 to the four split
// fields.
constexpr const char *SPLIT = "<Aufteilung>";

bool is_k_personal_bg(const char *value, const char *text) { return tev_str_coll(value, text) == 0; }
bool on_k_personal_bg(const char *value) { return is_k_personal_bg(value, "on"); }

// Type of the "cannot be found" findings: hints before 2015 or on request.
const char *soft_type(unsigned flags, int year) {
  return (year < 2015 || (flags & KE_K_FL_BG_HINTS)) ? KE_K_TYPE_HINT : KE_K_TYPE_ERROR;
}

// True only if all four keys say "no contribution", the combination that the findings call key
// 0000. One differing key is enough to make it false.
bool all_keys_none(const l_xml2_el_personal *pp) {
  return is_k_personal_bg(pp->kv, KEIN_BEITRAG) && is_k_personal_bg(pp->rv, KEIN_BEITRAG) && is_k_personal_bg(pp->av, KEIN_BEITRAG) &&
         is_k_personal_bg(pp->pv, KEIN_BEITRAG);
}

// The company position of an accident insurer's company number and a
// position text: a position of the insurer with that company number, or one
// that names that company number itself, whose GTS is the text.
const l_xml2_el_firma_bg2_gts *position_by_text(const l_xml2_el_firma *pf, int bn,
                                                const char *text) {
  // Walks every insurer and its positions in list order and returns the first match, which stays
  // owned by the company record. Null entries are skipped.
  for (xml2_list *lp = pf->bg2_list; lp; lp = lp->next) {
    const auto *bg = static_cast<const l_xml2_el_firma_bg2 *>(lp->v);
    if (!bg) continue;
    // An insurer without a number, or with another one, is not skipped: its positions can still
    // match through a company number of their own.
    const bool insurer = bg->bn && atoi(bg->bn) == bn;
    for (xml2_list *lg = bg->gts_list; lg; lg = lg->next) {
      const auto *gts = static_cast<const l_xml2_el_firma_bg2_gts *>(lg->v);
      // The comparison is exact, trailing blanks included: "0100    " does not match a position
      // stored as "0100".
      if (gts && gts->gts && strcmp(gts->gts, text) == 0 &&
          (insurer || (gts->bn && atoi(gts->bn) == bn)))
        return gts;
    }
  }
  return nullptr;
}

// Checks the company position named by a "bn:position" text. The employee
// window stores the position's text ("15087927:0100    "); a number that no
// position holds as its text is taken as the position's row number.
int check_position_text(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf, const l_xml2_el_personal *pp,
                        const char *path, int kind, int year, int mo,
                        const mx_misc_bg_main *bg_main, const mx_misc_bg_main *bg_main2,
                        const char *text, tev_el_estack *estack) {
  char loc[KE_K_LOCATOR_SIZE];
  // Reached from the split loop when a share has a percentage but no position. It has to come
  // before strlen, which needs a real text.
  if (!text) {
    // A split share without its position: the position cannot be found.
    ke_xml_k_msg_add(msgs, soft_type(flags, year), "369", ke_xml_k_locator(loc, path, "%s", "BG_GTS"),
                     "Die @Gefahrtarifstelle@ %s der Berufsgenossenschaft %s kann im Firmenstamm "
                     "nicht ermittelt werden.",
                     "", "");
    return 0;
  }
  const size_t len = strlen(text);
  // Working copy for the split, one byte longer than the text for the terminator. The parts are
  // used until the position is resolved, so each path below frees the buffer only after its last
  // use of them.
  char *buffer = static_cast<char *>(tev_calloc(len + 1, 1));
  char *parts[2] = {nullptr, nullptr};
  const int n = tev_split(text, buffer, ":", parts, 2, 3, wd_err_anchor());
  // A text such as "0100" without a colon ends here, since both the company number and the
  // position are needed for the lookup.
  if (n != 2) {
    // Not of the stored form (foreign data): named like a position the
    // company lacks, rather than stopping the whole check.
    tev_free(buffer);
    ke_xml_k_msg_add(msgs, soft_type(flags, year), "369", ke_xml_k_locator(loc, path, "%s", "BG_GTS"),
                     "Die @Gefahrtarifstelle@ %s der Berufsgenossenschaft %s kann im Firmenstamm "
                     "nicht ermittelt werden.",
                     ke_xml_k_esc(text), "(ohne Betriebsnummer)");
    return 0;
  }
  // "15087927:0100    " is looked up as number 15087927 with the text "0100    ". Only if that
  // fails is the second part read as a row number, here 100. The order matters because the same
  // digits may be one position's text and another one's row number.
  const l_xml2_el_firma_bg2_gts *gts = position_by_text(pf, atoi(parts[0]), parts[1]);
  if (!gts) gts = l_xml2_el_firma_bg2_gts_find_bn(pf->bg2_list, atoi(parts[0]), atoi(parts[1]));
  // Reported as a finding with result 0, so the rest of the employee check goes on. The message
  // reads the parts, hence the free after it.
  if (!gts) {
    ke_xml_k_msg_add(msgs, soft_type(flags, year), "369", ke_xml_k_locator(loc, path, "%s", "BG_GTS"),
                     "Die @Gefahrtarifstelle@ %s der Berufsgenossenschaft %s kann im Firmenstamm "
                     "nicht ermittelt werden.",
                     ke_xml_k_esc(parts[1]), ke_xml_k_esc(parts[0]));
    tev_free(buffer);
    return 0;
  }
  // The position found belongs to the company record and not to the buffer, so the buffer can go
  // before the table check.
  tev_free(buffer);
  // A nonzero result means that the check itself could not run. The error stack gets this level's
  // context and the caller gets 1; findings about the data never take this path.
  if (ke_xml_k_personal_bg2_gts(msgs, flags, pf, pp, path, kind, year, mo, bg_main, bg_main2, gts,
                                estack)) {
    wd_err_push(-1, "%s: ke_xml_k_personal_bg2_gts() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

}  // namespace

// Compares the accident-insurance flag with the insurance keys, the person group and the pension
// flag. It reads only the employee record, looks up no insurer or position, and returns 0 whatever
// it finds.
int ke_xml_k_personal_bg(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                         const l_xml2_el_personal *pp, const char *path, int kind, int year, int mo,
                         tev_el_estack *estack) {
  TEV_ASSERT(msgs);
  TEV_ASSERT(pp);
  TEV_ASSERT(estack);
  if (kind != 0) return 0;
  // Separate buffers, because one message can need the locator of the finding, the target of a
  // link and the finished link at the same time. The link gets 64 bytes more than a locator.
  char loc[KE_K_LOCATOR_SIZE];
  char href[KE_K_LOCATOR_SIZE];
  char link[KE_K_LOCATOR_SIZE + 64];
  // With the flag set, both findings below are possible for one employee: the hint for key 0000
  // with group 999 and the error for a pension.
  if (on_k_personal_bg(pp->fl_bg)) {
    if (all_keys_none(pp) && is_k_personal_bg(pp->pgrp, "999"))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "178", ke_xml_k_locator(loc, path, "%s", "FL_BG"),
                       "Bei Sozialversicherungsschlüssel 0000 und Personengruppe 999 liegt im "
                       "Normalfall keine @Berufsgenossenschafts-Pflicht@ vor, bitte überprüfen Sie "
                       "Ihre Eingabe.");
    if (on_k_personal_bg(pp->kz_vbez))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "183", ke_xml_k_locator(loc, path, "%s", "FL_BG"),
                       "Bei einem %s liegt keine @Berufsgenossenschafts-Pflicht@ vor.",
                       ke_xml_k_link(link, sizeof link, "Versorgungsbezug",
                                     ke_xml_k_locator(href, path, "%s", "KZ_VBEZ")));
    return 0;
  }
  // The reverse case, with the flag off. Not being insured is plausible only for key 0000 together
  // with group 999, or for a pension. Key 0000 with group 101 therefore still gets the hint.
  if ((!all_keys_none(pp) || !is_k_personal_bg(pp->pgrp, "999")) && !on_k_personal_bg(pp->kz_vbez))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "179", ke_xml_k_locator(loc, path, "%s", "FL_BG"),
                     "Ausser bei Personengruppe 999 und SV-Schlüssel 0000, bzw. Versorgungsbezug, "
                     "liegt im Normalfall immer eine @Berufsgenossenschafts-Pflicht@ vor, bitte "
                     "überprüfen Sie Ihre Eingabe.");
  return 0;
}

// Runs in stages: the insurance flag, then the insurer, then the position, each needing the result
// of the one before. A stage that cannot be resolved adds a finding and returns 0. Only a failure
// of the table check returns 1.
int ke_xml_k_personal_bg2(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                          const l_xml2_el_personal *pp, const char *path, int kind, int year, int mo,
                          const mx_misc_bg_main *bg_main, const mx_misc_bg_main *bg_main2,
                          tev_el_estack *estack) {
  TEV_ASSERT(msgs);
  TEV_ASSERT(pf);
  TEV_ASSERT(pp);
  TEV_ASSERT(estack);
  char loc[KE_K_LOCATOR_SIZE];
  char href[KE_K_LOCATOR_SIZE];
  char link[KE_K_LOCATOR_SIZE + 64];

  // Without the flag there is no position to check. Group 190 is tested first because it gives an
  // error, while other groups get just a hint, and none if the employee draws a pension.
  if (!on_k_personal_bg(pp->fl_bg)) {
    if (tev_str_ncmp_nocase(pp->pgrp, "190", 3) == 0)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "261", ke_xml_k_locator(loc, path, "%s", "FL_BG"),
                       "Bei einem Mitarbeiter mit %s liegt immer @Unfallversicherungspflicht@ vor.",
                       ke_xml_k_link(link, sizeof link, "Personengruppenschlüssel 190",
                                     ke_xml_k_locator(href, path, "%s", "PGRP")));
    else if (!on_k_personal_bg(pp->kz_vbez))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "179", ke_xml_k_locator(loc, path, "%s", "FL_BG"),
                       "Bitte prüfen Sie, ob bei dem Mitarbeiter eine "
                       "@Unfallversicherungspflicht@ bei der Berufsgenossenschaft vorliegt.");
    return 0;
  }
  // A pension rules out the insurance altogether, so the insurer and position stages are left out
  // after this error.
  if (on_k_personal_bg(pp->kz_vbez)) {
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "183", ke_xml_k_locator(loc, path, "%s", "FL_BG"),
                     "Bei einem %s liegt keine @Berufsgenossenschafts-Pflicht@ vor.",
                     ke_xml_k_link(link, sizeof link, "Versorgungsbezug",
                                   ke_xml_k_locator(href, path, "%s", "KZ_VBEZ")));
    return 0;
  }

  const l_xml2_el_firma_bg2 *bg = nullptr;
  // An insurer named by the employee must exist in the company record. If it does not, the check
  // stops here, because the default position further down is taken from this insurer.
  if (pp->bg_bg) {
    bg = l_xml2_el_firma_bg2_find(pf->bg2_list, atoi(pp->bg_bg));
    if (!bg) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "229", ke_xml_k_locator(loc, path, "%s", "BG_BG"),
                       "Die @Berufsgenossenschaft '%s'@ ist nicht im <a href=\"%s%s%s\">"
                       "Firmenstamm</a> angelegt.",
                       ke_xml_k_esc(pp->bg_bg), "FIRMA", ">", "BG2_LIST:BG2");
      return 0;
    }
  } else {
    // Without an assigned insurer the choice must be unambiguous: two or more give finding 230,
    // none gives 231, and exactly one is taken as the employee's insurer.
    const int n = tev_xml2_el_list_count(pf->bg2_list);
    if (n > 1) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "230", ke_xml_k_locator(loc, path, "%s", "BG_BG"),
                       "Wenn mehr als eine Berufsgenossenschaft (BG) angelegt ist, muss jeder "
                       "Mitarbeiter der @entsprechenden BG@ zugewiesen werden.");
      return 0;
    }
    if (n == 0) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "231", ke_xml_k_locator(loc, path, "%s", "FL_BG"),
                       "Der Mitarbeiter ist @unfallversicherungspflichtig@, es wurde aber keine "
                       "Berufsgenossenschaft im <a href=\"%s%s%s\">Firmenstamm</a> eingetragen.",
                       "FIRMA", ">", "BG2_LIST:BG2");
      return 0;
    }
    // The count is 1 here, so the list is not null and its head is the only insurer.
    bg = static_cast<l_xml2_el_firma_bg2 *>(pf->bg2_list->v);
    TEV_ASSERT(bg);
  }

  // A null position means "Standard": the insurer's default position is used. It is already a
  // record, so it goes straight to the table check without any text to resolve.
  if (!pp->bg_gts) {
    const l_xml2_el_firma_bg2_gts *gts = l_xml2_el_firma_bg2_gts_default(bg->gts_list);
    if (!gts) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "232", ke_xml_k_locator(loc, path, "%s", "BG_GTS"),
                       "Als @Gefahrtarifstelle@ wurde 'Standard' eingetragen, in der zugehörigen "
                       "<a href=\"%s%s%s%s%s\">Berufsgenossenschaft</a> wurde aber keine "
                       "Standard-Gefahrtarifstelle festgelegt.",
                       "FIRMA", ">", "BG2_LIST:BG2", "#", ke_xml_k_esc(bg->nr));
      return 0;
    }
    if (ke_xml_k_personal_bg2_gts(msgs, flags, pf, pp, path, kind, year, mo, bg_main, bg_main2,
                                  gts, estack)) {
      wd_err_push(-1, "%s: ke_xml_k_personal_bg2_gts() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }

  // A named position is searched for among all insurers of the company, by the number inside its
  // text, and not just in the insurer chosen above.
  if (!is_k_personal_bg(pp->bg_gts, SPLIT))
    return check_position_text(msgs, flags, pf, pp, path, kind, year, mo, bg_main, bg_main2,
                               pp->bg_gts, estack);

  // The two arrays run in parallel: index i joins a position with its percentage. Both must keep
  // the same order.
  const char *split_gts[4] = {pp->bg_gts_split1_gts, pp->bg_gts_split2_gts,
                              pp->bg_gts_split3_gts, pp->bg_gts_split4_gts};
  const char *split_p[4] = {pp->bg_gts_split1_p, pp->bg_gts_split2_p, pp->bg_gts_split3_p,
                            pp->bg_gts_split4_p};
  // Absent percentages count as 0 and atoi reads whole numbers. Shares of 60 and 40 pass; 50 and
  // 30 add up to 80 and give finding 233; no shares, or only zeros, give 234.
  int sum = 0;
  for (const char *p : split_p)
    if (p) sum += atoi(p);
  if (sum == 0)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "234", ke_xml_k_locator(loc, path, "%s", "BG_GTS_SPLIT1_GTS"),
                     "Bei der @Aufteilung der Unfallversicherung@ auf mehrere Gefahrtarifstellen "
                     "müssen die Gefahrtarifstellen angeben werden, auf die der Gesamtbetrag "
                     "prozentual aufgeteilt werden soll. Die Summe der Prozentsätze muss 100 "
                     "ergeben.");
  else if (sum != 100)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "233", ke_xml_k_locator(loc, path, "%s", "BG_GTS_SPLIT1_GTS"),
                     "Bei der @Aufteilung der Unfallversicherung@ auf mehrere Gefahrtarifstellen "
                     "muss die Summe der einzelnen Prozentsätze 100 ergeben.");
  // Runs even after a finding about the sum, so that wrong positions are reported in the same
  // pass.
  for (int i = 0; i < 4; ++i) {
    // The percentage decides whether a share is in use. A position without one is ignored, while a
    // percentage without a position is passed on as null and reported as not found.
    if (!split_p[i]) continue;
    if (check_position_text(msgs, flags, pf, pp, path, kind, year, mo, bg_main, bg_main2,
                            split_gts[i], estack))
      return 1;
  }
  return 0;
}

// Looks a resolved company position up in the insurer tables for (year, mo). If bg_main2 is given,
// it alone decides; otherwise bg_main does. bg_main must be present in both cases, because it is
// tested first.
int ke_xml_k_personal_bg2_gts(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                              const l_xml2_el_personal *pp, const char *path, int kind, int year,
                              int mo, const mx_misc_bg_main *bg_main,
                              const mx_misc_bg_main *bg_main2,
                              const l_xml2_el_firma_bg2_gts *gts, tev_el_estack *estack) {
  TEV_ASSERT(msgs);
  TEV_ASSERT(gts);
  TEV_ASSERT(estack);
  char loc[KE_K_LOCATOR_SIZE];
  // From 2015 a missing table is a failure of the call and returns 1. For earlier years the
  // position is left unchecked without a finding.
  if (!bg_main) {
    if (year >= 2015) {
      wd_err_push(-1, "%s: missing bg_main", TEV_LOC);
      return 1;
    }
    return 0;
  }
  // A position without a company number is looked up under 0.
  const int bn = gts->bn ? atoi(gts->bn) : 0;
  // Record texts go into rich text: escaped (ke_xml_k_esc keeps several).
  const char *gts_text = ke_xml_k_esc(gts->gts);
  const char *bn_text = ke_xml_k_esc(gts->bn);
  if (!bg_main2) {
    // Position 77777777 is an error even when the table has it, unless KE_K_FL_GTS_HINTS is set
    // and the year is 2015 or earlier. With the flag, 2015 passes and 2016 does not.
    const mx_misc_bg_gts *found = mx_misc_bg_gts_find(bg_main->bg_list, bn, gts->gts, year, mo);
    if (!found)
      ke_xml_k_msg_add(msgs, soft_type(flags, year), "370",
                       ke_xml_k_locator(loc, path, "%s", "BG_GTS"),
                       "Die @Gefahrtarifstelle@ %s der Berufsgenossenschaft %s kann nicht "
                       "ermittelt werden (eventuell nicht mehr gültig).",
                       gts_text, bn_text);
    else if (is_k_personal_bg(gts->gts, "77777777") && !((flags & KE_K_FL_GTS_HINTS) && year <= 2015))
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "370", ke_xml_k_locator(loc, path, "%s", "BG_GTS"),
                       "Die @Gefahrtarifstelle@ %s der Berufsgenossenschaft %s ist nicht gültig.",
                       gts_text, bn_text);
    return 0;
  }
  // An insurer that the second table does not list gets no finding. Without this test, each of its
  // positions would be reported as no longer valid.
  if (!mx_misc_bg_lookup(bg_main2->bg_list, bn)) return 0;
  // A position that is found can still end within a month. An end on 15.6. is before the 30th and
  // gives a hint to consider a split; an end on 30.6. gives none, nor does a zero year or day.
  const mx_misc_bg_gts *found = mx_misc_bg_gts_find(bg_main2->bg_list, bn, gts->gts, year, mo);
  if (!found) {
    ke_xml_k_msg_add(msgs, soft_type(flags, year), "370",
                     ke_xml_k_locator(loc, path, "%s", "BG_GTS"),
                     "Die @Gefahrtarifstelle@ %s der Berufsgenossenschaft %s kann nicht ermittelt "
                     "werden (lt. Rückmeldung der DGUV nicht mehr gültig).",
                     gts_text, bn_text);
    return 0;
  }
  // An end month outside 1..12 in the table has no last day to compare with.
  if (found->valid_to_year && found->valid_to_mo >= 1 && found->valid_to_mo <= 12 &&
      found->valid_to_day &&
      found->valid_to_day < mx_ufz_days_in_month(found->valid_to_year, found->valid_to_mo))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "370", ke_xml_k_locator(loc, path, "%s", "BG_GTS"),
                     "Die @Gefahrtarifstelle@ %s der Berufsgenossenschaft %s ist, lt. Rückmeldung "
                     "der DGUV, nur bis %d.%d.%d gültig. Bitte prüfen Sie, ob eine Aufteilung der "
                     "Gefahrtarifstellen notwendig ist ",
                     gts_text, bn_text, found->valid_to_day, found->valid_to_mo,
                     found->valid_to_year);
  return 0;
}
