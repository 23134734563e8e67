/*
 * Answers which figure of a loaded mx_const holds for a month, a state or an insurance group. The
 * month getters choose a list or a single yearly value, by the year or by whether the list exists,
 * and leave the search to mx_const_val_mo_get() and mx_const_val_mo_find(). Relations and holidays
 * combine a state's entries with the common ones instead. The constants are read and not changed;
 * the only state kept between calls is the per-thread result of mx_const_rel_lookup().
 */
#include "mx_const_access.h"

#include <cstdio>

#include "mx_base_compat.h"

// The whole list is scanned, so it need not be sorted. With entries valid from 1 and 7, month 6
// gives the first and month 7 the second. The result points into the list and is not the caller's
// to free.
mx_const_val_mo *mx_const_val_mo_find(xml2_list *lp, int month) {
  mx_const_val_mo *best = nullptr;
  for (; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    mx_const_val_mo *p = static_cast<mx_const_val_mo *>(lp->v);
    if (p->valid_from > month) continue;
    if (!best || p->valid_from > best->valid_from) best = p;
  }
  return best;
}

// Without out, a missing entry cannot be told from a stored 0.0.
double mx_const_val_mo_get(int month, xml2_list *lp, int *out) {
  if (out) *out = 0;
  const mx_const_val_mo *p = mx_const_val_mo_find(lp, month);
  if (!p) {
    if (out) *out = 1;
    return 0.0;
  }
  return p->d_val;
}

double mx_const_bbg_rvav(const mx_const *pc, const mx_const_bula *p_bula) {
  TEV_ASSERT(pc);
  TEV_ASSERT(p_bula);
  return p_bula->nbl ? pc->bbg_rvav_nbl : pc->bbg_rvav_abl;
}

double mx_const_p_pv(const mx_const *pc, const mx_const_bula *p_bula, int month, int fl_employee) {
  TEV_ASSERT(pc);
  xml2_list *lp = fl_employee ? pc->p_pv_ana_list : pc->p_pv_aga_list;
  if (p_bula) {
    xml2_list *own = fl_employee ? p_bula->p_pv_ana_list : p_bula->p_pv_aga_list;
    // A state's own list replaces the common one as a whole: if it has no entry for the month, the
    // result is 0.0 and not the common rate.
    if (own) lp = own;
  }
  return mx_const_val_mo_get(month, lp, nullptr);
}

double mx_const_p_pv_ohnekinderzuschlag(const mx_const *pc, int month) {
  TEV_ASSERT(pc);
  // Documents before 2023 keep the surcharge as one value of the year.
  if (!pc->p_pv_ohnekinderzuschlag_list) return pc->p_pv_ohnekinderzuschlag;
  return mx_const_val_mo_get(month, pc->p_pv_ohnekinderzuschlag_list, nullptr);
}

double mx_const_p_kv(const mx_const *pc, int month, int kv_group) {
  TEV_ASSERT(pc);
  return mx_const_val_mo_get(month, kv_group == 3 ? pc->p_kv_erm_list : pc->p_kv_list, nullptr);
}

double mx_const_avg_p_kv(const mx_const *pc, int month, int *out) {
  TEV_ASSERT(pc);
  // From 2009 on the average is read from the general rate list, so avg_p_kv_list matters for
  // earlier years only.
  return mx_const_val_mo_get(month, pc->year >= 2009 ? pc->p_kv_list : pc->avg_p_kv_list, out);
}

double mx_const_p_kv_zusatz(const mx_const *pc, int month) {
  TEV_ASSERT(pc);
  // The presence of the list decides here, not the year. A list that starts after the month gives
  // 0.0 without falling back to the yearly value.
  if (!pc->p_kv_zusatz_list) return pc->p_kv_zusatz;
  return mx_const_val_mo_get(month, pc->p_kv_zusatz_list, nullptr);
}

double mx_const_avg_p_kv_zb(const mx_const *pc, int month, int *out) {
  TEV_ASSERT(pc);
  return mx_const_val_mo_get(month, pc->avg_p_kv_zb_list, out);
}

double mx_const_p_gf_kv(const mx_const *pc, int month, int *out) {
  TEV_ASSERT(pc);
  return mx_const_val_mo_get(month, pc->p_kv_gf_list, out);
}

double mx_const_p_gf_rv(const mx_const *pc, int month, int *out) {
  TEV_ASSERT(pc);
  return mx_const_val_mo_get(month, pc->p_rv_gf_list, out);
}

double mx_const_gz_faktor_f(const mx_const *pc, int month, int *out) {
  TEV_ASSERT(pc);
  return mx_const_val_mo_get(month, pc->gz_faktor_f_list, out);
}

// The loaders refuse a document without the limits of its year, so a missing
// list or zero value here comes from a record built by hand: no value.
double mx_const_gz_max(const mx_const *pc, int month, int *out) {
  TEV_ASSERT(pc);
  TEV_ASSERT(out);
  // For 2018 and earlier the month has no influence, and a stored 0.0 counts as no value.
  if (pc->year >= 2019) return mx_const_val_mo_get(month, pc->gz_max_list, out);
  *out = mx_base_dbl_equal(pc->gz_max, 0.0) ? 1 : 0;
  return pc->gz_max;
}

double mx_const_gz_min(const mx_const *pc, int month, int *out) {
  TEV_ASSERT(pc);
  TEV_ASSERT(out);
  if (pc->year >= 2022) return mx_const_val_mo_get(month, pc->gz_min_list, out);
  *out = mx_base_dbl_equal(pc->gz_min, 0.0) ? 1 : 0;
  return pc->gz_min;
}

// Works on a copy, so pr and the constants stay unchanged. The previous result of the same thread
// is freed at the start, while results of other threads are not affected.
const mx_const_rel *mx_const_rel_lookup(const mx_const *pc, const mx_const_rel *pr) {
  static thread_local mx_const_rel *result = nullptr;
  TEV_ASSERT(pc);
  mx_const_rel_free(result);
  result = nullptr;
  TEV_ASSERT(pr);
  TEV_ASSERT(pr->id);
  mx_const_rel *r = mx_const_rel_dup(pr);
  const mx_const_rel *pcr = mx_const_rel_lookup_id(pc->rel_ref_list, pr->id);
  if (pcr) {
    // A state entry with a key of its own that differs from the common one is a
    // document fault the loader refuses; the common key wins here.
    if (r->key == 0 || r->key != pcr->key) r->key = pcr->key;
    // Unlike the key above, these fields are filled only where the state entry leaves them empty;
    // its own names and line win.
    if (!r->ke_name) r->ke_name = tev_strdup(pcr->ke_name);
    if (!r->lsta_name) r->lsta_name = tev_strdup(pcr->lsta_name);
    if (r->lsta_line == 0) r->lsta_line = pcr->lsta_line;
    if (r->lsta_kz == 0) r->lsta_kz = pcr->lsta_kz;
  }
  result = r;
  return result;
}

// Common holidays are searched first, so they are found even when the state name is unknown.
const char *mx_const_holiday_name(const mx_const *pc, const char *bula_name, int day, int month) {
  TEV_ASSERT(pc);
  const mx_const_tage *t = mx_const_tage_lookup_date(pc->common_holiday_list, day, month);
  if (t) return t->name ? t->name : "";
  const mx_const_bula *pb = mx_const_bula_lookup_name(pc->bula_list, bula_name);
  if (!pb) return nullptr;
  for (xml2_list *lp = pb->special_holiday_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    const mx_const_tage *e = static_cast<const mx_const_tage *>(lp->v);
    // Day 0 marks a reference: the date comes from the entry of the same name in
    // special_holiday_ref_list. A reference not found there is passed over and the search goes on.
    if (e->day == 0) {
      const mx_const_tage *ref = mx_const_tage_lookup_name(pc->special_holiday_ref_list, e->name);
      if (ref && ref->day == day && ref->month == month) return ref->name ? ref->name : "";
    } else if (e->day == day && e->month == month) {
      return e->name ? e->name : "";
    }
  }
  return nullptr;
}
