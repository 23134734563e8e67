// The unemployment-insurance key against the employee's age and the statutory
// retirement age.

#include "ke_xml_k.h"
#include "ke_xml_k_personal.h"
#include "ke_xml_k_personal_erst.h"
#include "ke_xml_personal.h"
#include "mx_common_misc.h"
#include "tev_coll.h"
#include "tev_mem.h"
#include "tev_str.h"

namespace {

// A null pointer and an empty text both count as "not given", so callers need no separate null
// test.
bool given_k_personal_alter(const char *text) { return text && *text; }
bool is_k_personal_alter(const char *text, const char *value) { return tev_str_coll(text, value) == 0; }

// The record's key is matched against these texts, and the same constants are printed in the
// findings. Changing one alters both what is matched and what the user reads.
const char *const kAvFull = "Arbeitslosenversicherung";
const char *const kAvHalf = "1/2 Arbeitslosenversicherung";
const char *const kAvNone = "kein Beitrag";

}  // namespace

// Works out the age for (year, mo), lets ke_xml_k_alter_text_fmt decide whether the retirement age
// is reached, and appends findings to msgs. The result is 0 on every path, so findings are not
// failures.
int ke_xml_k_personal_alter(xml2_list **msgs, const l_xml2_el_personal *pp, const char *path,
                            int year, int mo, unsigned flags) {
  TEV_ASSERT(msgs && pp);
  if (flags & 0x8000) return 0;
  // The caller checks the age only with a birth date; without one there is
  // nothing to compare.
  if (!given_k_personal_alter(pp->gdat)) return 0;
  // Months are compared as year * 12 + month. An exit in 12.2020 gives 24252, below 24253 for
  // 1.2021, so the check ends; an exit within the checked month is still checked.
  if (given_k_personal_alter(pp->adat)) {
    int a_mo = 0, a_year = 0;
    mx_common_date_split(pp->adat, nullptr, &a_mo, &a_year);
    if (a_year * 12 + a_mo < year * 12 + mo) return 0;
  }
  int years = 0, months = 0, birth_year = 0;
  mx_common_age(pp->gdat, year, mo, &years, &months);
  mx_common_date_split(pp->gdat, nullptr, nullptr, &birth_year);
  // Filled by the call below, so that call must come before the findings that print the age.
  char age_text[64] = "";
  bool reached = ke_xml_k_alter_text_fmt(birth_year, years, months, age_text, sizeof age_text);

  char loc[1024];
  ke_xml_k_locator(loc, path, "%s", "AV");
  if (is_k_personal_alter(pp->av, kAvFull) && reached)
    ke_xml_k_msg_add(msgs, "F", "158", loc,
                     "Der @Arbeitslosenversicherungsschlüssel@ \"1 %s\" ist nur bis zum Beginn "
                     "des gesetzlichen Rentenalters (%s) erlaubt.",
                     kAvFull, age_text);
  // The re-entry date takes precedence over the entry date. With neither, -1 stays and counts as
  // an entry before 2003.
  int entry_year = -1;
  const char *entry = given_k_personal_alter(pp->redat) ? pp->redat : pp->edat;
  if (given_k_personal_alter(entry)) mx_common_date_split(entry, nullptr, nullptr, &entry_year);
  // In 2017 to 2021 only the lower limit of 55 years is tested in the next condition. In 2016, age
  // 57 passes with entry year 2005, but with 2010 it gets finding 158 until the retirement age is
  // reached.
  bool in_2017_2021 = year >= 2017 && year <= 2021;
  if (is_k_personal_alter(pp->av, kAvHalf) &&
      (years < 55 || (!in_2017_2021 && !reached && (entry_year < 2003 || entry_year > 2007))))
    ke_xml_k_msg_add(msgs, "F", "158", loc,
                     "Der @Arbeitslosenversicherungsschlüssel@ \"2 %s\" ist erst ab dem des 55. "
                     "Lebensjahr bei Eintritt zwischen 2003 und 2007, oder ab dem gesetzlichem "
                     "Rentenalter (%s) bei Eintritt vor 2003 bzw. nach 2007, möglich.",
                     kAvHalf, age_text);
  if (is_k_personal_alter(pp->av, kAvHalf) && in_2017_2021 && reached)
    ke_xml_k_msg_add(msgs, "F", "372", loc,
                     "Der @Arbeitslosenversicherungsschlüssel@ \"2 %s\" ist bei Altersrentnern "
                     "zwischen 2017 und 2021 nicht gültig. Bitte korrigieren Sie den Schlüssel "
                     "auf '%s'.",
                     kAvHalf, kAvNone);
  // Here the person group decides, by its first three characters, and not the computed age.
  if (year >= 2022 && tev_str_ncmp_nocase(pp->pgrp, "119", 3) == 0 &&
      tev_str_cmp_nocase(pp->av, kAvNone) == 0)
    ke_xml_k_msg_add(msgs, "F", "441", loc,
                     "Der @Arbeitslosenversicherungsschlüssel@ \"0 %s\" ist bei Altersrentnern "
                     "ab 2022 nicht mehr gültig. Bitte korrigieren Sie den Schlüssel auf '2 %s'.",
                     kAvNone, kAvHalf);
  return 0;
}
