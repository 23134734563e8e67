// Installation of the marked index entries with a stand-in transfer that
// copies from a fixture folder (files packed by the real gzip): what is
// installed per program and route, and that a failed download, a wrong
// digest or a cancel leaves every installed file as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "ke_xml_ke_update.h"
#include "tevqKesaKeUpdate.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"

namespace fs = std::filesystem;

namespace {

// A folder plays the update server: serve writes the files below server/, builds the index in
// memory and has compareIndex mark it, then install runs installIndex with a callback that copies
// from that folder instead of using the network. The index, the error stack, the result and the
// fetch counters are shared through the fixture, so serve has to run before install. The tests
// then look at the installed trees and the result fields. Two plain tests at the end cover
// folderWritable and fileUrl by themselves.
const char *kKeInstUrl = "http://update.invalid/ke25";

// getMd5 works on a file, so the bytes take a detour through a scratch file. It lies beside prog
// and dat, not inside them, and so does not show up in a snapshot of either.
std::string keinst_md5_of(const std::string &bytes, const KeTempDir &tmp) {
  std::string p = tmp.file("md5.tmp");
  ke_write_file(p, bytes);
  tev_el_estack *st = tev_err_new();
  std::string r = tevqKesaKeUpdate::getMd5(p.c_str(), st);
  tev_err_free(st);
  fs::remove(p);
  return r;
}

// Every file below root with its bytes.
std::map<std::string, std::string> keinst_snapshot(const fs::path &root) {
  // Equal maps mean the same set of files with the same bytes. Directories are not recorded, so a
  // newly made empty folder goes unnoticed and needs a check of its own.
  std::map<std::string, std::string> out;
  for (const auto &e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out[e.path().lexically_relative(root).string()] = ke_read_file(e.path());
  return out;
}

class KeUpdateInstall : public ::testing::Test {
 protected:
  // The tests fill this with brace lists, so the order of the fields matters: {"data/etc/alt.xml",
  // "", true} is a deletion.
  struct Entry {
    std::string fname;
    std::string content;  // what the server holds (before packing)
    bool del = false;
    std::string md5;      // empty: the content's digest
  };

  // Also called by hand, after TearDown, to restart the fixture within a loop. The temporary
  // directory survives that: the three installed files are rewritten, but other files of the
  // previous turn remain. index keeps its old pointer until serve replaces it, so serve must
  // follow before the next TearDown.
  void SetUp() override {
    st = tev_err_new();
    fetches = 0;
    cancelAt = 0;
    fs::create_directories(tmp.path() / "prog/bin");
    fs::create_directories(tmp.path() / "dat/etc");
    fs::create_directories(tmp.path() / "dat/tmp/check");
    ke_write_file(tmp.file("dat/etc/kk15.xml"), "<kk>alt</kk>\n");
    ke_write_file(tmp.file("dat/etc/alt.xml"), "alt\n");
    ke_write_file(tmp.file("prog/bin/kesa_online25"), "program 25.0.4\n");
    // The return value steers the installation: 0 is a completed download, 1 a failure, 2 a cancel
    // by the user.
    fetch = [this](const std::string &url, const std::string &target, tev_el_estack *) {
      ++fetches;
      // The counter has already been raised, so cancelAt = 2 cancels the second download; 0
      // switches this off.
      if (cancelAt && fetches == cancelAt) return 2;
      std::string rel;
      // Starts behind the base address and its slash and undoes the percent coding of fileUrl:
      // "data/doc/Info%201.pdf" becomes "data/doc/Info 1.pdf", the name under which serve stored
      // the file.
      for (size_t i = strlen(kKeInstUrl) + 1; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
          rel += char(std::stoi(url.substr(i + 1, 2), nullptr, 16));
          // Skips the two hex digits; the loop's own step then moves past the last of them.
          i += 2;
        } else {
          rel += url[i];
        }
      }
      std::string from = tmp.file("server/" + rel);
      if (!fs::exists(from)) return 1;  // 404
      fs::copy_file(from, target, fs::copy_options::overwrite_existing);
      return 0;
    };
  }
  void TearDown() override {
    ke_xml_ke_update_free(index);
    tev_err_free(st);
  }

  // Puts the entries on the server and builds the index, marked by the check.
  void serve(const char *version, bool mainProgram, const std::vector<Entry> &entries) {
    index = static_cast<ke_xml_ke_update *>(ke_xml_ke_update_new(nullptr, nullptr));
    index->version = tev_strdup(version);
    for (const Entry &e : entries) {
      auto *f = static_cast<ke_xml_ke_update_file *>(ke_xml_ke_update_file_new(nullptr, nullptr));
      f->fname = tev_strdup(e.fname.c_str());
      if (e.del) {
        f->fl_del = tev_strdup("1");
      } else {
        std::string path = tmp.file("server/" + e.fname);
        // The suffix counts in either case, so kk15.xml.GZ is packed too.
        bool gz = e.fname.size() > 3 && strcasecmp(e.fname.c_str() + e.fname.size() - 3, ".gz") == 0;
        std::string plain = gz ? path.substr(0, path.size() - 3) : path;
        ke_write_file(plain, e.content);
        if (gz) {
          // The server keeps just the packed file, under the name in the index. With -n gzip
          // stores neither name nor time, so the bytes depend on the content alone.
          EXPECT_EQ(ke_run("gzip -n -c '" + plain + "' > '" + path + "' && rm '" + plain + "'"), 0);
        }
        // Size and digest describe the unpacked content even for a packed entry, because a
        // download is checked after gunzip.
        f->size = tev_strdup(std::to_string(e.content.size()).c_str());
        f->md5 = tev_strdup((e.md5.empty() ? keinst_md5_of(e.content, tmp) : e.md5).c_str());
      }
      tev_xml2_el_list_append(&index->file_list, f);
    }
    // Sets the marks that installIndex acts on. The installed version is fixed at 25.0.4, so an
    // index of that version leaves program files unmarked. A failing ASSERT leaves just this
    // helper; the test itself goes on.
    ASSERT_EQ(tevqKesaKeUpdate::compareIndex(index, mainProgram, tmp.file("prog").c_str(),
                                             tmp.file("dat").c_str(), "25.0.4", nullptr, st),
              0);
  }
  int install(bool mainProgram, bool verified) {
    return tevqKesaKeUpdate::installIndex(index, mainProgram, verified, kKeInstUrl,
                                          tmp.file("dat/tmp/check").c_str(), fetch, nullptr,
                                          &result, st);
  }

  KeTempDir tmp;
  tev_el_estack *st = nullptr;
  ke_xml_ke_update *index = nullptr;
  tevqKesaKeUpdate::Fetch fetch;
  tevqKesaKeUpdate::InstallResult result;
  int fetches = 0;
  int cancelAt = 0;
};

TEST_F(KeUpdateInstall, MainProgramInstallsDataFilesOnly) {
  for (bool verified : {false, true}) {
    SCOPED_TRACE(verified ? "https" : "http");
    // Restarts the fixture, so that the second turn finds the old data file and alt.xml in place
    // again after the first has replaced and deleted them.
    TearDown();
    SetUp();
    // DATA and .GZ in capitals must be understood like data and .gz. alt.xml exists and gets
    // deleted; nie.xml does not exist, and its deletion must pass without an error.
    serve("25.0.5", true,
          {{"DATA/etc/kk15.xml.GZ", "<kk>neu</kk>\n"},
           {"data/doc/Info 1.pdf", "%PDF-1.4\n"},
           {"data/etc/alt.xml", "", true},
           {"data/etc/nie.xml", "", true},
           {"bin/kesa_online25", "program 25.0.5\n"}});
    ASSERT_EQ(install(true, verified), 0) << result.message;
    EXPECT_TRUE(result.installed);
    EXPECT_EQ(ke_read_file(tmp.file("dat/etc/kk15.xml")), "<kk>neu</kk>\n");
    EXPECT_EQ(ke_read_file(tmp.file("dat/doc/Info 1.pdf")), "%PDF-1.4\n");
    EXPECT_FALSE(fs::exists(tmp.file("dat/etc/alt.xml")));
    // The backup goes to the check folder under the installed name plus .dlbk, without the .GZ of
    // the index entry.
    EXPECT_EQ(ke_read_file(tmp.file("dat/tmp/check/kk15.xml.dlbk")), "<kk>alt</kk>\n");
    EXPECT_EQ(ke_read_file(tmp.file("prog/bin/kesa_online25")), "program 25.0.4\n");
    // Over http the program file is refused; over https it is left to the updater.
    EXPECT_EQ(result.refused, verified ? 0 : 1);
    EXPECT_EQ(result.updaterNeeded, verified);
    EXPECT_FALSE(fs::exists(tmp.file("dat/etc/kk15.xml.dl")));
  }
}

TEST_F(KeUpdateInstall, UpdaterInstallsProgramFilesAndIgnoresData) {
  serve("25.0.5", false,
        {{"bin/kesa_online25.gz", "program 25.0.5\n"}, {"data/etc/kk15.xml", "<kk>neu</kk>\n"}});
  ASSERT_EQ(install(false, true), 0) << result.message;
  EXPECT_EQ(ke_read_file(tmp.file("prog/bin/kesa_online25")), "program 25.0.5\n");
  EXPECT_EQ(ke_read_file(tmp.file("dat/etc/kk15.xml")), "<kk>alt</kk>\n");
  // The data entry is not merely left uninstalled, it is not downloaded either.
  EXPECT_EQ(fetches, 1);
}

TEST_F(KeUpdateInstall, AFailureReplacesNothing) {
  // In each case the first entry is good and the second one goes wrong, so the test shows that no
  // file is replaced before every download has arrived and passed its check.
  struct Case {
    const char *name;
    std::vector<Entry> entries;
    int cancelAt;
    const char *message;
  } cases[] = {
      {"404", {{"data/etc/kk15.xml", "<kk>neu</kk>\n"}, {"data/etc/fehlt.xml", "x"}}, 0,
       "Fehler beim Laden der Aktualisierungen."},
      {"wrong md5",
       {{"data/etc/kk15.xml", "<kk>neu</kk>\n"},
        {"data/etc/bg11.xml.gz", "<bg/>\n", false, "0123456789abcdef0123456789abcdef"}},
       0, "Fehler beim Laden der Aktualisierungen."},
      {"cancel", {{"data/etc/kk15.xml", "<kk>neu</kk>\n"}, {"data/etc/bg11.xml", "<bg/>\n"}}, 2,
       "Aktualisierung abgebrochen."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    serve("25.0.4", true, c.entries);
    // serve puts every entry on the server, so the file has to be taken away afterwards to provoke
    // the 404.
    if (std::string(c.name) == "404") fs::remove(tmp.file("server/data/etc/fehlt.xml"));
    // Must come after SetUp, which resets it to 0.
    cancelAt = c.cancelAt;
    // dat contains the check folder as well, so a download left behind there would also make the
    // comparison fail.
    auto before = keinst_snapshot(tmp.path() / "dat");
    EXPECT_EQ(install(true, false), 1);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.cancelled, c.cancelAt != 0);
    EXPECT_FALSE(result.installed);
    EXPECT_EQ(keinst_snapshot(tmp.path() / "dat"), before);
  }
}

// An installation that belongs to the administrator: for a user who may not
// write its program folder the update fetches nothing, replaces nothing and
// says why (root writes everywhere, so the attempt runs as "nobody" there).
TEST_F(KeUpdateInstall, AProgramFolderTheUserMayNotWriteIsLeftAsItWas) {
  // The fast style forks without starting the program anew, so the child inherits the index and
  // folders prepared by serve. The threadsafe style would run the test again from its beginning in
  // the child.
  GTEST_FLAG_SET(death_test_style, "fast");
  serve("25.0.5", false,
        {{"bin/kesa_online25", "program 25.0.5\n"}, {"bin/neu/hilfe.txt", "neu\n"}});
  const auto before = keinst_snapshot(tmp.path() / "prog");
  // The other user must be able to enter the temporary directory, read the server folder and write
  // below dat, so that prog/bin is left as the one obstacle.
  chmod(tmp.path().c_str(), 0755);
  for (const char *d : {"dat", "dat/tmp", "dat/tmp/check"}) chmod(tmp.file(d).c_str(), 0777);
  for (const char *d : {"server", "server/bin", "server/bin/neu"}) chmod(tmp.file(d).c_str(), 0755);
  chmod(tmp.file("prog/bin").c_str(), 0555);
  // The group is given up before the user, since without root's rights it could no longer be
  // changed. What the child does to result and fetches does not reach the parent, so it prints
  // them for the pattern to match. Status 9 marks a failed change of user and fails the
  // expectation.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(9);
        int rc = install(false, true);
        fprintf(stderr, "rc=%d fetches=%d installed=%d: %s\n", rc, fetches,
                result.installed ? 1 : 0, result.message.c_str());
        _exit(0);
      },
      ::testing::ExitedWithCode(0),
      "rc=1 fetches=0 installed=0: Das Verzeichnis .*/prog/bin ist .*nicht beschreibbar. Die "
      "Aktualisierung wurde nicht installiert");
  // Makes the folder writable again, so that the temporary directory can be removed.
  chmod(tmp.file("prog/bin").c_str(), 0755);
  EXPECT_EQ(keinst_snapshot(tmp.path() / "prog"), before);
  EXPECT_FALSE(fs::exists(tmp.file("prog/bin/neu")));
}

TEST(KeUpdateFolderWritable, NearestExistingFolderCounts) {
  KeTempDir tmp;
  EXPECT_TRUE(tevqKesaKeUpdate::folderWritable(tmp.str().c_str()));
  // Neither neu nor tiefer exists, so the answer comes from the temporary directory above them.
  EXPECT_TRUE(tevqKesaKeUpdate::folderWritable(tmp.file("neu/tiefer").c_str()));
  ke_write_file(tmp.file("datei"), "x");
  // A plain file where a folder should be: nothing can be made below it.
  EXPECT_FALSE(tevqKesaKeUpdate::folderWritable(tmp.file("datei/neu").c_str()));
}

TEST(KeUpdateFileUrl, EncodesLikeTheServerExpects) {
  // Slashes stay as separators while the space becomes %20. Names are coded byte by byte, so the
  // single Latin-1 byte 0xE4 below gives %E4 and not a UTF-8 pair.
  EXPECT_EQ(tevqKesaKeUpdate::fileUrl("http://h/u", "data/doc/Info 1.pdf"),
            "http://h/u/data/doc/Info%201.pdf");
  EXPECT_EQ(tevqKesaKeUpdate::fileUrl("http://h/u", "data/a+b#c?d%e.xml"),
            "http://h/u/data/a%2Bb%23c%3Fd%25e.xml");
  EXPECT_EQ(tevqKesaKeUpdate::fileUrl("http://h/u", "data/\xe4.txt"), "http://h/u/data/%E4.txt");
}

}  // namespace
