// Lookups in the company record: insurers, contribution rates valid in a
// month, accident insurers and hazard tariff positions, pension institutions
// and posting-voucher accounts.

#include "ke_xml_firma_lookup.h"

#include <gtest/gtest.h>

#include "ke_xml_firma.h"

namespace {

// Keeps a missing attribute null instead of turning it into an empty text; the copy belongs to the
// record it is put in.
char *dup_or_null(const char *t) { return t ? tev_strdup(t) : nullptr; }

// The constructor passed as make must be the one for T, since its void pointer is cast unchecked.
// The list takes the new element; the returned pointer is only borrowed and ends with the Firma
// that holds the list.
template <typename T>
T *append(xml2_list **head, void *(*make)(const char **, tev_el_estack *)) {
  auto *p = static_cast<T *>(make(nullptr, nullptr));
  tev_xml2_el_list_append(head, p);
  return p;
}

struct Firma {
  l_xml2_el_firma *f = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  ~Firma() { l_xml2_el_firma_free(f); }
  l_xml2_el_firma_kk *kk(const char *nr) {
    auto *p = append<l_xml2_el_firma_kk>(&f->kk_list, l_xml2_el_firma_kk_new);
    p->nr = dup_or_null(nr);
    return p;
  }
  l_xml2_el_firma_bg2 *bg2(const char *nr, const char *bn) {
    auto *p = append<l_xml2_el_firma_bg2>(&f->bg2_list, l_xml2_el_firma_bg2_new);
    p->nr = dup_or_null(nr);
    p->bn = dup_or_null(bn);
    return p;
  }
};

// Entries keep the order of the calls, which decides between rates with the same start.
l_xml2_el_firma_kk_sa *rate(l_xml2_el_firma_kk *kk, const char *valid_from) {
  auto *p = append<l_xml2_el_firma_kk_sa>(&kk->sa_list, l_xml2_el_firma_kk_sa_new);
  p->valid_from = dup_or_null(valid_from);
  return p;
}

l_xml2_el_firma_bg2_gts *gts(l_xml2_el_firma_bg2 *bg, const char *nr, const char *bn,
                             const char *fl_default = nullptr) {
  auto *p = append<l_xml2_el_firma_bg2_gts>(&bg->gts_list, l_xml2_el_firma_bg2_gts_new);
  p->nr = dup_or_null(nr);
  p->bn = dup_or_null(bn);
  p->fl_default = dup_or_null(fl_default);
  return p;
}

TEST(FirmaLookup, InsurerByNumber) {
  Firma c;
  // An insurer without a number stands first, so the search has to pass over it. "001" and "1" are
  // both number 1, and the earlier one is returned.
  c.kk(nullptr);
  auto *k1 = c.kk("001");
  c.kk("1");
  EXPECT_EQ(l_xml2_el_firma_kk_find(c.f->kk_list, 1), k1);
  EXPECT_EQ(l_xml2_el_firma_kk_find(c.f->kk_list, 2), nullptr);
  EXPECT_EQ(l_xml2_el_firma_kk_find(nullptr, 1), nullptr);
}

TEST(FirmaLookup, RatesValidInMonth) {
  Firma c;
  auto *kk = c.kk("1");
  auto *r23 = rate(kk, "01.2023");
  auto *r24 = rate(kk, "01.2024");
  struct Case {
    int year, mo;
    // A rate holds from its start month until a later one begins: 12.2023 still gets the 2023
    // rate, 01.2024 the new one, and 03.2026 keeps it because nothing follows. Month 13 is
    // accepted and lies after December of its year. Before 01.2023 there is no rate, so the result
    // is null.
    l_xml2_el_firma_kk_sa *want;
  } cases[] = {{2023, 6, r23}, {2023, 12, r23},     {2024, 1, r24},
               {2026, 3, r24}, {2022, 12, nullptr}, {2024, 13, r24}};
  for (const Case &t : cases) {
    SCOPED_TRACE(std::to_string(t.mo) + "." + std::to_string(t.year));
    EXPECT_EQ(l_xml2_el_firma_kk_sa_at(kk, t.year, t.mo), t.want);
  }
  // An undated entry answers where no dated one does, wherever it stands.
  auto *undated = rate(kk, nullptr);
  EXPECT_EQ(l_xml2_el_firma_kk_sa_at(kk, 2022, 12), undated);
  // The undated entry was appended last and still does not displace a dated one that applies.
  EXPECT_EQ(l_xml2_el_firma_kk_sa_at(kk, 2023, 6), r23);
}

TEST(FirmaLookup, RatesEqualStartsLastWins) {
  Firma c;
  auto *kk = c.kk("1");
  // An empty start counts as undated, just like the null one in the test before, and here it
  // stands first.
  auto *undated = rate(kk, "");
  rate(kk, "07.2024");
  auto *again = rate(kk, "07.2024");
  auto *broken = rate(kk, "7.2024");  // not "mm.yyyy": never qualifies
  EXPECT_EQ(l_xml2_el_firma_kk_sa_at(kk, 2024, 7), again);
  EXPECT_NE(l_xml2_el_firma_kk_sa_at(kk, 2024, 8), broken);
  EXPECT_EQ(l_xml2_el_firma_kk_sa_at(kk, 2024, 6), undated);
  // A record with zeroed fields has no rate list, which gives null.
  l_xml2_el_firma_kk empty{};
  EXPECT_EQ(l_xml2_el_firma_kk_sa_at(&empty, 2024, 6), nullptr);
}

TEST(FirmaLookup, AccidentInsurersAndPositions) {
  Firma c;
  // This insurer has an establishment number but no number of its own, so the search by number
  // must step past it.
  c.bg2(nullptr, "111");
  auto *a = c.bg2("1", "12345678");
  auto *b = c.bg2("2", "87654321");
  auto *a1 = gts(a, "1", nullptr);
  auto *a2 = gts(a, "2", nullptr, "on");
  auto *b1 = gts(b, "1", nullptr);
  // The position's own establishment number names insurer a although it hangs in b's list. It is
  // therefore found under both numbers below: 12345678 through its own entry and 87654321 through
  // the insurer that holds it.
  auto *b5 = gts(b, "5", "12345678");  // a position of insurer a kept at b
  EXPECT_EQ(l_xml2_el_firma_bg2_find(c.f->bg2_list, 2), b);
  EXPECT_EQ(l_xml2_el_firma_bg2_find(c.f->bg2_list, 3), nullptr);
  EXPECT_EQ(l_xml2_el_firma_bg2_gts_find(a->gts_list, 2), a2);
  EXPECT_EQ(l_xml2_el_firma_bg2_gts_find(a->gts_list, 5), nullptr);
  EXPECT_EQ(l_xml2_el_firma_bg2_gts_default(a->gts_list), a2);
  // Without a position marked "on" there is no default; the first position does not stand in for
  // it.
  EXPECT_EQ(l_xml2_el_firma_bg2_gts_default(b->gts_list), nullptr);

  // Position 1 exists at both insurers, and the establishment number alone decides between a1 and
  // b1.
  EXPECT_EQ(l_xml2_el_firma_bg2_gts_find_bn(c.f->bg2_list, 12345678, 1), a1);
  EXPECT_EQ(l_xml2_el_firma_bg2_gts_find_bn(c.f->bg2_list, 87654321, 1), b1);
  EXPECT_EQ(l_xml2_el_firma_bg2_gts_find_bn(c.f->bg2_list, 12345678, 5), b5);
  EXPECT_EQ(l_xml2_el_firma_bg2_gts_find_bn(c.f->bg2_list, 87654321, 5), b5);
  // Position 2 exists only at insurer a, so asking for it under b's number finds nothing.
  EXPECT_EQ(l_xml2_el_firma_bg2_gts_find_bn(c.f->bg2_list, 87654321, 2), nullptr);
  EXPECT_EQ(l_xml2_el_firma_bg2_gts_find_bn(c.f->bg2_list, 999, 1), nullptr);
}

TEST(FirmaLookup, PensionInstitutionsAndAccounts) {
  Firma c;
  auto *bv = append<l_xml2_el_firma_bv>(&c.f->bv_list, l_xml2_el_firma_bv_new);
  // Institutions are compared as numbers, so "04" answers to 4.
  bv->nr = tev_strdup("04");
  EXPECT_EQ(l_xml2_el_firma_bv_find(c.f->bv_list, 4), bv);
  EXPECT_EQ(l_xml2_el_firma_bv_find(c.f->bv_list, 5), nullptr);

  EXPECT_EQ(l_xml2_el_firma_bb_konto_find(nullptr, "1"), nullptr);
  c.f->bb = static_cast<l_xml2_el_firma_bb *>(l_xml2_el_firma_bb_new(nullptr, nullptr));
  // This lookup takes the address of the list head, so both a null address and an empty list must
  // give null.
  EXPECT_EQ(l_xml2_el_firma_bb_konto_find(&c.f->bb->konto_list, "1"), nullptr);
  auto *k = append<l_xml2_el_firma_bb_konto>(&c.f->bb->konto_list, l_xml2_el_firma_bb_konto_new);
  k->id = tev_strdup("01");
  EXPECT_EQ(l_xml2_el_firma_bb_konto_find(&c.f->bb->konto_list, "01"), k);
  EXPECT_EQ(l_xml2_el_firma_bb_konto_find(&c.f->bb->konto_list, "1"),
            nullptr);  // texts, not numbers
}

}  // namespace
