// The activity-key dialog: stored parts shown in the boxes, a stored part 2
// of the wrong length, a digit unknown to its box, the padded activity code,
// "Übernehmen" only when complete, the read-only period, and the code taken
// from the search wizard.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>

#include <fstream>

#include "../../tests/ke_person_actions.h"
#include "ke_angtt_fixture.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevqKesaPersSelect.h"
#include "tevqKesaListView.h"
#include "tevqKesaSpool.h"
#include "tevqKesaAngtt.h"
#include "tevqKesaAngttSearchWizard.h"
#include "tevqKesaAngttSearchWizardList.h"
#include "tevqKesaAngttSearchWizardSelect.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"

namespace {

// Adds two helpers to the shared fixture: one sends a shortcut key only after proving that the
// dialog itself owns it, the other condenses the four boxes into one string, so that a whole state
// is compared in a single expectation.
class AngttDialog : public KeAngttTest {
 protected:
  // Presses a key of the dialog's own accelerators in the shown dialog.
  static void pressKey(QWidget *dlg, int key) {
    bool found = false;
    // findChildren() also returns shortcuts of nested widgets; the parent comparison counts only
    // those that hang directly on the dialog.
    for (QShortcut *s : dlg->findChildren<QShortcut *>())
      if (s->key() == QKeySequence(key) && s->parent() == dlg) found = true;
    // A failed ASSERT leaves this helper but not the calling test: no key is sent, and the test
    // goes on to its own expectations.
    ASSERT_TRUE(found) << "no shortcut " << key;
    ASSERT_TRUE(ke_to_front(dlg));
    ke_press_key(dlg, Qt::Key(key));
  }
  // Takes the first character of each current text in the digit order of key part 2. An empty
  // entry adds only its separator, so "4111" gives "4|1|1|1|" and four empty boxes give "||||".
  static QString boxes(tevqKesaAngtt &d) {
    QString s;
    for (tevqKesaComboBox *c : {d.schoolBox(), d.trainingBox(), d.agencyBox(), d.contractBox()})
      s += c->currentText().left(1) + QLatin1Char('|');
    return s;
  }
};

TEST_F(AngttDialog, StoredPartsFillTheFields) {
  tevqKesaAngtt d(&kesa);
  ASSERT_TRUE(d.isConstructed());
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Tätigkeitsschlüssel"));
  struct {
    const char *tt2;
    const char *boxes;
    const char *out;
  } cases[] = {
      {"4111", "4|1|1|1|", "4111"},
      {"9624", "9|6|2|4|", "9624"},
      {"411", "||||", "????"},     // not four characters: boxes stay empty
      {"41111", "||||", "????"},
      {"", "||||", "????"},
  };
  // One dialog serves all rows, so set() must also clear what the row before left: "411" comes
  // after the filled "9624" and must still end with empty boxes.
  for (const auto &c : cases) {
    ASSERT_EQ(d.set(7, QStringLiteral("43104"), QString::fromLatin1(c.tt2)), 0);
    EXPECT_EQ(boxes(d), QString::fromLatin1(c.boxes)) << c.tt2;
    QString tt1, tt2;
    ASSERT_EQ(d.getSelected(&tt1, &tt2), 0);
    EXPECT_EQ(tt1, QStringLiteral("43104"));
    EXPECT_EQ(tt2, QString::fromLatin1(c.out)) << c.tt2;
    // Looking at the first character is enough here, because in these rows the boxes are either
    // all filled or all empty.
    EXPECT_EQ(d.okButton()->isEnabled(), c.out[0] != '?') << c.tt2;
  }
  EXPECT_EQ(d.mode(), 7);
  ASSERT_EQ(d.set(0, QString(), QStringLiteral("4111")), 0);
  QString tt1;
  // Either output pointer may be null when the caller wants only the other part. A null code
  // handed to set() must come back null, which is stricter than empty.
  d.getSelected(&tt1, nullptr);
  EXPECT_TRUE(tt1.isNull());
}

TEST_F(AngttDialog, UnknownDigitIsAddedToItsBoxOnlyForThatUse) {
  tevqKesaAngtt d(&kesa);
  // The count is taken before the first set(), so it holds the box's regular entries only. "7111"
  // raises it by one for the 7.
  const int items = d.schoolBox()->count();
  ASSERT_EQ(d.set(0, QStringLiteral("43104"), QStringLiteral("7111")), 0);
  EXPECT_EQ(d.schoolBox()->count(), items + 1);
  EXPECT_TRUE(d.schoolBox()->currentText().startsWith(QLatin1Char('7')));
  QString tt2;
  d.getSelected(nullptr, &tt2);
  EXPECT_EQ(tt2, QStringLiteral("7111"));
  // A known digit must remove the entry added for the 7. Without that, foreign digits would pile
  // up in a dialog that is used repeatedly.
  ASSERT_EQ(d.set(0, QStringLiteral("43104"), QStringLiteral("4111")), 0);
  EXPECT_EQ(d.schoolBox()->count(), items);
}

TEST_F(AngttDialog, ShortCodeIsPaddedWhenTaken) {
  tevqKesaAngtt d(&kesa);
  ASSERT_EQ(d.set(0, QString(), QStringLiteral("4111")), 0);
  ASSERT_TRUE(ke_to_front(&d));
  // The typed characters go to the widget with the focus, and selecting everything first makes
  // them replace the content instead of extending it.
  d.activityField()->setFocus();
  d.activityField()->selectAll();
  ke_person_type(QStringLiteral("123"));
  // Three digits already enable the button; the zeros are added when the code is taken, so "123"
  // is read back as "00123", and no message is shown for it.
  EXPECT_TRUE(d.okButton()->isEnabled());
  ke_person_click(&d, QStringLiteral("Übernehmen"));
  EXPECT_EQ(d.result(), QDialog::Accepted);
  QString tt1, tt2;
  ASSERT_EQ(d.getSelected(&tt1, &tt2), 0);
  EXPECT_EQ(tt1, QStringLiteral("00123"));
  EXPECT_EQ(tt2, QStringLiteral("4111"));
  EXPECT_TRUE(answers.shown().empty());
}

TEST_F(AngttDialog, IncompleteKeyCannotBeTaken) {
  tevqKesaAngtt d(&kesa);
  ASSERT_EQ(d.set(0, QStringLiteral("43104"), QStringLiteral("4111")), 0);
  EXPECT_TRUE(d.okButton()->isEnabled());
  ASSERT_TRUE(ke_to_front(&d));
  ke_choose_in_combo(d.contractBox(), 0);  // the empty entry
  EXPECT_FALSE(d.okButton()->isEnabled());
  // -1 is neither Rejected (0) nor Accepted (1), so finding it unchanged after the key proves that
  // the dialog was not closed.
  d.setResult(-1);
  // The shortcut still reaches the check while the button is disabled: it shows one message and
  // leaves the dialog open.
  pressKey(&d, Qt::Key_F4);
  EXPECT_EQ(d.result(), -1);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_NE(shownTexts().find("Bitte tragen Sie alle Angaben ein."), std::string::npos)
      << shownTexts();
  // The code missing counts the same.
  ke_choose_in_combo(d.contractBox(), 1);
  EXPECT_TRUE(d.okButton()->isEnabled());
  // The contract box is filled again at this point, so deleting the selected code with one
  // Backspace leaves the code as the only gap.
  d.activityField()->setFocus();
  d.activityField()->selectAll();
  ke_person_type(QString(), Qt::Key_Backspace);
  EXPECT_FALSE(d.okButton()->isEnabled());
  // F12 leaves without taking anything.
  pressKey(&d, Qt::Key_F12);
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(AngttDialog, ReadOnlyPeriodOnlyCloses) {
  kesa.setReadOnly(true);
  tevqKesaAngtt d(&kesa);
  ASSERT_EQ(d.set(0, QString(), QString()), 0);
  // isHidden() is asked because the dialog has not been shown yet: isVisible() would be false for
  // every child, whether hidden on purpose or not.
  EXPECT_TRUE(d.cancelButton()->isHidden());
  EXPECT_EQ(d.okButton()->text(), QStringLiteral("Schließen"));
  // Both key parts are empty, yet the button is enabled, since in a read-only period it only
  // closes and completeness does not matter.
  EXPECT_TRUE(d.okButton()->isEnabled());
  for (QWidget *w : std::initializer_list<QWidget *>{d.activityField(), d.schoolBox(),
                                                     d.contractBox(), d.searchButton(),
                                                     d.copyButton()})
    EXPECT_FALSE(ke_can_change(w)) << w->objectName().toStdString();
  // F4 takes the key in a changeable period; here it must end in Rejected just as F12 does, so
  // that a caller never sees a read-only dialog as accepted.
  for (int key : {Qt::Key_F4, Qt::Key_F12}) {
    d.setResult(-1);
    pressKey(&d, key);
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  d.setResult(-1);
  ASSERT_TRUE(ke_to_front(&d));
  ke_person_click(&d, QStringLiteral("Schließen"));
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_TRUE(answers.shown().empty());
  // The same dialog in a changeable period takes input again.
  kesa.setReadOnly(false);
  // The dialog object is the same one, so set() has to work out the read-only state anew; settling
  // it in the constructor alone would leave the fields locked.
  ASSERT_EQ(d.set(0, QString(), QString()), 0);
  EXPECT_FALSE(d.cancelButton()->isHidden());
  EXPECT_TRUE(d.activityField()->isEnabled());
  EXPECT_EQ(d.okButton()->text(), QStringLiteral("Übernehmen"));
}

TEST_F(AngttDialog, SearchSetsTheChosenCode) {
  useThreeAngtt();
  tevqKesaAngtt d(&kesa);
  ASSERT_EQ(d.set(0, QString(), QStringLiteral("4111")), 0);
  // \xDC is "Ü" in Latin-1, matching the fromLatin1() below; the escape ends at the R because that
  // is no hex digit. The rows find 72213 and then 71402.
  for (const char *text : {"buchhaltung", "B\xDCRO"}) {
    // The script has to be in place before the click, because the wizard runs inside it. A dialog
    // of another type is answered with 0, which is Rejected.
    answers.run([text](QDialog *dlg) {
      auto *w = qobject_cast<tevqKesaAngttSearchWizard *>(dlg);
      if (!w) return 0;
      w->selectPage()->textField()->setText(QString::fromLatin1(text));
      // click() does nothing on a disabled button, so this step also depends on the text being
      // long enough to enable it.
      w->nextButton()->click();
      w->finishButton()->click();
      return w->result();
    });
    d.searchButton()->click();
  }
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[0].title, QStringLiteral("Tätigkeit ermitteln"));
  QString tt1;
  d.getSelected(&tt1, nullptr);
  // The second search replaces the code set by the first, so the result is that of the last wizard
  // run.
  EXPECT_EQ(tt1, QStringLiteral("71402"));
  EXPECT_TRUE(d.okButton()->isEnabled());
  // One wizard for the dialog's lifetime.
  EXPECT_EQ(d.findChildren<tevqKesaAngttSearchWizard *>().size(), 1);
  // A cancelled search leaves the code alone.
  answers.answer(QDialog::Rejected);
  d.searchButton()->click();
  d.getSelected(&tt1, nullptr);
  EXPECT_EQ(tt1, QStringLiteral("71402"));
}

TEST_F(AngttDialog, CopyTakesTheCodeOfTheChosenEmployee) {
  tevqKesaAngtt d(&kesa);
  ASSERT_EQ(d.set(5, QStringLiteral("43104"), QStringLiteral("4111")), 0);
  int seenMode = -1;
  // The chooser is static and thus shared by all dialogs. This one holds a reference to the local
  // seenMode, so it must be replaced before the test ends.
  tevqKesaAngtt::setPersChooser([&seenMode](QWidget *, tevqKesaIf *, int mode, std::string *out) {
    seenMode = mode;
    *out = "72213";
    return true;
  });
  d.copyButton()->click();
  // The number given to set() as the mode is handed on to the chooser unchanged.
  EXPECT_EQ(seenMode, 5);
  QString tt1;
  d.getSelected(&tt1, nullptr);
  EXPECT_EQ(tt1, QStringLiteral("72213"));
  // An employee without a code, or no choice, changes nothing.
  tevqKesaAngtt::setPersChooser([](QWidget *, tevqKesaIf *, int, std::string *out) {
    // Returning true with an empty string means that somebody was chosen who has no code; the
    // dialog must not overwrite 72213 with it.
    out->clear();
    return true;
  });
  d.copyButton()->click();
  d.getSelected(&tt1, nullptr);
  EXPECT_EQ(tt1, QStringLiteral("72213"));
  // A null function brings back the default chooser, which opens a real dialog. The two lambdas
  // opened none, hence the single dialog counted at the end.
  tevqKesaAngtt::setPersChooser(nullptr);
  d.copyButton()->click();
  d.getSelected(&tt1, nullptr);
  EXPECT_EQ(tt1, QStringLiteral("72213"));
  EXPECT_EQ(answers.shown().size(), 1u);  // the default chooser, closed unchosen
}

TEST_F(AngttDialog, DefaultChooserOffersTheCompanysEmployeesWithACode) {
  // Company, year and month must be the ones passed to writePeriod() below, since the default
  // chooser offers the employees of the current period.
  kesa.setCurrent(100, 2025, 2);
  globals.addCompanyKey(100, "Muster GmbH");
  KeFixtureCompany company(100, "Muster GmbH");
  ke_xml_set_text(&company.addEmployee(1, "Albers", "Anna")->ang_tt1_2010, "43104");
  company.addEmployee(2, "Berg", "Bodo");
  l_xml2_el_personal *left = company.addEmployee(3, "Clausen", "Cora");
  // This employee has a code as well, so only the deletion mark can be the reason for leaving the
  // row out.
  ke_xml_set_text(&left->ang_tt1_2010, "71402");
  ke_xml_set_text(&left->is_del, "1");
  KeFixtureStack st;
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 2, st), 0) << st.text();

  tevqKesaAngtt d(&kesa);
  ASSERT_EQ(d.set(0, QString(), QStringLiteral("4111")), 0);
  tevqKesaAngtt::setPersChooser(nullptr);
  // -1 tells a script that never reached the list from a list that was empty.
  int rows = -1;
  answers.run([&rows](QDialog *dlg) {
    auto *sel = qobject_cast<tevqKesaPersSelect *>(dlg);
    if (!sel) return int(QDialog::Rejected);
    QCoreApplication::processEvents();  // the list is filled once shown
    rows = sel->listView()->topLevelItemCount();
    if (rows > 0) sel->listView()->setCurrentItem(sel->listView()->topLevelItem(0));
    // The selection was set by code, so the buttons are brought in line with it before the click;
    // a disabled button would ignore the click.
    sel->syncButtons();
    sel->takeButton()->click();
    return sel->result();
  });
  d.copyButton()->click();
  EXPECT_EQ(rows, 1);  // neither the employee without a code nor the deleted one
  QString tt1;
  d.getSelected(&tt1, nullptr);
  EXPECT_EQ(tt1, QStringLiteral("43104"));
}

// The chooser leaves out the employee whose key is edited (the number the
// social-insurance page hands over), not the one the employee window shows:
// the new-employee wizard edits another employee than the window's.
TEST_F(AngttDialog, DefaultChooserLeavesOutTheEmployeeBeingEdited) {
  kesa.setCurrent(100, 2025, 2);
  globals.addCompanyKey(100, "Muster GmbH");
  KeFixtureCompany company(100, "Muster GmbH");
  ke_xml_set_text(&company.addEmployee(1, "Albers", "Anna")->ang_tt1_2010, "43104");
  ke_xml_set_text(&company.addEmployee(2, "Berg", "Bodo")->ang_tt1_2010, "71402");
  KeFixtureStack st;
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 2, st), 0) << st.text();
  // The window shows employee 1 while set() names employee 2 as the one edited. Both have a code,
  // so the row left over tells which number the chooser went by.
  kesa.setCurrentPnr(1);

  tevqKesaAngtt d(&kesa);
  ASSERT_EQ(d.set(2, QString(), QStringLiteral("4111")), 0);
  tevqKesaAngtt::setPersChooser(nullptr);
  QStringList offered;
  answers.run([&offered](QDialog *dlg) {
    auto *sel = qobject_cast<tevqKesaPersSelect *>(dlg);
    if (!sel) return int(QDialog::Rejected);
    QCoreApplication::processEvents();  // the list is filled once shown
    for (int i = 0; i < sel->listView()->topLevelItemCount(); ++i)
      offered << sel->listView()->topLevelItem(i)->text(0);
    return int(QDialog::Rejected);
  });
  d.copyButton()->click();
  // Stops the test here when the list is empty, as offered[0] would then be out of range.
  ASSERT_EQ(offered.size(), 1) << offered.join(QLatin1Char(' ')).toStdString();
  // Compared as a number, so leading zeros or spaces in the displayed text make no difference.
  EXPECT_EQ(offered[0].toInt(), 1);
}

}  // namespace
