/*
 * Two checks of an employee's monthly pay that add warnings to msgs. Both skip their work when pc
 * is null, and return 1 with a line on estack if a limit or the number of insurance days cannot be
 * determined.
 */
#pragma once
// Transition-zone and minijob checks of the employee.

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct tev_el_estack;
struct xml2_list;

int ke_xml_k_personal_gz(const mx_const *pc, xml2_list **msgs, unsigned flags,
                         const l_xml2_el_firma *pf, const l_xml2_el_personal *pp,
                         const char *path, int kind, int year, int mo,
                         const ke_xml_def_la *def_la, tev_el_estack *estack);
int ke_xml_k_personal_minijob(const mx_const *pc, xml2_list **msgs, unsigned flags,
                              const l_xml2_el_firma *pf, const l_xml2_el_personal *pp,
                              const char *path, int kind, int year, int mo,
                              const ke_xml_def_la *def_la, tev_el_estack *estack);
