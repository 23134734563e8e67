// Feeds arbitrary documents to the readers of the health- and accident-insurer
// tables and of the pension-institution table and runs their lookups, and
// arbitrary texts to the member-number check. The first byte chooses what is
// fed. Nothing may end the program.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mx_base_compat.h"
#include "mx_misc_bg.h"
#include "mx_misc_bv.h"
#include "mx_misc_kk2.h"
#include "mx_mnrbg.h"
#include "tev_estack.h"

// The first byte modulo 4 picks one branch, and the remaining bytes are the text it works on. A
// table branch parses that text into a fresh main object, walks and queries its lists only if the
// parse returned 0, and frees the object either way. All branches report to the one stack from
// wd_err_anchor, which is cleared rather than freed at the end, so messages do not pile up across
// inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // One byte is needed for the choice, and the 1 MiB limit keeps the length within an int.
  if (size < 1 || size > (1u << 20)) return 0;
  const int mode = data[0] % 4;
  const char *text = reinterpret_cast<const char *>(data + 1);
  const int len = static_cast<int>(size - 1);
  tev_el_estack *st = wd_err_anchor();
  if (mode == 0) {
    mx_misc_kk2_main *m = mx_misc_kk2_main_new();
    if (mx_base_parse_buf(text, len, m, mx_misc_kk2_main_tab, 0, st) == 0) {
      mx_misc_kk2_list_sort(m->kk_list);
      for (xml2_list *lp = m->kk_list; lp; lp = lp->next) {
        auto *k = static_cast<mx_misc_kk2 *>(lp->v);
        // Months 0 and 13 lie just outside the calendar, so the lookups also meet invalid months.
        for (int month = 0; month <= 13; ++month) {
          int code = 0;
          // The result is released here, apart from the list that is freed with m.
          mx_misc_kk2_free(mx_misc_kk2_main_lookup(m, k->bn, 2010, month, &code));
          mx_misc_kk2_free(mx_misc_kk2_main_lookup_last(m, k->nachfolge_bn, 2024, month, &code));
          mx_misc_kk2_valid(k, 2024, month);
        }
      }
    }
    mx_misc_kk2_main_free(m);
  } else if (mode == 1) {
    mx_misc_bg_main *m = mx_misc_bg_main_new();
    if (mx_base_parse_buf(text, len, m, mx_misc_bg_main_tab, 0, st) == 0) {
      mx_misc_bg_list_sort(m->bg_list);
      for (xml2_list *lp = m->bg_list; lp; lp = lp->next) {
        auto *bg = static_cast<mx_misc_bg *>(lp->v);
        mx_misc_bg_valid(bg, 2020, 13);
        for (xml2_list *g = bg->gts_list; g; g = g->next)
          mx_misc_bg_gts_find(m->bg_list, bg->bn, static_cast<mx_misc_bg_gts *>(g->v)->gts, 2020, 6);
        for (xml2_list *v = bg->val_list; v; v = v->next) {
          auto *val = static_cast<mx_misc_bg_val *>(v->v);
          mx_mnrbg_vd vd;
          // The table's own format text serves as the member number to check.
          if (val->val_mnr_format) mx_mnrbg(bg, val->year, val->val_mnr_format, 0, &vd, st);
        }
      }
    }
    mx_misc_bg_main_free(m);
  } else if (mode == 3) {
    mx_misc_bv_main *m = mx_misc_bv_main_new();
    if (mx_base_parse_buf(text, len, m, mx_misc_bv_main_tab, 0, st) == 0) {
      // The sort returns the list's head, which is stored back because the walk and the lookups
      // start from it.
      m->bv_list = mx_misc_bv_list_sort(m->bv_list);
      for (xml2_list *lp = m->bv_list; lp; lp = lp->next) {
        auto *bv = static_cast<mx_misc_bv *>(lp->v);
        // A number present in the list must be found; with duplicates, any entry will do.
        if (bv && mx_misc_bv_lookup(m->bv_list, bv->bn) == nullptr) abort();
      }
      mx_misc_bv_lookup(m->bv_list, 0);
    }
    mx_misc_bv_main_free(m);
  } else {
    std::string mnr(text, static_cast<size_t>(len));
    mnr = mnr.c_str();  // up to the first NUL
    // Trying all 101 ids on the same text spares the input from having to encode one.
    for (int id = 0; id <= 100; ++id) mx_mnrbg_checksum(id, mnr.c_str(), st);
  }
  tev_err_clear(st);
  return 0;
}
