// Stand-ins of the checks that are still being written: each adds nothing
// and reports success, so that the employee check runs its fixed order from
// end to end. One block per check; a block goes when its check is written.

#include <cstddef>

#include "ke_xml_k_bank.h"
#include "ke_xml_k_personal_a1.h"
#include "ke_xml_k_personal_bg.h"
#include "ke_xml_k_personal_eau.h"
#include "ke_xml_k_personal_erst.h"
#include "ke_xml_k_personal_gz.h"
#include "ke_xml_k_personal_kk.h"
#include "ke_xml_k_personal_ofz.h"
#include "ke_xml_k_personal_own.h"
#include "ke_xml_k_personal_ums.h"
#include "ke_xml_k_personal_vw.h"

// ---- ke_xml_k_bank ----
void ke_xml_k_bank(xml2_list **, const tev_xml2_cel_bank *, const tev_xml2_cel_banken *,
                   const char *, const char *, unsigned) {}
// ---- end ke_xml_k_bank ----

// ---- ke_xml_k_adr ----
int ke_xml_k_adr(xml2_list **, const tev_xml2_cel_adr *, const char *, const char *,
                 unsigned) {
  return 0;
}
// ---- end ke_xml_k_adr ----

// ---- ke_xml_k_text ----
void ke_xml_k_text(xml2_list **, const char *, const char *, const char *, const char *) {}
// ---- end ke_xml_k_text ----

// ---- ke_xml_k_personal_ke8_bank ----
int ke_xml_k_personal_ke8_bank(xml2_list **, unsigned, const l_xml2_el_firma *,
                               const l_xml2_el_personal *, const tev_xml2_cel_banken *,
                               const char *, int, const ke_xml_def_la *, const mx_const *, int,
                               int, tev_el_estack *) {
  return 0;
}
// ---- end ke_xml_k_personal_ke8_bank ----

// ---- ke_xml_k_personal_bank ----
int ke_xml_k_personal_bank(xml2_list **, unsigned, const l_xml2_el_firma *,
                           const l_xml2_el_personal *, const tev_xml2_cel_banken *, const char *,
                           int, const ke_xml_def_la *, const mx_const *, tev_el_estack *) {
  return 0;
}
// ---- end ke_xml_k_personal_bank ----
