// The cost-centre splits of an employee: the list dialog's rows, the sum
// rule of the edit dialog, which wage types a new split offers, copying the
// pairs of another split, and a cost centre the company no longer has.

#include <gtest/gtest.h>

#include <string>

#include "ke_person_actions.h"
#include "ke_fix_fixture.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_desc.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLaKostSelect.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPersLaKost.h"
#include "tevqKesaPersLaKostLa.h"
#include "tevqKesaPushButton.h"

namespace {

class PersLaKost : public KeFixPageTest {
 protected:
  l_xml2_el_personal_la_kost *addSplit(const char *la, const char *k1, const char *p1,
                                       const char *k2 = nullptr, const char *p2 = nullptr,
                                       const char *k3 = nullptr, const char *p3 = nullptr) {
    auto *r = static_cast<l_xml2_el_personal_la_kost *>(
        l_xml2_el_personal_la_kost_new(nullptr, nullptr));
    ke_xml_set_text(&r->la, la);
    ke_xml_set_text(&r->kost1, k1);
    ke_xml_set_text(&r->p1, p1);
    ke_xml_set_text(&r->kost2, k2);
    ke_xml_set_text(&r->p2, p2);
    ke_xml_set_text(&r->kost3, k3);
    ke_xml_set_text(&r->p3, p3);
    tev_xml2_el_list_append(&pu.p->la_kost_list, r);
    return r;
  }
  // Items of a combo box.
  static QStringList items(tevqKesaComboBox *box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
  }
};

TEST_F(PersLaKost, RowTextsShowTheUsedPairs) {
  addSplit("100", "4711", "60", nullptr, nullptr, "100", "40");
  tevqKesaPersFix page(nullptr, &kesa);
  tevqKesaPersLaKost dlg(&page, pu.p->la_kost_list);
  ASSERT_TRUE(dlg.isOk());
  QTreeWidgetItem *row = dlg.listView()->topLevelItem(0);
  EXPECT_EQ(row->text(0), QStringLiteral("100"));
  EXPECT_EQ(row->text(1), QStringLiteral("Gehalt"));
  EXPECT_EQ(row->text(2), QStringLiteral("      4711 / 60"));
  EXPECT_EQ(row->text(3), QString());
  EXPECT_EQ(row->text(4), QStringLiteral("       100 / 40"));
  EXPECT_EQ(row->text(5), QString());
  EXPECT_EQ(row->text(6), QString());
}

TEST_F(PersLaKost, PercentagesMustAddUpTo100) {
  tevqKesaPersFix page(nullptr, &kesa);
  tevqKesaPersLaKost list(&page, nullptr);
  struct {
    const char *name;
    const char *kost[5];
    const char *p[5];
    const char *field;  // refused at (null: accepted)
    const char *message;
  } cases[] = {
      {"60 and 40", {"100", "4711"}, {"60", "40"}, nullptr, nullptr},
      {"60 and 30", {"100", "4711"}, {"60", "30"}, ":le_p1",
       "Die Summe der Prozentwerte muss 100 ergeben (aktuell: 90)!"},
      {"pairs 1 and 4", {"100", nullptr, nullptr, "4711"}, {"50", nullptr, nullptr, "50"}, nullptr,
       nullptr},
      {"no pair", {}, {}, ":cbx_kost1",
       "Es muss mindest ein Kostenstellen/Prozent Paar eingegeben werden!"},
      {"only zeros", {"100"}, {"0"}, ":cbx_kost1",
       "Es muss mindest ein Kostenstellen/Prozent Paar eingegeben werden!"},
      {"cost centre alone", {"100", "4711"}, {"100"}, ":cbx_kost2",
       "Es muss immer die Kostenstelle und ein Prozentwert zusammen angegeben werden!"},
      {"percentage alone", {"100"}, {"50", nullptr, "50"}, ":cbx_kost3",
       "Es muss immer die Kostenstelle und ein Prozentwert zusammen angegeben werden!"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    tevqKesaPersLaKostLa dlg(&list, nullptr);
    ASSERT_TRUE(dlg.isOk());
    for (int i = 0; i < 5; ++i) {
      if (c.kost[i]) {
        ASSERT_TRUE(dlg.kostBox(i)->setCurrentKey(c.kost[i]));
      } else {
        dlg.kostBox(i)->setCurrentItem(0);
      }
      // As typed: a zero the field has not formatted yet.
      dlg.percentField(i)->setText(QString::fromLatin1(c.p[i] ? c.p[i] : ""));
    }
    std::string field;
    if (c.field) answers.run([&field](QDialog *) {
      field = redField();
      return 0;
    });
    const size_t before = answers.shown().size();
    EXPECT_EQ(dlg.validateSplit(), c.field != nullptr);
    EXPECT_EQ(answers.pending(), 0u);
    if (c.field) {
      EXPECT_EQ(field, c.field);
      ASSERT_GT(answers.shown().size(), before);
      EXPECT_TRUE(answers.shown().back().text.contains(QString::fromLatin1(c.message)))
          << answers.shown().back().text.toStdString();
    }
  }
}

TEST_F(PersLaKost, NewSplitOffersOnlyWageTypesWithoutOne) {
  addSplit("100", "4711", "100");
  tevqKesaPersFix page(nullptr, &kesa);
  tevqKesaPersLaKost list(&page, pu.p->la_kost_list);
  {
    tevqKesaPersLaKostLa dlg(&list, nullptr);
    const QStringList offered = items(dlg.laBox());
    EXPECT_FALSE(offered.contains(QStringLiteral("100 Gehalt")));
    EXPECT_TRUE(offered.contains(QStringLiteral("200 Zulage")));
    EXPECT_FALSE(offered.contains(QStringLiteral("700 Alt")));  // inactive
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Lohnart Kostenstellenaufteilung (Neu)"));
  }
  // The new split lands in the list and, after "Übernehmen", in the page's copy.
  answers.run([](QDialog *d) {
    auto *dlg = static_cast<tevqKesaPersLaKostLa *>(d);
    EXPECT_TRUE(dlg->laBox()->setCurrentKey("200"));
    EXPECT_TRUE(dlg->kostBox(0)->setCurrentKey("100"));
    dlg->percentField(0)->setVal("100");
    return ke_press_button(d, QStringLiteral("Übernehmen")) ? d->result() : 0;
  });
  ASSERT_TRUE(ke_to_front(&list));
  ke_click_button(list.newButton());
  ASSERT_EQ(list.listView()->topLevelItemCount(), 2);
  xml2_list *out = nullptr;
  EXPECT_FALSE(list.syncWidgets2XML(&out));
  ASSERT_EQ(tev_xml2_el_list_count(out), 2);
  auto *second = static_cast<l_xml2_el_personal_la_kost *>(out->next->v);
  EXPECT_STREQ(second->la, "200");
  EXPECT_STREQ(second->kost1, "100");
  EXPECT_STREQ(second->p1, "100");
  tev_xml2_el_list_free(out, l_xml2_el_personal_la_kost_free);
}

TEST_F(PersLaKost, NothingLeftToSplit) {
  for (const char *la : {"007", "100", "200", "300", "400", "500", "600"}) addSplit(la, "100", "100");
  tevqKesaPersFix page(nullptr, &kesa);
  tevqKesaPersLaKost list(&page, pu.p->la_kost_list);
  tevqKesaPersLaKostLa dlg(&list, nullptr);
  EXPECT_TRUE(dlg.isOk());
  EXPECT_NE(shownTexts().find("Keine weiteren Lohnarten für Kostenstellenaufteilung vorhanden!"),
            std::string::npos);
}

TEST_F(PersLaKost, CopyKeepsTheWageTypeAndReplacesAllPairs) {
  addSplit("100", "100", "60", "4711", "40");
  l_xml2_el_personal_la_kost *mine = addSplit("200", "4711", "50", "100", "20", "4711", "30");
  tevqKesaPersFix page(nullptr, &kesa);
  tevqKesaPersLaKost list(&page, pu.p->la_kost_list);
  tevqKesaPersLaKostLa dlg(&list, tevqKesaPersLaKost::recordOf(list.listView()->topLevelItem(1)));
  ASSERT_TRUE(dlg.isOk());
  EXPECT_FALSE(dlg.laBox()->isInputEnabled());
  int offered = -1;
  answers.run([&offered](QDialog *d) {
    auto *sel = static_cast<tevqKesaLaKostSelect *>(d);
    offered = sel->listView()->topLevelItemCount();  // the split of 200 is left out
    sel->listView()->setCurrentItem(sel->listView()->topLevelItem(0));
    return ke_press_button(d, QStringLiteral("Übernehmen")) ? d->result() : 0;
  });
  ASSERT_TRUE(ke_to_front(&dlg));
  ke_click_button(dlg.copyButton());
  EXPECT_EQ(offered, 1);
  auto *out = dlg.syncWidgets2XML(nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out->la, "200");
  EXPECT_STREQ(out->kost1, "100");
  EXPECT_STREQ(out->p1, "60");
  EXPECT_STREQ(out->kost2, "4711");
  EXPECT_STREQ(out->p2, "40");
  EXPECT_EQ(out->kost3, nullptr);  // the source does not use pair 3
  EXPECT_EQ(out->p3, nullptr);
  l_xml2_el_personal_la_kost_free(out);
  EXPECT_STREQ(mine->kost3, "4711");  // nothing changes before the user confirms
}

TEST_F(PersLaKost, UnknownCostCentreIsShownAndKept) {
  l_xml2_el_personal_la_kost *old = addSplit("100", "999", "70", "4711", "30");
  tevqKesaPersFix page(nullptr, &kesa);
  tevqKesaPersLaKost list(&page, pu.p->la_kost_list);
  tevqKesaPersLaKostLa dlg(&list, old);
  ASSERT_TRUE(dlg.isOk());
  EXPECT_TRUE(dlg.kostBox(0)->currentText().startsWith(QStringLiteral("999")));
  EXPECT_EQ(items(dlg.kostBox(1)).mid(1, 2),
            (QStringList{QStringLiteral("100  Verwaltung"), QStringLiteral("4711 Lager")}));
  EXPECT_FALSE(dlg.validateSplit());
  auto *out = dlg.syncWidgets2XML(nullptr);
  EXPECT_STREQ(out->kost1, "999");
  EXPECT_STREQ(out->kost2, "4711");
  l_xml2_el_personal_la_kost_free(out);
}

// "Ändern" and "Löschen" wait for a row: an employee without splits is
// shown with both greyed.
TEST_F(PersLaKost, ChangeAndDeleteWaitForARow) {
  tevqKesaPersFix page(nullptr, &kesa);
  tevqKesaPersLaKost list(&page, nullptr);
  ASSERT_TRUE(list.isOk());
  ASSERT_TRUE(ke_to_front(&list));
  EXPECT_TRUE(list.newButton()->isEnabled());
  EXPECT_FALSE(list.editButton()->isEnabled());
  EXPECT_FALSE(list.deleteButton()->isEnabled());
}

TEST_F(PersLaKost, DeleteAndReadOnly) {
  addSplit("100", "100", "100");
  addSplit("200", "100", "100");
  tevqKesaPersFix page(nullptr, &kesa);
  {
    tevqKesaPersLaKost list(&page, pu.p->la_kost_list);
    ASSERT_TRUE(ke_to_front(&list));
    ke_person_pick(list.listView(), list.listView()->topLevelItem(0));
    answers.press(QStringLiteral("Ja, löschen"));
    ke_click_button(list.deleteButton());
    EXPECT_NE(shownTexts().find("Kostenstellenaufteilung Lohnart 100 löschen - Sicher?"),
              std::string::npos);
    EXPECT_EQ(list.listView()->topLevelItemCount(), 1);
    ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, "1");
    ke_person_pick(list.listView(), list.listView()->topLevelItem(0));
    ke_click_button(list.deleteButton());
    EXPECT_EQ(list.listView()->topLevelItemCount(), 0);
  }
  kesa.setReadOnly(true);
  tevqKesaPersLaKost list(&page, pu.p->la_kost_list);
  EXPECT_EQ(list.okButton()->text(), QStringLiteral("&Schließen"));
  EXPECT_TRUE(list.cancelButton()->isHidden());
  ASSERT_TRUE(ke_to_front(&list));
  ke_person_pick(list.listView(), list.listView()->topLevelItem(0));
  // Clicks on the greyed or hidden buttons and Delete and Insert in the list
  // change nothing.
  QTest::mouseClick(list.deleteButton(), Qt::LeftButton);
  QTest::mouseClick(list.newButton(), Qt::LeftButton);
  QTest::keyClick(list.listView(), Qt::Key_Delete);
  QTest::keyClick(list.listView(), Qt::Key_Insert);
  EXPECT_EQ(list.listView()->topLevelItemCount(), 2);
  EXPECT_FALSE(list.editButton()->isEnabled());
}

}  // namespace
