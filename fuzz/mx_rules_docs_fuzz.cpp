// Feeds arbitrary documents to the readers and post-processing of the yearly
// constants and the reporting-record descriptions, as an override file of the
// data directory would reach them. Nothing may end the program.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "mx_base_compat.h"
#include "mx_const.h"
#include "mx_const_access.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  static FILE *null_out = fopen("/dev/null", "w");
  const char *text = reinterpret_cast<const char *>(data);
  const int len = static_cast<int>(size);
  mx_const *pc = mx_const_new();
  if (mx_base_parse_buf(text, len, pc, mx_const_tab, 0x1, wd_err_anchor()) == 0 &&
      I_mx_const_init(pc, 0) == 0) {
    int out = 0;
    for (int month = 0; month <= 13; ++month) {
      mx_const_gz_max(pc, month, &out);
      mx_const_gz_min(pc, month, &out);
      mx_const_p_pv_ohnekinderzuschlag(pc, month);
      mx_const_avg_p_kv(pc, month, &out);
      for (xml2_list *lp = pc->bula_list; lp; lp = lp->next) {
        auto *b = static_cast<mx_const_bula *>(lp->v);
        mx_const_p_pv(pc, b, month, 1);
        mx_const_bbg_rvav(pc, b);
        for (xml2_list *rp = b->rel_list; rp; rp = rp->next)
          mx_const_rel_lookup(pc, static_cast<mx_const_rel *>(rp->v));
        mx_const_holiday_name(pc, b->name, 1, month);
      }
    }
    mx_const_dump(null_out, 0, pc, 1);
  }
  mx_const_free(pc);
  mx_deuv_desc *d = mx_deuv_desc_new();
  if (mx_base_parse_buf(text, len, d, mx_deuv_desc_tab, 0x1, wd_err_anchor()) == 0)
    I_mx_deuv_desc_init(d);
  mx_deuv_desc_free(d);
  tev_err_clear(wd_err_anchor());
  return 0;
}
