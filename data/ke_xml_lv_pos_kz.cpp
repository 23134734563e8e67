#include "ke_xml_lv_pos_kz.h"

#include <cstdlib>

#include "ke_xml_personal_lists.h"
#include "mx_misc.h"
#include "tev_coll.h"
#include "tev_num.h"

int ke_xml_lv_pos_valid(const l_xml2_el_personal_la2 *la, int year, int month) {
  TEV_ASSERT(la);
  if (!la->valid_from && !la->valid_to) return 1;
  TEV_ASSERT(year > 1900);
  int ym = year * 12 + month;
  mx_misc_mo_year r;
  mx_misc_parse_mo_year(la->valid_from, la->valid_to, &r, year);
  if (ym < r.from_ym) return 0;
  if (r.to_ym != 0 && r.to_ym < ym) return 0;
  return 1;
}

const char *ke_xml_lv_pos_kz(const l_xml2_el_personal_la2 *la, int year, int month) {
  TEV_ASSERT(la);
  auto is = [](const char *value, const char *code) {
    return value && tev_str_coll(value, code) == 0;
  };
  if (is(la->kz_lv_pos, "9")) return "9";
  if (!ke_xml_lv_pos_valid(la, year, month)) return "9";
  if (la->betrag && !tev_dbl_equal(atof(la->betrag), 0.0)) return "8";
  if ((la->zuschlag && atoi(la->zuschlag) != 0) || is(la->kz_lv_pos, "3")) return "3";
  if ((la->std_satz && !tev_dbl_equal(atof(la->std_satz), 0.0)) || is(la->kz_lv_pos, "2"))
    return "2";
  if (la->la && atoi(la->la) == 97 && (!la->kz_lv_pos || is(la->kz_lv_pos, "0"))) return "9";
  return "1";
}
