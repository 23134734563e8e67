// The help converter tool with shell scripts standing in for the converter:
// a successful run swaps the help folder, a failed one keeps it, a cancelled
// one ends as such; the wiki password is kept enciphered and never shown.

#include <filesystem>
#include <fstream>
#include <string>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_by_hand.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "tevqKesaDevelopWikiLoad.h"

namespace {

namespace fs = std::filesystem;

class DevelopWikiLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    help = std::string(kesa.datHome()) + "/etc/hilfe";
    fs::create_directories(help);
    std::ofstream(help + "/TevKeHilfe.html") << "alt\n";
  }

  // A converter script; body runs with the tool's arguments ($2: work folder).
  std::string script(const char *name, const std::string &body) {
    std::string p = std::string(kesa.keHome()) + "/" + name;
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, fs::perms::owner_all);
    return p;
  }

  // Starts a run and waits for its end (cancel: asks it to stop once running).
  void run(tevqKesaDevelopWikiLoad &w, const std::string &path, bool cancel = false) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ke_type_into(w.pathField(), QString::fromStdString(path));
    ke_type_into(w.loginField(), QStringLiteral("anna"));
    ke_type_into(w.passwordField(), QStringLiteral("geheim42"));
    QSignalSpy done(&w, &tevqKesaDevelopWikiLoad::runFinished);
    ASSERT_TRUE(ke_click_shown(&w, QStringLiteral("Start (Wiki -> OnlineHilfe)")));
    ASSERT_TRUE(w.running());
    EXPECT_FALSE(w.closeButton()->isEnabled());
    EXPECT_EQ(w.startButton()->text(), QStringLiteral("Abbrechen"));
    if (cancel) EXPECT_TRUE(ke_click_shown(&w, QStringLiteral("Abbrechen")));
    ASSERT_TRUE(done.wait(15000));
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.closeButton()->isEnabled());
  }

  keFakeKesa kesa;
  std::string help;
};

TEST_F(DevelopWikiLoad, StartNeedsAllThreeFields) {
  tevqKesaDevelopWikiLoad w(&kesa);
  ASSERT_TRUE(w.ok());
  EXPECT_FALSE(w.startButton()->isEnabled());
  w.pathField()->setText(QStringLiteral("/bin/true"));
  w.loginField()->setText(QStringLiteral("anna"));
  EXPECT_FALSE(w.startButton()->isEnabled());
  w.passwordField()->setText(QStringLiteral("x"));
  EXPECT_TRUE(w.startButton()->isEnabled());
}

TEST_F(DevelopWikiLoad, SuccessSwapsTheHelpFolder) {
  int resets = 0;
  tevqKesaDevelopWikiLoad w(&kesa);
  w.setResetOnlineHelp([&] { ++resets; });
  // A leftover work folder is removed first.
  fs::create_directories(w.workFolder() + "/stale");
  // The converter keeps what every local user could read of it (its command
  // line) and what it was handed in its environment.
  run(w, script("ok.sh",
                "echo \"args: $*\"\necho neu > \"$2/TevKeHilfe.html\"\necho fertig >&2\n"
                "tr '\\0' ' ' < /proc/$$/cmdline > \"$2/cmdline\"\n"
                "printf '%s' \"$KE_WIKI_PASSWORD\" > \"$2/password\"\n"));
  std::ifstream in(help + "/TevKeHilfe.html");
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "neu");
  EXPECT_FALSE(fs::exists(w.workFolder()));
  EXPECT_FALSE(fs::exists(help + ".old"));
  EXPECT_FALSE(fs::exists(help + "/stale"));
  EXPECT_EQ(resets, 1);
  const std::string out = w.outputView()->toPlainText().toStdString();
  EXPECT_NE(out.find("; Exitstatus: 0"), std::string::npos) << out;
  EXPECT_NE(out.find("fertig"), std::string::npos);  // standard error merged
  EXPECT_NE(out.find(",anna,TevKeHilfe"), std::string::npos) << out;
  EXPECT_EQ(out.find("geheim42"), std::string::npos) << out;
  std::ifstream cmdline(help + "/cmdline"), password(help + "/password");
  const std::string line(std::istreambuf_iterator<char>(cmdline), {});
  EXPECT_NE(line.find(" anna TevKeHilfe"), std::string::npos) << line;
  EXPECT_EQ(line.find("geheim42"), std::string::npos) << line;
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(password), {}), "geheim42");
}

TEST_F(DevelopWikiLoad, FailureAndCancelKeepTheOldHelp) {
  int resets = 0;
  tevqKesaDevelopWikiLoad w(&kesa);
  w.setResetOnlineHelp([&] { ++resets; });
  run(w, script("bad.sh", "echo halb > \"$2/x.html\"\nexit 1\n"));
  EXPECT_NE(w.outputView()->toPlainText().indexOf(QStringLiteral("; Exitstatus: 1")), -1);
  EXPECT_TRUE(fs::exists(help + "/TevKeHilfe.html"));
  EXPECT_TRUE(fs::exists(w.workFolder() + "/x.html"));

  run(w, script("slow.sh", "exec sleep 30\n"), true);
  EXPECT_NE(w.outputView()->toPlainText().indexOf(QStringLiteral("; Abgebrochen")), -1);
  EXPECT_TRUE(fs::exists(help + "/TevKeHilfe.html"));
  EXPECT_EQ(resets, 2);
}

// The stored password holds ISO-8859-1 only: one with "€" is refused and
// named at the start, nothing is stored and nothing runs.
TEST_F(DevelopWikiLoad, APasswordCharacterTheSettingsCannotHoldIsRefused) {
  tevqKesaDevelopWikiLoad w(&kesa);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ke_type_into(w.pathField(), QString::fromStdString(script("ok.sh", "exit 0\n")));
  ke_type_into(w.loginField(), QStringLiteral("anna"));
  ke_type_into(w.passwordField(), QString::fromUtf16(u"geheim\u20ac42"));
  KeScriptedAnswers answers;
  answers.answer(0);
  ASSERT_TRUE(ke_click_shown(&w, QStringLiteral("Start (Wiki -> OnlineHilfe)")));
  EXPECT_FALSE(w.running());
  ASSERT_EQ(answers.shown().size(), 1u);
  const QString shown = QTextDocumentFragment::fromHtml(answers.shown()[0].text).toPlainText();
  EXPECT_TRUE(shown.contains(QString::fromUtf16(u"\u201e\u20ac\u201c"))) << shown.toStdString();
  EXPECT_EQ(kesa.config()->develop_https_passwd, nullptr);
}

TEST_F(DevelopWikiLoad, PasswordKeptEnciphered) {
  {
    tevqKesaDevelopWikiLoad w(&kesa);
    w.pathField()->setText(QStringLiteral("/opt/w2f.bat"));
    w.loginField()->setText(QStringLiteral("anna"));
    w.passwordField()->setText(QStringLiteral("geheim42"));
    w.saveConfig();
    auto back = w.endecode_passwd(kesa.config()->develop_https_passwd, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, "geheim42");
  }
  ASSERT_NE(kesa.config()->develop_https_passwd, nullptr);
  EXPECT_EQ(std::string(kesa.config()->develop_https_passwd).find("geheim"), std::string::npos);
  {
    tevqKesaDevelopWikiLoad w(&kesa);
    EXPECT_EQ(w.passwordField()->text(), QStringLiteral("geheim42"));
    EXPECT_EQ(w.pathField()->text(), QStringLiteral("/opt/w2f.bat"));
    w.passwordField()->clear();
    w.saveConfig();
    EXPECT_EQ(kesa.config()->develop_https_passwd, nullptr);
  }
  tevqKesaDevelopWikiLoad w(&kesa);
  EXPECT_TRUE(w.passwordField()->text().isEmpty());
  // Another passphrase of the installation settings gives another text.
  const std::string before = *w.endecode_passwd("geheim42", true);
  std::ofstream(std::string(kesa.keHome()) + "/etc/kesa.ini") << "[crypt]\nWIKI_PASSPHRASE=abcdefghijklmnopqrstuvwxyz123\n";
  EXPECT_NE(*w.endecode_passwd("geheim42", true), before);
  EXPECT_FALSE(w.endecode_passwd(std::string(200, 'x').c_str(), true));
}

}  // namespace
