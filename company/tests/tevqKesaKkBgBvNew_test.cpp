// The new-insurer flow that an employee page opens: the entry it creates
// for a health insurer or a pension institution, its number, and what a
// cancelled or incomplete input and a full number range give.

#include <gtest/gtest.h>

#include <cstdio>

#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tevqKesaKkBgBvNew.h"
#include "tevqKesaLineEdit.h"

namespace {

// Drives tevqKesaKkBgBvNew on a company record held in memory and checks what it hands back.
// addKk() fills the insurer list where a test needs taken numbers, then the flow is built on that
// record for one kind. The callback given to answers.run() before exec() fills the fields, and its
// return value serves as the dialog's result. exec() then gives 1 with the new entry in getKk() or
// getBv(), or 0 after a cancel, a full range or an unsupported kind.
class KkBgBvNew : public ::testing::Test {
 protected:
  void SetUp() override { ke_gui_app(); }
  void TearDown() override { l_xml2_el_firma_free(firma); }
  void addKk(int nr) {
    auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
    char t[16];
    std::snprintf(t, sizeof t, "%d", nr);
    ke_xml_set_text(&kk->nr, t);
    tev_xml2_el_list_append(&firma->kk_list, kk);
  }

  keFakeKesa kesa;
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
  l_xml2_el_firma *firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
};

TEST_F(KkBgBvNew, HealthInsurerGetsTheFirstFreeNumber) {
  addKk(0);
  // 0 and 2 are taken, so the search must fill the gap at 1 and not continue after the highest
  // number with 3.
  addKk(2);
  tevqKesaKkBgBvNew flow(nullptr, &kesa, firma, tevqKesaKkBgBvNew::KK);
  ASSERT_TRUE(flow.isValid());
  // A field the kind does not use is null, so callers must know the kind before touching one; BV
  // has a street but no bnField().
  EXPECT_EQ(flow.streetField(), nullptr);
  answers.run([&](QDialog *d) {
    flow.nameField()->setText(QStringLiteral("Neue BKK"));
    flow.bnField()->setText(QStringLiteral("12345678"));
    ke_press_button(d, QStringLiteral("Übernehmen"));
    return d->result();
  });
  ASSERT_EQ(flow.exec(), 1);
  ASSERT_NE(flow.getKk(), nullptr);
  EXPECT_EQ(flow.getBv(), nullptr);
  EXPECT_STREQ(flow.getKk()->nr, "1");
  EXPECT_STREQ(flow.getKk()->name, "Neue BKK");
  EXPECT_STREQ(flow.getKk()->bn, "12345678");
  // The company record itself is left to the caller.
  EXPECT_EQ(tev_xml2_el_list_count(firma->kk_list), 2);
}

TEST_F(KkBgBvNew, IncompleteInputIsRefusedAndCancelCreatesNothing) {
  tevqKesaKkBgBvNew flow(nullptr, &kesa, firma, tevqKesaKkBgBvNew::KK);
  answers.run([&](QDialog *d) {
    flow.nameField()->setText(QStringLiteral("Ohne Nummer"));
    flow.bnField()->setText(QStringLiteral("1234"));
    ke_press_button(d, QStringLiteral("Übernehmen"));  // refused: the box below
    EXPECT_FALSE(d->result() == QDialog::Accepted);
    // The refusal leaves the dialog open, so a second press is needed to end it.
    ke_press_button(d, QStringLiteral("Abbrechen"));
    return d->result();
  });
  EXPECT_EQ(flow.exec(), 0);
  EXPECT_EQ(flow.getKk(), nullptr);
  // shown()[0] is the dialog itself and shown()[1] the box raised by the refused press.
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("achtstellige Betriebsnummer")));
}

TEST_F(KkBgBvNew, PensionInstitutionWithAddress) {
  tevqKesaKkBgBvNew flow(nullptr, &kesa, firma, tevqKesaKkBgBvNew::BV);
  ASSERT_TRUE(flow.isValid());
  EXPECT_EQ(flow.bnField(), nullptr);
  answers.run([&](QDialog *) {
    flow.nameField()->setText(QStringLiteral("Versorgungswerk Test"));
    flow.streetField()->setText(QStringLiteral("Hauptstraße 1"));
    flow.plzField()->setText(QStringLiteral("10115"));
    flow.townField()->setText(QStringLiteral("Berlin"));
    return int(QDialog::Accepted);
  });
  ASSERT_EQ(flow.exec(), 1);
  ASSERT_NE(flow.getBv(), nullptr);
  // The company has no entries yet, so 900 is where numbering for this kind starts.
  EXPECT_STREQ(flow.getBv()->nr, "900");
  ASSERT_NE(flow.getBv()->adr, nullptr);
  EXPECT_STREQ(flow.getBv()->adr->name, "Versorgungswerk Test");
  EXPECT_STREQ(flow.getBv()->adr->str, "Hauptstraße 1");
  EXPECT_STREQ(flow.getBv()->adr->ort, "Berlin");
}

TEST_F(KkBgBvNew, FullNumberRangeAndUnknownKind) {
  // Takes every number from 0 to 999. The input below is valid, so the flow can only fail once the
  // dialog is accepted.
  for (int nr = 0; nr <= 999; ++nr) addKk(nr);
  tevqKesaKkBgBvNew flow(nullptr, &kesa, firma, tevqKesaKkBgBvNew::KK);
  answers.run([&](QDialog *) {
    flow.nameField()->setText(QStringLiteral("Zu viel"));
    flow.bnField()->setText(QStringLiteral("12345678"));
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(flow.exec(), 0);
  EXPECT_EQ(flow.getKk(), nullptr);
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("keine freie Nummer")));

  tevqKesaKkBgBvNew bg(nullptr, &kesa, firma, tevqKesaKkBgBvNew::BG);
  // An unsupported kind is reported by isValid(), and exec() still returns 0, the same as for a
  // cancel.
  EXPECT_FALSE(bg.isValid());
  EXPECT_EQ(bg.exec(), 0);
}

}  // namespace
