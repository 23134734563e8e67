/*
 * Turns the month and date texts of the employee record into integers that can be compared, and
 * searches the record's lists with them. The wage type lookup parses the range of each entry with
 * the wanted LA, drops ranges that miss the asked month and keeps the latest start. The absence
 * and notice lookups compare numbers read from the texts instead. Found entries are returned as
 * pointers into the caller's list, not as copies.
 */
#include "ke_xml_personal_index.h"

#include <climits>
#include <cstring>

#include "ke_xml_text_value.h"

namespace {

int capped_month(int mo) { return mo > 12 ? 12 : mo; }

// Years come from record texts: an absurd one saturates instead of overflowing.
int saturated(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// One bound "mm" or "mm.yyyy" of a validity range; month, year and index stay
// 0 for a null or empty text. Returns whether the text held a year.
bool range_bound(const char *text, int default_year, int *mo, int *year, int *index) {
  *mo = *year = *index = 0;
  if (!text || !*text) return false;
  char buf[32];
  // strncpy writes no terminator when the text fills the buffer, hence the explicit one below;
  // longer texts are cut to 31 characters.
  std::strncpy(buf, text, sizeof buf - 1);
  buf[sizeof buf - 1] = '\0';
  char *dot = std::strchr(buf, '.');
  if (dot) *dot = '\0';
  *mo = ke_xml_dec_value(buf);
  *year = dot ? ke_xml_dec_value(dot + 1) : default_year;
  *index = l_xml2_el_mo_index(*year, *mo);
  return dot != nullptr;
}

}  // namespace

// The LL factor widens the product before it can overflow an int. March 2024 gives 24291; month 13
// of 2024 gives 24300, the same as December, and January 2025 follows with 24301.
int l_xml2_el_mo_index(int year, int mo) { return saturated(year * 12LL + capped_month(mo)); }

int l_xml2_el_day_index(int day, int mo, int year) {
  // 403 is 12 * 31 + 31, the largest day and month part, so a later year always sorts higher:
  // 31.12.2023 gives 815672 and 01.01.2024 gives 815704.
  return saturated(day + capped_month(mo) * 31LL + year * 403LL);
}

int l_xml2_el_parse_date(const char *date, int *day, int *mo, int *year, int *index) {
  int d = -1, m = -1, y = -1, i = -1, rc = 0;
  if (date && *date) {
    if (std::strlen(date) == 10 && date[2] == '.' && date[5] == '.') {
      d = ke_xml_digits_at(date, 0, 2);
      m = ke_xml_digits_at(date, 3, 2);
      y = ke_xml_digits_at(date, 6, 4);
    }
    if (d < 0 || m < 0 || y < 0) {
      d = m = y = -1;
      rc = 1;
    } else {
      i = l_xml2_el_day_index(d, m, y);
    }
  }
  if (day) *day = d;
  if (mo) *mo = m;
  if (year) *year = y;
  if (index) *index = i;
  return rc;
}

void l_xml2_el_personal_la2_range(const char *valid_from, const char *valid_to, l2_range *out,
                                  int default_year) {
  TEV_ASSERT(out);
  bool from_has_year =
      range_bound(valid_from, default_year, &out->from_mo, &out->from_year, &out->from_index);
  range_bound(valid_to, default_year, &out->to_mo, &out->to_year, &out->to_index);
  bool to_empty = !valid_to || !*valid_to;
  bool from_given = valid_from && *valid_from;
  // "3" alone ends in March of the default year, while "03.2024" alone keeps to_index 0 and stays
  // open.
  if (to_empty && from_given && !from_has_year) {
    out->to_mo = out->from_mo;
    out->to_year = out->from_year;
    out->to_index = out->from_index;
  }
}

l_xml2_el_personal_la2 *l_xml2_el_personal_la2_find(xml2_list *la2_list, const char *la, int year,
                                                    int mo) {
  const int m = l_xml2_el_mo_index(year, mo);
  l_xml2_el_personal_la2 *result = nullptr;
  int result_from = 0;
  for (xml2_list *lp = la2_list; lp; lp = lp->next) {
    auto *pla = static_cast<l_xml2_el_personal_la2 *>(lp->v);
    TEV_ASSERT(pla);
    if (!ke_xml_same_text(pla->la, la)) continue;
    l2_range r;
    // The asked year is the default, so a bound without a year applies again in every year asked
    // for.
    l_xml2_el_personal_la2_range(pla->valid_from, pla->valid_to, &r, year);
    if (r.from_index > m) continue;
    if (r.to_index != 0 && r.to_index < m) continue;
    if (!result || r.from_index > result_from) {
      result = pla;
      result_from = r.from_index;
    }
  }
  return result;
}

int l_xml2_el_personal_la2_is_valid(xml2_list *la2_list, const l_xml2_el_personal_la2 *la2,
                                    int year, int mo) {
  TEV_ASSERT(la2);
  // Compares pointers, so la2 must be an element of la2_list itself; a copy with equal texts gives
  // 0.
  return l_xml2_el_personal_la2_find(la2_list, la2->la, year, mo) == la2 ? 1 : 0;
}

l_xml2_el_personal_ufz *l_xml2_el_personal_ufz_find(xml2_list *ufz_list, int year, int mo) {
  for (xml2_list *lp = ufz_list; lp; lp = lp->next) {
    auto *pufz = static_cast<l_xml2_el_personal_ufz *>(lp->v);
    TEV_ASSERT(pufz);
    if (!pufz->year || !pufz->mo) continue;
    if (ke_xml_dec_value(pufz->year) == year && ke_xml_dec_value(pufz->mo) == mo) return pufz;
  }
  return nullptr;
}

char l_xml2_el_personal_ufz_day(const l_xml2_el_personal_ufz *ufz, unsigned day) {
  if (!ufz || !ufz->days || day == 0) return '.';
  if (std::strlen(ufz->days) < day) return '.';
  return ufz->days[day - 1];
}

l_xml2_el_hign *l_xml2_el_hign_find(xml2_list *hign_list, int id) {
  for (xml2_list *lp = hign_list; lp; lp = lp->next) {
    auto *ph = static_cast<l_xml2_el_hign *>(lp->v);
    TEV_ASSERT(ph);
    if (ph->id && ke_xml_dec_value(ph->id) == id) return ph;
  }
  return nullptr;
}
