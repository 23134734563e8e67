#pragma once
// Person-group keys, carry-forward values and absence checks of the employee.

struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct tev_el_estack;
struct xml2_list;

int ke_xml_k_personal_pgrp_svs_anlage16(xml2_list **msgs, unsigned flags,
                                        const l_xml2_el_personal *pp, const char *path,
                                        const mx_const *pc, tev_el_estack *estack);
int ke_xml_k_personal_vw(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                         const l_xml2_el_personal *pp, const char *path, int year, int mo,
                         const mx_const *pc, tev_el_estack *estack);
int ke_xml_k_personal_ufz(xml2_list **msgs, unsigned flags, const l_xml2_el_personal *pp,
                          const char *path, int year, int mo, const mx_const *pc,
                          tev_el_estack *estack);
// 1 when continued pay for sickness is entered within the first 28 days of
// the employment as they fall in this month, else 0.
int ke_xml_k_personal_lfz_first_weeks(const l_xml2_el_personal *pp, int year, int mo,
                                      const mx_const *pc);
