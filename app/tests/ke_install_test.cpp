// The installation of this build: cmake --install into a DESTDIR lays out the
// program folder, the start script, the menu entry and the file type with the
// modes an installation for several users needs; the installed program,
// started through a link to its start script as a menu or a shell does, runs
// mode R on the sample data and writes the run's package.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_crypt.h"

namespace fs = std::filesystem;

namespace {

std::string ke_inst_quote(const std::string &s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class Installed : public ::testing::Test {
 protected:
  // One installation for the whole suite: installing copies the programs.
  static void SetUpTestSuite() {
    root_ = new KeTempDir;
    installOut_ = new std::string;
    installRc_ = ke_run("DESTDIR=" + ke_inst_quote(root_->file("root")) + " " KE_CMAKE_COMMAND
                        " --install " + ke_inst_quote(KE_BUILD_DIR) + " --prefix /usr 2>&1",
                        installOut_);
  }
  static void TearDownTestSuite() {
    delete root_;
    delete installOut_;
    root_ = nullptr;
    installOut_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(installRc_, 0) << *installOut_; }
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
      {prog + "etc/kesa.ini", 0644},
      {prog + "etc/banken13.xml", 0644},
      {prog + "etc/def_la.xml", 0644},
      {prog + "etc/plzagsort.xml", 0644},
      {prog + "etc/famt16.xml", 0644},
      {prog + "etc/angtt2010.xml", 0644},
      {prog + "etc/kk15.xml", 0644},
      {prog + "etc/ke_de.qm", 0644},
      {prog + "etc/tev.pub", 0644},
      {prog + "etc/cert.pem", 0644},
      {prog + "etc/cert.key.pem", 0644},
      {prog + "etc/cacert.pem", 0644},
      {"share/applications/kesa_online25.desktop", 0644},
      {"share/mime/packages/kesa_online25.xml", 0644},
      {"share/icons/hicolor/32x32/apps/kesa_online25.png", 0644},
      {"share/doc/kesa/copyright", 0644},
      {"share/doc/kesa/changelog.gz", 0644},
      {"share/man/man1/kesa_online25.1.gz", 0644},
  };
  for (const auto &[rel, mode] : expected) {
    struct stat sb;
    ASSERT_EQ(stat(usr(rel).c_str(), &sb), 0) << rel << "\n" << *installOut_;
    EXPECT_TRUE(S_ISREG(sb.st_mode)) << rel;
    EXPECT_EQ(sb.st_mode & 07777, mode) << rel;
  }
  for (const auto &e : fs::recursive_directory_iterator(root_->file("root"))) {
    const std::string rel = fs::relative(e.path(), usr("")).string();
    struct stat sb;
    ASSERT_EQ(lstat(e.path().c_str(), &sb), 0) << rel;
    if (S_ISDIR(sb.st_mode)) {
      EXPECT_EQ(sb.st_mode & 07777, 0755u) << rel;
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
                       ke_inst_quote(usr("share/applications/kesa_online25.desktop")) + " 2>&1",
                   &out),
            0)
      << out;
  const std::string desktop = ke_read_file(usr("share/applications/kesa_online25.desktop"));
  EXPECT_NE(desktop.find("\nExec=kesa_online25 %F\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nMimeType=application/kesaonline;\n"), std::string::npos) << desktop;
  ASSERT_EQ(ke_run("update-mime-database " + ke_inst_quote(usr("share/mime")) +
                       " 2>&1 && update-desktop-database " +
                       ke_inst_quote(usr("share/applications")) + " 2>&1",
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
  ASSERT_EQ(ke_run("update-mime-database " + ke_inst_quote(usr("share/mime")) +
                       " 2>&1 && update-desktop-database " +
                       ke_inst_quote(usr("share/applications")) + " 2>&1",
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

}  // namespace
