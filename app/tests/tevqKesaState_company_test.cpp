// The company commands of the main window with the real company windows:
// a new company through the wizard, the change of company through the
// chooser, the company window opened by a check message, and the renames of
// company number and period through their dialogs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include <memory>
#include <string>

#include "ke_app_env.h"
#include "ke_err_messages.h"
#include "ke_gui_app.h"
#include "ke_k_nav.h"
#include "ke_scripted_answers.h"
#include "ke_start_params.h"
#include "ke_xml_firma.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqKesaFirma.h"
#include "tevqKesaFirmaChange.h"
#include "tevqKesaFirmaNew.h"
#include "tevqKesaFirmaPage.h"
#include "tevqKesaFknRename.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevqKesaZrRename.h"

namespace {

// Each test starts on a fresh sample directory with a logged-in state on company 100 in January
// 2025. The tests queue their replies first and then call the command, because its windows are
// answered while that call runs; afterwards they compare period().
class CompanyCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    app->setEstack(wd_err_anchor(), false);
    ASSERT_TRUE(env.writeSample());  // the README's sample: company 100 in 01/2025
    s = ke_app_logged_in_state(env, ke_start_params());
    ASSERT_EQ(s->chooseStartPeriod(), 0);
    ASSERT_EQ(s->currentFkn(), 100);
    s->syncCurrent(true);  // as the start-up does: the company record is loaded
    ASSERT_NE(s->currentFirma(), nullptr);
    // Errors left over from the setup are dropped, so that a test begins with a clear anchor.
    tev_err_clear(wd_err_anchor());
  }
  void TearDown() override { tev_err_clear(wd_err_anchor()); }
  // Numbers are joined without padding: company 100 in January 2025 reads "100:2025/1", so
  // expected strings must not say "01".
  std::string period() const {
    return std::to_string(s->currentFkn()) + ":" + std::to_string(s->currentYear()) + "/" +
           std::to_string(s->currentMo());
  }
  // An umlaut becomes a single Latin-1 byte here, so a UTF-8 search text with umlauts would not be
  // found in the result. The text searched for below is plain ASCII.
  static std::string texts(const KeScriptedAnswers &a) {
    std::string all;
    for (const auto &b : a.shown()) all += b.text.toLatin1().toStdString() + "\n";
    return all;
  }

  tevQApplication *app = ke_gui_app();
  KeErrMessages shown{app};
  KeAppEnv env;
  // Declared last and therefore destroyed first, while env and shown still exist.
  std::unique_ptr<tevqKesaState> s;
};

TEST_F(CompanyCommands, NewCompanyThenTheChooserSwitchesBack) {
  {
    // The block ends this set of answers before the second one is created further down.
    KeScriptedAnswers answers;
    answers.press(QStringLiteral("Ja, fortsetzen"));
    answers.run([](QDialog *d) {
      auto *w = qobject_cast<tevqKesaFirmaNew *>(d);
      EXPECT_NE(w, nullptr);
      // EXPECT_NE does not leave the lambda, so this check keeps a wrong dialog type from being
      // dereferenced. ASSERT_NE would not compile here, since it returns no value from a lambda
      // that returns int.
      if (!w) return 0;
      w->field(":le_fkn")->setVal("4711");
      w->field(":le_firma")->setVal("Beispiel Bau GmbH");
      w->field(":le_btnr")->setVal("12345676");
      w->field(":le_str")->setVal("Wilhelmstr. 1");
      w->field(":le_plz")->setVal("89073");
      w->field(":le_ort")->setVal("Ulm");
      w->field(":le_bula")->setVal("Baden-Württemberg");
      w->field(":le_mo")->setVal("03");
      w->field(":le_year")->setVal("2025");
      w->accept();
      return w->result();
    });
    s->on_new_firma();
    EXPECT_EQ(answers.pending(), 0u) << texts(answers);
  }
  // The new company is current straight away, and the month entered as "03" comes back as 3.
  EXPECT_EQ(period(), "4711:2025/3");
  ASSERT_NE(s->currentFirma(), nullptr);
  EXPECT_STREQ(s->currentFirma()->firma, "Beispiel Bau GmbH");

  KeScriptedAnswers answers;
  answers.run([](QDialog *d) {
    auto *c = qobject_cast<tevqKesaFirmaChange *>(d);
    EXPECT_NE(c, nullptr);
    if (!c) return 0;
    EXPECT_TRUE(c->select(100));
    c->accept();
    return c->result();
  });
  answers.answer(0);  // the information on the change
  s->on_select_firma();
  EXPECT_EQ(period(), "100:2025/1");
  // The message pads the company number to six digits, unlike period().
  EXPECT_NE(texts(answers).find("Es wurde zur Firma '000100 Muster GmbH' gewechselt."),
            std::string::npos)
      << texts(answers);
}

TEST_F(CompanyCommands, CancelledNewCompanyKeepsTheCurrentOne) {
  KeScriptedAnswers answers;
  // The question is confirmed, then 0, which is QDialog::Rejected, leaves the wizard.
  answers.press(QStringLiteral("Ja, fortsetzen")).answer(0);
  s->on_new_firma();
  EXPECT_EQ(period(), "100:2025/1");
  ASSERT_NE(s->currentFirma(), nullptr);
}

TEST_F(CompanyCommands, CheckMessageOpensTheCompanyWindowOnItsField) {
  // The custom deleter frees the path even when the ASSERT below ends the test early.
  std::unique_ptr<tevqKesaKNav, void (*)(tevqKesaKNav *)> path(href2KNav("FIRMA>ADR>ORT", nullptr),
                                                               tevqKesaKNavFree);
  tevqKesaKNav *p = path.get();
  s->navigateTo(p);
  auto *w = qobject_cast<tevqKesaFirma *>(s->firmaWindow());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(p->taker, w->fieldPage("firma_allg"));
  EXPECT_EQ(w->currentPage(), w->fieldPage("firma_allg"));
  // field() takes the element first and its parent second, the reverse of their order in
  // "FIRMA>ADR>ORT".
  EXPECT_EQ(w->focusWidget(), w->fieldPage("firma_allg")->field("ORT", "ADR"));
  // Closing it tells the main window.
  w->close();
  // Queued events are handled before the state is asked whether it still knows the window.
  QApplication::processEvents();
  EXPECT_EQ(s->firmaWindow(), nullptr);
}

TEST_F(CompanyCommands, RenamesGoThroughTheirDialogs) {
  {
    KeScriptedAnswers answers;
    answers.run([](QDialog *d) {
      auto *r = qobject_cast<tevqKesaFknRename *>(d);
      EXPECT_NE(r, nullptr);
      if (!r) return 0;
      r->field()->setVal("100");  // the number it has: refused
      r->accept();
      // A refused accept() leaves the result at 0, so the same dialog can be filled again with
      // 124.
      EXPECT_EQ(r->result(), 0);
      r->field()->setVal("124");
      r->accept();
      return r->result();
    });
    // Used up while the lambda above is still running, since the refusal appears before 124 is
    // entered.
    answers.answer(0);  // the refusal
    answers.answer(0);  // the information on the rename
    s->on_fkn_rename();
    EXPECT_EQ(answers.pending(), 0u) << texts(answers);
  }
  EXPECT_EQ(period(), "124:2025/1");
  EXPECT_TRUE(s->spool()->exists(124, 2025, 1));
  EXPECT_FALSE(s->spool()->exists(100, 0, 0));

  KeScriptedAnswers answers;
  answers.run([](QDialog *d) {
    auto *r = qobject_cast<tevqKesaZrRename *>(d);
    EXPECT_NE(r, nullptr);
    if (!r) return 0;
    // Only the month is entered; the year stays, so 2025/1 becomes 2025/2.
    r->monthField()->setVal("02");
    r->accept();
    return r->result();
  });
  answers.answer(0);
  s->on_zr_rename();
  EXPECT_EQ(period(), "124:2025/2");
  EXPECT_TRUE(s->spool()->exists(124, 2025, 2));
}

}  // namespace
