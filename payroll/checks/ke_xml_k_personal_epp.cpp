/*
 * Checks one employee's record for the 2022 energy-price lump sum and, separately, for the
 * social-insurance number, and adds what it finds to the caller's message list. The lump-sum check
 * first walks the pay entries to learn whether wage type 634 occurs and what it adds up to; the
 * later rules combine that with the payout option, a secondary employment and the entry date. The
 * two entry points share no state and can run in either order, but both need msgs and pp to be
 * set.
 */
#include "ke_xml_k_personal_epp.h"

#include <cstdlib>
#include <cstring>

#include "ke_xml_k.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "mx_deuv_val.h"
#include "tev_num.h"
#include "tev_str.h"

namespace {

bool is_k_personal_epp(const char *value, const char *text) { return value && strcmp(value, text) == 0; }

// The employment is a secondary one (tax class 6), by the record or by the
// retrieved wage-tax data.
bool secondary(const l_xml2_el_personal *pp) {
  if (is_k_personal_epp(pp->fl_st_neben, "on")) return true;
  if (pp->stkl && atoi(pp->stkl) == 6) return true;
  // An absent tax class does not equal "0", so the retrieved text is searched in that case too;
  // only an explicit "0" suppresses the search.
  return pp->ke_internal && !is_k_personal_epp(pp->stkl, "0") &&
         tev_str_find_nocase(pp->ke_internal, "Steuerklasse: 6") != nullptr;
}

// The entry date lies after 01.09.2022.
bool entry_after_sept_2022(const char *edat) {
  int day = -1, mo = -1, year = -1;
  l_xml2_el_parse_date(edat, &day, &mo, &year, nullptr);
  // Strictly after the day: 01.09.2022 gives false, 02.09.2022 gives true. A year left at -1 gives
  // false.
  return year > 2022 || (year == 2022 && mo > 9) || (year == 2022 && mo == 9 && day > 1);
}

}  // namespace

int ke_xml_k_personal_epp(xml2_list **msgs, const l_xml2_el_personal *pp,
                          const l_xml2_el_firma *pf, int kind, const char *path, int year,
                          int mo, unsigned flags) {
  TEV_ASSERT(msgs && pp);
  // From October on, or for a kind other than 0, a set option is treated as if it were off.
  const bool option = mo <= 9 && is_k_personal_epp(pp->fl_epp, "on") && kind == 0;
  bool entry = false;
  double sum = 0.0;
  for (xml2_list *n = pp->ums_list; n; n = n->next) {
    const auto *ums = static_cast<const l_xml2_el_personal_ums *>(n->v);
    TEV_ASSERT(ums);
    if (is_k_personal_epp(ums->la, "634")) {
      entry = true;
      // Several entries add up, so two of 150.00 meet the 300.00 required below; an entry without
      // an amount adds nothing.
      sum += ums->betrag ? atof(ums->betrag) : 0.0;
    }
  }
  char locator[KE_K_LOCATOR_SIZE];
  // Outside 2022 the wage type itself is the only finding; the amount, option and entry-date rules
  // are not reached.
  if (year != 2022) {
    if (entry)
      ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "485",
                       ke_xml_k_locator(locator, path, "%s", "UMS_LIST:UMS"),
                       "Die Lohnart @'%s Energiepreispauschale (EPP)'@ darf lediglich im Jahr "
                       "2022 verwendet werden.",
                       "634");
    return 0;
  }
  if (entry && !tev_dbl_equal(sum, 300.0))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "483",
                     ke_xml_k_locator(locator, path, "%s", "UMS_LIST:UMS"),
                     "Die @Energiepreispauschale (EPP)@ muss EUR 300,- betragen");
  // The three rules below share this locator, so their messages all point at the option field.
  ke_xml_k_locator(locator, path, "%s", "FL_EPP");
  if (kind == 0 && mo < 9 && entry && option)
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "482", locator,
                     "Die Lohnart '%s' darf nicht zusammen mit der Option "
                     "@'Energiepreispauschale (EPP) in 09/22 auszahlen'@ verwendet werden.",
                     "634");
  if (secondary(pp) && ((option && kind == 0) || entry))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_HINT, "479", locator,
                     "Bei einer Nebenbeschäftigung ist die Auszahlung der @Energiepreispauschale "
                     "(EPP)@ nicht erlaubt.");
  if (pp->edat && (option || entry) && entry_after_sept_2022(pp->edat))
    ke_xml_k_msg_add(msgs, KE_K_TYPE_ERROR, "481", locator,
                     "Die Auszahlung der @Energiepreispauschale (EPP)@ ist nur für am 01.09.2022 "
                     "bestehende Arbeitsverhältnisse erlaubt.");
  return 0;
}

void ke_xml_k_personal_svnr(xml2_list **msgs, const char *path, unsigned flags,
                            const l_xml2_el_personal *pp) {
  TEV_ASSERT(msgs && pp);
  char locator[KE_K_LOCATOR_SIZE];
  ke_xml_k_locator(locator, path, "%s", "SVNR");
  int male = -1;
  // Without a sex the value stays -1, which keeps "unknown" apart from 0 for any text other than
  // "M".
  if (pp->sex) male = tev_str_cmp_nocase(pp->sex, "M") == 0 ? 1 : 0;
  mx_deuv_val_res res = {};
  res.trace = (flags & KE_K_FL_TRACE) ? 1 : 0;
  int rc = mx_deuv_val_svnr(pp->svnr ? pp->svnr : "", pp->gdat, male, &res);
  if (rc == 0 && res.code == 0) return;
  // A non-zero return code makes the finding an error; a zero one with a result code set makes it
  // only a hint.
  ke_xml_k_msg_add(msgs, rc ? KE_K_TYPE_ERROR : KE_K_TYPE_HINT,
                   res.code == MX_DEUV_VAL_SVNR_BIRTH ? "141" : "106", locator,
                   "ungültige @Sozialversicherungsnummer@ (%s)", ke_xml_k_esc(res.text));
}
