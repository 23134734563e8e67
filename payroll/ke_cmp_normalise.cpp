/*
 * Removes or presets chosen fields of a record, driven by tables of element paths and periods. The
 * entry points pick a table and a record description; keCmpNormalise() goes through the rows and,
 * for those that hold in the period, apply() finds the field through the description and changes
 * it in place. The record passed in is therefore altered for good, and it has to be the base side
 * of a comparison, before the difference is taken.
 */
#include "ke_cmp_normalise.h"

#include <cstring>
#include <string>

#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_mem.h"

// The macros fill the four bounds of a row in the order of the struct: PERIOD(2007, 1) becomes
// 2007, 2007, 1, 1, which is that single month, while JANUARY leaves the years open.
#define ALWAYS 0, 0, 0, 0
#define JANUARY 0, 0, 1, 1
#define PERIOD(Y, M) Y, Y, M, M

// A new row needs a path that the record's description knows, or apply() stops at its assertion;
// the row with the null path must stay last, as it ends the loop. Bounds of 12 and 30 take in
// month 12 and the numbers above it up to 30, but not month 11.
const ke_cmp_norm_row ke_cmp_norm_personal[] = {
    {"SV_TAGE", ALWAYS, nullptr},
    {"ST_TAGE", ALWAYS, nullptr},
    {"DEUV_UDAT", ALWAYS, nullptr},
    {"DEUV_WDAT", ALWAYS, nullptr},
    {"DEUV_REASON", ALWAYS, nullptr},
    {"U_GEN", ALWAYS, nullptr},
    {"UMS_LIST", ALWAYS, nullptr},
    {"UFZ_LIST", ALWAYS, nullptr},
    {"ERST_LIST", ALWAYS, nullptr},
    {"FL_UML_ERST", ALWAYS, nullptr},
    {"text_u", ALWAYS, nullptr},
    {"FREMD_EGA", ALWAYS, nullptr},
    {"KUG_STD", ALWAYS, nullptr},
    {"KUG_STD_KRANK", ALWAYS, nullptr},
    {"KUG_STD_FT", ALWAYS, nullptr},
    // The new previous-year leave always counts as changed.
    {"U_VJ", JANUARY, "-99.99"},
    {"VW", JANUARY, nullptr},
    {"FL_KUG_SV_100", 0, 2011, 0, 0, nullptr},
    {"text_st", PERIOD(2007, 1), nullptr},
    {"FL_BG", 2007, 2007, 12, 30, nullptr},
    {"BG_GK", 2007, 2007, 12, 30, nullptr},
    {"BG_STD", 2007, 2007, 12, 30, nullptr},
    {"STIDNR", PERIOD(2009, 1), nullptr},
    {"HIGN_LIST", 2010, 2010, 0, 0, nullptr},
    {"KZ_ELSTAM", PERIOD(2014, 1), nullptr},
    {"FL_ST_NEBEN", PERIOD(2014, 1), nullptr},
    {nullptr, ALWAYS, nullptr},
};

// A path may appear in several rows when its periods do not form one range: HIGN_LIST holds for
// January 2009 and for all of 2010.
const ke_cmp_norm_row ke_cmp_norm_firma[] = {
    {"TEXT_U", ALWAYS, nullptr},
    {"TEXT_ST", PERIOD(2007, 1), nullptr},
    {"BG", 2007, 2007, 12, 30, nullptr},
    {"LA_LIST/FL_BG", 2007, 2007, 12, 30, nullptr},
    {"FL_UML_INSOLVENZ", PERIOD(2009, 1), nullptr},
    {"FL_SVAN20", PERIOD(2009, 1), nullptr},
    {"HIGN_LIST", PERIOD(2009, 1), nullptr},
    {"BG2_LIST", PERIOD(2009, 1), nullptr},
    {"BV_LIST", PERIOD(2009, 1), nullptr},
    {"HIGN_LIST", 2010, 2010, 0, 0, nullptr},
    {"ADR/STR", 2010, 2010, 0, 0, nullptr},
    {"ADR/PLZ", 2010, 2010, 0, 0, nullptr},
    {"ADR/ORT", 2010, 2010, 0, 0, nullptr},
    {"LA_LIST/FL_SORT_BASIC", PERIOD(2011, 1), nullptr},
    {"LA_LIST/FL_BV_ERST", PERIOD(2012, 1), nullptr},
    {"FL_SVAN20", 2012, 2012, 0, 0, nullptr},
    {"FL_SVAN20", PERIOD(2013, 1), nullptr},
    {"FIRMA2", PERIOD(2017, 1), nullptr},
    {nullptr, ALWAYS, nullptr},
};

const ke_cmp_norm_row ke_cmp_norm_recalc[] = {
    {"UMS_LIST", ALWAYS, nullptr},
    {"UFZ_LIST", ALWAYS, nullptr},
    {"ERST_LIST", ALWAYS, nullptr},
    {"text_u", ALWAYS, nullptr},
    {"FL_UML_ERST", ALWAYS, nullptr},
    {"FL_KUG_SV_100", 0, 2011, 0, 0, nullptr},
    {nullptr, ALWAYS, nullptr},
};

const ke_cmp_norm_row ke_cmp_norm_recalc_nach[] = {
    {"KUG_STD", ALWAYS, nullptr},
    {"KUG_STD_KRANK", ALWAYS, nullptr},
    {"KUG_STD_FT", ALWAYS, nullptr},
    {nullptr, ALWAYS, nullptr},
};

namespace {

// Year and month are tested separately, not as one date: 2007 to 2008 with months 3 to 5 would
// mean March to May of both years.
bool holds(const ke_cmp_norm_row &r, int year, int mo) {
  if (r.year_from && year < r.year_from) return false;
  if (r.year_to && year > r.year_to) return false;
  if (r.mo_from && mo < r.mo_from) return false;
  if (r.mo_to && mo > r.mo_to) return false;
  return true;
}

// Resolves one path step per call. For "ADR/STR" it looks up "ADR", follows the pointer stored
// there and calls itself with "STR"; for a list it does so with each entry. An absent sub-record
// or empty entry ends the descent quietly.
void apply(void *record, const tev_xml2_el_desc *desc, const char *path, const char *value) {
  if (!record) return;
  const char *slash = strchr(path, '/');
  const std::string head = slash ? std::string(path, slash) : std::string(path);
  const tev_xml2_el_desc *row = I_tev_xml2_el_desc_lookup(head.c_str(), desc, 0);
  TEV_ASSERT(row);  // every row of the tables names an element of its record
  // The description holds the byte offset of the field, so desc must belong to the type that
  // record points to.
  void **field = reinterpret_cast<void **>(static_cast<char *>(record) + row->offset);
  if (slash) {
    if (row->type == TEV_XML2_EL_RECORD) {
      apply(*field, row->sub_table, slash + 1, value);
    } else {
      TEV_ASSERT(row->type == TEV_XML2_EL_LIST);
      for (xml2_list *lp = static_cast<xml2_list *>(*field); lp; lp = lp->next)
        apply(lp->v, row->sub_table, slash + 1, value);
    }
    return;
  }
  if (value) {
    // A preset value works for plain text fields alone; it is also set where the field was empty
    // before.
    TEV_ASSERT(row->type == TEV_XML2_EL_STRING);
    ke_xml_set_text(reinterpret_cast<char **>(field), value);
    return;
  }
  // The one row as a table of its own frees the field and clears it.
  const tev_xml2_el_desc one[2] = {*row, TEV_XML2_NULL_ROW};
  tev_xml2_el_desc_el_free(record, one);
}

}  // namespace

void keCmpNormalise(void *record, const tev_xml2_el_desc *desc, const ke_cmp_norm_row *rows,
                    int year, int mo) {
  if (!record) return;
  for (const ke_cmp_norm_row *r = rows; r->path; ++r)
    if (holds(*r, year, mo)) apply(record, desc, r->path, r->value);
}

void keCmpNormalisePersonal(l_xml2_el_personal *p, int year, int mo) {
  keCmpNormalise(p, l_xml2_el_personal_desc, ke_cmp_norm_personal, year, mo);
}

void keCmpNormaliseFirma(l_xml2_el_firma *f, int year, int mo) {
  keCmpNormalise(f, l_xml2_el_firma_desc, ke_cmp_norm_firma, year, mo);
}

void keCmpNormaliseRecalcBase(l_xml2_el_personal *p, int year, bool nach) {
  // The rows of both recalculation tables leave the month open, so the fixed 1 has no effect. A
  // row with month bounds added there would be tested against January, not against the
  // recalculated month.
  keCmpNormalise(p, l_xml2_el_personal_desc, ke_cmp_norm_recalc, year, 1);
  if (nach) keCmpNormalise(p, l_xml2_el_personal_desc, ke_cmp_norm_recalc_nach, year, 1);
}
