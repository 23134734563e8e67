// Health-insurer and levy-insurer checks of the employee.

#include "ke_xml_k_personal_kk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "globals_company.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lookup.h"
#include "ke_xml_k.h"
#include "ke_xml_k_firma_lists.h"
#include "ke_xml_k_link.h"
#include "ke_xml_kk.h"
#include "ke_xml_personal.h"
#include "mx_deuv_val.h"
#include "mx_misc_kk2.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_num.h"
#include "tev_str.h"

namespace {

// Flag bits read here besides KE_K_FL_MX.
constexpr unsigned KE_K_FL_KK_LEGACY = 0x4;  // company insurers without company number: legacy check
constexpr unsigned KE_K_FL_NO_KK = 0x8000;   // no insurer check

bool is_k_personal_kk(const char *value, const char *text) { return tev_str_coll(value, text) == 0; }
bool on_k_personal_kk(const char *value) { return is_k_personal_kk(value, "on"); }

bool is_lkk_key(const char *kv) {
  // Either key ties the employee to an agricultural insurer; check_table_insurer uses this to
  // demand one or to question one.
  return is_k_personal_kk(kv, "Beitrag zur LKK") || is_k_personal_kk(kv, "Beitrag zur LKK (nur Arbeitgeber)");
}

// Which rate a health-insurance key needs.
enum Rate { RATE_NONE, RATE_ALLG, RATE_ERH, RATE_ERM };

// The rate a key is tested against: none for an absent key, "kein Beitrag",
// "pauschal", private insurance, an own contribution (KV_FREIW) and for any
// key that names no rate.
Rate rate_of(const l_xml2_el_personal *pp) {
  if (!pp->kv) return RATE_NONE;
  // Only an amount other than zero counts as an own contribution; a stored "0" leaves the decision
  // to the key.
  if (pp->kv_freiw && !tev_dbl_equal(atof(pp->kv_freiw), 0.0)) return RATE_NONE;
  if (is_k_personal_kk(pp->kv, "allgemeiner Beitrag") || is_k_personal_kk(pp->kv, "freiwillig gesetzl. Versichert.") ||
      is_k_personal_kk(pp->kv, "Vers.Bez.nur AN-Ant.+volle PV"))
    return RATE_ALLG;
  if (is_k_personal_kk(pp->kv, "erhöhter Beitrag")) return RATE_ERH;
  if (is_k_personal_kk(pp->kv, "ermäßigter Beitrag")) return RATE_ERM;
  return RATE_NONE;
}

const char *rate_word(Rate r) {
  switch (r) {
    case RATE_ALLG: return "allgemeiner";
    case RATE_ERH: return "erhöhter";
    // RATE_NONE would end up here too, so callers must sort it out first; both callers of add_84
    // do.
    default: return "ermäßigter";
  }
}

// Names the company field that belongs to the word from rate_word; the two switches have to stay
// in step, or the message would link to a different rate than it names.
const char *rate_element(Rate r) {
  switch (r) {
    case RATE_ALLG: return "KV_ALLG";
    case RATE_ERH: return "KV_ERH";
    default: return "KV_ERM";
  }
}

// 84: the rate of the key is missing in the company's insurer.
void add_84(xml2_list **msgs, const char *path, const l_xml2_el_personal *pp,
            const l_xml2_el_firma_kk *pkk, Rate r) {
  char loc[KE_K_LOCATOR_SIZE];
  // ke_xml_k_locator fills loc and returns it, so it can stand directly in the argument list. The
  // link in the text is put together from the company page, the insurer's number and the field of
  // the missing rate.
  ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "84", ke_xml_k_locator(loc, path, "%s", "KV"),
                   "%s Krankenversicherungssatz für die @Versicherungsart@ '%s' nicht in der "
                   "<a href=\"%s>%s%s%s>%s\">Krankenkasse</a> '%s' für den Abrechnungszeitraum "
                   "gespeichert",
                   rate_word(r), ke_xml_k_esc(pp->kv), "FIRMA", "KK_LIST:KK", "#",
                   ke_xml_k_esc(pkk->nr), rate_element(r), ke_xml_k_esc(pkk->name));
}

// 32: the insurer's company number is unknown in the table.
void add_32(xml2_list **msgs, const char *loc, const l_xml2_el_firma_kk *pkk) {
  // The caller supplies the locator, because the insurer may have been taken from the employee's
  // own insurer field or from one of the levy fields.
  ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "32", loc,
                   "Krankenkasse für Betriebsnummer '%s' der @Mitarbeiter-Krankenkasse@ "
                   "unbekannt.<br><a href=\"%s>%s%s%s>%s\">Firmenstamm Krankenkasse</a> '%s'.",
                   ke_xml_k_esc(pkk->bn), "FIRMA", "KK_LIST:KK", "#", ke_xml_k_esc(pkk->nr),
                   "U1_ERST", ke_xml_k_esc(pkk->name));
}

// Levy kind of the employee: 1 U1 and U2, 2 U2 only, 0 none. From 2006 the
// company's KZ_UML decides for an employee with UML "on"; a company value
// outside 0 to 2 counts as no levy.
int levy_kind(const l_xml2_el_firma *pf, const l_xml2_el_personal *pp, int year) {
  // Before 2006 the employee's text names the levies itself; afterwards it is only a switch and
  // the company's number gives the kind.
  if (year < 2006) {
    if (is_k_personal_kk(pp->uml, "U1+U2")) return 1;
    if (is_k_personal_kk(pp->uml, "nur U2")) return 2;
    return 0;
  }
  if (!on_k_personal_kk(pp->uml)) return 0;
  const int check_u = pf->kz_uml ? atoi(pf->kz_uml) : 0;
  // A company value of 1 or 2 is passed on, while 3 or -1 becomes 0, so callers meet no other
  // kinds.
  return (check_u >= 0 && check_u <= 2) ? check_u : 0;
}

// Payer-number rules (342, 343) of the company insurer.
void check_payer_number(xml2_list **msgs, const l_xml2_el_firma *pf,
                        const l_xml2_el_personal *pp, const char *path, int year,
                        const l_xml2_el_firma_kk *pkk) {
  char loc[KE_K_LOCATOR_SIZE];
  // The rule turns around with the group: a payer number is forbidden for all groups but 998 and
  // required for 998.
  if (tev_str_ncmp_nocase(pp->pgrp, "998", 3) != 0) {
    // A differing number stored with the insurer takes precedence, and the company's own number is
    // looked at only if there is none. A stored number outside the payer range therefore settles
    // the matter.
    const bool payer = pkk->agkonto ? mx_bn_in_106_108(atoi(pkk->agkonto)) != 0
                                    : (pf->btnr && mx_bn_in_106_108(atoi(pf->btnr)) != 0);
    if (payer)
      ke_xml_k_msg_add(msgs, year >= 2013 ? KE_K_TYPE_ERROR : KE_K_TYPE_HINT, "343",
                       ke_xml_k_locator(loc, path, "%s", "KK"),
                       "Bei Mitarbeitern mit Personengruppenschlüssel %s darf%s bei der "
                       "ausgewählten @Krankenkasse@ keine Zahlstellenummer als 'abweichende "
                       "Betriebsnummer' eingetragen sein. Bitte wenden Sie sich an t.e.v.",
                       ke_xml_k_esc(pp->pgrp), year < 2013 ? " (ab 2013)" : "");
    return;
  }
  // The company's own number does not help here: for group 998 the payer number has to be stored
  // with the insurer itself.
  if (!pkk->agkonto || !mx_bn_in_106_108(atoi(pkk->agkonto)))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "342", ke_xml_k_locator(loc, path, "%s", "KK"),
                     "Bei Mitarbeitern mit Personengruppenschlüssel 998 (Versorgungsbezug) muss "
                     "bei der ausgewählten @Krankenkasse@ die Zahlstellennummer als 'abweichende "
                     "Betriebsnummer' eingetragen sein.");
}

// Steps after a successful table lookup; the record stays with the caller.
int check_table_insurer(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                        const l_xml2_el_personal *pp, const char *path, int kind, int year,
                        int mo, const ke_xml_def_la *def_la, const mx_misc_kk2_main *kk2_main,
                        int fl_uml, int fl_lkk_uml, const l_xml2_el_firma_kk *pkk,
                        const mx_misc_kk2 *pmx, const char *label, const char *element,
                        tev_el_estack *estack) {
  char loc[KE_K_LOCATOR_SIZE];
  char href[KE_K_LOCATOR_SIZE];
  char link[KE_K_LOCATOR_SIZE + 64];
  const bool lkk = pmx->art == MX_MISC_KK2_TYPE_LKK;

  // Has to come before the levy branch. That branch calls ke_xml_k_personal_mx_kk again with
  // fl_lkk_uml set when it meets an agricultural insurer; stopping here keeps a second
  // agricultural insurer from starting yet another call, so the nesting ends after one level.
  if (fl_lkk_uml && lkk) {
    ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "201", ke_xml_k_locator(loc, path, "%s", "PFKK"),
                     "Die @Umlagekasse@ bei LKK Versicherten darf keine LKK sein.");
    return 0;
  }

  if (fl_uml) {
    // Without a levy for this employee it does not matter which levy insurer is set or whether it
    // has rates.
    if (levy_kind(pf, pp, year) == 0) return 0;
    if (!lkk) {
      if (!pmx->uml_list)
        ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "33", ke_xml_k_locator(loc, path, "%s", element),
                         "keine aktuellen Umlagesatz-Informationen für die %s gefunden.", label);
      // The rate and payer-number rules below concern the health insurer, so a levy call leaves
      // before them.
      return 0;
    }
    // An agricultural insurer takes no levies: its insured need a levy insurer of their own.
    if (ke_xml_k_personal_mx_kk(msgs, flags, pf, pp, path, kind, year, mo, def_la, kk2_main,
                                nullptr, 1, nullptr, 1, estack)) {
      tev_err_push(estack, -1, "%s: ke_xml_k_personal_mx_kk() fails", TEV_LOC);
      return 1;
    }
    return 0;
  }

  if (!is_lkk_key(pp->kv)) {
    if (lkk) {
      // Other keys are unusual but possible with an agricultural insurer, hence only a hint. It is
      // dropped for an absent key, for "kein Beitrag" and for employees marked as having several
      // jobs, which is the explanation the message asks about.
      if (pp->kv && !is_k_personal_kk(pp->kv, "kein Beitrag") && !on_k_personal_kk(pp->kz_mfb))
        ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "199", ke_xml_k_locator(loc, path, "%s", element),
                         "Mitarbeiter in der @Landwirtschaftlichen Krankenkasse (LKK)@ und dem "
                         "Krankenversicherungsschlüssel '%s' sind in der Regel %s. Bitte klären "
                         "Sie den Sachverhalt mit der zuständigen LKK.",
                         ke_xml_k_esc(pp->kv),
                         ke_xml_k_link(link, sizeof link, "mehrfachbeschäftigt",
                                       ke_xml_k_locator(href, path, "%s", "KZ_MFB")));
    } else {
      const Rate r = rate_of(pp);
      // A key that needs no rate skips the table's rate list entirely, so an insurer without rates
      // is no finding for such an employee.
      if (r != RATE_NONE) {
        const int n = tev_xml2_el_list_count(pmx->kv_list);
        if (n == 0) {
          ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "33", ke_xml_k_locator(loc, path, "%s", element),
                           "keine aktuellen Beitragssatz-Informationen für die @Krankenkasse@ "
                           "'%s' gefunden.",
                           ke_xml_k_esc(pmx->adr ? pmx->adr->name : nullptr));
          // Without a rate record there is nothing to test, and the payer-number rules are skipped
          // as well.
          return 0;
        }
        // The code relies on the looked-up record holding one rate entry for the month; with more,
        // the first would be taken without a choice by date.
        TEV_ASSERT(n == 1);
        const auto *kv = static_cast<const mx_misc_kk2_kv *>(pmx->kv_list->v);
        const double rate = r == RATE_ALLG ? kv->allg : r == RATE_ERH ? kv->erh : kv->erm;
        // A zero rate counts as not stored. The finding does not end the check, so the
        // payer-number rules still follow.
        if (tev_dbl_equal(rate, 0.0)) add_84(msgs, path, pp, pkk, r);
      }
    }
  } else if (!lkk) {
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "198", ke_xml_k_locator(loc, path, "%s", element),
                     "Mitarbeiter mit Krankenversicherungsschlüssel '%s' oder '%s' müssen bei "
                     "einer @Landwirtschaftlichen Krankenkasse (LKK)@ angemeldet werden.",
                     "Beitrag zur LKK", "Beitrag zur LKK (nur Arbeitgeber)");
    return 0;
  }

  // Reached by agricultural and other insurers alike, provided that none of the checks above has
  // returned.
  check_payer_number(msgs, pf, pp, path, year, pkk);
  return 0;
}

}  // namespace

// Gives the company number of the insurer that takes over, or null as long as no merger is due in
// the given month. The text belongs to pkk, so it must not be freed or outlive it.
const char *ke_xml_k_kk_fusion_successor(const ke_xml_kk_el *pkk, int year, int mo) {
  if (!pkk || !pkk->fus_bn || !*pkk->fus_bn) return nullptr;
  // A merger without its month in the table is not treated as due.
  if (!pkk->fus_from || strlen(pkk->fus_from) < 7) return nullptr;
  const int fus_mo = atoi(pkk->fus_from);
  const int fus_year = atoi(pkk->fus_from + 3);
  // The merger month itself counts as merged. For "07/2021" the parts are 7 and 2021: June 2021
  // gives null, July 2021 and later give the successor.
  if (fus_year < year || (fus_year == year && fus_mo <= mo)) return pkk->fus_bn;
  return nullptr;
}

// Checks the employee's insurer against the company list and, if it has a company number, against
// kk_glob. Unknown insurers are messages with a return of 0; only a missing table for an insurer
// with a number gives 1. The rate is tested last, from the table or from the company's own entry.
int ke_xml_k_personal_kk(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                         const l_xml2_el_personal *pp, const char *path, int kind, int year,
                         int mo, const ke_xml_def_la *def_la, const ke_xml_kk *kk_glob,
                         int *found, tev_el_estack *estack) {
  TEV_ASSERT(msgs);
  TEV_ASSERT(pf);
  TEV_ASSERT(pp);
  TEV_ASSERT(estack);
  char loc[KE_K_LOCATOR_SIZE];
  // An employee without an insurer and one whose number is not in the company list both end in
  // message 82.
  const l_xml2_el_firma_kk *pkk = pp->kk ? ke_xml_k_firma_kk_find(pf, atoi(pp->kk)) : nullptr;
  if (!pkk) {
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "82", ke_xml_k_locator(loc, path, "%s", "KK"),
                     "@Krankenkasse@ '%s' nicht im <a href=\"%s>%s\">Firmenstamm</a>",
                     ke_xml_k_esc(pp->kk), "FIRMA", "KK_LIST:KK");
    return 0;
  }
  const ke_xml_kk_el *legacy = nullptr;
  if (pkk->bn) {
    if (!kk_glob) {
      // Only the entry wrappers nobody calls leave out every insurer table.
      tev_err_push(estack, -1, "%s: no insurer table for company number '%s'", TEV_LOC,
                   pkk->bn);
      return 1;
    }
    legacy = ke_xml_kk_find(kk_glob, pkk->bn);
    if (!legacy) {
      add_32(msgs, ke_xml_k_locator(loc, path, "%s", "KK"), pkk);
      return 0;
    }
    // Set only once the insurer is in the table, so a call that returns earlier leaves the
    // caller's value as it was.
    if (found) *found = 1;
    // A merged insurer is reported but not given up: the rate test below still runs against the
    // old one.
    if (const char *succ = ke_xml_k_kk_fusion_successor(legacy, year, mo)) {
      const ke_xml_kk_el *ps = ke_xml_kk_find(kk_glob, succ);
      const char *name = ke_xml_k_esc(ps && ps->adr ? ps->adr->name : nullptr);
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "138", ke_xml_k_locator(loc, path, "%s", "KK"),
                       "Die Krankenkasse des Mitarbeiters hat ab %s mit der '%s' fusioniert und "
                       "darf nicht mehr abgerechnet werden! Bitte ändern Sie die "
                       "@Mitarbeiter-Kasse@ auf die '%s'! Unter Umständen müssen Sie die '%s' im "
                       "<a href=\"%s>%s\">Firmenstamm</a> anlegen!",
                       ke_xml_k_esc(legacy->fus_from), name, name, name, "FIRMA", "KK_LIST:KK");
    }
  }
  const Rate r = rate_of(pp);
  if (r == RATE_NONE) return 0;

  const char *rate = nullptr;
  if (legacy) {
    const ke_xml_kk_sa *sa = ke_xml_kk_sa_at(legacy, year, mo);
    // With no record for the month, rate stays null, so message 84 follows this one.
    if (!sa)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "33", ke_xml_k_locator(loc, path, "%s", "KK"),
                       "keine aktuellen Beitragssatz-Informationen für die @Krankenkasse@ '%s' "
                       "gefunden.",
                       ke_xml_k_esc(legacy->adr ? legacy->adr->name : nullptr));
    else
      rate = r == RATE_ALLG ? sa->allg : r == RATE_ERH ? sa->erh : sa->erm;
  } else if (const l_xml2_el_firma_kk_sa *sa = l_xml2_el_firma_kk_sa_at(pkk, year, mo)) {
    // Insurers without a company number have no table entry, so the rate comes from the period the
    // company itself has stored for the month.
    rate = r == RATE_ALLG ? sa->kv_allg : r == RATE_ERH ? sa->kv_erh : sa->kv_erm;
  }
  // Null, an empty text and "0" all count as a missing rate.
  if (!rate || tev_dbl_equal(atof(rate), 0.0)) add_84(msgs, path, pp, pkk, r);
  return 0;
}

// Picks the insurer to check, finds it in the company list and looks its company number up in
// kk2_main; check_table_insurer then applies the rules to the record. Findings return 0, while 1
// is kept for failures and comes with a line on estack. fl_uml asks for the levy insurer,
// fl_lkk_uml for the one that agricultural insured need in addition.
int ke_xml_k_personal_mx_kk(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                            const l_xml2_el_personal *pp, const char *path, int kind, int year,
                            int mo, const ke_xml_def_la *def_la,
                            const mx_misc_kk2_main *kk2_main, int *found, int fl_uml,
                            int *kk_art, int fl_lkk_uml, tev_el_estack *estack) {
  TEV_ASSERT(msgs);
  TEV_ASSERT(pf);
  TEV_ASSERT(pp);
  TEV_ASSERT(estack);
  if (flags & KE_K_FL_NO_KK) return 0;
  char loc[KE_K_LOCATOR_SIZE];
  char label[128];
  const char *nr;
  const char *element;
  int kk2 = 0;
  if (fl_uml && year < 2006) {
    // For levy calls before 2006 the caller must make sure that the employee has a levy insurer;
    // here its absence is not a message.
    TEV_ASSERT(pp->pfkk);
    nr = pp->pfkk;
    element = "PFKK";
    snprintf(label, sizeof label, "@Umlage-Krankenkasse@ %s", ke_xml_k_esc(nr));
  } else if (fl_uml && pf->kk_uml) {
    // From 2006 the company's levy insurer comes first, even when fl_lkk_uml is set; the
    // employee's own levy insurer is used only if the company names none.
    nr = pf->kk_uml;
    element = "UML";
    snprintf(label, sizeof label, "@Umlage-/Ausgleichskasse@ %s", ke_xml_k_esc(nr));
  } else if (fl_lkk_uml) {
    if (!pp->pfkk) {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "200", ke_xml_k_locator(loc, path, "%s", "PFKK"),
                       "Bei LKK Versicherten muss zusätzlich eine @Umlagekasse@ angegeben "
                       "werden.");
      return 0;
    }
    nr = pp->pfkk;
    element = "PFKK";
    snprintf(label, sizeof label, "@Umlage-Krankenkasse@ %s", ke_xml_k_esc(nr));
  } else {
    // Also the way for a levy call from 2006 on if the company names no levy insurer and
    // fl_lkk_uml is not set. The employee's insurer must then be present.
    TEV_ASSERT(pp->kk);
    nr = pp->kk;
    element = "KK";
    snprintf(label, sizeof label, "@Krankenkasse@ %s", ke_xml_k_esc(nr));
    // Read only in this branch, so the test of the second insurer below does not run when a levy
    // insurer was picked.
    if (pp->kk2) kk2 = atoi(pp->kk2);
  }

  const l_xml2_el_firma_kk *pkk = ke_xml_k_firma_kk_find(pf, atoi(nr));
  if (!pkk) {
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "82", ke_xml_k_locator(loc, path, "%s", element),
                     "%s nicht im <a href=\"%s>%s\">Firmenstamm</a>", label, "FIRMA",
                     "KK_LIST:KK");
    return 0;
  }
  // 999 stands for "no statutory insurer" and needs no company entry.
  if (kk2 != 0 && (is_k_personal_kk(pp->pgrp, "109") || is_k_personal_kk(pp->pgrp, "110")) && kk2 != 999 &&
      !ke_xml_k_firma_kk_find(pf, kk2)) {
    char eau[128];
    snprintf(eau, sizeof eau, "@Krankenkasse eAU@ %s", ke_xml_k_esc(pp->kk2));
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "437", ke_xml_k_locator(loc, path, "%s", "KK2"),
                     "%s nicht im <a href=\"%s>%s\">Firmenstamm</a>", eau, "FIRMA", "KK_LIST:KK");
    return 0;
  }
  // The name joins the label only now, so message 82 above shows the number alone and the later
  // messages show both.
  if (pkk->name) {
    // The label is cut rather than overflowing with a long insurer name.
    char name[96];
    snprintf(name, sizeof name, " '%s'", ke_xml_k_esc(pkk->name));
    const size_t used = strlen(label);
    // snprintf has ended the label within its buffer, so used is at most 127 and at least one byte
    // remains for the terminator.
    snprintf(label + used, sizeof label - used, "%s", name);
  }

  if (!pkk->bn) {
    // Without the table mode, or with the legacy bit, an insurer without a company number is
    // checked by its stored rates; otherwise the missing number is itself the error.
    if (!(flags & KE_K_FL_MX) || (flags & KE_K_FL_KK_LEGACY)) {
      if (found) *found = 0;
      // No table is passed, as the entry found here has no company number to look up. Levy calls
      // skip this step, because it tests health-insurance rates.
      if (!fl_uml &&
          ke_xml_k_personal_kk(msgs, flags, pf, pp, path, kind, year, mo, def_la, nullptr, found,
                               estack)) {
        tev_err_push(estack, -1, "%s: ke_xml_k_personal_kk() fails", TEV_LOC);
        return 1;
      }
    } else {
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "146", ke_xml_k_locator(loc, path, "%s", element),
                       "%s im <a href=\"%s>%s\">Firmenstamm</a> ohne zugeordnete Betriebsnummer.",
                       label, "FIRMA", "KK_LIST:KK");
    }
    return 0;
  }

  // Tells the caller that the company entry has a number; it is set before the lookup and so does
  // not say that the table knows it.
  if (found) *found = 1;
  int code = 0;
  // The record belongs to this method from here on: each way out below frees it, and a new return
  // needs the same.
  mx_misc_kk2 *pmx = mx_misc_kk2_main_lookup(kk2_main, atoi(pkk->bn), year, mo, &code);
  if (code == MX_MISC_KK2_LOOKUP_UNKNOWN) {
    mx_misc_kk2_free(pmx);
    add_32(msgs, ke_xml_k_locator(loc, path, "%s", element), pkk);
    return 0;
  }
  if (code == MX_MISC_KK2_LOOKUP_NOT_VALID) {
    char detail[512] = "";
    if (pmx && pmx->valid_from_mo != 0)
      snprintf(detail, sizeof detail, "\nDie Krankenkasse ist gültig ab dem %02d/%04d.",
               pmx->valid_from_mo, pmx->valid_from_year);
    // Appended behind the validity sentence if there is one; both may appear. The dates are read
    // from pmx, which is why it is freed only after detail is complete. succ is looked up in the
    // list and is not freed here.
    if (pmx && pmx->nachfolge_bn) {
      const mx_misc_kk2 *succ = mx_misc_kk2_lookup(kk2_main->kk_list, pmx->nachfolge_bn);
      const size_t used = strlen(detail);
      snprintf(detail + used, sizeof detail - used,
               "\nDie Krankenkasse hat zum %2d/%4d mit der Krankenkasse '%s' (%08d) fusioniert.",
               pmx->valid_to_mo, pmx->valid_to_year,
               ke_xml_k_esc(succ && succ->adr ? succ->adr->name : nullptr), pmx->nachfolge_bn);
    }
    mx_misc_kk2_free(pmx);
    ke_xml_k_msg_add(msgs, KE_K_TYPE_STOP, "147", ke_xml_k_locator(loc, path, "%s", element),
                     "Krankenkasse für Betriebsnummer '%s' der @Mitarbeiter-Krankenkasse@ "
                     "ungültig.<br><a href=\"%s>%s%s%s>%s\">Firmenstamm Krankenkasse</a> '%s'. %s",
                     ke_xml_k_esc(pkk->bn), "FIRMA", "KK_LIST:KK", "#", ke_xml_k_esc(pkk->nr),
                     "U1_ERST", ke_xml_k_esc(pkk->name), detail);
    return 0;
  }
  // A good code without a record counts as a failure too, since everything below reads pmx.
  if (code != MX_MISC_KK2_LOOKUP_OK || !pmx) {
    mx_misc_kk2_free(pmx);
    tev_err_push(estack, -1, "%s: mx_misc_kk2_main_lookup() fails", TEV_LOC);
    return 1;
  }
  // Filled only after a successful lookup; on the earlier returns the caller's variable keeps its
  // old value, so it has to be initialised there.
  if (kk_art) *kk_art = pmx->art;
  const int rc = check_table_insurer(msgs, flags, pf, pp, path, kind, year, mo, def_la, kk2_main,
                                     fl_uml, fl_lkk_uml, pkk, pmx, label, element, estack);
  // The check reads the record throughout, so it is freed only afterwards, with the result kept in
  // rc.
  mx_misc_kk2_free(pmx);
  return rc;
}
