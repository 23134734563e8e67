#pragma once
// Lookups in the global reference tables and the company's wage types: the
// default wage types of a year, a company wage type, the attributes of a
// wage type, the town of a postal code, a tax office by name or number, and
// the texts of the period history actions.

#include <cstdint>

struct ke_xml_famt;
struct ke_xml_famt_el;
struct ke_xml_plz;
struct l_xml2_el_firma;
struct l_xml2_el_firma_la;
struct l_xml2_el_firma_la_def;
struct xml2_list;

// The default wage type la of that year (the list of the year, else the
// list without year); null when there is none.
const l_xml2_el_firma_la_def *defLaCurrentLookup(const xml2_list *defLa, int year, int la);
// The first company wage type whose LA equals la (null firma: none).
l_xml2_el_firma_la *firmaLaLookup(const l_xml2_el_firma *firma, int la);
// Attributes (ATTR_VAL), base wage type (BASE_LA) and default value
// (DEFAULT_VAL) of a wage type: the default wage type of the year first,
// else the company's; each output may be null. false when neither has it.
bool laValLookup(const xml2_list *defLa, int year, const l_xml2_el_firma *firma, int la,
                 int64_t *attr, int *base, double *value);
// The town of a postal code; *several (may be null) tells whether the next
// row of the table has the same code. Null when the code is not listed.
const char *plz_ort(const ke_xml_plz *table, const char *plz, bool *several);
// The tax office whose name (byNumber: number) equals text ignoring case
// (*partly false), else the first one it begins with (*partly true); null
// when none.
ke_xml_famt_el *famtLookup(const ke_xml_famt *table, const char *text, bool byNumber,
                           bool *partly);
// The text of a period history action ("create": "Zeitraum angelegt"...);
// empty for other actions.
const char *keInfoActionText(const char *action);
