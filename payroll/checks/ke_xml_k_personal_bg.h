#pragma once
// Accident-insurance checks of the employee.

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct tev_el_estack;
struct xml2_list;
struct mx_misc_bg_main;

// Before 2009: the single accident insurer of the company.
int ke_xml_k_personal_bg(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                         const l_xml2_el_personal *pp, const char *path, int kind, int year,
                         int mo, tev_el_estack *estack);
// From 2009: the accident insurers and hazard-tariff positions; bg_main2 is
// the second accident-insurer table (null from the control check).
int ke_xml_k_personal_bg2(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                          const l_xml2_el_personal *pp, const char *path, int kind, int year,
                          int mo, const mx_misc_bg_main *bg_main,
                          const mx_misc_bg_main *bg_main2, tev_el_estack *estack);
