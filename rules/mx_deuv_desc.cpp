/*
 * Loads a reporting-record description, by version from the compiled-in table or from a file, and
 * derives the numeric ids and types from the names in it. Both loaders create a description, parse
 * into it and run I_mx_deuv_desc_init(); a failure at either step frees it, pushes a line and
 * returns null. On success the result belongs to the caller, as when I_mx_const_init() puts it
 * into the constants record.
 */
#include "mx_deuv_desc.h"

#include "mx_base_compat.h"

namespace {

constexpr unsigned kParseIgnoreUnknownMxDeuvDesc = 0x1;  // TEV_XML2_PARSE_FL_IGN_UNKNOWN

}  // namespace

int I_mx_deuv_desc_init(mx_deuv_desc *desc) {
  TEV_ASSERT(desc);
  for (xml2_list *lp = desc->rec_list; lp; lp = lp->next) {
    mx_deuv_desc_rec *p_rec = static_cast<mx_deuv_desc_rec *>(lp->v);
    TEV_ASSERT(p_rec);
    p_rec->id = mx_deuv_desc_rec_map_string2id(p_rec->id_cdef);
    for (xml2_list *fp = p_rec->fld_list; fp; fp = fp->next) {
      mx_deuv_desc_fld *p_fld = static_cast<mx_deuv_desc_fld *>(fp->v);
      TEV_ASSERT(p_fld);
      // The id name of a field is optional; without one, id keeps the value it had after parsing.
      if (p_fld->id_cdef) p_fld->id = mx_deuv_desc_fld_map_string2id(p_fld->id_cdef);
      p_fld->type = mx_deuv_desc_fld_map_string2type(p_fld->type_cdef);
    }
  }
  return 0;
}

mx_deuv_desc *mx_deuv_desc_init_v(int version) {
  // The closing entry with version 0 ends the search, so asking for version 0 finds nothing
  // either.
  const mx_deuv_desc_xml_entry *e = mx_deuv_desc_xml_tab;
  while (e->version && e->version != version) ++e;
  if (!e->version) {
    wd_err_push(-1, "%s: no deuv_desc version %d found",
                tev_err_location("mx_deuv_desc_init_v()", __LINE__, "mx_deuv_desc"), version);
    return nullptr;
  }
  mx_deuv_desc *desc = mx_deuv_desc_new();
  if (mx_base_parse_buf(e->xml, *e->length, desc, mx_deuv_desc_tab, 0, wd_err_anchor())) {
    wd_err_push(-1, "%s: tev_xml2_parse_buf() fails",
                tev_err_location("mx_deuv_desc_init_v()", __LINE__, "mx_deuv_desc"));
    mx_deuv_desc_free(desc);
    return nullptr;
  }
  if (I_mx_deuv_desc_init(desc)) {
    wd_err_push(-1, "%s: I_mx_deuv_desc_init() fails",
                tev_err_location("mx_deuv_desc_init_v()", __LINE__, "mx_deuv_desc"));
    mx_deuv_desc_free(desc);
    return nullptr;
  }
  return desc;
}

mx_deuv_desc *mx_deuv_desc_init_file(const char *path) {
  mx_deuv_desc *desc = mx_deuv_desc_new();
  // The flag lets a file with additional elements load; the compiled-in text is parsed without it.
  if (mx_base_parse_file(path, desc, mx_deuv_desc_tab, kParseIgnoreUnknownMxDeuvDesc, wd_err_anchor())) {
    wd_err_push(-1, "%s: tev_xml2_parse() fails",
                tev_err_location("mx_deuv_desc_init_file()", __LINE__, "mx_deuv_desc"));
    mx_deuv_desc_free(desc);
    return nullptr;
  }
  if (I_mx_deuv_desc_init(desc)) {
    wd_err_push(-1, "%s: I_mx_deuv_desc_init() fails",
                tev_err_location("mx_deuv_desc_init_file()", __LINE__, "mx_deuv_desc"));
    mx_deuv_desc_free(desc);
    return nullptr;
  }
  return desc;
}
