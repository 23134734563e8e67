#pragma once
// eAU query checks of the employee. Failures go on the process-wide error
// stack.

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct tev_el_estack;
struct xml2_list;

int ke_xml_k_personal_eau_list(xml2_list **msgs, const l_xml2_el_personal *pp,
                               const l_xml2_el_firma *pf, const char *path, int year, int mo,
                               unsigned flags);

struct l_xml2_el_eau_abfrage;

// The checks of one query still to be sent; 0 (it has no failure).
int ke_xml_k_personal_eau(xml2_list **msgs, const l_xml2_el_eau_abfrage *pe,
                          const l_xml2_el_personal *pp, const l_xml2_el_firma *pf, const char *path,
                          int year, int mo, unsigned flags);
