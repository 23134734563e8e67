/*
 * Works on a day string with one character per day, index 0 being the 1st of the month. An
 * application's period can be cut to a month and written into the string, or a period can be read
 * back from a run of equal absence types. A further proposal cuts the employee's protection period
 * to the month without using the string.
 */
#include "pers_erst_days.h"

#include <cstdio>
#include <cstring>

#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const_ufz_ids.h"
#include "mx_ufz.h"
#include "pers_erst_date.h"

namespace {

std::string erstDaysDate(int day, int mo, int year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, mo, year);
  return buf;
}

}  // namespace

int pers_erst_ufz_type(const char *art) {
  if (ke_xml_same_text(art, "1")) return MX_CONST_UFZ_ID_LFZ;
  if (ke_xml_same_text(art, "2")) return MX_CONST_UFZ_ID_BV;
  if (ke_xml_same_text(art, "3")) return MX_CONST_UFZ_ID_MUTTER;
  return -1;
}

// Clearing uses the same call with the code of a day without absence.
bool pers_erst_link_days(std::string &days, const char *from, const char *to, int month, int year,
                         char code) {
  pers_erst_date f, t;
  if (!pers_erst_date::parse(from, &f) || !pers_erst_date::parse(to, &t)) return false;
  if (month < 1 || month > 12) return false;
  const pers_erst_date first{1, month, year};
  const pers_erst_date last{mx_ufz_days_in_month(year, month), month, year};
  if (t < first || f > last || f > t) return false;
  // Cuts the period to the month: 28.04. to 03.05. gives days 28 to 30 in April and 1 to 3 in May.
  const int a = f < first ? 1 : f.day;
  const int b = t > last ? last.day : t.day;
  // The string's length is a second limit, so a short string is filled as far as it goes and never
  // extended.
  for (int day = a; day <= b && day <= static_cast<int>(days.size()); ++day) days[day - 1] = code;
  return true;
}

bool pers_erst_preset_period_from_days(const mx_const *constants, const char *days, int type,
                                       int month, int year, std::string &from, std::string &to) {
  if (!days) return false;
  const int n = static_cast<int>(std::strlen(days));
  int start = -1, end = -1;
  for (int i = 0; i < n; ++i) {
    const bool of = mx_ufz_aid2id(constants, days[i]) == type;
    if (start < 0) {
      if (of) start = end = i;
    } else if (of) {
      end = i;
    } else {
      // Stops at the first gap: with days 6 to 9 and 12 to 13 marked, the proposal is 6 to 9.
      break;
    }
  }
  if (start < 0) return false;
  from = erstDaysDate(start + 1, month, year);
  to = erstDaysDate(end + 1, month, year);
  return true;
}

bool pers_erst_preset_from_msgz(const l_xml2_el_personal *p, int mo, int year, std::string &from,
                                std::string &to) {
  pers_erst_date beg, end;
  if (!p || !pers_erst_date::parse(p->msgz_s_frist_beg, &beg) ||
      !pers_erst_date::parse(p->msgz_s_frist_end, &end))
    return false;
  // Numbers the months consecutively across years: December 2024 is 24300 and January 2025 is
  // 24301.
  const int cur = year * 12 + mo;
  const int b = beg.year * 12 + beg.mo;
  const int e = end.year * 12 + end.mo;
  if (cur < b || cur > e) return false;
  // Only the first and last month use the real limits; a month in between is proposed from its
  // first to its last day.
  from = cur == b ? beg.text() : erstDaysDate(1, mo, year);
  to = cur == e ? end.text() : erstDaysDate(mx_ufz_days_in_month(year, mo), mo, year);
  return true;
}
