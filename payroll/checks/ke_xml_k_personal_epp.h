#pragma once
// The energy-price lump sum of 2022 and the social-insurance number of the
// employee.

struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct xml2_list;

// Always 0; findings are messages.
int ke_xml_k_personal_epp(xml2_list **msgs, const l_xml2_el_personal *pp,
                          const l_xml2_el_firma *pf, int kind, const char *path, int year,
                          int mo, unsigned flags);
void ke_xml_k_personal_svnr(xml2_list **msgs, const char *path, unsigned flags,
                            const l_xml2_el_personal *pp);
