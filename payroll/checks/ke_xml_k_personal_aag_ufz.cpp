// Refund applications and employment-ban / maternity wage types compared with
// the absence days of the month.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_k_la_attr.h"
#include "ke_xml_k_personal_erst.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "mx_common_misc.h"
#include "mx_const.h"
#include "mx_ufz.h"
#include "tev_coll.h"
#include "tev_mem.h"
#include "tev_num.h"

namespace {

// Compares the refund applications of an employee with the absence codes of one month, in both
// directions, and then the absence codes with the wage types. The first check walks the days to
// find absences without an application, then walks the applications to find days without the
// matching absence code. The second reduces days and wage types to yes/no marks and compares
// those. Both take the month's absence record, whose text holds one letter per day, and turn
// letters into ids through the constants table. They return 0 whether or not messages were added,
// and also when the month cannot be checked.
bool given_k_personal_aag_ufz(const char *text) { return text && *text; }
bool is_k_personal_aag_ufz(const char *text, const char *value) { return tev_str_coll(text, value) == 0; }

// Refund kinds: 1 continued pay in sickness, 2 employment ban, 3 maternity.
const char *kind_name(int kind) {
  switch (kind) {
    case 1:
      return "Lohnfortzahlung";
    case 2:
      return "Beschäftigungsverbot";
    case 3:
      return "Mutterschaftsgeld";
  }
  return "";
}

// Gives 0 for a kind it does not know. Callers rely on that: 0 matches no absence day and is
// skipped in the pass over the applications.
int kind_of(const char *art) {
  if (is_k_personal_aag_ufz(art, "1")) return 1;
  if (is_k_personal_aag_ufz(art, "2")) return 2;
  if (is_k_personal_aag_ufz(art, "3")) return 3;
  return 0;
}

// The absence id that each day of an application of this kind must carry.
int required_id(int kind) {
  switch (kind) {
    case 1:
      return MX_CONST_UFZ_ID_LFZ;
    case 2:
      return MX_CONST_UFZ_ID_BV;
    case 3:
      return MX_CONST_UFZ_ID_MUTTER;
  }
  return 0;
}

// Starts at zero, so a part that the split does not fill in reads as 0.
struct ymd {
  int day = 0, mo = 0, year = 0;
};
ymd split(const char *date) {
  ymd d;
  mx_common_date_split(date, &d.day, &d.mo, &d.year);
  return d;
}

// The refund entry covers day of (year, mo).
bool covers(const l_xml2_el_personal_erst *pe, int day, int year, int mo) {
  // Both ends are inclusive. For an entry from 20.01.2024 to 05.02.2024 and the day 3 February
  // 2024, the start holds because January lies before February, and the end holds because 3 <= 5;
  // 6 February would fail at the end.
  ymd f = split(pe->from), t = split(pe->to);
  bool start = (f.year == year && f.mo == mo && day >= f.day) || (f.year == year && f.mo < mo) ||
               f.year < year;
  bool end = (t.year == year && t.mo == mo && day <= t.day) || (t.year == year && t.mo > mo) ||
             t.year > year;
  return start && end;
}

bool covered(const l_xml2_el_personal *pp, int kind, int day, int year, int mo) {
  for (xml2_list *lp = pp->erst_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *pe = static_cast<const l_xml2_el_personal_erst *>(lp->v);
    // An entry needs both dates to cover anything, so one without an end date leaves its days
    // uncovered. One matching entry is enough; overlapping entries do no harm.
    if (kind_of(pe->art) == kind && given_k_personal_aag_ufz(pe->from) && given_k_personal_aag_ufz(pe->to) && covers(pe, day, year, mo))
      return true;
  }
  return false;
}

}  // namespace

int ke_xml_k_personal_aag_ufz(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                              const l_xml2_el_personal *pp, const char *path, int kind, int year,
                              int mo, const mx_const *pc, tev_el_estack *estack) {
  TEV_ASSERT(msgs && pf && pp && estack);
  // Outside these limits there is nothing to compare, and the check ends without a message. The
  // month must be in range before it is used for the day count.
  if (year < 2011 || !pc || mo < 1 || mo > 12) return 0;
  char loc[1024];
  ke_xml_k_locator(loc, path, "%s", "ERST_LIST:ERST");
  if (is_k_personal_aag_ufz(pf->kz_uml, "0")) {
    // For a company with this mark, the existence of any application is the whole check, whatever
    // its dates; the absence days are not looked at.
    if (pp->erst_list)
      ke_xml_k_msg_add(msgs, "F", "312", loc,
                       "Ein umlagebefreites Unternehmen darf keine @AAG-Erstattungsanträge@ "
                       "stellen.");
    return 0;
  }
  l_xml2_el_personal_ufz *pu = l_xml2_el_personal_ufz_find(pp->ufz_list, year, mo);
  // Without an absence record for the month neither direction is checked, so applications for that
  // month pass without a message too.
  if (!pu) return 0;
  const char *days = pu->days ? pu->days : "";
  int ncodes = (int)strlen(days);
  int ndays = mx_ufz_days_in_month(year, mo);
  // Sickness days then get no kind in the day loop, so they are never reported as lacking an
  // application.
  bool no_lfz = is_k_personal_aag_ufz(pf->kz_uml, "2") || is_k_personal_aag_ufz(pp->pgrp, "123");
  // Only an explicit "off" exempts the employee; another value counts as liable.
  bool liable = !is_k_personal_aag_ufz(pp->uml, "off");
  bool female = is_k_personal_aag_ufz(pp->sex, "W");
  bool ban_seen = false, mutter_seen = false;
  char ufz_loc[1024];
  ke_xml_k_locator(ufz_loc, path, "%s", "UFZ_LIST:UFZ");

  // Uncovered days of one kind and letter in a row.
  int run_kind = 0, run_first = 0, run_last = 0;
  // The letter is kept beside the kind, so that a run holds only days entered with the same
  // letter, even if two letters stand for the same kind.
  char run_code = 0;
  int last_reported = 0;
  // Reports the collected run, if there is one, and clears it. Calling it without an open run does
  // nothing, so the loop may call it freely. For an employee who is not liable the run is dropped
  // silently.
  auto close_run = [&]() {
    if (run_kind && liable) {
      char text[128];
      int n = snprintf(text, sizeof text, "Für die Fehlzeit '%s' ", kind_name(run_kind));
      // snprintf returns the length it would have needed, so n may exceed the buffer. Each further
      // write is made only while n is inside it, which keeps the remaining size positive and cuts
      // a long text short instead of overrunning.
      if (n >= 0 && n < (int)sizeof text) {
        // A run of one day is shown as a date, a longer one as a period: uncovered days 3 to 5 of
        // May 2024 give "03.05.2024-05.05.2024".
        if (run_first == run_last)
          n += snprintf(text + n, sizeof text - n, "am %02d.%02d.%04d", run_first, mo, year);
        else
          n += snprintf(text + n, sizeof text - n, "im Zeitraum %02d.%02d.%04d-%02d.%02d.%04d",
                        run_first, mo, year, run_last, mo, year);
      }
      if (n >= 0 && n < (int)sizeof text)
        snprintf(text + n, sizeof text - n, " wurde kein @Erstattungsantrag@ angelegt.");
      // The flag bit raises the message from a warning to an error. The finished text goes through
      // "%s", so it is not read as a format itself.
      ke_xml_k_msg_add(msgs, (flags & 0x1000000) ? "F" : "W", "310", loc, "%s", text);
    }
    run_kind = 0;
  };

  for (int day = 1; day <= ndays; ++day) {
    // The text may be shorter than the month. With 20 letters, day 21 reads as '.' with id 0
    // instead of reading past the end.
    char code = day <= ncodes ? days[day - 1] : '.';
    int id = day <= ncodes ? mx_ufz_aid2id(pc, code) : 0;
    int k = 0;
    if (id == MX_CONST_UFZ_ID_MUTTER)
      k = 3;
    else if (id == MX_CONST_UFZ_ID_LFZ && !no_lfz)
      k = 1;
    else if (id == MX_CONST_UFZ_ID_BV)
      k = 2;
    // Tests the id and comes before the coverage test, so the message appears whether or not an
    // application exists. The mark limits it to one per call.
    if (!female && id == MX_CONST_UFZ_ID_BV && !ban_seen) {
      ban_seen = true;
      ke_xml_k_msg_add(msgs, "F", "443", ufz_loc,
                       "Bei Personen männlichen Geschlechts, ist die @Fehlzeit '%s'@ unzulässig.",
                       "Beschäftigungsverbot");
    }
    if (!female && id == MX_CONST_UFZ_ID_MUTTER && !mutter_seen) {
      mutter_seen = true;
      ke_xml_k_msg_add(msgs, "F", "443", ufz_loc,
                       "Bei Personen männlichen Geschlechts, ist die @Fehlzeit '%s'@ unzulässig.",
                       "Mutterschaftsgeld");
    }
    if (k && !covered(pp, k, day, year, mo)) {
      // A change of letter ends the run even when the days are adjacent, so the two absences are
      // reported as separate periods.
      if (run_kind && code != run_code) close_run();
      if (!run_kind) {
        run_kind = k;
        run_code = code;
        run_first = day;
      }
      run_last = day;
      // Skips the code below, which is meant for days that are covered or have no kind.
      continue;
    }
    // A covered day or a day without a kind breaks the run. Days 3, 4 and 6 uncovered with 5
    // covered give two messages.
    close_run();
    // Reached with a kind only when an application covers the day. Sickness looks at the U1 flag,
    // the other two kinds at the U2 flag. A kind is not reported again while it stays the last one
    // reported.
    if (k && k != last_reported && !liable &&
        ((k == 1 && is_k_personal_aag_ufz(pp->fl_uml_bes_u1, "off")) || (k != 1 && is_k_personal_aag_ufz(pp->fl_uml_bes_u2, "off")))) {
      last_reported = k;
      ke_xml_k_msg_add(msgs, "F", "315", loc,
                       "Für einen nicht umlagepflichtigen Mitarbeiter darf kein "
                       "@Erstattungsantrag@ auf '%s' gestellt werden.Bitte korrigieren Sie.",
                       kind_name(k));
    }
  }
  // A run that lasts to the end of the month has no following day to close it.
  close_run();

  for (xml2_list *lp = pp->erst_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *pe = static_cast<const l_xml2_el_personal_erst *>(lp->v);
    // The period cannot be worked out without both dates.
    if (!given_k_personal_aag_ufz(pe->from) || !given_k_personal_aag_ufz(pe->to)) continue;
    int k = kind_of(pe->art);
    if (k == 1 && is_k_personal_aag_ufz(pf->kz_uml, "2")) {
      ke_xml_k_msg_add(msgs, "F", "313", loc,
                       "Ein Unternehmen, das nur U1-pflichtig ist, darf keine "
                       "@AAG-Erstattungsanträge@ für die Lohnfortzahlung stellen.");
      continue;
    }
    // Entries of an unknown kind are reported by the refund-entry check.
    if (!k) continue;
    ymd f = split(pe->from), t = split(pe->to);
    // Months become single numbers, so that they compare correctly across a change of year: May
    // 2024 is 2024 * 12 + 5 = 24293, December 2023 is 24288 and January 2024 is 24289.
    int period = year * 12 + mo, fp = f.year * 12 + f.mo, tp = t.year * 12 + t.mo;
    // An entry that starts after the month or ends before it has no day in it.
    if (fp > period || tp < period) continue;
    // Cuts the entry down to the checked month. For May 2024, an entry from 20.04.2024 to
    // 03.05.2024 starts in an earlier month, so first is 1, and ends in this one, so last is 3.
    int first = fp < period ? 1 : f.day;
    int last = tp > period ? ndays : t.day;
    // A day part below 1 ("00", "-9", letters) lies outside the day codes as
    // one beyond them does.
    for (int day = first; day <= last; ++day) {
      // The range test must come before the array access, since the day is taken from the entry's
      // dates and may lie outside the text.
      int id = day >= 1 && day <= ncodes ? mx_ufz_aid2id(pc, days[day - 1]) : -1;
      if (id != required_id(k)) {
        ke_xml_k_msg_add(msgs, "F", "311", ufz_loc,
                         "Die @Fehlzeiten@ für den Erstattungsantrag '%s' (Zeitraum %s-%s) sind "
                         "nicht vollständig eingetragen.",
                         kind_name(k), ke_xml_k_esc(pe->from), ke_xml_k_esc(pe->to));
        // One message per entry is enough, as it names the whole period and not the day.
        break;
      }
    }
  }
  return 0;
}

int ke_xml_k_personal_bv_mg_la(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                               const l_xml2_el_personal *pp, const char *path, int kind, int year,
                               int mo, const ke_xml_def_la *def_la, const mx_const *pc,
                               tev_el_estack *estack) {
  TEV_ASSERT(msgs && pf && pp && estack);
  // Companies with mark "0" are left out here without a message; the check of the applications
  // reports them.
  if (year < 2011 || !pc || is_k_personal_aag_ufz(pf->kz_uml, "0")) return 0;
  l_xml2_el_personal_ufz *pu = l_xml2_el_personal_ufz_find(pp->ufz_list, year, mo);
  if (!pu) return 0;
  // One buffer serves all messages and is refilled before each group, so a message must be added
  // before the next locator is built.
  char loc[1024];
  bool mutter_day = false, ban_day = false;
  for (const char *c = pu->days ? pu->days : ""; *c; ++c) {
    int id = mx_ufz_aid2id(pc, *c);
    if (id == MX_CONST_UFZ_ID_MUTTER) mutter_day = true;
    if (id == MX_CONST_UFZ_ID_BV) ban_day = true;
  }
  bool ban_la = false, msgz_la = false;
  for (xml2_list *lp = pp->la2_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *pl = static_cast<l_xml2_el_personal_la2 *>(lp->v);
    if (!l_xml2_el_personal_la2_is_valid(pp->la2_list, pl, year, mo)) continue;
    // Wage types without an amount or with zero do not count as present.
    if (!given_k_personal_aag_ufz(pl->betrag) || tev_dbl_equal(atof(pl->betrag), 0.0)) continue;
    uint64_t attr = 0;
    if (!ke_xml_k_la_attr(atoi(pl->la ? pl->la : ""), pf, def_la, &attr, nullptr, nullptr, nullptr,
                          nullptr)) {
      ke_xml_k_locator(loc, path, "LA2_LIST:LA#%s", pl->la ? pl->la : "");
      ke_xml_k_msg_add(msgs, "A", "127", loc, "die @Fix-Lohnart@ %s ist undefiniert",
                       ke_xml_k_esc(pl->la));
      // An undefined wage type ends the whole check, because its attributes are unknown and the
      // comparisons below could then report a wage type as lacking.
      return 0;
    }
    if (attr & KE_K_LA_BV) ban_la = true;
    if (attr & KE_K_LA_MUTTERSCHAFT) msgz_la = true;
  }
  for (xml2_list *lp = pp->ums_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *pu2 = static_cast<l_xml2_el_personal_ums *>(lp->v);
    int la = atoi(pu2->la ? pu2->la : "");
    uint64_t attr = 0;
    // Entries of this list count whatever their amount; unlike the fixed wage types above, they
    // are not filtered by validity or amount.
    if (!ke_xml_k_la_attr(la, pf, def_la, &attr, nullptr, nullptr, nullptr, nullptr)) {
      ke_xml_k_locator(loc, path, "UMS_LIST:UMS#%s", pu2->la ? pu2->la : "");
      ke_xml_k_msg_add(msgs, "A", "127", loc, "Lohnart %03d undefiniert", la);
      return 0;
    }
    if (attr & KE_K_LA_BV) ban_la = true;
    if (attr & KE_K_LA_MUTTERSCHAFT) msgz_la = true;
  }
  ke_xml_k_locator(loc, path, "%s", "UFZ_LIST:UFZ");
  if (ban_la && !ban_day)
    ke_xml_k_msg_add(msgs, "F", "326", loc,
                     "Es wurde eine Beschäftigungsverbots-Lohnart gefunden ohne das eine "
                     "@Fehlzeit Beschäftigungsverbot@ eingetragen wurde.");
  // The reverse of 326, applied to years before 2012 only.
  if (ban_day && !ban_la && year < 2012)
    ke_xml_k_msg_add(msgs, "F", "327", loc,
                     "Es wurde eine @Fehlzeit Beschäftigungsverbot@ eingetragen ohne das eine "
                     "Lohnart Beschäftigungsverbot vorhanden ist.");
  if (msgz_la && !mutter_day)
    ke_xml_k_msg_add(msgs, "F", "328", loc,
                     "Es wurde eine Mutterschaftsgeld-Zuschuss-Lohnart gefunden ohne das eine "
                     "@Fehlzeit Mutterschutzfrist@ eingetragen wurde.");
  // A maternity day without the wage type matters only if the employee has a daily rate other than
  // zero, as otherwise no supplement is expected.
  if (mutter_day && !msgz_la && given_k_personal_aag_ufz(pp->msgz_t_satz) &&
      !tev_dbl_equal(atof(pp->msgz_t_satz), 0.0))
    ke_xml_k_msg_add(msgs, "W", "329", loc,
                     "Es wurde eine @Fehlzeit Mutterschutzfrist@ eingetragen ohne das eine "
                     "Lohnart \"Zuschuss zum Mutterschaftsgeld\" vorhanden ist.");
  // The next message concerns the wage entries, so the locator is moved away from the absence
  // record.
  ke_xml_k_locator(loc, path, "%s", "UMS_LIST:UMS");
  for (xml2_list *lp = pp->erst_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *pe = static_cast<const l_xml2_el_personal_erst *>(lp->v);
    // Repeated for each maternity application in the list, whatever its period, because the dates
    // are not read here.
    if (is_k_personal_aag_ufz(pe->art, "3") && !msgz_la)
      ke_xml_k_msg_add(msgs, "F", "345", loc,
                       "Es wurde ein @Antrag Erstattung Mutterschaftsgeld@ eingetragen ohne das "
                       "eine Lohnart \"Zuschuss zum Mutterschaftsgeld\" vorhanden ist.");
  }
  return 0;
}
