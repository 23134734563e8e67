/*
 * Turns the constants document of one year, compiled in or read from a file, into an mx_const
 * record the accessors can rely on. Both loaders parse into a new record and pass it to finish(),
 * which runs I_mx_const_init(): absence-type ids, then the optional reporting-record description,
 * then the consistency checks. On success the caller gets the record; on failure it is freed and
 * lines stay on the process-wide error stack. An internal flag bit tells the checks where the
 * record came from.
 */
#include "mx_const.h"

#include <cstdio>

#include "mx_base_compat.h"

namespace {

constexpr unsigned kParseIgnoreUnknown = 0x1;  // TEV_XML2_PARSE_FL_IGN_UNKNOWN
// Internal: the record comes from a compiled-in document.
constexpr unsigned kCompiledIn = 0x100;

// A macro and not a function, so that __LINE__ gives the line where it is used.
#define MX_LOC(fn) tev_err_location(fn, __LINE__, "mx_const")

// Years whose stored documents were known to miss the monthly-ceiling identity;
// their figures are taken from the published ceilings now, and a remaining
// difference in a compiled-in document is only reported.
bool lenient_ceiling_year(int year) {
  return year == 2005 || year == 2006 || year == 2007 || year == 2009 || year == 2010;
}

int check_fail(const char *rule) {
  wd_err_push(-1, "%s: mx_const check fails: %s", MX_LOC("I_mx_const_init()"), rule);
  return 1;
}

// The yearly ceiling is compared with a monthly one kept in hundredths, hence the factor 0.01: a
// yearly 60000 needs a monthly 500000, as both sides then give 5000. Up to 2024 the nbl ceiling
// must also lie strictly below the abl one, and the lenient years do not soften that rule.
int check_ceilings(const mx_const *pc, unsigned flags) {
  if (pc->year <= 2024 && !(pc->bbg_rvav_nbl < pc->bbg_rvav_abl))
    return check_fail("pc->bbg_rvav_nbl < pc->bbg_rvav_abl");
  const bool nbl_ok = mx_base_dbl_equal(pc->bbg_rvav_nbl / 12.0, pc->kug_atz_lbgr_nbl * 0.01);
  const bool abl_ok = mx_base_dbl_equal(pc->bbg_rvav_abl / 12.0, pc->kug_atz_lbgr * 0.01);
  if (nbl_ok && abl_ok) return 0;
  // Both conditions are needed: a file for 2006 with the same difference is refused.
  if ((flags & kCompiledIn) && lenient_ceiling_year(pc->year)) {
    fprintf(stderr, "%s: warning; mx_const %04d: monthly pension ceiling differs from the yearly one\n",
            MX_LOC("I_mx_const_init()"), pc->year);
    return 0;
  }
  return check_fail(nbl_ok ? "pc->bbg_rvav_abl / 12 == pc->kug_atz_lbgr * 0.01"
                           : "pc->bbg_rvav_nbl / 12 == pc->kug_atz_lbgr_nbl * 0.01");
}

// What the accessors rely on: the transition-zone limits of the year and
// church-tax relations that agree with the common definitions. A document
// that breaks them is refused here instead of ending the program later.
int check_accessor_rules(const mx_const *pc) {
  // The years must match the switches in mx_const_gz_max() and mx_const_gz_min(). A 2020 document,
  // for example, needs gz_max_list but still a nonzero single gz_min.
  if (pc->year >= 2019 && !pc->gz_max_list) return check_fail("pc->gz_max_list");
  if (pc->year < 2019 && mx_base_dbl_equal(pc->gz_max, 0.0))
    return check_fail("!tev_dbl_equal(pc->gz_max, 0.0)");
  if (pc->year >= 2022 && !pc->gz_min_list) return check_fail("pc->gz_min_list");
  if (pc->year < 2022 && mx_base_dbl_equal(pc->gz_min, 0.0))
    return check_fail("!tev_dbl_equal(pc->gz_min, 0.0)");
  for (xml2_list *bp = pc->bula_list; bp; bp = bp->next) {
    const mx_const_bula *pb = static_cast<const mx_const_bula *>(bp->v);
    for (xml2_list *rp = pb->rel_list; rp; rp = rp->next) {
      const mx_const_rel *pr = static_cast<const mx_const_rel *>(rp->v);
      if (!pr->id) return check_fail("pr->id");
      const mx_const_rel *pcr = mx_const_rel_lookup_id(pc->rel_ref_list, pr->id);
      // A state entry with key 0 passes, because mx_const_rel_lookup() takes the key from the
      // common entry. An id that the common list lacks passes too.
      if (pcr && pr->key && pr->key != pcr->key) return check_fail("pr->key == pcr->key");
    }
  }
  return 0;
}

// Takes over pc: after a null result the record is already freed and the caller must not touch it.
mx_const *finish(mx_const *pc, unsigned flags, const char *fn) {
  if (I_mx_const_init(pc, flags)) {
    wd_err_push(-1, "%s: I_mx_const_init() fails", MX_LOC(fn));
    mx_const_free(pc);
    return nullptr;
  }
  return pc;
}

}  // namespace

int mx_const_ufz_init_id(xml2_list *lp) {
  for (; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    mx_const_ufz *p = static_cast<mx_const_ufz *>(lp->v);
    TEV_ASSERT(p->cdef);
    p->id = mx_const_ufz_map_string2id(p->cdef);
  }
  return 0;
}

// Works on the record in place and leaves freeing it on failure to the caller.
// MX_CONST_FL_NO_CHECK skips the final checks, but not the ids or the loading of the description.
int I_mx_const_init(mx_const *pc, unsigned flags) {
  TEV_ASSERT(pc);
  if (mx_const_ufz_init_id(pc->ufz_list)) {
    wd_err_push(-1, "%s: mx_const_ufz_init_id() fails", MX_LOC("I_mx_const_init()"));
    return 1;
  }
  if (flags & MX_CONST_FL_LOAD_DEUV_DESC) {
    // A file name takes precedence over a version. The new description is loaded before the old
    // one is freed, so a failed load leaves the record with a pointer that mx_const_free() can
    // still handle.
    if (pc->deuv_desc_ld_fname) {
      mx_deuv_desc *d = mx_deuv_desc_init_file(pc->deuv_desc_ld_fname);
      if (!d) {
        wd_err_push(-1, "%s: mx_deuv_desc_init_file() fails", MX_LOC("I_mx_const_init()"));
        return 1;
      }
      mx_deuv_desc_free(pc->deuv_desc);
      pc->deuv_desc = d;
    } else if (pc->deuv_desc_ld_version) {
      mx_deuv_desc *d = mx_deuv_desc_init_v(pc->deuv_desc_ld_version);
      if (!d) {
        wd_err_push(-1, "%s: mx_deuv_desc_init_v() fails", MX_LOC("I_mx_const_init()"));
        return 1;
      }
      mx_deuv_desc_free(pc->deuv_desc);
      pc->deuv_desc = d;
    }
    if (!pc->deuv_desc) {
      wd_err_push(-1,
                  "%s: unable to load deuv desc - please check if fname or version is defined in "
                  "mx_const",
                  MX_LOC("I_mx_const_init()"));
      return 1;
    }
  }
  if (flags & MX_CONST_FL_NO_CHECK) return 0;
  if (check_ceilings(pc, flags)) return 1;
  if (check_accessor_rules(pc)) return 1;
  return 0;
}

mx_const *mx_const_init(int year, int *out_missing, unsigned flags) {
  if (out_missing) *out_missing = 0;
  const mx_const_xml_entry *e = mx_const_xml_tab;
  while (e->year && e->year != year) ++e;
  if (!e->year) {
    // With out_missing given, an absent year is an answer and not an error, so nothing is pushed;
    // the 1 distinguishes it from a document that fails to load.
    if (out_missing)
      *out_missing = 1;
    else
      wd_err_push(-1, "%s: no mx_const for %04d found", MX_LOC("mx_const_init()"), year);
    return nullptr;
  }
  mx_const *pc = mx_const_new();
  if (mx_base_parse_buf(e->xml, *e->length, pc, mx_const_tab, 0, wd_err_anchor())) {
    wd_err_push(-1, "%s: tev_xml2_parse() fails", MX_LOC("mx_const_init()"));
    mx_const_free(pc);
    return nullptr;
  }
  return finish(pc, flags | kCompiledIn, "mx_const_init()");
}

mx_const *mx_const_init_file(const char *path, unsigned flags) {
  mx_const *pc = mx_const_new();
  if (mx_base_parse_file(path, pc, mx_const_tab, kParseIgnoreUnknown, wd_err_anchor())) {
    wd_err_push(-1, "%s: tev_xml2_parse() fails", MX_LOC("mx_const_init_file()"));
    mx_const_free(pc);
    return nullptr;
  }
  // The internal bit is cleared so that flags passed in cannot give a file the lenience meant for
  // compiled-in documents.
  return finish(pc, flags & ~kCompiledIn, "mx_const_init_file()");
}
