// The generated record family: constructors, lists, lookups, sorting, copies,
// dumps and text maps.

#include <gtest/gtest.h>

#include <string>

#include "mx_const.h"
#include "mx_test_util.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Builds one list element. The id may be null, which the lookup test uses. The record belongs to
// the list it is appended to and is freed with it.
mx_const_rel *rel(const char *id, int key, const char *name) {
  mx_const_rel *r = mx_const_rel_new();
  r->id = tev_strdup(id);
  r->key = key;
  r->ke_name = tev_strdup(name);
  return r;
}

// The first text identifies the record in the checks, and the second is the one the sort compares.
mx_const_dsbd_rf *rf(const char *code, const char *kurz) {
  mx_const_dsbd_rf *r = mx_const_dsbd_rf_new();
  r->rf = tev_strdup(code);
  r->auswahl_kurz_ps = tev_strdup(kurz);
  return r;
}

}  // namespace

// Empty lists are null pointers, so each list call has to accept null. Freeing a list returns
// null, which lets a caller assign the result back to its list pointer.
TEST(MxXgen, NullAndEmptyInputs) {
  mx_const_free(nullptr);
  mx_const_rel_free(nullptr);
  EXPECT_EQ(mx_const_rel_list_free(nullptr), nullptr);
  EXPECT_EQ(mx_const_rel_dup(nullptr), nullptr);
  EXPECT_EQ(mx_const_dsbd_rf_list_count(nullptr), 0);
  EXPECT_EQ(mx_const_dsbd_rf_list_sort(nullptr), nullptr);
  EXPECT_EQ(mx_const_rel_lookup_id(nullptr, "RK"), nullptr);
  EXPECT_EQ(mx_val_lookup(nullptr, 1), nullptr);
}

// "RK" occurs twice on purpose: the lookup by id stops at the first, and the other is reachable
// only by its key 3. A null id is a search value of its own and finds the record whose id is null.
TEST(MxXgen, LookupsReturnTheFirstMatch) {
  xml2_list *lp = nullptr;
  tev_xml2_el_list_append(&lp, rel("RK", 1, "erste"));
  tev_xml2_el_list_append(&lp, rel("EV", 2, "zweite"));
  tev_xml2_el_list_append(&lp, rel("RK", 3, "dritte"));
  tev_xml2_el_list_append(&lp, rel(nullptr, 4, "ohne"));
  EXPECT_STREQ(mx_const_rel_lookup_id(lp, "RK")->ke_name, "erste");
  EXPECT_STREQ(mx_const_rel_lookup_key(lp, 3)->ke_name, "dritte");
  EXPECT_EQ(mx_const_rel_lookup_id(lp, "rk"), nullptr);  // texts compare exactly
  EXPECT_STREQ(mx_const_rel_lookup_id(lp, nullptr)->ke_name, "ohne");
  EXPECT_EQ(mx_const_rel_lookup_key(lp, 9), nullptr);
  mx_const_rel_list_free(lp);

  xml2_list *days = nullptr;
  // Naming std::tuple in the first element fixes the type, so the others can be plain braces.
  for (auto [name, d, m] : {std::tuple{"Neujahr", 1, 1}, {"Tag der Arbeit", 1, 5}, {"Zweiter", 1, 5}}) {
    mx_const_tage *t = mx_const_tage_new();
    t->name = tev_strdup(name);
    t->day = d;
    t->month = m;
    tev_xml2_el_list_append(&days, t);
  }
  // The arguments are day, then month. Two records share 1 May and the first one wins. With the
  // numbers swapped, 5 January finds nothing.
  EXPECT_STREQ(mx_const_tage_lookup_date(days, 1, 5)->name, "Tag der Arbeit");
  EXPECT_EQ(mx_const_tage_lookup_date(days, 5, 1), nullptr);
  EXPECT_EQ(mx_const_tage_lookup_name(days, "Zweiter")->month, 5);
  mx_const_tage_list_free(days);
}

// Sorting moves the records between the nodes and leaves the head node where it is, so list
// pointers held elsewhere stay usable. Here the first node holds record "3" before the sort and
// "1" after it.
TEST(MxXgen, SortKeepsTheFirstNode) {
  xml2_list *lp = nullptr;
  tev_xml2_el_list_append(&lp, rf("3", "GmbH"));
  xml2_list *first = lp;
  EXPECT_EQ(mx_const_dsbd_rf_list_sort(lp), first);
  EXPECT_STREQ(static_cast<mx_const_dsbd_rf *>(lp->v)->rf, "3");
  tev_xml2_el_list_append(&lp, rf("1", "AG"));
  tev_xml2_el_list_append(&lp, rf("2", "e.K., e.Kfr., e.Kfm."));
  tev_xml2_el_list_append(&lp, rf("4", "Ärztekammer"));
  EXPECT_EQ(mx_const_dsbd_rf_list_sort(lp), first);
  EXPECT_EQ(mx_const_dsbd_rf_list_count(lp), 4);
  std::string order;
  for (xml2_list *p = lp; p; p = p->next) order += static_cast<mx_const_dsbd_rf *>(p->v)->rf;
  // Plain byte order would give "1324", with the lower-case "e.K." after "GmbH" and the umlaut
  // last.
  EXPECT_EQ(order, "1423");  // umlauts sort with their base letters
  mx_const_dsbd_rf_list_free(lp);
}

TEST(MxXgen, ResetAndDeepCopy) {
  mx_const_bula *b = mx_const_bula_new();
  b->id = tev_strdup("SAC");
  b->nbl = 1;
  b->p_kst = 9.0;
  tev_xml2_el_list_append(&b->rel_list, rel("RK", 1, "Katholisch"));
  mx_const_rel *copy = mx_const_rel_dup(static_cast<mx_const_rel *>(b->rel_list->v));
  EXPECT_STREQ(copy->ke_name, "Katholisch");
  // The copy has its own text, so it can be freed while the original stays in the list.
  EXPECT_NE(copy->ke_name, static_cast<mx_const_rel *>(b->rel_list->v)->ke_name);
  mx_const_rel_free(copy);
  // Reset also drops the nested list and zeroes the numbers, but the record itself remains and is
  // freed separately.
  mx_const_bula_reset(b);
  EXPECT_EQ(b->id, nullptr);
  EXPECT_EQ(b->rel_list, nullptr);
  EXPECT_EQ(b->nbl, 0);
  EXPECT_EQ(b->p_kst, 0.0);
  mx_const_bula_free(b);
}

// Names map to ids regardless of case. An unknown name gives 0 and an unknown id gives null, each
// with a line on standard error.
TEST(MxXgen, AbsenceTypeMap) {
  EXPECT_EQ(mx_const_ufz_map_string2id("MX_CONST_UFZ_ID_U"), 50);
  EXPECT_EQ(mx_const_ufz_map_string2id("mx_const_ufz_id_u_halb"), 51);
  EXPECT_STREQ(mx_const_ufz_map_id2string(66), "MX_CONST_UFZ_ID_KPFL_LFZ");
  CaptureStderr();
  EXPECT_EQ(mx_const_ufz_map_string2id("MX_CONST_UFZ_ID_XYZ"), 0);
  EXPECT_EQ(mx_const_ufz_map_id2string(15), nullptr);
  // GoogleTest allows one capture of standard error at a time, so this one must end before the
  // next begins.
  std::string err = GetCapturedStderr();
  EXPECT_NE(err.find("mx_const_ufz_map_string2id()[mx_const_ufz_xgen#"), std::string::npos) << err;
  EXPECT_NE(err.find(": cannot map 'MX_CONST_UFZ_ID_XYZ'\n"), std::string::npos);
  EXPECT_NE(err.find(": cannot map '15'\n"), std::string::npos);

  xml2_list *lp = nullptr;
  for (const char *cdef : {"MX_CONST_UFZ_ID_U", "mx_const_ufz_id_u_halb", "MX_CONST_UFZ_ID_NONE"}) {
    mx_const_ufz *u = mx_const_ufz_new();
    u->cdef = tev_strdup(cdef);
    tev_xml2_el_list_append(&lp, u);
  }
  CaptureStderr();
  // Each id is filled in from the text in cdef. The third entry ends up with 0, and the call still
  // reports success.
  EXPECT_EQ(mx_const_ufz_init_id(lp), 0);
  GetCapturedStderr();
  EXPECT_EQ(static_cast<mx_const_ufz *>(lp->v)->id, 50);
  EXPECT_EQ(static_cast<mx_const_ufz *>(lp->next->v)->id, 51);
  EXPECT_EQ(static_cast<mx_const_ufz *>(lp->next->next->v)->id, 0);
  mx_const_ufz_list_free(lp);
}

// The number after the stream is the indentation in tabs, and the last argument 1 puts the record
// on one line. Only the null dump is compared in full; the others are searched for fixed parts.
TEST(MxXgen, Dumps) {
  EXPECT_EQ(mx_test_print([](FILE *fp) { mx_val_dump(fp, 2, nullptr, 0); }),
            "\t\tstruct mx_val *: null\n");
  mx_val *v = mx_val_new();
  v->id = 5;
  v->val = tev_strdup("Bau");
  std::string multi = mx_test_print([&](FILE *fp) { mx_val_dump(fp, 0, v, 0); });
  EXPECT_NE(multi.find("\n\tid: 5\n\tval: 'Bau'\n"), std::string::npos) << multi;
  std::string one = mx_test_print([&](FILE *fp) { mx_val_dump(fp, 0, v, 1); });
  EXPECT_NE(one.find(" {id: 5, val: 'Bau',  }\n"), std::string::npos) << one;
  xml2_list *lp = nullptr;
  // From here the list owns v, so freeing the list at the end is enough.
  tev_xml2_el_list_append(&lp, v);
  std::string list = mx_test_print([&](FILE *fp) { mx_val_list_dump(fp, 1, lp, 0); });
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // check.
  EXPECT_EQ(list.rfind("\txml2_list struct mx_val *: ", 0), 0u);
  EXPECT_NE(list.find("\t\tstruct mx_val *: "), std::string::npos);
  mx_val_list_free(lp);
  mx_const_ufz *u = mx_const_ufz_new();
  u->id = 15;
  std::string unk = mx_test_print([&](FILE *fp) { mx_const_ufz_dump(fp, 0, u, 1); });
  EXPECT_NE(unk.find("id: 15 <unknown>"), std::string::npos);
  mx_const_ufz_free(u);
}
