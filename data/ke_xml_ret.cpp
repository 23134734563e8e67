/*
 * Describes the run results as a tree of tables. The root holds a list of employees, a list of
 * accident insurers and the main record; an employee holds months and answers, a month holds
 * automatic wage types and one ELStAM record, and an insurer holds tariff positions. Tables stand
 * before the ones that refer to them, so the root comes last. Unlike the tables of the employee's
 * own lists, none here has an I_DML_HINT row.
 */
#include "ke_xml_ret.h"

#include "ke_xml_eau.h"

// Passes NAME twice, as element name and in the place of the label, so these fields are labelled
// with their XML name. FIELD must be a member of STRUCT.
#define RET_TEXT(STRUCT, NAME, FIELD, FLAGS)                                              \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, STRUCT, FIELD, nullptr, nullptr, nullptr, FLAGS, \
               NAME, nullptr)
// The parentheses keep the two flags together as one value wherever the macro is expanded.
#define RET_KEY (TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY)

const tev_xml2_el_desc ke_xml_ret_personal_mo_auto_la_desc[] = {
    RET_TEXT(ke_xml_ret_personal_mo_auto_la, "LA", la, RET_KEY),
    RET_TEXT(ke_xml_ret_personal_mo_auto_la, "BETRAG", betrag, 0),
    RET_TEXT(ke_xml_ret_personal_mo_auto_la, "SEQNR", seqnr, 0),
    TEV_XML2_END_ROW("ke_xml_ret_personal_mo_auto_la", "automatic wage type of a month"),
    TEV_XML2_NULL_ROW,
};
// Counts the structure's members, not the rows; a new member needs both a new count and a row.
// Leaving out the message requires C++17.
static_assert(sizeof(ke_xml_ret_personal_mo_auto_la) == 3 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_ret_personal_mo_auto_la, ke_xml_ret_personal_mo_auto_la_desc)

const tev_xml2_el_desc ke_xml_ret_personal_mo_elstam_desc[] = {
    RET_TEXT(ke_xml_ret_personal_mo_elstam, "STATUS", status, 0),
    RET_TEXT(ke_xml_ret_personal_mo_elstam, "TEXT", text, 0),
    TEV_XML2_END_ROW("ke_xml_ret_personal_mo_elstam", "ELStAM status of a month"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_ret_personal_mo_elstam) == 2 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_ret_personal_mo_elstam, ke_xml_ret_personal_mo_elstam_desc)

const tev_xml2_el_desc ke_xml_ret_personal_mo_desc[] = {
    RET_TEXT(ke_xml_ret_personal_mo, "MO", mo, RET_KEY),
    RET_TEXT(ke_xml_ret_personal_mo, "YEAR", year, 0),
    RET_TEXT(ke_xml_ret_personal_mo, "NETTO", netto, 0),
    RET_TEXT(ke_xml_ret_personal_mo, "L_RELEASE", l_release, 0),
    TEV_XML2_ROW("AUTO_LA_LIST:AUTO_LA", TEV_XML2_EL_LIST, ke_xml_ret_personal_mo, auto_la_list,
                 ke_xml_ret_personal_mo_auto_la_new, ke_xml_ret_personal_mo_auto_la_free,
                 ke_xml_ret_personal_mo_auto_la_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW("ELSTAM", TEV_XML2_EL_RECORD, ke_xml_ret_personal_mo, elstam,
                 ke_xml_ret_personal_mo_elstam_new, ke_xml_ret_personal_mo_elstam_free,
                 ke_xml_ret_personal_mo_elstam_desc, 0, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_ret_personal_mo", "month of an employee's run results"),
    TEV_XML2_NULL_ROW,
};
// Only MO is a key; YEAR is a plain field, so the key flags alone do not tell the same month of
// two years apart. In a list row the name holds list and entry, split by a colon, and the
// functions and table are those of the entry type, here for AUTO_LA.
static_assert(sizeof(ke_xml_ret_personal_mo) == 6 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_ret_personal_mo, ke_xml_ret_personal_mo_desc)

const tev_xml2_el_desc ke_xml_ret_personal_desc[] = {
    RET_TEXT(ke_xml_ret_personal, "PNR", pnr, RET_KEY),
    RET_TEXT(ke_xml_ret_personal, "UGEN", ugen, 0),
    RET_TEXT(ke_xml_ret_personal, "SVNR", svnr, 0),
    TEV_XML2_ROW("MO_LIST:MO", TEV_XML2_EL_LIST, ke_xml_ret_personal, mo_list,
                 ke_xml_ret_personal_mo_new, ke_xml_ret_personal_mo_free,
                 ke_xml_ret_personal_mo_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW("EAU_ANTWORT_LIST:EAU_ANTWORT_LIST_EL", TEV_XML2_EL_LIST, ke_xml_ret_personal,
                 eau_antwort_list, l_xml2_el_eau_antwort_new, l_xml2_el_eau_antwort_free,
                 l_xml2_el_eau_antwort_desc, 0, "Liste Antworten", nullptr),
    TEV_XML2_END_ROW("ke_xml_ret_personal", "run results of an employee"),
    TEV_XML2_NULL_ROW,
};
// The answers are the one list whose entry type is defined outside the run results; its functions
// and table come with ke_xml_eau.h.
static_assert(sizeof(ke_xml_ret_personal) == 5 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_ret_personal, ke_xml_ret_personal_desc)

const tev_xml2_el_desc ke_xml_ret_bg_gts_xml_desc_desc[] = {
    RET_TEXT(ke_xml_ret_bg_gts_xml_desc, "BN_GTS", bn_gts, 0),
    RET_TEXT(ke_xml_ret_bg_gts_xml_desc, "GTS", gts, 0),
    RET_TEXT(ke_xml_ret_bg_gts_xml_desc, "NAME", name, 0),
    RET_TEXT(ke_xml_ret_bg_gts_xml_desc, "VON", von, 0),
    RET_TEXT(ke_xml_ret_bg_gts_xml_desc, "BIS", bis, 0),
    TEV_XML2_END_ROW("ke_xml_ret_bg_gts_xml_desc", "hazard-tariff position"),
    TEV_XML2_NULL_ROW,
};
// The structure's own name already ends in _desc, so its table ends in _desc_desc; the shorter
// name is the type.
static_assert(sizeof(ke_xml_ret_bg_gts_xml_desc) == 5 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_ret_bg_gts_xml_desc, ke_xml_ret_bg_gts_xml_desc_desc)

// Written BN first although the structure holds the year first.
const tev_xml2_el_desc ke_xml_ret_bg_desc[] = {
    RET_TEXT(ke_xml_ret_bg, "BN", bn, 0),
    RET_TEXT(ke_xml_ret_bg, "JAHR", jahr, 0),
    RET_TEXT(ke_xml_ret_bg, "MNR", mnr, 0),
    RET_TEXT(ke_xml_ret_bg, "UNR", unr, 0),
    RET_TEXT(ke_xml_ret_bg, "PIN", pin, 0),
    TEV_XML2_ROW("GTS_LIST:GTS", TEV_XML2_EL_LIST, ke_xml_ret_bg, gts_list,
                 ke_xml_ret_bg_gts_xml_desc_new, ke_xml_ret_bg_gts_xml_desc_free,
                 ke_xml_ret_bg_gts_xml_desc_desc, 0, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_ret_bg", "accident insurer of the run results"),
    TEV_XML2_NULL_ROW,
};
// Neither this record nor its tariff positions have a key row, so entries in BG_LIST and GTS_LIST
// are not identified by flags.
static_assert(sizeof(ke_xml_ret_bg) == 6 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_ret_bg, ke_xml_ret_bg_desc)

const tev_xml2_el_desc ke_xml_ret_desc[] = {
    TEV_XML2_ROW("PERSONAL_LIST:PERSONAL", TEV_XML2_EL_LIST, ke_xml_ret, personal_list,
                 ke_xml_ret_personal_new, ke_xml_ret_personal_free, ke_xml_ret_personal_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_ROW("BG_LIST:BG", TEV_XML2_EL_LIST, ke_xml_ret, bg_list, ke_xml_ret_bg_new,
                 ke_xml_ret_bg_free, ke_xml_ret_bg_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_ret, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_ret", "run results"),
    TEV_XML2_NULL_ROW,
};
// Two list heads and the main record. The lists count as one pointer each, however many entries
// they hold.
static_assert(sizeof(ke_xml_ret) == 3 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_ret, ke_xml_ret_desc)
