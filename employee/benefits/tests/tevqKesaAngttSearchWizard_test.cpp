// The activity search: the name search regardless of letter case and
// umlauts, the whole list built once per wizard, "Weiter" from three
// characters, the search field of the list page, and an activity-key file
// that is missing or has entries without key or name.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidgetItem>

#include <filesystem>
#include <fstream>

#include "../../tests/ke_person_actions.h"
#include "globals.h"
#include "ke_angtt_fixture.h"
#include "ke_err_messages.h"
#include "ke_gui_app.h"
#include "tevQApplication.h"
#include "tevqKesaAngttSearchWizard.h"
#include "tevqKesaAngttSearchWizardList.h"
#include "tevqKesaAngttSearchWizardSelect.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaRadioButton.h"

namespace {

class AngttSearch : public KeAngttTest {
 protected:
  // Page 1 with a name search for text, then page 2.
  void searchName(tevqKesaAngttSearchWizard &w, const QString &text) {
    w.restart();
    if (!w.isVisible()) ASSERT_TRUE(ke_to_front(&w));
    ke_type_into(w.selectPage()->textField(), text);
    ASSERT_TRUE(w.nextButton()->isEnabled()) << text.toStdString();
    ke_click_button(w.nextButton());
    ASSERT_EQ(w.currentPage(), w.listPage());
  }
  static QStringList codes(tevqKesaListView *lv) {
    QStringList c;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) c << lv->topLevelItem(i)->text(0);
    return c;
  }
};

TEST_F(AngttSearch, NameSearchIgnoresCaseAndUmlautCase) {
  useThreeAngtt();
  tevqKesaAngttSearchWizard w(&kesa);
  ASSERT_TRUE(w.isConstructed());
  struct {
    QString text;
    QStringList want;
  } cases[] = {
      {QStringLiteral("buchhaltung"), {QStringLiteral("72213")}},
      {QStringLiteral("BÜRO"), {QStringLiteral("71402")}},
      {QStringLiteral("büro"), {QStringLiteral("71402")}},
      // sorted by name: Buchhaltung, Büro, Softwareentwicklung
      {QStringLiteral("Berufe"),
       {QStringLiteral("72213"), QStringLiteral("71402"), QStringLiteral("43104")}},
  };
  for (const auto &c : cases) {
    searchName(w, c.text);
    EXPECT_EQ(codes(w.listPage()->textView()), c.want) << c.text.toStdString();
    EXPECT_TRUE(w.finishButton()->isEnabled());
    QString code;
    w.getSelected(&code);
    EXPECT_EQ(code, c.want.first());
  }
  // Taking the row closes the wizard with its code.
  ke_click_button(w.finishButton());
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(AngttSearch, NoMatchGivesAnEmptyListThatCannotBeTaken) {
  useThreeAngtt();
  tevqKesaAngttSearchWizard w(&kesa);
  searchName(w, QStringLiteral("Zahnarzt"));
  EXPECT_EQ(w.listPage()->textView()->topLevelItemCount(), 0);
  EXPECT_FALSE(w.finishButton()->isEnabled());
  w.setResult(-1);
  // F4 and a click on the greyed button take nothing.
  ke_press_key(&w, Qt::Key_F4);
  QTest::mouseClick(w.finishButton(), Qt::LeftButton);
  EXPECT_EQ(w.result(), -1);
  EXPECT_TRUE(w.isVisible());
}

TEST_F(AngttSearch, WholeListIsBuiltOncePerWizard) {
  useThreeAngtt();
  tevqKesaAngttSearchWizard w(&kesa);
  for (int round = 0; round < 2; ++round) {
    w.restart();
    if (!w.isVisible()) ASSERT_TRUE(ke_to_front(&w));
    ke_click_button(w.selectPage()->allButton());
    EXPECT_TRUE(w.nextButton()->isEnabled());
    EXPECT_FALSE(w.selectPage()->textField()->isEnabled());
    ke_click_button(w.nextButton());
    EXPECT_TRUE(w.listPage()->allView()->isVisibleTo(w.listPage()));
    EXPECT_FALSE(w.listPage()->textView()->isVisibleTo(w.listPage()));
    EXPECT_EQ(w.listPage()->allView()->topLevelItemCount(), 3);
    EXPECT_TRUE(w.finishButton()->isEnabled());
  }
  EXPECT_EQ(w.listPage()->allViewBuilds(), 1);
}

TEST_F(AngttSearch, WeiterFromThreeCharactersAlsoWhenShownAgain) {
  useThreeAngtt();
  tevqKesaAngttSearchWizard w(&kesa);
  w.restart();
  ASSERT_TRUE(ke_to_front(&w));
  EXPECT_FALSE(w.backButton()->isVisible());
  tevqKesaLineEdit *field = w.selectPage()->textField();
  ke_type_into(field, QStringLiteral("Be"));
  EXPECT_FALSE(w.nextButton()->isEnabled());
  ke_person_type(QStringLiteral("r"));
  EXPECT_TRUE(w.nextButton()->isEnabled());
  ke_click_button(w.nextButton());
  ke_click_button(w.backButton());
  ASSERT_EQ(w.currentPage(), w.selectPage());
  EXPECT_TRUE(w.nextButton()->isEnabled());
  // Return in the text field goes on as "Weiter" does.
  QTest::mouseClick(field, Qt::LeftButton);
  ke_person_type(QString(), Qt::Key_Return);
  EXPECT_EQ(w.currentPage(), w.listPage());
  // A fresh start empties the text again.
  w.restart();
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_FALSE(w.nextButton()->isEnabled());
}

TEST_F(AngttSearch, SearchFieldMovesTheSelectionAndReturnTakesTheRow) {
  useThreeAngtt();
  tevqKesaAngttSearchWizard w(&kesa);
  searchName(w, QStringLiteral("Berufe"));
  tevqKesaLineEdit *field = w.listPage()->searchField();
  ke_type_into(field, QStringLiteral("soft"));
  QString code;
  w.getSelected(&code);
  EXPECT_EQ(code, QStringLiteral("43104"));
  ke_type_into(field, QStringLiteral("nirgends"));
  EXPECT_FALSE(w.finishButton()->isEnabled());
  ke_type_into(field, QStringLiteral("7221"));
  w.getSelected(&code);
  EXPECT_EQ(code, QStringLiteral("72213"));
  ke_person_type(QString(), Qt::Key_Up);
  w.getSelected(&code);
  EXPECT_EQ(code, QStringLiteral("72213"));  // already the first row
  ke_person_type(QString(), Qt::Key_Down);
  w.getSelected(&code);
  EXPECT_EQ(code, QStringLiteral("71402"));
  ke_person_type(QString(), Qt::Key_Return);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(AngttSearch, MissingFileIsReportedAndTriedAgain) {
  KeErrMessages errors(ke_gui_app());
  tevqKesaAngttSearchWizard w(&kesa);
  searchName(w, QStringLiteral("Berufe"));
  EXPECT_EQ(w.listPage()->textView()->topLevelItemCount(), 0);
  EXPECT_FALSE(w.finishButton()->isEnabled());
  ASSERT_EQ(errors.texts.size(), 1u);
  EXPECT_NE(errors.texts[0].find("ldAngTT() fails"), std::string::npos) << errors.texts[0];
  EXPECT_EQ(globals.globals()->angtt, nullptr);

  useThreeAngtt();
  ke_click_button(w.backButton());
  ke_click_button(w.nextButton());
  EXPECT_EQ(w.listPage()->textView()->topLevelItemCount(), 3);
  EXPECT_EQ(errors.texts.size(), 1u);
}

TEST_F(AngttSearch, BrokenFileAndEntriesWithoutKeyOrName) {
  {
    KeErrMessages errors(ke_gui_app());
    std::ofstream(angttPath()) << "<TEV_XML2_MAIN><E_LIST><E><K>1</K>";
    tevqKesaAngttSearchWizard w(&kesa);
    searchName(w, QStringLiteral("Berufe"));
    EXPECT_EQ(w.listPage()->textView()->topLevelItemCount(), 0);
    EXPECT_EQ(errors.texts.size(), 1u);
  }
  writeAngtt({{"11111", "Berufe ohne Namen"}, {"22222", nullptr}, {nullptr, "Berufe ohne Schlüssel"},
              {"33333", "Berufe mit \xC4rger"}});
  tevqKesaAngttSearchWizard w(&kesa);
  searchName(w, QStringLiteral("BERUFE"));
  EXPECT_EQ(codes(w.listPage()->textView()), QStringList({QStringLiteral("33333"), QStringLiteral("11111")}));
  EXPECT_NE(shownTexts().find("2 Einträge ohne Schlüssel oder Bezeichnung"), std::string::npos)
      << shownTexts();
  // Told once: the table stays loaded for the next search.
  searchName(w, QStringLiteral("ärger"));
  EXPECT_EQ(codes(w.listPage()->textView()), QStringList({QStringLiteral("33333")}));
  EXPECT_EQ(answers.shown().size(), 1u);
}

// A job title is not an occupational group's name: the search for "Bäcker"
// finds nothing, and the list page says so and what the search looks at
// instead of showing a bare empty list; a search that finds something says
// how much.
TEST_F(AngttSearch, AJobTitleFindsNothingAndThePageSaysWhy) {
  useThreeAngtt();
  tevqKesaAngttSearchWizard w(&kesa);
  auto shown = [&w](const QString &text) {
    for (QLabel *l : w.listPage()->findChildren<QLabel *>())
      if (l->isVisible() && l->text().contains(text)) return true;
    return false;
  };
  searchName(w, QStringLiteral("Bäcker"));
  EXPECT_EQ(w.listPage()->textView()->topLevelItemCount(), 0);
  EXPECT_TRUE(shown(QStringLiteral("keine Tätigkeit gefunden")));
  EXPECT_TRUE(shown(QStringLiteral("Berufsgruppen")));
  EXPECT_FALSE(w.finishButton()->isEnabled());
  ke_click_button(w.backButton());
  searchName(w, QStringLiteral("Berufe"));
  EXPECT_FALSE(shown(QStringLiteral("keine Tätigkeit gefunden")));
  EXPECT_TRUE(shown(QStringLiteral("3 Tätigkeiten gefunden")));
  // The list page's own search says the same of its text.
  ke_type_into(w.listPage()->searchField(), QStringLiteral("nirgends"));
  EXPECT_TRUE(shown(QStringLiteral("keine Tätigkeit gefunden")));
  ke_type_into(w.listPage()->searchField(), QStringLiteral("buch"));
  EXPECT_TRUE(shown(QStringLiteral("1 Tätigkeit gefunden")));
}

// After a name search that found nothing, a new word typed into the list
// page's search field and Return search the names for it (no way back to the
// first page needed); Return then takes the row found.
TEST_F(AngttSearch, ANewWordAfterAMissIsSearchedOnReturn) {
  useThreeAngtt();
  tevqKesaAngttSearchWizard w(&kesa);
  auto shown = [&w](const QString &text) {
    for (QLabel *l : w.listPage()->findChildren<QLabel *>())
      if (l->isVisible() && l->text().contains(text)) return true;
    return false;
  };
  searchName(w, QStringLiteral("Bäcker"));
  ASSERT_EQ(w.listPage()->textView()->topLevelItemCount(), 0);
  const struct {
    const char *typed;
    QStringList want;
    const char *hint;
  } cases[] = {
      {"zahnarzt", {}, "keine Tätigkeit gefunden"},
      {"buchhaltung", {QStringLiteral("72213")}, "1 Tätigkeit gefunden"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(ke_type_into(w.listPage()->searchField(), c.typed));
    ke_person_type(QString(), Qt::Key_Return);
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(codes(w.listPage()->textView()), c.want);
    EXPECT_TRUE(shown(QString::fromLatin1(c.hint)));
    EXPECT_EQ(w.finishButton()->isEnabled(), !c.want.isEmpty());
  }
  ke_person_type(QString(), Qt::Key_Return);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  QString got;
  w.getSelected(&got);
  EXPECT_EQ(got, QStringLiteral("72213"));
}

// In the whole list (and in the list of a name search) one click on a row
// chooses it: "Übernehmen" is enabled, also after a search of the page that
// found nothing, and takes the row clicked.
TEST_F(AngttSearch, OneClickOnARowEnablesUebernehmen) {
  useThreeAngtt();
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole list" : "name search");
    tevqKesaAngttSearchWizard w(&kesa);
    if (whole) {
      w.restart();
      ASSERT_TRUE(ke_to_front(&w));
      ke_click_button(w.selectPage()->allButton());
      ke_click_button(w.nextButton());
    } else {
      searchName(w, QStringLiteral("Berufe"));
    }
    tevqKesaListView *lv = w.listPage()->currentView();
    ASSERT_EQ(lv->topLevelItemCount(), 3);
    ke_type_into(w.listPage()->searchField(), QStringLiteral("nirgends"));
    EXPECT_FALSE(w.finishButton()->isEnabled());
    QTreeWidgetItem *aimed = lv->topLevelItem(1);
    const QString code = aimed->text(0);
    ASSERT_TRUE(ke_click_row(lv, lv->indexFromItem(aimed)));
    EXPECT_TRUE(w.finishButton()->isEnabled());
    ke_click_button(w.finishButton());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    QString got;
    w.getSelected(&got);
    EXPECT_EQ(got, code);
  }
}

}  // namespace
