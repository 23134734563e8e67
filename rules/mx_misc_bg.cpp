/*
 * Loads the accident-insurer table and answers whether an insurer or one of its tariff positions
 * is valid in a given month. Both validity tests hand their bounds to mx_misc_valid_ym, and the
 * position search combines the insurer lookup with the position's own period.
 */
#include "mx_misc_bg.h"

#include "mx_misc_valid_ym.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_parse.h"

mx_misc_bg_main *mx_misc_bg_main_load(const char *path, tev_el_estack *estack) {
  TEV_ASSERT(path);
  TEV_ASSERT(estack);
  mx_misc_bg_main *m = mx_misc_bg_main_new();
  if (tev_xml2_parse(path, m, mx_misc_bg_main_tab, 0, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    mx_misc_bg_main_free(m);
    return nullptr;
  }
  mx_misc_bg_list_sort(m->bg_list);
  return m;
}

int mx_misc_bg_valid(const mx_misc_bg *insurer, int year, int month) {
  TEV_ASSERT(insurer);
  int to_year = insurer->valid_to_year;
  int to_mo = insurer->valid_to_mo;
  // The pair replaces the end as a whole. If only one part is set, VALID_TO stays in force, so
  // year and month never come from different sources.
  if (insurer->ende_bbnr_uv_year && insurer->ende_bbnr_uv_mo) {
    to_year = insurer->ende_bbnr_uv_year;
    to_mo = insurer->ende_bbnr_uv_mo;
  }
  return mx_misc_valid_ym(year, month, insurer->valid_from_year, insurer->valid_from_mo, to_year,
                          to_mo);
}

int mx_misc_bg_gts_valid(const mx_misc_bg_gts *position, int year, int month) {
  TEV_ASSERT(position);
  return mx_misc_valid_ym(year, month, position->valid_from_year, position->valid_from_mo,
                          position->valid_to_year, position->valid_to_mo);
}

mx_misc_bg_gts *mx_misc_bg_gts_find(xml2_list *insurers, int bn, const char *gts, int year,
                                    int month) {
  const mx_misc_bg *bg = mx_misc_bg_lookup(insurers, bn);
  if (!bg) return nullptr;
  for (xml2_list *lp = bg->gts_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    mx_misc_bg_gts *p = static_cast<mx_misc_bg_gts *>(lp->v);
    // A code may occur several times with different periods, so the search goes on after a match
    // outside the month.
    if (tev_str_coll(p->gts, gts) == 0 && mx_misc_bg_gts_valid(p, year, month)) return p;
  }
  return nullptr;
}
