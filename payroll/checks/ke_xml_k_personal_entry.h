#pragma once
// Entry points of the employee check and the small helpers its sub-checks
// share.

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct tev_el_estack;
struct xml2_list;
struct ke_xml_kk;
struct l_xml2_el_personal_ums;
struct mx_misc_bg_main;
struct mx_misc_bv_main;
struct mx_misc_kk2_main;
struct tev_xml2_cel_banken;

// The entry of the control check: all tables but the legacy insurer table.
int ke_xml_k_mx_personal3(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                          const l_xml2_el_personal *pp, const l_xml2_el_personal *pbase,
                          const l_xml2_el_personal *pmain, const tev_xml2_cel_banken *banken,
                          const char *path, int kind, int year, int mo,
                          const mx_misc_kk2_main *kk2_main, const mx_misc_bv_main *bv_main,
                          const mx_misc_bg_main *bg_main, const mx_misc_bg_main *bg_main2,
                          const ke_xml_def_la *def_la, const mx_const *pc,
                          tev_el_estack *estack);
// Only the legacy insurer table.
int ke_xml_k_personal_wrap_kk(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                              const l_xml2_el_personal *pp, const l_xml2_el_personal *pbase,
                              const l_xml2_el_personal *pmain,
                              const tev_xml2_cel_banken *banken, const char *path, int kind,
                              int year, int mo, const ke_xml_kk *kk_glob,
                              const ke_xml_def_la *def_la, const mx_const *pc,
                              tev_el_estack *estack);
// Only the health-insurer table.
int ke_xml_k_personal_wrap_mx_kk(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                                 const l_xml2_el_personal *pp,
                                 const l_xml2_el_personal *pbase,
                                 const l_xml2_el_personal *pmain,
                                 const tev_xml2_cel_banken *banken, const char *path, int kind,
                                 int year, int mo, const mx_misc_kk2_main *kk2_main,
                                 const ke_xml_def_la *def_la, const mx_const *pc,
                                 tev_el_estack *estack);
// The health-insurer and the pension-institution tables.
int ke_xml_k_personal_wrap_mx_kk_bv(xml2_list **msgs, unsigned flags,
                                    const l_xml2_el_firma *pf, const l_xml2_el_personal *pp,
                                    const l_xml2_el_personal *pbase,
                                    const l_xml2_el_personal *pmain,
                                    const tev_xml2_cel_banken *banken, const char *path,
                                    int kind, int year, int mo,
                                    const mx_misc_kk2_main *kk2_main,
                                    const mx_misc_bv_main *bv_main,
                                    const ke_xml_def_la *def_la, const mx_const *pc,
                                    tev_el_estack *estack);

// 1 when someone born on birth_date ("dd.mm.yyyy") has reached the statutory
// retirement age in (year, mo), else 0; 0 for a null date.
int ke_xml_k_retirement_age_reached(const char *birth_date, int year, int mo);

// Day indexes of entry and exit (-1 for an empty or malformed date), of the
// first day of the month and of the first day of the next month. Out-pointers
// may be null.
void ke_xml_k_personal_period_days(const l_xml2_el_personal *pp, int mo, int year, int *edat,
                                   int *adat, int *first, int *next);

// The amount of a one-off entry: BETRAG, times STD and ZUSCHLAG/100 when
// present, rounded to cents; the plain BETRAG with flag KE_K_FL_UMS_PLAIN.
double ke_xml_k_ums_amount(const l_xml2_el_personal_ums *ums, unsigned flags);

// A (key, value) pair of a lookup table ended by a null key.
struct ke_xml_k_pair {
  const char *key;
  const char *value;
};
// The value of the first pair whose key equals key; a key not in the table
// is a broken invariant.
const char *ke_xml_k_pair_lookup(const char *key, const ke_xml_k_pair *table);
