/*
 * Describes the accident insurer records of a company, in the older single form and in the list
 * form, to the generic tev_xml2 code. It consists of data: four descriptor tables, each followed
 * by a size check and the macro that ties it to its struct. The tables form two separate trees,
 * l_xml2_el_firma_bg with its hazard classes and l_xml2_el_firma_bg2 with its tariff positions. A
 * parent reaches its children through a list row that names their new function, free function and
 * table. Both parents also hold one address, described by the shared tev_xml2_cel_adr table.
 */
#include "ke_xml_firma_bg.h"

// The row kind decides what the three pointers after the member name hold. String rows leave them
// null, while ADR (one nested record) and GK_LIST:GK (a list of records) give the new function,
// free function and table of the nested type. These three must belong to the same type. No row
// here has the key flag, unlike the NR rows of the list element tables below; the company holds
// this record through a single pointer, not in a list.
const tev_xml2_el_desc l_xml2_el_firma_bg_desc[] = {
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, l_xml2_el_firma_bg, name, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_HEADLINE, "Name", nullptr),
    TEV_XML2_ROW("NR", TEV_XML2_EL_STRING, l_xml2_el_firma_bg, nr, nullptr, nullptr, nullptr, 0,
                 "Mitgliedsnummer", nullptr),
    TEV_XML2_ROW("MAXVAL", TEV_XML2_EL_STRING, l_xml2_el_firma_bg, maxval, nullptr, nullptr,
                 nullptr, 0, "Höchstgrenze", nullptr),
    TEV_XML2_ROW("DEF_STD", TEV_XML2_EL_STRING, l_xml2_el_firma_bg, def_std, nullptr, nullptr,
                 nullptr, 0, "Standard Monatsstunden", nullptr),
    TEV_XML2_ROW("DEF_STD_GFB", TEV_XML2_EL_STRING, l_xml2_el_firma_bg, def_std_gfb, nullptr,
                 nullptr, nullptr, 0,
                 "Standard Monatsstunden für Minijobs/geringfügig Beschäftigte", nullptr),
    TEV_XML2_ROW("SAB", TEV_XML2_EL_STRING, l_xml2_el_firma_bg, sab, nullptr, nullptr, nullptr, 0,
                 "Sachbearbeiter", nullptr),
    TEV_XML2_ROW("ADR", TEV_XML2_EL_RECORD, l_xml2_el_firma_bg, adr, tev_xml2_cel_adr_new,
                 tev_xml2_cel_adr_free, tev_xml2_cel_adr_desc, 0, "Adresse", nullptr),
    TEV_XML2_ROW("GK_LIST:GK", TEV_XML2_EL_LIST, l_xml2_el_firma_bg, gk_list,
                 l_xml2_el_firma_bg_gk_new, l_xml2_el_firma_bg_gk_free, l_xml2_el_firma_bg_gk_desc,
                 0, "Berufsgenossenschaft:Gefahrenklasse", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_firma_bg, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_firma_bg", "accident insurer (old form)"),
    TEV_XML2_NULL_ROW,
};
// The nested address and the list count as one pointer each, whatever they contain: seven strings,
// adr and gk_list give 9. A new member needs a new count here and its own row above, because the
// check sees only the struct.
static_assert(sizeof(l_xml2_el_firma_bg) == 9 * sizeof(void *),
              "l_xml2_el_firma_bg: one pointer per field");
// The hazard class table named in the GK_LIST row is defined further down; its declaration in the
// header is what allows the reference from above.
TEV_XML2_DEFINE_RECORD(l_xml2_el_firma_bg, l_xml2_el_firma_bg_desc)

const tev_xml2_el_desc l_xml2_el_firma_bg_gk_desc[] = {
    TEV_XML2_ROW("NR", TEV_XML2_EL_STRING, l_xml2_el_firma_bg_gk, nr, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Nummer", nullptr),
    TEV_XML2_ROW("BEZ", TEV_XML2_EL_STRING, l_xml2_el_firma_bg_gk, bez, nullptr, nullptr, nullptr,
                 0, "Bezeichnung", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_firma_bg_gk, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_firma_bg_gk", "hazard class"),
    TEV_XML2_NULL_ROW,
};
// Two data fields and the hint make 3 pointers, 24 bytes where a pointer has 8. The check also
// fails if a member that isn't pointer-sized, such as a bool, is added, because the struct then
// grows beyond the count.
static_assert(sizeof(l_xml2_el_firma_bg_gk) == 3 * sizeof(void *),
              "l_xml2_el_firma_bg_gk: one pointer per field");
// Supplies the l_xml2_el_firma_bg_gk_new and l_xml2_el_firma_bg_gk_free functions that the GK_LIST
// row above refers to, so the type name given here must match the one in that row.
TEV_XML2_DEFINE_RECORD(l_xml2_el_firma_bg_gk, l_xml2_el_firma_bg_gk_desc)

const tev_xml2_el_desc l_xml2_el_firma_bg2_desc[] = {
    TEV_XML2_ROW("NR", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, nr, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Nummer", nullptr),
    TEV_XML2_ROW("BN", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, bn, nullptr, nullptr, nullptr, 0,
                 "Betriebsnummer BG", nullptr),
    TEV_XML2_ROW("MNR", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, mnr, nullptr, nullptr, nullptr, 0,
                 "Mitgliedsnummer", nullptr),
    TEV_XML2_ROW("UNR", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, unr, nullptr, nullptr, nullptr, 0,
                 "Unternehmensnummmer", nullptr),
    TEV_XML2_ROW("PIN", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, pin, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_PROT_MASKED, nullptr, nullptr),
    TEV_XML2_ROW("GRD", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, grd, nullptr, nullptr, nullptr, 0,
                 "Lohnnachweis/Grund", nullptr),
    TEV_XML2_ROW("BIS", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, bis, nullptr, nullptr, nullptr, 0,
                 "Lohnnachweis/Ende", nullptr),
    TEV_XML2_ROW("SAB", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, sab, nullptr, nullptr, nullptr, 0,
                 "Sachbearbeiter", nullptr),
    TEV_XML2_ROW("STD", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, std, nullptr, nullptr, nullptr, 0,
                 "Arbeitsstunden/Monat", nullptr),
    TEV_XML2_ROW("STD_GFB", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, std_gfb, nullptr, nullptr,
                 nullptr, 0, "Arbeitsstunden/Monat Minijobs", nullptr),
    TEV_XML2_ROW("FL_INAKTIV", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, fl_inaktiv, nullptr,
                 nullptr, nullptr, 0, "Berufsgenossenschaft deaktiviert", nullptr),
    TEV_XML2_ROW("FL_AUTOFIX", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2, fl_autofix, nullptr,
                 nullptr, nullptr, 0, "autofix GTS (MX-790, nicht in KE genutzt, nur ll9)",
                 nullptr),
    TEV_XML2_ROW("ADR", TEV_XML2_EL_RECORD, l_xml2_el_firma_bg2, adr, tev_xml2_cel_adr_new,
                 tev_xml2_cel_adr_free, tev_xml2_cel_adr_desc, 0, "Adresse", nullptr),
    TEV_XML2_ROW("GTS_LIST:GTS", TEV_XML2_EL_LIST, l_xml2_el_firma_bg2, gts_list,
                 l_xml2_el_firma_bg2_gts_new, l_xml2_el_firma_bg2_gts_free,
                 l_xml2_el_firma_bg2_gts_desc, 0, "Berufsgenossenschaft:Gefahrtarifsstelle",
                 nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_firma_bg2, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_firma_bg2", "accident insurer"),
    TEV_XML2_NULL_ROW,
};
// Thirteen strings, adr and gts_list make 15. The rows stand in a different order from the
// members, for example BN is second in the table but fourth in the struct, so compare the two by
// name when changing either. PIN is the one row with TEV_XML2_FL_PROT_MASKED and, apart from
// I_DML_HINT, the only one without a label; keep the flag when the row is edited.
static_assert(sizeof(l_xml2_el_firma_bg2) == 15 * sizeof(void *),
              "l_xml2_el_firma_bg2: one pointer per field");
// Uses the bg2 table, not the similar older one: the two types share members such as nr and sab
// but at different offsets, so their tables can't be exchanged. In the older form nr is labelled
// as the membership number, which is mnr here.
TEV_XML2_DEFINE_RECORD(l_xml2_el_firma_bg2, l_xml2_el_firma_bg2_desc)

const tev_xml2_el_desc l_xml2_el_firma_bg2_gts_desc[] = {
    TEV_XML2_ROW("NR", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2_gts, nr, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY | TEV_XML2_FL_SORT_BOTH, "Nummer",
                 nullptr),
    TEV_XML2_ROW("GTS", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2_gts, gts, nullptr, nullptr, nullptr,
                 0, "Gefahrtarifsstelle", nullptr),
    TEV_XML2_ROW("BN", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2_gts, bn, nullptr, nullptr, nullptr,
                 0, "Betriebsnummer der Gefahrtarifsstelle", nullptr),
    TEV_XML2_ROW("FL_DEFAULT", TEV_XML2_EL_STRING, l_xml2_el_firma_bg2_gts, fl_default, nullptr,
                 nullptr, nullptr, 0, "Standard-Gefahrtarifstelle", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_firma_bg2_gts, i_dml_hint,
                 nullptr, nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_firma_bg2_gts", "hazard tariff position"),
    TEV_XML2_NULL_ROW,
};
// Four data fields and the hint make 5. The NR row above adds TEV_XML2_FL_SORT_BOTH to the
// mandatory and key flags, which the NR rows of the hazard classes and of the insurers do without.
static_assert(sizeof(l_xml2_el_firma_bg2_gts) == 5 * sizeof(void *),
              "l_xml2_el_firma_bg2_gts: one pointer per field");
// Completes the chain from insurer to position: the GTS_LIST row of l_xml2_el_firma_bg2 names the
// new and free functions of this type together with this table.
TEV_XML2_DEFINE_RECORD(l_xml2_el_firma_bg2_gts, l_xml2_el_firma_bg2_gts_desc)
