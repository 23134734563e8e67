#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include <memory>
#include <algorithm>
#include <string>
#include <QPushButton>
#include <QTreeWidget>

#include "globals.h"
#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_by_hand.h"
#include "ke_window_fit.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_parse.h"
#include "ke_xml_text_value.h"
#include "tevQListViewItem.h"
#include "tev_xml2_cel.h"
#include "tevqKesaBanken.h"
#include "tevqKesaFamt.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"

namespace {

bool grey(QTreeWidgetItem *it) {
  auto *row = dynamic_cast<tevQListViewItem *>(it);
  return row && row->textColor() == QColor(QStringLiteral("gray"));
}

QStringList column(QTreeWidget *lv, int c) {
  QStringList r;
  for (int i = 0; i < lv->topLevelItemCount(); ++i) r << lv->topLevelItem(i)->text(c);
  return r;
}

// The text of the visible line of the window that holds text (empty: none).
QString shownLine(QWidget *w, const QString &text) {
  for (QLabel *l : w->findChildren<QLabel *>())
    if (l->isVisible() && l->text().contains(text)) return l->text();
  return QString();
}

class Choosers : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    g = newGlobals();
    g->banken = static_cast<tev_xml2_cel_banken *>(tev_xml2_cel_banken_new(nullptr, nullptr));
    for (auto [blz, bic, name] : {std::tuple{"37040044", "COBADEFFXXX", "Commerzbank"},
                                  {"10010010", "PBNKDEFFXXX", "Postbank"},
                                  {"20040000", "COBADEHHXXX", "Commerzbank Hamburg"}}) {
      auto *b = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
      ke_xml_set_text(&b->blz, blz);
      ke_xml_set_text(&b->bic, bic);
      ke_xml_set_text(&b->bank, name);
      tev_xml2_el_list_append(&g->banken->bank_list, b);
    }
    g->famt = static_cast<ke_xml_famt *>(ke_xml_famt_new(nullptr, nullptr));
    for (auto [nr, name] : {std::pair{"9181", "München I"}, {"2301", "Bremen-Mitte"},
                            {"9141", "Mühldorf"}, {"2302", "Bremen-Nord"}}) {
      auto *e = static_cast<ke_xml_famt_el *>(ke_xml_famt_el_new(nullptr, nullptr));
      ke_xml_set_text(&e->nr, nr);
      e->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
      ke_xml_set_text(&e->adr->name, name);
      tev_xml2_el_list_append(&g->famt->f_list, e);
    }
    kesa.setGlobals(g);
  }
  void TearDown() override { freeGlobals(g); }
  Globals *g = nullptr;
  keFakeKesa kesa;
};

TEST_F(Choosers, BankSearchByCodeGreysTheOthersAndSelectsTheEarliest) {
  tevqKesaBanken dlg(&kesa, true);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Bankenverzeichnis"));
  dlg.init();
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  tevqKesaListView *lv = dlg.list();
  // Sorted by name.
  EXPECT_EQ(column(lv, 2), (QStringList{QStringLiteral("Commerzbank"),
                                        QStringLiteral("Commerzbank Hamburg"),
                                        QStringLiteral("Postbank")}));
  ke_type_into(dlg.bankField(), QStringLiteral("post"));
  ke_type_into(dlg.blzField(), QStringLiteral("0400"));
  EXPECT_TRUE(dlg.bankField()->text().isEmpty());  // the other fields are cleared
  EXPECT_EQ(column(lv, 0), (QStringList{QStringLiteral("10010010"), QStringLiteral("20040000"),
                                        QStringLiteral("37040044")}));
  // "0400" stands at position 2 of 20040000 and of 37040044: the first wins.
  ASSERT_NE(dlg.currentBank(), nullptr);
  EXPECT_STREQ(dlg.currentBank()->blz, "20040000");
  EXPECT_TRUE(grey(lv->topLevelItem(0)));
  EXPECT_FALSE(grey(lv->topLevelItem(1)));
  EXPECT_FALSE(grey(lv->topLevelItem(2)));
  EXPECT_EQ(shownLine(&dlg, QStringLiteral("gefunden")), QStringLiteral("2 Banken gefunden"));
  // Nothing contains the text: nothing is selected, the window says so, and
  // there is nothing to take (F4 takes nothing either).
  ke_type_into(dlg.blzField(), QStringLiteral("999"));
  EXPECT_TRUE(grey(lv->topLevelItem(1)));
  EXPECT_EQ(dlg.currentBank(), nullptr);
  EXPECT_EQ(shownLine(&dlg, QStringLiteral("gefunden")), QStringLiteral("keine Bank gefunden"));
  EXPECT_FALSE(ke_shown_button(&dlg, QStringLiteral("Übernehmen"))->isEnabled());
  ke_press_key(&dlg, Qt::Key_F4);
  EXPECT_TRUE(dlg.isVisible());
  ke_type_into(dlg.blzField(), QStringLiteral("0400"));
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Übernehmen")));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(Choosers, PresetBicSelectsItsBankAndAViewerHasNoTakeOver) {
  tevqKesaBanken dlg(&kesa, true);
  dlg.setBicSearch("PBNKDEFF");
  dlg.init();
  EXPECT_EQ(dlg.bicField()->text(), QStringLiteral("PBNKDEFF"));
  ASSERT_NE(dlg.currentBank(), nullptr);
  EXPECT_STREQ(dlg.currentBank()->bank, "Postbank");

  tevqKesaBanken viewer(&kesa, false);
  viewer.init();
  EXPECT_EQ(viewer.uebButton(), nullptr);
  viewer.show();
  // The first bank clicked, then Return, as a person chooses one.
  QTreeWidget *list = viewer.list();
  list->scrollToItem(list->topLevelItem(0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
  ASSERT_EQ(list->currentItem(), list->topLevelItem(0));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_TRUE(viewer.isVisible());  // not closed by choosing
}

TEST_F(Choosers, TaxOfficesPresetAndFilter) {
  tevqKesaFamt dlg(&kesa, "23");
  ASSERT_TRUE(dlg.isOk());
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Finanzämter"));
  dlg.init();
  // The first office in table order whose number begins with the preset.
  ASSERT_NE(dlg.currentFamt(), nullptr);
  EXPECT_STREQ(dlg.currentFamt()->nr, "2301");
  EXPECT_EQ(column(dlg.list(), 0),
            (QStringList{QStringLiteral("Bremen-Mitte"), QStringLiteral("Bremen-Nord"),
                         QStringLiteral("Mühldorf"), QStringLiteral("München I")}));
  // Two digits sort by number.
  dlg.filterField()->setText(QStringLiteral("91"));
  EXPECT_EQ(column(dlg.list(), 1), (QStringList{QStringLiteral("2301"), QStringLiteral("2302"),
                                                QStringLiteral("9141"), QStringLiteral("9181")}));
  EXPECT_STREQ(dlg.currentFamt()->nr, "9141");
  // Letters keep the order and grey the offices without the text.
  dlg.filterField()->setText(QStringLiteral("nord"));
  EXPECT_EQ(column(dlg.list(), 1), (QStringList{QStringLiteral("2301"), QStringLiteral("2302"),
                                                QStringLiteral("9141"), QStringLiteral("9181")}));
  EXPECT_STREQ(dlg.currentFamt()->nr, "2302");
  EXPECT_TRUE(grey(dlg.list()->topLevelItem(0)));
  // Five digits do not re-sort.
  dlg.list()->sortItems(0, Qt::AscendingOrder);
  dlg.filterField()->setText(QStringLiteral("91411"));
  EXPECT_EQ(dlg.list()->topLevelItem(0)->text(0), QStringLiteral("Bremen-Mitte"));
}


// The whole Bundesbank directory in the chooser, as the clerk meets it.
class BankDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    g = newGlobals();
    g->banken = static_cast<tev_xml2_cel_banken *>(tev_xml2_cel_banken_new(nullptr, nullptr));
    tev_el_estack *st = tev_err_new();
    const std::string path = std::string(KE_REFERENCE_DIR) + "/etc/banken13.xml";
    ASSERT_EQ(tev_xml2_parse(path.c_str(), g->banken, tev_xml2_cel_banken_desc, 0, 0, st), 0) << path;
    tev_err_free(st);
    kesa.setGlobals(g);
    kesa.setOnlineHelp(true);
  }
  void TearDown() override { freeGlobals(g); }
  Globals *g = nullptr;
  keFakeKesa kesa;
};

// Key by key, back and on again: the rows without the typed text are grey
// and the bank where it stands earliest (the first in list order of those)
// is chosen, as a search of every row from scratch finds them.
TEST_F(BankDirectory, TypingNarrowsTheSearchAsAFullSearchWould) {
  tevqKesaBanken dlg(&kesa, true);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  QTest::qWait(0);  // init()
  tevqKesaListView *lv = dlg.list();
  ASSERT_GT(lv->topLevelItemCount(), 10000);
  QWidget *field = QApplication::focusWidget();
  ASSERT_EQ(field, dlg.bankField());
  auto check = [&] {
    const QString text = dlg.bankField()->text();
    SCOPED_TRACE(text.toStdString());
    int bestPos = 9999, wrong = 0;
    QTreeWidgetItem *best = nullptr;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      QTreeWidgetItem *it = lv->topLevelItem(i);
      int pos = -1;
      for (int c = 0; c < 3 && pos < 0; ++c) pos = it->text(c).indexOf(text, 0, Qt::CaseInsensitive);
      if (grey(it) != (pos < 0)) ++wrong;
      if (pos >= 0 && pos < bestPos) {
        bestPos = pos;
        best = it;
      }
    }
    EXPECT_EQ(wrong, 0);
    if (best) {
      EXPECT_EQ(lv->currentItem(), best);
      EXPECT_TRUE(best->isSelected());
    } else {
      EXPECT_TRUE(lv->selectedItems().isEmpty());
    }
  };
  const struct {
    const char *keys;
    int backspaces;
  } steps[] = {{"Commerz", 0}, {"bank, K", 0}, {"", 1}, {"Köln", 0}, {"", 12}, {"sparkasse", 0},
               {"xq", 0},      {"", 2},        {"", 20}};
  for (const auto &step : steps) {
    for (const QChar ch : QString::fromUtf8(step.keys)) {
      if (ch.unicode() < 128)
        QTest::keyClicks(field, QString(ch));
      else  // "ö" as a German keyboard gives it
        QTest::sendKeyEvent(QTest::Click, field, static_cast<Qt::Key>(ch.toUpper().unicode()),
                            QString(ch), Qt::NoModifier);
      check();
    }
    for (int i = 0; i < step.backspaces; ++i) {
      QTest::keyClick(field, Qt::Key_Backspace);
      check();
    }
  }
  // A code typed into its field after a name: sorted by code, searched afresh.
  dlg.bankField()->setText(QStringLiteral("Commerzbank"));
  QTest::keyClicks(dlg.blzField(), QStringLiteral("3704"));
  EXPECT_TRUE(dlg.bankField()->text().isEmpty());
  ASSERT_NE(dlg.currentBank(), nullptr);
  EXPECT_EQ(std::string(dlg.currentBank()->blz).substr(0, 4), "3704");
}

// Every bank code, BIC and name is whole in its column at the test font and
// at 11 pt, the window stays on a small screen, and its buttons (the help
// button's picture beside its text) fit.
TEST_F(BankDirectory, EveryCodeBicAndNameIsWhole) {
  for (double pt : {0.0, 11.0}) {
    std::unique_ptr<KeAppFontSize> size;
    if (pt > 0) size = std::make_unique<KeAppFontSize>(pt);
    tevqKesaBanken dlg(&kesa, true);
    dlg.show();
    QTest::qWait(0);  // init()
    QApplication::processEvents();
    SCOPED_TRACE(dlg.font().pointSizeF());
    tevqKesaListView *lv = dlg.list();
    const QFontMetrics fm = lv->fontMetrics();
    const int margin = 2 * (lv->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lv) + 1);
    int cut[3] = {0, 0, 0};
    QString example[3];
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      for (int c = 0; c < 3; ++c)
        if (lv->header()->sectionSize(c) < fm.horizontalAdvance(lv->topLevelItem(i)->text(c)) + margin &&
            cut[c]++ == 0)
          example[c] = lv->topLevelItem(i)->text(c);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cut[c], 0) << "column " << c << ": " << example[c].toStdString();
    int columns = 0;
    for (int c = 0; c < 3; ++c) columns += lv->header()->sectionSize(c);
    EXPECT_GE(lv->viewport()->width(), columns);
    EXPECT_LE(dlg.width(), 1280);
    ASSERT_NE(dlg.helpButton(), nullptr);
    EXPECT_TRUE(dlg.helpButton()->isVisible());
    // The window grew with its columns: its buttons still stand along its
    // whole bottom, the last at its right end.
    int right = 0;
    for (const char *text : {"Übernehmen", "Schließen", "Hilfe"}) {
      QAbstractButton *b = ke_shown_button(&dlg, QString::fromLatin1(text));
      ASSERT_NE(b, nullptr) << text;
      right = std::max(right, b->mapTo(&dlg, QPoint(b->width(), 0)).x());
    }
    EXPECT_GT(right, dlg.width() - 40) << "the buttons float in the window's left part";
    EXPECT_LE(right, dlg.width());
    EXPECT_EQ(ke_window_fault_text(&dlg), "");
  }
}

}  // namespace
