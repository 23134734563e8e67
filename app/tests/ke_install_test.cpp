// The installation of this build: cmake --install into a DESTDIR lays out the
// program folder, the start script, the menu entry and the file type with the
// modes an installation for several users needs; the installed program,
// started through a link to its start script as a menu or a shell does, runs
// mode R on the sample data and writes the run's package. A new office's
// first start on the installed program folder makes its data directory, and
// an installation over an earlier one keeps the administrator's settings.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

#include "common_settings.h"
#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_main.h"
#include "ke_scripted_answers.h"
#include "ke_today.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "tev_locale_text.h"
#include "tevqKesa.h"
#include "tevqKesaDatHomeNew.h"
#include "tevqKesaFirmaNew.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaMvData.h"
#include "tevqKesaOnlineHelp.h"
#include "tevQTextBrowser.h"
#include "ke_gui_app.h"
#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_crypt.h"

namespace fs = std::filesystem;

namespace {

class Installed : public ::testing::Test {
 protected:
  // One installation for the whole suite: installing copies the programs.
  static void SetUpTestSuite() {
    root_ = new KeTempDir;
    installOut_ = new std::string;
    installRc_ = ke_run("DESTDIR=" + ke_shell_quote(root_->file("root")) + " " KE_CMAKE_COMMAND
                        " --install " + ke_shell_quote(KE_BUILD_DIR) + " --prefix /usr 2>&1",
                        installOut_);
  }
  static void TearDownTestSuite() {
    delete root_;
    delete installOut_;
    root_ = nullptr;
    installOut_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(installRc_, 0) << *installOut_;
    GTEST_FLAG_SET(death_test_style, "fast");
  }
  // cmake --install once more over the installation.
  static int reinstall(std::string *out) {
    return ke_run("DESTDIR=" + ke_shell_quote(root_->file("root")) + " " KE_CMAKE_COMMAND
                  " --install " + ke_shell_quote(KE_BUILD_DIR) + " --prefix /usr 2>&1",
                  out);
  }
  static std::string usr(const std::string &rel) { return root_->file("root/usr/" + rel); }

  static KeTempDir *root_;
  static std::string *installOut_;
  static int installRc_;
};

KeTempDir *Installed::root_ = nullptr;
std::string *Installed::installOut_ = nullptr;
int Installed::installRc_ = -1;

TEST_F(Installed, LayoutModesMenuEntryAndFileType) {
  const std::string prog = std::string(KE_INSTALL_PROGRAM_DIR) + "/";
  // Every file the installation holds, with its mode: programs 0755, the
  // rest 0644 (nothing writable for the group or others).
  const std::map<std::string, unsigned> expected = {
      {"bin/kesa_online25", 0755},
      {prog + "kesa_online25", 0755},
      {prog + "ke_update25", 0755},
      {prog + "KesaOnline.png", 0644},
      {prog + "etc/banken13.xml", 0644},
      {prog + "etc/def_la.xml", 0644},
      {prog + "etc/plzagsort.xml", 0644},
      {prog + "etc/famt16.xml", 0644},
      {prog + "etc/angtt2010.xml", 0644},
      {prog + "etc/kk15.xml", 0644},
      {prog + "etc/ke_de.qm", 0644},
      {prog + "etc/tev.pub", 0644},
      {prog + "etc/cert.pem", 0644},
      {prog + "etc/cert.key.pem", 0600},
      {prog + "etc/cacert.pem", 0644},
      // The help pages of our own.
      {prog + "etc/hilfe/TevKeHilfe.html", 0644},
      {prog + "etc/hilfe/list.html", 0644},
      {"share/applications/kesa_online25.desktop", 0644},
      {"share/mime/packages/kesa_online25.xml", 0644},
      {"share/icons/hicolor/32x32/apps/kesa_online25.png", 0644},
      {"share/doc/kesa/copyright", 0644},
      {"share/doc/kesa/changelog.gz", 0644},
      {"share/man/man1/kesa_online25.1.gz", 0644},
      {"share/lintian/overrides/kesa", 0644},
      // The installation settings of the prefix /usr, as the package has them.
      {"../etc/kesa/kesa.ini", 0644},
  };
  for (const auto &[rel, mode] : expected) {
    struct stat sb;
    ASSERT_EQ(stat(usr(rel).c_str(), &sb), 0) << rel << "\n" << *installOut_;
    EXPECT_TRUE(S_ISREG(sb.st_mode)) << rel;
    EXPECT_EQ(sb.st_mode & 07777, mode) << rel;
  }
  for (const auto &e : fs::recursive_directory_iterator(root_->file("root"))) {
    const std::string rel = e.path().lexically_relative(usr("")).string();
    struct stat sb;
    ASSERT_EQ(lstat(e.path().c_str(), &sb), 0) << rel;
    if (S_ISDIR(sb.st_mode)) {
      EXPECT_EQ(sb.st_mode & 07777, 0755u) << rel;
      continue;
    }
    if (S_ISLNK(sb.st_mode)) {
      // The one link: the program folder's settings are those of /etc/kesa.
      EXPECT_EQ(rel, prog + "etc/kesa.ini");
      EXPECT_EQ(fs::read_symlink(e.path()).string(), "/etc/kesa/kesa.ini") << rel;
      continue;
    }
    EXPECT_TRUE(S_ISREG(sb.st_mode)) << rel;
    // The private key of run packages stays in the build folder.
    EXPECT_NE(e.path().filename().string(), "tev.key") << rel;
    const auto it = expected.find(rel);
    EXPECT_EQ(sb.st_mode & 07777, it != expected.end() ? it->second : 0644u) << rel;
  }

  // The menu entry is valid, and the desktop's tools take the file type.
  std::string out;
  EXPECT_EQ(ke_run("desktop-file-validate " +
                       ke_shell_quote(usr("share/applications/kesa_online25.desktop")) + " 2>&1",
                   &out),
            0)
      << out;
  const std::string desktop = ke_read_file(usr("share/applications/kesa_online25.desktop"));
  EXPECT_NE(desktop.find("\nExec=kesa_online25 %F\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nMimeType=application/kesaonline;\n"), std::string::npos) << desktop;
  ASSERT_EQ(ke_run("update-mime-database " + ke_shell_quote(usr("share/mime")) +
                       " 2>&1 && update-desktop-database " +
                       ke_shell_quote(usr("share/applications")) + " 2>&1",
                   &out),
            0)
      << out;
  EXPECT_NE(ke_read_file(usr("share/mime/globs2")).find(":application/kesaonline:*.ke2"),
            std::string::npos);
  EXPECT_NE(ke_read_file(usr("share/applications/mimeinfo.cache"))
                .find("application/kesaonline=kesa_online25.desktop;"),
            std::string::npos);
}

TEST_F(Installed, ProgramStartedThroughALinkToItsScriptWritesTheRunPackage) {
  ke_gui_app();  // before the environment: it sets its own data home once
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  // The installed file type (cache as the package's triggers make it) is
  // what the desktop sees: the program adds no entry of the user's own.
  std::string out;
  ASSERT_EQ(ke_run("update-mime-database " + ke_shell_quote(usr("share/mime")) +
                       " 2>&1 && update-desktop-database " +
                       ke_shell_quote(usr("share/applications")) + " 2>&1",
                   &out),
            0)
      << out;
  setenv("XDG_DATA_DIRS", usr("share").c_str(), 1);
  const std::string link = env.dir().file("menu/kesa");
  fs::create_directories(env.dir().file("menu"));
  fs::create_symlink(usr("bin/kesa_online25"), link);
  const std::string pkg = env.dir().file("out.ke2");
  KeAppRun r = ke_app_run_program_at(link, {"-O", env.dataDir(), "-m", "R;100;02/2025;" + pkg});
  unsetenv("XDG_DATA_DIRS");
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // The run's package, sealed with the public key of the installed etc.
  ASSERT_TRUE(fs::exists(pkg)) << r.err;
  tev_el_estack *st = tev_err_new();
  const std::string plain = env.dir().file("plain.xml");
  const std::string key = std::string("rsakey:") + KeAppEnv::programDir() + "/tev.key";
  EXPECT_EQ(tev_xml2_decrypt(pkg.c_str(), plain.c_str(), key.c_str(), 0, 0, nullptr, 0, st), 0);
  tev_err_free(st);
  EXPECT_NE(ke_read_file(plain).find(" TYPE=\"KE_PACK\""), std::string::npos);
  EXPECT_TRUE(fs::exists(env.dataDir() + "/spool25/000100/202502/000000f.xml"));
  const std::string own = env.dir().file("xdgdata/applications/kesa-online.desktop");
  EXPECT_FALSE(fs::exists(own));

  // Without an installed file type the program registers its own, which
  // names the installed program.
  setenv("XDG_DATA_DIRS", env.dir().file("nowhere").c_str(), 1);
  r = ke_app_run_program_at(link, {"-O", env.dataDir(), "-m", "R;100;02/2025;" + pkg + "2"});
  unsetenv("XDG_DATA_DIRS");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string program = fs::canonical(usr(KE_INSTALL_PROGRAM_DIR "/kesa_online25")).string();
  EXPECT_NE(ke_read_file(own).find("Exec=\"" + program + "\" %f"), std::string::npos)
      << ke_read_file(own);
}

// An installation over an earlier one keeps the administrator's settings: an
// edited /etc/kesa/kesa.ini stays as it is, and settings that an earlier
// installation kept in the program folder itself move there; the program
// folder's etc/kesa.ini is the link to them afterwards.
TEST_F(Installed, AnInstallationOverAnEarlierOneKeepsTheEditedSettings) {
  const std::string conf = root_->file("root/etc/kesa/kesa.ini");
  const std::string link = usr(KE_INSTALL_PROGRAM_DIR "/etc/kesa.ini");
  const std::string shipped = ke_read_file(conf);
  ASSERT_NE(shipped.find("[crypt]"), std::string::npos);
  const struct {
    const char *what;
    bool inProgramFolder;
  } cases[] = {{"edited /etc/kesa/kesa.ini", false}, {"kesa.ini of the program folder", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string edited = std::string("[services]\nUPDATE_SERVER=https://") +
                               (c.inProgramFolder ? "old" : "new") + ".buero.example\n";
    if (c.inProgramFolder) {
      fs::remove(conf);
      fs::remove(link);
      ASSERT_TRUE(ke_write_file(link, edited));
    } else {
      ASSERT_TRUE(ke_write_file(conf, edited));
    }
    std::string out;
    ASSERT_EQ(reinstall(&out), 0) << out;
    EXPECT_EQ(ke_read_file(conf), edited) << out;
    EXPECT_TRUE(fs::is_symlink(link));
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(link, ec).string(), "/etc/kesa/kesa.ini");
  }
  ASSERT_TRUE(ke_write_file(conf, shipped));
}

// Both programs as Debian builds them: relocations read-only and bound at
// start. A build with Debian's compiler flags (the package's, Release) also
// has the stack protector and the fortified functions; the sanitizer build
// the tests run in cannot have _FORTIFY_SOURCE, so those are checked where
// the build has them.
TEST_F(Installed, ProgramsCarryDebiansHardening) {
  for (const char *prog : {"kesa_online25", "ke_update25"}) {
    SCOPED_TRACE(prog);
    const std::string path = usr(std::string(KE_INSTALL_PROGRAM_DIR "/") + prog);
    std::string out;
    ASSERT_EQ(ke_run("readelf -W -l -d --dyn-syms " + ke_shell_quote(path) + " 2>&1", &out), 0)
        << out;
    EXPECT_NE(out.find("GNU_RELRO"), std::string::npos);
    EXPECT_TRUE(out.find("(BIND_NOW)") != std::string::npos ||
                std::regex_search(out, std::regex("\\(FLAGS_1\\) +Flags:.* NOW")));
    if (KE_DEB_BUILDFLAGS) {
      EXPECT_NE(out.find("__stack_chk_fail"), std::string::npos);
      EXPECT_TRUE(std::regex_search(out, std::regex(" __[a-z0-9_]+_chk(@| )")));
    }
  }
}

// The package on an office's machine, in a scratch root (dpkg --root; the
// maintainer scripts run without a chroot, below DPKG_ROOT): an earlier
// package of the same program version kept the settings as a plain file of
// its program folder. An upgrade to this package carries the administrator's
// edits there to the conffile /etc/kesa/kesa.ini; unedited settings give way
// to the shipped file (app/tests/package tries every way there). The package
// carries its own version, recommends a PDF viewer, its programs carry no
// .comment, and a purge removes the settings.
TEST_F(Installed, PackageUpgradeMovesTheEditedSettingsAndPurgeRemovesThem) {
  KeTempDir t;
  std::string out;
  // This build's package, uncompressed (quick to build and unpack).
  ASSERT_EQ(ke_run("cd " + ke_shell_quote(KE_BUILD_DIR) + " && " KE_CPACK_COMMAND " -G DEB -B " +
                       ke_shell_quote(t.file("pkg")) +
                       " -D CPACK_DEBIAN_COMPRESSION_TYPE=none"
                       " -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF 2>&1",
                   &out),
            0)
      << out;
  std::string deb;
  for (const auto &e : fs::directory_iterator(t.file("pkg")))
    if (e.path().extension() == ".deb") deb = e.path().string();
  ASSERT_FALSE(deb.empty()) << out;
  ASSERT_EQ(ke_run("dpkg-deb -f " + ke_shell_quote(deb) + " Recommends 2>&1", &out), 0) << out;
  EXPECT_NE(out.find("evince | okular | qpdfview | mupdf"), std::string::npos) << out;
  ASSERT_EQ(ke_run("dpkg-deb -f " + ke_shell_quote(deb) + " Version 2>&1", &out), 0) << out;
  EXPECT_EQ(out, KE_PACKAGE_VERSION "\n");

  // A package of the earlier layout: the settings in the program folder, as
  // it shipped them.
  const std::string shippedBefore = ke_read_file(KE_TEST_DATA_DIR "/kesa-25.0.4.ini");
  ASSERT_FALSE(shippedBefore.empty());
  ASSERT_TRUE(ke_write_file(t.file("old/usr/lib/kesa/etc/kesa.ini"), shippedBefore));
  std::string arch;
  ASSERT_EQ(ke_run("dpkg --print-architecture", &arch), 0);
  arch.erase(arch.find_last_not_of('\n') + 1);
  ASSERT_TRUE(ke_write_file(t.file("old/DEBIAN/control"),
                            "Package: kesa\nVersion: 25.0.4\nArchitecture: " + arch +
                                "\nMaintainer: KesaOnline <support@kesa-online.de>\n"
                                "Description: payroll client for German employers\n"));
  ASSERT_EQ(ke_run("cd " + ke_shell_quote(t.file("old")) +
                       " && md5sum usr/lib/kesa/etc/kesa.ini > DEBIAN/md5sums && dpkg-deb "
                       "--root-owner-group -Znone -b . ../old.deb 2>&1",
                   &out),
            0)
      << out;

  const std::string shipped = ke_read_file(KE_SOURCE_DIR "/resources/linux/kesa.ini");
  const std::string edited = "[services]\nUPDATE_SERVER=https://update.buero.example\n";
  for (const bool edit : {true, false}) {
    SCOPED_TRACE(edit ? "edited settings" : "unedited settings");
    const std::string root = t.file(edit ? "root-edited" : "root-unedited");
    fs::create_directories(root + "/var/lib/dpkg/info");
    fs::create_directories(root + "/var/lib/dpkg/updates");
    ASSERT_TRUE(ke_write_file(root + "/var/lib/dpkg/status", ""));
    const auto dpkg = [&](const std::string &what, std::string *o) {
      return ke_run("PATH=/usr/sbin:/sbin:$PATH dpkg --root=" + ke_shell_quote(root) +
                        " --force-not-root --force-script-chrootless --force-depends"
                        " --force-unsafe-io --log=/dev/null " + what + " </dev/null 2>&1",
                    o);
    };
    ASSERT_EQ(dpkg("-i " + ke_shell_quote(t.file("old.deb")), &out), 0) << out;
    const std::string inFolder = root + "/usr/lib/kesa/etc/kesa.ini";
    ASSERT_EQ(ke_read_file(inFolder), shippedBefore);
    if (edit) ASSERT_TRUE(ke_write_file(inFolder, edited));

    ASSERT_EQ(dpkg("-i " + ke_shell_quote(deb), &out), 0) << out;
    const std::string conf = root + "/etc/kesa/kesa.ini";
    EXPECT_EQ(ke_read_file(conf), edit ? edited : shipped) << out;
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(inFolder, ec).string(), "/etc/kesa/kesa.ini");
    EXPECT_FALSE(fs::exists(conf + ".dpkg-kesa-moved"));
    struct stat sb;
    ASSERT_EQ(stat(conf.c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & 07777, 0644u);
    ASSERT_EQ(dpkg("--verify kesa", &out), 0) << out;
    EXPECT_EQ(out, edit ? "??5?????? c /etc/kesa/kesa.ini\n" : "") << out;
    if (edit) {
      ASSERT_EQ(ke_run("readelf -W -S " + ke_shell_quote(root + "/usr/lib/kesa/kesa_online25") +
                           " 2>&1",
                       &out),
                0);
      EXPECT_EQ(out.find(" .comment "), std::string::npos);
      ASSERT_EQ(dpkg("--purge kesa", &out), 0) << out;
      EXPECT_FALSE(fs::exists(root + "/etc/kesa")) << out;
      EXPECT_FALSE(fs::exists(root + "/usr/lib/kesa")) << out;
    }
  }
}

// Types the text into the field as a person does: a click into it, then the
// keys.
bool ke_inst_type(QLineEdit *field, const char *text) {
  if (!ke_click_into(field)) return false;
  ke_type_text(field, QString::fromLatin1(text));
  return field->text() == QString::fromLatin1(text);
}

constexpr const char *kInstPassword = "Lohn-Büro 2025";

// The first start of a new office on the installed program folder: no -O,
// no registry value, no data folder in the program folder. The program
// offers a data directory in the user's data folder; the administrator's
// password is typed twice; the program logs in with it and shows the
// first-start wizard. The next start finds the data directory through the
// registry and asks for the password at the login.
TEST_F(Installed, FirstStartMakesTheDataDirectoryAndReachesTheStartWizard) {
  ke_gui_app();
  KeAppEnv env;  // a scratch user: registry file, configuration and data home
  const std::string prog = usr(KE_INSTALL_PROGRAM_DIR);
  const std::string data = env.dir().file("xdgdata/kesa/data");
  // The wizard is only looked at (the choices it offers), then cancelled;
  // afterwards "Beenden" ends the program.
  auto offered = [](QDialog *d) {
    QStringList offered;
    for (QAbstractButton *b : d->findChildren<QRadioButton *>())
      if (b->isEnabled()) offered << b->text();
    fprintf(stderr, "wizard: %s: %s\n", d->metaObject()->className(),
            offered.join(QStringLiteral(", ")).toLatin1().constData());
  };
  auto endAfterwards = [] {
    QTimer::singleShot(0, [] {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *k = qobject_cast<tevqKesa *>(w)) {
          fprintf(stderr, "main window: %s\n", k->windowTitle().toLatin1().constData());
          k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
        }
    });
  };
  auto wizard = [offered, endAfterwards](QDialog *d) {
    offered(d);
    endAfterwards();
    return 0;
  };
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        answers.run([&](QDialog *d) {
          auto *dlg = qobject_cast<tevqKesaDatHomeNew *>(d);
          if (!dlg) _exit(7);
          fprintf(stderr, "proposed: %s\n", dlg->pathField()->text().toLocal8Bit().constData());
          // A second password that differs is refused first (the message
          // box takes the next answer).
          if (!ke_inst_type(dlg->passwordField(), kInstPassword) ||
              !ke_inst_type(dlg->repeatField(), "Lohn-Buero") ||
              !ke_click_shown(d, QStringLiteral("Datenverzeichnis anlegen")) ||
              d->result() == QDialog::Accepted || !dlg->repeatField()->text().isEmpty())
            _exit(8);
          if (!ke_inst_type(dlg->repeatField(), kInstPassword) ||
              !ke_click_shown(d, QStringLiteral("Datenverzeichnis anlegen")))
            _exit(9);
          return d->result();
        });
        answers.answer(0);
        answers.run(wizard);
        ke_app_run_main({"-o", prog}, nullptr);
      },
      ::testing::ExitedWithCode(0),
      "proposed: " + data + "\n(.*\n)*wizard: tevqKesaStartWizard: Neue Firma anlegen, "
      "mit Musterdaten arbeiten, Datei von t.e.v. importieren, Datensicherung einlesen\n"
      "(.*\n)*main window: ");

  // The empty data directory: the user's alone, with the configuration, the
  // administrator's enciphered user file and key ring, no company; its path
  // in the registry.
  struct stat sb;
  ASSERT_EQ(stat(data.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 07777, 0700u);
  for (const char *f : {"etc/config10.xml", "etc/users10/ke.keyring.xml", "etc/banken13.xml"})
    EXPECT_TRUE(fs::is_regular_file(data + "/" + f)) << f;
  EXPECT_TRUE(fs::is_empty(data + "/spool25"));
  EXPECT_NE(ke_read_file(data + "/etc/users10/ke.xml").find("CRYPTINFO"), std::string::npos);
  ASSERT_EQ(stat((data + "/etc/ke.log").c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 07777, 0600u);
  const std::string log = ke_read_file(data + "/etc/ke.log");
  EXPECT_TRUE(tev_text_is_utf8(log.data(), log.size()));
  EXPECT_NE(ke_read_file(env.registryFile()).find("\nKE_DAT_HOME=" + data + "\n"),
            std::string::npos)
      << ke_read_file(env.registryFile());
  // The user file opens with the password typed, not with the installation's
  // default one.
  tev_el_estack *st = tev_err_new();
  tev_crypt_stream *cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
  for (const char *pw : {commonDefaultPassword(), kInstPassword}) {
    int wrong = 0;
    ke_xml_user *u = userLoad(data.c_str(), "ke", pw, &wrong, cs, st);
    EXPECT_EQ(u != nullptr, pw == kInstPassword) << pw;
    ke_xml_user_free(u);
  }
  tev_crypt_stream_free(cs);
  tev_err_free(st);

  // The next start: the login asks, the password opens it, and the wizard
  // comes again while there is no company; "mit Musterdaten arbeiten" writes
  // the sample company and makes it current.
  auto sample = [offered, endAfterwards](QDialog *d) {
    offered(d);
    QRadioButton *choice = nullptr;
    for (QRadioButton *b : d->findChildren<QRadioButton *>())
      if (b->text() == QStringLiteral("mit Musterdaten arbeiten")) choice = b;
    if (!choice || !ke_click_button(choice) || !ke_click_shown(d, QStringLiteral("Weiter")))
      _exit(9);
    endAfterwards();
    return d->result();
  };
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        answers.run([](QDialog *d) {
          fprintf(stderr, "login: %s\n", d->metaObject()->className());
          auto *field = d->findChild<QLineEdit *>(QStringLiteral(":le_password"));
          if (!field) _exit(6);
          if (!ke_inst_type(field, kInstPassword)) _exit(7);
          if (!ke_click_shown(d, QStringLiteral("Anmelden"))) _exit(8);
          return d->result();
        });
        answers.run(sample);
        ke_app_run_main({"-o", prog}, nullptr);
      },
      ::testing::ExitedWithCode(0),
      "login: tevqKesaLogin\n(.*\n)*wizard: tevqKesaStartWizard: Neue Firma anlegen, mit "
      "Musterdaten arbeiten, (.*\n)*main window: t.e.v. KesaOnline - .*299998 / Muster GmbH");
  EXPECT_TRUE(fs::is_directory(data + "/spool25/299998/202501"));
}

// A text on one line in ASCII (other letters as "?"), for the patterns of
// the death tests.
std::string ke_inst_ascii(const QString &text) {
  std::string out;
  for (QChar c : text) out += c == QLatin1Char('\n') ? ' ' : c.unicode() < 128 ? char(c.unicode()) : '?';
  return out;
}

// The texts of a dialog (labels, text fields) on one line.
std::string ke_inst_dialog_text(QDialog *d) {
  QStringList texts;
  for (QLabel *l : d->findChildren<QLabel *>())
    if (!l->text().isEmpty()) texts << l->text();
  for (QTextEdit *t : d->findChildren<QTextEdit *>()) texts << t->toPlainText();
  return ke_inst_ascii(texts.join(QLatin1Char(' ')));
}

// A new office's first start on the installed program folder on a machine
// dated after the last year this version pays (28.12.2026): the new company
// of the start wizard is offered 12/2025; the first period 12/2026 typed by
// the clerk is refused with the new-period dialog's message, which says that
// a new version comes as a new package and names whom to ask (the
// package's settings, /etc/kesa/kesa.ini, name no download page), and
// nothing is created; 12/2025 creates the company there.
TEST_F(Installed, ANewCompanyOnAMachineDatedAfterTheVersionsLastYear) {
  ke_gui_app();
  KeAppEnv env;
  const std::string prog = usr(KE_INSTALL_PROGRAM_DIR);
  const std::string data = env.dir().file("xdgdata/kesa/data");
  auto endAfterwards = [] {
    QTimer::singleShot(0, [] {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *k = qobject_cast<tevqKesa *>(w)) {
          fprintf(stderr, "main window: %s\n", ke_inst_ascii(k->windowTitle()).c_str());
          k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
        }
    });
  };
  // The new-company wizard as the clerk fills it from the company's papers.
  auto firmaNew = [endAfterwards](QDialog *d) {
    auto *wiz = qobject_cast<tevqKesaFirmaNew *>(d);
    if (!wiz) _exit(10);
    fprintf(stderr, "proposed: %s.%s\n", wiz->field(":le_mo")->valLatin1().c_str(),
            wiz->field(":le_year")->valLatin1().c_str());
    const struct {
      const char *field, *text;
    } papers[] = {{":le_firma", "Bäckerei Sommer KG"},
                  {":le_btnr", "12345676"},
                  {":le_str", "Domplatz 3"},
                  {":le_plz", "93047"},
                  {":le_ort", "Regensburg"},
                  {":le_bula", "Bayern"}};
    for (const auto &p : papers)
      if (!ke_type_into(wiz->field(p.field), p.text)) _exit(11);
    if (!ke_click_shown(d, QStringLiteral("Weiter"))) _exit(12);
    // The refusal takes the next answer (below).
    if (!ke_type_into(wiz->field(":le_mo"), "12") || !ke_type_into(wiz->field(":le_year"), "2026") ||
        !ke_click_shown(d, QStringLiteral("Speichern")) || !d->isVisible())
      _exit(13);
    if (!ke_type_into(wiz->field(":le_year"), "2025") ||
        !ke_click_shown(d, QStringLiteral("Speichern")))
      _exit(14);
    fprintf(stderr, "created: %06d %02d.%04d\n", wiz->newFkn(), wiz->month(), wiz->year());
    endAfterwards();
    return d->result();
  };
  EXPECT_EXIT(
      {
        KeToday today(2026, 12, 28);
        KeScriptedAnswers answers;
        answers.run([&](QDialog *d) {
          auto *dlg = qobject_cast<tevqKesaDatHomeNew *>(d);
          if (!dlg || !ke_inst_type(dlg->passwordField(), kInstPassword) ||
              !ke_inst_type(dlg->repeatField(), kInstPassword) ||
              !ke_click_shown(d, QStringLiteral("Datenverzeichnis anlegen")))
            _exit(8);
          return d->result();
        });
        answers.run([](QDialog *d) {
          QRadioButton *choice = nullptr;
          for (QRadioButton *b : d->findChildren<QRadioButton *>())
            if (b->text() == QStringLiteral("Neue Firma anlegen")) choice = b;
          if (!choice || !ke_click_button(choice) || !ke_click_shown(d, QStringLiteral("Weiter")))
            _exit(9);
          return d->result();
        });
        answers.press(QStringLiteral("Ja, fortsetzen"));
        answers.run(firmaNew);
        answers.run([](QDialog *d) {
          fprintf(stderr, "refused: %s\n", ke_inst_dialog_text(d).c_str());
          return 0;
        });
        ke_app_run_main({"-o", prog}, nullptr);
      },
      ::testing::ExitedWithCode(0),
      "proposed: 12\\.2025\n(.*\n)*refused: .*Die Abrechnung 12\\.2026 kann mit dieser "
      "Programmversion \\(25\\.0\\.4\\) nicht angelegt werden\\. Die Version unterst\\?tzt nur "
      "Abrechnungen bis Ende 2025\\..*Zeitraum 12\\.2025\\..*Diese Installation stammt aus "
      "einem Paket der Paketverwaltung des Systems: die Version 26\\.x\\.x kommt, sobald "
      "verf\\?gbar, als neues Paket.*\\(/etc/kesa/kesa\\.ini\\) ist keine Download-Adresse "
      "eingetragen: Bitte fragen Sie den Administrator Ihrer Installation.*\n(.*\n)*"
      "created: [0-9]{6} 12\\.2025\n(.*\n)*main window: .*B\\?ckerei Sommer KG");
  // The company's only period is 12/2025.
  std::vector<std::string> periods;
  for (const auto &c : fs::directory_iterator(data + "/spool25"))
    if (c.is_directory())
      for (const auto &z : fs::directory_iterator(c.path()))
        if (z.is_directory()) periods.push_back(z.path().filename().string());
  EXPECT_EQ(periods, std::vector<std::string>{"202512"});
}

// A program folder laid out as the package lays it (its etc/kesa.ini a link
// to the settings outside it), on a data directory without help pages of
// its own, as a new office has it: "? > Hilfe" shows the help pages of the
// program folder (the entry was greyed, and every "Hilfe" button did
// nothing), and "Programm aktualisieren" says that a new version comes as a
// new package and from where (it led to the settings of an update server
// the package cannot use).
TEST_F(Installed, APackageInstallationHasItsHelpAndGetsNewVersionsAsPackages) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  fs::remove_all(env.dataDir() + "/etc/hilfe");
  const std::string own = env.dir().file("prog");
  fs::copy(usr(KE_INSTALL_PROGRAM_DIR), own,
           fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  ASSERT_TRUE(fs::is_symlink(own + "/etc/kesa.ini"));
  const std::string settings = env.dir().file("etc-kesa/kesa.ini");
  ASSERT_TRUE(ke_write_file(settings, "[services]\nDOWNLOAD_PAGE=https://pakete.example/kesa\n"));
  fs::remove(own + "/etc/kesa.ini");
  fs::create_symlink(settings, own + "/etc/kesa.ini");
  EXPECT_EXIT(
      {
        KeScriptedAnswers answers;
        answers.run([](QDialog *d) {
          fprintf(stderr, "box: %s\n", ke_inst_dialog_text(d).c_str());
          return 0;
        });
        ke_main_hooks h;
        h.shown = [](tevqKesa *k) {
          QTimer::singleShot(0, k, [k] {
            QAction *help = k->findChild<QAction *>(QStringLiteral("on_online_help"));
            fprintf(stderr, "help entry: %d\n", help && help->isEnabled());
            if (help && help->isEnabled()) help->trigger();
            for (QWidget *w : QApplication::topLevelWidgets())
              if (auto *v = qobject_cast<tevqKesaOnlineHelp *>(w); v && v->isVisible())
                fprintf(stderr, "help page: %s: %s\n", v->location().toLatin1().constData(),
                        ke_inst_ascii(v->browser()->toPlainText().left(30)).c_str());
            QAction *update = k->findChild<QAction *>(QStringLiteral("on_ke_update"));
            if (!update || !update->isEnabled()) _exit(7);
            update->trigger();
            k->findChild<QAction *>(QStringLiteral("complete"))->trigger();
          });
        };
        ke_app_run_main({"-o", own, "-O", env.dataDir()}, &h);
      },
      ::testing::ExitedWithCode(0),
      "help entry: 1\n(.*\n)*help page: TevKeHilfe\\.html: KesaOnline - Hilfe(.*\n)*box: Diese "
      "Installation stammt aus einem Paket der Paketverwaltung des Systems: eine neue Version "
      "kommt, sobald verf.gbar, als neues Paket.*Das neue Paket erhalten Sie unter "
      "https://pakete\\.example/kesa\\.");
}

// "Ja, ändern" on a missing data directory: the data-directory dialog opens
// on a main window that loaded nothing, and choosing an existing data
// directory starts the updater with the move command line (path only, no
// old directory); the start then ends and the missing folder stays missing.
TEST_F(Installed, ChangeOnAMissingDataDirectoryOpensTheDialogAndStartsTheUpdater) {
  ke_gui_app();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  // The installed program folder with an updater that notes its arguments.
  const std::string own = env.dir().file("prog");
  fs::copy(usr(KE_INSTALL_PROGRAM_DIR), own,
           fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  fs::remove(own + "/ke_update25");
  ASSERT_TRUE(ke_write_file(own + "/ke_update25",
                            "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" "
                            "\"$0.args\"\n"));
  chmod((own + "/ke_update25").c_str(), 0755);
  const std::string missing = env.dir().file("missing");
  const std::string data = env.dataDir();
  EXPECT_EXIT(
      {
        tevqKesaMvData::setChooseDirectory(
            [&](QWidget *, const QString &, const QString &) { return QString::fromStdString(data); });
        KeScriptedAnswers answers;
        answers.press(QStringLiteral("Ja, ändern"));
        answers.run([](QDialog *d) {
          fprintf(stderr, "dialog: %s %s\n", d->metaObject()->className(),
                  d->objectName().toLatin1().constData());
          if (!ke_click_shown(d, QStringLiteral("...")) ||
              !ke_click_shown(d, QStringLiteral("Datenverzeichnis ändern")))
            _exit(7);
          return d->result();
        });
        ke_app_run_main({"-o", own, "-O", missing}, nullptr);
      },
      ::testing::ExitedWithCode(0), "dialog: tevqKesaMvData mv_data\n");
  const std::string args = own + "/ke_update25.args";
  for (int i = 0; i < 100 && !fs::exists(args); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ke_read_file(args), "-r\n-d\n0\n\n" + data + "\n" + own + "\n");
  EXPECT_FALSE(fs::exists(missing));
}

// What the program writes to the standard error stream follows the locale:
// UTF-8 on a desktop's terminal (valid for iconv), and in the C locale,
// which names no character set beyond ASCII. (Other character sets:
// base's LocaleText tests.)
TEST_F(Installed, MessagesOnTheStandardErrorStreamFollowTheLocale) {
  ke_gui_app();
  KeAppEnv env;
  const std::string missing = env.dir().file("missing");
  const std::string text = "fehlt. Möchten Sie das Datenverzeichnis ändern?";  // ISO-8859-1
  const struct {
    const char *locale;
    bool utf8;
  } cases[] = {{"C.UTF-8", true}, {"C", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.locale);
    setenv("LC_ALL", c.locale, 1);
    KeAppRun r = ke_app_run_program_at(usr("bin/kesa_online25"),
                                       {"-O", missing, "-m", "R;100;01/2025"});
    unsetenv("LC_ALL");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.utf8 ? tev_text_utf8(text) : text), std::string::npos) << r.err;
    const std::string file = env.dir().file(std::string("err.") + c.locale);
    ASSERT_TRUE(ke_write_file(file, r.err));
    std::string out;
    EXPECT_EQ(ke_run("iconv -f UTF-8 -t UTF-8 " + ke_shell_quote(file) + " >/dev/null 2>&1", &out) ==
                  0,
              c.utf8);
  }
}

}  // namespace
