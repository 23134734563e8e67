/*
 * Drives the bank and tax office selection dialogs over small in-memory tables and checks order,
 * greying and the current row. The fixture builds new Globals for each test and attaches them to
 * the fake kesa, which the dialogs receive; a test then calls init() before it looks at the list.
 * Setting a field's text runs the search at once, so the expectations after a setText() depend on
 * the order and texts left by the steps before it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

#include "globals.h"
#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_xml_text_value.h"
#include "tevQListViewItem.h"
#include "tev_xml2_cel.h"
#include "tevqKesaBanken.h"
#include "tevqKesaFamt.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"

namespace {

// A null item or a row of another class gives false, the same answer as a row in normal colour.
bool grey(QTreeWidgetItem *it) {
  auto *row = dynamic_cast<tevQListViewItem *>(it);
  return row && row->textColor() == QColor(QStringLiteral("gray"));
}

// Rows are read from top to bottom as displayed, so one comparison checks both the content and the
// sort order.
QStringList column(QTreeWidget *lv, int c) {
  QStringList r;
  for (int i = 0; i < lv->topLevelItemCount(); ++i) r << lv->topLevelItem(i)->text(c);
  return r;
}

// Both tables are filled in an order that is sorted neither by name nor by number, so a sorted
// list cannot come from insertion order alone.
class Choosers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs a QApplication before the first widget, so this comes before any dialog is built.
    ke_gui_app();
    g = newGlobals();
    g->banken = static_cast<tev_xml2_cel_banken *>(tev_xml2_cel_banken_new(nullptr, nullptr));
    // Only the first entry names std::tuple: it fixes the element type, and the plain braces after
    // it convert to that type.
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
      // The name sits in a child element, which has to exist before &e->adr->name can be written.
      e->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
      ke_xml_set_text(&e->adr->name, name);
      tev_xml2_el_list_append(&g->famt->f_list, e);
    }
    kesa.setGlobals(g);
  }
  // The dialogs are locals of the test bodies and are already gone when g is freed here.
  void TearDown() override { freeGlobals(g); }
  Globals *g = nullptr;
  keFakeKesa kesa;
};

TEST_F(Choosers, BankSearchByCodeGreysTheOthersAndSelectsTheEarliest) {
  tevqKesaBanken dlg(&kesa, true);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Bankenverzeichnis"));
  dlg.init();
  tevqKesaListView *lv = dlg.list();
  // Sorted by name.
  EXPECT_EQ(column(lv, 2), (QStringList{QStringLiteral("Commerzbank"),
                                        QStringLiteral("Commerzbank Hamburg"),
                                        QStringLiteral("Postbank")}));
  dlg.bankField()->setText(QStringLiteral("post"));
  // A search by code also re-sorts the list from names to codes, and the text may stand inside the
  // code, not just at its start.
  dlg.blzField()->setText(QStringLiteral("0400"));
  EXPECT_TRUE(dlg.bankField()->text().isEmpty());  // the other fields are cleared
  EXPECT_EQ(column(lv, 0), (QStringList{QStringLiteral("10010010"), QStringLiteral("20040000"),
                                        QStringLiteral("37040044")}));
  // "0400" stands at position 2 of 20040000 and of 37040044: the first wins.
  ASSERT_NE(dlg.currentBank(), nullptr);
  EXPECT_STREQ(dlg.currentBank()->blz, "20040000");
  EXPECT_TRUE(grey(lv->topLevelItem(0)));
  EXPECT_FALSE(grey(lv->topLevelItem(1)));
  EXPECT_FALSE(grey(lv->topLevelItem(2)));
  // Nothing contains the text: nothing is selected.
  dlg.blzField()->setText(QStringLiteral("999"));
  // 20040000 matched a moment ago and is grey now: each new text recomputes the colours.
  EXPECT_TRUE(grey(lv->topLevelItem(1)));
  dlg.blzField()->setText(QStringLiteral("0400"));
  EXPECT_TRUE(dlg.uebButton()->isEnabled());
  dlg.uebButton()->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(Choosers, PresetBicSelectsItsBankAndAViewerHasNoTakeOver) {
  tevqKesaBanken dlg(&kesa, true);
  // The preset is given before init(). Its eight characters are enough to find PBNKDEFFXXX.
  dlg.setBicSearch("PBNKDEFF");
  dlg.init();
  EXPECT_EQ(dlg.bicField()->text(), QStringLiteral("PBNKDEFF"));
  ASSERT_NE(dlg.currentBank(), nullptr);
  EXPECT_STREQ(dlg.currentBank()->bank, "Postbank");

  tevqKesaBanken viewer(&kesa, false);
  viewer.init();
  // With false as the second argument the button does not exist, so uebButton() may return null.
  EXPECT_EQ(viewer.uebButton(), nullptr);
  // A dialog that was not shown is never visible, so without this the last check could not tell
  // whether choosing closed it.
  viewer.show();
  emit viewer.list()->returnPressed(viewer.list()->topLevelItem(0));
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
  // 9181 comes first in the table, but the current row is the first match in the new order, 9141.
  EXPECT_STREQ(dlg.currentFamt()->nr, "9141");
  // Letters keep the order and grey the offices without the text.
  dlg.filterField()->setText(QStringLiteral("nord"));
  EXPECT_EQ(column(dlg.list(), 1), (QStringList{QStringLiteral("2301"), QStringLiteral("2302"),
                                                QStringLiteral("9141"), QStringLiteral("9181")}));
  // Lower-case "nord" finds "Bremen-Nord", so case does not matter.
  EXPECT_STREQ(dlg.currentFamt()->nr, "2302");
  EXPECT_TRUE(grey(dlg.list()->topLevelItem(0)));
  // Five digits do not re-sort.
  dlg.list()->sortItems(0, Qt::AscendingOrder);
  dlg.filterField()->setText(QStringLiteral("91411"));
  EXPECT_EQ(dlg.list()->topLevelItem(0)->text(0), QStringLiteral("Bremen-Mitte"));
}

}  // namespace
