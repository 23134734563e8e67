#pragma once
// Health-insurer and levy-insurer checks of the employee: against the
// company's insurer list and the health-insurer table, or the legacy table.

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct tev_el_estack;
struct xml2_list;
struct ke_xml_kk;
struct ke_xml_kk_el;
struct mx_misc_kk2_main;

// found (may be null): 1 when the company insurer has a company number, else
// 0; fl_uml selects the levy insurer instead of KK; kk_art (may be null)
// receives the kind (ART) of the insurer found in the table; fl_lkk_uml
// checks PFKK of an employee insured with an agricultural insurer.
int ke_xml_k_personal_mx_kk(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                            const l_xml2_el_personal *pp, const char *path, int kind, int year,
                            int mo, const ke_xml_def_la *def_la,
                            const mx_misc_kk2_main *kk2_main, int *found, int fl_uml,
                            int *kk_art, int fl_lkk_uml, tev_el_estack *estack);
// The older check against the company list and the legacy insurer table.
int ke_xml_k_personal_kk(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                         const l_xml2_el_personal *pp, const char *path, int kind, int year,
                         int mo, const ke_xml_def_la *def_la, const ke_xml_kk *kk_glob,
                         int *found, tev_el_estack *estack);
// The successor of a legacy insurer whose merge month is not after (year,
// mo), else null.
const char *ke_xml_k_kk_fusion_successor(const ke_xml_kk_el *pkk, int year, int mo);
