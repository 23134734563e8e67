#pragma once
// Checks of the employee's fixed wage types: the fixed wage types of the
// month, gross deductions against their base wage type, and the cost-centre
// split of a wage type.

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct tev_el_estack;
struct xml2_list;

// Flag KE_K_FL_EXIT_HINT turns message 113 into a hint.
int ke_xml_k_personal_la2(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                          const l_xml2_el_personal *pp, const char *path, int kind, int year,
                          int mo, const ke_xml_def_la *def_la, const mx_const *pc,
                          tev_el_estack *estack);
int ke_xml_k_personal_la_babz(xml2_list **msgs, const l_xml2_el_firma *pf,
                              const l_xml2_el_personal *pp, const char *path, int kind,
                              int year, int mo, const ke_xml_def_la *def_la,
                              tev_el_estack *estack, const mx_const *pc, unsigned flags);
int ke_xml_k_personal_la_kost(xml2_list **msgs, unsigned flags, const l_xml2_el_personal *pp,
                              const char *path, tev_el_estack *estack);
