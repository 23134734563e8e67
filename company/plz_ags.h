#pragma once
// The official municipality key of a postal code in the postal-code table.

struct ke_xml_plz;

// The eight-digit municipality key (AGS) of the postal code: the row whose
// town equals ort (ignoring case) when there is one, else the first row of
// that postal code; null when the code is not listed or its row has no key.
const char *plz_ags(const ke_xml_plz *table, const char *plz, const char *ort);
