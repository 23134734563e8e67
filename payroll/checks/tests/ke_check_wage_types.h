#pragma once
// Company wage types of the pay and absence check tests: one wage type per
// attribute the checks classify by (ATTR_VAL as decimal text).

#include <string>

// LA_LIST entries of a FIRMA snippet; extra is appended inside FIRMA.
inline std::string keCheckFirmaWithWageTypes(const std::string &extra = "") {
  struct row {
    const char *la, *attr, *base, *fix;
  };
  static const row rows[] = {
      {"016", "0", nullptr, nullptr},                    // not subject to insurance
      {"075", "2", nullptr, nullptr},                    // flat-tax wage type
      {"080", "8", nullptr, nullptr},                    // advance (net deduction)
      {"100", "2", nullptr, nullptr},                    // regular pay
      {"101", "2", nullptr, "on"},                       // regular pay, cut by days
      {"200", "6", nullptr, nullptr},                    // other payment
      {"300", "4096", nullptr, nullptr},                 // KUG target pay
      {"301", "2048", nullptr, nullptr},                 // KUG actual pay
      {"302", "2199023255554", nullptr, nullptr},        // component of the actual pay
      {"303", "4398046511104", nullptr, nullptr},        // top-up to KUG
      {"304", "288230376151711744", nullptr, nullptr},   // usable 03/2020-06/2022 only
      {"305", "576460752303423488", nullptr, nullptr},   // IfSG child care
      {"306", "1152921504606846976", nullptr, nullptr},  // IfSG quarantine
      {"400", "0", nullptr, nullptr},                    // tax-free surcharge
      {"500", "512", nullptr, nullptr},                  // severance pay
      {"634", "2251799813685248", nullptr, nullptr},     // internal (allowed)
      {"635", "2251799813685248", nullptr, nullptr},     // internal
      {"700", "8192", "302", nullptr},                   // gross deduction of 302
      {"701", "8192", "998", nullptr},                   // gross deduction of an unknown
      {"800", "65536", nullptr, nullptr},                // maternity supplement
      {"801", "131072", nullptr, nullptr},               // employment ban
      {"900", "17179869184", nullptr, nullptr},          // section 23c income
      {"901", "17179869186", nullptr, nullptr},          // 23c income subject to insurance
      {"950", "35184372088832", nullptr, nullptr},       // pension payment
  };
  std::string s = "<FKN>1</FKN><BULA>Bayern</BULA><LA_LIST>";
  for (const row &r : rows) {
    s += std::string("<LA><LA>") + r.la + "</LA><ATTR_VAL>" + r.attr + "</ATTR_VAL>";
    if (r.base) s += std::string("<BASE_LA>") + r.base + "</BASE_LA>";
    if (r.fix) s += std::string("<FL_AUTO_FIX>") + r.fix + "</FL_AUTO_FIX>";
    s += "</LA>";
  }
  return s + "</LA_LIST>" + extra;
}
