#pragma once
// The walk over the pay of a month that the transition-zone, minijob,
// regular-pay and section 23c checks share: the fixed wage types valid in the
// month that carry an amount, then the one-off payments, each looked up with
// its attributes.

#include <cstdint>
#include <functional>

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct l_xml2_el_personal_la2;
struct l_xml2_el_personal_ums;
struct xml2_list;

// One entry of the walk; exactly one of la2 and ums is set.
struct ke_xml_k_pay_entry {
  const l_xml2_el_personal_la2 *la2;
  const l_xml2_el_personal_ums *ums;
  int la;           // wage-type number
  uint64_t attr;    // its attributes
  int fl_auto_fix;  // fixed-pay-cut flag (1 without a company wage type)
};

// Calls fn for each valid fixed wage type with a BETRAG (left out with
// with_fixed false), then for each one-off payment. A wage type that is not
// defined ends the walk with message 127 "Lohnart %03d undefiniert" at
// LA2_LIST:LA or UMS_LIST:UMS; the result is then 0, else 1.
int ke_xml_k_pay_walk(xml2_list **msgs, const l_xml2_el_firma *pf, const l_xml2_el_personal *pp,
                      const ke_xml_def_la *def_la, const char *path, int year, int mo,
                      bool with_fixed, const std::function<void(const ke_xml_k_pay_entry &)> &fn);
