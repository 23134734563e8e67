/*
 * Creates and frees employee list rows; creation replaces the defaults type 10 and permitted true
 * with zeros.
 */
#include "pers_userdata.h"

#include "ke_xml_personal.h"

pers_userdata *pers_userdata_new() {
  auto *pu = new pers_userdata;
  pu->type = 0;
  pu->permitted = false;
  return pu;
}

void pers_userdata_free(void *p) {
  auto *pu = static_cast<pers_userdata *>(p);
  if (!pu) return;
  l_xml2_el_personal_free(pu->p);
  delete pu;
}
