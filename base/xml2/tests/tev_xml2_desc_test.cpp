/*
 * Checks the routines that handle records through descriptor tables: row lookup, zeroing, copying,
 * freeing and text size, plus the list routines that take their keys and sort fields from the same
 * tables. Most record tests build a reference record with t_make_doc, run one routine on it and
 * compare fields, pointers and member order. RefRec and Key2 are small local records for borrowed
 * fields and for a key made of two fields. DocDesc guards own the documents, so source and copy
 * may share memory only where a row carries TEV_XML2_FL_REF.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "xml2_test_records.h"

namespace {

// Turns a list into the ids of its members, so that order and content compare in one step. The
// cast is valid only for lists of t_item. A null id becomes "<null>", since a std::string can't be
// built from a null pointer; a null list gives an empty vector.
std::vector<std::string> ids(const xml2_list *l) {
  std::vector<std::string> r;
  for (; l; l = l->next) {
    auto *it = static_cast<const t_item *>(l->v);
    r.push_back(it->id ? it->id : "<null>");
  }
  return r;
}

// Owns the record and frees it at scope end, also when a failed ASSERT leaves the test early.
// Don't copy a DocDesc: both copies would free the same record.
struct DocDesc {
  t_doc *d;
  explicit DocDesc(t_doc *p) : d(p) {}
  ~DocDesc() { t_doc_free(d); }
};

// Names match without regard to case. A list row "ITEMS:ITEM" is found by its full name or by the
// container part before the colon, but not by the member part, so "item" finds nothing.
TEST(Xml2Desc, RowLookup) {
  struct Case {
    const char *name;
    int attribute;
    const char *row;  // expected row name, null for none
  } cases[] = {
      {"kk_list", 0, nullptr},  // t_item table has no such list
      {"name", 0, "NAME"},
      {"items", 0, "ITEMS:ITEM"},
      {"ITEMS:ITEM", 0, "ITEMS:ITEM"},
      {"item", 0, nullptr},
      {"tags", 0, "TAGS:TAG"},
      {"name", 1, nullptr},  // attribute lookup never returns an element row
      {"t_doc", 0, nullptr},  // the end row is not an element
  };
  for (const Case &c : cases) {
    const tev_xml2_el_desc *r = I_tev_xml2_el_desc_lookup(c.name, t_doc_desc, c.attribute);
    if (c.row) {
      // Has to be an ASSERT: the next line reads through r.
      ASSERT_NE(r, nullptr) << c.name;
      EXPECT_STREQ(r->name, c.row);
    } else {
      EXPECT_EQ(r, nullptr) << c.name;
    }
  }
  // A double attribute row is found as an element, never as an attribute; a string attribute
  // only as an attribute.
  EXPECT_NE(I_tev_xml2_el_desc_lookup("weight", t_item_desc, 0), nullptr);
  EXPECT_EQ(I_tev_xml2_el_desc_lookup("weight", t_item_desc, 1), nullptr);
  EXPECT_NE(I_tev_xml2_el_desc_lookup("id", t_item_desc, 1), nullptr);
  EXPECT_EQ(I_tev_xml2_el_desc_lookup("id", t_item_desc, 0), nullptr);
  EXPECT_NE(I_tev_xml2_el_desc_lookup("bank", tev_xml2_cel_bank_desc, 0), nullptr);
  EXPECT_STREQ(I_tev_xml2_el_desc_lookup("banken_list", tev_xml2_cel_banken_desc, 0)->name,
               "BANKEN_LIST:BANK");
  // The end row carries the type name of the record. A table without such a row gives null, which
  // callers must expect.
  EXPECT_STREQ(tev_xml2_el_desc_end(t_doc_desc)->name, "t_doc");
  EXPECT_EQ(tev_xml2_el_desc_end(tev_xml2_cel_main_desc), nullptr);
}

TEST(Xml2Desc, InitZeroesRowsAfterEndRow) {
  tev_xml2_cel_adr adr;
  // Fills the record with non-zero bytes, so a pointer that the init skips stays visibly non-null.
  memset(&adr, 0xAB, sizeof adr);
  tev_xml2_el_desc_el_init(&adr, tev_xml2_cel_adr_desc);
  EXPECT_EQ(adr.email, nullptr);
  EXPECT_EQ(adr.i_dml_hint, nullptr);  // the row after the end row
}

// Mode 0 copies the hints as they are ("upd" on the item, none on its sub-record), mode 1 puts
// "ins" on the record's parts at every level checked here, and mode 2 clears them.
TEST(Xml2Desc, CopyModesSetDmlHints) {
  DocDesc src(t_make_doc());
  struct Case {
    int mode;
    const char *item_hint;  // expected hint of the first member copy and of its sub-record
    const char *sub_hint;
  } cases[] = {{0, "upd", nullptr}, {1, "ins", "ins"}, {2, nullptr, nullptr}};
  for (const Case &c : cases) {
    DocDesc dst(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
    tev_xml2_el_desc_el_copy(dst.d, src.d, t_doc_desc, c.mode);
    ASSERT_EQ(tev_xml2_el_list_count(dst.d->items), 3);
    auto *first = static_cast<t_item *>(dst.d->items->v);
    // A shared member would be freed twice, once by src and once by dst.
    EXPECT_NE(first, src.d->items->v);
    EXPECT_STREQ(first->i_dml_hint, c.item_hint) << c.mode;
    ASSERT_NE(first->sub, nullptr);
    EXPECT_STREQ(first->sub->i_dml_hint, c.sub_hint) << c.mode;
    EXPECT_STREQ(first->sub->name, "Ärger & Co");
    if (c.mode == 1) {
      // Mode 1 reaches single sub-records and later list members too, not just the first one.
      EXPECT_STREQ(dst.d->adr->i_dml_hint, "ins");
      EXPECT_STREQ(static_cast<t_item *>(dst.d->items->next->v)->i_dml_hint, "ins");
    }
    EXPECT_STREQ(dst.d->name, "Müller");
    EXPECT_NE(dst.d->name, src.d->name);
    // The copy keeps an empty text and an absent one apart.
    EXPECT_STREQ(dst.d->empty, "");
    EXPECT_EQ(dst.d->absent, nullptr);
    EXPECT_EQ(dst.d->l, -1);
    EXPECT_DOUBLE_EQ(first->weight, 0.25);
    EXPECT_EQ(tev_xml2_el_list_count(dst.d->tags), 3);
    EXPECT_STREQ(dst.d->main->type, "KE_TEST");
  }
}

// The copy doesn't clear a list in the destination: a and b stay in front and the source members
// 2, 1, 3 follow in their own order. A caller who wants a replacement has to start with an empty
// list.
TEST(Xml2Desc, CopyAppendsToExistingList) {
  DocDesc src(t_make_doc());
  DocDesc dst(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
  t_add_item(dst.d, "a", nullptr, nullptr, nullptr);
  t_add_item(dst.d, "b", nullptr, nullptr, nullptr);
  tev_xml2_el_desc_el_copy(dst.d, src.d, t_doc_desc, 0);
  EXPECT_EQ(ids(dst.d->items), (std::vector<std::string>{"a", "b", "2", "1", "3"}));
}

// Borrows both of its fields; whoever created the text and the sub-record keeps ownership.
struct RefRec {
  char *shared;
  t_sub *sub;
};
// The SUB row does name t_sub_free, so it is the TEV_XML2_FL_REF flag alone that keeps the free
// routine from calling it.
const tev_xml2_el_desc ref_desc[] = {
    TEV_XML2_ROW("SHARED", TEV_XML2_EL_STRING, RefRec, shared, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_REF, nullptr, nullptr),
    TEV_XML2_ROW("SUB", TEV_XML2_EL_RECORD, RefRec, sub, t_sub_new, t_sub_free, t_sub_desc,
                 TEV_XML2_FL_REF, nullptr, nullptr),
    TEV_XML2_NULL_ROW,
};

TEST(Xml2Desc, ReferenceFieldsAreSharedNotFreed) {
  // An array on the stack: passing it to a heap free would be an error, so the test would notice
  // if the flag were ignored.
  char text[] = "owned elsewhere";
  t_sub *sub = static_cast<t_sub *>(t_sub_new(nullptr, nullptr));
  sub->name = tev_strdup("x");
  RefRec a{text, sub}, b{nullptr, nullptr};
  tev_xml2_el_desc_el_copy(&b, &a, ref_desc, 0);
  EXPECT_EQ(b.shared, text);
  EXPECT_EQ(b.sub, sub);
  tev_xml2_el_desc_el_free(&b, ref_desc);
  EXPECT_EQ(b.shared, text);  // not freed, not cleared
  EXPECT_STREQ(sub->name, "x");
  // The one release of sub; neither a nor b owns it.
  t_sub_free(sub);
}

// The size is the sum of strlen over the texts, in bytes and without terminators, including
// sub-records and list members. Number fields such as weight add nothing.
TEST(Xml2Desc, SizeCountsTexts) {
  DocDesc d(t_make_doc());
  // Strings of the reference record: header texts are attributes of a sub-record.
  int size = tev_xml2_el_desc_el_size(d.d, t_doc_desc, 0);
  int expect = 0;
  for (const char *s : {"KE_TEST", "ke", "25.0.4", "a\"b&c", "Müller", "", "a<b & \"c\" 'd' >",
                        "Köln", "2", "zwei", "10", "Bär", "Ärger & Co", "1", "eins", "9", "Affe",
                        "3", "", "Zebra", "A", "", "B<", "never written"})
    expect += static_cast<int>(strlen(s));
  EXPECT_EQ(size, expect);  // DML hints ("upd") count nothing
  t_doc empty{};
  EXPECT_EQ(tev_xml2_el_desc_el_size(&empty, t_doc_desc, 0), 0);
}

// Numeric order puts 9 before 10, where text order would do the opposite, and an empty or null
// amount comes first. Equal keys keep their order: for 1.5, -2 and 1.50 the result is b, a, c,
// because a and c have the same value.
TEST(Xml2List, SortOrders) {
  struct Case {
    std::vector<std::pair<const char *, const char *>> members;  // id, amount
    int numeric;
    std::vector<std::string> order;
  } cases[] = {
      {{{"a", "10"}, {"b", "9"}, {"c", ""}}, 1, {"c", "b", "a"}},
      {{{"a", "10"}, {"b", "9"}, {"c", nullptr}}, 1, {"c", "b", "a"}},
      {{{"a", "10"}}, 1, {"a"}},
      // Only a "num" key: the alnum sort finds all members equal and keeps the order.
      {{{"a", "10"}, {"b", "9"}, {"c", ""}}, 0, {"a", "b", "c"}},
      {{{"a", "1.5"}, {"b", "-2"}, {"c", "1.50"}}, 1, {"b", "a", "c"}},
  };
  for (const Case &c : cases) {
    DocDesc d(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
    for (auto &m : c.members) t_add_item(d.d, m.first, nullptr, m.second, nullptr);
    // The sort gets the head itself, not its address, so the caller's pointer can't move. The old
    // head node must therefore hold the smallest member afterwards: a node kept across a sort may
    // carry another v.
    xml2_list *head = d.d->items;
    tev_xml2_el_list_sort(d.d->items, c.numeric, t_item_desc, 0);
    EXPECT_EQ(d.d->items, head);
    EXPECT_EQ(ids(d.d->items), c.order);
  }
  // Alphanumeric keys sort with the collation.
  DocDesc d(static_cast<t_doc *>(t_doc_new(nullptr, nullptr)));
  // Labels and amounts give different orders here (a, m, z by label and z, a, m by amount), which
  // shows that the second argument picks the key.
  t_add_item(d.d, "z", nullptr, "1", "Zebra");
  t_add_item(d.d, "a", nullptr, "2", "Affe");
  t_add_item(d.d, "m", nullptr, "3", "Maus");
  tev_xml2_el_list_sort(d.d->items, 0, t_item_desc, 0);
  EXPECT_EQ(ids(d.d->items), (std::vector<std::string>{"a", "m", "z"}));
  tev_xml2_el_list_sort(d.d->items, 1, t_item_desc, 0);
  EXPECT_EQ(ids(d.d->items), (std::vector<std::string>{"z", "a", "m"}));
  // String lists and caller compare functions.
  xml2_list *l = nullptr;
  for (const char *s : {"b", "c", "a"}) tev_xml2_el_list_append(&l, tev_strdup(s));
  // With a null table the members themselves are the texts to sort.
  tev_xml2_el_list_sort(l, 1, nullptr, 0);
  EXPECT_STREQ(static_cast<char *>(l->v), "a");
  // The compare function receives the members (v), not the nodes and not pointers to them as qsort
  // would pass. Negating strcmp reverses the order.
  tev_xml2_el_list_sort_fn(
      l, [](const void *a, const void *b) { return -strcmp(static_cast<const char *>(a), static_cast<const char *>(b)); },
      0);
  EXPECT_STREQ(static_cast<char *>(l->v), "c");
  tev_xml2_el_list_free(l, tev_free);
}

// a and b form the key; c is outside it and tells members with equal keys apart.
struct Key2 {
  char *a;
  int b;
  char *c;
};
const tev_xml2_el_desc key2_desc[] = {
    TEV_XML2_ROW("A", TEV_XML2_EL_STRING, Key2, a, nullptr, nullptr, nullptr, TEV_XML2_FL_KEY, nullptr, nullptr),
    TEV_XML2_ROW("B", TEV_XML2_EL_INT, Key2, b, nullptr, nullptr, nullptr, TEV_XML2_FL_KEY, nullptr, nullptr),
    TEV_XML2_ROW("C", TEV_XML2_EL_STRING, Key2, c, nullptr, nullptr, nullptr, 0, nullptr, nullptr),
    TEV_XML2_NULL_ROW,
};
// Supplies Key2_new and Key2_free from the table, so it has to follow key2_desc.
TEV_XML2_DEFINE_RECORD(Key2, key2_desc)

TEST(Xml2List, LookupDeleteDup) {
  xml2_list *l = nullptr;
  auto add = [&](const char *a, int b, const char *c) {
    auto *k = static_cast<Key2 *>(Key2_new(nullptr, nullptr));
    k->a = tev_strdup(a);
    k->b = b;
    k->c = tev_strdup(c);
    tev_xml2_el_list_append(&l, k);
  };
  add("x", 1, "first");
  add("x", 2, "second");
  add(nullptr, 1, "nullkey");
  add("x", 1, "dup1");
  add("x", 1, "dup2");
  struct Case {
    const char *a;
    int b;
    const char *found_c;
  } cases[] = {{"x", 1, "first"}, {"x", 2, "second"}, {nullptr, 1, "nullkey"}, {"x", 3, nullptr},
               {"y", 1, nullptr}};
  // Both key fields must match, so x/3 finds nothing. Of the three x/1 members the first is
  // returned, and a null key part matches the member added with null.
  for (const Case &c : cases) {
    // The lookup only reads the key, so a literal will do. c stays null although the members have
    // one, as it isn't compared.
    Key2 key{const_cast<char *>(c.a), c.b, nullptr};
    xml2_list *n = tev_xml2_el_list_lookup(l, &key, key2_desc);
    if (c.found_c) {
      ASSERT_NE(n, nullptr);
      EXPECT_STREQ(static_cast<Key2 *>(n->v)->c, c.found_c);
    } else {
      EXPECT_EQ(n, nullptr);
    }
  }
  // Duplicate onto a non-empty list frees the old members first.
  xml2_list *copy = nullptr;
  add("x", 9, "extra");
  // The list now has six members, so starting at l->next copies five. The next call gives 6 and
  // not 11.
  tev_xml2_el_list_dup(&copy, l->next, key2_desc, Key2_new, Key2_free);
  EXPECT_EQ(tev_xml2_el_list_count(copy), 5);
  tev_xml2_el_list_dup(&copy, l, key2_desc, Key2_new, Key2_free);
  EXPECT_EQ(tev_xml2_el_list_count(copy), 6);
  EXPECT_NE(copy->v, l->v);
  EXPECT_STREQ(static_cast<Key2 *>(copy->v)->c, "first");

  Key2 key{const_cast<char *>("x"), 1, nullptr};
  // Deletes every match, here first, dup1 and dup2, and returns how many went. That leaves second,
  // nullkey and extra.
  EXPECT_EQ(tev_xml2_el_list_del(&l, &key, key2_desc, Key2_free), 3);
  EXPECT_EQ(tev_xml2_el_list_del(&l, &key, key2_desc, Key2_free), 0);
  EXPECT_EQ(tev_xml2_el_list_count(l), 3);
  Key2 head{const_cast<char *>("x"), 2, nullptr};
  // Removes the first node, which is why the routine takes the address of the head: l must move on
  // to nullkey.
  EXPECT_EQ(tev_xml2_el_list_del(&l, &head, key2_desc, Key2_free), 1);
  EXPECT_STREQ(static_cast<Key2 *>(l->v)->c, "nullkey");
  // Leaves a member with a null v in the list, so the free below has to cope with one.
  xml2_list *front = tev_xml2_el_list_prepend(&l, nullptr);
  EXPECT_EQ(l, front);
  tev_xml2_el_list_free(l, Key2_free);
  tev_xml2_el_list_free(copy, Key2_free);
}

// A row from the heap owns its name, so the name must be heap text, unlike the literals in the
// static tables. Freeing a null row is allowed.
TEST(Xml2Desc, HeapRow) {
  tev_xml2_el_desc *row = tev_xml2_el_desc_new();
  EXPECT_EQ(row->type, TEV_XML2_EL_NEW);
  row->name = tev_strdup("KK");
  tev_xml2_el_desc_free(row);
  tev_xml2_el_desc_free(nullptr);
}

}  // namespace
