// The pure steps of the online update: the comparison of an index (written
// and read back with the program's own writer and reader) with the installed
// files, the check of a download after gunzip, the installation with its
// backup and the clean-up of leftovers.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ke_account.h"
#include "ke_tempdir.h"
#include "ke_xml_ke_update.h"
#include "tevqKesaKeUpdate.h"
#include "tev_estack.h"
#include "tev_gzip.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_wr.h"

namespace fs = std::filesystem;

namespace {

// The steps of an update are tested one at a time and without any transfer, on small prog and dat
// trees in a temporary directory. keupd_index sends an index through the writer and the reader, so
// compareIndex works on the same kind of structure that loading a file gives; the caller frees it.
// The fixture supplies the two trees and the error stack that the calls report into. The clean-up
// tests build their own trees, because they need leftovers, links and an unreadable folder.
const char *kKeUpdOwnVersion = "25.0.4";

// Holds borrowed pointers. keupd_index copies the texts, so they need to live only until it
// returns.
struct KeUpdEntry {
  const char *fname;
  const char *md5;  // null: none
  bool del;
};

std::string keupd_md5(const std::string &path) {
  tev_el_estack *st = tev_err_new();
  const char *m = tevqKesaKeUpdate::getMd5(path.c_str(), st);
  // A failed digest becomes an empty string instead of a null pointer, and the text is copied
  // before the error stack is freed.
  std::string r = m ? m : "";
  tev_err_free(st);
  return r;
}

std::string keupd_upper(std::string s) {
  // The cast is needed because toupper is undefined for negative values, which a plain char may
  // hold.
  for (char &c : s) c = char(toupper(static_cast<unsigned char>(c)));
  return s;
}

// Writes an index with the program's writer and reads it back.
ke_xml_ke_update *keupd_index(const KeTempDir &tmp, const char *version,
                              const std::vector<KeUpdEntry> &entries) {
  auto *idx = static_cast<ke_xml_ke_update *>(ke_xml_ke_update_new(nullptr, nullptr));
  idx->version = tev_strdup(version);
  for (const KeUpdEntry &e : entries) {
    auto *f = static_cast<ke_xml_ke_update_file *>(ke_xml_ke_update_file_new(nullptr, nullptr));
    f->fname = tev_strdup(e.fname);
    // The same size for every entry, although the real files are longer. bg11.xml is still
    // expected to count as unchanged, so the comparison goes by the digest and not by the size.
    f->size = tev_strdup("1");
    if (e.md5) f->md5 = tev_strdup(e.md5);
    if (e.del) f->fl_del = tev_strdup("1");
    tev_xml2_el_list_append(&idx->file_list, f);
  }
  tev_el_estack *st = tev_err_new();
  std::string path = tmp.file(".index.xml");
  // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
  EXPECT_EQ(tev_xml2_wr(path.c_str(), idx, ke_xml_ke_update_desc, 0, st), 0);
  // The first index is gone before the file is read, so the result cannot share anything with it.
  ke_xml_ke_update_free(idx);
  ke_xml_ke_update *read = ke_xml_ke_update_load(path.c_str(), st);
  EXPECT_NE(read, nullptr);
  tev_err_free(st);
  // May be null after a failed load, so callers that go on to use it should test it first.
  return read;
}

// Compares the name exactly, case included. The result points into idx and is valid only until
// that is freed; null means that there is no such entry.
const ke_xml_ke_update_file *keupd_find(const ke_xml_ke_update *idx, const char *fname) {
  for (const xml2_list *l = idx->file_list; l; l = l->next) {
    auto *f = static_cast<const ke_xml_ke_update_file *>(l->v);
    if (strcmp(f->fname, fname) == 0) return f;
  }
  return nullptr;
}

class KeUpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp.path() / "prog/bin");
    fs::create_directories(tmp.path() / "dat/etc");
    ke_write_file(tmp.file("dat/etc/kk15.xml"), "<kk/>\n");
    ke_write_file(tmp.file("dat/etc/bg11.xml"), "<bg/>\n");
    ke_write_file(tmp.file("prog/bin/kesa_online25"), "program\n");
    st = tev_err_new();
  }
  void TearDown() override { tev_err_free(st); }
  // Returned by value, so the c_str() of a call lives just to the end of the full expression: long
  // enough as an argument, too short to be stored.
  std::string prog() const { return tmp.file("prog"); }
  std::string dat() const { return tmp.file("dat"); }

  KeTempDir tmp;
  tev_el_estack *st = nullptr;
};

TEST_F(KeUpdateCheck, ComparisonMarksWhatDiffersPerProgram) {
  std::string bg = keupd_md5(tmp.file("dat/etc/bg11.xml"));
  const std::string other = "0123456789abcdef0123456789abcdef";
  struct Case {
    const char *version;
    bool mainProgram;
    std::vector<std::string> updated;  // FNAMEs with FL_UPD
    bool documents;
    bool hasUpdates;
  } cases[] = {
      // equal version: no program files, data files still compared
      {"25.0.4", true, {"DATA/etc/kk15.xml.GZ", "data/doc/neu.pdf"}, true, true},
      // newer version: the changed program file too; deletion only of an existing file
      {"25.0.5", true,
       {"DATA/etc/kk15.xml.GZ", "data/doc/neu.pdf", "bin/old_tool", "bin/kesa_online25"},
       true, true},
      // the updater ignores data entries; equal version: nothing at all
      {"25.0.4", false, {}, false, false},
      {"25.0.5", false, {"bin/old_tool", "bin/kesa_online25"}, false, true},
  };
  // Gives the deletion of bin/old_tool a file to act on. data/etc/gone.xml has none and therefore
  // appears in no expected list.
  ke_write_file(tmp.file("prog/bin/old_tool"), "old\n");
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.version) + (c.mainProgram ? " main" : " updater"));
    // The string made by keupd_upper is a temporary that lasts until this statement ends, which is
    // enough because keupd_index copies it.
    ke_xml_ke_update *idx = keupd_index(
        tmp, c.version,
        {{"DATA/etc/kk15.xml.GZ", other.c_str(), false},                // changed, compressed
         {"data/etc/bg11.xml", keupd_upper(bg).c_str(), false},         // unchanged, upper case
         {"data/doc/neu.pdf", other.c_str(), false},                    // missing: an update
         {"data/etc/gone.xml", nullptr, true},                          // deletion, no file
         {"bin/old_tool", nullptr, true},                               // deletion, file there
         {"bin/kesa_online25", "ffffffffffffffffffffffffffffffff", false}});
    ASSERT_NE(idx, nullptr);
    // Starts as false in every turn, so that a true value must come from this comparison.
    bool documents = false;
    ASSERT_EQ(tevqKesaKeUpdate::compareIndex(idx, c.mainProgram, prog().c_str(), dat().c_str(),
                                             kKeUpdOwnVersion, &documents, st),
              0);
    std::vector<std::string> updated;
    for (const xml2_list *l = idx->file_list; l; l = l->next) {
      auto *f = static_cast<const ke_xml_ke_update_file *>(l->v);
      if (f->fl_upd) updated.emplace_back(f->fname);
    }
    // The marks come in index order and the expected names in the order of the table; sorting both
    // compares them as sets.
    std::sort(updated.begin(), updated.end());
    std::vector<std::string> want = c.updated;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(updated, want);
    EXPECT_EQ(documents, c.documents);
    EXPECT_EQ(tevqKesaKeUpdate::hasUpdates(idx, c.mainProgram), c.hasUpdates);
    if (c.mainProgram) {
      const ke_xml_ke_update_file *f = keupd_find(idx, "DATA/etc/kk15.xml.GZ");
      ASSERT_TRUE(f && f->local_fname);
      // The root name DATA is replaced by the data directory and the .GZ suffix is dropped, so the
      // path names the installed file and not the packed one.
      EXPECT_EQ(std::string(f->local_fname), tmp.file("dat/etc/kk15.xml"));
    }
    ke_xml_ke_update_free(idx);
  }
}

TEST_F(KeUpdateCheck, OnlyAPendingDeletionIsNoUpdateForTheMainProgram) {
  ke_write_file(tmp.file("dat/etc/alt.xml"), "x");
  ke_xml_ke_update *idx = keupd_index(tmp, "25.0.4", {{"data/etc/alt.xml", nullptr, true}});
  ASSERT_EQ(tevqKesaKeUpdate::compareIndex(idx, true, prog().c_str(), dat().c_str(),
                                           kKeUpdOwnVersion, nullptr, st),
            0);
  // The entry is marked, so an installation would carry it out, but by itself it gives the main
  // program no reason to offer an update.
  EXPECT_TRUE(keupd_find(idx, "data/etc/alt.xml")->fl_upd);
  EXPECT_FALSE(tevqKesaKeUpdate::hasUpdates(idx, true));
  ke_xml_ke_update_free(idx);
}

TEST_F(KeUpdateCheck, NamesLeavingTheirRootAreRefused) {
  // A link inside the data directory that points outside it.
  fs::create_directories(tmp.path() / "outside");
  // The name data/escape/x.xml has no suspicious part in its text; only following the link shows
  // that it leaves the data directory.
  fs::create_directory_symlink(tmp.path() / "outside", tmp.path() / "dat/escape");
  std::string longName = "data/" + std::string(200, 'a') + "/" + std::string(200, 'b') + "/" +
                         std::string(200, 'c');
  // Covers the parent directory at the start and in the middle, absolute paths, a backslash, a
  // drive letter, a doubled slash, the link, an empty name and one of 607 characters. Its parts
  // have 200 characters each, so it is the whole path that is too long.
  const char *names[] = {"../x", "/etc/passwd", "\\x", "C:/x", "data//x", "data/../x",
                         "data/escape/x.xml", "", longName.c_str()};
  for (const char *name : names) {
    SCOPED_TRACE(name);
    // Lives on the stack and borrows the name, hence the const_cast; it must not be passed to the
    // function that frees entries.
    ke_xml_ke_update_file f{};
    f.fname = const_cast<char *>(name);
    // Clears the errors of the previous name, so that the count below can come only from this one.
    tev_err_clear(st);
    EXPECT_EQ(tevqKesaKeUpdate::localPath(&f, prog().c_str(), dat().c_str(), st), nullptr);
    EXPECT_GT(st->count, 0);
  }
  // The same names in an index make the whole comparison fail.
  auto *idx = static_cast<ke_xml_ke_update *>(ke_xml_ke_update_new(nullptr, nullptr));
  idx->version = tev_strdup("25.0.5");
  auto *f = static_cast<ke_xml_ke_update_file *>(ke_xml_ke_update_file_new(nullptr, nullptr));
  f->fname = tev_strdup("data/escape/x.xml");
  tev_xml2_el_list_append(&idx->file_list, f);
  // One refused name fails the whole comparison instead of being skipped.
  EXPECT_EQ(tevqKesaKeUpdate::compareIndex(idx, true, prog().c_str(), dat().c_str(),
                                           kKeUpdOwnVersion, nullptr, st),
            1);
  // An empty entry too.
  tev_xml2_el_list_append(&idx->file_list, nullptr);
  // Shortens the entry's own copy of the name to nothing, so the index now holds an entry with an
  // empty name and a null list element.
  f->fname[0] = 0;
  EXPECT_EQ(tevqKesaKeUpdate::compareIndex(idx, true, prog().c_str(), dat().c_str(),
                                           kKeUpdOwnVersion, nullptr, st),
            1);
  ke_xml_ke_update_free(idx);
  // Nothing may have been created through the link along the way.
  EXPECT_FALSE(fs::exists(tmp.path() / "outside/x.xml"));
}

TEST_F(KeUpdateCheck, DownloadIsCheckedAfterGunzip) {
  const std::string content = "<kk>neu</kk>\n";
  ke_write_file(tmp.file("plain"), content);
  std::string md5 = keupd_md5(tmp.file("plain"));
  ASSERT_EQ(md5.size(), 32u);
  // md5sum serves as an independent peer. It prints the digest followed by the file name, so just
  // the first 32 characters are compared.
  std::string peer;
  ASSERT_EQ(ke_run("md5sum '" + tmp.file("plain") + "'", &peer), 0);
  EXPECT_EQ(peer.substr(0, 32), md5);
  // The real gzip packs the file as the server stores it.
  ASSERT_EQ(ke_run("gzip -c '" + tmp.file("plain") + "' > '" + tmp.file("x.dlgz") + "'"), 0);
  ASSERT_EQ(tev_zlib_unzip(tmp.file("x.dlgz").c_str(), tmp.file("x.dl").c_str(), st), 0);
  std::string size = std::to_string(content.size());
  // Kept in a variable because the table below stores its c_str() pointer.
  std::string upper = keupd_upper(md5);
  // The digest is required and may be in either case. The size may be missing, but one that is
  // given must be a plain number and match: the content has 13 bytes, so "1" fails, and so does
  // "12x".
  struct Case {
    const char *size;
    const char *md5;
    int result;
  } cases[] = {
      {size.c_str(), md5.c_str(), 0},
      {size.c_str(), upper.c_str(), 0},
      {nullptr, md5.c_str(), 0},
      {"1", md5.c_str(), 1},
      {"12x", md5.c_str(), 1},
      {size.c_str(), "0123456789abcdef0123456789abcdef", 1},
      {size.c_str(), nullptr, 1},
  };
  for (const Case &c : cases) {
    ke_xml_ke_update_file f{};
    // The name still ends in .gz although x.dl is already unpacked; size and digest are those of
    // the unpacked file.
    f.fname = const_cast<char *>("data/etc/kk15.xml.gz");
    f.size = const_cast<char *>(c.size);
    f.md5 = const_cast<char *>(c.md5);
    EXPECT_EQ(tevqKesaKeUpdate::checkDownload(tmp.file("x.dl").c_str(), &f, st), c.result)
        << (c.size ? c.size : "-") << " " << (c.md5 ? c.md5 : "-");
  }
  // A damaged download does not unpack.
  ke_write_file(tmp.file("bad.dlgz"), "\x1f\x8b garbage");
  // The file starts with gzip's two magic bytes, but what follows is no valid gzip header.
  EXPECT_NE(tev_zlib_unzip(tmp.file("bad.dlgz").c_str(), tmp.file("bad.dl").c_str(), st), 0);
}

TEST_F(KeUpdateCheck, InstallationKeepsTheOldFileWhenTheMoveFails) {
  std::string local = tmp.file("dat/etc/kk15.xml");
  std::string backup = tmp.file("kk15.xml.dlbk");
  // A failing move (the source is missing) puts the backup back.
  EXPECT_EQ(tevqKesaKeUpdate::installFile(tmp.file("missing.dl").c_str(), local.c_str(),
                                          backup.c_str(), nullptr, st),
            1);
  EXPECT_EQ(ke_read_file(local), "<kk/>\n");
  // A successful one leaves the old file as backup.
  ke_write_file(local + ".dl", "<kk>neu</kk>\n");
  EXPECT_EQ(tevqKesaKeUpdate::installFile((local + ".dl").c_str(), local.c_str(), backup.c_str(),
                                          nullptr, st),
            0);
  EXPECT_EQ(ke_read_file(local), "<kk>neu</kk>\n");
  EXPECT_EQ(ke_read_file(backup), "<kk/>\n");
  // The download is moved, not copied, so nothing is left under its temporary name.
  EXPECT_FALSE(fs::exists(local + ".dl"));
  // A new file needs no backup; removal of a missing file passes.
  ke_write_file(tmp.file("n.dl"), "n");
  // Nothing is installed under this name yet, so there is nothing to move away first.
  EXPECT_EQ(tevqKesaKeUpdate::installFile(tmp.file("n.dl").c_str(), tmp.file("dat/etc/n").c_str(),
                                          tmp.file("n.dlbk").c_str(), nullptr, st),
            0);
  EXPECT_EQ(tevqKesaKeUpdate::removeFile(tmp.file("dat/etc/none").c_str(),
                                         tmp.file("none.dlbk").c_str(), nullptr, st),
            0);
  // The backup path is still occupied by the old file from the installation above, and the removal
  // must cope with that.
  EXPECT_EQ(tevqKesaKeUpdate::removeFile(local.c_str(), backup.c_str(), nullptr, st), 0);
  EXPECT_FALSE(fs::exists(local));
}

TEST(KeUpdateCleanup, RemovesLeftoversOnlyWhereItMayLook) {
  KeTempDir tmp;
  // The suffix counts in either case, and a folder named like a leftover goes with everything in
  // it, even though "inner" has no such suffix.
  const std::vector<std::string> removed = {
      "dat/etc/kk15.xml.dl", "dat/etc/kk15.xml.DLGZ", "dat/tmp/TEVQKESA_a.KEUPDATE.0/kk15.xml.dlbk",
      "dat/olddir.dl/inner"};
  // Each has a reason to stay: no suffix, a name that is nothing but the suffix, a spool folder in
  // either case, the archive, a hidden folder, and .dlx, which merely begins like a suffix.
  const std::vector<std::string> kept = {
      "dat/etc/kk15.xml", "dat/.dl", "dat/spool000001/x.dl", "dat/SPOOL2/y.dlbk",
      "dat/archive/000001/z.dl", "dat/.hidden/h.dl", "dat/etc/name.dlx"};
  // No folder has been made beforehand, so this relies on ke_write_file creating the missing
  // parents.
  for (const auto &p : removed) ke_write_file(tmp.file(p), "x");
  for (const auto &p : kept) ke_write_file(tmp.file(p), "x");
  // A link named like a leftover goes as a link; its target stays.
  ke_write_file(tmp.file("target.dl"), "keep");
  fs::create_symlink(tmp.path() / "target.dl", tmp.path() / "dat/link.dl");
  fs::create_directories(tmp.path() / "outer");
  ke_write_file(tmp.file("outer/far.dl"), "keep");
  // The clean-up must not descend through a link to a folder; far.dl has a matching name and would
  // be lost if it did.
  fs::create_directory_symlink(tmp.path() / "outer", tmp.path() / "dat/linkdir");

  // The main program cleans the data directory and passes no program directory; the updater's call
  // below does the reverse.
  EXPECT_EQ(tevqKesaKeUpdate::cleanup(true, nullptr, tmp.file("dat").c_str(), nullptr), 0);
  for (const auto &p : removed) EXPECT_FALSE(fs::exists(tmp.file(p))) << p;
  EXPECT_FALSE(fs::exists(tmp.path() / "dat/olddir.dl"));
  for (const auto &p : kept) EXPECT_TRUE(fs::exists(tmp.file(p))) << p;
  // Asks for the link itself, because exists would follow it to the target, which is still there.
  EXPECT_FALSE(fs::is_symlink(tmp.path() / "dat/link.dl"));
  EXPECT_EQ(ke_read_file(tmp.file("target.dl")), "keep");
  EXPECT_EQ(ke_read_file(tmp.file("outer/far.dl")), "keep");

  // The program directory: its "data" folder is left alone.
  ke_write_file(tmp.file("prog/bin/kesa_online25.dlbk"), "x");
  ke_write_file(tmp.file("prog/data/etc/a.dl"), "x");
  EXPECT_EQ(tevqKesaKeUpdate::cleanup(false, tmp.file("prog").c_str(), nullptr, nullptr), 0);
  EXPECT_FALSE(fs::exists(tmp.file("prog/bin/kesa_online25.dlbk")));
  // Has the suffix of a leftover, but lies in the data folder and so is outside the updater's
  // part.
  EXPECT_TRUE(fs::exists(tmp.file("prog/data/etc/a.dl")));
}

// A folder the user may not read below the data directory (the file
// system's lost+found where the data directory is a mount's top) is passed
// over: the start cleans up the rest without an error.
TEST(KeUpdateCleanup, AFolderTheUserMayNotReadIsPassedOver) {
  KeTempDir tmp;
  ke_write_file(tmp.file("dat/etc/kk15.xml.dl"), "x");
  ke_write_file(tmp.file("dat/tmp/TEVQKESA_a.KEUPDATE.0/bg11.xml.dlbk"), "x");
  fs::create_directories(tmp.path() / "dat/lost+found");
  std::string why;
  // Run without root's rights, because root can read a folder whatever its mode, and the case
  // would then not arise.
  EXPECT_TRUE(ke_unprivileged_run({tmp.path().string()}, [&](std::string *w) {
    chmod(tmp.file("dat/lost+found").c_str(), 0);
    const int rc = tevqKesaKeUpdate::cleanup(true, nullptr, tmp.file("dat").c_str(), nullptr);
    // The mode is restored before the callback returns, so that the temporary directory can be
    // removed.
    chmod(tmp.file("dat/lost+found").c_str(), 0700);
    *w = "rc " + std::to_string(rc);
    // Both leftovers have to be gone as well: a return value of 0 alone would also fit a clean-up
    // that stopped at the unreadable folder.
    return rc == 0 && !fs::exists(tmp.file("dat/etc/kk15.xml.dl")) &&
           !fs::exists(tmp.file("dat/tmp/TEVQKESA_a.KEUPDATE.0/bg11.xml.dlbk"));
  }, &why)) << why;
}

}  // namespace
