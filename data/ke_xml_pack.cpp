/*
 * Describes the run package and its recalculated employees as descriptor tables, which tie each
 * XML element name to a struct member, its kind and its flags. The package table builds on tables
 * defined elsewhere for the company, the employees, the notes and the change protocol, and on the
 * recalculated employee table here. Rows name their member, so table order and struct order may
 * differ: INFO is the first row but the seventh member. Both tables close with an end row and a
 * null row.
 */
#include "ke_xml_pack.h"

#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_note.h"
#include "ke_xml_personal.h"
#include "tev_xml2_diff_prot.h"

// Row for a plain text member: the three null pointers before FLAGS stand where record rows give
// their new, free and descriptor entries, which a string does not need.
#define PACK_TEXT(STRUCT, NAME, FIELD, FLAGS)                                             \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, STRUCT, FIELD, nullptr, nullptr, nullptr, FLAGS, \
               nullptr, nullptr)

// PNR, MO and TYPE are mandatory while YEAR is not, so code that reads an entry must cope with a
// missing year. PERSONAL uses the same record type and descriptor as the package's own employee
// list.
const tev_xml2_el_desc ke_xml_pack_nb_lsum_desc[] = {
    PACK_TEXT(ke_xml_pack_nb_lsum, "PNR", pnr, TEV_XML2_FL_MANDATORY),
    PACK_TEXT(ke_xml_pack_nb_lsum, "MO", mo, TEV_XML2_FL_MANDATORY),
    PACK_TEXT(ke_xml_pack_nb_lsum, "YEAR", year, 0),
    PACK_TEXT(ke_xml_pack_nb_lsum, "TYPE", type, TEV_XML2_FL_MANDATORY),
    TEV_XML2_ROW("PERSONAL", TEV_XML2_EL_RECORD, ke_xml_pack_nb_lsum, personal,
                 l_xml2_el_personal_new, l_xml2_el_personal_free, l_xml2_el_personal_desc,
                 TEV_XML2_FL_CRYPT, "Personal", nullptr),
    TEV_XML2_END_ROW("ke_xml_pack_nb_lsum", "recalculated employee of a run"),
    TEV_XML2_NULL_ROW,
};
// Stops the build when a member is added or removed without revisiting the table; with 8-byte
// pointers the size is 40. Swapped members go unnoticed.
static_assert(sizeof(ke_xml_pack_nb_lsum) == 5 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_pack_nb_lsum, ke_xml_pack_nb_lsum_desc)

const tev_xml2_el_desc ke_xml_pack_desc[] = {
    TEV_XML2_ROW("INFO", TEV_XML2_EL_RECORD, ke_xml_pack, info, ke_xml_info_new, ke_xml_info_free,
                 ke_xml_info_desc, 0, nullptr, nullptr),
    PACK_TEXT(ke_xml_pack, "KE_VERSION", ke_version, 0),
    PACK_TEXT(ke_xml_pack, "KE_UUID", ke_uuid, 0),
    PACK_TEXT(ke_xml_pack, "KE_OS", ke_os, 0),
    PACK_TEXT(ke_xml_pack, "KE_BUILD", ke_build, 0),
    PACK_TEXT(ke_xml_pack, "KE_TRANSFER", ke_transfer, 0),
    PACK_TEXT(ke_xml_pack, "KK_RELEASE", kk_release, 0),
    TEV_XML2_ROW("FIRMA", TEV_XML2_EL_RECORD, ke_xml_pack, firma, l_xml2_el_firma_new,
                 l_xml2_el_firma_free, l_xml2_el_firma_desc, TEV_XML2_FL_CRYPT, "Firma", nullptr),
    TEV_XML2_ROW("PERSONAL_LIST:PERSONAL", TEV_XML2_EL_LIST, ke_xml_pack, personal_list,
                 l_xml2_el_personal_new, l_xml2_el_personal_free, l_xml2_el_personal_desc,
                 TEV_XML2_FL_CRYPT, nullptr, nullptr),
    TEV_XML2_ROW("NB_LSUM_LIST:NB_LSUM", TEV_XML2_EL_LIST, ke_xml_pack, nb_lsum_list,
                 ke_xml_pack_nb_lsum_new, ke_xml_pack_nb_lsum_free, ke_xml_pack_nb_lsum_desc,
                 TEV_XML2_FL_CRYPT, nullptr, nullptr),
    // Older packages: read into the same list, never written.
    TEV_XML2_ROW("NB_LIST:NB", TEV_XML2_EL_LIST, ke_xml_pack, nb_lsum_list,
                 ke_xml_pack_nb_lsum_new, ke_xml_pack_nb_lsum_free, ke_xml_pack_nb_lsum_desc,
                 TEV_XML2_FL_NO_WRITE, nullptr, nullptr),
    TEV_XML2_ROW("DIFF_PROT", TEV_XML2_EL_RECORD, ke_xml_pack, diff_prot, tev_xml2_diff_prot_new,
                 tev_xml2_diff_prot_free, tev_xml2_diff_prot_desc, TEV_XML2_FL_CRYPT, nullptr,
                 nullptr),
    TEV_XML2_ROW("K_IGN_LIST:K_IGN", TEV_XML2_EL_STRLIST, ke_xml_pack, k_ign_list, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_CRYPT, nullptr, nullptr),
    TEV_XML2_ROW("MOD_LIST:MOD", TEV_XML2_EL_STRLIST, ke_xml_pack, mod_list, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_CRYPT, nullptr, nullptr),
    TEV_XML2_ROW("NOTE_BOX", TEV_XML2_EL_RECORD, ke_xml_pack, note_box, ke_xml_note_box_new,
                 ke_xml_note_box_free, ke_xml_note_box_desc, TEV_XML2_FL_CRYPT, nullptr,
                 nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_pack, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_pack", "run package"),
    TEV_XML2_NULL_ROW,
};
// 15 members face 16 element rows, because NB_LSUM_LIST and NB_LIST both fill nb_lsum_list.
static_assert(sizeof(ke_xml_pack) == 15 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_pack, ke_xml_pack_desc)
