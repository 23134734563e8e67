// The two small dialogs of the insurance pages: "Geburtsdaten" (length
// limits, an unknown country kept, cancel leaves the record alone) and the
// hazard-tariff split (its checks, a stored unknown tariff kept, read-only).

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>

#include "globals.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_desc.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersBgGtsSplit.h"
#include "tevqKesaPersDeuvGeb.h"
#include "tevqKesaPushButton.h"
#include "ke_by_hand.h"

namespace {

// Both dialogs get the same two things from here: kesa, which leads to a company with three hazard
// tariffs, and the empty employee record rec, which a test fills before it opens a dialog. Boxes
// that come up are answered and recorded by answers.
class PersBirthSplit : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 2);
    kesa.setCurrentFirma(company.firma());
    kesa.setGlobals(globals.globals());
    auto *bg = static_cast<l_xml2_el_firma_bg2 *>(l_xml2_el_firma_bg2_new(nullptr, nullptr));
    ke_xml_set_text(&bg->nr, "1");
    ke_xml_set_text(&bg->bn, "15087927");
    // In this order the tariffs become items 1, 2 and 3 of each tariff box; item 0 is the row
    // without a tariff. The item numbers in the tests rely on it.
    for (const char *g : {"0050", "0100", "0200"}) {
      auto *t =
          static_cast<l_xml2_el_firma_bg2_gts *>(l_xml2_el_firma_bg2_gts_new(nullptr, nullptr));
      // The number and the tariff together make the item's text, "15087927:0050" for the first
      // one.
      ke_xml_set_text(&t->bn, "15087927");
      ke_xml_set_text(&t->gts, g);
      tev_xml2_el_list_append(&bg->gts_list, t);
    }
    tev_xml2_el_list_append(&company.firma()->bg2_list, bg);
    rec.reset(static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr)));
  }
  // Lets the unique_ptr release the record with the library's own function instead of delete.
  struct PersFree {
    void operator()(l_xml2_el_personal *p) const { l_xml2_el_personal_free(p); }
  };

  // Fills row i (0-based) of the split: tariff item index, percentage text.
  static void setRow(tevqKesaPersBgGtsSplit &d, int i, int item, const char *p) {
    // Item 0 and an empty text together leave the row unused; only one of them makes it a
    // half-filled row, which the checks refuse.
    d.tariffBox(i)->setCurrentItem(item);
    d.percentField(i)->setVal(p);
  }
  // The message the last check showed, or empty.
  QString lastMessage() const {
    // Asks for empty first, since back() on an empty list is undefined.
    return answers.shown().empty() ? QString() : answers.shown().back().text;
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
  std::unique_ptr<l_xml2_el_personal, PersFree> rec;
};

TEST_F(PersBirthSplit, BirthDataLimitsUnknownCountryAndCancel) {
  ke_xml_set_text(&rec->geb_name, "Meier");
  ke_xml_set_text(&rec->geb_land, "998");  // no item in the list
  tevqKesaPersDeuvGeb d(nullptr, &kesa, rec.get());
  ASSERT_TRUE(d.isOk());
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Geburtsdaten"));
  EXPECT_EQ(d.nameField()->text(), QStringLiteral("Meier"));
  EXPECT_EQ(d.countryBox()->currentText().left(3), QStringLiteral("998"));

  // Emptied first, so that the limit is measured on the typed text alone and the stored name does
  // not take up part of it.
  d.nameField()->clear();
  // One character more than the field takes: of 31 typed, 30 stay.
  QTest::keyClicks(d.nameField(), QString(31, QLatin1Char('x')));
  EXPECT_EQ(d.nameField()->text().size(), 30);
  QTest::keyClicks(d.placeField(), QStringLiteral("Bonn"));

  // "Abbruch" rejects: the caller writes nothing back.
  ASSERT_TRUE(ke_press_button(&d, QStringLiteral("Abbruch")));
  // The dialog has held the new name since the typing, yet the record still says "Meier": only
  // getData() writes into it.
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_STREQ(rec->geb_name, "Meier");

  // The same dialog goes on after its rejection and still has the typed name. The place is emptied
  // so that the write-back has an empty field to deal with.
  d.placeField()->clear();
  ASSERT_TRUE(ke_press_button(&d, QStringLiteral("Übernehmen")));
  EXPECT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(d.getData(rec.get()), 0);
  EXPECT_STREQ(rec->geb_name, std::string(30, 'x').c_str());
  // An empty place may be stored as a missing element or as an empty text.
  EXPECT_TRUE(rec->geb_ort == nullptr || !*rec->geb_ort);
  EXPECT_STREQ(rec->geb_land, "998");
}

TEST_F(PersBirthSplit, SplitChecks) {
  const QString sumMsg = QStringLiteral("Die Summe der Prozentwerte muss immer 100% ergeben.");
  // Each refused case breaks one rule. The last three have percentages that add up to 100, such as
  // 50 + 25 + 25 with tariff 1 used twice, so the sum cannot be what refuses them. The message is
  // only looked at where passes is false.
  struct Case {
    const char *name;
    int items[4];
    const char *p[4];
    bool passes;
    QString message;
  } cases[] = {
      {"60/40", {1, 2, 0, 0}, {"60", "40", "", ""}, true, {}},
      {"60/30", {1, 2, 0, 0}, {"60", "30", "", ""}, false, sumMsg},
      {"all empty", {0, 0, 0, 0}, {"", "", "", ""}, false, sumMsg},
      {"0 counts as filled", {1, 2, 3, 0}, {"60", "40", "0", ""}, true, {}},
      {"same tariff twice", {1, 2, 1, 0}, {"50", "25", "25", ""}, false,
       // the message box shows the item text with its spaces collapsed
       QStringLiteral("Die Gefahrtarifstelle '15087927:0050 ' darf nur einmal verwendet werden.")},
      {"percent without tariff", {1, 0, 0, 0}, {"60", "40", "", ""}, false,
       QStringLiteral("Wenn ein Prozentwert angegeben wird, muss auch eine Gefahrtarifstelle "
                      "angegeben werden.")},
      {"tariff without percent", {1, 2, 0, 0}, {"100", "", "", ""}, false,
       QStringLiteral("Wenn eine Gefahrtarifstelle angegeben wird, muss auch ein Prozentwert "
                      "angegeben werden.")},
  };
  for (const Case &c : cases) {
    // A new dialog for each case, so neither the result nor the entries of the one before count.
    tevqKesaPersBgGtsSplit d(nullptr, &kesa, rec.get());
    ASSERT_TRUE(d.isOk());
    for (int i = 0; i < 4; ++i) setRow(d, i, c.items[i], c.p[i]);
    const size_t before = answers.shown().size();
    d.complete();
    EXPECT_EQ(d.result() == QDialog::Accepted, c.passes) << c.name;
    if (!c.passes) {
      // Exactly one box more than before: a refused split names one fault and does not go on to
      // the next.
      ASSERT_EQ(answers.shown().size(), before + 1) << c.name;
      EXPECT_TRUE(lastMessage().contains(c.message)) << c.name << ": " << lastMessage().toStdString();
    }
  }
}

TEST_F(PersBirthSplit, SplitWritesBackAndKeepsUnknownTariff) {
  // This tariff is not among the company's three. The text is 17 characters long, filled up with
  // spaces, and must come back with them.
  ke_xml_set_text(&rec->bg_gts_split1_gts, "15087927:0999    ");
  ke_xml_set_text(&rec->bg_gts_split1_p, "70");
  tevqKesaPersBgGtsSplit d(nullptr, &kesa, rec.get());
  ASSERT_TRUE(d.isOk());
  EXPECT_EQ(d.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Gefahrtarifstellenaufteilung"));
  EXPECT_EQ(d.tariffBox(0)->currentText(), QStringLiteral("15087927:0999    "));
  // The unknown tariff does not shift the company's own ones: item 1 is still 0050, so item 2
  // chosen below is 0100. Only the first 17 characters are compared, as the item's text may go on
  // after them.
  EXPECT_EQ(d.tariffBox(0)->itemText(1).left(17), QStringLiteral("15087927:0050    "));
  // Row 0 keeps its stored 70, and 30 more make the 100 that complete() asks for.
  setRow(d, 1, 2, "30");
  d.complete();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(d.syncWidgets2XML(rec.get()), 0);
  EXPECT_STREQ(rec->bg_gts_split1_gts, "15087927:0999    ");
  EXPECT_STREQ(rec->bg_gts_split1_p, "70");
  EXPECT_STREQ(rec->bg_gts_split2_gts, "15087927:0100    ");
  EXPECT_STREQ(rec->bg_gts_split2_p, "30");
  // An unused row leaves its element unset instead of storing an empty text.
  EXPECT_EQ(rec->bg_gts_split3_gts, nullptr);
}

TEST_F(PersBirthSplit, ReadOnlySplitOnlyCloses) {
  // Set before the dialog is built, which decides then whether there is a cancel button.
  kesa.setReadOnly(true);
  tevqKesaPersBgGtsSplit d(nullptr, &kesa, rec.get());
  ASSERT_TRUE(d.isOk());
  EXPECT_EQ(d.cancelButton(), nullptr);
  EXPECT_FALSE(ke_can_change(d.tariffBox(0)));
  EXPECT_TRUE(d.okButton()->isEnabled());
  d.complete();  // sum 0 would fail the check: a read-only split is not checked
  // The result is that of a cancelled dialog, so a caller that writes back on Accepted alone
  // leaves the record as it is.
  EXPECT_EQ(d.result(), QDialog::Rejected);
  // No box at all shows that the sum was not checked; the empty rows would have brought up its
  // message.
  EXPECT_TRUE(answers.shown().empty());
}

}  // namespace
