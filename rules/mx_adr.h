#pragma once
// The base library's address record as the yearly constants hold it
// (DEUV_ABSENDER) and the insurer tables hold it (ADR), under the names the
// generated rules tables use.

#include "tev_xml2_cel.h"

#define mx_adr_tab tev_xml2_cel_adr_desc
#define mx_adr_new_el tev_xml2_cel_adr_new
#define mx_adr_free_el tev_xml2_cel_adr_free

// The base library's bank-connection record (BANK of the insurer tables).
#define mx_bank_tab tev_xml2_cel_bank_desc
#define mx_bank_new_el tev_xml2_cel_bank_new
#define mx_bank_free_el tev_xml2_cel_bank_free
