/*
 * Searches the linked lists of the company record element by element, so list order decides
 * between duplicates. Numeric keys go through number_is, texts through ke_xml_same_text. A search
 * without a hit, which includes an empty list, returns null. A hit points at the list's own
 * element, so it lasts only as long as the list does and the caller must not free it.
 */
#include "ke_xml_firma_lookup.h"

#include <cstring>

#include "ke_xml_text_value.h"

namespace {

// Null text matches no number, not even 0, and is not passed on to the conversion.
bool number_is(const char *text, int nr) { return text && ke_xml_dec_value(text) == nr; }

}  // namespace

l_xml2_el_firma_kk *l_xml2_el_firma_kk_find(xml2_list *kk_list, int nr) {
  for (xml2_list *lp = kk_list; lp; lp = lp->next) {
    auto *pkk = static_cast<l_xml2_el_firma_kk *>(lp->v);
    TEV_ASSERT(pkk);
    if (number_is(pkk->nr, nr)) return pkk;
  }
  return nullptr;
}

l_xml2_el_firma_kk_sa *l_xml2_el_firma_kk_sa_at(const l_xml2_el_firma_kk *kk, int year, int mo) {
  TEV_ASSERT(kk);
  // Dates compare as year * 100 + month: months have two digits.
  const long asked = static_cast<long>(year) * 100 + mo;
  long best = 0;
  l_xml2_el_firma_kk_sa *result = nullptr;
  for (xml2_list *lp = kk->sa_list; lp; lp = lp->next) {
    auto *psa = static_cast<l_xml2_el_firma_kk_sa *>(lp->v);
    TEV_ASSERT(psa);
    // An undated entry leaves best at 0, so a qualifying dated one replaces it wherever it stands
    // in the list. Of several undated entries the first is kept.
    if (!psa->valid_from || !*psa->valid_from) {
      if (!result) result = psa;
      continue;
    }
    int m = ke_xml_digits_at(psa->valid_from, 0, 2);
    int y = ke_xml_digits_at(psa->valid_from, 3, 4);
    if (m < 0 || y < 0) continue;
    long date = static_cast<long>(y) * 100 + m;
    // Asked for March 2024 (202403), "01.2024" gives 202401 and is taken, while "04.2024" gives
    // 202404 and is passed over. The >= lets a later entry of the same month replace the earlier
    // one.
    if (date <= asked && date >= best) {
      result = psa;
      best = date;
    }
  }
  return result;
}

l_xml2_el_firma_bg2 *l_xml2_el_firma_bg2_find(xml2_list *bg2_list, int nr) {
  for (xml2_list *lp = bg2_list; lp; lp = lp->next) {
    auto *pbg = static_cast<l_xml2_el_firma_bg2 *>(lp->v);
    TEV_ASSERT(pbg);
    if (number_is(pbg->nr, nr)) return pbg;
  }
  return nullptr;
}

l_xml2_el_firma_bg2_gts *l_xml2_el_firma_bg2_gts_find(xml2_list *gts_list, int nr) {
  for (xml2_list *lp = gts_list; lp; lp = lp->next) {
    auto *pgts = static_cast<l_xml2_el_firma_bg2_gts *>(lp->v);
    TEV_ASSERT(pgts);
    if (number_is(pgts->nr, nr)) return pgts;
  }
  return nullptr;
}

l_xml2_el_firma_bg2_gts *l_xml2_el_firma_bg2_gts_default(xml2_list *gts_list) {
  for (xml2_list *lp = gts_list; lp; lp = lp->next) {
    auto *pgts = static_cast<l_xml2_el_firma_bg2_gts *>(lp->v);
    TEV_ASSERT(pgts);
    if (ke_xml_same_text(pgts->fl_default, "on")) return pgts;
  }
  return nullptr;
}

l_xml2_el_firma_bg2_gts *l_xml2_el_firma_bg2_gts_find_bn(xml2_list *bg2_list, int bn, int nr) {
  for (xml2_list *lp = bg2_list; lp; lp = lp->next) {
    auto *pbg = static_cast<l_xml2_el_firma_bg2 *>(lp->v);
    TEV_ASSERT(pbg);
    // For bn 7 and nr 3, a position 3 with its own BN 7 under an insurer with BN 5 is returned
    // even when the insurer with BN 7 follows later in the list.
    const bool insurer_matches = number_is(pbg->bn, bn);
    for (xml2_list *lg = pbg->gts_list; lg; lg = lg->next) {
      auto *pgts = static_cast<l_xml2_el_firma_bg2_gts *>(lg->v);
      TEV_ASSERT(pgts);
      if (!number_is(pgts->nr, nr)) continue;
      if (insurer_matches || number_is(pgts->bn, bn)) return pgts;
    }
  }
  return nullptr;
}

l_xml2_el_firma_bv *l_xml2_el_firma_bv_find(xml2_list *bv_list, int nr) {
  for (xml2_list *lp = bv_list; lp; lp = lp->next) {
    auto *pbv = static_cast<l_xml2_el_firma_bv *>(lp->v);
    TEV_ASSERT(pbv);
    if (number_is(pbv->nr, nr)) return pbv;
  }
  return nullptr;
}

l_xml2_el_firma_bb_konto *l_xml2_el_firma_bb_konto_find(xml2_list **konto_list, const char *id) {
  if (!konto_list) return nullptr;
  for (xml2_list *lp = *konto_list; lp; lp = lp->next) {
    auto *pkt = static_cast<l_xml2_el_firma_bb_konto *>(lp->v);
    TEV_ASSERT(pkt);
    if (ke_xml_same_text(pkt->id, id)) return pkt;
  }
  return nullptr;
}
