// The fixed wage types page and its edit dialog: which entry is current in a
// period (shared with the copy into a new period), overlapping periods, the
// sequence number, every refusal of the edit dialog at its field, quick
// entry, deletion, a new company wage type, and that an untouched employee
// is written back unchanged.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidgetItem>
#include <string>
#include <vector>

#include "globals.h"
#include "ke_bundesbank_directory.h"
#include "ke_by_hand.h"
#include "globals_company.h"
#include "ke_person_actions.h"
#include "ke_fix_fixture.h"
#include "ke_k_nav.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tevQListViewItem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_diff.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLa.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersDorvin.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPersFixLa.h"
#include "tevqKesaPushButton.h"

namespace {

using PersFix = KeFixPageTest;

// One "wage type/sequence number" with a trailing blank per row, in the order shown, with "-" for
// an entry without a number. Comparing the whole string checks order and count at once.
std::string rowTexts(tevqKesaPersFix &page) {
  std::string s;
  for (int i = 0; i < page.listView()->topLevelItemCount(); ++i) {
    l_xml2_el_personal_la2 *e = tevqKesaPersFix::entryOf(page.listView()->topLevelItem(i));
    s += std::string(e->la) + "/" + (e->seqnr ? e->seqnr : "-") + " ";
  }
  return s;
}

// --- current entry ---------------------------------------------------------------------

TEST_F(PersFix, CurrentEntryInAPeriod) {
  // A validity may be given with or without a year. "11" without an end means every November and
  // nothing else: it matches 11.2023 and 11.2030 but not 12.2024.
  l_xml2_el_personal_la2 *nov = addLa2("100", "1", "50.00", "11", nullptr);
  // With a year and no end the entry stays valid from then on. That includes the period numbers 13
  // and 30, which are no calendar months but still lie after 03.2024.
  l_xml2_el_personal_la2 *march = addLa2("150", "1", "10.00", "03.2024", nullptr);
  // The two entries of 200 follow each other without a gap: 06.2023 finds the first, 06.2024 the
  // second, and 12.2022 lies before both and finds none.
  l_xml2_el_personal_la2 *old = addLa2("200", "1", "1.00", "01.2023", "12.2023");
  l_xml2_el_personal_la2 *now = addLa2("200", "2", "2.00", "01.2024", nullptr);
  struct {
    const char *la;
    int mo, year;
    l_xml2_el_personal_la2 *want;
  } cases[] = {
      {"100", 11, 2023, nov}, {"100", 11, 2030, nov},      {"100", 10, 2024, nullptr},
      {"100", 12, 2024, nullptr}, {"150", 2, 2024, nullptr}, {"150", 3, 2024, march},
      {"150", 12, 2024, march},   {"150", 13, 2024, march}, {"150", 30, 2024, march},
      {"200", 6, 2024, now},      {"200", 6, 2023, old},    {"200", 12, 2022, nullptr},
  };
  for (const auto &c : cases)
    EXPECT_EQ(tevqKesaPersFix::getCurrentLa(c.la, pu.p->la2_list, c.mo, c.year), c.want)
        << c.la << " in " << c.mo << "." << c.year;
}

TEST_F(PersFix, RowsAndTheStoredListAgreeOnTheCurrentEntry) {
  // Two entries of one wage type with the same start: the first in list
  // order is current, for the grey marks as for the copy into a new period.
  addLa2("200", "1", "1.00", "01.2024", nullptr);
  // Same start as the entry before, so the date cannot decide between them; only the list order
  // can.
  addLa2("200", "2", "2.00", "01.2024", nullptr);
  addLa2("200", "3", "3.00", "01.2023", "12.2023");
  addLa2("100", "1", "9.00", "11", nullptr);
  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  ASSERT_FALSE(err);
  // Wage type 100 was added last and is shown first: rows are ordered by wage type, and entries of
  // the same type keep their order.
  EXPECT_EQ(rowTexts(page), "100/1 200/1 200/2 200/3 ");
  std::vector<bool> grey;
  for (int i = 0; i < 4; ++i) {
    auto *row = static_cast<tevQListViewItem *>(page.listView()->topLevelItem(i));
    grey.push_back(row->textColor() == QColor(170, 170, 170));
  }
  // 06.2024: 100 (November only) grey, 200/1 current, the others grey.
  EXPECT_EQ(grey, (std::vector<bool>{true, false, true, true}));
  // This lookup takes the year before the month, unlike getCurrentLa() of the page. Both must name
  // the same entry, or the copy into a new period would take over another one than the page shows
  // as current.
  l_xml2_el_personal_la2 *stored = l_xml2_el_personal_la2_find(pu.p->la2_list, "200", 2024, 6);
  EXPECT_STREQ(stored->seqnr, "1");
  EXPECT_STREQ(page.getCurrentLa("200")->seqnr, "1");
  // After a change of period the marks are worked out again by markCurrentLa(), here for November,
  // in which the entry "11" of wage type 100 becomes current.
  kesa.setCurrent(100, 2024, 11);
  page.markCurrentLa();
  auto *nov = static_cast<tevQListViewItem *>(page.listView()->topLevelItem(0));
  // A current row has no colour of its own, which an invalid QColor stands for; it is not set to
  // black.
  EXPECT_FALSE(nov->textColor().isValid());
}

// Every shown column has its title: the validity's columns ("Gültig von",
// "bis") only where a validity is used or may be given (two columns without
// a heading stood there before).
TEST_F(PersFix, EveryShownColumnHasItsTitle) {
  // Hidden columns are skipped, so an untitled visible one would show up as an empty string in the
  // result.
  auto titles = [](tevqKesaPersFix &page) {
    std::vector<std::string> shown;
    const QTreeWidget *lv = page.listView();
    for (int c = 0; c < lv->columnCount(); ++c)
      if (!lv->isColumnHidden(c)) shown.push_back(lv->headerItem()->text(c).trimmed().toLatin1().toStdString());
    return shown;
  };
  addLa2("100", "1", "9.00", nullptr, nullptr);
  for (bool validity : {false, true}) {
    SCOPED_TRACE(validity);
    // Added to the list of the first round, so the second page has one entry with and one without
    // a validity.
    if (validity) addLa2("200", "1", "1.00", "01.2024", "12.2024");
    tevqKesaPersFix page(nullptr, &kesa);
    bool err = false;
    page.syncXML2Widgets(&pu, err);
    ASSERT_FALSE(err);
    std::vector<std::string> want{"LA", "Bezeichnung", "Betrag", "Std-Satz", "%", "Bank"};
    if (validity) {
      want.push_back("Gültig von");
      want.push_back("bis");
    }
    EXPECT_EQ(titles(page), want);
  }
}

// --- overlaps and sequence numbers --------------------------------------------------

TEST_F(PersFix, ConflictingPeriods) {
  // Both ends belong to the period: 01.2024 to 05.2024 and a start in 05.2024 collide, a start in
  // 06.2024 does not. An entry without a period covers all time and so collides with everything of
  // its wage type.
  struct {
    const char *rowFrom, *rowTo, *from, *to;
    bool conflict;
  } cases[] = {
      {"01.2024", nullptr, "06.2024", nullptr, true},      // both open-ended
      {"01.2024", "05.2024", "06.2024", nullptr, false},   // one after the other
      {"01.2024", "05.2024", "05.2024", nullptr, true},    // touching month
      {"01.2024", "05.2024", "02.2024", "03.2024", true},  // inside
      {"03.2024", "04.2024", "01.2024", "12.2024", true},  // around
      {"06.2024", nullptr, "01.2024", "05.2024", false},   // before
      {nullptr, nullptr, nullptr, nullptr, true},          // neither has a period
      {nullptr, nullptr, "01.2024", nullptr, true},        // always valid
      {"11", nullptr, "11", nullptr, true},                // every November
  };
  for (const auto &c : cases) {
    l_xml2_el_personal_la2 *mine = nullptr;
    {
      // The fixture's list is set aside and put back after the case, so that each case sees just
      // the two entries added here.
      xml2_list *keep = pu.p->la2_list;
      pu.p->la2_list = nullptr;
      addLa2("200", "1", "1.00", c.rowFrom, c.rowTo);
      addLa2("100", "1", "1.00", nullptr, nullptr);  // other wage type, never counted
      tevqKesaPersFix page(nullptr, &kesa);
      bool err = false;
      page.syncXML2Widgets(&pu, err);
      // The last argument is the entry to leave out of the comparison; null stands for a new
      // entry, which has no row yet.
      l_xml2_el_personal_la2 *hit = page.conflictLa("200", c.from, c.to, nullptr);
      EXPECT_EQ(hit != nullptr, c.conflict)
          << (c.rowFrom ? c.rowFrom : "-") << "-" << (c.rowTo ? c.rowTo : "-") << " against "
          << (c.from ? c.from : "-") << "-" << (c.to ? c.to : "-");
      // The entry being edited never conflicts with itself.
      mine = tevqKesaPersFix::entryOf(page.listView()->topLevelItem(1));
      EXPECT_EQ(page.conflictLa("200", c.from, c.to, mine), nullptr);
      // Frees the list with its entries before the old one returns. The page works on entries of
      // its own, so it may still exist at this point.
      tev_xml2_el_list_free(pu.p->la2_list, l_xml2_el_personal_la2_free);
      pu.p->la2_list = keep;
    }
  }
}

TEST_F(PersFix, SequenceNumberCountsOnlyTheSameWageType) {
  addLa2("200", "1", "1.00", "01.2023", "12.2023");
  // The 7 belongs to another wage type; were it counted, the new entry of 200 would get 8 and not
  // 2.
  addLa2("100", "7", "1.00", nullptr, nullptr);
  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  // Without an entry to edit the dialog creates a new one.
  tevqKesaPersFixLa dlg(&page, nullptr, nullptr, false);
  ASSERT_TRUE(dlg.isOk());
  ASSERT_TRUE(dlg.laBox()->setCurrentKey("200"));
  dlg.field("BETRAG")->setVal("5.00");
  dlg.field("VALID_FROM")->setVal("01.2024");
  // validate() returns true when it refuses and false when the input is accepted, so a passing
  // check is asserted with FALSE.
  ASSERT_FALSE(dlg.validate()) << shownTexts();
  // Returns a new entry that belongs to the caller and is not added to the page; it is freed here.
  // That is why the next call counts from the page's rows alone.
  l_xml2_el_personal_la2 *e = dlg.syncWidgets2XML(nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->seqnr, "2");
  EXPECT_STREQ(e->la, "200");
  l_xml2_el_personal_la2_free(e);
  ASSERT_TRUE(dlg.laBox()->setCurrentKey("500"));
  e = dlg.syncWidgets2XML(nullptr);
  // The page has no row of wage type 500, so numbering starts at 1.
  EXPECT_STREQ(e->seqnr, "1");
  l_xml2_el_personal_la2_free(e);
}

// --- the edit dialog's refusals -------------------------------------------------------

struct FixLaCase {
  // Null in la or lvPos leaves the box as the dialog opened it; null in another input column
  // clears that field.
  const char *name;
  const char *la, *from, *to, *betrag, *lvPos, *iban, *bic;
  const char *field;    // refused at (null: accepted)
  const char *message;  // part of the message
};

TEST_F(PersFix, EditDialogRefusesAtTheField) {
  // The two numbers differ in the last digit only, so the refusal comes from the check digits and
  // not from length or country.
  const char *valid = "DE89370400440532013000";
  const char *invalid = "DE89370400440532013001";
  // The real IBAN check agrees on both.
  std::string out;
  // Needs python3 with the stdnum module on the machine; if the call fails, its output is shown
  // with the assertion.
  ASSERT_EQ(ke_run(std::string("/usr/bin/python3 -c \"from stdnum import iban; print(iban.is_valid('") +
                       valid + "'), iban.is_valid('" + invalid + "'))\"",
                   &out),
            0)
      << out;
  EXPECT_EQ(out, "True False\n");
  kesa.setModule("lv", true);
  kesa.setModule("dat_fix_la", true);
  // Wage type 300 is accepted once a year ("12") or in one single month (05.2024 to 05.2024), but
  // not open-ended or over two months. 400 is stricter: "05" to "05" would return each year and is
  // refused, so it needs the year. For 500 a bank account can take the place of an amount, but
  // IBAN and BIC have to come together. "11" to "02" is not read as running across the turn of the
  // year.
  const FixLaCase cases[] = {
      {"yearly December", "300", "12", nullptr, "100", nullptr, nullptr, nullptr, nullptr, nullptr},
      {"once, no end", "300", "12.2024", nullptr, "100", nullptr, nullptr, nullptr, ":cbx_la",
       "sonstiger Bezug"},
      {"once in 05.2024", "300", "05.2024", "05.2024", "100", nullptr, nullptr, nullptr, nullptr,
       nullptr},
      {"two months", "300", "05.2024", "06.2024", "100", nullptr, nullptr, nullptr, ":cbx_la",
       "sonstiger Bezug"},
      {"jubilee without year", "400", "05", "05", "100", nullptr, nullptr, nullptr, ":cbx_la",
       "Jubiläumsgeld"},
      {"jubilee once", "400", "05.2024", "05.2024", "100", nullptr, nullptr, nullptr, nullptr,
       nullptr},
      {"print mark only", "300", nullptr, nullptr, nullptr, "1", nullptr, nullptr, nullptr,
       nullptr},
      {"bank only", "500", nullptr, nullptr, nullptr, nullptr, valid, "COBADEFFXXX", nullptr,
       nullptr},
      {"bad IBAN", "500", nullptr, nullptr, nullptr, nullptr, invalid, "COBADEFFXXX", ":le_iban",
       "Die angegebene IBAN ist ungültig."},
      {"no IBAN", "500", nullptr, nullptr, nullptr, nullptr, nullptr, "COBADEFFXXX", ":le_iban",
       "Es wurde keine IBAN angegeben."},
      {"no BIC", "500", nullptr, nullptr, nullptr, nullptr, valid, nullptr, ":le_bic",
       "Es wurde kein BIC angegeben."},
      {"bank type without anything", "500", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
       ":le_betrag", "Zuschlags-Prozentsatz oder eine Bankverbindung muß"},
      {"no amount", "100", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ":le_betrag",
       "Zuschlags-Prozentsatz muß eingegeben werden!"},
      {"severance", "600", nullptr, nullptr, "100", nullptr, nullptr, nullptr, ":cbx_la",
       "Diese Lohnart kann nicht als Stammlohnart eingetragen werden!"},
      {"November to February", "100", "11", "02", "100", nullptr, nullptr, nullptr, ":le_von",
       "Gültig-von muß vor Gültig-bis liegen!"},
      {"overlap", "200", "06.2024", nullptr, "100", nullptr, nullptr, nullptr, ":le_von",
       "Zeitraum überschneidet sich mit bereits angelegter Lohnart (Zeitraum '01.2024-')!"},
      {"no wage type", nullptr, nullptr, nullptr, "100", nullptr, nullptr, nullptr, ":cbx_la",
       "Lohnart muß angegeben werden!"},
  };
  // Open-ended since 01.2024, so the overlap case from 06.2024 runs into it. The message shows the
  // empty end as '01.2024-'.
  addLa2("200", "1", "1.00", "01.2024", nullptr);
  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  for (const FixLaCase &c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialog for each case, so that no value or red field is left from the one before.
    tevqKesaPersFixLa dlg(&page, nullptr, nullptr, false);
    ASSERT_TRUE(dlg.isOk());
    if (c.la) {
      ASSERT_TRUE(dlg.laBox()->setCurrentKey(c.la));
    }
    if (c.lvPos) {
      ASSERT_TRUE(dlg.lvPosBox()->setCurrentKey(c.lvPos));
    }
    dlg.field("BETRAG")->setVal(c.betrag ? c.betrag : "");
    dlg.field("VALID_FROM")->setVal(c.from ? c.from : "");
    dlg.field("VALID_TO")->setVal(c.to ? c.to : "");
    dlg.field("IBAN")->setVal(c.iban ? c.iban : "");
    dlg.field("BIC")->setVal(c.bic ? c.bic : "");
    std::string field;
    // The list of shown boxes grows over the whole test, so each case compares with the count
    // before its own check.
    const size_t before = answers.shown().size();
    // Queued only when a refusal is expected. The red field is read while the message box is open,
    // from inside the handler that answers it.
    if (c.field) answers.run([&field](QDialog *) {
      field = redField();
      return 0;
    });
    EXPECT_EQ(dlg.validate(), c.field != nullptr);
    // Nothing may be left in the queue: an unused handler would mean that the expected box did not
    // appear, and the next case would take it.
    EXPECT_EQ(answers.pending(), 0u);
    if (c.field) {
      EXPECT_EQ(field, c.field);
      ASSERT_EQ(answers.shown().size(), before + 1);
      // The expected texts are Latin-1 while toStdString() gives UTF-8, so they are converted
      // first; otherwise umlauts would not match.
      EXPECT_NE(answers.shown().back().text.toStdString().find(QString::fromLatin1(c.message).toStdString()),
                std::string::npos)
          << answers.shown().back().text.toStdString();
    } else {
      EXPECT_EQ(answers.shown().size(), before) << shownTexts();
    }
  }
}

// A wage type paid to an account: the IBAN typed and left brings BIC and
// name of its bank code's bank (COBADEFFXXX names many Commerzbank codes;
// its first row is Berlin's); a foreign IBAN then takes them away again.
TEST_F(PersFix, AnIbanBringsTheBankOfItsBankCode) {
  KeBundesbankDirectory directory;
  // Skipped and not failed where the directory cannot be loaded, since the bank names below come
  // from it.
  if (!directory.loaded()) GTEST_SKIP() << "no Bundesbank file installed";
  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  tevqKesaPersFixLa dlg(&page, nullptr, nullptr, false);
  ASSERT_TRUE(dlg.isOk());
  // The dialog has to be on screen, because this test types into the field and moves the focus
  // with real key events.
  ASSERT_TRUE(ke_person_show(&dlg));
  ASSERT_TRUE(ke_choose_in_combo(dlg.laBox(), dlg.laBox()->findText(QStringLiteral("500"),
                                                                   Qt::MatchStartsWith)));
  ASSERT_TRUE(dlg.bankShown());
  // All three run in the same dialog, one after the other: the second must empty what the first
  // filled in, and the third must fill it again. The first is typed in groups of four, the third
  // without blanks.
  const struct {
    const char *iban, *bic, *bank;
  } cases[] = {
      {"DE89 3704 0044 0532 0130 00", "COBADEFFXXX", "Commerzbank, Köln"},
      {"AT61 1904 3002 3457 3201", "", ""},
      {"DE78200100200009999999", "PBNKDEFFXXX",
       "Postbank Ndl der DB Privat- und Firmenkundenbank, Hamburg"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.iban);
    ASSERT_TRUE(ke_type_into(dlg.field("IBAN"), c.iban));
    // The bank is looked up when the field is left, so the Tab key is part of what is tested.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(dlg.field("BIC")->valLatin1(), c.bic);
    EXPECT_EQ(dlg.field("BANK")->valLatin1(), c.bank);
  }
}

TEST_F(PersFix, AccountWithoutBankCodeIsRefusedWithoutSepa) {
  // Switched off before page and dialog are built; the account is then given by account number and
  // bank code instead of IBAN and BIC.
  ke_xml_set_text(&firma->fl_sepa, "off");
  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  tevqKesaPersFixLa dlg(&page, nullptr, nullptr, false);
  ASSERT_TRUE(dlg.laBox()->setCurrentKey("500"));
  EXPECT_TRUE(dlg.bankShown());
  // Only the account number is filled in; the bank code stays empty, and the message has to ask
  // for both together.
  dlg.field("KONTO")->setVal("12345");
  std::string field;
  answers.run([&field](QDialog *) {
    field = redField();
    return 0;
  });
  EXPECT_TRUE(dlg.validate());
  EXPECT_EQ(field, ":le_konto");
  EXPECT_NE(shownTexts().find("die Kontonummer und die Bankleitzahl"), std::string::npos);
}

TEST_F(PersFix, OtherWageTypesKeepNoBankData) {
  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  tevqKesaPersFixLa dlg(&page, nullptr, nullptr, false);
  ASSERT_TRUE(dlg.laBox()->setCurrentKey("500"));
  // Bank data is entered while wage type 500 offers the fields; the change to 100 then hides them
  // with the values typed.
  dlg.field("IBAN")->setVal("DE89370400440532013000");
  dlg.field("BIC")->setVal("COBADEFFXXX");
  dlg.field("EMPF")->setVal("Bausparkasse");
  ASSERT_TRUE(dlg.laBox()->setCurrentKey("100"));
  EXPECT_FALSE(dlg.bankShown());
  dlg.field("BETRAG")->setVal("12.00");
  ASSERT_FALSE(dlg.validate()) << shownTexts();
  l_xml2_el_personal_la2 *e = dlg.syncWidgets2XML(nullptr);
  ASSERT_NE(e, nullptr);
  // No bank record at all, not an empty one: what was typed under the other wage type must not
  // reach the entry.
  EXPECT_EQ(e->bank, nullptr);
  l_xml2_el_personal_la2_free(e);
}

TEST_F(PersFix, EditingKeepsWhatTheDialogDoesNotShow) {
  l_xml2_el_personal_la2 *stored = addLa2("500", "1", nullptr, nullptr, nullptr);
  // The dialog has no field for this text, so it would be lost if the entry were built from the
  // widgets alone.
  ke_xml_set_text(&stored->ll_text, "Text der Lohnliste");
  stored->bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  ke_xml_set_text(&stored->bank->iban, "DE89370400440532013000");
  ke_xml_set_text(&stored->bank->bic, "COBADEFFXXX");
  ke_xml_set_text(&stored->bank->berechnmtd, "09");
  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  QTreeWidgetItem *row = page.listView()->topLevelItem(0);
  // Column 5 is "Bank" and says only whether an account is stored.
  EXPECT_EQ(row->text(5), QStringLiteral("Ja"));
  ASSERT_TRUE(ke_to_front(&page));
  ke_person_pick(page.listView(), row);
  // Queued before the click below, because the dialog is modal and runs inside the click until the
  // handler closes it.
  answers.run([](QDialog *d) {
    auto *dlg = static_cast<tevqKesaPersFixLa *>(d);
    // The wage type of an existing entry cannot be changed.
    EXPECT_FALSE(dlg->laBox()->isInputEnabled());
    dlg->field("EMPF")->setVal("Bausparkasse");
    return ke_press_button(d, QStringLiteral("Übernehmen")) ? d->result() : 0;
  });
  ke_click_button(page.editButton());
  EXPECT_EQ(answers.pending(), 0u);
  // The row is still the same object after the edit; its entry carries the new values together
  // with the kept text and sequence number.
  l_xml2_el_personal_la2 *e = tevqKesaPersFix::entryOf(row);
  EXPECT_STREQ(e->ll_text, "Text der Lohnliste");
  EXPECT_STREQ(e->seqnr, "1");
  ASSERT_NE(e->bank, nullptr);
  EXPECT_STREQ(e->bank->empf, "Bausparkasse");
  EXPECT_EQ(e->bank->berechnmtd, nullptr);  // the bank record is made anew
  // The record itself changes only on write-back.
  EXPECT_EQ(stored->bank->empf, nullptr);
}

// --- quick entry, deletion, new company wage type ----------------------------------------

TEST_F(PersFix, QuickEntryFindsByNumberAndOffersNew) {
  // Stored with leading zeros, while the test types a plain 7: the quick entry has to compare by
  // number and not by text.
  addLa2("007", "1", "7.00", nullptr, nullptr);
  addLa2("100", "1", "9.00", nullptr, nullptr);
  // The quick-entry field is shown only where the setting asks for it.
  ke_xml_set_text(&kesa.config()->fl_in_ausw_edit, "1");
  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  ASSERT_TRUE(ke_to_front(&page));
  // The other row is picked first, so that finding 007 must really move the selection.
  ke_person_pick(page.listView(), page.listView()->topLevelItem(1));
  ke_type_into(page.laField(), QStringLiteral("7"));
  ke_person_type(QString(), Qt::Key_Return);
  EXPECT_STREQ(tevqKesaPersFix::entryOf(page.listView()->currentItem())->la, "007");
  EXPECT_TRUE(answers.shown().empty());

  std::string chosen;
  // The answers are used in this order: first the question whether to create the wage type, then
  // the edit dialog that follows a yes. Returning 0 cancels that dialog.
  answers.press(QStringLiteral("Ja, anlegen")).run([&chosen](QDialog *d) {
    auto *dlg = static_cast<tevqKesaPersFixLa *>(d);
    chosen = dlg->laBox()->currentText().toStdString();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Personal - Stammdaten - Lohnart (Neu)"));
    return 0;
  });
  ke_type_into(page.laField(), QStringLiteral("200"));
  ke_person_type(QString(), Qt::Key_Return);
  EXPECT_NE(shownTexts().find("Lohnart '200' neu anlegen?"), std::string::npos);
  // The number typed in the quick entry is already chosen in the new dialog.
  EXPECT_EQ(chosen, "200 Zulage");
  EXPECT_EQ(page.listView()->topLevelItemCount(), 2);  // cancelled: nothing added
  ke_xml_set_text(&kesa.config()->fl_in_ausw_edit, nullptr);
}

TEST_F(PersFix, DeleteAsksUnlessSwitchedOff) {
  addLa2("100", "1", "9.00", nullptr, nullptr);
  addLa2("200", "1", "9.00", nullptr, nullptr);
  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  ASSERT_TRUE(ke_to_front(&page));
  ke_person_pick(page.listView(), page.listView()->topLevelItem(0));
  // A refusal must leave both rows in place, so the count is checked before the second attempt.
  answers.press(QStringLiteral("Nein, Abbruch"));
  ke_click_button(page.deleteButton());
  EXPECT_NE(shownTexts().find("Lohnart 100 löschen - Sicher?"), std::string::npos);
  EXPECT_EQ(page.listView()->topLevelItemCount(), 2);
  answers.press(QStringLiteral("Ja, löschen"));
  ke_click_button(page.deleteButton());
  EXPECT_EQ(rowTexts(page), "200/1 ");
  // With this setting the deletion goes ahead without a question, so the count of boxes may not
  // change.
  ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, "1");
  const size_t boxes = answers.shown().size();
  // After the first deletion, row 0 is the entry of wage type 200.
  ke_person_pick(page.listView(), page.listView()->topLevelItem(0));
  ke_click_button(page.deleteButton());
  EXPECT_EQ(page.listView()->topLevelItemCount(), 0);
  EXPECT_EQ(answers.shown().size(), boxes);
}

TEST_F(PersFix, NewCompanyWageTypeFromTheCombo) {
  // The default wage types of 2024 know 250 as a "sonstiger Bezug".
  auto *year = static_cast<ke_xml_def_la *>(ke_xml_def_la_new(nullptr, nullptr));
  ke_xml_set_text(&year->year, "2024");
  auto *def = static_cast<l_xml2_el_firma_la_def *>(l_xml2_el_firma_la_def_new(nullptr, nullptr));
  ke_xml_set_text(&def->la, "250");
  ke_xml_set_text(&def->name, "Prämie");
  ke_xml_set_text(&def->attr_val, "4");
  tev_xml2_el_list_append(&year->la_list, def);
  xml2_list *defs = nullptr;
  tev_xml2_el_list_append(&defs, year);
  // The former list is kept and put back at the end, since the globals belong to the fixture and
  // not to this test.
  xml2_list *savedDefs = globals.globals()->def_la;
  globals.globals()->def_la = defs;
  kesa.setGlobals(globals.globals());

  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  {
    // In a block of its own, so the dialog is gone before the default wage types it may draw on
    // are freed.
    tevqKesaPersFixLa dlg(&page, nullptr, nullptr, false);
    // Queued before the last item is chosen, as the editor opens modally within setCurrentItem().
    answers.run([](QDialog *d) {
      auto *editor = static_cast<tevqKesaLa *>(d);
      editor->numberField()->setVal("250");
      // Setting the number by code does not count as typing, so setLa() is called to bring in the
      // defaults; the name "Prämie" checked next comes from the list built above.
      editor->setLa("250");
      EXPECT_EQ(editor->nameField()->val(), QStringLiteral("Prämie"));
      return ke_press_button(d, QStringLiteral("Übernehmen")) ? d->result() : 0;
    });
    // The last item of the box is no wage type but opens the editor for a new one.
    const int newItem = dlg.laBox()->count() - 1;
    dlg.laBox()->setCurrentItem(newItem);
    EXPECT_EQ(answers.pending(), 0u);
    EXPECT_EQ(dlg.laBox()->currentText(), QStringLiteral("250 Prämie"));
    // Exactly one save of the company took place, recorded with the value 0.
    EXPECT_EQ(kesa.firmaSaves, std::vector<int>{0});
    l_xml2_el_firma_la *fla = kesa.getFirmaLa(250);
    ASSERT_NE(fla, nullptr);
    // The attribute was taken over from the default wage type without being typed in the editor.
    EXPECT_STREQ(fla->attr_val, "4");
    // Chosen as a yearly payment it passes the dialog's checks.
    dlg.field("VALID_FROM")->setVal("12");
    dlg.field("BETRAG")->setVal("500.00");
    EXPECT_FALSE(dlg.validate()) << shownTexts();

    // Cancelling the editor leaves the choice as it was.
    answers.answer(0);
    // The position is worked out again because the box has gained the new wage type, which moved
    // the last item.
    dlg.laBox()->setCurrentItem(dlg.laBox()->count() - 1);
    EXPECT_EQ(dlg.laBox()->currentText(), QStringLiteral("250 Prämie"));
    EXPECT_EQ(kesa.firmaSaves.size(), 1u);
  }
  // The old list goes back before the test's own is freed, so the globals at no point refer to
  // freed entries.
  globals.globals()->def_la = savedDefs;
  kesa.setGlobals(nullptr);
  tev_xml2_el_list_free(defs, ke_xml_def_la_free);
}

TEST_F(PersFix, CheckResultPathLeadsToTheRowAndField) {
  addLa2("100", "1", "9.00", nullptr, nullptr);
  addLa2("200", "1", "5.00", nullptr, nullptr);
  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  // With a further step the row is opened and the dialog follows the path.
  tevqKesaKNav *nav = tevqKesaKNavNew();
  // The path is built from its end: the step for the dialog's field is added first, the step
  // leading to the row second, and the one added last is taken first.
  tevqKesaKNavAdd(nav, "BETRAG", nullptr);
  tevqKesaKNavAdd(nav, "LA2_LIST:LA", "200");
  std::string opened;
  answers.run([&opened](QDialog *d) {
    opened = static_cast<tevqKesaPersFixLa *>(d)->field("BETRAG")->valLatin1();
    return 0;
  });
  page.hdlKNavigateTo(nav);
  EXPECT_EQ(nav->taker, &page);
  // 5.00 belongs to wage type 200; the other row would have given 9.00.
  EXPECT_EQ(opened, "5.00");
  EXPECT_STREQ(tevqKesaPersFix::entryOf(page.listView()->currentItem())->la, "200");
  tevqKesaKNavFree(nav);
  // Without a matching row the quick-entry field shows the key and the step stays.
  nav = tevqKesaKNavNew();
  tevqKesaKNavAdd(nav, "LA2_LIST:LA", "300");
  page.hdlKNavigateTo(nav);
  EXPECT_EQ(nav->taker, &page);
  ASSERT_NE(nav->first, nullptr);
  EXPECT_STREQ(nav->first->tag, "LA2_LIST:LA");
  EXPECT_EQ(page.laField()->val(), QStringLiteral("300"));
  // The navigation object stays with the test, whether its steps were taken or not, and is freed
  // here.
  tevqKesaKNavFree(nav);
}

// --- fill and write back --------------------------------------------------------------

TEST_F(PersFix, UntouchedEmployeeIsWrittenBackUnchanged) {
  addLa2("100", "1", "3000.00", nullptr, nullptr);
  addLa2("200", "1", "1.00", "01.2023", "12.2023");
  addLa2("200", "2", "2.00", "01.2024", nullptr);
  ke_xml_set_text(&pu.p->std_stdsatz, "17.50");
  ke_xml_set_text(&pu.p->stdsatz, "12.50");  // the older hourly rate: kept as it is
  ke_xml_set_text(&pu.p->fl_epp, "on");
  auto *kost = static_cast<l_xml2_el_personal_la_kost *>(
      l_xml2_el_personal_la_kost_new(nullptr, nullptr));
  ke_xml_set_text(&kost->la, "100");
  ke_xml_set_text(&kost->kost1, "4711");
  ke_xml_set_text(&kost->p1, "100");
  tev_xml2_el_list_append(&pu.p->la_kost_list, kost);
  // Copied before the page sees the employee, so the comparison also catches changes made while
  // filling the page.
  auto *before = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(before, pu.p, l_xml2_el_personal_desc, 0);

  tevqKesaPersFix page(nullptr, &kesa);
  bool err = false;
  page.syncXML2Widgets(&pu, err);
  ASSERT_FALSE(err);
  EXPECT_TRUE(page.eppBox()->isHidden());  // only in 2022
  // The text says "ändern" because a split exists and the page can be edited.
  EXPECT_EQ(page.kostButton()->text(), QStringLiteral("Kostenstellen-Aufteilung ändern"));
  page.syncWidgets2XML(&pu, err);
  ASSERT_FALSE(err);

  KeFixtureStack st;
  auto *diff = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  // Starts at -1, so that the 0 expected below must have been set by the comparison.
  int changed = -1;
  ASSERT_EQ(tev_xml2_diff2(diff, &changed, before, pu.p, l_xml2_el_personal_desc, "*",
                           TEV_XML2_DIFF_FL_EMPTY, st),
            0);
  EXPECT_EQ(changed, 0);
  // Checked on its own because the page could easily confuse it with std_stdsatz, which holds
  // 17.50 here.
  EXPECT_STREQ(pu.p->stdsatz, "12.50");
  l_xml2_el_personal_free(diff);
  l_xml2_el_personal_free(before);
}

// With the customer import the page hands its fields to the import's lock:
// disabled for an imported employee when shown, and as the page "Extras 2"
// reports (without a container) after the customer number was taken over.
std::vector<int> fixTestLocks;
void fixTestLock(int state, tevqKesaXml *, const char *) { fixTestLocks.push_back(state); }

TEST_F(PersFix, CustomerLockReachesTheImportsList) {
  kesa.setModule("kunde_quellmark", true);
  ke_xml_set_text(&pu.p->kunde_quellmark_dorvin_pnr, "004711");
  // Installed before the page is built and filled, since the first call is expected from
  // syncXML2Widgets().
  tevqKesaPersDorvin::install(nullptr, fixTestLock);
  fixTestLocks.clear();
  {
    tevqKesaPersFix page(nullptr, &kesa);
    bool err = false;
    page.syncXML2Widgets(&pu, err);
    EXPECT_EQ(fixTestLocks, std::vector<int>{3});
    bool imported = false;
    kesa.emitModInfo(TEVQ_KESA_MOD_INFO_DORVIN_IMP, nullptr, &imported);
    // The notice adds one further call with another state; the page reacts without being filled
    // again.
    EXPECT_EQ(fixTestLocks, (std::vector<int>{3, 2}));
  }
  // The registration is not bound to the page, so it is taken back here; later tests would
  // otherwise still call fixTestLock.
  tevqKesaPersDorvin::install(nullptr, nullptr);
}

// A page is editable only for type 0 and an employee not marked as deleted. The split button is
// always enabled then, and on a read-only page only if there is a split to look at.
TEST_F(PersFix, ReadOnlyFiles) {
  addLa2("100", "1", "3000.00", nullptr, nullptr);
  struct {
    int type;
    bool deleted, split;
    bool readOnly, kostEnabled;
  } cases[] = {
      {0, false, false, false, true}, {0, true, false, true, false}, {1, false, true, true, false},
      {0, true, true, true, true},    {2, false, false, true, false},
  };
  for (const auto &c : cases) {
    pu.type = c.type;
    ke_xml_set_text(&pu.p->is_del, c.deleted ? "1" : nullptr);
    // The employee is shared by the cases, so the split is added only if the case before left
    // none, and removed again where a case wants none.
    if (c.split && !pu.p->la_kost_list) {
      auto *kost = static_cast<l_xml2_el_personal_la_kost *>(
          l_xml2_el_personal_la_kost_new(nullptr, nullptr));
      ke_xml_set_text(&kost->la, "100");
      tev_xml2_el_list_append(&pu.p->la_kost_list, kost);
    } else if (!c.split) {
      tev_xml2_el_list_free(pu.p->la_kost_list, l_xml2_el_personal_la_kost_free);
      pu.p->la_kost_list = nullptr;
    }
    tevqKesaPersFix page(nullptr, &kesa);
    bool err = false;
    page.syncXML2Widgets(&pu, err);
    SCOPED_TRACE(c.type);
    EXPECT_EQ(page.readOnly(), c.readOnly);
    EXPECT_EQ(page.kostButton()->isEnabled(), c.kostEnabled);
    // A row is selected first, so that a disabled edit button is due to the read-only state and
    // not to an empty selection.
    page.listView()->setCurrentItem(page.listView()->topLevelItem(0));
    EXPECT_EQ(page.editButton()->isEnabled(), !c.readOnly);
    if (c.readOnly && c.split) {
      EXPECT_EQ(page.kostButton()->text(), QStringLiteral("Kostenstellen-Aufteilung ansehen"));
    }
  }
}

}  // namespace
