/*
 * Reads an employee document, changes its record in memory and writes it to a second path as the
 * last step. A start in January passes through newYear and then newPeriod, a start in another
 * month through newPeriod alone. A KE_PERSONAL_NEU or KE_PERSONAL_NACH target made from a master
 * file then passes through toRecalculation, which has cutAmount reduce the payments it builds.
 * CopyState carries the document, the company file and the absence handle through these steps.
 * Their order matters, because later steps read fields that earlier ones set or clear.
 */
#include "personal_copy.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "common_xml.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_firma_lookup.h"
#include "ke_xml_k_alter.h"
#include "ke_xml_lsum.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "ke_xml_vw.h"
#include "mx_common_misc.h"
#include "mx_ufz.h"
#include "personal_files.h"
#include "tev_num.h"
#include "tev_xml2_cel.h"

namespace {

void clear(char **field) { ke_xml_set_text(field, nullptr); }

// An absent text and an empty one both count as not set.
bool is_set(const char *text) { return text && *text; }

// Two absent texts do not count as equal, so a null doc_type matches none of the document types.
bool same_personal_copy(const char *a, const char *b) { return a && b && ke_xml_same_text(a, b); }

// An amount text as the C locale reads it ("1234.50"); 0 for an absent or
// unreadable text. Independent of the process locale.
double amount(const char *text) {
  if (!text) return 0.0;
  while (*text == ' ' || *text == '\t') ++text;
  // from_chars accepts a minus sign but no plus sign, so the plus is stepped over by hand: "+12.5"
  // gives 12.5.
  if (*text == '+') ++text;
  double v = 0.0;
  auto r = std::from_chars(text, text + strlen(text), v);
  // Only the error code is checked, so text after the number is ignored: "12.5 x" gives 12.5.
  return r.ec == std::errc() ? v : 0.0;
}

bool non_zero(const char *text) { return !tev_dbl_equal(amount(text), 0.0); }

// "%.2f" in the C locale.
std::string amount_text(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
}

// Month and year of a date "dd.mm.yyyy"; false for a malformed date.
bool date_month(const char *date, int *mo, int *year) {
  return is_set(date) && l_xml2_el_parse_date(date, nullptr, mo, year, nullptr) == 0;
}

// Everything one copy reads or makes; freed on every path.
struct CopyState {
  ke_xml_personal *mp = nullptr;
  ke_xml_firma *firma = nullptr;  // company file of the target period, read on demand
  mx_ufz_hdl *hdl = nullptr;

  // The functions below return early on errors without freeing these members and rely on this
  // destructor. Code that replaces a list or record inside the document has to free the old one
  // itself.
  ~CopyState() {
    ke_xml_personal_free(mp);
    ke_xml_firma_free(firma);
    mx_ufz_hdl_free(hdl);
  }

  // Reads the company file once; 0, or 1 with lines pushed.
  int loadFirma(const char *path, int fkn, tev_el_estack *estack) {
    // firma is assigned before the parse, so it is also set after a failed read and a further call
    // would return 0. Callers therefore have to give up at the first failure.
    if (firma) return 0;
    TEV_ASSERT(path);  // "fname_firma": callers pass it for new periods and recalculations
    firma = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, estack));
    if (commonParseXML(path, firma, ke_xml_firma_desc, fkn, estack) != 0) {
      tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
      return 1;
    }
    // The rules go straight through firma->firma to its lists, so a document without that record
    // has to end here as an error.
    if (!firma->firma) {
      tev_err_push(estack, -1, "%s: %s: no FIRMA record", TEV_LOC, path);
      return 1;
    }
    return 0;
  }
};

// The rules of a new year (copy into January).
int newYear(CopyState &st, int year, double leave_taken, const char *firma_path, int fkn,
            tev_el_estack *estack) {
  l_xml2_el_personal *p = st.mp->personal;
  if (is_set(p->is_del) && is_set(p->adat)) {
    int exit_mo = 0, exit_year = 0;
    if (date_month(p->adat, &exit_mo, &exit_year) && exit_year < year - 99) {
      // Not expected of a real record; the copy goes on.
      fprintf(stderr, "%s: PNR %s: exit date '%s' more than 99 years before %d\n", TEV_LOC,
              p->pnr ? p->pnr : "", p->adat, year);
    }
  }
  // year is the year being entered: a copy into January 2010 clears these fields, one into January
  // 2011 keeps them.
  if (year < 2011) {
    clear(&p->jbtr);
    clear(&p->mbtr);
    clear(&p->kz_jmbtr);
    clear(&p->faktor);
  }
  // Has to come before pkv_basis is cleared, since a non-zero amount lives on only as this switch.
  if (non_zero(p->pkv_basis)) ke_xml_set_text(&p->fl_pkv_minvors, "on");
  clear(&p->pkv_basis);
  clear(&p->b_stbr);
  clear(&p->b_sobez);
  clear(&p->b_sttg);

  double remaining = 0.0;
  // With -1.0 the balance is unknown: remaining stays 0, so the old carry-over is dropped and no
  // new one is written.
  if (leave_taken != -1.0) {
    // A set u_lj_abw replaces u_lj, even when it reads as 0. With u_vj 3, u_lj 30, no u_lj_abw and
    // 28 days taken, 3 + 30 - 28 leaves 5, stored as "5.00".
    remaining = amount(p->u_vj) + (is_set(p->u_lj_abw) ? amount(p->u_lj_abw) : amount(p->u_lj)) -
                leave_taken;
  }
  // Cleared only now because the sum above reads both fields; u_lj stays as it is.
  clear(&p->u_vj);
  clear(&p->u_lj_abw);
  // A negative balance is carried over too: 2 + 30 - 34 gives "-2.00". A zero balance leaves the
  // field cleared.
  if (!tev_dbl_equal(remaining, 0.0)) ke_xml_set_text(&p->u_vj, amount_text(remaining).c_str());

  if (year >= 2004) {
    clear(&p->gvb_frei_vom);
    clear(&p->gvb_frei_stnr);
  }
  l_xml2_el_personal_vw_free(p->vw);
  // The pointer has to be reset, or the freed record would be written and then freed again with
  // the document.
  p->vw = nullptr;
  if (is_set(p->vadat)) {
    int y = 0;
    mx_common_date_split(p->vadat, nullptr, nullptr, &y);
    // For a copy into 2024 a date in 2023 is dropped, while one in 2024 or later stays.
    if (y < year) clear(&p->vadat);
  }
  if (year == 2009 && is_set(p->vk)) {
    if (st.loadFirma(firma_path, fkn, estack) != 0) return 1;
    // vk stays only if its number is found in the bv_list of the company file read for the new
    // period.
    if (!l_xml2_el_firma_bv_find(st.firma->firma->bv_list, ke_xml_dec_value(p->vk)))
      clear(&p->vk);
  }
  if (year == 2009 && same_personal_copy(p->kv, "erhöhter Beitrag")) ke_xml_set_text(&p->kv, "ermäßigter Beitrag");
  if (!is_set(p->pf_ab_year)) clear(&p->pf_ab_mo);
  if (year == 2012 && same_personal_copy(p->fl_foesj, "on")) ke_xml_set_text(&p->pgrp, "123");
  if (year == 2013) {
    clear(&p->gemeinde);
    clear(&p->famt);
    clear(&p->ags);
  }
  if (year == 2014) {
    if (same_personal_copy(p->stidnr, "023")) clear(&p->stidnr);
    if (is_set(p->stkl)) {
      const int stkl = ke_xml_dec_value(p->stkl);
      // Classes 1 to 6 give "2" and other numbers give "0". Class 6 also turns fl_st_neben on, so
      // "6" yields "2" and "on", "3" yields "2" and "off".
      ke_xml_set_text(&p->kz_elstam, stkl >= 1 && stkl <= 6 ? "2" : "0");
      ke_xml_set_text(&p->fl_st_neben, stkl == 6 ? "on" : "off");
    }
  }
  if (year == 2017 && same_personal_copy(p->av, "1/2 Arbeitslosenversicherung") &&
      ke_xml_k_alter_text(p->gdat, year, 1)) {
    ke_xml_set_text(&p->av, "kein Beitrag");
  }
  return 0;
}

// The rules of a new period (any month).
void newPeriod(CopyState &st, int new_mo, int year, const char *doc_type, bool mark_exited,
               bool uml_erst, const char *svnr, int *has_dated_fix) {
  l_xml2_el_personal *p = st.mp->personal;
  // Done first, because the search for dated wage types at the end of this function passes over
  // records with is_del set.
  if (mark_exited && !is_set(p->is_del) && is_set(p->adat)) {
    int exit_mo = 0, exit_year = 0;
    // The exit month itself does not count as past: an exit on 15.03.2024 marks the record when
    // April 2024 starts, but not when March 2024 does.
    if (date_month(p->adat, &exit_mo, &exit_year) &&
        (exit_year < year || (exit_year == year && exit_mo < new_mo))) {
      ke_xml_set_text(&p->is_del, "1");
    }
  }
  clear(&st.mp->tev_xml2_main->userdata);
  tev_xml2_el_list_free(p->ums_list, l_xml2_el_personal_ums_free);
  p->ums_list = nullptr;
  tev_xml2_el_list_free(p->erst_list, l_xml2_el_personal_erst_free);
  p->erst_list = nullptr;
  clear(&p->text_u);

  // Absence months: those from the new month on (of any year) and those of
  // later years.
  xml2_list *old = p->ufz_list;
  p->ufz_list = nullptr;
  for (xml2_list *lp = old; lp; lp = lp->next) {
    auto *pufz = static_cast<l_xml2_el_personal_ufz *>(lp->v);
    TEV_ASSERT(pufz);
    // An entry goes only if both tests hold. For a start in April 2024, 3/2024 and 3/2023 are
    // dropped, while 4/2024, 5/2023 and 1/2025 stay.
    if (ke_xml_dec_value(pufz->mo) < new_mo && ke_xml_dec_value(pufz->year) <= year) continue;
    void *copy = l_xml2_el_personal_ufz_new(nullptr, nullptr);
    // The kept entries are copied because the old list is freed together with its elements below.
    tev_xml2_el_desc_el_copy(copy, pufz, l_xml2_el_personal_ufz_desc, 0);
    tev_xml2_el_list_append(&p->ufz_list, copy);
  }
  tev_xml2_el_list_free(old, l_xml2_el_personal_ufz_free);

  // A null doc_type also enters this branch; only a KE_PERSONAL_NEU target keeps these fields as
  // they were in the source.
  if (!same_personal_copy(doc_type, KE_PERSONAL_NEU_TYPE)) {
    clear(&p->deuv_udat);
    clear(&p->deuv_wdat);
    clear(&p->deuv_reason);
    clear(&p->u_gen);
    if (year >= 1 && year <= 2011) {
      ke_xml_set_text(&p->fl_kug_sv_100, "off");
    } else {
      clear(&p->fl_kug_sv_100);
    }
    clear(&p->kug_std);
    clear(&p->kug_std_krank);
    clear(&p->kug_std_ft);
    ke_xml_set_text(&p->fl_uml_erst, uml_erst ? "on" : "off");
    ke_xml_set_text(&p->fl_lkonto_buchstabe_m, "off");
  }
  clear(&p->st_tage);
  clear(&p->sv_tage);
  clear(&p->fremd_ega);
  clear(&p->pf_excl);
  clear(&p->kunde_quellmark_dorvin_is_imp);
  clear(&p->kunde_quellmark_dorvin_is_cr);

  // Runs after the filter above, so the record has an entry for the new month when this function
  // ends.
  if (!l_xml2_el_personal_ufz_find(p->ufz_list, year, new_mo)) {
    auto *pufz =
        static_cast<l_xml2_el_personal_ufz *>(l_xml2_el_personal_ufz_new(nullptr, nullptr));
    char num[16];
    snprintf(num, sizeof num, "%d", year);
    ke_xml_set_text(&pufz->year, num);
    snprintf(num, sizeof num, "%d", new_mo);
    ke_xml_set_text(&pufz->mo, num);
    // The text has 31 dots whatever the length of the month, so February gets 31 as well.
    ke_xml_set_text(&pufz->days, std::string(31, '.').c_str());
    tev_xml2_el_list_append(&p->ufz_list, pufz);
  }
  if (!is_set(p->is_del) && has_dated_fix && *has_dated_fix == 0) {
    for (xml2_list *lp = p->la2_list; lp; lp = lp->next) {
      auto *pla = static_cast<l_xml2_el_personal_la2 *>(lp->v);
      TEV_ASSERT(pla);
      if (is_set(pla->valid_from) || is_set(pla->valid_to)) *has_dated_fix = 1;
    }
  }
  // Applies to copies into July to December 2019 and changes the value 2 only.
  if (year == 2019 && new_mo >= 7 && is_set(p->kz_gz) && ke_xml_dec_value(p->kz_gz) == 2)
    ke_xml_set_text(&p->kz_gz, "1");
  // A number already in the record wins over the one passed in.
  if (is_set(svnr) && !is_set(p->svnr)) ke_xml_set_text(&p->svnr, svnr);
}

// Cuts the amount of a one-off payment made from a fixed wage type; *skip
// tells that the wage type makes no payment. 0, or 1 with lines pushed.
int cutAmount(CopyState &st, l_xml2_el_personal_ums *ums, int mo, int year, int sv_days,
              const mx_const *constants, const char *firma_path, int fkn, bool cut_calendar_days,
              bool *skip, tev_el_estack *estack) {
  l_xml2_el_personal *p = st.mp->personal;
  *skip = false;
  const int la = ke_xml_dec_value(ums->la);
  if (cut_calendar_days) {
    if (st.loadFirma(firma_path, fkn, estack) != 0) return 1;
    l_xml2_el_personal_ufz *pufz = l_xml2_el_personal_ufz_find(p->ufz_list, year, mo);
    if (!pufz) {
      *skip = true;
      // Without an absence entry for the month there is no day text to count from, so the caller
      // drops the payment.
      return 0;
    }
    int employed = 0, absent = 0;
    if (mx_ufz_fz_tage(constants, 1, year, mo, p->edat, p->adat, pufz->days, &employed, &absent,
                       estack) != 0) {
      tev_err_push(estack, -1, "%s: mx_ufz_fz_tage() fails", TEV_LOC);
      return 1;
    }
    bool auto_fix = false;
    // One matching entry with the switch on is enough here, whereas the branch for sv_days below
    // goes by the first matching entry alone.
    for (xml2_list *lp = st.firma->firma->la_list; lp; lp = lp->next) {
      auto *fla = static_cast<l_xml2_el_firma_la *>(lp->v);
      TEV_ASSERT(fla);
      if (fla->la && ke_xml_dec_value(fla->la) == la && same_personal_copy(fla->fl_auto_fix, "on"))
        auto_fix = true;
    }
    // The month is cut once, however many company entries name the wage type.
    if (auto_fix && absent != 0) {
      // Months above 12 take the length of December.
      const int n = mx_ufz_days_in_month(year, mo > 12 ? 12 : mo);
      // The daily rate is rounded before it is multiplied. With 1000 in a month of 31 days and 10
      // days absent, 32.26 * 21 gives 677.46. A month without absence is left alone, as 32.26 * 31
      // would turn 1000 into 1000.06.
      const double v = tev_dbl_round(2, amount(ums->betrag) / n) * (n - absent);
      ke_xml_set_text(&ums->betrag, amount_text(v).c_str());
    }
  } else if (sv_days != 30 && year >= 2006) {
    // st.firma is used without a load here: toRecalculation has read the company file whenever
    // sv_days is not 30.
    for (xml2_list *lp = st.firma->firma->la_list; lp; lp = lp->next) {
      auto *fla = static_cast<l_xml2_el_firma_la *>(lp->v);
      TEV_ASSERT(fla);
      if (!fla->la || ke_xml_dec_value(fla->la) != la) continue;
      if (same_personal_copy(fla->fl_auto_fix, "on")) {
        // The month counts as 30 days: 1000 with 20 days gives 33.33 * 20 = 666.60.
        const double v = tev_dbl_round(2, amount(ums->betrag) / 30) * sv_days;
        ke_xml_set_text(&ums->betrag, amount_text(v).c_str());
      }
      // The first entry for the wage type decides, even if its switch is off.
      break;
    }
  }
  return 0;
}

// Conversion of a master file into a recalculation file of (year, mo).
int toRecalculation(CopyState &st, int mo, int year, const char *doc_type, bool uml_erst,
                    const mx_const *constants, const char *firma_path, int fkn,
                    bool cut_calendar_days, tev_el_estack *estack) {
  l_xml2_el_personal *p = st.mp->personal;
  const bool neu = same_personal_copy(doc_type, KE_PERSONAL_NEU_TYPE);
  // newPeriod clears userdata, so the "exp" mark can spare the other months only in a copy that
  // starts no period.
  if (neu && !same_personal_copy(st.mp->tev_xml2_main->userdata, "exp")) {
    xml2_list *old = p->ufz_list;
    p->ufz_list = nullptr;
    if (l_xml2_el_personal_ufz *pufz = l_xml2_el_personal_ufz_find(old, year, mo)) {
      void *copy = l_xml2_el_personal_ufz_new(nullptr, nullptr);
      tev_xml2_el_desc_el_copy(copy, pufz, l_xml2_el_personal_ufz_desc, 0);
      tev_xml2_el_list_append(&p->ufz_list, copy);
    }
    tev_xml2_el_list_free(old, l_xml2_el_personal_ufz_free);
  }

  TEV_ASSERT(constants);  // "mx_const": callers pass it for recalculations
  // Looked up after the list was rebuilt, since an earlier pointer could refer to a freed entry.
  l_xml2_el_personal_ufz *month = l_xml2_el_personal_ufz_find(p->ufz_list, year, mo);
  if (month && month->days) {
    // CopyState owns the handle. It stays null when the month has no entry or no day text.
    st.hdl = mx_ufz_hdl_new();
    if (mx_ufz_hdl_add0(st.hdl, year, mo, month->days) != 0) {
      tev_err_push(estack, -1, "%s: mx_ufz_hdl_add() fails", TEV_LOC);
      return 1;
    }
  }
  const int sv_days = mx_ufz_sv_tage3(constants, year, mo, p->edat, p->adat, st.hdl, 0, 1, estack);
  if (sv_days < 0) {
    tev_err_push(estack, -1, "%s: mx_ufz_sv_tage3() fails", TEV_LOC);
    return 1;
  }
  // cutAmount reads the company file in its branch for sv_days other than 30 without loading it,
  // so it has to be there before the loop.
  if (sv_days != 30 && st.loadFirma(firma_path, fkn, estack) != 0) return 1;

  // Fixed wage types in force in the month become one-off payments.
  for (xml2_list *lp = p->la2_list; lp; lp = lp->next) {
    auto *pla = static_cast<l_xml2_el_personal_la2 *>(lp->v);
    TEV_ASSERT(pla);
    // Only the entry that the lookup picks for this wage type and month goes on, so several
    // entries for one wage type give one payment at most.
    if (l_xml2_el_personal_la2_find(p->la2_list, pla->la, year, mo) != pla) continue;
    if (!non_zero(pla->betrag)) continue;
    auto *ums =
        static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
    // The payment gets its own texts, so a cut leaves the amount in the fixed wage type unchanged.
    ke_xml_set_text(&ums->la, pla->la);
    ke_xml_set_text(&ums->betrag, pla->betrag);
    bool skip = false;
    if (cutAmount(st, ums, mo, year, sv_days, constants, firma_path, fkn, cut_calendar_days,
                  &skip, estack) != 0) {
      l_xml2_el_personal_ums_free(ums);
      return 1;
    }
    // A cut can bring the amount to zero, for example when the whole month is absent. Until it is
    // appended, the payment belongs to this loop and has to be freed here.
    if (skip || !non_zero(ums->betrag)) {
      l_xml2_el_personal_ums_free(ums);
      continue;
    }
    tev_xml2_el_list_append(&p->ums_list, ums);
  }
  int seq = 0;
  // Numbers the whole list afresh: two payments already in the record and one new one become 1, 2
  // and 3.
  for (xml2_list *lp = p->ums_list; lp; lp = lp->next) {
    auto *ums = static_cast<l_xml2_el_personal_ums *>(lp->v);
    TEV_ASSERT(ums);
    char num[16];
    snprintf(num, sizeof num, "%d", ++seq);
    ke_xml_set_text(&ums->seqnr, num);
  }

  // A back calculation starts with no payments, so those just made from fixed wage types go as
  // well.
  if (same_personal_copy(doc_type, KE_PERSONAL_NACH_TYPE)) {
    tev_xml2_el_list_free(p->ums_list, l_xml2_el_personal_ums_free);
    p->ums_list = nullptr;
    ke_xml_set_text(&p->st_tage, "0");
    ke_xml_set_text(&p->sv_tage, "0");
    tev_xml2_el_list_free(p->ufz_list, l_xml2_el_personal_ufz_free);
    p->ufz_list = nullptr;
    tev_xml2_el_list_free(p->erst_list, l_xml2_el_personal_erst_free);
    p->erst_list = nullptr;
  }
  // Has to read is_del before it is cleared at the end of this function.
  if (neu && is_set(p->is_del)) {
    ke_xml_set_text(&p->st_tage, "0");
    ke_xml_set_text(&p->sv_tage, "0");
  }

  // Fixed wage types: only the hourly rates in force stay.
  xml2_list *old = p->la2_list;
  // Comes after the payments are built, because that loop needs the full list with its amounts.
  p->la2_list = nullptr;
  for (xml2_list *lp = old; lp; lp = lp->next) {
    auto *pla = static_cast<l_xml2_el_personal_la2 *>(lp->v);
    TEV_ASSERT(pla);
    // Searches old, as the list in the record is only being refilled.
    if (l_xml2_el_personal_la2_find(old, pla->la, year, mo) != pla) continue;
    if (!non_zero(pla->std_satz)) continue;
    auto *keep =
        static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
    // Amount and validity bounds are not taken over; the amount has already served for the one-off
    // payments.
    ke_xml_set_text(&keep->la, pla->la);
    ke_xml_set_text(&keep->seqnr, pla->seqnr);
    ke_xml_set_text(&keep->std_satz, pla->std_satz);
    tev_xml2_el_list_append(&p->la2_list, keep);
  }
  tev_xml2_el_list_free(old, l_xml2_el_personal_la2_free);

  clear(&p->text_st);
  clear(&p->is_del);
  ke_xml_set_text(&p->fl_uml_erst, uml_erst ? "on" : "off");
  return 0;
}

}  // namespace

int copyPersonalXML(const char *src_path, const char *dst_path, int fkn, int new_mo, int mo,
                    int year, const char *doc_type, double leave_taken, const char *svnr,
                    int *incomplete, const mx_const *constants, const char *firma_path,
                    bool mark_exited, bool by_wizard, bool uml_erst, const char *edat,
                    const char *adat, int *has_dated_fix, bool cut_calendar_days,
                    tev_el_estack *estack) {
  TEV_ASSERT(estack);
  CopyState st;
  st.mp = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, estack));
  if (commonParseXML(src_path, st.mp, ke_xml_personal_desc, fkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
    return 1;
  }
  // A file without header or record comes from outside: an error, not a stop.
  if (!st.mp->tev_xml2_main || !st.mp->personal) {
    tev_err_push(estack, -1, "%s: %s: no %s", TEV_LOC, src_path,
                 st.mp->tev_xml2_main ? "PERSONAL record" : "document header");
    return 1;
  }
  if (incomplete) *incomplete = 1;

  // newYear has to precede newPeriod here, and both apply to January.
  if (new_mo == 1 && newYear(st, year, leave_taken, firma_path, fkn, estack) != 0) return 1;
  if (new_mo != 0)
    newPeriod(st, new_mo, year, doc_type, mark_exited, uml_erst, svnr, has_dated_fix);

  l_xml2_el_personal *p = st.mp->personal;
  if (!is_set(p->fl_kvpv_zusch_entgelt)) ke_xml_set_text(&p->fl_kvpv_zusch_entgelt, "off");
  if (!is_set(p->fl_atz_ruhe)) ke_xml_set_text(&p->fl_atz_ruhe, "off");
  if (!is_set(p->fl_lsttab_a)) ke_xml_set_text(&p->fl_lsttab_a, "off");
  if (!is_set(p->fl_epp)) ke_xml_set_text(&p->fl_epp, "off");

  const bool recalculation =
      same_personal_copy(doc_type, KE_PERSONAL_NEU_TYPE) || same_personal_copy(doc_type, KE_PERSONAL_NACH_TYPE);
  // The header still holds the type of the source at this point. A source that is itself a
  // recalculation file is not converted a second time.
  if (recalculation && same_personal_copy(st.mp->tev_xml2_main->type, KE_PERSONAL_TYPE) &&
      toRecalculation(st, mo, year, doc_type, uml_erst, constants, firma_path, fkn,
                      cut_calendar_days, estack) != 0) {
    return 1;
  }
  p = st.mp->personal;
  // Set after the conversion, so the day counts in toRecalculation rest on the dates of the source
  // file.
  if (recalculation) {
    if (edat) ke_xml_set_text(&p->edat, edat);
    if (adat) ke_xml_set_text(&p->adat, adat);
  }
  // A record without wage sums is replaced by one holding just the number, the names and an empty
  // lsum; everything else is left behind.
  if (same_personal_copy(doc_type, KE_PERSONAL_LSUM_TYPE) && !p->lsum) {
    auto *sums = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    ke_xml_set_text(&sums->pnr, p->pnr);
    ke_xml_set_text(&sums->name, p->name);
    ke_xml_set_text(&sums->vname, p->vname);
    sums->lsum =
        static_cast<l_xml2_el_personal_lsum *>(l_xml2_el_personal_lsum_new(nullptr, nullptr));
    // The old record is freed only after its texts were taken over. The new one then belongs to
    // the document, and p has to follow it for the lines below.
    l_xml2_el_personal_free(p);
    st.mp->personal = p = sums;
  }
  // Changed this late because the test for a master file above needs the old type.
  if (doc_type) ke_xml_set_text(&st.mp->tev_xml2_main->type, doc_type);
  ke_xml_set_text(&p->cr_by_dat_wizard, by_wizard ? "1" : nullptr);

  if (commonWriteXML(dst_path, st.mp, ke_xml_personal_desc, fkn, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return 1;
  }
  if (incomplete) *incomplete = 0;
  return 0;
}
