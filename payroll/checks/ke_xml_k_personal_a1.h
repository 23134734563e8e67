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
