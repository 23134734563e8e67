// The carry-forward values of an employee taken over during the year, checked
// against the contribution ceilings, the entry date and each other.

#include "ke_xml_k_personal_vw.h"

#include <cstdlib>
#include <cstring>

#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_k_vj_const.h"
#include "ke_xml_personal.h"
#include "mx_common_misc.h"
#include "mx_const.h"
#include "mx_const_access.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_num.h"

namespace {

// Null and empty text both count as not entered, while "0" counts as entered. Several checks below
// depend on that difference.
bool given_k_personal_vw(const char *text) { return text && *text; }
// A value not entered counts as 0 here, so callers that must tell the two apart test
// given_k_personal_vw() first.
double num_k_personal_vw(const char *text) { return given_k_personal_vw(text) ? atof(text) : 0.0; }
// True also implies that the text is not null, so a field that passed this test can go straight to
// atof().
bool nonzero_k_personal_vw(const char *text) { return given_k_personal_vw(text) && !tev_dbl_equal(atof(text), 0.0); }
// Strictly greater, with values that tev_dbl_equal() takes as equal left out, so that
// floating-point noise on a gross exactly at its limit raises no message.
bool above(double a, double b) { return a > b && !tev_dbl_equal(a, b); }
const char *txt(const char *text) { return text ? text : ""; }

// Bundles the message list with the locator that the messages of one call share. add() escapes
// both values and fixes the type to "F"; messages that need a number, a label or a third value
// call ke_xml_k_msg_add() directly and must escape entered text themselves.
struct vw_ctx {
  xml2_list **msgs;
  char loc[1024];
  void add(const char *id, const char *fmt, const char *a = "", const char *b = "") {
    ke_xml_k_msg_add(msgs, "F", id, loc, fmt, ke_xml_k_esc(a), ke_xml_k_esc(b));
  }
};

// Ceilings of one year: health/care and pension/unemployment, per day.
struct ceilings {
  double kvpv = 0, rvav = 0;
};

// The limits of one day, on the basis of 12 months of 30 days. A yearly ceiling of 36000 becomes
// 100 a day, so 30 entered days allow a gross of 3000. When bula_name is not in this year's list,
// rvav stays 0 and any positive RV or AV gross lies above the limit.
ceilings ceilings_of(const mx_const *pc, const char *bula_name) {
  ceilings c;
  c.kvpv = pc->bbg_kvpv / 360.0;
  if (const mx_const_bula *pb = mx_const_bula_lookup_name(pc->bula_list, bula_name))
    c.rvav = mx_const_bbg_rvav(pc, pb) / 360.0;
  return c;
}

}  // namespace

// Findings go to msgs and do not change the result: 0 is returned with or without messages, and 1
// only when the previous year's constants cannot be had. Up to the last check all messages carry
// the locator VW.
int ke_xml_k_personal_vw(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                         const l_xml2_el_personal *pp, const char *path, int year, int mo,
                         const mx_const *pc, tev_el_estack *estack) {
  TEV_ASSERT(msgs && pp && estack);
  // Without constants or without a carry-forward record there is nothing to compare, which is no
  // error.
  if (year <= 2008 || !pc || !pp->vw) return 0;
  const l_xml2_el_personal_vw *vw = pp->vw;
  vw_ctx ctx{msgs, {}};
  ke_xml_k_locator(ctx.loc, path, "%s", "VW");

  // The first name entered wins: the employee's bula_kvpv, then the employee's bula, then that of
  // the company. pf may be null, and then the name may end up null too.
  const char *bula_name = given_k_personal_vw(pp->bula_kvpv) ? pp->bula_kvpv
                          : given_k_personal_vw(pp->bula)    ? pp->bula
                          : pf                 ? pf->bula
                                               : nullptr;
  // A null here, from a missing or unknown name, skips the whole block of ceiling, tax and month
  // checks; the absence, letter and short-time-work checks further down still run.
  const mx_const_bula *bula =
      given_k_personal_vw(bula_name) ? mx_const_bula_lookup_name(pc->bula_list, bula_name) : nullptr;
  int e_day = 0, e_mo = 0, e_year = 0;
  mx_common_date_split(pp->edat, &e_day, &e_mo, &e_year);
  // The 0 for a missing month is never compared, because both places that use vw_mo first require
  // vw->mo to be entered.
  int vw_mo = given_k_personal_vw(vw->mo) ? atoi(vw->mo) : 0;

  if (bula && given_k_personal_vw(vw->mo)) {
    // The constants belong to the cache of this thread and must not be freed here. They are
    // fetched before the first message is added, so a failure leaves msgs as it was.
    const mx_const *vj = ke_xml_k_vj_const(year - 1, estack);
    if (!vj) {
      // Adds the caller's place to the line that ke_xml_k_vj_const() has already pushed.
      tev_err_push(estack, -1, "%s: ke_xml_k_vj_const() fails", TEV_LOC);
      return 1;
    }
    // The same name is looked up in each year's own list, so this year's gross is measured by this
    // year's ceilings and the previous year's gross by those of the previous year.
    ceilings cur = ceilings_of(pc, bula_name), prev = ceilings_of(vj, bula_name);

    // Days of this year.
    int max_days = e_year == year ? 30 * vw_mo - ((e_mo - 1) * 30 + e_day - 1) + 1 : 30 * vw_mo;
    // All five counts share the one limit max_days, and each count above it gets its own message.
    const struct {
      const char *value, *name;
    } days[] = {{vw->lj_st_tage, "Steuertage"},
                {vw->lj_kv_tage, "KV-Tage"},
                {vw->lj_pv_tage, "PV-Tage"},
                {vw->lj_rv_tage, "RV-Tage"},
                {vw->lj_av_tage, "AV-Tage"}};
    // Only days that are entered are compared: an entry late in the year
    // makes the possible days negative, which says nothing about values left
    // empty (the entry month itself is checked below).
    for (const auto &d : days)
      if (given_k_personal_vw(d.value) && above(num_k_personal_vw(d.value), max_days))
        ke_xml_k_msg_add(ctx.msgs, "F", "194", ctx.loc,
                         "Der @Vortragswert %s laufendes Jahr@ (%s) liegt über dem maximal "
                         "möglichen Wert abgeleitet aus dem Eintrittsdatum und dem "
                         "Pauschalansatz von 30 Tagen je Monat.",
                         d.name, ke_xml_k_esc(d.value));

    // Gross of this year against the ceiling of the days entered.
    const struct {
      // Each branch is measured by its own days, so KV and PV share a daily ceiling but may have
      // different limits.
      const char *gross, *days, *name;
      double daily;
    } grosses[] = {{vw->lj_kv_br, vw->lj_kv_tage, "KV-Brutto", cur.kvpv},
                   {vw->lj_pv_br, vw->lj_pv_tage, "PV-Brutto", cur.kvpv},
                   {vw->lj_rv_br, vw->lj_rv_tage, "RV-Brutto", cur.rvav},
                   {vw->lj_av_br, vw->lj_av_tage, "AV-Brutto", cur.rvav}};
    for (const auto &g : grosses) {
      // Without entered days the limit is 0, so any positive gross is reported. With a daily
      // ceiling of 100 and 45 days the limit is 4500.00; it is rounded to cents like the amounts
      // it is compared with.
      double limit = given_k_personal_vw(g.days) ? tev_dbl_round(2, g.daily * atof(g.days)) : 0.0;
      if (!above(num_k_personal_vw(g.gross), limit)) continue;
      // The RV row is recognised by its field pointer; only its message states the gross and the
      // limit as amounts.
      if (g.gross == vw->lj_rv_br)
        ke_xml_k_msg_add(ctx.msgs, "F", "193", ctx.loc,
                         "Der @Vortragswert RV-Brutto laufendes Jahr@ (%s) liegt über der "
                         "anteiligen Beitragsbemessungsgrenze für %s Versicherungstage (%s).",
                         ke_xml_k_amount(num_k_personal_vw(g.gross)), ke_xml_k_esc(g.days),
                         ke_xml_k_amount(limit));
      else
        ke_xml_k_msg_add(ctx.msgs, "F", "193", ctx.loc,
                         "Der @Vortragswert %s laufendes Jahr@ liegt über der anteiligen "
                         "Beitragsbemessungsgrenze für %s Versicherungstage.",
                         g.name, ke_xml_k_esc(g.days));
    }

    // Tax gross and the taxes on it.
    const char *sv_gross[] = {vw->lj_kv_br, vw->lj_rv_br, vw->lj_av_br, vw->lj_pv_br};
    // With a tax gross entered, no insurance gross may exceed it unless lj_kugmut is non-zero. For
    // a tax gross of 1000 a KV gross of 1200 gives one message, however many of the four are too
    // high.
    if (given_k_personal_vw(vw->lj_st_br)) {
      bool over = false;
      for (const char *g : sv_gross) over = over || above(num_k_personal_vw(g), atof(vw->lj_st_br));
      if (over && !nonzero_k_personal_vw(vw->lj_kugmut))
        ctx.add("204",
                "@Vortragswert(e) SV-Brutto laufendes Jahr@ liegt/liegen über dem Steuerbrutto "
                "von %s Euro.",
                vw->lj_st_br);
    } else if (tev_str_coll(pp->stkl, "0") != 0) {
      // Reached when no tax gross is entered and the employee's tax class is not "0"; with class
      // "0" its absence is accepted. A single positive insurance gross is enough for the message.
      bool any = false;
      for (const char *g : sv_gross) any = any || above(num_k_personal_vw(g), 0.0);
      if (any)
        ctx.add("204",
                "@Vortragswerte SV-Brutto laufendes Jahr@ sind angegeben, es ist aber kein "
                "Steuerbrutto eingetragen.");
    }
    // Tax on a one-fifth payment needs the payment itself; an entered "0" counts as no payment.
    if ((nonzero_k_personal_vw(vw->lj_abfjub_lst) || nonzero_k_personal_vw(vw->lj_abfjub_solz) || nonzero_k_personal_vw(vw->lj_abfjub_kst)) &&
        !nonzero_k_personal_vw(vw->lj_abfjub))
      ctx.add("205",
              "In den Vortragswerten wurden Lohnsteuer, Soli-Zuschlag und/oder Kirchensteuer für "
              "einen nach @1/5 Regelung@ besteuerten Bezug eingegeben, ohne diesen Bezug "
              "anzugeben.");
    // The order of the tests matters: atof() reads lj_st_br only after it is known to be entered.
    if (nonzero_k_personal_vw(vw->lj_so_bez) &&
        (!given_k_personal_vw(vw->lj_st_br) || above(atof(vw->lj_so_bez), atof(vw->lj_st_br))))
      ctx.add("206",
              "Vortragswerte: Das @Steuerbrutto@ (%s) darf nicht kleiner als die sonstigen "
              "Bezüge (%s) sein.",
              txt(vw->lj_st_br), vw->lj_so_bez);
    // From here each amount is held against the one it is derived from: wage tax against the tax
    // gross, then church tax and solidarity surcharge against the wage tax. Each pair gives one
    // message at most, either for a missing base or for a base that is too small.
    if (nonzero_k_personal_vw(vw->lj_lst)) {
      if (!given_k_personal_vw(vw->lj_st_br))
        ctx.add("207",
                "Vortragswerte: Bei @eingetragener Lohnsteuer@ (%s) wurde kein Steuerbrutto "
                "angegeben.",
                vw->lj_lst);
      else if (above(atof(vw->lj_lst), atof(vw->lj_st_br)))
        ctx.add("207",
                "Vortragswerte: Die @Lohnsteuer@ (%s) darf nicht grösser als das Steuerbrutto "
                "(%s) sein.",
                vw->lj_lst, vw->lj_st_br);
    }
    // A wage tax entered as "0.00" is present, so a church tax of 5 is reported as greater than
    // the wage tax, not as lacking one.
    if (nonzero_k_personal_vw(vw->lj_kst)) {
      if (!given_k_personal_vw(vw->lj_lst))
        ctx.add("208",
                "Vortragswerte: Bei @eingetragener Kirchensteuer@ (%s) wurde keine Lohnsteuer "
                "angegeben.",
                vw->lj_kst);
      else if (above(atof(vw->lj_kst), atof(vw->lj_lst)))
        ctx.add("208",
                "Vortragswerte: Die @Kirchensteuer@ (%s) darf nicht grösser als die Lohnsteuer "
                "(%s) sein.",
                vw->lj_kst, vw->lj_lst);
    }
    // Follows the church tax check, independently of it, so one missing wage tax can give both 208
    // and 209.
    if (nonzero_k_personal_vw(vw->lj_solz)) {
      if (!given_k_personal_vw(vw->lj_lst))
        ctx.add("209",
                "Vortragswerte: Bei @eingetragenem Soli-Zuschlag@ (%s) wurde keine Lohnsteuer "
                "angegeben.",
                vw->lj_solz);
      else if (above(atof(vw->lj_solz), atof(vw->lj_lst)))
        ctx.add("209",
                "Vortragswerte: Der @Soli-Zuschlag@ (%s) darf nicht grösser als die Lohnsteuer "
                "(%s) sein.",
                vw->lj_solz, vw->lj_lst);
    }

    // The previous year.
    int vj_max = e_year >= year       ? 0
                 : e_year == year - 1 ? 360 - ((e_mo - 1) * 30 + e_day - 1) + 1
                                      : 360;
    // An entry in this year or later has made vj_max 0, so no positive previous-year days or gross
    // pass for such an employee.
    const struct {
      const char *days, *gross, *name;
      double daily;
    } vj_values[] = {{vw->kv_tage, vw->kv_br, "KV", prev.kvpv},
                     {vw->rv_tage, vw->rv_br, "RV", prev.rvav},
                     {vw->av_tage, vw->av_br, "AV", prev.rvav},
                     {vw->pv_tage, vw->pv_br, "PV", prev.kvpv}};
    for (const auto &v : vj_values) {
      double d = num_k_personal_vw(v.days);
      if (above(d, vj_max)) {
        ke_xml_k_msg_add(ctx.msgs, "F", "210", ctx.loc,
                         "Der @Vortragswert Vorjahres-%s-Tage@ (%s) liegt über dem maximal "
                         "möglichen Wert abgeleitet aus dem Eintrittsdatum und dem "
                         "Pauschalansatz von 30 Tagen je Monat.",
                         v.name, ke_xml_k_esc(v.days));
        // The gross is then measured by the possible days, not by the excessive ones entered. With
        // vj_max 0, 30 KV days and a gross of 100 give 210 and, because the limit falls to 0, 211
        // as well.
        d = vj_max;
      }
      // Missing days count as 0 here too, so a positive gross without days is reported.
      if (above(num_k_personal_vw(v.gross), tev_dbl_round(2, v.daily * d)))
        ke_xml_k_msg_add(ctx.msgs, "F", "211", ctx.loc,
                         "Der @Vortragswert Vorjahres-%s-Brutto@ (%s) liegt über der anteiligen "
                         "Beitragsbemessungsgrenze für die möglichen Versicherungstage.",
                         v.name, ke_xml_k_esc(v.gross));
    }

    // Tax classes by month.
    bool marked[13] = {};
    double stkl_sum = 0;
    for (xml2_list *lp = vw->stamm_list; lp; lp = lp->next) {
      TEV_ASSERT(lp->v);
      auto *ps = static_cast<const l_xml2_el_personal_vw_stamm *>(lp->v);
      // The list also holds other kinds of entries; only tax classes take part in the sum and the
      // months.
      if (tev_str_coll(ps->type, "stkl") != 0) continue;
      // Added before the range is tested, so a class with a refused range still counts when 214
      // asks whether any class other than 0 was entered.
      stkl_sum += num_k_personal_vw(ps->val);
      int from = given_k_personal_vw(ps->mo_from) ? atoi(ps->mo_from) : 0;
      int to = given_k_personal_vw(ps->mo_to) ? atoi(ps->mo_to) : 0;
      // A range reversed or outside the months of a year is refused before
      // any month is marked.
      if (to < from || from < 0 || to > 12) {
        ctx.add("212", "Der @Vortragswert Monat von@ (%s) liegt nicht vor Monat bis (%s).",
                txt(ps->mo_from), txt(ps->mo_to));
        continue;
      }
      for (int m = from; m <= to; ++m) {
        // Ranges include both ends, so 1 to 6 and 6 to 12 collide in month 6 and give one message.
        // A third range over the same month gives another.
        if (marked[m])
          ke_xml_k_msg_add(ctx.msgs, "F", "213", ctx.loc,
                           "In den @Vortragswerten Steuerklassen@ wurde der Monat %i mit zwei "
                           "Steuerklassen belegt.",
                           m);
        marked[m] = true;
      }
    }
    // The sum is 0 when the list has no tax class or only zeros. Together with the employee's own
    // class "0" this means class 0 throughout, where a positive tax gross contradicts it.
    if (tev_dbl_equal(stkl_sum, 0.0) && tev_str_coll(pp->stkl, "0") == 0 &&
        above(num_k_personal_vw(vw->lj_st_br), 0.0))
      ctx.add("214", "Bei durchgängiger Steuerklasse '0' wurde ein @Steuerbrutto@ (%s) angegeben.",
              vw->lj_st_br);
    // Carried values up to month 5 cannot belong to an entry in month 6 of the same year; the
    // entry month itself is allowed.
    if (e_year == year && vw_mo < e_mo)
      ctx.add("215",
              "Das Eintrittsdatum (%s) muss vor oder in dem Monat der @Vortragswerte@ "
              "einschliesslich Monat %s sein.",
              txt(pp->edat), vw->mo);
  }

  // Open absence and its begin date.
  bool ofz = given_k_personal_vw(vw->lj_ofz) && tev_str_coll(vw->lj_ofz, "00") != 0;
  // Reports when exactly one of the two is set. "00" stands for no open absence, so "00" alone
  // passes, while "00" with a begin date is reported.
  if ((ofz && !given_k_personal_vw(vw->lj_ofz_ab)) || (given_k_personal_vw(vw->lj_ofz_ab) && !ofz))
    ctx.add("217",
            "@Offene Fehlzeiten@ (%s) und deren Beginndatum (%s) können nur gemeinsam gesetzt "
            "werden, einer der beiden Werte allein reicht nicht.",
            txt(vw->lj_ofz), txt(vw->lj_ofz_ab));
  // Goes on after a letter that is not allowed, so "BXY" gives two messages, for X and for Y.
  // Lower-case letters are refused as well.
  for (const char *c = txt(vw->lj_grobst); *c; ++c) {
    // strchr() would also find the terminating zero, but the loop ends before *c can be one.
    if (strchr("BFSU", *c)) continue;
    // ke_xml_k_esc() is given text elsewhere, so the single letter needs its own terminated
    // string.
    const char letter[2] = {*c, '\0'};
    ke_xml_k_msg_add(ctx.msgs, "F", "218", ctx.loc,
                     "Bei den angegebenen @Grossbuchstaben@ wurde ein für dieses Jahr "
                     "unzulässiges Merkmal ('%s') eingetragen.",
                     ke_xml_k_esc(letter));
  }

  // Months with short-time-work benefit (2020 only).
  if (year == 2020 && given_k_personal_vw(vw->lj_kug_bm) && given_k_personal_vw(vw->mo) && given_k_personal_vw(pp->edat)) {
    // Counts the months from March, or from a later entry in 2020, up to vw_mo inclusive. Values
    // up to month 5 allow 5 - 2 = 3 months, but 5 - 4 + 1 = 2 after an entry in April.
    int possible = (e_year == 2020 && e_mo >= 3) ? vw_mo - e_mo + 1 : vw_mo - 2;
    // Overwrites the shared locator, so a check that should report under VW has to stand before
    // this line.
    ke_xml_k_locator(ctx.loc, path, "%s", "LJ_KUG_BM");
    if (possible > 0) {
      if (atoi(vw->lj_kug_bm) > possible)
        ke_xml_k_msg_add(ctx.msgs, "F", "392", ctx.loc,
                         "Die Anzahl der @Monate mit KUG Bezug@ %sdarf maximal %d sein.",
                         "(ab 03/2020) ", possible);
    } else {
      ke_xml_k_msg_add(ctx.msgs, "F", "392", ctx.loc,
                       "Es können keine @KUG-Bezugsmonate@ vorhanden sein.");
    }
  }
  return 0;
}
