#pragma once
// The base library's address record as the yearly constants hold it
// (DEUV_ABSENDER), under the names the generated rules tables use.

#include "tev_xml2_cel.h"

#define mx_adr_tab tev_xml2_cel_adr_desc
#define mx_adr_new_el tev_xml2_cel_adr_new
#define mx_adr_free_el tev_xml2_cel_adr_free
