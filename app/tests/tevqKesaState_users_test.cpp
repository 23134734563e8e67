// Users as the administrator makes them: "Einstellungen", page "Benutzer",
// a new user with restricted access to one of two companies, who then logs
// in through the login dialog and is offered only that company.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "globals.h"
#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_sample.h"
#include "ke_scripted_answers.h"
#include "ke_start_params.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaConfig.h"
#include "tevqKesaConfigUser.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaLogin.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaState.h"
#include "tevqKesaUser.h"
#include "tevqKesaUserAccess.h"

namespace {

// Follows a restricted user from the settings page to that user's own login, with two states
// working one after the other on the same data directory. The first state belongs to the
// administrator, whose input into the nested dialogs is queued as scripted answers. The second is
// built afresh by usersTestStart() and can know the new user only from what was stored. Errors
// collect on the stack owned here, and its joined text is added to failed checks.
struct UsersStack {
  tev_el_estack *s = tev_err_new();
  ~UsersStack() { tev_err_free(s); }
  std::string text() const {
    // The joined text may be null, which becomes an empty string; it is copied before tev_free()
    // releases it.
    char *t = tev_err_join(s, "\n");
    std::string r = t ? t : "";
    tev_free(t);
    return r;
  }
};

std::unique_ptr<tevqKesaState> usersTestStart(const KeAppEnv &env, UsersStack &st) {
  ke_start_params p;
  p.ke_home = KeAppEnv::programDir();
  auto s = std::make_unique<tevqKesaState>(p, nullptr);
  bool missing, empty;
  QString text;
  // The EXPECT checks do not stop the function, so a state is returned even when a loading step
  // has failed.
  EXPECT_EQ(s->setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text), 0);
  EXPECT_EQ(s->loadSettings(st.s), 0) << st.text();
  EXPECT_EQ(s->loadConfig(st.s), 0) << st.text();
  EXPECT_EQ(s->loadGlobalData(st.s), 0) << st.text();
  EXPECT_EQ(s->loadUserInfo(st.s), 0) << st.text();
  return s;
}

TEST(StateUsers, AdministratorCreatesAUserWhoThenLogsIn) {
  ke_gui_app();
  KeAppEnv env;
  UsersStack st;
  {
    ke_sample_writer w(env.dataDir(), KE_REFERENCE_DIR);
    ASSERT_EQ(w.writeFolders(st.s), 0) << st.text();
    ASSERT_EQ(w.writeCompany(ke_sample_default_company(), st.s), 0) << st.text();
    ke_sample_company other{200, "Zweite AG", 2025, 1, {}};
    ASSERT_EQ(w.writeCompany(other, st.s), 0) << st.text();
    ASSERT_EQ(w.writeUser({"ke", "Administrator", "", {100, 200}}, st.s), 0) << st.text();
  }
  // As the program sets it up at start.
  tevqKesaConfigUser::install();
  tevqKesaConfigUser::setUserInfoReload([](tevqKesaIf *kesa, tev_el_estack *estack) {
    auto *state = dynamic_cast<tevqKesaState *>(kesa);
    return state ? state->loadUserInfo(estack) : 0;
  });
  {
    auto s = usersTestStart(env, st);
    tevqKesaLogin login(s.get(), s->userInfoList());
    // The administrator is the only user so far and gets in without the dialog. With the second
    // user added, the same call returns false further down.
    ASSERT_TRUE(login.tryDefault()) << st.text();
    ASSERT_EQ(s->openSpool(st.s), 0) << st.text();
    tevqKesaConfig dlg(s.get(), nullptr);
    auto *page = qobject_cast<tevqKesaConfigUser *>(dlg.registeredPage("Benutzer"));
    ASSERT_NE(page, nullptr);
    KeScriptedAnswers answers;
    answers.run([&answers](QDialog *d) {
      auto *u = qobject_cast<tevqKesaUser *>(d);
      if (!u) return 0;
      u->loginEdit()->setText(QStringLiteral("anna"));
      u->nameEdit()->setText(QStringLiteral("Anna Alt"));
      u->passwordEdit()->setText(QStringLiteral("Sommer-2025"));
      u->passwordCheckEdit()->setText(QStringLiteral("Sommer-2025"));
      // Queued from inside the running answer, because on_access_new() opens the next dialog while
      // this one is still open; its answer has to be waiting before that call.
      answers.run([](QDialog *d2) {
        auto *a = qobject_cast<tevqKesaUserAccess *>(d2);
        if (!a) return 0;
        // Two companies give three entries: company 100 is at index 1, so one other entry stands
        // before the companies.
        EXPECT_EQ(a->firmaBox()->count(), 3);
        a->firmaBox()->setCurrentIndex(1);  // 000100
        a->restrictedButton()->setChecked(true);
        a->complete();
        return a->result();
      });
      u->on_access_new();
      u->complete();
      return u->result();
    });
    page->on_new();
    EXPECT_EQ(answers.pending(), 0u);
    EXPECT_EQ(s->userInfoList().size(), 2u);
    EXPECT_EQ(page->userList()->topLevelItemCount(), 2);
    dlg.save();
  }
  // The reload function and the page are registered statically and would outlast this test, so
  // both are withdrawn for the tests that follow in the same process.
  tevqKesaConfigUser::setUserInfoReload(nullptr);
  tevqKesaConfig::registerPage("Benutzer", nullptr);

  auto s = usersTestStart(env, st);
  tevqKesaLogin login(s.get(), s->userInfoList());
  EXPECT_FALSE(login.tryDefault());
  for (int i = 0; i < login.userBox()->count(); ++i)
    if (login.userBox()->itemText(i).startsWith(QStringLiteral("anna ")))
      login.userBox()->setCurrentIndex(i);
  login.passwordField()->setText(QStringLiteral("Sommer-2025"));
  login.findChild<QPushButton *>(QStringLiteral(":pb_login"))->click();
  ASSERT_EQ(login.result(), QDialog::Accepted);
  ASSERT_STREQ(s->globals()->user->name, "anna");
  ke_xml_key_firma *f = keyringGetFirma(s->globals()->keyring, 100);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->fl_restricted, "1");
  // The access was granted for company 100 alone, so the user's key ring has no entry for 200.
  EXPECT_EQ(keyringGetFirma(s->globals()->keyring, 200), nullptr);
  ASSERT_EQ(s->openSpool(st.s), 0) << st.text();
  EXPECT_EQ(s->chooseStartPeriod(), 0);
  EXPECT_EQ(s->currentFkn(), 100);
}

}  // namespace
