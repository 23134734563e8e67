// A fresh installation's data directory: written private into a new folder
// and the group's into an office's shared folder, with the administrator's
// password and an empty key ring; refused for a folder with other contents;
// a failed write leaves nothing of its own behind.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QLineEdit>
#include <QTextDocumentFragment>

#include "common_settings.h"
#include "ke_by_hand.h"
#include "ke_dat_home_new.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_window_fit.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file_share.h"
#include "tevqKesaDatHomeNew.h"

namespace fs = std::filesystem;

namespace {

const char *const kDatHomeNewRefs[] = {"banken13.xml", "skr03.xml", "skr04.xml",
                                       "kk15.xml",     "bg11.xml",  "bv13.xml"};

class DatHomeNew : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(prog + "/etc");
    for (const char *n : kDatHomeNewRefs) ke_write_file(prog + "/etc/" + n, std::string("ref ") + n);
  }
  void TearDown() override { tev_file_share_reset(); }
  unsigned mode(const std::string &p) const {
    struct stat sb;
    return lstat(p.c_str(), &sb) == 0 ? sb.st_mode & 07777 : 0;
  }
  KeTempDir dir;
  const std::string prog = dir.file("prog");
};

TEST_F(DatHomeNew, WritesAnEmptyDataDirectoryPrivateOrForTheGroup) {
  const struct {
    const char *what;
    bool exists;     // an empty folder made beforehand
    unsigned mode;   // its mode
    unsigned dirs, files;
  } cases[] = {
      {"a new folder of the user's", false, 0, 0700, 0600},
      {"an office's shared folder", true, 02770, 02770, 0660},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data = dir.file(std::string("parent/") + (c.exists ? "shared" : "own"));
    if (c.exists) {
      fs::create_directories(data);
      chmod(data.c_str(), c.mode);
      EXPECT_EQ(keDatHomeKind(data.c_str()), KE_DAT_HOME_EMPTY);
    } else {
      EXPECT_EQ(keDatHomeKind(data.c_str()), KE_DAT_HOME_MISSING);
    }
    tev_el_estack *st = tev_err_new();
    ASSERT_EQ(keDatHomeCreate(data.c_str(), prog.c_str(), "Büro-Kennwort 1", st), 0)
        << tev_err_join(st, "\n");
    EXPECT_EQ(keDatHomeKind(data.c_str()), KE_DAT_HOME_DATA);
    EXPECT_EQ(mode(data), c.exists ? c.mode : 0700u);
    for (const char *d : {"etc", "etc/users10", "spool25", "tmp", "backup", "mail", "archive"})
      EXPECT_EQ(mode(data + "/" + d), c.dirs) << d;
    for (const char *n : kDatHomeNewRefs) {
      EXPECT_EQ(ke_read_file(data + "/etc/" + n), std::string("ref ") + n);
      EXPECT_EQ(mode(data + "/etc/" + n), c.files) << n;
    }
    EXPECT_TRUE(fs::is_empty(data + "/spool25"));
    const std::string users = data + "/etc/users10/";
    EXPECT_EQ(mode(users + "ke.xml"), c.files);
    EXPECT_EQ(mode(users + "ke.keyring.xml"), c.files);

    // The administrator opens with the password given, not with the
    // installation's default; the key ring holds no company.
    tev_crypt_stream *cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
    int wrong = 0;
    EXPECT_EQ(userLoad(data.c_str(), "ke", commonDefaultPassword(), &wrong, cs, st), nullptr);
    EXPECT_EQ(wrong, 1);
    ke_xml_user *u = userLoad(data.c_str(), "ke", "Büro-Kennwort 1", &wrong, cs, st);
    ASSERT_NE(u, nullptr) << tev_err_join(st, "\n");
    ASSERT_TRUE(u->access && u->access->keyring_key);
    ke_xml_keyring *ring = keyringLoad(data.c_str(), "ke", u->access->keyring_key, cs, st);
    ASSERT_NE(ring, nullptr) << tev_err_join(st, "\n");
    EXPECT_EQ(ring->firma_list, nullptr);
    EXPECT_STREQ(ring->user_name, "ke");
    ke_xml_keyring_free(ring);
    ke_xml_user_free(u);
    tev_crypt_stream_free(cs);
    tev_err_free(st);
    tev_file_share_reset();
  }
}

TEST_F(DatHomeNew, RefusedOrFailedLeavesTheFolderAsItWas) {
  // A folder with other contents is never written to.
  const std::string other = dir.file("other");
  ke_write_file(other + "/letter.txt", "x");
  EXPECT_EQ(keDatHomeKind(other.c_str()), KE_DAT_HOME_OTHER);
  tev_el_estack *st = tev_err_new();
  EXPECT_EQ(keDatHomeCreate(other.c_str(), prog.c_str(), "pw", st), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(other), {}), 1);
  EXPECT_EQ(keDatHomeCreate(dir.file("nopw").c_str(), prog.c_str(), "", st), 1);
  EXPECT_FALSE(fs::exists(dir.file("nopw")));

  // A program folder without one of the reference files: the new folder
  // goes again, a given empty folder stays empty.
  fs::remove(prog + "/etc/bv13.xml");
  const std::string made = dir.file("made"), given = dir.file("given");
  fs::create_directories(given);
  for (const std::string &d : {made, given}) {
    SCOPED_TRACE(d);
    tev_err_clear(st);
    EXPECT_EQ(keDatHomeCreate(d.c_str(), prog.c_str(), "pw", st), 1);
    char *t = tev_err_join(st, "\n");
    EXPECT_NE(std::string(t).find("bv13.xml"), std::string::npos) << t;
    tev_free(t);
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::is_directory(given) && fs::is_empty(given));
  tev_err_free(st);
}

// The administrator's password is set here: a character ISO-8859-1 lacks is
// refused and named, and nothing is written.
TEST_F(DatHomeNew, APasswordWithACharacterLatin1LacksIsRefusedAndNamed) {
  ke_gui_app();
  const std::string target = dir.file("neu");
  tevqKesaDatHomeNew dlg(prog.c_str(), QString::fromStdString(target));
  ASSERT_TRUE(ke_show_window(&dlg));
  const QString typed = QString::fromUtf16(u"Lohn€2026");
  for (QLineEdit *f : {dlg.passwordField(), dlg.repeatField()}) {
    ASSERT_TRUE(ke_click_into(f));
    ke_type_text(f, typed);
  }
  KeScriptedAnswers answers;
  answers.answer(1);
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Datenverzeichnis anlegen")));
  ASSERT_EQ(answers.shown().size(), 1u);
  const QString shown = QTextDocumentFragment::fromHtml(answers.shown()[0].text).toPlainText();
  const QString named = QString::fromUtf16(u"nicht aufnehmen kann: „€“");
  EXPECT_TRUE(shown.contains(named)) << shown.toStdString();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(fs::exists(target));
}

TEST(DatHomeNewWindow, FitsItsTexts) {
  ke_gui_app();
  const std::string faults = ke_windows_fit_both({
      {"new data directory",
       [] {
         return std::make_unique<tevqKesaDatHomeNew>(
             "/usr/lib/kesa", QStringLiteral("/home/buchhaltung/.local/share/kesa/data"));
       }},
  });
  EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
