// The pay-slip text pages: the "&tev_nl;" form of line breaks, absent texts,
// each variant editing only its own text, and the input states.

#include "tevqKesaPersText.h"

#include <gtest/gtest.h>

#include <memory>

#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"
#include "tevqKesaTextEdit.h"
#include "ke_by_hand.h"
#include "ke_heading_check.h"

namespace {

// Runs the pay-slip text page through its sub tab against an employee record held in memory. SetUp
// builds the sub tab on the fake company and a record with both texts, fill emits syncXML2Widgets
// to load the pages, and writeBack emits syncWidgets2XML to collect their contents into a second
// record. A test creates its pages before calling fill, since the signal reaches just the pages
// that exist by then. Both signals work on pu, so a test switches the input state by changing pu,
// the record or the fake company and filling again.
class PersText : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 2);
    sub = std::make_unique<tevqKesaPersTab2Sub>(nullptr, &kesa);
    p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    ke_xml_set_text(&p->pnr, "1");
    ke_xml_set_text(&p->text_st, "Zeile eins&tev_nl;Zeile zwei");
    ke_xml_set_text(&p->text_u, "einmalig");
    pu.pnr = 1;
    pu.type = SPOOL_FT_PERSONAL;
    pu.p = p;
  }
  void TearDown() override { l_xml2_el_personal_free(p); }

  // The signal goes to the sub tab, so one call loads every page created on it, not just the one
  // passed in. ASSERT_FALSE leaves this helper only; the calling test runs on.
  void fill(tevqKesaPersText *page) {
    bool fail = false;
    emit sub->syncXML2Widgets(&pu, fail);
    ASSERT_FALSE(fail);
    (void)page;
  }
  // The record as the sub tab writes it back over a copy of the stored one.
  l_xml2_el_personal *writeBack() {
    auto *out = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    // Starting from a copy of p means a text that no page edits keeps its stored value, and p
    // itself stays unchanged for the next call. The caller frees the returned record.
    tev_xml2_el_desc_el_copy(out, p, l_xml2_el_personal_desc, 0);
    pers_userdata w = pu;
    w.p = out;
    bool fail = false;
    emit sub->syncWidgets2XML(&w, fail);
    EXPECT_FALSE(fail);
    return out;
  }

  // Declared before sub and therefore destroyed after it, because the sub tab is given this
  // object's address.
  keFakeKesa kesa;
  KeErrMessages errs{ke_gui_app()};
  std::unique_ptr<tevqKesaPersTab2Sub> sub;
  l_xml2_el_personal *p = nullptr;
  pers_userdata pu;
};

// The pay-slip texts stand under their heading, bold as every heading.
TEST_F(PersText, TheTextsHaveAHeading) {
  auto *page = new tevqKesaPersText(sub.get(), &kesa, true);
  fill(page);
  sub->show();
  EXPECT_EQ(page->heading()->text(), QStringLiteral("Text zum Andruck auf der Lohnabrechnung:"));
  EXPECT_EQ(ke_heading_faults(page->heading()), "");
}

TEST_F(PersText, LineBreaksRoundTripAndAnEmptiedTextIsAbsent) {
  auto *page = new tevqKesaPersText(sub.get(), &kesa, true);
  fill(page);
  EXPECT_EQ(page->stField()->toPlainText(), QStringLiteral("Zeile eins\nZeile zwei"));
  EXPECT_TRUE(page->uField()->toPlainText().isEmpty());  // not this variant's text
  l_xml2_el_personal *out = writeBack();
  EXPECT_STREQ(out->text_st, "Zeile eins&tev_nl;Zeile zwei");
  EXPECT_STREQ(out->text_u, "einmalig");  // left alone
  l_xml2_el_personal_free(out);

  page->stField()->setPlainText(QStringLiteral("nur eine Zeile"));
  out = writeBack();
  EXPECT_STREQ(out->text_st, "nur eine Zeile");
  l_xml2_el_personal_free(out);

  // The copy in writeBack starts with the two-line text again, so nullptr here shows that an empty
  // field removes the stored text rather than being skipped.
  page->stField()->clear();
  out = writeBack();
  EXPECT_EQ(out->text_st, nullptr);
  EXPECT_STREQ(out->text_u, "einmalig");
  l_xml2_el_personal_free(out);
}

TEST_F(PersText, MonthlyVariantEditsOnlyTheOneTimeText) {
  auto *page = new tevqKesaPersText(sub.get(), &kesa, false);
  fill(page);
  EXPECT_TRUE(page->stField()->isHidden());
  EXPECT_EQ(page->uField()->toPlainText(), QStringLiteral("einmalig"));
  page->uField()->setPlainText(QStringLiteral("a\nb"));
  l_xml2_el_personal *out = writeBack();
  EXPECT_STREQ(out->text_u, "a&tev_nl;b");
  EXPECT_STREQ(out->text_st, "Zeile eins&tev_nl;Zeile zwei");
  l_xml2_el_personal_free(out);
}

TEST_F(PersText, LeftEmployeeReadOnlyAndRecalculationOnlyTheOneTimeText) {
  auto *st = new tevqKesaPersText(sub.get(), &kesa, true);
  auto *u = new tevqKesaPersText(sub.get(), &kesa, false);
  // Both pages hang on the same sub tab, so the single fill below locks the two variants together.
  ke_xml_set_text(&p->is_del, "1");
  fill(st);
  EXPECT_TRUE(st->readOnly());
  EXPECT_FALSE(ke_can_change(st->stField()));
  EXPECT_FALSE(ke_can_change(u->uField()));

  // The mark has to go first, or it would keep both fields locked and hide the effect of the new
  // record type.
  ke_xml_set_text(&p->is_del, nullptr);
  pu.type = SPOOL_FT_PERSONAL_NEU;
  fill(st);
  EXPECT_FALSE(ke_can_change(st->stField()));
  EXPECT_TRUE(st->stField()->isEnabled()) << "drawn greyed out";
  EXPECT_TRUE(ke_can_change(u->uField()));

  // Customer-list company: the administrator edits only the one-time text.
  pu.type = SPOOL_FT_PERSONAL;
  kesa.setPlenk(true);
  kesa.setRoot(true);
  fill(st);
  EXPECT_FALSE(ke_can_change(st->stField()));
  EXPECT_TRUE(u->uField()->isEnabled());
}

TEST(KesaText, RecordAndFieldForms) {
  const struct {
    const char *record;
    const char *field;
  } cases[] = {{"a&tev_nl;b&tev_nl;&tev_nl;c", "a\nb\n\nc"}, {"ohne Umbruch", "ohne Umbruch"}};
  for (const auto &c : cases) {
    char *f = tevqKesaText::recordToField(c.record);
    EXPECT_STREQ(f, c.field);
    char *r = tevqKesaText::fieldToRecord(f);
    EXPECT_STREQ(r, c.record);
    tev_free(f);
    tev_free(r);
  }
  // Empty and absent meet in nullptr: an empty field yields no record text, not an empty string.
  EXPECT_EQ(tevqKesaText::fieldToRecord(""), nullptr);
  EXPECT_EQ(tevqKesaText::recordToField(nullptr), nullptr);
}

}  // namespace
