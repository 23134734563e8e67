#pragma once
// Lookups in the lists of the company record: health insurers and their
// contribution rates, accident insurers and hazard tariff positions, pension
// institutions and posting-voucher accounts. Numbers are compared after
// reading the record's text as a decimal number.

#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"

// The first health insurer whose NR equals nr.
l_xml2_el_firma_kk *l_xml2_el_firma_kk_find(xml2_list *kk_list, int nr);

// The contribution rates valid in the month: the entry with the latest
// VALID_FROM ("mm.yyyy") not after the month, the last in the list among equal
// dates; an entry without VALID_FROM when no dated one qualifies. An entry
// whose VALID_FROM is not of the form "mm.yyyy" never qualifies.
l_xml2_el_firma_kk_sa *l_xml2_el_firma_kk_sa_at(const l_xml2_el_firma_kk *kk, int year, int mo);

// The first accident insurer with NR set and equal to nr.
l_xml2_el_firma_bg2 *l_xml2_el_firma_bg2_find(xml2_list *bg2_list, int nr);

// The first hazard tariff position with NR set and equal to nr.
l_xml2_el_firma_bg2_gts *l_xml2_el_firma_bg2_gts_find(xml2_list *gts_list, int nr);

// The first hazard tariff position whose FL_DEFAULT is "on".
l_xml2_el_firma_bg2_gts *l_xml2_el_firma_bg2_gts_default(xml2_list *gts_list);

// A hazard tariff position by insurer company number and position number: of
// an insurer whose BN is bn its position nr, of any other insurer a position
// nr whose own BN is bn; the first hit in list order.
l_xml2_el_firma_bg2_gts *l_xml2_el_firma_bg2_gts_find_bn(xml2_list *bg2_list, int bn, int nr);

// The first pension institution with NR set and equal to nr.
l_xml2_el_firma_bv *l_xml2_el_firma_bv_find(xml2_list *bv_list, int nr);

// Null for a null list pointer; else the first account whose ID equals id.
l_xml2_el_firma_bb_konto *l_xml2_el_firma_bb_konto_find(xml2_list **konto_list, const char *id);
