#pragma once
// The plausibility check of the company record of a period, and the two
// checks the control check runs after it (levy U1 against the number of
// employees, company numbers that belong to insurers).

struct ke_xml_def_la;
struct ke_xml_kk;
struct l_xml2_el_firma;
struct mx_const;
struct mx_misc_bg_main;
struct mx_misc_bv_main;
struct mx_misc_kk2_main;
struct tev_el_estack;
struct tev_xml2_cel_banken;
struct xml2_list;

// The control check's entry: I_ke_xml_k_firma without the legacy table.
int ke_xml_k_mx_firma(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                      const tev_xml2_cel_banken *banken, const char *path,
                      const mx_misc_kk2_main *kk2_main, const mx_misc_bg_main *bg_main,
                      const void *gts_main, int year, int mo, const ke_xml_def_la *def_la,
                      const mx_const *pc, tev_el_estack *estack);
// 0 when the check ran (also after message 505), 1 after a helper failed.
// kk_glob (legacy insurer table) and gts_main (hazard-tariff master table)
// are not read.
int I_ke_xml_k_firma(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                     const tev_xml2_cel_banken *banken, const char *path,
                     const ke_xml_kk *kk_glob, const mx_misc_kk2_main *kk2_main,
                     const mx_misc_bg_main *bg_main, const void *gts_main, int year, int mo,
                     const ke_xml_def_la *def_la, const mx_const *pc, tev_el_estack *estack);
// The tax office and the short-time-work data; path is that of the tax
// office (FIRMA>FAMT). 0, or 1 after the tax-number check failed.
int ke_xml_k_firma_famt(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                        const tev_xml2_cel_banken *banken, const char *path,
                        tev_el_estack *estack);
// Levy U1 against the number of employees and the limit. Always 0.
int ke_xml_k_firma_uml(xml2_list **msgs, const l_xml2_el_firma *pf, int employees, int year,
                       int mo, const char *path, int limit, tev_el_estack *estack);
// Company numbers that belong to an accident insurer or a pension
// institution. Always 0.
int ke_xml_k_firma_bn_ag(xml2_list **msgs, const l_xml2_el_firma *pf,
                         const mx_misc_kk2_main *kk2_main, const mx_misc_bg_main *bg_main,
                         const mx_misc_bv_main *bv_main, const char *path,
                         tev_el_estack *estack);
// 1 when list is null or one of its comma-separated items (at most 32, each
// trimmed) occurs in text without regard to case; 0 when none does; -1 after
// a line pushed when the list cannot be split.
int str_matches_strlist(const char *text, const char *list, tev_el_estack *estack);
