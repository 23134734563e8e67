// The employee check's own checks of the social-insurance side: private
// health and care contributions, person group against the insurance keys,
// the eAU insurer, the professional pension institution, the levy insurer
// (with the table or the older checks), special report reasons, the
// unemployment-insurance age rule, the Minijob-Zentrale and the transition
// zone.

#include <cstdlib>
#include <cstring>

#include "ke_xml_firma.h"
#include "ke_xml_firma_lookup.h"
#include "ke_xml_k_firma_lists.h"
#include "ke_xml_k_personal_kk.h"
#include "ke_xml_k_personal_own.h"
#include "ke_xml_k_personal_own_util.h"
#include "ke_xml_k_today.h"
#include "ke_xml_kk.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "mx_common_misc.h"
#include "mx_deuv_val.h"
#include "mx_misc_bv.h"
#include "mx_misc_kk2.h"
#include "ke_xml_k.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_num.h"

using namespace ke_k_own;

namespace {

// These texts are the key values themselves: the checks compare them with the employee's fields,
// and PRIVATE and RV_BV are also printed in messages. Changing a wording changes both which
// records match and what the user reads.
constexpr const char *NONE = "kein Beitrag";
constexpr const char *PRIVATE = "Erstattung private Krankenvers.";
constexpr const char *RV_BV = "Erstattung Rentenversicherung";

// True only if all four keys carry the text "kein Beitrag"; one different key, such as a private
// health insurance, makes it false.
bool keys_none(const l_xml2_el_personal *pp) {
  return is(pp->kv, NONE) && is(pp->rv, NONE) && is(pp->av, NONE) && is(pp->pv, NONE);
}

bool group(const l_xml2_el_personal *pp, const char *pgrp) { return is(pp->pgrp, pgrp); }

// The Minijob-Zentrale: company number 6, also written 98000006.
bool minijob_bn(const char *bn) {
  // The company number is compared as a number, not as text. A null number gives false whatever
  // num() returns for it.
  const int n = num(bn);
  return bn && (n == 6 || n == MX_MISC_KK2_BN_6);
}

// Kind (ART) of the employee's health insurer from the table; 0 without the
// table or KK. The insurer messages of that look-up went into the list
// already with the health-insurer check, so they are dropped here.
int insurer_kind(ke_xml_k_personal_args *a, int *kind) {
  *kind = 0;
  // Having no table or no insurer is not a failure: the caller gets kind 0, which is not the
  // agricultural kind, so its private contribution messages are added.
  if (!a->kk2_main || !a->pp->kk) return 0;
  // The look-up needs a message list to write to, so it gets the one of a throwaway object, and
  // a->msgs stays as it is.
  ke_xml_k *scratch = ke_xml_k_new();
  const int rc = ke_xml_k_personal_mx_kk(&scratch->msg_list, a->flags, a->pf, a->pp, a->path,
                                         a->kind, a->year, a->mo, a->def_la, a->kk2_main, nullptr,
                                         0, kind, 0, a->estack);
  // Freed before rc is looked at, so the failure path releases the scratch object too. The failure
  // itself is reported on a->estack, which does not belong to the scratch object.
  ke_xml_k_free(scratch);
  if (rc) tev_err_push(a->estack, -1, "%s: ke_xml_k_personal_mx_kk() fails", TEV_LOC);
  return rc;
}

// Three cases are invalid: group 109 with anything but no contribution or "pauschal", "pauschal"
// with a group other than 109 or 101, and group 110 with any contribution. Group 101 with
// "pauschal" passes here and is examined further by rule_331(). The caller makes sure that group
// and key are present.
bool rule_86(const l_xml2_el_personal *pp) {
  return (group(pp, "109") && !is(pp->kv, NONE) && !is(pp->kv, "pauschal")) ||
         (!group(pp, "109") && !group(pp, "101") && is(pp->kv, "pauschal")) ||
         (group(pp, "110") && !is(pp->kv, NONE));
}

// Group 101 with flat-rate health insurance allows one set of other keys: full pension
// contribution, no unemployment and no care contribution. A key that is null does not count as a
// violation here.
bool rule_331(const l_xml2_el_personal *pp) {
  return group(pp, "101") && is(pp->kv, "pauschal") &&
         ((pp->rv && !is(pp->rv, "voller Beitrag")) || (pp->av && !is(pp->av, NONE)) ||
          (pp->pv && !is(pp->pv, NONE)));
}

// The set of pension keys depends on the year. From 2005 group 109 may have no contribution, the
// full one, the reimbursement or the flat rate of its own, and that flat rate is refused for every
// other group.
bool rule_87(const l_xml2_el_personal *pp, int year) {
  const char *rv = pp->rv;
  if (year >= 2005)
    return (group(pp, "109") && !is(rv, NONE) && !is(rv, "voller Beitrag") && !is(rv, RV_BV) &&
            !is(rv, "Pauschalbeitrag geringf. Besch.")) ||
           (!group(pp, "109") && is(rv, "Pauschalbeitrag geringf. Besch.")) ||
           (group(pp, "110") && !is(rv, NONE));
  // Before 2005 the flat rates were split into two keys, both reserved for group 109. Group 109
  // also had to carry one of the four worker or employee keys, so "kein Beitrag" with 109 is
  // invalid for 2004 but valid for 2005.
  const bool flat = is(rv, "Arbeiter-Rentenvers. pauschal") ||
                    is(rv, "Angestellten-Rentenvers. pauschal");
  return (group(pp, "109") && !is(rv, "Arbeiter-Rentenversicherung") &&
          !is(rv, "Angestellten-Rentenversicherung") && !flat) ||
         (!group(pp, "109") && flat) || (group(pp, "110") && !is(rv, NONE));
}

// 236 applies unless the pension-institution table says that the company's
// institution takes no member-number check.
bool member_number_rule(const ke_xml_k_personal_args *a) {
  // Each step that finds nothing answers true: no table, institution not in the company record, no
  // company number, no table entry. Only an entry that was found and has fl_aktiv 0 switches the
  // check off.
  if (!a->bv_main) return true;
  const l_xml2_el_firma_bv *bv = l_xml2_el_firma_bv_find(a->pf->bv_list, num(a->pp->vk));
  if (!bv || !bv->bn) return true;
  const mx_misc_bv *entry = mx_misc_bv_lookup(a->bv_main->bv_list, num(bv->bn));
  return !(entry && entry->fl_aktiv == 0);
}

// The older levy-insurer checks without the health-insurer table.
bool same_text_own_insurers(const char *x, const char *y) {
  // Two null pointers count as equal and a null never equals a text, so strcmp() is reached only
  // with two real strings.
  return (!x && !y) || (x && y && strcmp(x, y) == 0);
}

// Appends the messages of more (taken over) to *msgs, but for those that
// are there already with the same type, code, locator and text (freed).
void append_new_msgs(xml2_list **msgs, xml2_list *more) {
  // The list more is used up: each of its nodes ends up in *msgs or is freed, so the caller must
  // not touch or free it afterwards.
  while (more) {
    xml2_list *node = more;
    more = more->next;
    // Cut the node off only after more has moved on; otherwise appending it would drag the rest of
    // the list along unchecked.
    node->next = nullptr;
    auto *m = static_cast<ke_xml_k_msg *>(node->v);
    bool known = false;
    xml2_list **tail = msgs;
    // The loop runs to the end even after a match, because tail must finish on the last next
    // pointer, where a new node is hooked in. Nodes appended earlier are compared too, so
    // duplicates within more are also dropped.
    for (; *tail; tail = &(*tail)->next) {
      const auto *o = static_cast<const ke_xml_k_msg *>((*tail)->v);
      known = known || (o && m && same_text_own_insurers(o->type, m->type) &&
                        same_text_own_insurers(o->id, m->id) &&
                        same_text_own_insurers(o->locator, m->locator) &&
                        same_text_own_insurers(o->text, m->text));
    }
    // known can be true only if m is not null, so a node without a message is appended rather than
    // freed.
    if (known) {
      ke_xml_k_msg_free(m);
      tev_free(node);
    } else {
      *tail = node;
    }
  }
}

// Checks the levy insurer in two stages: first it finds out whether U1 and U2 rates exist for the
// period, then it compares that with the levy the employee is set to. Errors in the rates do not
// end it; it stops only for a company number the table does not know, and fails only if the table
// itself is not there.
int legacy_levy(ke_xml_k_personal_args *a, Loc &l) {
  const l_xml2_el_personal *pp = a->pp;
  if (!pp->pfkk) return KE_K_GO;
  const l_xml2_el_firma_kk *k = ke_xml_k_firma_kk_find(a->pf, num(pp->pfkk));
  // Without the company's insurer record there is no company number and no rate to examine, so 94
  // ends these checks, but the group goes on.
  if (!k) {
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "94", l.at("PFKK"),
                     "@Umlage-Krankenkasse@ '%s' nicht im <a href=\"%s>%s\">Firmenstamm</a>",
                     ke_xml_k_esc(pp->pfkk), "FIRMA", "KK_LIST:KK");
    return KE_K_GO;
  }
  bool u1 = false, u2 = false;
  // The rates come from one of two places: with a company number from the insurer table, without
  // one from the rates entered in the company record. Both branches fill u1 and u2 for the common
  // checks at the end.
  if (k->bn) {
    // The table is demanded only here, where a company number has to be looked up. Its absence is
    // a failure of the call and not a message about the employee.
    if (!a->kk_glob) {
      tev_err_push(a->estack, -1, "%s: no insurer table for company number '%s'", TEV_LOC,
                   k->bn);
      return KE_K_FAIL;
    }
    const ke_xml_kk_el *legacy = ke_xml_kk_find(a->kk_glob, k->bn);
    if (!legacy) {
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_STOP, "32", l.at("PFKK"),
                       "Krankenkasse für Betriebsnummer '%s' der @Umlage-Krankenkasse@ "
                       "unbekannt.<br><a href=\"%s>%s%s%s>%s\">Firmenstamm Krankenkasse</a> '%s'.",
                       ke_xml_k_esc(k->bn), "FIRMA", "KK_LIST:KK", "#", ke_xml_k_esc(k->nr),
                       "U1_ERST", ke_xml_k_esc(k->name));
      return KE_K_STOP;
    }
    const char *name = ke_xml_k_esc(legacy->adr ? legacy->adr->name : nullptr);
    // No rate record for the month leaves both u1 and u2 false. So 33 is followed by 95 and 96 if
    // the employee's levy is "U1+U2".
    const ke_xml_kk_sa *sa = ke_xml_kk_sa_at(legacy, a->year, a->mo);
    if (!sa)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "33", l.at("PFKK"),
                       "keine aktuellen Beitragssatz-Informationen für die @Umlage-Krankenkasse@ "
                       "'%s' gefunden.",
                       name);
    // Any rate record is enough for U1 as long as the company has chosen no refund rate. Once it
    // has, one of the listed refund rates must match it.
    bool refund = sa != nullptr;
    if (sa && k->u1_erst) {
      refund = false;
      for (xml2_list *lp = sa->u1_list; lp; lp = lp->next) {
        const auto *u = static_cast<const ke_xml_kk_sa_u1 *>(lp->v);
        // The rates are compared as numbers, so "80" and "80.0" match. With 70 chosen and only 60
        // and 80 listed, refund stays false: 34 is added, and with "U1+U2" also 95.
        if (u && u->erst && tev_dbl_equal(atof(u->erst), atof(k->u1_erst))) refund = true;
      }
      if (!refund)
        ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "34", l.at("PFKK"),
                         "kein U1-Beitragssatz für Erstattung %s %% für die "
                         "@Umlage-Krankenkasse@ '%s' gefunden.",
                         ke_xml_k_esc(k->u1_erst), name);
    }
    // The successor is a company number and is looked up in the same table to get its name. A
    // merged insurer is reported as an error, but the rate checks still run on the old insurer's
    // data.
    if (const char *succ = ke_xml_k_kk_fusion_successor(legacy, a->year, a->mo)) {
      const ke_xml_kk_el *ps = ke_xml_kk_find(a->kk_glob, succ);
      const char *succ_name = ke_xml_k_esc(ps && ps->adr ? ps->adr->name : nullptr);
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "138", l.at("PFKK"),
                       "Die Umlage-Krankenkasse des Mitarbeiters hat ab %s mit der '%s' fusioniert "
                       "und darf nicht mehr abgerechnet werden! Bitte ändern Sie die "
                       "@Mitarbeiter-Kasse@ auf die '%s'! Unter Umständen müssen Sie die '%s' im "
                       "<a href=\"%s>%s\">Firmenstamm</a> anlegen!",
                       ke_xml_k_esc(legacy->fus_from), succ_name, succ_name, succ_name, "FIRMA",
                       "KK_LIST:KK");
    }
    u1 = refund;
    // For U2 it is enough that the rate record has the field; there is no refund rate to match as
    // with U1.
    u2 = sa && sa->u2;
  } else if (const l_xml2_el_firma_kk_sa *sa = l_xml2_el_firma_kk_sa_at(k, a->year, a->mo)) {
    u1 = given(sa->u1);
    u2 = sa->u2 != nullptr;
  }
  // "U1+U2" needs both rates and can bring 95 and 96 together, while "nur U2" can bring only 96.
  if (is(pp->uml, "U1+U2") && !u1)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "95", l.at("UML"),
                     "@Umlage@ '%s' angegeben - Umlage1-Satz oder Erstattungssatz nicht in der "
                     "<a href=\"%s>%s%s%s>%s\"> Umlage-Krankenkasse</a> '%s' für den "
                     "Abrechnungszeitraum eingetragen",
                     ke_xml_k_esc(pp->uml), "FIRMA", "KK_LIST:KK", "#", ke_xml_k_esc(k->nr), "U1",
                     ke_xml_k_esc(k->name));
  if ((is(pp->uml, "U1+U2") || is(pp->uml, "nur U2")) && !u2)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "96", l.at("UML"),
                     "@Umlage@ '%s' angegeben - Umlage2-Satz nicht in der "
                     "<a href=\"%s>%s%s%s>%s\"> Umlage-Krankenkasse</a> '%s' für den "
                     "Abrechnungszeitraum eingetragen",
                     ke_xml_k_esc(pp->uml), "FIRMA", "KK_LIST:KK", "#", ke_xml_k_esc(k->nr), "U2",
                     ke_xml_k_esc(k->name));
  return KE_K_GO;
}

// Some company insurer holds a U1 or U2 rate for the period.
bool company_levy_rates(const ke_xml_k_personal_args *a) {
  // One rate of one insurer is enough; list nodes without a record are skipped and an empty list
  // gives false. The answer decides whether a missing levy entry is reported as 97.
  for (xml2_list *lp = a->pf->kk_list; lp; lp = lp->next) {
    const auto *k = static_cast<const l_xml2_el_firma_kk *>(lp->v);
    const l_xml2_el_firma_kk_sa *sa = k ? l_xml2_el_firma_kk_sa_at(k, a->year, a->mo) : nullptr;
    if (sa && (given(sa->u1) || given(sa->u2))) return true;
  }
  return false;
}

// Reason number of the special report: its first two characters.
int report_reason(const char *reason) {
  // strncpy() writes at most two characters, so the third byte stays zero and ends the string. A
  // reason starting with "36" gives 36; a null reason or one without leading digits gives 0, which
  // matches none of the reasons tested.
  char two[3] = {0, 0, 0};
  if (reason) strncpy(two, reason, 2);
  return atoi(two);
}

// 135/136: older new hires of 2003 to 2007.
bool age_rule(const ke_xml_k_personal_args *a) {
  const l_xml2_el_personal *pp = a->pp;
  if (!pp->av || is(pp->av, NONE) || !pp->gdat || !pp->edat || on(pp->kz_rentner)) return false;
  // The year is read from offset 6, as in "15.03.2005", so anything shorter than ten characters is
  // turned away before the pointer is moved.
  if (strlen(pp->edat) < 10) return false;
  const int entry_year = atoi(pp->edat + 6);
  // The entry year must also be the year being checked, so the hint appears only in the year of
  // entry and not in later ones.
  if (entry_year < 2003 || entry_year > 2007 || entry_year != a->year) return false;
  int birth_mo = 0, birth_year = 0;
  mx_common_date_split(pp->gdat, nullptr, &birth_mo, &birth_year);
  // Age counts by month and ignores the day; the birth month counts as completed from its first
  // day. Someone born in May 1950 is 2005 - 1950 - 1 = 54 in April 2005 and gets no hint, but is
  // 55 from May 2005 on.
  const int age = a->year - birth_year - (a->mo < birth_mo ? 1 : 0);
  return age >= 55 && age <= 64;
}

// Both cases use number 220 and cannot occur together: the first needs a missing exit date, the
// second an existing one.
void special_reports(ke_xml_k_personal_args *a, Loc &l) {
  const l_xml2_el_personal *pp = a->pp;
  const int reason = report_reason(pp->deuv_reason);
  if (!pp->adat && (reason == 36 || reason == 49 || reason == 48))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "220", l.at("ADAT"),
                     "bei %s '%02d' muss ein @Austrittsdatum@ angegeben werden",
                     l.link("DEÜV Sondermeldegrund", "DEUV_REASON"), reason);
  if (pp->adat && reason == 49) {
    int day = 0, mo = 0, year = 0;
    ke_xml_k_today(&day, &mo, &year);
    const int exit = day_key(pp->adat);
    // A negative day number means there is nothing to compare, so the check is skipped. An exit
    // today is accepted; the first day refused is tomorrow.
    if (exit >= 0 && l_xml2_el_day_index(day, mo, year) < exit) {
      char today[16];
      snprintf(today, sizeof today, "%02d.%02d.%4d", day, mo, year);
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "220", l.at("ADAT"),
                       "bei %s '%02d' kann das @Austrittsdatum@ ('%s') nicht hinter dem "
                       "Tagesdatum ('%s') liegen",
                       l.link("DEÜV Sondermeldegrund", "DEUV_REASON"), reason,
                       ke_xml_k_esc(pp->adat), today);
    }
  }
}

}  // namespace

// Runs all checks in sequence and lets messages pile up, so one wrong key can bring several of
// them. It ends early only if an insurer look-up fails or the older levy check stops or fails;
// messages added up to then stay in the list.
int ke_xml_k_personal_own_insurers(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  const bool period = a->kind == KE_K_KIND_PERIOD;

  // The agricultural insurer (kind 20) takes private contributions.
  int kind = 0;
  // The insurer kind is needed by 83 and 156 but costs a table look-up, so it is fetched on first
  // use and kept for the second.
  bool kind_known = false;
  auto agricultural = [&](bool *fail) {
    if (!kind_known) {
      kind_known = true;
      if (insurer_kind(a, &kind)) *fail = true;
    }
    return kind == MX_MISC_KK2_TYPE_LKK;
  };
  bool fail = false;

  if (pp->kv && pp->kk && pp->kv_freiw && given(pp->kv_freiw) && !is(pp->kv, PRIVATE)) {
    const bool lkk = agricultural(&fail);
    // Test fail before using lkk: after a failed look-up the kind says nothing reliable.
    if (fail) return KE_K_FAIL;
    if (!lkk)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "83", l.at("KV_FREIW"),
                       "privater @Krankenversicherungsbeitrag@ bei %s '%s' nicht möglich",
                       l.link("Krankenversicherungsart", "KV"), ke_xml_k_esc(pp->kv));
  }
  if (a->year > 2008 && is(pp->kv, "erhöhter Beitrag"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "225", l.at("KV"),
                     "Krankenversicherung @'%s'@ ist ab 2009 nicht mehr möglich.",
                     ke_xml_k_esc(pp->kv));
  // Missing insurance days count as insured here, and only a value below 1 lifts the demand for a
  // private amount. The health amount is required (184), the care amount only recommended (185).
  if (is(pp->kv, PRIVATE) && (!pp->sv_tage || num(pp->sv_tage) >= 1)) {
    if (!given(pp->kv_freiw))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "184", l.at("KV_FREIW"),
                       "bei %s '%s' muss ein @privater Kranken-Versicherungsbetrag@ angegeben "
                       "werden",
                       l.link("Krankenversicherungsart", "KV"), PRIVATE);
    if (!given(pp->pv_erst))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "185", l.at("PV_ERST"),
                       "bei %s '%s' ist im Normalfall ein @privater Pflege-Versicherungsbetrag@ "
                       "anzugeben",
                       l.link("Krankenversicherungsart", "KV"), PRIVATE);
  }
  // Unlike the check for 184, this one needs sv_tage to be filled. With 30 days and no private
  // amount both 184 and 83 are added, with sv_tage null only 184.
  if (pp->kv && pp->sv_tage && num(pp->sv_tage) >= 1 && !given(pp->kv_freiw) &&
      is(pp->kv, PRIVATE))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "83", l.at("KV_FREIW"),
                     "@privater Krankenversicherungsbeitrag@ muss bei %s '%s' angegeben werden.",
                     l.link("Krankenversicherungsart", "KV"), ke_xml_k_esc(pp->kv));
  if (pp->pv && given(pp->pv_erst) && !is(pp->pv, NONE))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "85", l.at("PV_ERST"),
                     "%sprivater @Pflegeversicherungsbeitrag@ bei %s '%s' nicht möglich", "",
                     l.link("Pflegeversicherungsart", "PV"), ke_xml_k_esc(pp->pv));
  // Looks at the health key, while 85 looks at the care key. A private care amount next to two
  // statutory keys therefore brings both messages, unless the insurer is agricultural, which lifts
  // only 156.
  if (pp->kv && pp->pv_erst && given(pp->pv_erst) && !is(pp->kv, PRIVATE)) {
    const bool lkk = agricultural(&fail);
    if (fail) return KE_K_FAIL;
    if (!lkk)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "156", l.at("PV_ERST"),
                       "privater @Pflegeversicherungsbeitrag@ ist nur bei privater "
                       "Krankenversicherung (KV \"%s\") erlaubt",
                       PRIVATE);
  }
  if (a->year > 2003 && is(pp->pv, "1/2 Pflegeversicherung") && !group(pp, "998"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "139", l.at("PV"), "%s",
                     "Rentner müssen ab 01.2004 den vollen Beitrag zur Pflegeversicherung "
                     "entrichten. Bitte prüfen Sie den @Pflegeversicherungsschlüssel@.");

  if (pp->pgrp && pp->kv && rule_86(pp))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "86", l.at("KV"),
                     "ungültige Kombination @Krankenversicherungsart@ '%s' und %s '%s'",
                     ke_xml_k_esc(pp->kv), l.link("Personengruppenschlüssel", "PGRP"), ke_xml_k_esc(pp->pgrp));
  if (pp->pgrp && pp->kv && rule_331(pp))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "331", l.at("KV"),
                     "ungültige Kombination @Krankenversicherungsschlüssel@ 'KV= %s, RV= %s, AV= "
                     "%s und PV= %s' und %s '%s'",
                     ke_xml_k_esc(pp->kv), ke_xml_k_esc(pp->rv), ke_xml_k_esc(pp->av),
                     ke_xml_k_esc(pp->pv), l.link("Personengruppenschlüssel", "PGRP"), ke_xml_k_esc(pp->pgrp));
  // The hint concerns exactly the key combination 8000 of its text: private health insurance and
  // no contribution for the other three.
  if (pp->kv && pp->rv && pp->av && pp->pv && is(pp->kv, PRIVATE) && is(pp->rv, NONE) &&
      is(pp->av, NONE) && is(pp->pv, NONE))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "143", l.at("KV"), "%s",
                     "Wenn es sich um einen nicht sozialversicherungspflichtigen Geschäftsführer "
                     "handelt, der @privat krankenversichert@ ist, so sind die Zuschüsse zur KV und "
                     "PV steuerpflichtig. Der Mitarbeiter ist in diesem Fall nicht mit dem "
                     "Beitragsgruppenschlüssel 8000, sondern mit 0000 zu führen. Eventuelle "
                     "Zuschüsse des Arbeitgebers zur privaten KV und PV sind mit einer "
                     "steuerpflichtigen Lohnart einzutragen.\nAusnahmen bestehen z.B. für "
                     "Vorstandsmitglieder einer AG, bitte klären Sie den Sachverhalt ggf.mit der "
                     "Krankenkasse.");
  if (pp->pgrp && pp->rv && rule_87(pp, a->year))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "87", l.at("RV"),
                     "ungültige Kombination @Rentenversicherungsart@ '%s' und %s '%s'",
                     ke_xml_k_esc(pp->rv), l.link("Personengruppenschlüssel", "PGRP"), ke_xml_k_esc(pp->pgrp));
  // Groups 109 and 110 share the rules that follow: no unemployment or care contribution, and a
  // separate statutory insurer for the eAU.
  const bool mini = group(pp, "109") || group(pp, "110");
  if (pp->pgrp && pp->av && mini && !is(pp->av, NONE))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "88", l.at("AV"),
                     "ungültige Kombination @Arbeitslosenversicherungsart@ '%s und %s '%s'",
                     ke_xml_k_esc(pp->av), l.link("Personengruppenschlüssel", "PGRP"), ke_xml_k_esc(pp->pgrp));
  if (pp->pgrp && pp->pv && mini && !is(pp->pv, NONE))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "89", l.at("PV"),
                     "ungültige Kombination @Pflegeversicherungsart@ '%s und %s '%s'",
                     ke_xml_k_esc(pp->pv), l.link("Personengruppenschlüssel", "PGRP"), ke_xml_k_esc(pp->pgrp));
  // From 2005 rule_87() accepts group 109 without a pension contribution, so this hint alone
  // points to it. Before 2005 error 87 comes as well.
  if (pp->pgrp && pp->kv && pp->rv && pp->av && pp->pv && group(pp, "109") &&
      is(pp->kv, "pauschal") && is(pp->rv, NONE) && is(pp->av, NONE) && is(pp->pv, NONE))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "325", l.at("RV"),
                     "Die Angabe der Rentenversicherung mit @\"%s\"@ ist bei Minijobs (%s) "
                     "ungewöhnlich. Bitte klären Sie die den Beitragsgruppenschlüssel mit der "
                     "Minijobzentrale/Knappschaft.",
                     ke_xml_k_esc(pp->rv), l.link("Personengruppe 109", "PGRP"));

  const bool no_kk2 = !pp->kk2 || !*pp->kk2;
  if (mini && no_kk2)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "437", l.at("KK2"), "%s",
                     "@Krankenkasse eAU@ (gesetzliche Krankenkasse) nicht angegeben. Der Abruf von "
                     "Fehlzeiten wegen Krankheit im Rahmen des eAU (elektronische "
                     "Arbeitsunfähigkeitsbescheinigung)-Verfahrens durch t.e.v. ab 01.07.2022 ist "
                     "somit nicht möglich.");
  // Group 110 can get this hint in addition to 437. The year starts at -1, so an entry date from
  // which no year is read does not trigger it.
  if (group(pp, "110") && no_kk2) {
    int entry_year = -1;
    l_xml2_el_parse_date(pp->edat, nullptr, nullptr, &entry_year, nullptr);
    if (entry_year > 2021)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "439", l.at("KK2"), "%s",
                       "Ab 01.2022 ist bei der Anmeldung eines kurzfristig Beschäftigten der "
                       "Versicherungsstatus anzugeben. Bitte nehmen Sie eine Eintragung in "
                       "@Krankenkasse eAU@ vor.");
  }
  if (pp->kk2 && pp->pgrp && mini) {
    const l_xml2_el_firma_kk *k = ke_xml_k_firma_kk_find(a->pf, num(pp->kk2));
    // A KK2 that is not in the company record brings no message here, since there is no company
    // number to test.
    if (k && minijob_bn(k->bn))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "438", l.at("KK2"), "%s",
                       "Für Mitarbeiter mit Personengruppenschlüssel 109 oder 110 "
                       "(geringfügig/kurzfristig Beschäftigte) ist die Angabe der "
                       "Minijobzentrale (Bundesknappschaft) als @Krankenkasse eAU@ nur zulässig, "
                       "wenn der Mitarbeiter tatsächlich auch bei der Bundesknappschaft "
                       "gesetzlich krankenversichert ist. Bitte prüfen Sie Ihre Eingabe. Geben "
                       "Sie ggf. die korrekte gesetzliche Krankenkasse des Mitarbeiters an");
  }

  // Together with 226 this ties the two fields to each other: an institution needs the
  // reimbursement key, and from 2009 that key needs an institution. A missing pension key is not
  // reported here.
  if (pp->vk && pp->rv && !is(pp->rv, RV_BV))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "90", l.at("VK"),
                     "@Versorgungskasse@ nur bei %s '%s' möglich",
                     l.link("Rentenversicherungsart", "RV"), RV_BV);
  if (a->year > 2008 && is(pp->rv, RV_BV) && !pp->vk)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "226", l.at("RV"),
                     "Bei @Rentenversicherung '%s'@ muss ab 01/2009 eine berufsständische %s "
                     "zugewiesen werden.",
                     ke_xml_k_esc(pp->rv), l.link("Versorgungseinrichtung", "VK"));
  if (a->year > 2008 && pp->vk && !pp->vk_mnr && period)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "227", l.at("VK_MNR"), "%s",
                     "Bei Mitgliedern einer berufsständischen Versorgungseinrichtung sollte die "
                     "@Mitgliedsnummer@ angegeben werden.");
  // Depends on 227 being its counterpart: a missing number is a hint, an existing one is
  // validated. If the institution is not in the company record, member_number_rule() still says
  // yes, so 236 and 93 can appear together.
  if (a->year > 2008 && pp->vk && pp->vk_mnr && period && member_number_rule(a)) {
    mx_deuv_val_res res = {};
    // A result other than zero means the number was refused, and res.text holds the reason shown
    // in brackets.
    if (mx_deuv_val_bv_mnr(pp->vk_mnr, &res))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "236", l.at("VK_MNR"),
                       "ungültige @Mitgliedsnummer berufsständische Versorgungseinrichtung@ (%s)",
                       ke_xml_k_esc(res.text));
  }
  if (pp->vk && !l_xml2_el_firma_bv_find(a->pf->bv_list, num(pp->vk)))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "93", l.at("VK"),
                     "@berufsständische Versorgungseinrichtung@ '%s' nicht im <a "
                     "href=\"%s>%s\">Firmenstamm</a>",
                     ke_xml_k_esc(pp->vk), "FIRMA", "BV_LIST:BV");

  if (!pp->pfkk && a->year < 2006 && (is(pp->uml, "U1+U2") || is(pp->uml, "nur U2")))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "92", l.at("PFKK"),
                     "@Umlagekasse@ muss bei Umlage '%s' angegeben werden", ke_xml_k_esc(pp->uml));
  if (a->kk2_main) {
    // Up to 2005 the levy check depends on the employee's own levy insurer field, from 2006 on the
    // health insurer field. If the field for that year is empty, the look-up is left out.
    if ((a->year < 2006 && pp->pfkk) || (a->year > 2005 && pp->kk)) {
      // The levy insurer is often the employee's own health insurer: what
      // the health-insurer check said about it already is not listed again.
      xml2_list *levy = nullptr;
      const int rc = ke_xml_k_personal_mx_kk(&levy, a->flags, a->pf, pp, a->path, a->kind,
                                             a->year, a->mo, a->def_la, a->kk2_main,
                                             &a->kk_found, 1, nullptr, 0, a->estack);
      // Must come before the test of rc, so that messages collected before a failure reach the
      // caller's list and the list levy is not left without an owner.
      append_new_msgs(a->msgs, levy);
      if (rc) {
        tev_err_push(a->estack, -1, "%s: ke_xml_k_personal_mx_kk() fails", TEV_LOC);
        return KE_K_FAIL;
      }
    }
  } else {
    const int r = legacy_levy(a, l);
    // Both KE_K_STOP and KE_K_FAIL leave at once, so the checks from 97 on do not run in that
    // case.
    if (r != KE_K_GO) return r;
  }

  if (!pp->uml && a->year < 2006 && company_levy_rates(a))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "97", l.at("UML"),
                     "@Umlage@ nicht angegeben, der <a href=\"%s>%s\">Krankenkassenstamm<a> "
                     "enthält aber Umlage-Beitragssätze.",
                     "FIRMA", "KK_LIST:KK");
  if (pp->vadat && is(pp->kv, NONE) && is(pp->av, NONE) && is(pp->rv, NONE) && is(pp->pv, NONE))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "480", l.at("VADAT"), "%s",
                     "Für einen nicht versicherungspflichtigen Mitarbeiter kann @keine gesonderte "
                     "Meldung (GML57)@ angefordert werden.");
  special_reports(a, l);
  // Whoever already has the key that the hint recommends does not get it again.
  if (age_rule(a) && !is(pp->av, "1/2 Arbeitslosenversicherung"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "135", l.at("AV"),
                     "bei zwischen dem Jahr 2003 und 2007 erstmalig eingestellten Arbeitnehmern "
                     "die das 55. Lebensjahr vollendet haben und die vor der Einstellung "
                     "arbeitslos waren fällt für den Arbeitgeber kein Beitrag zur "
                     "Arbeitslosenversicherung an. Falls dies auf den Arbeitnehmer zutrifft wählen "
                     "Sie den @AV-Schlüssel@ '%s'.",
                     "1/2 Arbeitslosenversicherung");
  if (is(pp->av, "1/2 Arbeitslosenversicherung (nur Arbeitnehmer)"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "136", l.at("AV"),
                     "der @AV-Schlüssel@ '%s' ist nur für Arbeitnehmer die das 55. Lebensjahr "
                     "vollendet haben, ab 2003 erstmalig eingestellt und vor der Einstellung "
                     "arbeitslos waren, möglich",
                     "1/2 Arbeitslosenversicherung (nur Arbeitnehmer)");
  return KE_K_GO;
}

// Checks the Minijob-Zentrale in both directions, then the transition zone flag, partial
// retirement and other employments. It adds messages only and has no way to stop the frame.
int ke_xml_k_personal_own_minijob_zone(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  const bool mini = group(pp, "109") || group(pp, "110");

  // The same test runs for the health insurer and the levy insurer, each with its own message
  // number. The levy insurer drops out if the levy is missing or "ohne"; a null value skips the
  // pass.
  struct Pass {
    const char *value;
    const char *id;
    const char *element;
  } passes[2] = {{pp->kk, "128", "KK"},
                 {(pp->uml && !is(pp->uml, "ohne")) ? pp->pfkk : nullptr, "129", "PFKK"}};
  for (const Pass &p : passes) {
    if (!p.value || !pp->pgrp) continue;
    const l_xml2_el_firma_kk *k = ke_xml_k_firma_kk_find(a->pf, num(p.value));
    // Insurer number 800 is enough by itself, even without a record in the company; any other
    // number needs a record whose company number is that of the Minijob-Zentrale.
    const bool zentrale = num(p.value) == 800 || (k && minijob_bn(k->bn));
    if (!mini && zentrale)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, p.id, l.at(p.element), "%s",
                       "Bei der @Minijobzentrale@ (Bundesknappschaft) dürfen nur Mitarbeiter mit "
                       "dem Personengruppenschlüssel 109 oder 110 (geringfügig/kurzfristig "
                       "Beschäftigte) abgerechnet werden");
    else if (mini && !zentrale)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, p.id, l.at("KK"), "%s",
                       "Mitarbeiter mit Personengruppenschlüssel 109 oder 110 "
                       "(geringfügig/kurzfristig Beschäftigte) müssen bei der Minijobzentrale "
                       "(Bundesknappschaft) als @Krankenkasse@ abgerechnet werden");
  }

  // Several checks below test only this number and not the field, so they depend on num() giving 0
  // for an employee without the flag.
  const int indicator = num(pp->kz_gz);
  if (pp->kz_gz && pp->pgrp && indicator != 0) {
    // Two groups depend on the period: 103 is refused only before 07/2019 and 105 only from 2012.
    // The flag with group 103 brings 130 in 06/2019 and passes in 07/2019.
    const bool not_allowed =
        group(pp, "102") || (group(pp, "103") && !from(a->year, a->mo, 2019, 7)) ||
        group(pp, "107") || group(pp, "109") || group(pp, "121") || group(pp, "122") ||
        group(pp, "123") || (group(pp, "105") && a->year >= 2012) || group(pp, "110");
    if (not_allowed)
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "130", l.at("KZ_GZ"),
                       "Das @Kennzeichen für die Gleitzone@ ist bei Personengruppenschlüssel '%s' "
                       "nicht erlaubt",
                       ke_xml_k_esc(pp->pgrp));
  }
  if (indicator == 2 && from(a->year, a->mo, 2019, 7))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "377", l.at("KZ_GZ"),
                     "Das Kennzeichen '%s' für die @Gleitzone@ (Übergangsbereich) ist ab 07/2019 "
                     "nicht mehr erlaubt",
                     ke_xml_k_esc(pp->kz_gz));
  // An entry on 30.09.2022 passes, one on 01.10.2022 has month 10 > 9 and brings 486. Month and
  // year start at -1, so a date from which nothing is read is not reported.
  if (indicator == 3 && pp->edat) {
    int entry_mo = -1, entry_year = -1;
    l_xml2_el_parse_date(pp->edat, nullptr, &entry_mo, &entry_year, nullptr);
    if (entry_year > 2022 || (entry_year == 2022 && entry_mo > 9))
      ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "486", l.at("KZ_GZ"), "%s",
                       "Die Regelungen für @Bestandsfälle@ im Übergangsbereich gelten nur für "
                       "Mitarbeiter mit einem Eintrittsdatum vor dem 01.10.2022.");
  }
  // Covers the years that 130 leaves out for group 105: a hint up to 2011, the error from 2012,
  // never both.
  if (indicator != 0 && group(pp, "105") && a->year < 2012)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "150", l.at("KZ_GZ"), "%s",
                     "Das @Kennzeichen für die Gleitzone@ ist bei Personengruppenschlüssel 105 "
                     "(Praktikaten) nur in Ausnahmefällen möglich. Bitte prüfen Sie mit der "
                     "entsprechenden Krankenkasse, ob die Gleitzonen-Regelung bei diesem "
                     "Mitarbeiter anwendbar ist.");
  if (a->year < 2020 && on(pp->kz_atz) && indicator != 0)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "131", l.at("KZ_GZ"), "%s",
                     "Das @Kennzeichen für die Gleitzone@ ist bei Altersteilzeit  nicht erlaubt");
  // Needs both flags, partial retirement and its rest phase; only the general health key is
  // refused, other keys are not judged here.
  if (on(pp->kz_atz) && on(pp->fl_atz_ruhe) && is(pp->kv, "allgemeiner Beitrag"))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "169", l.at("KV"),
                     "In der Ruhephase der Altersteilzeit muss ein versicherungspflichtiger "
                     "Arbeitnehmer mit dem ermäßigten @Krankenversicherungs-Schlüssel@ ('%s') "
                     "abgerechnet werden.",
                     "ermäßigter Beitrag");
  if (given(pp->gz_fremd) && !on(pp->kz_mfb))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "145", l.at("KZ_MFB"),
                     "Bei Entgelt aus einer anderen Beschäftigung ist %s das Kennzeichen für "
                     "@Mehrfachbeschäftigung@ zu setzen.",
                     "");
  if (given(pp->fremd_ega) && !on(pp->kz_mfb))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "181", l.at("KZ_MFB"),
                     "Bei einmalig gezahltem Entgelt aus einer anderen Beschäftigung ist %s das "
                     "Kennzeichen für @Mehrfachbeschäftigung@ zu setzen.",
                     "");
  // The reverse of 145, but only a hint, since the flag may be right without any pay to count.
  // One-time pay in fremd_ega does not satisfy it: the flag with only that amount still brings
  // 164.
  if (on(pp->kz_mfb) && !given(pp->gz_fremd))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "164", l.at("KZ_MFB"),
                     "Bei @Mehrfachbeschäftigung@ sollte das %s angegeben werden, wenn dieses "
                     "fremde Entgelt in dieser Beschäftigung angerechnet werden muss.",
                     l.link("Entgelt aus der/den anderen Beschäftigung/en", "GZ_FREMD"));
  // The text has no arguments and is itself the format, so its percent signs are doubled. Texts
  // passed through "%s" do not need that.
  if (pp->stkl && pp->pgrp && num(pp->stkl) > 6 && num(pp->pgrp) == 109)
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "133", l.at("STKL"),
                     "Bitte prüfen ob Pauschalbesteuerung 20%% korrekt ist.(2%% bei "
                     "@Steuerklasse@ 0)");
  return KE_K_GO;
}

// Judges the group together with all four keys, so it needs every one of them. 287 and 161 exclude
// each other; 429 is tested separately and can join 161.
int ke_xml_k_personal_own_pgrp_keys(ke_xml_k_personal_args *a) {
  Loc l(a);
  const l_xml2_el_personal *pp = a->pp;
  // pc serves only as a condition here; without it the combinations are not checked at all.
  if (!a->pc || !pp->pgrp || !pp->kv || !pp->rv || !pp->av || !pp->pv) return KE_K_GO;
  const char *pgrp = ke_xml_k_esc(pp->pgrp);
  const char *kv = ke_xml_k_esc(pp->kv);
  const char *rv = ke_xml_k_esc(pp->rv);
  const char *av = ke_xml_k_esc(pp->av);
  const char *pv = ke_xml_k_esc(pp->pv);
  // For group 105 without any contribution the year decides: from 2011 it is error 287, before
  // that the record falls through to hint 161.
  if (a->year >= 2011 && begins(pp->pgrp, "105") && keys_none(pp)) {
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "287", l.at("PGRP"),
                     "Die Kombination @Personengruppenschlüssel@ '%s' und "
                     "Sozialversicherungsschlüssel 'KV %s/RV %s/AV %s/PV %s' ist ungültig.\nMit "
                     "dieser Kombination können keine DEÜV/SV Meldungen erstellt werden.",
                     pgrp, kv, rv, av, pv);
  } else if (!begins(pp->pgrp, "99") && !begins(pp->pgrp, "110") && !begins(pp->pgrp, "190") &&
             !(begins(pp->pgrp, "109") && is(pp->rv, RV_BV)) &&
             (is(pp->kv, NONE) || is(pp->kv, PRIVATE)) && (is(pp->rv, NONE) || is(pp->rv, RV_BV)) &&
             is(pp->av, NONE) && (is(pp->pv, NONE) || is(pp->kv, PRIVATE))) {
    // Reached when no key leads to a statutory contribution, with private health insurance making
    // the care key irrelevant. Groups starting with 99, 110 and 190 are exempt, as is 109 with
    // pension reimbursement.
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_HINT, "161", l.at("PGRP"),
                     "Möglicherweise ungültige Kombination @Personengruppenschlüssel@ '%s' und "
                     "Sozialversicherungsschlüssel 'KV %s/RV %s/AV %s/PV %s'.\nMit dieser "
                     "Kombination können keine DEÜV/SV Meldungen erstellt werden.",
                     pgrp, kv, rv, av, pv);
  }
  // Group 109 with four times "kein Beitrag" has already received hint 161 above, as its exemption
  // there needs the reimbursement key; this error comes on top.
  if (begins(pp->pgrp, "109") && keys_none(pp))
    ke_xml_k_msg_add(a->msgs, KE_K_TYPE_ERROR, "429", l.at("PGRP"),
                     "Bei der @Personengruppe@ '%s' ist der\nSozialversicherungsschlüssel 'KV "
                     "%s/RV %s/AV %s/PV %s' unzulässig.",
                     pgrp, kv, rv, av, pv);
  return KE_K_GO;
}
