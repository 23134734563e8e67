// The tree copy of the update: hidden, read-only and linked entries arrive
// as they are (checked with diff -r), a failure or a cancel leaves no trace
// of the copy, and the source is never changed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include <filesystem>
#include <string>

#include "ke_gui_app.h"
#include "ke_tempdir.h"
#include "tevqKesaKeUpdate.h"

namespace fs = std::filesystem;

namespace {

// A small data tree with a hidden folder, read-only entries and links.
void kecpt_make_tree(const std::string &root) {
  ke_write_file(root + "/etc/kk15.xml", "<kk/>\n");
  ke_write_file(root + "/.hidden/secret.txt", "h\n");
  ke_write_file(root + "/spool000001/Stamm.ke2", std::string("\x00\x01\x02\xff", 4));
  ke_write_file(root + "/ro/readonly.txt", "ro\n");
  fs::create_directories(root + "/empty");
  chmod((root + "/ro/readonly.txt").c_str(), 0444);
  chmod((root + "/ro").c_str(), 0555);
  fs::create_symlink("etc/kk15.xml", root + "/kk15.link");
}

// Cancels the copy's progress dialog as soon as it shows.
void kecpt_cancel_soon() {
  QTimer::singleShot(0, [] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *p = qobject_cast<QProgressDialog *>(w)) p->cancel();
  });
}

std::string kecpt_listing(const std::string &root) {
  std::string out;
  ke_run("cd '" + root + "' && find . | sort", &out);
  return out;
}

class KeUpdateCpDir : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    src = tmp.file("old");
    dst = tmp.file("new");
    kecpt_make_tree(src);
    before = kecpt_listing(src);
  }
  void TearDown() override {
    // Read-only folders must be writable again to be removed.
    ke_run("chmod -R u+w '" + tmp.str() + "'");
  }
  KeTempDir tmp;
  std::string src, dst, before;
};

TEST_F(KeUpdateCpDir, CopiesEveryEntryAsItIs) {
  bool cancelled = true;
  ASSERT_EQ(tevqKesaKeUpdate::cpDir(src.c_str(), dst.c_str(), "Datenverzeichnis", &cancelled,
                                    false),
            0);
  EXPECT_FALSE(cancelled);
  EXPECT_FALSE(fs::exists(dst + ".build"));
  EXPECT_EQ(ke_run("diff -r '" + src + "' '" + dst + "'"), 0);
  EXPECT_EQ(kecpt_listing(dst), before);
  EXPECT_TRUE(fs::is_symlink(dst + "/kk15.link"));
  EXPECT_EQ(fs::read_symlink(dst + "/kk15.link"), "etc/kk15.xml");
  struct stat st;
  ASSERT_EQ(stat((dst + "/ro/readonly.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(kecpt_listing(src), before);

  // An empty source gives an empty destination.
  fs::create_directories(tmp.path() / "emptysrc");
  EXPECT_EQ(tevqKesaKeUpdate::cpDir(tmp.file("emptysrc").c_str(), tmp.file("emptydst").c_str(),
                                    "x", &cancelled, false),
            0);
  EXPECT_TRUE(fs::is_directory(tmp.path() / "emptydst"));
}

TEST_F(KeUpdateCpDir, RefusesWithoutTouchingAnything) {
  bool cancelled = false;
  ke_write_file(dst + "/mine.txt", "mine");
  EXPECT_EQ(tevqKesaKeUpdate::cpDir(src.c_str(), dst.c_str(), "x", &cancelled, false), 1);
  EXPECT_EQ(kecpt_listing(dst), ".\n./mine.txt\n");
  EXPECT_EQ(tevqKesaKeUpdate::cpDir(tmp.file("none").c_str(), tmp.file("other").c_str(), "x",
                                    &cancelled, false),
            1);
  EXPECT_FALSE(fs::exists(tmp.path() / "other"));
  EXPECT_FALSE(fs::exists(tmp.path() / "other.build"));
}

TEST_F(KeUpdateCpDir, AFailureLeavesNoPartialCopy) {
  // A name too long for the target stops the copy after earlier entries.
  std::string deep = src + "/zz/" + std::string(200, 'a') + "/" + std::string(200, 'b');
  ke_write_file(deep + "/" + std::string(150, 'c'), "x");
  before = kecpt_listing(src);
  bool cancelled = false;
  EXPECT_EQ(tevqKesaKeUpdate::cpDir(src.c_str(), dst.c_str(), "x", &cancelled, false), 1);
  EXPECT_FALSE(fs::exists(dst));
  EXPECT_FALSE(fs::exists(dst + ".build"));
  EXPECT_EQ(kecpt_listing(src), before);

  // Into an existing destination only what the copy made goes again.
  ke_write_file(dst + "/mine.txt", "mine");
  fs::create_directories(dst + "/etc");
  ke_write_file(dst + "/etc/own.xml", "own");
  EXPECT_EQ(tevqKesaKeUpdate::cpDir(src.c_str(), dst.c_str(), "x", &cancelled, true), 1);
  EXPECT_EQ(kecpt_listing(dst), ".\n./etc\n./etc/own.xml\n./mine.txt\n");
  EXPECT_EQ(kecpt_listing(src), before);
}

TEST_F(KeUpdateCpDir, AFailureIntoAnExistingTargetLeavesItAsItWas) {
  // The target holds a file the copy replaces ("etc/kk15.xml") and, later in
  // the walk, a folder where the source has a file: the copy fails there.
  ke_write_file(src + "/zz.txt", "neu\n");
  before = kecpt_listing(src);
  ke_write_file(dst + "/etc/kk15.xml", "alt\n");
  ke_write_file(dst + "/etc/own.xml", "own\n");
  ke_write_file(dst + "/zz.txt/inside", "meins\n");
  const std::string target = kecpt_listing(dst);
  bool cancelled = false;
  EXPECT_EQ(tevqKesaKeUpdate::cpDir(src.c_str(), dst.c_str(), "x", &cancelled, true), 1);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(kecpt_listing(dst), target);
  EXPECT_EQ(ke_read_file(dst + "/etc/kk15.xml"), "alt\n");
  EXPECT_EQ(ke_read_file(dst + "/zz.txt/inside"), "meins\n");
  EXPECT_EQ(kecpt_listing(src), before);
  // Nothing of the copy is left beside the target.
  std::string beside;
  ke_run("ls -A '" + tmp.str() + "'", &beside);
  EXPECT_EQ(beside, "new\nold\n");

  // Without the conflict the copy goes in whole, the target's own files stay.
  fs::remove_all(dst + "/zz.txt");
  ASSERT_EQ(tevqKesaKeUpdate::cpDir(src.c_str(), dst.c_str(), "x", &cancelled, true), 0);
  EXPECT_EQ(ke_read_file(dst + "/etc/kk15.xml"), "<kk/>\n");
  EXPECT_EQ(ke_read_file(dst + "/etc/own.xml"), "own\n");
  EXPECT_EQ(ke_run("diff -r '" + src + "/ro' '" + dst + "/ro'"), 0);
  EXPECT_EQ(ke_read_file(dst + "/zz.txt"), "neu\n");
  ke_run("ls -A '" + tmp.str() + "'", &beside);
  EXPECT_EQ(beside, "new\nold\n");

  // A target reached through a link: the copy is staged beside the folder
  // itself and lands in it.
  fs::create_directories(tmp.path() / "real");
  fs::create_symlink(tmp.file("real"), tmp.file("link"));
  ASSERT_EQ(tevqKesaKeUpdate::cpDir(src.c_str(), tmp.file("link").c_str(), "x", &cancelled, true), 0);
  EXPECT_EQ(kecpt_listing(tmp.file("real")), before);
  ke_run("ls -A '" + tmp.str() + "'", &beside);
  EXPECT_EQ(beside, "link\nnew\nold\nreal\n");
}

// Only an unprivileged account finds a file it may not read (root reads
// every file). The copy shows its progress window, which a forked child of
// this process cannot paint (the painter's threads stay behind), so the test
// does not take another account here: as root it is skipped.
TEST_F(KeUpdateCpDir, AnUnreadableFileStopsTheCopy) {
  if (geteuid() == 0) GTEST_SKIP() << "needs an unprivileged account: root reads every file";
  chmod((src + "/etc/kk15.xml").c_str(), 0);
  bool cancelled = false;
  EXPECT_EQ(tevqKesaKeUpdate::cpDir(src.c_str(), dst.c_str(), "x", &cancelled, false), 1);
  EXPECT_FALSE(fs::exists(dst));
  EXPECT_FALSE(fs::exists(dst + ".build"));
  chmod((src + "/etc/kk15.xml").c_str(), 0644);
  EXPECT_EQ(kecpt_listing(src), before);
}

TEST_F(KeUpdateCpDir, CancelReportsAndKeepsExistingContent) {
  bool cancelled = false;
  kecpt_cancel_soon();
  EXPECT_EQ(tevqKesaKeUpdate::cpDir(src.c_str(), dst.c_str(), "x", &cancelled, false), 0);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(fs::is_directory(dst));  // the caller removes the partial copy
  EXPECT_NE(kecpt_listing(dst), before);
  ke_run("chmod -R u+w '" + dst + "' && rm -rf '" + dst + "'");

  ke_write_file(dst + "/mine.txt", "mine");
  kecpt_cancel_soon();
  EXPECT_EQ(tevqKesaKeUpdate::cpDir(src.c_str(), dst.c_str(), "x", &cancelled, true), 0);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(kecpt_listing(dst), ".\n./mine.txt\n");
  EXPECT_EQ(kecpt_listing(src), before);
}

}  // namespace
