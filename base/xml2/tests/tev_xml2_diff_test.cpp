/*
 * Runs the cycle of comparing two records into a diff record, patching a record with that diff and
 * printing it as a change protocol. The diff has the same type as its inputs: null means
 * unchanged, "*" stands for a removed text, and the DML hints "ins", "upd" and "del" tell what
 * happened to a record or list entry. The comparison has to come first, since patch and protocol
 * both read its result. make_old and make_new fill the two states that most tests start from.
 * Error messages collect in a TStack and are searched for by fragment.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_tempdir.h"
#include "tev_xml2_diff.h"
#include "tev_xml2_diff_prot.h"
#include "xml2_test_records.h"

namespace {

// The expected files are read from the source tree, so an update run rewrites them in place.
const std::string kData = std::string(KE_SOURCE_DIR) + "/base/xml2/tests/data/";

struct d_item {
  char *nr;
  char *text;
  char *betrag;
  t_sub *sub;
  char *kind;
  char *i_dml_hint;
};
// NR is the key by which entries of two lists are paired, whatever their position. KIND is an
// attribute and follows other rules than the elements: when dropped it leaves no "*" in the diff.
// The German texts are the labels shown in the protocol.
const tev_xml2_el_desc d_item_desc[] = {
    TEV_XML2_ROW("NR", TEV_XML2_EL_STRING, d_item, nr, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_KEY | TEV_XML2_FL_MANDATORY, "Nummer", nullptr),
    TEV_XML2_ROW("TEXT", TEV_XML2_EL_STRING, d_item, text, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_HEADLINE, "Text", nullptr),
    TEV_XML2_ROW("BETRAG", TEV_XML2_EL_STRING, d_item, betrag, nullptr, nullptr, nullptr, 0,
                 "Betrag", nullptr),
    TEV_XML2_ROW("SUB", TEV_XML2_EL_RECORD, d_item, sub, t_sub_new, t_sub_free, t_sub_desc, 0,
                 "Adresse", nullptr),
    TEV_XML2_ROW("KIND", TEV_XML2_EL_ATTR_STRING, d_item, kind, nullptr, nullptr, nullptr, 0,
                 "Art", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, d_item, i_dml_hint, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("d_item", nullptr),
    TEV_XML2_NULL_ROW,
};
// Has to stand before d_doc_desc, whose ITEMS:ITEM row names d_item_new and d_item_free.
TEV_XML2_DEFINE_RECORD(d_item, d_item_desc)

struct d_doc {
  char *pnr;
  char *name;
  char *vorname;
  char *ort;
  char *schalter;
  t_sub *adr;
  xml2_list *items;
  char *i_dml_hint;
};
// PNR must be equal in both records before they can be compared or patched. NAME and VORNAME are
// headline fields. TEV_XML2_FL_MISSING_OFF on SCHALTER makes an absent value equal to "off". The
// list label has two parts, like the list's name. Row order matters too: a comparison that stops
// at the first difference goes by it.
const tev_xml2_el_desc d_doc_desc[] = {
    TEV_XML2_ROW("PNR", TEV_XML2_EL_STRING, d_doc, pnr, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_KEY | TEV_XML2_FL_MANDATORY, "Personalnummer", nullptr),
    TEV_XML2_ROW("NAME", TEV_XML2_EL_STRING, d_doc, name, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_HEADLINE, "Name", nullptr),
    TEV_XML2_ROW("VORNAME", TEV_XML2_EL_STRING, d_doc, vorname, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_HEADLINE, "Vorname", nullptr),
    TEV_XML2_ROW("ORT", TEV_XML2_EL_STRING, d_doc, ort, nullptr, nullptr, nullptr, 0, "Ort", nullptr),
    TEV_XML2_ROW("SCHALTER", TEV_XML2_EL_STRING, d_doc, schalter, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MISSING_OFF, "Schalter", nullptr),
    TEV_XML2_ROW("ADR", TEV_XML2_EL_RECORD, d_doc, adr, t_sub_new, t_sub_free, t_sub_desc, 0,
                 "Anschrift", nullptr),
    TEV_XML2_ROW("ITEMS:ITEM", TEV_XML2_EL_LIST, d_doc, items, d_item_new, d_item_free, d_item_desc,
                 0, "Bankverbindungen:Bankverbindung", nullptr),
    TEV_XML2_ROW("I_DML_HINT", TEV_XML2_EL_ATTR_STRING, d_doc, i_dml_hint, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_DML_HINT, nullptr, nullptr),
    TEV_XML2_END_ROW("d_doc", nullptr),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(d_doc, d_doc_desc)

d_item *item(d_doc *d, const char *nr, const char *text, const char *betrag, const char *kind) {
  // The new entry belongs to the list once appended; the returned pointer is only for filling in
  // more fields. Null arguments leave a field absent.
  auto *it = static_cast<d_item *>(d_item_new(nullptr, nullptr));
  it->nr = tev_strdup(nr);
  it->text = tev_strdup(text);
  it->betrag = tev_strdup(betrag);
  it->kind = tev_strdup(kind);
  tev_xml2_el_list_append(&d->items, it);
  return it;
}

// Owns a fresh record and frees it with its list and sub-records. Don't copy a D: both copies
// would free the same record.
struct D {
  d_doc *d = static_cast<d_doc *>(d_doc_new(nullptr, nullptr));
  ~D() { d_doc_free(d); }
};

void make_old(d_doc *d) {
  d->pnr = tev_strdup("17");
  d->name = tev_strdup("Müller");
  d->vorname = tev_strdup("Eva");
  d->ort = tev_strdup("Köln");
  d->adr = static_cast<t_sub *>(t_sub_new(nullptr, nullptr));
  d->adr->city = tev_strdup("Bonn");
  item(d, "1", "Giro", "10.00", "A");
  d_item *b = item(d, "2", "Spar", "20.00", "B");
  // Gives the entry that make_new leaves out a sub-record, so that a deletion has more than plain
  // texts to deal with.
  b->sub = static_cast<t_sub *>(t_sub_new(nullptr, nullptr));
  b->sub->name = tev_strdup("Filiale");
  item(d, "3", "Depot", "30.00", "C");
}

// The new record: ORT removed, city changed, entry 1 updated (text changed, attribute
// dropped), entry 2 deleted, entry 3 unchanged, entry 4 inserted.
void make_new(d_doc *d) {
  d->pnr = tev_strdup("17");
  d->name = tev_strdup("Müller");
  d->vorname = tev_strdup("Eva");
  d->adr = static_cast<t_sub *>(t_sub_new(nullptr, nullptr));
  d->adr->city = tev_strdup("Berlin");
  item(d, "1", "Girokonto", "10.00", nullptr);
  item(d, "3", "Depot", "30.00", "C");
  d_item *n = item(d, "4", "Tagesgeld", "40.00", "D");
  // A sub-record inside a new entry shows whether "ins" is passed down to it.
  n->sub = static_cast<t_sub *>(t_sub_new(nullptr, nullptr));
  n->sub->name = tev_strdup("Online");
}

TEST(Xml2Diff, DiffThenPatch) {
  D a, b, diff;
  make_old(a.d);
  make_new(b.d);
  TStack st;
  // Starts with a value that is neither 0 nor 1, so a result that was never written shows up.
  int changed = -1;
  ASSERT_EQ(tev_xml2_diff2(diff.d, &changed, a.d, b.d, d_doc_desc, "*", 0, st), 0) << st.text();
  EXPECT_EQ(changed, 1);
  EXPECT_STREQ(diff.d->i_dml_hint, "upd");
  // The key goes into the diff although it is unchanged, because the patch checks it against its
  // target. The unchanged name stays null.
  EXPECT_STREQ(diff.d->pnr, "17");
  EXPECT_EQ(diff.d->name, nullptr);
  // A removed text needs a mark of its own, since null already means unchanged.
  EXPECT_STREQ(diff.d->ort, "*");
  EXPECT_STREQ(diff.d->adr->city, "Berlin");
  EXPECT_STREQ(diff.d->adr->i_dml_hint, "upd");
  // Entries 1, 2 and 4; the unchanged entry 3 is left out. The inserted entry comes after the
  // updated and the deleted one.
  ASSERT_EQ(tev_xml2_el_list_count(diff.d->items), 3);
  auto *e1 = static_cast<d_item *>(diff.d->items->v);
  auto *e2 = static_cast<d_item *>(diff.d->items->next->v);
  auto *e4 = static_cast<d_item *>(diff.d->items->next->next->v);
  EXPECT_STREQ(e1->i_dml_hint, "upd");
  EXPECT_STREQ(e1->text, "Girokonto");
  EXPECT_EQ(e1->betrag, nullptr);
  EXPECT_EQ(e1->kind, nullptr);  // the attributes of the new entry
  EXPECT_STREQ(e2->i_dml_hint, "del");
  EXPECT_STREQ(e2->nr, "2");
  // A deleted entry carries its key and its attributes but none of its other elements.
  EXPECT_STREQ(e2->kind, "B");
  EXPECT_EQ(e2->text, nullptr);
  EXPECT_STREQ(e4->i_dml_hint, "ins");
  EXPECT_STREQ(e4->sub->i_dml_hint, "ins");
  EXPECT_STREQ(e4->betrag, "40.00");

  // Patching a copy of the old record reproduces the new one (the dropped attribute stays).
  D patched;
  // The patch works in place, so it gets a copy: the protocol below still needs the old record.
  tev_xml2_el_desc_el_copy(patched.d, a.d, d_doc_desc, 0);
  ASSERT_EQ(tev_xml2_patch(patched.d, diff.d, d_doc_desc, "*", 0, st), 0) << st.text();
  // The diff holds null for the dropped attribute, which the patch reads as unchanged, so "A"
  // survives and is removed by hand before the comparison.
  EXPECT_STREQ(static_cast<d_item *>(patched.d->items->v)->kind, "A");
  tev_free(static_cast<d_item *>(patched.d->items->v)->kind);
  // Without this the guard would free the old pointer a second time.
  static_cast<d_item *>(patched.d->items->v)->kind = nullptr;
  EXPECT_EQ(t_diff(b.d, patched.d, d_doc_desc, true), "");
  // The third entry is the inserted one, number 4. Its "ins" belongs to the diff and must not be
  // left in the patched record.
  EXPECT_EQ(static_cast<d_item *>(patched.d->items->next->next->v)->i_dml_hint, nullptr);

  // The change protocol of that diff.
  for (int flags : {0, 3}) {
    // The old record is passed along because the diff has only the new values: the unchanged name,
    // for one, is null in it.
    struct tev_xml2_diff_prot *prot =
        tev_xml2_diff_prot(nullptr, diff.d, a.d, "Mitarbeiter", d_doc_desc, flags, 0, st);
    ASSERT_NE(prot, nullptr) << st.text();
    char *text = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&text, &len);
    tev_xml2_diff_prot_main(f, &prot->el_list);
    // The buffer and its length are valid only after the stream is closed or flushed. The memory
    // comes from malloc, hence free and not tev_free below.
    fclose(f);
    std::string golden = kData + (flags ? "diff_prot_all.txt" : "diff_prot.txt");
    // With KE_UPDATE_GOLDEN set the file is written just before it is read, so the comparison then
    // holds by itself and the new file has to be checked by eye.
    if (getenv("KE_UPDATE_GOLDEN")) ke_write_file(golden, std::string(text, len));
    EXPECT_EQ(std::string(text, len), ke_read_file(golden)) << flags;
    free(text);
    tev_xml2_diff_prot_free(prot);
  }
}

TEST(Xml2Diff, Cases) {
  // Equal records: no change, diff record untouched; an unchanged record adds no line.
  D a, b, diff;
  make_old(a.d);
  make_old(b.d);
  TStack st;
  int changed = -1;
  ASSERT_EQ(tev_xml2_diff2(diff.d, &changed, a.d, b.d, d_doc_desc, "*", 0, st), 0);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(diff.d->i_dml_hint, nullptr);
  EXPECT_EQ(diff.d->pnr, nullptr);
  struct tev_xml2_diff_prot *prot = tev_xml2_diff_prot(nullptr, diff.d, a.d, "H", d_doc_desc, 0, 0, st);
  // A diff without changes still gives a protocol, just one with no lines; null is left for
  // failure.
  ASSERT_NE(prot, nullptr);
  EXPECT_EQ(prot->el_list, nullptr);
  tev_xml2_diff_prot_free(prot);

  // From "" to null counts as a removal and gives "*", unless TEV_XML2_DIFF_FL_EMPTY makes the two
  // equal; from null to "" gives "". SCHALTER ignores null against "off" through its row flag but
  // reports null against "on". For ORT, which lacks that flag, TEV_XML2_DIFF_FL_OFF has the same
  // effect.
  struct Case {
    const char *old_ort, *new_ort, *old_sw, *new_sw;
    int flags;
    int changed;
    const char *diff_ort;
  } cases[] = {
      {"", nullptr, nullptr, nullptr, TEV_XML2_DIFF_FL_EMPTY, 0, nullptr},
      {"", nullptr, nullptr, nullptr, 0, 1, "*"},
      {nullptr, "", nullptr, nullptr, 0, 1, ""},
      {nullptr, nullptr, nullptr, "off", 0, 0, nullptr},  // SCHALTER is flagged 0x2000
      {nullptr, nullptr, nullptr, "on", 0, 1, nullptr},
      {nullptr, "off", nullptr, nullptr, TEV_XML2_DIFF_FL_OFF, 0, nullptr},
      {nullptr, "off", nullptr, nullptr, 0, 1, "off"},
  };
  for (const Case &c : cases) {
    D x, y, d;
    // Equal keys, or the comparison would fail before it reached ORT.
    x.d->pnr = tev_strdup("1");
    y.d->pnr = tev_strdup("1");
    x.d->ort = tev_strdup(c.old_ort);
    y.d->ort = tev_strdup(c.new_ort);
    x.d->schalter = tev_strdup(c.old_sw);
    y.d->schalter = tev_strdup(c.new_sw);
    ASSERT_EQ(tev_xml2_diff2(d.d, &changed, x.d, y.d, d_doc_desc, "*", c.flags, st), 0);
    EXPECT_EQ(changed, c.changed);
    // EXPECT_STREQ takes two null pointers as equal, so rows that expect no text need no branch.
    EXPECT_STREQ(d.d->ort, c.diff_ort);
  }
  // Primary keys must match; lists need a key row; numbers are not supported.
  D k1, k2, kd;
  k1.d->pnr = tev_strdup("1");
  k2.d->pnr = tev_strdup("2");
  TStack st2;
  EXPECT_EQ(tev_xml2_diff2(kd.d, &changed, k1.d, k2.d, d_doc_desc, "*", 0, st2), 1);
  EXPECT_NE(st2.text().find("primary key 'PNR' failure ('1'/'2')"), std::string::npos);
  xml2_list *dl = nullptr;
  TStack st3;
  // Both lists are null: the missing key row is reported even when there is nothing to compare.
  EXPECT_EQ(tev_xml2_diff_list(&dl, &changed, t_sub_new, t_sub_free, nullptr, nullptr, t_sub_desc,
                               "*", 0, st3),
            1);
  EXPECT_NE(st3.text().find("at least on _FL_PRIMARY_KEY field must be defined"), std::string::npos);
  // Stop at the first difference.
  D f1, f2, fd;
  make_old(f1.d);
  make_new(f2.d);
  // The name must differ here because its row comes before ORT, ADR and ITEMS. They differ as
  // well, but the comparison ends at NAME and leaves adr and items null.
  tev_free(f2.d->name);
  f2.d->name = tev_strdup("Meier");
  ASSERT_EQ(tev_xml2_diff2(fd.d, &changed, f1.d, f2.d, d_doc_desc, "*", TEV_XML2_DIFF_FL_FIRST, st), 0);
  EXPECT_EQ(changed, 1);
  EXPECT_STREQ(fd.d->name, "Meier");
  EXPECT_EQ(fd.d->adr, nullptr);
  EXPECT_EQ(fd.d->items, nullptr);
}

// Entry 1 exists in dest and entry 9 doesn't, so "ins" meets a key already present while "del" and
// "upd" meet a missing one. An unknown hint and a missing one are errors as well.
TEST(Xml2Diff, PatchFailures) {
  D dest;
  make_old(dest.d);
  struct Case {
    const char *nr;
    const char *hint;
    const char *message;
  } cases[] = {
      {"1", "ins", "DML_HINT ins set but el_list already contains an element with this primary key"},
      {"9", "del", "unexpected number of deleted elements (0; 1 expected)"},
      {"9", "upd", "DML_HINT upd set but el_list doesn't contain element with this primary key"},
      {"1", "xyz", "unknown DML_HINT value 'xyz'"},
      {"1", nullptr, "no dml_hint set or defined in 'ITEMS:ITEM' element"},
  };
  for (const Case &c : cases) {
    D patch;
    // Matches dest, so the patch gets past the key check and on to the list.
    patch.d->pnr = tev_strdup("17");
    d_item *it = item(patch.d, c.nr, nullptr, nullptr, nullptr);
    it->i_dml_hint = tev_strdup(c.hint);
    TStack st;
    EXPECT_EQ(tev_xml2_patch(dest.d, patch.d, d_doc_desc, "*", 0, st), 1);
    EXPECT_NE(st.text().find(c.message), std::string::npos) << st.text();
  }
  D wrong;
  wrong.d->pnr = tev_strdup("18");
  TStack st;
  EXPECT_EQ(tev_xml2_patch(dest.d, wrong.d, d_doc_desc, "*", 0, st), 1);
  EXPECT_NE(st.text().find("primary key 'PNR' doesn't match ('17'/'18')"), std::string::npos);
  // A patch without a key is refused with its own message instead of being applied to whatever
  // record it is given.
  D nokey;
  TStack st2;
  EXPECT_EQ(tev_xml2_patch(dest.d, nokey.d, d_doc_desc, "*", 0, st2), 1);
  EXPECT_NE(st2.text().find("patch primary key 'PNR' empty"), std::string::npos);
}

TEST(Xml2DiffProt, HeadlineFlagsAndLevels) {
  D a, b, diff;
  make_old(a.d);
  make_new(b.d);
  TStack st;
  int changed = 0;
  ASSERT_EQ(tev_xml2_diff2(diff.d, &changed, a.d, b.d, d_doc_desc, "*", 0, st), 0);
  struct tev_xml2_diff_prot *p = tev_xml2_diff_prot(
      nullptr, diff.d, a.d, "Mitarbeiter", d_doc_desc,
      TEV_XML2_DIFF_PROT_FL_NO_HEADLINE | TEV_XML2_DIFF_PROT_FL_NO_KEYS, 0, st);
  ASSERT_NE(p, nullptr);
  auto *first = static_cast<tev_xml2_diff_prot_el *>(p->el_list->v);
  // The name appears even though it didn't change.
  EXPECT_STREQ(first->name, "Name");  // a headline field, no headline or key line
  tev_xml2_diff_prot_free(p);
  // The start level is the level of the first line, and the line after it is one deeper: -1, then
  // 0.
  p = tev_xml2_diff_prot(nullptr, diff.d, a.d, "Mitarbeiter", d_doc_desc, 7, -1, st);
  ASSERT_NE(p, nullptr);
  first = static_cast<tev_xml2_diff_prot_el *>(p->el_list->v);
  EXPECT_STREQ(first->level, "-1");
  EXPECT_STREQ(static_cast<tev_xml2_diff_prot_el *>(p->el_list->next->v)->level, "0");
  tev_xml2_diff_prot_free(p);
}

}  // namespace

TEST(Xml2DiffProt, LevelFromAFileIndentsAtMostThirtyTwoTabs) {
  // A protocol read from a package carries its levels as text: a huge level
  // must not print billions of tabs.
  auto *prot = static_cast<struct tev_xml2_diff_prot *>(tev_xml2_diff_prot_new(nullptr, nullptr));
  tev_xml2_diff_prot_add(prot, 0, "a", nullptr, nullptr, "1", "0");
  auto *line = static_cast<tev_xml2_diff_prot_el *>(prot->el_list->v);
  for (const char *level : {"2000000000", "99999999999999999999", "-5", "33", "2"}) {
    // The line owns its level text, so the old one is freed before it is replaced.
    tev_free(line->level);
    line->level = tev_strdup(level);
    char *text = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&text, &len);
    tev_xml2_diff_prot_main(f, &prot->el_list);
    fclose(f);
    std::string out(text, len);
    free(text);
    // The line under test follows the first line feed of the output; the tabs at its start are
    // counted.
    size_t start = out.find('\n') + 1;
    size_t tabs = out.find_first_not_of('\t', start) - start;
    // strtol returns LONG_MAX for the twenty-digit level, which the next line cuts to 32. With the
    // extra tab, "33" gives 33 tabs, "-5" gives 1 and "2" gives 3.
    long want = strtol(level, nullptr, 10);
    want = want < 0 ? 0 : want > 32 ? 32 : want;
    EXPECT_EQ(tabs, static_cast<size_t>(want + 1)) << level;  // one more before the braces
  }
  tev_xml2_diff_prot_free(prot);
}
