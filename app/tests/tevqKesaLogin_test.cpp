#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>

#include "common_settings.h"
#include "globals.h"
#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_gui_app.h"
#include "ke_memory_scan.h"
#include "ke_sample.h"
#include "ke_window_fit.h"
#include "ke_scripted_answers.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaLogin.h"
#include "tevqKesaOnlineHelp.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_password.h"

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
  std::unique_ptr<tevqKesaState> start(const std::string &programDir = KeAppEnv::programDir(),
                                       int runMode = RUN_MODE_NONE) {
    ke_start_params p;
    p.ke_home = programDir;
    p.run_mode = runMode;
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

// A password set under an earlier release with characters ISO-8859-1 lacks
// was keyed with a "?" for each (QString::toLatin1): typed as the clerk
// remembers it, it logs in, and again after the save that rewrites the file
// at the end of the program; the "?" form the release keyed with opens it
// too, another character in its place does not.
TEST_F(Login, APasswordSetEarlierWithCharactersLatin1LacksLogsInAsTyped) {
  ke_sample_writer w(env.dataDir(), KE_REFERENCE_DIR);
  ASSERT_EQ(w.writeUser({"lena", "Lena Lohn", "Lohn?2026", {100}}, st.s), 0) << st.text();
  ASSERT_EQ(w.writeUser({"udo", "Udo Notensatz", "Schl\xfcssel??", {100}}, st.s), 0)
      << st.text();
  const struct {
    const char *user;
    const char16_t *typed;
    bool in;
  } cases[] = {
      {"lena", u"Lohn€2026", true},       {"lena", u"Lohn€2026", true},
      {"lena", u"Lohn?2026", true},       {"lena", u"Lohn$2026", false},
      {"udo", u"Schlüssel\U0001D11E", true}, {"udo", u"Schlüssel€", false},
  };
  for (const auto &c : cases) {
    const QString typed = QString::fromUtf16(c.typed);
    SCOPED_TRACE(std::string(c.user) + " " + typed.toStdString());
    auto s = start();
    tevqKesaLogin dlg(s.get(), s->userInfoList());
    choose(dlg, c.user);
    KeScriptedAnswers answers;
    answers.answer(1);
    ASSERT_TRUE(ke_show_window(&dlg));
    ASSERT_TRUE(ke_click_into(dlg.passwordField()));
    ke_type_text(dlg.passwordField(), typed);
    ASSERT_EQ(dlg.passwordField()->text(), typed);
    QAbstractButton *login = ke_shown_button(&dlg, QStringLiteral("Anmelden"));
    ASSERT_TRUE(login && ke_click_button(login));
    if (!c.in) {
      ASSERT_EQ(answers.shown().size(), 1u);
      EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Falsches Kennwort!")))
          << answers.shown()[0].text.toStdString();
      EXPECT_EQ(s->globals()->user, nullptr);
      continue;
    }
    EXPECT_TRUE(answers.shown().empty())
        << (answers.shown().empty() ? "" : answers.shown()[0].text.toStdString());
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_NE(s->globals()->user, nullptr);
    EXPECT_STREQ(s->globals()->user->name, c.user);
    // The end of the program writes the user file again, keyed as before.
    ASSERT_EQ(s->saveState(st.s), 0) << st.text();
  }
}

// Return in the password field is one attempt: a wrong password is told
// once, and the administrator without a password of its own is not logged
// in after it (the emptied field is not taken for a second try).
TEST_F(Login, ReturnInThePasswordFieldTriesOnce) {
  for (const char *user : {"anna", "ke"}) {
    SCOPED_TRACE(user);
    auto s = start();
    tevqKesaLogin dlg(s.get(), s->userInfoList());
    choose(dlg, user);
    KeScriptedAnswers answers;
    answers.answer(1).answer(1);
    ASSERT_TRUE(ke_type_into(dlg.passwordField(), QStringLiteral("falsch")));
    QTest::keyClick(dlg.passwordField(), Qt::Key_Return);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Falsches Kennwort!")))
        << answers.shown()[0].text.toStdString();
    EXPECT_EQ(s->globals()->user, nullptr);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
  }
  // The right one with Return logs in.
  auto s = start();
  tevqKesaLogin dlg(s.get(), s->userInfoList());
  choose(dlg, "anna");
  ASSERT_TRUE(ke_type_into(dlg.passwordField(), QString::fromLatin1(kAnnaPassword)));
  QTest::keyClick(dlg.passwordField(), Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_NE(s->globals()->user, nullptr);
  EXPECT_STREQ(s->globals()->user->name, "anna");
}

// The window shows the logo and, where the installation has its online
// help, "Hilfe" at the left of the button row, which opens the login's page;
// all of it whole on the screen, at the test font and at 11 pt.
TEST_F(Login, ShowsTheLogoAndTheHelpButtonAndFits) {
  for (const bool withHelp : {true, false}) {
    SCOPED_TRACE(withHelp ? "with the online help" : "without the online help");
    // Without help pages anywhere: neither in the data directory nor in a
    // program folder that is the build's but for its help pages.
    std::string programDir = KeAppEnv::programDir();
    if (!withHelp) {
      std::filesystem::remove_all(env.dataDir() + "/etc/hilfe");
      programDir = env.dir().file("program");
      std::filesystem::create_directories(programDir + "/etc");
      for (const auto &e : std::filesystem::directory_iterator(KeAppEnv::programDir()))
        if (e.path().filename() != "etc")
          std::filesystem::create_symlink(e.path(), programDir + "/" + e.path().filename().string());
      for (const auto &e : std::filesystem::directory_iterator(KeAppEnv::programDir() + "/etc"))
        if (e.path().filename() != "hilfe")
          std::filesystem::create_symlink(e.path(),
                                          programDir + "/etc/" + e.path().filename().string());
    }
    auto s = start(programDir);
    ASSERT_EQ(s->hasOnlineHelp(), withHelp);
    for (const double pt : {0.0, 11.0}) {
      SCOPED_TRACE(pt);
      std::unique_ptr<KeAppFontSize> big(pt > 0 ? new KeAppFontSize(pt) : nullptr);
      tevqKesaLogin dlg(s.get(), s->userInfoList());
      ASSERT_TRUE(ke_show_window(&dlg));
      ASSERT_NE(dlg.logo(), nullptr);
      EXPECT_TRUE(dlg.logo()->isVisible());
      EXPECT_EQ(dlg.logo()->pixmap().size(), QSize(128, 128));
      const std::string faults = ke_window_fault_text(&dlg, KeFitCheck::All);
      EXPECT_TRUE(faults.empty()) << faults;
      QAbstractButton *help = nullptr;
      for (QAbstractButton *b : dlg.findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QStringLiteral("Hilfe"))
          help = b;
      ASSERT_EQ(help != nullptr, withHelp);
      if (!help) continue;
      QAbstractButton *cancel = ke_shown_button(&dlg, QStringLiteral("Abbrechen"));
      ASSERT_NE(cancel, nullptr);
      EXPECT_LT(help->geometry().right(), cancel->geometry().left());
      ASSERT_TRUE(ke_click_button(help));
      tevqKesaOnlineHelp *viewer = nullptr;
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<tevqKesaOnlineHelp *>(w); h && h->isVisible()) viewer = h;
      ASSERT_NE(viewer, nullptr);
      EXPECT_TRUE(viewer->location().contains(QStringLiteral("login")))
          << viewer->location().toStdString();
      s->resetOnlineHelp();
    }
  }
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

// A run mode logs the administrator in without the dialog, also where
// several users exist: its key ring then takes the keys of the other users'
// companies as at a login by the dialog (the run may be one of them).
TEST_F(Login, TheSilentAdministratorInARunModeTakesTheOtherUsersKeys) {
  auto s = start(KeAppEnv::programDir(), RUN_MODE_E);
  // The administrator knows anna's key ring, as after making her a user.
  Globals *g = s->globals();
  const std::string datDir = env.dataDir();
  const char *dat = datDir.c_str();
  int wrong = 0;
  ke_xml_user *anna = userLoad(dat, "anna", kAnnaPassword, &wrong, g->cs_rd, st.s);
  ke_xml_user *root = userLoad(dat, "ke", commonDefaultPassword(), &wrong, g->cs_rd, st.s);
  ASSERT_TRUE(anna && root) << st.text();
  ke_xml_keyring *ring = keyringLoad(dat, "ke", root->access->keyring_key, g->cs_rd, st.s);
  ASSERT_NE(ring, nullptr) << st.text();
  ASSERT_EQ(keyringGetFirma(ring, 200), nullptr);
  keyringAddUser(ring, "anna", anna->access->keyring_key, st.s);
  ASSERT_EQ(keyringSave(dat, ring, root->access->keyring_key, g->cs_wr, st.s), 0) << st.text();
  ke_xml_keyring_free(ring);
  ke_xml_user_free(anna);
  ke_xml_user_free(root);

  tevqKesaLogin dlg(s.get(), s->userInfoList());
  dlg.setKeyringUpdateRoot([&] { return s->keyringUpdateRoot(st.s); });
  ASSERT_TRUE(dlg.tryDefault()) << st.text();
  EXPECT_STREQ(g->user->name, "ke");
  EXPECT_NE(keyringGetFirma(g->keyring, 200), nullptr);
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

// The login child of the test below; ends the process with 0 when the
// memory holds no copy of the password, and the key-ring key and the
// company's key only on pages kept out of core dumps.
[[noreturn]] void loginMemoryChild(const KeAppEnv &env, const std::string &flipped) {
  Stack st;
  ke_start_params p;
  p.ke_home = KeAppEnv::programDir();
  tevqKesaState s(p, nullptr);
  bool missing, empty;
  QString text;
  if (s.setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text) != 0 ||
      s.loadSettings(st.s) != 0 || s.loadConfig(st.s) != 0 ||
      s.loadGlobalData(st.s) != 0 || s.loadUserInfo(st.s) != 0) {
    fprintf(stderr, "start: %s\n", st.text().c_str());
    _exit(2);
  }
  {
    tevqKesaLogin dlg(&s, s.userInfoList());
    for (int i = 0; i < dlg.userBox()->count(); ++i)
      if (dlg.userBox()->itemText(i).startsWith(QStringLiteral("anna ")))
        dlg.userBox()->setCurrentIndex(i);
    QString typed;
    typed.reserve(static_cast<qsizetype>(flipped.size()));
    for (char c : flipped) typed += QChar(static_cast<char16_t>(static_cast<unsigned char>(~static_cast<unsigned char>(c))));
    if (!ke_show_window(&dlg) || !ke_click_into(dlg.passwordField())) _exit(3);
    ke_type_text(dlg.passwordField(), typed);
    tevq_password_wipe(&typed);
    QAbstractButton *login = ke_shown_button(&dlg, QStringLiteral("An&melden"));
    if (!login || !ke_click_button(login) || dlg.result() != QDialog::Accepted) _exit(4);
  }
  if (s.saveState(st.s) != 0) {
    fprintf(stderr, "save: %s\n", st.text().c_str());
    _exit(5);
  }
  const std::vector<KeMemoryHit> hits = ke_memory_holding(flipped);
  for (const KeMemoryHit &h : hits) fprintf(stderr, "password found: %s\n", h.where.c_str());
  const Globals *g = s.globals();
  const ke_xml_key_firma *company = keyringGetFirma(g->keyring, 100);
  if (!g->user->access || !g->user->access->keyring_key || !company || !company->data_key) _exit(6);
  bool dumped = false;
  for (const auto &[what, key] :
       {std::pair{"key-ring key", ke_flip(g->user->access->keyring_key)},
        std::pair{"company key", ke_flip(company->data_key)}}) {
    // The record's own field at least; every copy kept out of dumps.
    const std::vector<KeMemoryHit> at = ke_memory_holding(key);
    if (at.empty()) fprintf(stderr, "%s not found at all\n", what);
    dumped = dumped || at.empty();
    for (const KeMemoryHit &h : at) {
      if (h.notDumped) continue;
      fprintf(stderr, "%s on a page a core dump holds: %s\n", what, h.where.c_str());
      dumped = true;
    }
  }
  _exit(!hits.empty() ? 1 : dumped ? 7 : 0);
}

// After a login and a save the password is nowhere in the process's memory:
// not in the key cache of the user file, not in the field or the bytes the
// login took from it, not in the key ring the program keeps; the key-ring
// key of the user file and the company's key of the key ring lie only on
// pages kept out of core dumps (the readers and the writer left no copy).
// The user is written by a child of its own, so that this process never
// held the password; the login runs in another child, which types the
// password into the field as a person does, logs in, saves the user file as
// the end of the program does and then reads its own memory.
TEST(LoginMemory, NoCopyOfThePasswordAfterTheLoginAndASave) {
  ke_gui_app();
  KeAppEnv env;
  const std::string flipped = ke_flip("Lohn-B\xfcro-Geheim-2025");
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ke_sample_writer w(env.dataDir(), KE_REFERENCE_DIR);
    tev_el_estack *st = tev_err_new();
    std::string pw;
    for (char c : flipped) pw += static_cast<char>(~static_cast<unsigned char>(c));
    const bool ok = w.writeFolders(st) == 0 && w.writeCompany(ke_sample_default_company(), st) == 0 &&
                    w.writeUser({"ke", "Administrator", "", {100}}, st) == 0 &&
                    w.writeUser({"anna", "Anna Muster", pw, {100}}, st) == 0;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT((loginMemoryChild(env, flipped)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
