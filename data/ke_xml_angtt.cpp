/*
 * Binds the two activity-key records to the element tables that drive the XML engine, and loads a
 * file through them. The list row of the outer table names the inner record's table with its new
 * and free functions, which is how entries of the list get their type.
 */
#include "ke_xml_angtt.h"

#include "tev_xml2_parse.h"

const tev_xml2_el_desc ke_xml_angtt_el_desc[] = {
    TEV_XML2_ROW("K", TEV_XML2_EL_STRING, ke_xml_angtt_el, k, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_SORT_BOTH, "K", nullptr),
    TEV_XML2_ROW("N", TEV_XML2_EL_STRING, ke_xml_angtt_el, n, nullptr, nullptr, nullptr, 0, "N",
                 nullptr),
    TEV_XML2_END_ROW("ke_xml_angtt_el", "activity key"),
    TEV_XML2_NULL_ROW,
};
// Stops the build when the struct grows or shrinks, as a reminder to bring the table rows above in
// line with the fields.
static_assert(sizeof(ke_xml_angtt_el) == 2 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_angtt_el, ke_xml_angtt_el_desc)

const tev_xml2_el_desc ke_xml_angtt_desc[] = {
    TEV_XML2_ROW("E_LIST:E", TEV_XML2_EL_LIST, ke_xml_angtt, e_list, ke_xml_angtt_el_new,
                 ke_xml_angtt_el_free, ke_xml_angtt_el_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_angtt, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_angtt", "activity keys"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_angtt) == 2 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_angtt, ke_xml_angtt_desc)

ke_xml_angtt *ke_xml_angtt_load(const char *path, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  auto *t = static_cast<ke_xml_angtt *>(ke_xml_angtt_new(nullptr, estack));
  if (tev_xml2_parse(path, t, ke_xml_angtt_desc, 0, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    // The record exists before parsing starts, so the failure path has to release it here.
    ke_xml_angtt_free(t);
    return nullptr;
  }
  return t;
}
