/*
 * Declares one check entry point; the record types are only forward-declared, because the
 * signature takes them by pointer, so including this header pulls in no definitions.
 */
#pragma once
// One-off payment checks of the employee.

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct tev_el_estack;
struct xml2_list;

int ke_xml_k_personal_ums(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                          const l_xml2_el_personal *pp, const char *path, int kind, int year,
                          int mo, const ke_xml_def_la *def_la, const mx_const *pc,
                          tev_el_estack *estack);
