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

// ---- ke_xml_k_personal_own_deleted ----
int ke_xml_k_personal_own_deleted(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_deleted ----

// ---- ke_xml_k_personal_own_990 ----
int ke_xml_k_personal_own_990(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_990 ----

// ---- ke_xml_k_personal_own_basic ----
int ke_xml_k_personal_own_basic(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_basic ----

// ---- ke_xml_k_personal_own_municipality ----
int ke_xml_k_personal_own_municipality(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_municipality ----

// ---- ke_xml_k_personal_own_sv_keys ----
int ke_xml_k_personal_own_sv_keys(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_sv_keys ----

// ---- ke_xml_k_personal_own_address ----
int ke_xml_k_personal_own_address(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_address ----

// ---- ke_xml_k_personal_own_dates ----
int ke_xml_k_personal_own_dates(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_dates ----

// ---- ke_xml_k_personal_own_payout_bank ----
int ke_xml_k_personal_own_payout_bank(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_payout_bank ----

// ---- ke_xml_k_personal_own_names ----
int ke_xml_k_personal_own_names(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_names ----

// ---- ke_xml_k_personal_own_tax ----
int ke_xml_k_personal_own_tax(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_tax ----

// ---- ke_xml_k_personal_own_insurers ----
int ke_xml_k_personal_own_insurers(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_insurers ----

// ---- ke_xml_k_personal_own_minijob_zone ----
int ke_xml_k_personal_own_minijob_zone(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_minijob_zone ----

// ---- ke_xml_k_personal_own_pension ----
int ke_xml_k_personal_own_pension(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_pension ----

// ---- ke_xml_k_personal_own_pgrp_keys ----
int ke_xml_k_personal_own_pgrp_keys(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_pgrp_keys ----

// ---- ke_xml_k_personal_own_nation_levies ----
int ke_xml_k_personal_own_nation_levies(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_nation_levies ----

// ---- ke_xml_k_personal_own_uninsured ----
int ke_xml_k_personal_own_uninsured(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_uninsured ----

// ---- ke_xml_k_personal_own_special ----
int ke_xml_k_personal_own_special(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_special ----

// ---- ke_xml_k_personal_own_absence ----
int ke_xml_k_personal_own_absence(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_absence ----

// ---- ke_xml_k_personal_own_elstam_kug ----
int ke_xml_k_personal_own_elstam_kug(ke_xml_k_personal_args *) { return KE_K_GO; }
// ---- end ke_xml_k_personal_own_elstam_kug ----

// ---- ke_xml_k_personal_mx_kk ----
int ke_xml_k_personal_mx_kk(xml2_list **, unsigned, const l_xml2_el_firma *,
                            const l_xml2_el_personal *, const char *, int, int, int,
                            const ke_xml_def_la *, const mx_misc_kk2_main *, int *found, int,
                            int *kk_art, int, tev_el_estack *) {
  if (found) *found = 0;
  if (kk_art) *kk_art = 0;
  return 0;
}
// ---- end ke_xml_k_personal_mx_kk ----

// ---- ke_xml_k_personal_kk ----
int ke_xml_k_personal_kk(xml2_list **, unsigned, const l_xml2_el_firma *,
                         const l_xml2_el_personal *, const char *, int, int, int,
                         const ke_xml_def_la *, const ke_xml_kk *, int *found, tev_el_estack *) {
  if (found) *found = 0;
  return 0;
}
// ---- end ke_xml_k_personal_kk ----

// ---- ke_xml_k_kk_fusion_successor ----
const char *ke_xml_k_kk_fusion_successor(const ke_xml_kk_el *, int, int) { return nullptr; }
// ---- end ke_xml_k_kk_fusion_successor ----

// ---- ke_xml_k_personal_bg ----
int ke_xml_k_personal_bg(xml2_list **, unsigned, const l_xml2_el_firma *,
                         const l_xml2_el_personal *, const char *, int, int, int,
                         tev_el_estack *) {
  return 0;
}
// ---- end ke_xml_k_personal_bg ----

// ---- ke_xml_k_personal_bg2 ----
int ke_xml_k_personal_bg2(xml2_list **, unsigned, const l_xml2_el_firma *,
                          const l_xml2_el_personal *, const char *, int, int, int,
                          const mx_misc_bg_main *, const mx_misc_bg_main *, tev_el_estack *) {
  return 0;
}
// ---- end ke_xml_k_personal_bg2 ----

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
