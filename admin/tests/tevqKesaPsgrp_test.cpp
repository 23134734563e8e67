// The person-group dialog as the administrator and as another user meet it.

#include <string>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "ke_xml_firma_lists.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPsgrp.h"
#include "tevq_kesa_user_info.h"

namespace {

// Drives the person-group dialog with one stored group, 007, whose member is ke, and with three
// users, once as administrator and once as another user. Choices made in the dialog reach a group
// through syncWidgets2XML, which fills the group it is given or creates one for null. The last
// test goes through psgrpOpenNew, which runs the dialog, adds the group to the company and saves
// it. The fixture owns both lists and frees them in TearDown unless a test hands one over.
struct PsgrpDialogFixture : ::testing::Test {
  void SetUp() override {
    ke_gui_app();
    for (const char *n : {"ke", "bert", "anna"}) {
      tevq_kesa_user_info *u = tevq_kesa_user_info_new();
      u->name = tev_strdup(n);
      u->next = users;
      users = u;
    }
    // Sorting may change the head, so the result replaces users. Later row numbers rest on this
    // order: with ke already a member, row 0 of the other list is anna and row 1 is bert.
    users = tevq_kesa_user_info_list_sort(users);
    auto *g = static_cast<l_xml2_el_psgrp *>(l_xml2_el_psgrp_new(nullptr, nullptr));
    g->nr = tev_strdup("007");
    g->name = tev_strdup("Büro");
    auto *pu = static_cast<l_xml2_el_psgrp_user *>(l_xml2_el_psgrp_user_new(nullptr, nullptr));
    pu->name = tev_strdup("ke");
    tev_xml2_el_list_append(&g->user_list, pu);
    tev_xml2_el_list_append(&groups, g);
  }
  void TearDown() override {
    tevq_kesa_user_info_list_free(users);
    tev_xml2_el_list_free(groups, l_xml2_el_psgrp_free);
  }
  // Valid only while the fixture holds groups, as the pointer is followed without a check.
  l_xml2_el_psgrp *first() { return static_cast<l_xml2_el_psgrp *>(groups->v); }
  static QStringList texts(const tevqKesaListView *lv) {
    QStringList out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) out << lv->topLevelItem(i)->text(0);
    return out;
  }
  // Null at the start, so that the first user put in front becomes the end of the list.
  tevq_kesa_user_info *users = nullptr;
  xml2_list *groups = nullptr;
  keFakeKesa kesa;
};

TEST_F(PsgrpDialogFixture, NewGroupByAdministrator) {
  kesa.setRoot(true);
  // The null at the end asks for a new group; the user named before it is a member from the
  // outset.
  tevqKesaPsgrp dlg(nullptr, &kesa, groups, users, "ke", nullptr);
  ASSERT_TRUE(dlg.isConstructed());
  EXPECT_EQ(texts(dlg.memberList()), QStringList({QStringLiteral("ke")}));
  EXPECT_EQ(texts(dlg.otherList()), QStringList({QStringLiteral("anna"), QStringLiteral("bert")}));
  // "ke" cannot be selected.
  EXPECT_FALSE(dlg.memberList()->topLevelItem(0)->flags() & Qt::ItemIsSelectable);
  // Number 7 is taken.
  dlg.setNr("7");
  dlg.nameEdit()->setText(QStringLiteral("Lager"));
  {
    KeScriptedAnswers answers;
    answers.answer(0);
    // True means that something is wrong. The 7 typed here collides with the stored 007, as
    // numbers are brought to three digits.
    EXPECT_TRUE(dlg.validate());
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Personalgruppen-Nummer 007 ist bereits vergeben (Büro)")));
  }
  dlg.setNr("8");
  EXPECT_FALSE(dlg.validate());
  // bert then anna join, in that order: each row clicked, then "<<".
  dlg.show();
  // The rows need a layout before pick can work out where to click.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  const auto pick = [&](int row) {
    QTreeWidget *lv = dlg.otherList();
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier,
                      lv->visualItemRect(lv->topLevelItem(row)).center());
    EXPECT_TRUE(lv->topLevelItem(row)->isSelected());
  };
  // Row 1 is bert. Once he has moved, anna is the only one left, so she is picked as row 0.
  pick(1);
  EXPECT_TRUE(dlg.addButton()->isEnabled());
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("<<")));
  pick(0);
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("<<")));
  // Given null, this returns a new group that belongs to the caller, hence the free at the end.
  l_xml2_el_psgrp *g = dlg.syncWidgets2XML(nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_STREQ(g->nr, "008");
  EXPECT_STREQ(g->name, "Lager");
  QStringList stored;
  for (xml2_list *l = g->user_list; l; l = l->next)
    stored << QString::fromLatin1(static_cast<l_xml2_el_psgrp_user *>(l->v)->name);
  // Members are stored in the order they joined, not sorted by name.
  EXPECT_EQ(stored, QStringList({QStringLiteral("ke"), QStringLiteral("bert"), QStringLiteral("anna")}));
  l_xml2_el_psgrp_free(g);
}

TEST_F(PsgrpDialogFixture, OtherUserMovesNothing) {
  kesa.setRoot(false);
  tevqKesaPsgrp dlg(nullptr, &kesa, groups, users, "anna", first());
  ASSERT_TRUE(dlg.isConstructed());
  EXPECT_TRUE(dlg.nrEdit()->isReadOnly());
  dlg.otherList()->topLevelItem(0)->setSelected(true);
  EXPECT_FALSE(dlg.addButton()->isEnabled());
  // Calls the slot directly, past the disabled button, so the slot itself has to refuse the move.
  dlg.on_lv_ke_user_select(dlg.otherList()->topLevelItem(0));
  EXPECT_EQ(texts(dlg.memberList()), QStringList({QStringLiteral("ke")}));
  // An existing group keeps its number, even one that is taken.
  EXPECT_FALSE(dlg.validate());
  dlg.nameEdit()->setText(QStringLiteral("Büro 2"));
  // The same pointer comes back: an existing group is changed in place and still belongs to the
  // fixture, so it is not freed here.
  ASSERT_EQ(dlg.syncWidgets2XML(first()), first());
  // The tree keeps Latin-1 text, where the ü is the single byte FC.
  EXPECT_STREQ(first()->name, "B\xfcro 2");
  EXPECT_EQ(tev_xml2_el_list_count(first()->user_list), 1);
}

// Return goes from the number to the name and on to "Übernehmen", whose
// Return completes the dialog.
TEST_F(PsgrpDialogFixture, ReturnGoesFromFieldToFieldAndCompletes) {
  kesa.setRoot(true);
  tevqKesaPsgrp dlg(nullptr, &kesa, groups, users, "ke", nullptr);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  ASSERT_TRUE(ke_click_into(dlg.nrEdit()));
  for (const char *typed : {"8", "Lager"}) {
    // The focus is read anew in each round: Return after the 8 has moved it to the name field,
    // which then gets the second text.
    QWidget *field = QApplication::focusWidget();
    ke_type_text(field, QString::fromLatin1(typed));
    QTest::keyClick(field, Qt::Key_Return);
  }
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral(":pb_ok"));
  EXPECT_EQ(dlg.nameEdit()->text(), QStringLiteral("Lager"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// Return in a list moves the users chosen there, as a double click does, and
// leaves the dialog open.
TEST_F(PsgrpDialogFixture, ReturnMovesTheChosenUsersAndKeepsTheDialogOpen) {
  kesa.setRoot(true);
  tevqKesaPsgrp dlg(nullptr, &kesa, groups, users, "ke", first());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // The click chooses the row, then Return acts on what is chosen in that list.
  const auto returnOn = [](QTreeWidget *lv, int row) {
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier,
                      lv->visualItemRect(lv->topLevelItem(row)).center());
    QTest::keyClick(lv, Qt::Key_Return);
  };
  returnOn(dlg.otherList(), 1);  // bert
  EXPECT_EQ(texts(dlg.memberList()), QStringList({QStringLiteral("ke"), QStringLiteral("bert")}));
  EXPECT_EQ(texts(dlg.otherList()), QStringList({QStringLiteral("anna")}));
  returnOn(dlg.memberList(), 1);  // bert again
  EXPECT_EQ(texts(dlg.memberList()), QStringList({QStringLiteral("ke")}));
  EXPECT_TRUE(dlg.isVisible());
  // Return must be used up by the list; reaching the dialog's default button would accept and
  // close it.
  EXPECT_NE(dlg.result(), QDialog::Accepted);
}

}  // namespace

#include "ke_fixture_company.h"
#include "ke_xml_firma.h"
#include "tevqKesaPsgrpOpen.h"

namespace {

TEST_F(PsgrpDialogFixture, OpenerAddsAndSavesNewGroup) {
  kesa.setRoot(true);
  auto *firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  firma->psgrp_list = groups;
  // The list now belongs to firma. Without the null, TearDown would free it a second time.
  groups = nullptr;
  kesa.setCurrentFirma(firma);
  KeFixtureStack st;
  KeScriptedAnswers answers;
  // Stands in for the person at the dialog: it checks that a number is already proposed, enters a
  // name and completes, and its return value is the dialog's result.
  auto fill = [](QDialog *d) {
    auto *dlg = static_cast<tevqKesaPsgrp *>(d);
    EXPECT_FALSE(dlg->nrEdit()->text().isEmpty());
    dlg->nameEdit()->setText(QStringLiteral("Lager"));
    dlg->complete();
    return dlg->result();
  };
  answers.run(fill);
  EXPECT_EQ(psgrpOpenNew(nullptr, &kesa, users, "ke", "2", st), 0) << st.text();
  ASSERT_EQ(tev_xml2_el_list_count(firma->psgrp_list), 2);
  // The 2 passed to the opener is stored with three digits, behind the group that was there.
  EXPECT_STREQ(static_cast<l_xml2_el_psgrp *>(firma->psgrp_list->next->v)->nr, "002");
  EXPECT_EQ(kesa.firmaSaves.size(), 1u);
  // A failed save takes the new group out again.
  kesa.setSaveFirmaResult(1);
  // Scripted again for the second opener call. The dialog is completed as before, so the return
  // value 1 comes from the failed save, and the count stays at 2 because the third group was
  // removed.
  answers.run(fill);
  EXPECT_EQ(psgrpOpenNew(nullptr, &kesa, users, "ke", "3", st), 1);
  EXPECT_EQ(tev_xml2_el_list_count(firma->psgrp_list), 2);
  // Taken away from kesa before the free, so that kesa does not keep a pointer to a freed company.
  kesa.setCurrentFirma(nullptr);
  l_xml2_el_firma_free(firma);
}

}  // namespace
