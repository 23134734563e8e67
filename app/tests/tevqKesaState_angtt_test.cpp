// The main window's activity-key dialog: the proposal from the old key, the
// values written back on acceptance, the fields left alone on cancel, the
// search over the installation's activity-key file, and one dialog for the
// run.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include <memory>

#include "ke_app_env.h"
#include "ke_err_messages.h"
#include "ke_start_params.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tevQTextBrowser.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPreviewLv.h"
#include "tevqKesaSpool.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "tevQLineEdit.h"
#include "tevqKesaAngtt.h"
#include "tevqKesaAngttSearchWizard.h"
#include "tevqKesaAngttSearchWizardSelect.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaState.h"

namespace {

// Holds a bare state set to company 100, January 2025, and the two line edits that on_angtt reads
// and writes. Members are destroyed in reverse order, so the edits and the scripted answers go
// first, then the state, and last the environment it was built from.
class StateAngtt : public ::testing::Test {
 protected:
  // The application has to exist before SetUp creates the line edits, because Qt cannot construct
  // a widget without a QApplication.
  StateAngtt() { ke_gui_app(); }
  void SetUp() override {
    s = ke_app_bare_state(env);
    ASSERT_TRUE(s);
    s->setCurrent(100, 2025, 1);
    p1 = std::make_unique<tevQLineEdit>(nullptr, ":le_angtt1", tevQLineEdit::UInt);
    p2 = std::make_unique<tevQLineEdit>(nullptr, ":le_angtt2", tevQLineEdit::UInt);
  }
  KeAppEnv env;
  std::unique_ptr<tevqKesaState> s;
  KeScriptedAnswers answers;
  std::unique_ptr<tevQLineEdit> p1, p2;
};

TEST_F(StateAngtt, ProposesFromTheOldKeyAndWritesBothParts) {
  QString proposed;
  // Scripts are used in the order they are queued. This one handles the key dialog, and its click
  // on the search button opens the wizard while it is still running, so the wizard script below
  // must be queued second.
  answers.run([&proposed](QDialog *d) {
    auto *dlg = qobject_cast<tevqKesaAngtt *>(d);
    // An unexpected dialog ends with 0 and leaves proposed empty, so the comparison after the call
    // fails instead of a null pointer being used.
    if (!dlg) return 0;
    // Read before the search, since afterwards the field may hold the result of the search and no
    // longer the proposal. Null is passed for the part that is not wanted.
    dlg->getSelected(nullptr, &proposed);
    // The search over the installation's file finds the accounting entry.
    dlg->searchButton()->click();
    dlg->okButton()->click();
    return dlg->result();
  });
  answers.run([](QDialog *d) {
    auto *w = qobject_cast<tevqKesaAngttSearchWizard *>(d);
    if (!w) return 0;
    w->selectPage()->textField()->setText(QStringLiteral("buchhaltung"));
    w->nextButton()->click();
    w->finishButton()->click();
    return w->result();
  });
  // Both edits are empty here, so part 2 is proposed from the old key: "43" gives 4111. Part 1 has
  // no proposal to check and gets 72213 from the search for "buchhaltung".
  s->on_angtt(nullptr, 0, p1.get(), p2.get(), "43", 101);
  EXPECT_EQ(proposed, QStringLiteral("4111"));
  EXPECT_EQ(p1->text(), QStringLiteral("72213"));
  EXPECT_EQ(p2->text(), QStringLiteral("4111"));
  // Kept to compare with the pointer after the second call; equal pointers show that the dialog is
  // reused and not built anew.
  tevqKesaAngtt *first = s->angttDialog();
  ASSERT_NE(first, nullptr);

  // With part 2 set, it is shown as stored; a cancel changes nothing.
  p2->setText(QStringLiteral("9624"));
  answers.run([&proposed](QDialog *d) {
    auto *dlg = qobject_cast<tevqKesaAngtt *>(d);
    if (!dlg) return 0;
    dlg->getSelected(nullptr, &proposed);
    // Typed before the cancel so that a leak would show: part 1 would then read 11111 and not the
    // 72213 from the first round.
    dlg->activityField()->setText(QStringLiteral("11111"));
    dlg->cancelButton()->click();
    return dlg->result();
  });
  s->on_angtt(nullptr, 0, p1.get(), p2.get(), "43", 101);
  EXPECT_EQ(proposed, QStringLiteral("9624"));
  EXPECT_EQ(p1->text(), QStringLiteral("72213"));
  EXPECT_EQ(p2->text(), QStringLiteral("9624"));
  EXPECT_EQ(s->angttDialog(), first);
  EXPECT_EQ(answers.pending(), 0u);
}

// The sample employee as a new user meets it: the key button of the
// social-insurance page opens the dialog, which proposes digits 6 to 9 from
// the old key, the search sets the code, and both parts go back to the page;
// the fixed-wage-type page's preview shows the four columns.
TEST(StateAngttSample, KeyButtonAndPreviewOfTheSampleEmployee) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  std::unique_ptr<tevqKesaState> s = ke_app_logged_in_state(env, ke_start_params());
  KeErrMessages errors(ke_gui_app());
  s->setCurrent(100, 2025, 1);
  s->syncCurrent(true);
  ASSERT_EQ(s->currentFkn(), 100);
  tev_el_estack *st = tev_err_new();
  // The file of employee 1 in the directory of the current period. This test parses its own copy
  // of the document, which it changes in memory and frees at the end.
  const std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, s->currentZrDir());
  ke_xml_personal *doc = personalParse(path.c_str(), 100, st);
  ASSERT_NE(doc, nullptr);
  tev_err_free(st);
  l_xml2_el_personal *p = doc->personal;
  // Only the old key is set and the new second part is cleared; a stored part 2 would be shown as
  // it is and the proposal would go untested.
  ke_xml_set_text(&p->ang_tt2, "43");
  ke_xml_set_text(&p->ang_tt2_2010, nullptr);
  // pu only points into doc, so doc must outlive both blocks below. The empty braces zero the
  // fields that are not set here.
  pers_userdata pu{};
  pu.pnr = 1;
  pu.type = 0;
  pu.p = p;

  KeScriptedAnswers answers;
  {
    tevqKesaPersTab2Sub sub(nullptr, s.get());
    auto *page = new tevqKesaPersSv(&sub, s.get());
    bool fail = false;
    page->syncXML2Widgets(&pu, fail);
    ASSERT_FALSE(fail);
    QString proposed, title;
    answers.run([&](QDialog *d) {
      auto *dlg = qobject_cast<tevqKesaAngtt *>(d);
      if (!dlg) return 0;
      title = dlg->windowTitle();
      dlg->getSelected(nullptr, &proposed);
      dlg->searchButton()->click();
      dlg->okButton()->click();
      return dlg->result();
    });
    answers.run([](QDialog *d) {
      auto *w = qobject_cast<tevqKesaAngttSearchWizard *>(d);
      if (!w) return 0;
      w->selectPage()->textField()->setText(QStringLiteral("buchhaltung"));
      w->nextButton()->click();
      w->finishButton()->click();
      return w->result();
    });
    // The click runs both scripts before it returns, so title, proposed and the page's fields can
    // be checked at once.
    page->angttButton()->click();
    EXPECT_EQ(title, QStringLiteral("Tätigkeitsschlüssel"));
    EXPECT_EQ(proposed, QStringLiteral("4111"));
    auto *tt1 = qobject_cast<QLineEdit *>(page->boundWidget("ANG_TT1_2010"));
    auto *tt2 = qobject_cast<QLineEdit *>(page->boundWidget("ANG_TT2_2010"));
    ASSERT_TRUE(tt1 && tt2);
    EXPECT_EQ(tt1->text(), QStringLiteral("72213"));
    EXPECT_EQ(tt2->text(), QStringLiteral("4111"));
    // Carries the two edits back into the employee element, which shows that the values reach the
    // document and not just the widgets.
    page->syncWidgets2XML(&pu, fail);
    ASSERT_FALSE(fail);
    EXPECT_STREQ(p->ang_tt1_2010, "72213");
    EXPECT_STREQ(p->ang_tt2_2010, "4111");
  }
  {
    tevqKesaPersTab2Sub sub(nullptr, s.get());
    auto *fix = new tevqKesaPersFix(&sub, s.get());
    bool fail = false;
    fix->syncXML2Widgets(&pu, fail);
    ASSERT_FALSE(fail);
    // The preview is built from the page, so the page must be filled from pu first.
    tevqKesaPreviewLv preview(s.get(), fix);
    const QString text = preview.browser()->toPlainText();
    for (const char *piece :
         {"Fix", "Variabel", "Beträge", "Stunden", "Überstunden/Zuschläge", "100 Gehalt"})
      EXPECT_TRUE(text.contains(QString::fromLatin1(piece))) << piece << "\n"
                                                             << text.toStdString();
  }
  // The message after << is evaluated only when the check fails, so texts[0] is not touched while
  // the list is empty.
  EXPECT_TRUE(errors.texts.empty()) << errors.texts[0];
  ke_xml_personal_free(doc);
}

}  // namespace
