// Absence codes of the month against the insurance and the short-time-work
// hours, and continued pay in the first weeks of employment.

#include <cstdlib>
#include <cstring>

#include "ke_xml_k.h"
#include "ke_xml_k_link.h"
#include "ke_xml_k_personal.h"
#include "ke_xml_k_personal_vw.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "mx_common_misc.h"
#include "mx_const.h"
#include "mx_ufz.h"
#include "tev_coll.h"
#include "tev_mem.h"
#include "tev_num.h"
#include "tev_str.h"

namespace {

bool given_k_personal_ufz(const char *text) { return text && *text; }
// Text that is missing, empty or does not start with a number counts as zero, so callers need no
// null test of their own.
bool nonzero(const char *text) { return given_k_personal_ufz(text) && !tev_dbl_equal(atof(text), 0.0); }

// Days since 1 March of year 0 of the proleptic Gregorian calendar: whole
// days between two dates are the difference of their numbers.
long day_number(int year, int mo, int day) {
  // January and February are counted as months 13 and 14 of the year before. The leap day then
  // falls at the very end of the counted year, and the month term below needs no leap-year case.
  if (mo <= 2) {
    year -= 1;
    mo += 12;
  }
  // 29.02.2024 becomes year 2023, month 14 and gives 739251; 01.03.2024 gives 739252, so the two
  // are one day apart as they should be. The number serves for differences, not as a date.
  return 365L * year + year / 4 - year / 100 + year / 400 + (153 * (mo - 3) + 2) / 5 + day;
}

}  // namespace

int ke_xml_k_personal_ufz(xml2_list **msgs, unsigned flags, const l_xml2_el_personal *pp,
                          const char *path, int year, int mo, const mx_const *pc,
                          tev_el_estack *estack) {
  TEV_ASSERT(msgs && pp && estack);
  if (!pc) return 0;
  char loc[1024];
  ke_xml_k_locator(loc, path, "%s", "UFZ_LIST:UFZ");
  // Absences of an earlier release or of an import may hold fewer day codes
  // than their month has: the days cannot be counted until they are whole.
  int sy = 0, sm = 0, codes = 0, days = 0;
  // This runs before the person-group exit below, so incomplete absences are reported for group
  // 999 as well.
  if (ke_xml_k_personal_days_short(pp, year, mo, &sy, &sm, &codes, &days))
    ke_xml_k_msg_add(msgs, "F", "557", loc,
                     "Die @Fehlzeiten@ des Monats %02d/%04d sind unvollständig: für %d von %d "
                     "Tagen ist eine Angabe vorhanden. Die Steuer- und Sozialversicherungstage "
                     "können so nicht gezählt werden.",
                     sm, sy, codes, days);
  // Three characters are compared, so a longer text that begins with 999 leaves here too.
  if (tev_str_ncmp_nocase(pp->pgrp, "999", 3) == 0) return 0;
  l_xml2_el_personal_ufz *pu = l_xml2_el_personal_ufz_find(pp->ufz_list, year, mo);
  if (!pu) return 0;
  bool kug_krank = false;
  // A missing insurance text does not count as public insurance, so it raises no message 223.
  bool public_kv = given_k_personal_ufz(pp->kv) && tev_str_coll(pp->kv, "Erstattung private Krankenvers.") != 0;
  for (const char *c = pu->days ? pu->days : ""; *c; ++c) {
    int id = mx_ufz_aid2id(pc, *c);
    // The test sits inside the day loop, so a month with three such days adds the message three
    // times.
    if (id == MX_CONST_UFZ_ID_KG_PRIV && public_kv)
      ke_xml_k_msg_add(msgs, "F", "223", loc,
                       "Die @Fehlzeit 'privat Krankenversichert ohne Krankentagegeld'@ kann nur "
                       "bei privat versicherten Arbeitnehmern verwendet werden.");
    if (id == MX_CONST_UFZ_ID_KUG_KRANK) kug_krank = true;
  }
  // The absence code without sick hours is an error, while the reverse case below is a warning.
  // Hours of "0" count as not given.
  if (kug_krank && !nonzero(pp->kug_std_krank)) {
    char field[1024];
    ke_xml_k_locator(field, path, "%s", "KUG_STD_KRANK");
    ke_xml_k_msg_add(msgs, "F", "248", field,
                     "Bei der Angabe der Fehlzeit 'KUG/WAG krank' müssen auch @'KUG "
                     "Krankstunden'@ angegeben sein.");
  }
  if (!kug_krank && nonzero(pp->kug_std_krank))
    ke_xml_k_msg_add(msgs, "W", "247", loc,
                     "Bei der Eingabe von 'KUG Krankstunden' muss auch eine @Fehlzeit@ 'KUG/WAG "
                     "krank' angegeben werden, wenn an den entsprechenden Tagen 100%% KUG "
                     "beantragt wurde.");
  // Holiday hours must be covered by the lost hours: 16 lost and 8 holiday hours pass, 8 and 8
  // pass through the tolerant comparison, 4 and 8 are reported. Missing lost hours are reported
  // too.
  if (nonzero(pp->kug_std_ft) &&
      (!given_k_personal_ufz(pp->kug_std) || (atof(pp->kug_std) < atof(pp->kug_std_ft) &&
                               !tev_dbl_equal(atof(pp->kug_std), atof(pp->kug_std_ft))))) {
    char field[1024], href[1024], link[1024];
    ke_xml_k_locator(field, path, "%s", "KUG_STD_FT");
    ke_xml_k_locator(href, path, "%s", "KUG_STD");
    ke_xml_k_link(link, sizeof link, "KUG Ausfallstunden", href);
    ke_xml_k_msg_add(msgs, "F", "384", field,
                     "Bei Angabe von @'Feiertagsstunden in Höhe von KUG'@ muss der Wert kleiner "
                     "oder gleich der Anzahl der '%s' sein.",
                     link);
  }
  return 0;
}

// Returns 1 when a continued-pay code lies within the first 28 days of employment, as far as they
// reach into this month. It returns 0 when there is none and also when the data do not permit the
// test.
int ke_xml_k_personal_lfz_first_weeks(const l_xml2_el_personal *pp, int year, int mo,
                                      const mx_const *pc) {
  TEV_ASSERT(pp);
  if (!pc || mo < 1 || mo > 12) return 0;
  l_xml2_el_personal_ufz *pu = l_xml2_el_personal_ufz_find(pp->ufz_list, year, mo);
  if (!pu || tev_str_ncmp_nocase(pp->pgrp, "999", 3) == 0) return 0;
  // A re-entry date takes precedence over the original entry, so the 28 days start again with it.
  const char *entry = given_k_personal_ufz(pp->redat) ? pp->redat : pp->edat;
  if (!given_k_personal_ufz(entry)) return 0;
  int e_day = 0, e_mo = 0, e_year = 0;
  mx_common_date_split(entry, &e_day, &e_mo, &e_year);
  // An entry in the previous year must stay in, because one in December can still reach into
  // January. The month test also keeps day_number within the months its formula covers.
  if (e_year + 1 < year || e_mo < 1 || e_mo > 12) return 0;
  long distance = day_number(year, mo, 1) - day_number(e_year, e_mo, e_day);
  int scan = 0;
  // Entry on the 1st gives 28 days to scan; entry on the 5th would give 32 and is capped at 31.
  // For an entry on 20 March and the month of April the distance is 12, so days 1 to 16 are
  // scanned, and 16 April is the 28th day of employment.
  if (distance <= 0)
    scan = e_day + 27 > 31 ? 31 : e_day + 27;
  else if (distance <= 27)
    scan = (int)(28 - distance);
  const char *days = pu->days ? pu->days : "";
  // The end of the day text also ends the scan, so a text with fewer codes than scan is not read
  // beyond its end.
  for (int day = 1; day <= scan && days[day - 1]; ++day) {
    int id = mx_ufz_aid2id(pc, days[day - 1]);
    if (id == MX_CONST_UFZ_ID_LFZ || id == MX_CONST_UFZ_ID_LFZ_HALB) return 1;
  }
  return 0;
}
