/*
 * Loads the health-insurer table and looks up an insurer as of a given month. A lookup delivers a
 * new record that the caller must free, holding the insurer's base data and, from each history, at
 * most the one entry in force that month. The status code has to be read along with the pointer,
 * because an insurer outside its validity is still returned, but without histories. The lookup for
 * the last valid state builds on this and repeats the search with the end date found in that
 * record.
 */
#include "mx_misc_kk2.h"

#include <cstdlib>
#include <ctime>

#include "mx_misc_valid_ym.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_parse.h"

namespace {

// Earlier, equal or later of two (year, month) pairs: -1, 0, 1.
int ym_cmp(int y1, int m1, int y2, int m2) {
  if (y1 != y2) return y1 < y2 ? -1 : 1;
  if (m1 != m2) return m1 < m2 ? -1 : 1;
  return 0;
}

// The entry of a history valid in year/month: one pass in list order; the
// latest date not after the month wins, among equal dates the last one. An
// entry without a full date is never delivered.
template <class T>
const T *pick(const xml2_list *lp, int year, int month, int T::*fy, int T::*fm) {
  const T *cand = nullptr;
  for (; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    const T *e = static_cast<const T *>(lp->v);
    // The list need not be sorted. With entries from 1/2009, 7/2009 and 1/2010 and the month
    // 12/2009, the second replaces the first and the third is skipped as too late. An equal date
    // does not skip, so the later entry wins.
    if (cand && ym_cmp(e->*fy, e->*fm, cand->*fy, cand->*fm) < 0) continue;
    if (ym_cmp(e->*fy, e->*fm, year, month) > 0) continue;
    cand = e;
  }
  // Entries with a zero date can become candidates in the loop and are dropped only here.
  if (cand && cand->*fy && cand->*fm) return cand;
  return nullptr;
}

// Appends a duplicate, so the result does not share history entries with the table. Nothing is
// appended when no entry applies.
template <class T>
void append_pick(xml2_list **dst, const xml2_list *src, int year, int month, int T::*fy,
                 int T::*fm, T *(*dup)(const T *)) {
  const T *e = pick<T>(src, year, month, fy, fm);
  if (e) tev_xml2_el_list_append(dst, dup(e));
}

void current_ym(int *year, int *month) {
  // -1 stands for the current local year or month, and each is replaced on its own.
  if (*year != -1 && *month != -1) return;
  time_t now = time(nullptr);
  struct tm tmv {};
  localtime_r(&now, &tmv);
  char buf[8];
  if (*year == -1) {
    strftime(buf, sizeof buf, "%Y", &tmv);
    *year = atoi(buf);
  }
  if (*month == -1) {
    strftime(buf, sizeof buf, "%m", &tmv);
    *month = atoi(buf);
  }
}

// follow: whether the 2010 successor may still be followed. It is followed at
// most once, so a successor that names itself (or a cycle) ends there.
mx_misc_kk2 *main_lookup(const mx_misc_kk2_main *table, int bn, int year, int month, int *code,
                         bool follow) {
  TEV_ASSERT(table);
  TEV_ASSERT(code);
  current_ym(&year, &month);
  if (month > 12) month = 12;
  if (bn == 6) bn = MX_MISC_KK2_BN_6;
  const mx_misc_kk2 *found = mx_misc_kk2_lookup(table->kk_list, bn);
  if (!found) {
    *code = MX_MISC_KK2_LOOKUP_UNKNOWN;
    return nullptr;
  }
  // The insurer without its histories (only the entries valid in the month
  // are copied below): copying the whole histories cost more than the checks
  // that ask for the insurer.
  mx_misc_kk2 bare = *found;
  // Only the shallow copy loses its list pointers; the table entry keeps its own.
  bare.kv_list = bare.uml_list = bare.vs_list = bare.dfue_list = nullptr;
  bare.kibs_list = bare.ag_kibs_list = bare.zs_kibs_list = nullptr;
  mx_misc_kk2 *r = mx_misc_kk2_dup(&bare);

  // A start year of 0 means no lower bound.
  if (found->valid_from_year &&
      ym_cmp(found->valid_from_year, found->valid_from_mo, year, month) > 0) {
    *code = MX_MISC_KK2_LOOKUP_NOT_VALID;
    return r;
  }
  // The end month itself is still valid: an end of 12/2009 fails only from 1/2010 on.
  if (found->valid_to_year && ym_cmp(found->valid_to_year, found->valid_to_mo, year, month) < 0) {
    if (follow && year == 2010 && found->nachfolge_bn == MX_MISC_KK2_BN_SUCCESSOR_2010) {
      // The copy made so far must be freed, as the second search builds its own.
      mx_misc_kk2_free(r);
      return main_lookup(table, MX_MISC_KK2_BN_SUCCESSOR_2010, year, month, code, false);
    }
    *code = MX_MISC_KK2_LOOKUP_NOT_VALID;
    return r;
  }
  append_pick<mx_misc_kk2_kv>(&r->kv_list, found->kv_list, year, month,
                              &mx_misc_kk2_kv::valid_from_year, &mx_misc_kk2_kv::valid_from_mo,
                              mx_misc_kk2_kv_dup);
  append_pick<mx_misc_kk2_uml>(&r->uml_list, found->uml_list, year, month,
                               &mx_misc_kk2_uml::valid_from_year,
                               &mx_misc_kk2_uml::valid_from_mo, mx_misc_kk2_uml_dup);
  append_pick<mx_misc_kk2_vs>(&r->vs_list, found->vs_list, year, month,
                              &mx_misc_kk2_vs::valid_from_year, &mx_misc_kk2_vs::valid_from_mo,
                              mx_misc_kk2_vs_dup);
  append_pick<mx_misc_kk2_dfue>(&r->dfue_list, found->dfue_list, year, month,
                                &mx_misc_kk2_dfue::valid_from_year,
                                &mx_misc_kk2_dfue::valid_from_mo, mx_misc_kk2_dfue_dup);
  // The one kibs history is searched twice, by its ag dates and by its zs dates. The same entry
  // may therefore land in both lists, each time as a separate copy.
  append_pick<mx_misc_kk2_kibs>(&r->ag_kibs_list, found->kibs_list, year, month,
                                &mx_misc_kk2_kibs::ag_valid_from_year,
                                &mx_misc_kk2_kibs::ag_valid_from_mo, mx_misc_kk2_kibs_dup);
  append_pick<mx_misc_kk2_kibs>(&r->zs_kibs_list, found->kibs_list, year, month,
                                &mx_misc_kk2_kibs::zs_valid_from_year,
                                &mx_misc_kk2_kibs::zs_valid_from_mo, mx_misc_kk2_kibs_dup);
  *code = MX_MISC_KK2_LOOKUP_OK;
  return r;
}

}  // namespace

mx_misc_kk2_main *mx_misc_kk2_main_load(const char *path, tev_el_estack *estack) {
  TEV_ASSERT(path);
  TEV_ASSERT(estack);
  mx_misc_kk2_main *m = mx_misc_kk2_main_new();
  if (tev_xml2_parse(path, m, mx_misc_kk2_main_tab, 0, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    mx_misc_kk2_main_free(m);
    return nullptr;
  }
  // Sorted only after a successful parse, once the whole list is there.
  mx_misc_kk2_list_sort(m->kk_list);
  return m;
}

mx_misc_kk2 *mx_misc_kk2_main_lookup(const mx_misc_kk2_main *table, int bn, int year, int month,
                                     int *code) {
  return main_lookup(table, bn, year, month, code, true);
}

mx_misc_kk2 *mx_misc_kk2_main_lookup_last(const mx_misc_kk2_main *table, int bn, int year,
                                          int month, int *code) {
  mx_misc_kk2 *r = mx_misc_kk2_main_lookup(table, bn, year, month, code);
  if (*code == MX_MISC_KK2_LOOKUP_OK) return r;
  if (*code == MX_MISC_KK2_LOOKUP_NOT_VALID && r) {
    // The end date is read before the record is freed. An insurer that ended in 6/2009 is searched
    // again as of 6/2009, so its histories are filled for that month.
    int to_year = r->valid_to_year;
    int to_mo = r->valid_to_mo;
    mx_misc_kk2_free(r);
    // The second result goes out as it is. An insurer that starts in 2012 and has no end is
    // searched with 0/0 and again comes back as not valid, so the caller must still check the
    // code.
    return mx_misc_kk2_main_lookup(table, bn, to_year, to_mo, code);
  }
  mx_misc_kk2_free(r);
  return nullptr;
}

int mx_misc_kk2_valid(const mx_misc_kk2 *insurer, int year, int month) {
  TEV_ASSERT(insurer);
  return mx_misc_valid_ym(year, month, insurer->valid_from_year, insurer->valid_from_mo,
                          insurer->valid_to_year, insurer->valid_to_mo);
}
