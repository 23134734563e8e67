/*
 * Describes the query and answer records to the generic tev_xml2 code and provides their copy
 * functions. Each record has a descriptor table with one row per struct field, and
 * TEV_XML2_DEFINE_RECORD ties the table to its type. The two tables are linked through the
 * ANTWORT_LIST:ANTWORT row, which names the constructor, free function and table of the answers.
 * Both dup functions take the same path: create a record, then let tev_xml2_el_desc_el_copy fill
 * it as the table directs. A field therefore takes part in copying only through its row.
 */
#include "ke_xml_eau.h"

// Rows name their struct member, so their order may differ from the struct: ANTWORT_LIST comes
// before I_DML_HINT here but after it in the struct. The table is passed on without a length, so
// the two closing rows must stay last and a new row goes above them. The extern declaration in the
// header gives this const array external linkage; without it, C++ would keep the array private to
// this source.
const tev_xml2_el_desc l_xml2_el_eau_abfrage_desc[] = {
    TEV_XML2_ROW("SEQNR", TEV_XML2_EL_STRING, l_xml2_el_eau_abfrage, seqnr, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY | TEV_XML2_FL_SORT_BOTH,
                 "Anfragenummer", nullptr),
    TEV_XML2_ROW("FL_STATUS", TEV_XML2_EL_STRING, l_xml2_el_eau_abfrage, fl_status, nullptr,
                 nullptr, nullptr, 0, "Status der Abfrage", nullptr),
    TEV_XML2_ROW("AU_AB_AG_DAT", TEV_XML2_EL_STRING, l_xml2_el_eau_abfrage, au_ab_ag_dat, nullptr,
                 nullptr, nullptr, 0, "Beginn der AU", nullptr),
    TEV_XML2_ROW("GD", TEV_XML2_EL_STRING, l_xml2_el_eau_abfrage, gd, nullptr, nullptr, nullptr, 0,
                 "Grund der AU", nullptr),
    TEV_XML2_ROW("FL_MELD_DURCH_AN", TEV_XML2_EL_STRING, l_xml2_el_eau_abfrage, fl_meld_durch_an,
                 nullptr, nullptr, nullptr, 0, "Meldung durch AN nach §5 Abs.1 EntgFG ist erfolgt",
                 nullptr),
    TEV_XML2_ROW("FL_MELD_ARCHIVIERT", TEV_XML2_EL_STRING, l_xml2_el_eau_abfrage,
                 fl_meld_archiviert, nullptr, nullptr, nullptr, 0, "eAU Meldung wurde archiviert",
                 nullptr),
    TEV_XML2_ROW("ANTWORT_LIST:ANTWORT", TEV_XML2_EL_LIST, l_xml2_el_eau_abfrage, antwort_list,
                 l_xml2_el_eau_antwort_new, l_xml2_el_eau_antwort_free, l_xml2_el_eau_antwort_desc,
                 0, "Liste Antworten", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_eau_abfrage, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_eau_abfrage", "eAU query"),
    TEV_XML2_NULL_ROW,
};
// Stops the build when a field is added to or dropped from the struct without visiting this place:
// a ninth pointer makes the size 9 * sizeof(void *) and the comparison fails. It doesn't count the
// table rows, so the matching row has to be checked by hand.
static_assert(sizeof(l_xml2_el_eau_abfrage) == 8 * sizeof(void *),
              "l_xml2_el_eau_abfrage: one pointer per field");
// Ties the struct to its table and supplies l_xml2_el_eau_abfrage_new, which the dup function
// below calls.
TEV_XML2_DEFINE_RECORD(l_xml2_el_eau_abfrage, l_xml2_el_eau_abfrage_desc)

const tev_xml2_el_desc l_xml2_el_eau_antwort_desc[] = {
    TEV_XML2_ROW("SEQNR", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, seqnr, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY | TEV_XML2_FL_SORT_BOTH,
                 "Anfragenummer", nullptr),
    TEV_XML2_ROW("KZ_AKTUELLE_AU", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, kz_aktuelle_au,
                 nullptr, nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FL_INFO", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, fl_info, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FESTGESTELLT_AM", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, festgestellt_am,
                 nullptr, nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("AU_AB_AG", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, au_ab_ag, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("AU_SEIT", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, au_seit, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("AU_BIS", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, au_bis, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FL_UNFALL", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, fl_unfall, nullptr,
                 nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FL_DARZT", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, fl_darzt, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FL_SUNFALL_FOLGEN", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, fl_sunfall_folgen,
                 nullptr, nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("SA_AUFNAHMETAG", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, sa_aufnahmetag,
                 nullptr, nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("SA_VDAUER", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, sa_vdauer, nullptr,
                 nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("SA_TAT_BIS", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, sa_tat_bis, nullptr,
                 nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FL_ERST", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, fl_erst, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FL_FOLGE", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, fl_folge, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FEHLER", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, fehler, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("DATUM", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, datum, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("DATUM_ORIG", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, datum_orig, nullptr,
                 nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FL_STORNO", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, fl_storno, nullptr,
                 nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("FL_LL_NEU", TEV_XML2_EL_STRING, l_xml2_el_eau_antwort, fl_ll_neu, nullptr,
                 nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_eau_antwort, i_dml_hint, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("l_xml2_el_eau_antwort", "eAU answer"),
    TEV_XML2_NULL_ROW,
};
// With 8-byte pointers this is 21 * 8 = 168 bytes, matching the 21 rows above, I_DML_HINT
// included. Swapping two fields or renaming one leaves the size unchanged and passes.
static_assert(sizeof(l_xml2_el_eau_antwort) == 21 * sizeof(void *),
              "l_xml2_el_eau_antwort: one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_eau_antwort, l_xml2_el_eau_antwort_desc)

l_xml2_el_eau_abfrage *l_xml2_el_eau_abfrage_dup(const l_xml2_el_eau_abfrage *src) {
  // The new function returns an untyped pointer, hence the cast. The record is created before src
  // is looked at, which is why a null source still yields a record.
  auto *dst = static_cast<l_xml2_el_eau_abfrage *>(l_xml2_el_eau_abfrage_new(nullptr, nullptr));
  // The list row leads the copy on into the answers, so the duplicate gets answer records of its
  // own.
  tev_xml2_el_desc_el_copy(dst, src, l_xml2_el_eau_abfrage_desc, 0);
  return dst;
}

l_xml2_el_eau_antwort *l_xml2_el_eau_antwort_dup(const l_xml2_el_eau_antwort *src) {
  // This is the same function that the ANTWORT_LIST row of the query table names for creating list
  // elements.
  auto *dst = static_cast<l_xml2_el_eau_antwort *>(l_xml2_el_eau_antwort_new(nullptr, nullptr));
  // The table must belong to the type of both records, since it tells the untyped copy which
  // members to visit. This one holds string rows only, so there are no nested records to follow.
  tev_xml2_el_desc_el_copy(dst, src, l_xml2_el_eau_antwort_desc, 0);
  return dst;
}
