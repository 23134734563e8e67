/*
 * Describes the health-insurer document as field tables and answers two questions about a loaded
 * one: which insurer has a given number, and which of its rates apply in a given month. A caller
 * takes the insurer from the first lookup and passes it to the second; both walk the lists in
 * their stored order and return pointers into the document, which must outlive them.
 */
#include "ke_xml_kk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tev_coll.h"

// A text row without nested element functions. NAME goes in twice, as the element name and again
// in the column before the description.
#define KK_TEXT(STRUCT, NAME, FIELD, FLAGS, DESC)                                         \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, STRUCT, FIELD, nullptr, nullptr, nullptr, FLAGS, \
               NAME, DESC)
#define KK_KEY (TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY)

const tev_xml2_el_desc ke_xml_kk_sa_u1_desc[] = {
    KK_TEXT(ke_xml_kk_sa_u1, "ERST", erst, KK_KEY, nullptr),
    KK_TEXT(ke_xml_kk_sa_u1, "U1", u1, 0, nullptr),
    TEV_XML2_END_ROW("ke_xml_kk_sa_u1", "U1 rate"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_kk_sa_u1) == 2 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_kk_sa_u1, ke_xml_kk_sa_u1_desc)

const tev_xml2_el_desc ke_xml_kk_sa_desc[] = {
    KK_TEXT(ke_xml_kk_sa, "SEQNR", seqnr, KK_KEY, nullptr),
    KK_TEXT(ke_xml_kk_sa, "VALID_FROM", valid_from, 0, nullptr),
    KK_TEXT(ke_xml_kk_sa, "ALLG", allg, 0, nullptr),
    KK_TEXT(ke_xml_kk_sa, "ERH", erh, 0, nullptr),
    KK_TEXT(ke_xml_kk_sa, "ERM", erm, 0, nullptr),
    KK_TEXT(ke_xml_kk_sa, "U2", u2, 0, nullptr),
    TEV_XML2_ROW("U1_LIST:U1", TEV_XML2_EL_LIST, ke_xml_kk_sa, u1_list, ke_xml_kk_sa_u1_new,
                 ke_xml_kk_sa_u1_free, ke_xml_kk_sa_u1_desc, 0, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_kk_sa", "contribution rates"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_kk_sa) == 7 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_kk_sa, ke_xml_kk_sa_desc)

const tev_xml2_el_desc ke_xml_kk_el_desc[] = {
    KK_TEXT(ke_xml_kk_el, "BN", bn, KK_KEY, nullptr),
    KK_TEXT(ke_xml_kk_el, "FUS_BN", fus_bn, 0, "fusioniert mit BN"),
    KK_TEXT(ke_xml_kk_el, "FUS_FROM", fus_from, 0, "fusioniert ab (MM.YYYY)"),
    TEV_XML2_ROW("ADR", TEV_XML2_EL_RECORD, ke_xml_kk_el, adr, tev_xml2_cel_adr_new,
                 tev_xml2_cel_adr_free, tev_xml2_cel_adr_desc, 0, "Adresse", nullptr),
    TEV_XML2_ROW("SA_LIST:SA", TEV_XML2_EL_LIST, ke_xml_kk_el, sa_list, ke_xml_kk_sa_new,
                 ke_xml_kk_sa_free, ke_xml_kk_sa_desc, 0, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_kk_el", "health insurer"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_kk_el) == 5 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_kk_el, ke_xml_kk_el_desc)

const tev_xml2_el_desc ke_xml_kk_desc[] = {
    KK_TEXT(ke_xml_kk, "RELEASE", release, 0, nullptr),
    TEV_XML2_ROW("KK_LIST:KK", TEV_XML2_EL_LIST, ke_xml_kk, kk_list, ke_xml_kk_el_new,
                 ke_xml_kk_el_free, ke_xml_kk_el_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_kk, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_kk", "health insurers"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_kk) == 3 * sizeof(void *));
TEV_XML2_DEFINE_RECORD(ke_xml_kk, ke_xml_kk_desc)

ke_xml_kk_el *ke_xml_kk_find(const ke_xml_kk *kk, const char *bn) {
  if (!bn || !kk) return nullptr;
  for (const xml2_list *l = kk->kk_list; l; l = l->next) {
    auto *pkk = static_cast<ke_xml_kk_el *>(l->v);
    TEV_ASSERT(pkk);
    if (pkk->bn && tev_str_coll(pkk->bn, bn) == 0) return pkk;
  }
  return nullptr;
}

namespace {

// Month and year of "MM.YYYY" as the stored files hold it.
void valid_from_date(const char *text, int *year, int *month) {
  char mo[6] = {};
  snprintf(mo, sizeof mo, "%.2s", text);
  *month = atoi(mo);
  char yr[6] = {};
  // Shorter text has no year part, and text + 3 could point past its end; the year then reads as
  // 0. Position 3 relies on a two-digit month: "03.2024" gives 3 and 2024.
  size_t len = strlen(text);
  if (len > 3) snprintf(yr, sizeof yr, "%.4s", text + 3);
  *year = atoi(yr);
}

}  // namespace

ke_xml_kk_sa *ke_xml_kk_sa_at(const ke_xml_kk_el *pkk, int year, int month) {
  TEV_ASSERT(pkk);
  ke_xml_kk_sa *best = nullptr;
  int best_ym = 0;
  // Counting in months makes dates of different years comparable: 12.2023 is 24288 and 01.2024 is
  // 24289. With entries from 01.2023, 07.2023 and 01.2024, asking for 10.2023 (24286) picks
  // 07.2023 (24283).
  int asked = year * 12 + month;
  for (const xml2_list *l = pkk->sa_list; l; l = l->next) {
    auto *psa = static_cast<ke_xml_kk_sa *>(l->v);
    TEV_ASSERT(psa);
    if (psa->valid_from) {
      int y = 0, m = 0;
      valid_from_date(psa->valid_from, &y, &m);
      int ym = y * 12 + m;
      // The >= lets a later entry of the same month win, and it lets a dated entry replace an
      // undated one, for which best_ym is still 0.
      if (ym >= best_ym && ym <= asked) {
        best = psa;
        best_ym = ym;
      }
    } else if (!best) {
      // best_ym is left at 0, so this stays a fallback that a matching dated entry displaces.
      best = psa;
    }
  }
  return best;
}
