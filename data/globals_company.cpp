/*
 * Describes the postal-code and default wage-type documents to the XML parser and reads them into
 * records. Each element table ties an XML name to a struct field, and the parser fills a fresh
 * record by it. rd_plz returns such a record directly, while defLaLoad wraps its document in a
 * list that defLaForYear searches by year and defLaFree releases. Both readers free a partly read
 * record themselves and return null.
 */
#include "globals_company.h"

#include <string>

#include "tev_xml2_parse.h"
#include "tev_xml2_cel.h"
#include "ke_xml_text_value.h"

const tev_xml2_el_desc ke_xml_plz_el_desc[] = {
    TEV_XML2_ROW("PLZ", TEV_XML2_EL_STRING, ke_xml_plz_el, plz, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Postleitzahl", nullptr),
    TEV_XML2_ROW("ORT", TEV_XML2_EL_STRING, ke_xml_plz_el, ort, nullptr, nullptr, nullptr, 0,
                 "Ort", nullptr),
    TEV_XML2_ROW("AGS", TEV_XML2_EL_STRING, ke_xml_plz_el, ags, nullptr, nullptr, nullptr, 0,
                 "Amtlicher Gemeindeschlüssel", nullptr),
    TEV_XML2_END_ROW("ke_xml_plz_el", "postal code"), TEV_XML2_NULL_ROW,
};
// Counts the struct's pointers, so a field added without touching this spot stops the build. The
// rows of the table are not counted and must be kept in step by hand.
static_assert(sizeof(ke_xml_plz_el) == 3 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_plz_el, ke_xml_plz_el_desc)

const tev_xml2_el_desc ke_xml_plz_desc[] = {
    TEV_XML2_ROW("VERSION", TEV_XML2_EL_STRING, ke_xml_plz, version, nullptr, nullptr, nullptr, 0,
                 nullptr, nullptr),
    TEV_XML2_ROW("PLZ_LIST:PLZ", TEV_XML2_EL_LIST, ke_xml_plz, plz_list, ke_xml_plz_el_new,
                 ke_xml_plz_el_free, ke_xml_plz_el_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_plz, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_plz", "postal-code table"), TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_plz) == 3 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_plz, ke_xml_plz_desc)

#define LA_DEF_EL(NAME, FIELD, FLAGS, CAP)                                                    \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, l_xml2_el_firma_la_def, FIELD, nullptr, nullptr, \
               nullptr, FLAGS, CAP, nullptr)

const tev_xml2_el_desc l_xml2_el_firma_la_def_desc[] = {
    LA_DEF_EL("LA", la, TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, "Lohnart"),
    LA_DEF_EL("NAME", name, TEV_XML2_FL_HEADLINE, "Name"),
    LA_DEF_EL("ATTR_VAL", attr_val, 0, nullptr),
    LA_DEF_EL("BASE_LA", base_la, 0, nullptr),
    LA_DEF_EL("DEFAULT_VAL", default_val, 0, nullptr),
    LA_DEF_EL("ELENA_KEY", elena_key, 0, nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, l_xml2_el_firma_la_def, i_dml_hint,
                 nullptr, nullptr, nullptr, TEV_XML2_FL_DML_HINT, "I_DML_HINT", nullptr),
    TEV_XML2_END_ROW("l_xml2_el_firma_la_def", "default wage type"), TEV_XML2_NULL_ROW,
};
// Seven pointers: six elements described through LA_DEF_EL, and I_DML_HINT, which has a row of its
// own because it is an XML attribute and not an element.
static_assert(sizeof(l_xml2_el_firma_la_def) == 7 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(l_xml2_el_firma_la_def, l_xml2_el_firma_la_def_desc)

const tev_xml2_el_desc ke_xml_def_la_desc[] = {
    TEV_XML2_ROW("YEAR", TEV_XML2_EL_STRING, ke_xml_def_la, year, nullptr, nullptr, nullptr, 0,
                 "YEAR", nullptr),
    TEV_XML2_ROW("LA_LIST:LA", TEV_XML2_EL_LIST, ke_xml_def_la, la_list,
                 l_xml2_el_firma_la_def_new, l_xml2_el_firma_la_def_free,
                 l_xml2_el_firma_la_def_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_def_la, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_def_la", "default wage types"), TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_def_la) == 3 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_def_la, ke_xml_def_la_desc)

ke_xml_plz *rd_plz(const char *path, tev_el_estack *estack) {
  // The caller owns the result and releases it with ke_xml_plz_free. No sort follows the parsing,
  // unlike the insurer tables that go through read_table.
  TEV_ASSERT(estack);
  auto *t = static_cast<ke_xml_plz *>(ke_xml_plz_new(nullptr, estack));
  if (tev_xml2_parse(path, t, ke_xml_plz_desc, 0, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    ke_xml_plz_free(t);
    return nullptr;
  }
  return t;
}

// Reads a single document, so the list gets one entry, whose YEAR may be empty. A caller can take
// null as failure, since a successful read appends its document even when that holds no wage
// types.
xml2_list *defLaLoad(const char *program_dir, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(program_dir);
  const std::string path = std::string(program_dir) + "/etc/def_la.xml";
  auto *d = static_cast<ke_xml_def_la *>(ke_xml_def_la_new(nullptr, estack));
  if (tev_xml2_parse(path.c_str(), d, ke_xml_def_la_desc, 0, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    ke_xml_def_la_free(d);
    return nullptr;
  }
  // Must start as null: the append gets the address of the head and sets it for the first element.
  xml2_list *list = nullptr;
  tev_xml2_el_list_append(&list, d);
  return list;
}

// Frees the documents together with the list, so a pointer obtained from defLaForYear must not be
// used after this.
void defLaFree(xml2_list *list) { tev_xml2_el_list_free(list, ke_xml_def_la_free); }

// The result is borrowed from the list. With one entry without a year and one for 2015, the year
// 2015 gives the second and 2016 falls back to the first.
const ke_xml_def_la *defLaForYear(const xml2_list *list, int year) {
  const ke_xml_def_la *any = nullptr;
  for (const xml2_list *lp = list; lp; lp = lp->next) {
    auto *d = static_cast<const ke_xml_def_la *>(lp->v);
    if (!d) continue;
    if (!d->year || !*d->year) {
      // The first entry without a year is remembered and later ones are ignored. The search goes
      // on, because an exact match further down takes precedence.
      if (!any) any = d;
    } else if (ke_xml_dec_value(d->year) == year) {
      // The year is compared as a number, not as text. The first match ends the search, so a
      // second entry for the same year is never reached.
      return d;
    }
  }
  // Still null when the list is empty or holds only other years, so callers have to check.
  return any;
}
