/*
 * Holds the description tables that tie the element names of the help file to the fields of two
 * structs. The document table refers to the item table and to the item's new and free functions,
 * so a list entry is described in one place. Both tables close with an end row followed by a null
 * row.
 */
#include "tevq_help_doc.h"

// ID alone is flagged, as mandatory and as key; TEXT and HREF carry no flags.
const tev_xml2_el_desc tevq_help_item_desc[] = {
    TEV_XML2_ROW("ID", TEV_XML2_EL_STRING, tevq_help_item, id, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Schlüssel", nullptr),
    TEV_XML2_ROW("TEXT", TEV_XML2_EL_STRING, tevq_help_item, text, nullptr, nullptr, nullptr, 0,
                 "Text", nullptr),
    TEV_XML2_ROW("HREF", TEV_XML2_EL_STRING, tevq_help_item, href, nullptr, nullptr, nullptr, 0,
                 "Verweis", nullptr),
    TEV_XML2_END_ROW("tevq_help_item", "help text"),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tevq_help_item, tevq_help_item_desc)

const tev_xml2_el_desc tevq_help_doc_desc[] = {
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, tevq_help_doc, main, tev_xml2_cel_main_new,
                 tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW("ITEM_LIST:ITEM", TEV_XML2_EL_LIST, tevq_help_doc, item_list,
                 tevq_help_item_new, tevq_help_item_free, tevq_help_item_desc, 0, nullptr,
                 nullptr),
    TEV_XML2_END_ROW("tevq_help_doc", "help texts"),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tevq_help_doc, tevq_help_doc_desc)
