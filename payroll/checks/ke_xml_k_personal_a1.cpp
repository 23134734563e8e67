// Checks of the employee's A1 certificate applications that are neither sent
// nor cancelled: the reasons for which the carrier would reject them.

#include "ke_xml_k_personal_a1.h"

#include <string>

#include "ke_xml_k.h"
#include "ke_xml_personal.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

// Walks the employee's application list, picks a checker by the type text "e", "a" or "gme1", and
// appends a message to the caller's list for a rule that is broken. Each type checker runs the
// common part first and then its own rules through an a1_ctx, which holds the target list, the
// locator and the escaped application number. A broken rule is not a failure: the checkers still
// return 0, and 1 is kept for a checker whose common part failed, with a line on the error stack.
// A broken rule does not end the checker either, so one application can collect several messages,
// in the order of the code.
bool given_k_personal_a1(const char *text) { return text && *text; }
// A text that does not compare equal to "on" counts as not set, so a negated call here is not the
// same as off(): a flag holding some third text is neither on nor off.
bool on_k_personal_a1(const char *flag) { return tev_str_coll(flag, "on") == 0; }
bool off(const char *flag) { return tev_str_coll(flag, "off") == 0; }

// Whether every one of the texts is given / every one of the flags is on.
template <class... Texts>
bool all_given_k_personal_a1(const Texts *...texts) {
  // The fold stops at the first missing text and does not tell which one it was. That is why the
  // messages built on it name the whole group of fields.
  return (given_k_personal_a1(texts) && ...);
}
template <class... Flags>
bool all_on_k_personal_a1(const Flags *...flags) {
  // One flag that is not on makes the whole result false, so a group of flags leads to a single
  // message however many of them are unset.
  return (on_k_personal_a1(flags) && ...);
}

// Calls `check` with each employment place of the application, in list order.
template <class Check>
void each_place_k_personal_a1(const l_xml2_el_a1_antrag *pa, Check check) {
  for (xml2_list *lp = pa->bstelle_list; lp; lp = lp->next) {
    // List nodes carry untyped pointers. The cast below holds only as long as every node of
    // bstelle_list carries an l_xml2_el_a1_antrag_adr.
    TEV_ASSERT(lp->v);
    check(static_cast<const l_xml2_el_a1_antrag_adr *>(lp->v));
  }
}

// One application under check: the list, its locator and the number shown.
struct a1_ctx {
  // Builds the locator and the escaped number once, so that each add() needs only the type, the id
  // and the text.
  a1_ctx(xml2_list **list, const l_xml2_el_a1_antrag *pa, const char *path)
      : msgs(list), seqnr(ke_xml_k_esc(pa->seqnr)) {
    ke_xml_k_locator(loc, path, "%s", "A1_ANTRAG_LIST:A1_ANTRAG");
  }
  // Borrowed from the caller: messages go straight to the caller's list, and this object frees
  // nothing.
  xml2_list **msgs;
  char loc[KE_K_LOCATOR_SIZE];
  // An own copy of the escaped number, which stays the same when ke_xml_k_esc is called again for
  // a place number in add_place().
  std::string seqnr;
  // The text is a format that receives the application number as its only argument. It must hold
  // exactly one %s, and a literal percent sign must be doubled, as in "25%%".
  void add(const char *type, const char *id, const char *fmt) {
    ke_xml_k_msg_add(msgs, type, id, loc, fmt, seqnr.c_str());
  }
  // Here the format takes two %s, in this order: the application number, then the number of the
  // employment place. Swapping them in a text would swap the numbers shown.
  void add_place(const char *type, const char *id, const char *fmt,
                 const l_xml2_el_a1_antrag_adr *place) {
    ke_xml_k_msg_add(msgs, type, id, loc, fmt, seqnr.c_str(), ke_xml_k_esc(place->seqnr));
  }
};

// The insurer rule of a posting (and of several member states, there without
// the exception for marginal employment): at most one of 404, 417, 418, 419.
void a1_insurer(a1_ctx *ctx, const l_xml2_el_a1_antrag *pa, const l_xml2_el_personal *pp,
                bool pgrp_exception) {
  // Only an explicit "off" leads to the private branch. A flag with another value is handled as
  // statutory insurance below.
  if (off(pa->e_fl_gkv)) {
    // The comparison with the employee's insurer makes sense only once a collecting office is
    // given, so a missing one yields 404 alone and a differing one 417 alone.
    if (!given_k_personal_a1(pa->e_pkv_einzug_sgbiv_kk))
      ctx->add("F", "404",
               "@A1 Antrag #%s@: Bei Privatversicherten muss die Einzugsstelle nach §28i SGV IV "
               "angegeben werden.");
    else if (tev_str_coll(pa->e_pkv_einzug_sgbiv_kk, pp->kk) != 0)
      ctx->add("W", "417",
               "@A1 Antrag #%s@: die Einzugsstelle nach §28i SGB IV weicht von der Krankenkasse "
               "ab. Bitte überprüfen Sie Ihre Eingaben.");
    return;
  }
  // Returns after 418 so that an empty insurer is not also reported as differing from the
  // employee's.
  if (!given_k_personal_a1(pa->e_gkv_kk)) {
    ctx->add("F", "418",
             "@A1 Antrag #%s@: Bei Gesetzlich/Familienversicherten Arbeitsnehmern muss die "
             "gesetzliche Krankenkasse angegeben werden.");
    return;
  }
  bool marginal = tev_str_coll(pp->pgrp, "109") == 0 || tev_str_coll(pp->pgrp, "110") == 0;
  // The exception lifts only the comparison. With group 109 and no insurer in the application, 418
  // has already been raised above; with a differing insurer, 419 is left out for type "e" but
  // raised for "gme1", which passes false.
  if (pgrp_exception && marginal) return;
  if (tev_str_coll(pa->e_gkv_kk, pp->kk) != 0)
    ctx->add("W", "419",
             "@A1 Antrag #%s@: Die Angabe der Krankenkasse im A1 Antrag weicht von der "
             "Krankenkasse im Personalstamm ab. Bitte überprüfen Sie Ihre Eingaben.");
}

// Runs the part common to all types ahead of a type's own checks. False, with
// a line located at the caller's `function` and `line` on the error stack,
// when it fails.
bool a1_common_ran(xml2_list **msgs, const l_xml2_el_a1_antrag *pa, const l_xml2_el_personal *pp,
                   const l_xml2_el_firma *pf, const char *path, int year, int mo, unsigned flags,
                   const char *function, int line) {
  // Nonzero from the common part means failure, while this function returns true for success, so
  // the sense is turned round here.
  if (ke_xml_k_personal_a1_common(msgs, pa, pp, pf, path, year, mo, flags)) {
    // Takes the caller's function name and line as arguments, because __func__ and __LINE__ used
    // here would name this helper instead of the type checker that called it.
    wd_err_push(-1, "%s: ke_xml_k_personal_a1_common() fails",
                tev_err_location(function, line, __FILE_NAME__));
    return false;
  }
  return true;
}

}  // namespace

// Holds the rules shared by the three types. It reads the type itself, because a "gme1"
// application is exempt from some of them: 405, 406, 407 and 413 are left out for it, while the
// legal form (412) is required of every type.
int ke_xml_k_personal_a1_common(xml2_list **msgs, const l_xml2_el_a1_antrag *pa,
                                const l_xml2_el_personal *pp, const l_xml2_el_firma *pf,
                                const char *path, int year, int mo, unsigned flags) {
  TEV_ASSERT(msgs && pa && pp);
  a1_ctx ctx(msgs, pa, path);
  bool gme1 = tev_str_coll(pa->type, "gme1") == 0;

  if (!on_k_personal_a1(pa->fl_age_tv))
    ctx.add("W", "400",
            "Der @A1-Antrag #%s@ wird ohne Angabe der tatsächlichen Verhältnisse abgelehnt "
            "werden. Bitte überprüfen Sie Ihre Eingaben und setzen Sie das Kennzeichen 'Die "
            "Angaben entsprechen den tatsächlichen Verhältnissen'");
  // Country, place and name of birth come from the employee record, not from the application, so
  // one gap there is reported for each application that is checked.
  if (!all_given_k_personal_a1(pp->geb_land, pp->geb_ort, pp->geb_name))
    ctx.add("F", "401",
            "Für den @A1-Antrag #%s@ müssen die Geburtsangaben (Name, Ort, Land) vollständig "
            "angegben sein.");
  // The address is optional as a whole: no address raises nothing, but once the element exists all
  // four parts are needed.
  if (const l_xml2_el_a1_antrag_adr *adr = pa->adr_land) {
    if (!all_given_k_personal_a1(adr->str, adr->plz, adr->ort, adr->land))
      ctx.add("F", "402",
              "@A1 Antrag #%s@: Wird eine Adresse im Entsendungsland angegeben, muss diese "
              "vollständig sein.");
    // Compared only when a country is given. An empty country is already covered by 402 and would
    // otherwise also count as a deviation.
    if (given_k_personal_a1(adr->land) && tev_str_coll(adr->land, pa->land) != 0)
      ctx.add("W", "403",
              "@A1 Antrag #%s@: Die Länderangabe bei der Anschrift im Entsendungsland weicht "
              "vom Entsendungsland ab.");
  }
  if (const l_xml2_el_a1_antrag_adr *adr = pa->adr_kontakt) {
    // The contact address shares id 402 with the address abroad but also needs both names. Its
    // country is not compared with the country of the posting.
    if (!all_given_k_personal_a1(adr->vname, adr->name, adr->str, adr->plz, adr->ort, adr->land))
      ctx.add("F", "402",
              "@A1 Antrag #%s@: Wird eine Kontakt-Adresse angegeben muss diese vollständig "
              "sein.");
  }
  if (!given_k_personal_a1(pa->angtt_land) && !gme1)
    ctx.add("F", "405",
            "@A1 Antrag #%s@: Die Tätigkeitsbeschreibung im Ausland (Schlüssel) muss angegeben "
            "werden.");
  // The "gme1" checker has its own pass over the places with looser rules, since there a place
  // needs its full address only when it is marked as fixed.
  if (!gme1) {
    each_place_k_personal_a1(pa, [&](const l_xml2_el_a1_antrag_adr *place) {
      if (!all_given_k_personal_a1(place->name, place->plz, place->ort, place->land))
        ctx.add_place("F", "406",
                      "@A1 Antrag #%s@: Angaben zur Beschäftigungsstelle #%s unvollständig.",
                      place);
      // Each place must lie in the one country of the application. This does not suit "gme1",
      // whose places may each name a country of their own. A place with a wrong country and no
      // postcode gets both 406 and 407.
      if (given_k_personal_a1(place->land) && tev_str_coll(place->land, pa->land) != 0)
        ctx.add_place("F", "407",
                      "@A1 Antrag #%s@: Die Länderangabe bei Beschäftigungsstelle #%s weicht vom "
                      "Entsendungsland ab.",
                      place);
    });
  }
  if (!given_k_personal_a1(pa->avag_ag_rechtsform))
    ctx.add("F", "412",
            "@A1 Antrag #%s@: Die Angabe der Rechtsform des Arbeitgebers ist erforderlich.");
  if (!given_k_personal_a1(pa->avag_ag_sektor) && !gme1)
    ctx.add("F", "413",
            "@A1 Antrag #%s@: Die Angabe des Wirtschaftssektors des Arbeitgebers ist "
            "erforderlich.");
  if (const l_xml2_el_a1_antrag_adr *adr = pa->adr_asp) {
    // A contact person is optional too, but needs name, first name and telephone once the element
    // is present.
    if (!all_given_k_personal_a1(adr->name, adr->vname, adr->tel))
      ctx.add("F", "425",
              "@A1 Antrag #%s@: Wird ein Ansprechpartner angegeben muss dieser vollständig sein "
              "(Name, Vorname, Telefon).");
  }
  return 0;
}

int ke_xml_k_personal_a1_e(xml2_list **msgs, const l_xml2_el_a1_antrag *pa,
                           const l_xml2_el_personal *pp, const l_xml2_el_firma *pf,
                           const char *path, int year, int mo, unsigned flags) {
  // The common part comes first, so its messages precede those of the type. If it fails, none of
  // the type's own rules run.
  if (!a1_common_ran(msgs, pa, pp, pf, path, year, mo, flags, __func__, __LINE__)) return 1;
  a1_ctx ctx(msgs, pa, path);
  if (!on_k_personal_a1(pa->e_fl_frist))
    ctx.add("W", "416",
            "Der @A1-Antrag #%s@ wird ohne Begrenzung der Befristung abgelehnt werden.Bitte "
            "überprüfen Sie Ihre Eingaben und setzen Sie das Kennzeichen ggf.");
  // Passes true, so employees of groups 109 and 110 may name an insurer that differs from their
  // master record.
  a1_insurer(&ctx, pa, pp, true);
  // The list of earlier postings is demanded only when the flag says there were some. Its entries
  // are not looked into here, only whether the list has one.
  if (on_k_personal_a1(pa->e_fl_vor2mo) && !pa->bvor_list)
    ctx.add("F", "408",
            "@A1 Antrag #%s@: Geben Sie die Einsätze im Entsendungsland in den letzten beiden "
            "Monaten vor der Entsendung an.");
  if (!on_k_personal_a1(pa->e_fl_avag_sozsich))
    ctx.add("W", "409",
            "@A1 Antrag #%s@: Wenn für die Person vor Beginn der Entsendung nicht für mindestens "
            "einen Monat die deutschen Rechtsvorschriften über die soziale Sicherheit galten, "
            "wird der Antrag abgelehnt werden.");
  if (!on_k_personal_a1(pa->e_fl_avag_eganspruch))
    ctx.add("W", "410",
            "@A1 Antrag #%s@: Wenn sich der Entgeltanspruch während der Entsendung nicht weiter "
            "gegen den deutschen Arbeitgeber richtet, wird der Antrag abgelehnt werden.");
  // All four responsibilities must lie with the German employer; with three flags on and one not,
  // 411 is still raised, once.
  if (!all_on_k_personal_a1(pa->e_fl_avag_agv_anwerbung, pa->e_fl_avag_agv_av,
                            pa->e_fl_avag_agv_entlassung, pa->e_fl_avag_agv_aufgaben))
    ctx.add("W", "411",
            "@A1 Antrag #%s@: Liegt die Verantwortlichkeit für Anwerbung, den Arbeitsvertrag, "
            "Entlassung, oder die wesentlichen Aufgaben des Arbeitnehmers nicht beim deutschen "
            "Arbeitgeber wird der Antrag abgelehnt werden.");
  // Both thresholds must be confirmed here: turnover on and staff not on gives 414. Type "a" uses
  // the same id but is content with either of the two.
  if (!all_on_k_personal_a1(pa->fl_avag_ag_umsatz_25, pa->fl_avag_ag_anzan_25))
    ctx.add("W", "414",
            "@A1 Antrag #%s@: Erwirtschaftet das Unternehmen weniger als 25%% des Umsatzes oder "
            "beschäftigt es weniger als 25%% der Arbeitnehmer in Deutschland, wird der Antrag "
            "abgelehnt werden.");
  return 0;
}

int ke_xml_k_personal_a1_a(xml2_list **msgs, const l_xml2_el_a1_antrag *pa,
                           const l_xml2_el_personal *pp, const l_xml2_el_firma *pf,
                           const char *path, int year, int mo, unsigned flags) {
  if (!a1_common_ran(msgs, pa, pp, pf, path, year, mo, flags, __func__, __LINE__)) return 1;
  a1_ctx ctx(msgs, pa, path);
  // Places are optional in the common part, which checks only those present, so the demand for at
  // least one has to be made here.
  if (!pa->bstelle_list)
    ctx.add("F", "424",
            "@A1 Antrag #%s@: Bei einer Ausnahmevereinbarung muss mindestens ein "
            "Beschäftigungsstelle angegeben werden.");
  // Raised only when neither threshold is confirmed. Turnover on and staff not on passes here,
  // whereas the same flags raise 414 for type "e".
  if (!on_k_personal_a1(pa->fl_avag_ag_umsatz_25) && !on_k_personal_a1(pa->fl_avag_ag_anzan_25))
    ctx.add("W", "414",
            "@A1 Antrag #%s@: Einer Ausnahmevereinbarung kann nur zugestimmt werden, wenn "
            "mindestens 25%% des Umsatzes in Deutschland erzielt wird oder mehr als 25%% der "
            "Mitarbeiter in Deutschland tätig sind.");
  if (!on_k_personal_a1(pa->a_fl_bes_2mod))
    ctx.add("W", "420",
            "@A1 Antrag #%s@: Einer Ausnahmevereinbarung kann nur zugestimmt werden, wenn "
            "mindestens zwei Monate in einem mehr als geringfügig anzusehenden Umfang die "
            "deutschen Rechtsvorschriften über die soziale Sicherheit zu Anwendung kamen.");
  if (!given_k_personal_a1(pa->a_kz_bes_av)) {
    // A missing contract code is handled before the conversion, so that atoi below never sees a
    // null pointer.
    ctx.add("F", "421",
            "@A1 Antrag #%s@: Angaben über den Arbeitsvertrag mit dem Arbeitgeber in "
            "Deutschland sind erforderlich.");
  } else if (atoi(pa->a_kz_bes_av) == 5) {
    // Code 5 is the case of no contract with the employer in Germany, as the message puts it. It
    // always draws one message: 422 while the end date is missing, and 423 once it is given, since
    // the agreement is then expected to fail.
    if (!given_k_personal_a1(pa->a_bes_av_adat))
      ctx.add("F", "422",
              "@A1 Antrag #%s@: Wenn kein Arbeitsvertrag mit dem AG in Deutschland besteht, "
              "muss das Enddatum des beendeten Arbeitsvertrages angegeben werden.");
    else
      ctx.add("W", "423",
              "@A1 Antrag #%s@: Eine Ausnahmevereinbarung kommt nicht zustande, wenn der "
              "Arbeitsvertrag zwischen dem AN und dem deutschen AG beendet wird.");
  }
  if (!all_on_k_personal_a1(pa->a_fl_age_mbpflicht, pa->a_fl_age_aend, pa->a_fl_age_wb))
    ctx.add("W", "415",
            "@A1 Antrag #%s@:  Wenn die Kenntnisnahme der Informationspflichten nicht bestätigt "
            "wird ('Erklärung des Arbeitgebers ...'), wird der Antrag abgelehnt werden.");
  if (!on_k_personal_a1(pa->a_fl_erk_an))
    ctx.add("W", "427",
            "@A1 Antrag #%s@:  Wenn die Erklärung des Arbeitnehmers, dass eine weitere "
            "Anwendung der deutschen Rechtsvorschriften in seinem Interesse ist, nicht vorliegt, "
            "wird der Antrag abgelehnt werden.");
  if (const l_xml2_el_a1_antrag_adr *adr = pa->adr_a_bst) {
    // Needs no country, unlike the other addresses checked under 402.
    if (!all_given_k_personal_a1(adr->str, adr->plz, adr->ort))
      ctx.add("F", "402",
              "@A1 Antrag #%s@: Wird eine Adresse für den weiteren Schriftwechsel angegeben, "
              "muss diese vollständig sein.");
  }
  if (!given_k_personal_a1(pp->kk)) {
    char loc[1024];
    // The missing insurer belongs to the employee record, so this message gets a locator of its
    // own pointing at KK instead of the application's. That is why it bypasses ctx.add().
    ke_xml_k_locator(loc, path, "%s", "KK");
    ke_xml_k_msg_add(ctx.msgs, "F", "426", loc,
                     "@A1 Antrag #%s@: Für den Antrag auf Ausnahmevereinbarung muss eine "
                     "Krankenkasse (Einzugsstelle SV-Beiträge) angegeben sein.",
                     ctx.seqnr.c_str());
  }
  if (on_k_personal_a1(pa->a_fl_vor2j) && !pa->bvor_list)
    ctx.add("F", "428",
            "@A1 Antrag #%s@: Geben Sie die Einsätze im Mitgliedsstaat in den letzten beiden "
            "Jahren vor der Entsendung an.");
  return 0;
}

int ke_xml_k_personal_a1_gme1(xml2_list **msgs, const l_xml2_el_a1_antrag *pa,
                              const l_xml2_el_personal *pp, const l_xml2_el_firma *pf,
                              const char *path, int year, int mo, unsigned flags) {
  if (!a1_common_ran(msgs, pa, pp, pf, path, year, mo, flags, __func__, __LINE__)) return 1;
  a1_ctx ctx(msgs, pa, path);
  if (on_k_personal_a1(pa->gme1_fl_bstelle_d_fest)) {
    const l_xml2_el_a1_antrag_adr *adr = pa->adr_gme1_bstelle_d;
    // A missing address element counts as incomplete. The null test must stay first, because the
    // parts are read through the pointer.
    if (!adr || !all_given_k_personal_a1(adr->name, adr->str, adr->plz, adr->ort))
      ctx.add("F", "462",
              "@A1 Antrag #%s@: Angaben zur festen Einsatzstelle in Deutschland unvollständig.");
    // Independent of the address test above: a fixed site with an incomplete address and no
    // employment in Germany gets both 462 and 461.
    if (!on_k_personal_a1(pa->gme1_fl_besch_d))
      ctx.add("F", "461",
              "@A1 Antrag #%s@: Bei einer festen Einsatzstelle  in Deutschland muss auch eine "
              "Beschäftigung in Deutschland vorliegen.");
  }
  int places = 0;
  each_place_k_personal_a1(pa, [&](const l_xml2_el_a1_antrag_adr *place) {
    // Counts every place, including the ones reported as incomplete, so the limit below applies to
    // the length of the list.
    ++places;
    // The country is required of every place; name, postcode and town are required only of a place
    // marked as fixed.
    if (!given_k_personal_a1(place->land))
      ctx.add_place("F", "406",
                    "@A1 Antrag #%s@: Angaben zur Beschäftigungsstelle #%s unvollständig "
                    "(fehlender Mitgliegstaat).",
                    place);
    if (on_k_personal_a1(place->gme1_fl_fest) &&
        !all_given_k_personal_a1(place->name, place->plz, place->ort, place->land))
      ctx.add_place("F", "406",
                    "@A1 Antrag #%s@: Angaben zur Beschäftigungsstelle #%s bei fester "
                    "Einsatzstelle unvollständig.",
                    place);
  });
  // Both limits are inclusive: 1 and 30 places pass, 0 and 31 raise 460.
  if (places < 1 || places > 30)
    ctx.add("F", "460",
            "@A1 Antrag #%s@: Für einen GME1 Antrag muss mindestens Eine und dürfen maximal 30 "
            "Beschäftigungsstellen angegen werden.");
  if (on_k_personal_a1(pa->gme1_fl_weitere_besch))
    ctx.add("W", "463",
            "Der @A1-Antrag #%s@ wird bei weiteren Beschäftigungen bei einem anderen Arbeitgeber "
            "oder einer selbstständigen Tätigkeit im Antragszeitraum abgelehnt werden.");
  // Reads the same e_ insurance fields as a posting, but passes false, so groups 109 and 110 are
  // compared with the master record as well.
  a1_insurer(&ctx, pa, pp, false);
  return 0;
}

int ke_xml_k_personal_a1(xml2_list **msgs, const l_xml2_el_personal *pp, const l_xml2_el_firma *pf,
                         const char *path, int year, int mo, unsigned flags) {
  TEV_ASSERT(msgs && pp);
  for (xml2_list *lp = pp->a1_antrag_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *pa = static_cast<l_xml2_el_a1_antrag *>(lp->v);
    // Either flag is enough to leave an application out, and then no message at all is added for
    // it.
    if (on_k_personal_a1(pa->fl_send) || on_k_personal_a1(pa->fl_storno)) continue;
    int rc;
    // Set beside each call, so that the error line below can name the checker that failed.
    const char *callee;
    if (tev_str_coll(pa->type, "e") == 0) {
      rc = ke_xml_k_personal_a1_e(msgs, pa, pp, pf, path, year, mo, flags);
      callee = "ke_xml_k_personal_a1_e";
    } else if (tev_str_coll(pa->type, "a") == 0) {
      rc = ke_xml_k_personal_a1_a(msgs, pa, pp, pf, path, year, mo, flags);
      callee = "ke_xml_k_personal_a1_a";
    } else if (tev_str_coll(pa->type, "gme1") == 0) {
      rc = ke_xml_k_personal_a1_gme1(msgs, pa, pp, pf, path, year, mo, flags);
      callee = "ke_xml_k_personal_a1_gme1";
    } else {
      // An application of a type this program does not know (an imported or
      // damaged record) is an error of that application alone: the other
      // applications and the rest of the employee's check still run.
      a1_ctx ctx(msgs, pa, path);
      // Written without a message id. A missing type is shown as an empty text between the quotes.
      ke_xml_k_msg_add(ctx.msgs, "F", nullptr, ctx.loc,
                       "@A1 Antrag #%s@: unbekannter Antragstyp '%s'.", ctx.seqnr.c_str(),
                       ke_xml_k_esc(pa->type ? pa->type : ""));
      continue;
    }
    if (rc) {
      // Adds a second line above the one the type checker pushed, so the stack shows the path of
      // the failure. The remaining applications are not checked, but messages already added stay
      // in the list.
      wd_err_push(-1, "%s: %s() fails", TEV_LOC, callee);
      return 1;
    }
  }
  return 0;
}
