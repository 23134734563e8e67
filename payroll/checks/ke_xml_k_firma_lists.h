#pragma once
// Checks of the list entries of the company record (health insurers,
// accident insurers, pension institutions, wage types, establishments) and
// the look-ups the employee checks share.

struct ke_xml_def_la;
struct ke_xml_kk;
struct l_xml2_el_firma;
struct l_xml2_el_firma_bs;
struct l_xml2_el_firma_kk;
struct l_xml2_el_firma_kost;
struct mx_misc_bg_main;
struct mx_misc_kk2_main;
struct tev_el_estack;
struct tev_xml2_cel_banken;
struct xml2_list;

// The KOST_LIST entry whose KOST equals kost, else null.
const l_xml2_el_firma_kost *ke_xml_k_firma_kost_find(const l_xml2_el_firma *pf,
                                                     const char *kost);
// The KK_LIST entry whose NR converts to nr, else null.
const l_xml2_el_firma_kk *ke_xml_k_firma_kk_find(const l_xml2_el_firma *pf, int nr);

// 1 when bn (a company number text) belongs to a health insurer of the table
// in the period.
int ke_xml_k_kk2_has_bn(const mx_misc_kk2_main *kk2_main, const char *bn, int year, int mo);

// A company number of the record: invalid_fmt (with "%s" for the validator's
// text) when it is no valid company number, kk_text when it belongs to a
// health insurer of the table; both errors at locator.
void ke_xml_k_bn_check(xml2_list **msgs, const char *locator, const char *bn,
                       const char *invalid_fmt, const char *kk_text,
                       const mx_misc_kk2_main *kk2_main, int year, int mo);

// The accident insurers: 0 go on, 1 failed (line pushed), 2 message 505 was
// added and the company check ends.
int ke_xml_k_firma_bg2_list(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                            const char *path, const mx_misc_bg_main *bg_main, int year, int mo,
                            tev_el_estack *estack);
// The pension institutions (from 2009).
void ke_xml_k_firma_bv_list(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                            const tev_xml2_cel_banken *banken, const char *path, int year);
// One health-insurer entry under its own path.
void ke_xml_k_firma_kk(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                       const l_xml2_el_firma_kk *kk, const tev_xml2_cel_banken *banken,
                       const char *path, const ke_xml_kk *kk_glob,
                       const mx_misc_kk2_main *kk2_main, int year, int mo);
// The wage types. Always 0.
int ke_xml_k_firma_la(xml2_list **msgs, const l_xml2_el_firma *pf, int year, int mo,
                      const char *path, const ke_xml_def_la *def_la, tev_el_estack *estack);
// The establishments, each followed by its heading when it gave messages.
int ke_xml_k_firma_bs_list(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                           const char *path, int year, int mo, const mx_misc_kk2_main *kk2_main,
                           tev_el_estack *estack);
// One establishment under its own path. Always 0.
int ke_xml_k_firma_bs(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                      const char *path, int year, int mo, const mx_misc_kk2_main *kk2_main,
                      const l_xml2_el_firma_bs *bs, tev_el_estack *estack);
