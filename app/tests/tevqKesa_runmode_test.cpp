// The run modes of the main program end to end: the built program started
// with -m as a calling program does, and the modes with a user in a child
// process with scripted answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ke_app_env.h"
#include "globals.h"
#include "ke_main.h"
#include "ke_sample.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tevqKesaState.h"
#include "tev_crypt_stream.h"
#include "tev_xml2_wr.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"
#include "tevqKesa.h"
#include "tevqKesaLogin.h"

namespace fs = std::filesystem;

namespace {

struct StackRunmode {
  tev_el_estack *s = tev_err_new();
  ~StackRunmode() { tev_err_free(s); }
  std::string text() const {
    char *t = tev_err_join(s, "\n");
    std::string r = t ? t : "";
    tev_free(t);
    return r;
  }
};

class RunModes : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(env.writeCompany(123, "Muster GmbH", 2025, 1));
  }
  std::string period(int year, int mo) const {
    char name[32];
    snprintf(name, sizeof name, "/spool25/000123/%04d%02d", year, mo);
    return env.dataDir() + name;
  }
  std::string log() const { return ke_app_read(env.dataDir() + "/etc/ke.log"); }
  KeAppEnv env;
  const std::string prog = KeAppEnv::programDir();
};

TEST_F(RunModes, ModeRMakesTheNextPeriodWritesItsPackageAndEndsWith0) {
  const std::string out = env.dir().file("out/out.ke2");
  fs::create_directories(env.dir().file("out"));
  KeAppRun r = ke_app_run_program(
      {"-o", prog, "-O", env.dataDir(), "-m", "R;123;02/2025;" + out});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // The period with its company and employee files and its info.
  for (const char *f : {"000000f.xml", "0000010000p.xml", "0000020000p.xml", "info.xml"})
    EXPECT_TRUE(fs::exists(period(2025, 2) + "/" + f)) << f;
  // The package opens with the service's private key.
  StackRunmode st;
  const std::string plain = env.dir().file("out/plain.xml");
  const std::string key = std::string("rsakey:") + prog + "/tev.key";
  ASSERT_EQ(tev_xml2_decrypt(out.c_str(), plain.c_str(), key.c_str(), 0, 0, nullptr, 0, st.s), 0)
      << st.text();
  const std::string text = ke_read_file(plain);
  EXPECT_NE(text.find(" TYPE=\"KE_PACK\""), std::string::npos) << text.substr(0, 400);
  // The new period's info travels in the package: its run number, its
  // history with the "create" entry.
  const size_t at = text.find("<SEQNR>"), end = text.find("</SEQNR>");
  ASSERT_TRUE(at != std::string::npos && end != std::string::npos) << text.substr(0, 1500);
  const std::string seq = text.substr(at + 7, end - at - 7);
  EXPECT_EQ(seq, "1");
  EXPECT_NE(text.find("<ACTION>create</ACTION>"), std::string::npos) << text.substr(0, 1500);
  EXPECT_NE(text.find(" USERDATA=\"run;000123;2025;02;" + seq + ";\""), std::string::npos)
      << text.substr(0, 400);
  EXPECT_NE(text.find("<IS_FINAL>1</IS_FINAL>"), std::string::npos);
  EXPECT_NE(log().find("out.ke2 saved"), std::string::npos) << log();
}

TEST_F(RunModes, ModeRWithoutDataEndsNonZeroWithItsMessage) {
  const struct {
    const char *spec;
    const char *folder;
  } rows[] = {
      {"R;123;01/2024;", "spool25/000123/202401"},
      {"R;777;02/2025;", "spool25/000777"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.spec);
    const std::string out = env.dir().file("out.ke2");
    KeAppRun r = ke_app_run_program(
        {"-o", prog, "-O", env.dataDir(), "-m", std::string(row.spec) + out});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.exitCode, -1) << "did not end by itself";
    EXPECT_NE(r.err.find("nodatafound"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("prepareRunMode() fails"), std::string::npos) << r.err;
    EXPECT_NE(log().find("nodatafound"), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(env.dataDir() + "/" + row.folder));
  }
}

TEST_F(RunModes, ModeAForAMissingPeriodShowsTheErrorAndEndsWith1) {
  EXPECT_EXIT(
      {
        KeAppPrintingAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir(), "-m", "A;123;03/2025"}, nullptr);
      },
      ::testing::ExitedWithCode(1),
      "nodatafound.*dialog: tevqKesaError: .*prepareRunMode\\(\\) fails");
  EXPECT_NE(log().find("nodatafound"), std::string::npos);
}

TEST_F(RunModes, ModeEPreparesTheNewCompanyAndBeendenEndsWith0) {
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(0, k, [k] {
      fprintf(stderr, "caption: %s\n", k->windowTitle().toLatin1().constData());
      k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
    });
  };
  EXPECT_EXIT(
      {
        KeAppPrintingAnswers answers;
        ke_app_run_main({"-o", prog, "-O", env.dataDir(), "-m", "E;456;04/2025"}, &h);
      },
      ::testing::ExitedWithCode(0), "caption: t.e.v. KesaOnline - Erfassen 000456 / .*04.2025");
  EXPECT_TRUE(fs::exists(env.dataDir() + "/spool25/000456/202504/000000f.xml"));
}

// January 2014 was the month of the change to IBAN and BIC: modes E and P
// in that month of a company that does not use them yet start with the
// conversion wizard; another month and mode A do not.
TEST_F(RunModes, EntryAndCheckOfJanuary2014StartWithTheSepaConversion) {
  // Company 789 as it was kept before the change: December 2013 without
  // IBAN and BIC.
  {
    ke_main_hooks h;
    h.shown = [](tevqKesa *k) {
      QTimer::singleShot(0, k, [k] {
        ke_xml_set_text(&k->state()->currentFirma()->fl_sepa, nullptr);
        fprintf(stderr, "saved: %d\n", k->state()->saveFirmaXML(0));
        k->findChild<QAction *>(QStringLiteral("pause"))->trigger();
      });
    };
    EXPECT_EXIT(
        {
          KeAppPrintingAnswers answers;
          ke_app_run_main({"-o", prog, "-O", env.dataDir(), "-m", "E;789;12/2013"}, &h);
        },
        ::testing::ExitedWithCode(2), "saved: 0\n");
  }
  struct {
    const char *mode;
    int wizards;
  } cases[] = {{"E;789;01/2014", 1}, {"P;789;01/2014", 1}, {"A;789;01/2014", 0},
               {"E;456;01/2014", 0}};  // a company made now uses IBAN and BIC
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EXIT(
        {
          KeScriptedAnswers answers;  // every window cancelled
          ke_main_hooks h;
          h.shown = [&answers](tevqKesa *k) {
            QTimer::singleShot(0, k, [k, &answers] {
              int n = 0;
              for (const auto &d : answers.shown())
                n += d.className == QStringLiteral("tevqKesaSepaWizard");
              fprintf(stderr, "sepa wizard: %d\n", n);
              k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
            });
          };
          ke_app_run_main({"-o", prog, "-O", env.dataDir(), "-m", c.mode}, &h);
        },
        ::testing::ExitedWithCode(0), "sepa wizard: " + std::to_string(c.wizards) + "\n");
  }
}

// The end of a run rewrites the user file; the next start must log in again
// without a prompt, and the key of the key ring never lands on disk in clear.
TEST_F(RunModes, ModeRTwiceInARowEndsWith0BothTimesAndTheUserFileStaysEnciphered) {
  const std::string userFile = env.dataDir() + "/etc/users10/ke.xml";
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    KeAppRun r = ke_app_run_program({"-o", prog, "-O", env.dataDir(), "-m", "R;123;02/2025;"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string bytes = ke_read_file(userFile);
    EXPECT_NE(bytes.find("CRYPTINFO"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("TEV_XML2_CRYPT_MAC"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("<KEYRING_KEY"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("<LAST_FKN>123</LAST_FKN>"), std::string::npos) << bytes;
  }
}

// A user file that an older release wrote in the clear is read once and
// written enciphered at the start.
TEST_F(RunModes, UserFileLeftInTheClearIsEncipheredAtTheNextStart) {
  const std::string home = env.dataDir();
  StackRunmode st;
  tev_crypt_stream *cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st.s);
  ASSERT_NE(cs, nullptr) << st.text();
  int wrong = 0;
  ke_xml_user *u = userLoad(home.c_str(), "ke", "qx", &wrong, cs, st.s);
  ASSERT_NE(u, nullptr) << st.text();
  ASSERT_NE(u->access, nullptr);
  const std::string ringKey = u->access->keyring_key;
  u->keyring_key = tev_strdup(ringKey.c_str());
  ke_xml_user_access_free(u->access);
  u->access = nullptr;
  ASSERT_EQ(tev_xml2_wr_crypt_nons(userFname(home.c_str(), "ke"), u, ke_xml_user_desc,
                                   TEV_XML2_WR_FL_TMPFILE, nullptr, st.s),
            0)
      << st.text();
  ke_xml_user_free(u);
  tev_crypt_stream_free(cs);
  ASSERT_NE(ke_read_file(userFname(home.c_str(), "ke")).find(ringKey), std::string::npos);

  KeAppRun r = ke_app_run_program({"-o", prog, "-O", home, "-m", "R;123;01/2025;"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string bytes = ke_read_file(userFname(home.c_str(), "ke"));
  EXPECT_EQ(bytes.find(ringKey), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("CRYPTINFO"), std::string::npos) << bytes;
  EXPECT_NE(log().find("written enciphered"), std::string::npos) << log();
  // And the start after that logs in as before.
  r = ke_app_run_program({"-o", prog, "-O", home, "-m", "R;123;01/2025;"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A user file of the older form (keyed with the password itself, which a
// clerk can try at the speed of one digest per password) opens at the next
// start and is written again under a key derived from the password at the
// installation's cost: the program itself does not take the test programs'
// lower cost. The older keying no longer opens it; the next start logs in.
TEST_F(RunModes, UserFileOfTheOlderFormIsKeyedByTheDerivationAtTheNextStart) {
  const std::string home = env.dataDir();
  const std::string path = userFname(home.c_str(), "ke");
  StackRunmode st;
  tev_crypt_stream *rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st.s);
  tev_crypt_stream *wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_ENCRYPT, st.s);
  ASSERT_TRUE(rd && wr) << st.text();
  int wrong = 0;
  ke_xml_user *u = userLoad(home.c_str(), "ke", "qx", &wrong, rd, st.s);
  ASSERT_NE(u, nullptr) << st.text();
  const std::string ringKey = u->access->keyring_key;
  tev_free(u->tev_xml2_main->userdata);
  u->tev_xml2_main->userdata = nullptr;
  ASSERT_EQ(tev_crypt_stream_init(wr, "qx", 2), 0);
  ASSERT_EQ(tev_xml2_wr_crypt_nons(path.c_str(), u, ke_xml_user_desc,
                                   TEV_XML2_WR_FL_TMPFILE | TEV_XML2_WR_FL_MAC_ALL, wr, st.s),
            0)
      << st.text();
  ke_xml_user_free(u);
  auto olderKeyingOpens = [&] {
    StackRunmode local;
    EXPECT_EQ(tev_crypt_stream_init(rd, "qx", 2), 0);
    auto *r = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    const int rc = tev_xml2_parse_crypt(path.c_str(), r, ke_xml_user_desc,
                                        TEV_XML2_PARSE_FL_MAC_ALL, rd, 0, local.s);
    ke_xml_user_free(r);
    return rc == 0;
  };
  ASSERT_TRUE(olderKeyingOpens());
  ASSERT_EQ(ke_read_file(path).find("argon2id"), std::string::npos);

  KeAppRun r = ke_app_run_program({"-o", prog, "-O", home, "-m", "R;123;01/2025;"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string bytes = ke_read_file(path);
  EXPECT_NE(bytes.find(" USERDATA=\"argon2id:v=19:m=65536:t=3:p=2:"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find(USER_MARK_DEFAULT_PASSWORD "\""), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find(ringKey), std::string::npos);
  EXPECT_FALSE(olderKeyingOpens());
  EXPECT_NE(log().find("derived from the password"), std::string::npos) << log();
  u = userLoad(home.c_str(), "ke", "qx", &wrong, rd, st.s);
  ASSERT_NE(u, nullptr) << st.text();
  EXPECT_EQ(userIsOlderForm(u), 0);
  EXPECT_EQ(u->access->keyring_key, ringKey);
  ke_xml_user_free(u);
  tev_crypt_stream_free(rd);
  tev_crypt_stream_free(wr);
  r = ke_app_run_program({"-o", prog, "-O", home, "-m", "R;123;01/2025;"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A failed preparation of mode P gives the entered period back under its
// name; it does not stay hidden as "<period>_e".
TEST_F(RunModes, FailedModePPreparationRenamesThePeriodBack) {
  KeAppRun r = ke_app_run_program({"-o", prog, "-O", env.dataDir(), "-m", "R;123;02/2025;"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string firma = ke_read_file(period(2025, 2) + "/000000f.xml");
  // The period before cannot be read: the fresh preparation fails.
  fs::remove(period(2025, 1) + "/info.xml");
  r = ke_app_run_program({"-o", prog, "-O", env.dataDir(), "-m", "P;123;02/2025"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("prepareRunModeErf() fails"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(period(2025, 2) + "_e"));
  EXPECT_EQ(ke_read_file(period(2025, 2) + "/000000f.xml"), firma);
  EXPECT_TRUE(fs::exists(period(2025, 2) + "/info.xml"));
}

// A data directory deeper than any fixed path buffer.
TEST_F(RunModes, ModeRInADeepDataDirectory) {
  std::string deep = env.dir().str();
  while (deep.size() < 600) deep += "/ein-recht-langer-ordnername-fuer-die-daten";
  fs::create_directories(deep);
  deep += "/data";
  StackRunmode st;
  ASSERT_EQ(ke_sample_write_default(deep, KE_REFERENCE_DIR, st.s), 0) << st.text();
  for (int i = 0; i < 2; ++i) {
    KeAppRun r = ke_app_run_program({"-o", prog, "-O", deep, "-m", "R;100;02/2025;"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  EXPECT_TRUE(fs::exists(deep + "/spool25/000100/202502/info.xml"));
}

// A user whose key ring lacks the company cannot prepare it in a run mode:
// nothing is renamed or made before the right is checked.
class RunModeRights : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    StackRunmode st;
    ke_sample_writer w(env.dataDir(), KE_REFERENCE_DIR);
    ke_sample_company c = ke_sample_default_company();
    ke_sample_company other{200, "Zweite AG", 2025, 1, {}};
    ASSERT_EQ(w.writeFolders(st.s) || w.writeCompany(c, st.s) || w.writeCompany(other, st.s) ||
                  w.writeUser({"ke", "Administrator", "Admin-Kennwort-1", {100, 200}}, st.s) ||
                  w.writeUser({"anna", "Anna Muster", "Anna-Kennwort-1", {200}}, st.s),
              0)
        << st.text();
  }
  KeAppEnv env;
  const std::string prog = KeAppEnv::programDir();
};

TEST_F(RunModeRights, ModesWithoutTheRightToTheCompanyTouchNothing) {
  // A program that went on into its window would wait for a user.
  ke_main_hooks h;
  h.shown = [](tevqKesa *) {
    QTimer::singleShot(20000, [] {
      fprintf(stderr, "still running\n");
      _exit(42);
    });
  };
  for (const char *mode : {"P;100;01/2025", "E;100;02/2025"}) {
    SCOPED_TRACE(mode);
    EXPECT_EXIT(
        {
          KeScriptedAnswers answers;
          answers.run([](QDialog *d) {
            auto *box = d->findChild<QComboBox *>(QStringLiteral(":cbx_user"));
            if (!box) return 0;
            for (int i = 0; i < box->count(); ++i)
              if (box->itemText(i).startsWith(QStringLiteral("anna ")))
                box->setCurrentIndex(i);
            d->findChild<QLineEdit *>(QStringLiteral(":le_password"))
                ->setText(QStringLiteral("Anna-Kennwort-1"));
            d->findChild<QPushButton *>(QStringLiteral(":pb_login"))->click();
            fprintf(stderr, "logged in: %d\n", d->result());
            return d->result();
          });
          for (int i = 0; i < 4; ++i) answers.answer(0);
          ke_app_run_main({"-o", prog, "-O", env.dataDir(), "-m", mode}, &h);
        },
        ::testing::ExitedWithCode(1), "logged in: 1.*has no right to company 000100");
    EXPECT_TRUE(fs::exists(env.dataDir() + "/spool25/000100/202501/info.xml"));
    EXPECT_FALSE(fs::exists(env.dataDir() + "/spool25/000100/202501_e"));
    EXPECT_FALSE(fs::exists(env.dataDir() + "/spool25/000100/202502"));
  }
}

}  // namespace
