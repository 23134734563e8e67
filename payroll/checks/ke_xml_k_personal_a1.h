#pragma once
// A1 application checks of the employee. Failures go on the process-wide
// error stack.

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct tev_el_estack;
struct xml2_list;

int ke_xml_k_personal_a1(xml2_list **msgs, const l_xml2_el_personal *pp,
                         const l_xml2_el_firma *pf, const char *path, int year, int mo,
                         unsigned flags);

struct l_xml2_el_a1_antrag;

// The checks of one application by its type; each first runs the part common
// to all types. 0, or 1 with a line on the process-wide error stack.
int ke_xml_k_personal_a1_common(xml2_list **msgs, const l_xml2_el_a1_antrag *pa,
                                const l_xml2_el_personal *pp, const l_xml2_el_firma *pf,
                                const char *path, int year, int mo, unsigned flags);
int ke_xml_k_personal_a1_e(xml2_list **msgs, const l_xml2_el_a1_antrag *pa,
                           const l_xml2_el_personal *pp, const l_xml2_el_firma *pf,
                           const char *path, int year, int mo, unsigned flags);
int ke_xml_k_personal_a1_a(xml2_list **msgs, const l_xml2_el_a1_antrag *pa,
                           const l_xml2_el_personal *pp, const l_xml2_el_firma *pf,
                           const char *path, int year, int mo, unsigned flags);
int ke_xml_k_personal_a1_gme1(xml2_list **msgs, const l_xml2_el_a1_antrag *pa,
                              const l_xml2_el_personal *pp, const l_xml2_el_firma *pf,
                              const char *path, int year, int mo, unsigned flags);
