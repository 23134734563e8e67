#pragma once
// Minimal version of the fixed-wage-type page's lookup that the employee-file
// copy needs; the page itself belongs to the employee windows. Only the
// static lookup is here.

#include "ke_xml_common.h"

struct l_xml2_el_personal_la2;

class tevqKesaPersFix {
 public:
  // The entry of wage type la in LA2_LIST valid in the month: of the entries
  // whose validity holds the month the one with the latest start, the first
  // in list order among equal starts; null when none.
  static l_xml2_el_personal_la2 *getCurrentLa(const char *la, xml2_list *la2_list, int mo,
                                              int year);
};
