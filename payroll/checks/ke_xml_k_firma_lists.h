#pragma once
// Checks of the list entries of the company record (health insurers,
// accident insurers, pension institutions, wage types, establishments) and
// the look-ups the employee checks share.

struct l_xml2_el_firma;
struct l_xml2_el_firma_kk;
struct l_xml2_el_firma_kost;

// The KOST_LIST entry whose KOST equals kost, else null.
const l_xml2_el_firma_kost *ke_xml_k_firma_kost_find(const l_xml2_el_firma *pf,
                                                     const char *kost);
// The KK_LIST entry whose NR converts to nr, else null.
const l_xml2_el_firma_kk *ke_xml_k_firma_kk_find(const l_xml2_el_firma *pf, int nr);
