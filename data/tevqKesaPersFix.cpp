/*
 * Hands the wage type lookup to l_xml2_el_personal_la2_find, which takes year before month.
 */
#include "tevqKesaPersFix.h"

#include "ke_xml_personal_index.h"

l_xml2_el_personal_la2 *tevqKesaPersFix::getCurrentLa(const char *la, xml2_list *la2_list, int mo,
                                                      int year) {
  return l_xml2_el_personal_la2_find(la2_list, la, year, mo);
}
