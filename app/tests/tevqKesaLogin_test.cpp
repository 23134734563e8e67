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
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaLogin.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace {

struct Stack {
  tev_el_estack *s = tev_err_new();
  ~Stack() { tev_err_free(s); }
  std::string text() const {
    char *t = tev_err_join(s, "\n");
    std::string r = t ? t : "";
    tev_free(t);
    return r;
  }
};

// Passwords of 17 characters and more are passphrases of the cipher.
constexpr const char *kAnnaPassword = "Sommer-Regen-2025-xyz";

class Login : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    ke_sample_writer w(env.dataDir(), KE_REFERENCE_DIR);
    ke_sample_company c = ke_sample_default_company();
    ASSERT_EQ(w.writeFolders(st.s), 0) << st.text();
    ASSERT_EQ(w.writeCompany(c, st.s), 0) << st.text();
    ke_sample_company other{200, "Zweite AG", 2025, 1, {}};
    ASSERT_EQ(w.writeCompany(other, st.s), 0) << st.text();
    ASSERT_EQ(w.writeUser({"ke", "Administrator", "", {100}}, st.s), 0) << st.text();
    if (twoUsers)
      ASSERT_EQ(w.writeUser({"anna", "Anna Muster", kAnnaPassword, {100, 200}}, st.s), 0)
          << st.text();
  }
  std::unique_ptr<tevqKesaState> start() {
    ke_start_params p;
    p.ke_home = KeAppEnv::programDir();
    auto s = std::make_unique<tevqKesaState>(p, nullptr);
    bool missing, empty;
    QString text;
    EXPECT_EQ(s->setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text), 0);
    EXPECT_EQ(s->loadSettings(st.s), 0) << st.text();
    EXPECT_EQ(s->loadConfig(st.s), 0) << st.text();
    EXPECT_EQ(s->loadGlobalData(st.s), 0) << st.text();
    EXPECT_EQ(s->loadUserInfo(st.s), 0) << st.text();
    return s;
  }
  void choose(tevqKesaLogin &dlg, const char *name) {
    for (int i = 0; i < dlg.userBox()->count(); ++i)
      if (dlg.userBox()->itemText(i).startsWith(QString::fromLatin1(name) + QLatin1Char(' ')))
        dlg.userBox()->setCurrentIndex(i);
  }
  KeAppEnv env;
  Stack st;
  bool twoUsers = true;
};

TEST_F(Login, TwoUsersAcceptTheRightPasswordOnly) {
  auto s = start();
  tevqKesaLogin dlg(s.get(), s->userInfoList());
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Anmelden"));
  // Two users outside a run mode: the dialog is needed; "ke" is preselected.
  EXPECT_FALSE(dlg.tryDefault());
  ASSERT_EQ(dlg.userBox()->count(), 2);
  EXPECT_TRUE(dlg.userBox()->currentText().startsWith(QStringLiteral("ke (")));

  choose(dlg, "anna");
  KeScriptedAnswers answers;
  answers.answer(1);
  dlg.passwordField()->setText(QStringLiteral("falsch"));
  dlg.findChild<QPushButton *>(QStringLiteral(":pb_login"))->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Falsches Kennwort!")))
      << answers.shown()[0].text.toStdString();
  EXPECT_TRUE(dlg.passwordField()->text().isEmpty());
  EXPECT_EQ(s->globals()->user, nullptr);
  EXPECT_NE(dlg.result(), QDialog::Accepted);

  dlg.passwordField()->setText(QString::fromLatin1(kAnnaPassword));
  dlg.findChild<QPushButton *>(QStringLiteral(":pb_login"))->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_NE(s->globals()->user, nullptr);
  EXPECT_STREQ(s->globals()->user->name, "anna");
  ASSERT_NE(s->globals()->keyring, nullptr);
  EXPECT_NE(keyringGetFirma(s->globals()->keyring, 200), nullptr);
}

TEST_F(Login, CancelAtAChangeOfUserKeepsThePreviousUser) {
  auto s = start();
  {
    tevqKesaLogin first(s.get(), s->userInfoList());
    choose(first, "anna");
    first.passwordField()->setText(QString::fromLatin1(kAnnaPassword));
    first.findChild<QPushButton *>(QStringLiteral(":pb_login"))->click();
    ASSERT_EQ(first.result(), QDialog::Accepted);
  }
  ke_xml_user *anna = s->globals()->user;
  ke_xml_keyring *ring = s->globals()->keyring;
  tevqKesaLogin change(s.get(), s->userInfoList());
  choose(change, "ke");
  KeScriptedAnswers answers;
  answers.answer(1);
  change.passwordField()->setText(QStringLiteral("nichtrichtig"));
  change.findChild<QPushButton *>(QStringLiteral(":pb_login"))->click();
  EXPECT_EQ(s->globals()->user, anna);
  change.findChild<QPushButton *>(QStringLiteral(":pb_cancel"))->click();
  EXPECT_EQ(change.result(), QDialog::Rejected);
  EXPECT_EQ(s->globals()->user, anna);
  EXPECT_EQ(s->globals()->keyring, ring);
  EXPECT_STREQ(s->globals()->user->name, "anna");
}

class LoginAlone : public Login {
 protected:
  LoginAlone() { twoUsers = false; }
};

TEST_F(LoginAlone, TheOnlyAdministratorLogsInSilently) {
  auto s = start();
  tevqKesaLogin dlg(s.get(), s->userInfoList());
  ASSERT_TRUE(dlg.tryDefault()) << st.text();
  EXPECT_STREQ(s->globals()->user->name, "ke");
  EXPECT_NE(keyringGetFirma(s->globals()->keyring, 100), nullptr);
  // The start then opens the only company's last period.
  ASSERT_EQ(s->openSpool(st.s), 0) << st.text();
  EXPECT_EQ(s->chooseStartPeriod(), 0);
  EXPECT_EQ(s->currentFkn(), 100);
  EXPECT_EQ(s->currentYear(), 2025);
  EXPECT_EQ(s->currentMo(), 1);
  EXPECT_FALSE(s->accessRefused());
  EXPECT_STREQ(s->spool()->firmaName(100), "Muster GmbH");
}

TEST_F(Login, UserWithoutAccessToTheStoredCompanyStartsWithoutOne) {
  auto s = start();
  tevqKesaLogin dlg(s.get(), s->userInfoList());
  choose(dlg, "anna");
  dlg.passwordField()->setText(QString::fromLatin1(kAnnaPassword));
  dlg.findChild<QPushButton *>(QStringLiteral(":pb_login"))->click();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(s->openSpool(st.s), 0);
  keyringDelFirma(s->globals()->keyring, 100);
  ke_xml_set_text(&s->globals()->user->last_fkn, "100");
  ke_xml_set_text(&s->globals()->user->last_year, "2025");
  ke_xml_set_text(&s->globals()->user->last_mo, "1");
  EXPECT_EQ(s->chooseStartPeriod(), 0);
  EXPECT_EQ(s->currentFkn(), 0);
  EXPECT_TRUE(s->accessRefused());
  // A stored period that no longer exists: the company's last one.
  ke_xml_set_text(&s->globals()->user->last_fkn, "200");
  ke_xml_set_text(&s->globals()->user->last_mo, "7");
  EXPECT_EQ(s->chooseStartPeriod(), 0);
  EXPECT_EQ(s->currentFkn(), 200);
  EXPECT_EQ(s->currentMo(), 1);
}

}  // namespace
