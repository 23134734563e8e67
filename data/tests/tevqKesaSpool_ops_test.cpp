// The company and period list of the data directory, renames, the period
// info, the use of master data and the re-keying of a company.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common_xml.h"
#include "firma_files.h"
#include "personal_files.h"
#include "globals.h"
#include "ke_fixture_company.h"
#include "ke_memory_scan.h"
#include "ke_fixture_pack.h"
#include "ke_snapshot_lock.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_note.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "tev_crypt_stream.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_wr.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

// Gives the spool a log in the data directory and collects the codes passed to emitModInfo(), so a
// test can check which notices were sent and how often.
class LoggingOwner : public KeFixtureOwner {
 public:
  // The base class is constructed first, so datHome() can already be asked for the place of the
  // log.
  LoggingOwner() : log_(datHome()) {}
  tevqKesaLog *log() const override { return &log_; }
  void emitModInfo(int code) override { mod_info.push_back(code); }
  std::vector<int> mod_info;

 private:
  // Mutable because log() is const but hands out a pointer through which the log is written.
  mutable tevqKesaLog log_;
};

void mkdirs(const std::string &p) { fs::create_directories(p); }

TEST(SpoolList, SyncOrdersCompaniesAndPeriodsAndIgnoresForeignFolders) {
  KeFixtureOwner owner;
  tevqKesaSpool &s = *owner.spool();
  std::string root = owner.spoolDir();
  // The folders are made out of order to show the sorting. Kept are names of six digits, and below
  // them year and month with months up to 13. A letter, a seventh digit, a trailing N, month 13
  // excepted nothing else odd, or a period of five digits drops a folder from the list.
  for (const char *d : {"000002", "000001", "00000x", "0000012", "000001N", "000001/202501",
                        "000001/202413", "000001/ke_conv", "000001/20251", "000002/202412"})
    mkdirs(root + "/" + d);
  // The name would do for a company, but it belongs to a file, so company 3 stays unknown.
  ke_write_file(root + "/000003", "file, not a folder");
  ASSERT_EQ(s.sync(), 0);
  ASSERT_EQ(s.fknList().size(), 2u);
  EXPECT_EQ(s.fknList()[0].fkn, 1);
  EXPECT_EQ(s.fknList()[1].fkn, 2);
  const auto &zr = s.fknList()[0].zr;
  ASSERT_EQ(zr.size(), 2u);
  EXPECT_EQ(zr[0].year, 2024);
  // Month 13 is a period of its own that follows December: 2024/13 comes before 2025/01.
  EXPECT_EQ(zr[0].mo, 13);
  EXPECT_EQ(zr[1].year, 2025);
  EXPECT_EQ(zr[1].mo, 1);
  EXPECT_STREQ(s.firmaName(1), "");
  // Null marks a number that is not listed; the listed company 1 has no record yet and still gets
  // a string.
  EXPECT_EQ(s.firmaName(3), nullptr);

  // The array ends with a null pointer and belongs to the caller, who frees the strings first and
  // then the array.
  char **list = s.fknListStrings();
  EXPECT_STREQ(list[0], "000001");
  EXPECT_STREQ(list[1], "000002");
  EXPECT_EQ(list[2], nullptr);
  for (char **p = list; *p; ++p) tev_free(*p);
  tev_free(list);
}

TEST(SpoolList, PreviousLastAndFirstPeriods) {
  KeFixtureOwner owner;
  tevqKesaSpool &s = *owner.spool();
  KeFixtureStack st;
  // Company 5 gets periods without a gap, company 6 lacks 2025/02, and company 9 has no period at
  // all. The look-ups below differ by these three cases.
  ASSERT_EQ(s.newZr(5, 2024, 12, st), 0) << st.text();
  ASSERT_EQ(s.newZr(5, 2025, 1, st), 0);
  ASSERT_EQ(s.newZr(5, 2024, 13, st), 0);  // inserted between 12 and 2025/01
  ASSERT_EQ(s.newZr(6, 2025, 1, st), 0);
  ASSERT_EQ(s.newZr(6, 2025, 3, st), 0);
  ASSERT_EQ(s.newFkn(9, st), 0);
  EXPECT_TRUE(fs::is_directory(s.dirName(5, 2024, 13)));
  EXPECT_EQ(s.fknList()[0].zr[1].mo, 13);
  int y = -1, m = -1;
  // Year and month are compared as one number, 2024 * 100 + 13 = 202413. January is preceded by
  // month 13 when the company has one.
  EXPECT_TRUE(s.getPrevZr(5, 2025, 1, &y, &m));
  EXPECT_EQ(y * 100 + m, 202413);
  EXPECT_TRUE(s.getPrevZr(5, 2024, 13, &y, &m));
  EXPECT_EQ(y * 100 + m, 202412);
  // False says that the period before is not listed, yet the outputs are filled with it: 2024/12
  // here, and 2025/02 for 2025/03 below.
  EXPECT_FALSE(s.getPrevZr(6, 2025, 1, &y, &m));
  EXPECT_EQ(y * 100 + m, 202412);
  EXPECT_FALSE(s.getPrevZr(6, 2025, 3, &y, &m));
  EXPECT_EQ(y * 100 + m, 202502);
  // The period counts as first although 2025/01 is listed, because the month directly before it is
  // missing.
  EXPECT_TRUE(s.isFirstZr(6, 2025, 3));
  EXPECT_TRUE(s.isLastZr(6, 2025, 3));
  EXPECT_FALSE(s.isOnlyZr(5, 2025, 1));
  // A listed company without periods answers true with year and month 0; an unlisted company
  // answers false.
  EXPECT_TRUE(s.getLastZr(9, &y, &m));
  EXPECT_EQ(y + m, 0);
  EXPECT_FALSE(s.getLastZr(10, &y, &m));
  EXPECT_TRUE(s.getLastMo(5, 2024, &m));
  EXPECT_EQ(m, 13);
  EXPECT_EQ(s.getFirstFkn(false), 5);
  // Year and month 0 ask for the company alone.
  EXPECT_TRUE(s.exists(9, 0, 0));
  EXPECT_FALSE(s.exists(9, 2025, 1));

  // Deleting an unlisted period changes nothing; the only period takes the
  // company with it.
  EXPECT_EQ(s.del(6, 2020, 1, st), 0);
  EXPECT_EQ(s.fknList().size(), 3u);
  // With 2025/01 gone, 2025/03 is the only period left, and deleting it removes the company's
  // folder and its list entry too.
  ASSERT_EQ(s.del(6, 2025, 1, st), 0);
  ASSERT_EQ(s.del(6, 2025, 3, st), 0) << st.text();
  EXPECT_FALSE(fs::exists(s.dirName(6, 0, 0)));
  EXPECT_FALSE(s.exists(6, 0, 0));
  EXPECT_TRUE(s.exists(5, 2024, 13));
}

// Marks company 7 alone, so a company 8 added later shows that the flag is asked per number.
class PlenkOwner : public KeFixtureOwner {
 public:
  bool isPlenkFkn(int fkn) const override { return fkn == 7; }
};

TEST(SpoolList, NewestRecalculationFileAndFileChecks) {
  PlenkOwner owner;
  tevqKesaSpool &s = *owner.spool();
  KeFixtureStack st;
  for (int mo : {1, 2, 3, 4}) ASSERT_EQ(s.newZr(7, 2025, mo, st), 0);
  // Writes a file for employee 42: mo picks the period folder it lies in, fmo the month that goes
  // into its name. The content does not matter, as the checks go by name.
  auto touch = [&](int mo, int kind, int fmo) {
    ke_write_file(tevqKesaSpool::fileName(kind, 42, fmo, 2025, s.dirName(7, 2025, mo)), "x");
  };
  touch(2, SPOOL_FT_PERSONAL, 0);      // master file of February
  touch(3, SPOOL_FT_PERSONAL_NEU, 2);  // new calculation of February, made in March
  // Lies in the newest folder but belongs to January, so a search for February must pass it over.
  touch(4, SPOOL_FT_PERSONAL_NACH, 1);
  EXPECT_TRUE(s.fileExists(SPOOL_FT_PERSONAL_NEU, 7, 2025, 3, 42, 2, 2025));
  // The period itself is not listed, which is enough for the answer false.
  EXPECT_FALSE(s.fileExists(SPOOL_FT_PERSONAL_NEU, 7, 2025, 9, 42, 2, 2025));  // not listed
  // Looks for February in the periods up to April. The April folder has nothing for February, so
  // the March file wins: employee 000042, month 02, year 25.
  const char *p = s.findPersonalNbFile(7, 42, 2, 4, 2025);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p), std::string(s.dirName(7, 2025, 3)) + "/0000420225pe.xml");
  // Searching no further than February leaves the master file, whose name carries 0000 for month
  // and year.
  p = s.findPersonalNbFile(7, 42, 2, 2, 2025);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p), std::string(s.dirName(7, 2025, 2)) + "/0000420000p.xml");
  // The file in the March folder is a calculation of February and does not count for March.
  EXPECT_EQ(s.findPersonalNbFile(7, 42, 3, 4, 2025), nullptr);
  EXPECT_TRUE(s.hasPlenkFirma());
  ASSERT_EQ(s.newFkn(8, st), 0);
  EXPECT_EQ(s.fknList()[1].fkn, 8);
  EXPECT_EQ(s.getFirstFkn(true), 7);
}

// A company of two employees over two periods, with notes, archived lists
// and an archived run package, enciphered with its key.
struct CompanyDir {
  // The owner stands before the reference s, which is bound to the spool of this owner.
  LoggingOwner owner;
  KeFixtureGlobals globals;
  KeFixtureCompany company{4711, "Muster GmbH"};
  KeFixtureStack st;
  std::string key;
  std::string ring_key;
  tevqKesaSpool &s = *owner.spool();
  std::vector<std::string> archived;

  // keyed false: a company without key-ring entry, whose files are plain,
  // with an empty archive.
  explicit CompanyDir(bool keyed = true) {
    // The key that opens the saved key ring of this user. Tests need it to load the ring from disk
    // as a new start would.
    ring_key = ke_fixture_login(globals.globals(), "tester");
    // The key ring is saved below this folder; without it keyringSave() fails.
    mkdirs(std::string(owner.datHome()) + "/etc/users10");
    if (keyed) {
      key = globals.addCompanyKey(4711, "Muster GmbH");
      ke_xml_key_firma *e = keyringGetFirma(glob->keyring, 4711);
      // Two more fields of the entry are filled so that a rename can be checked to carry over the
      // whole entry and not just key and name.
      e->fl_restricted = tev_strdup("1");
      e->portal_user = tev_strdup("portal4711");
    }
    company.addEmployee(1, "Meier", "Anna");
    l_xml2_el_personal *p = company.addEmployee(2, "Schulze", "Bernd");
    ke_fixture_add_la2(p, "555", "10.00", nullptr, nullptr);  // only in 2024/12
    EXPECT_EQ(company.writePeriod(s, 2024, 12, st), 0) << st.text();
    // Takes 555 out again before the second period is written. The pointer has to be cleared after
    // the free, since the next call adds to this list.
    tev_xml2_el_list_free(p->la2_list, l_xml2_el_personal_la2_free);
    p->la2_list = nullptr;
    ke_fixture_add_la2(p, "100", "3000.00", nullptr, nullptr);
    EXPECT_EQ(company.writePeriod(s, 2025, 1, st), 0) << st.text();
    EXPECT_EQ(ke_fixture_notes(s, 4711, "Firmennotiz", 2, st), 0) << st.text();
    if (!keyed) {
      // readAll() walks the archive folder, and the directory iterator throws when the folder does
      // not exist.
      mkdirs(s.archiveDir(4711, -1, -1, -1, false));
      s.sync();
      // The period is packed into one number: 202412 / 100 = 2024 and 202412 % 100 = 12.
      for (int zr : {202412, 202501}) rewriteInfo(zr / 100, zr % 100);
      return;
    }
    archived.push_back(ke_fixture_archive_list(s, 4711, 2025, 1, 1, "list_vab_pdf",
                                               "%PDF-1.4 Lohnabrechnung", key, st));
    archived.push_back(ke_fixture_archive_list(s, 4711, 2025, 1, -1, "listpack_kkpre",
                                               "Kassenvorlauf", key, st));
    archived.push_back(ke_fixture_archive_run(s, 4711, 2025, 1, 1, "Muster GmbH", st));
    // Has the extension of an enciphered file but no XML in it. A key change has to leave it as it
    // is, and readAll() skips it.
    ke_write_file(s.archiveDir(4711, 2025, 1, 1, false) + std::string("/readme.ke2"),
                  "not an XML file\n");
    for (const auto &a : archived) EXPECT_FALSE(a.empty()) << st.text();
    s.sync();
    for (int zr : {202412, 202501}) rewriteInfo(zr / 100, zr % 100);
    s.syncNames(0);
  }

  // The period info as the data directory writes it (period-info passphrase
  // and authentication code).
  void rewriteInfo(int year, int mo) {
    std::string path =
        tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, s.dirName(4711, year, mo));
    int nodata = 0;
    ke_xml_info *info = ke_xml_info_load(path.c_str(), &nodata, st);
    ASSERT_NE(info, nullptr) << st.text();
    EXPECT_EQ(s.wrInfo(path.c_str(), info, nullptr, st), 0) << st.text();
    ke_xml_info_free(info);
  }

  // Changes the key in memory and leaves the files alone. readAll() then tells whether the files
  // really need the other key.
  void setKey(int fkn, const std::string &k) {
    ke_xml_key_firma *e = keyringGetFirma(glob->keyring, fkn);
    tev_free(e->data_key);
    e->data_key = tev_strdup(k.c_str());
  }

  // Every data file of the company read with its key-ring entry; "" when all
  // read, else the first failure.
  // Company-keyed files (info files aside) that read, of the last readAll.
  int keyed_ok = 0;
  // Reads period files and notes through their parsers and archived lists by deciphering them. It
  // goes on after a failure, so keyed_ok covers the whole company while the result names the first
  // file that failed.
  std::string readAll(int fkn) {
    KeFixtureStack r;
    std::string first;
    keyed_ok = 0;
    std::string company_dir = s.dirName(fkn, 0, 0);
    for (const auto &p : fs::recursive_directory_iterator(company_dir)) {
      if (!p.is_regular_file()) continue;
      std::string path = p.path().string();
      // The kind is taken from the bare file name, without the folder.
      int kind = tevqKesaSpool::fileType(QString::fromStdString(p.path().filename().string()));
      int rc = 0;
      if (kind == SPOOL_FT_FIRMA) {
        auto *d = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
        rc = commonParseXML(path.c_str(), d, ke_xml_firma_desc, fkn, r);
        ke_xml_firma_free(d);
      } else if (kind >= SPOOL_FT_PERSONAL && kind <= SPOOL_FT_PERSONAL_LSUM) {
        // Covers the employee kinds as one range of constants, from the master file to the sums.
        auto *d = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, nullptr));
        rc = commonParseXML(path.c_str(), d, ke_xml_personal_desc, fkn, r);
        ke_xml_personal_free(d);
      } else if (kind == SPOOL_FT_NOTES) {
        ke_xml_note_box *n = loadNotes(path.c_str(), fkn, r);
        rc = n ? 0 : 1;
        if (n) {
          EXPECT_STREQ(static_cast<ke_xml_note *>(n->note_firma->note_list->v)->text,
                       "Firmennotiz");
        }
        ke_xml_note_box_free(n);
      } else if (kind == SPOOL_FT_INFO) {
        ke_xml_info *i = s.loadInfo(path.c_str(), r);
        rc = i ? 0 : 1;
        ke_xml_info_free(i);
      } else {
        // A file of no known kind ends the walk at once, so stray files in the company folder show
        // up as a failure.
        return "unexpected file " + path;
      }
      if (rc && first.empty()) first = path + ": " + r.text();
      // Info files are left out because they are read with the period-info passphrase and would
      // still read under a wrong company key.
      if (!rc && kind != SPOOL_FT_INFO) ++keyed_ok;
    }
    // Null for a company without an entry. The key is used for archived lists alone, and such a
    // company has an empty archive here.
    ke_xml_key_firma *e = keyringGetFirma(glob->keyring, fkn);
    for (const auto &p : fs::recursive_directory_iterator(s.archiveDir(fkn, -1, -1, -1, false))) {
      std::string path = p.path().string();
      if (!p.is_regular_file() || p.path().filename() == "readme.ke2") continue;
      if (p.path().filename() == "run.ke2") {
        auto *d = static_cast<ke_xml_pack *>(ke_xml_pack_new(nullptr, nullptr));
        int rc = commonParseXML(path.c_str(), d, ke_xml_pack_desc, fkn, r);
        // The parsed content is checked as well, before the tree is freed: the package has to name
        // the right company.
        bool ok = rc == 0 && d->firma && std::string(d->firma->firma) == "Muster GmbH";
        ke_xml_pack_free(d);
        if (!ok && first.empty()) first = path + ": " + r.text();
        keyed_ok += ok;
        continue;
      }
      // Archived lists hold content of different kinds, so they are deciphered into a file beside
      // them, which is removed as soon as it has been read.
      std::string plain = path + ".plain";
      int rc = tev_xml2_decrypt2(path.c_str(), plain.c_str(), e->data_key, 1,
                                 0x100 /* MAC of the whole file */, nullptr, 0, r);
      std::string content = ke_read_file(plain);
      fs::remove(plain);
      if ((rc || content.empty()) && first.empty()) first = path + ": " + r.text();
      // The condition adds 1 or 0: a list counts when deciphering succeeds and leaves some
      // content.
      keyed_ok += !rc && !content.empty();
    }
    return first;
  }
};

TEST(SpoolRename, CompanyKeepsNotesKeyRingDataAndArchive) {
  CompanyDir c;
  // Shows that everything reads before the rename, so a later failure comes from the rename.
  ASSERT_EQ(c.readAll(4711), "");
  EXPECT_STREQ(c.s.firmaName(4711), "Muster GmbH");
  ASSERT_EQ(c.s.renameFKN(4711, 4712, c.st), 0) << c.st.text();
  EXPECT_FALSE(fs::exists(c.s.dirName(4711, 0, 0)));
  EXPECT_FALSE(fs::exists(c.s.dirName(4712, 0, 0) + std::string("N")));
  EXPECT_FALSE(fs::exists(c.s.archiveDir(4711, -1, -1, -1, false)));
  EXPECT_TRUE(c.s.exists(4712, 2025, 1));
  EXPECT_EQ(keyringGetFirma(glob->keyring, 4711), nullptr);
  ke_xml_key_firma *e = keyringGetFirma(glob->keyring, 4712);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::string(e->data_key), c.key);
  EXPECT_STREQ(e->name, "Muster GmbH");
  EXPECT_STREQ(e->fl_restricted, "1");
  EXPECT_STREQ(e->portal_user, "portal4711");
  EXPECT_STREQ(c.s.firmaName(4712), "Muster GmbH");
  // Exactly one notice, with code 7, is sent for the whole rename.
  EXPECT_EQ(c.owner.mod_info, std::vector<int>{7});
  ASSERT_EQ(c.readAll(4712), "");

  // The saved key ring holds the new entry.
  KeFixtureStack st;
  // Loaded from disk into a second key ring, because the one in memory could be right without ever
  // having been saved.
  ke_xml_keyring *saved =
      keyringLoad(c.owner.datHome(), "tester", c.ring_key.c_str(), glob->cs_rd, st);
  ASSERT_NE(saved, nullptr) << st.text();
  EXPECT_NE(keyringGetFirma(saved, 4712), nullptr);
  EXPECT_EQ(keyringGetFirma(saved, 4711), nullptr);
  ke_xml_keyring_free(saved);

  // The company record and every info file carry the new number.
  ke_xml_firma *f = parseFirma(
      tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, c.s.dirName(4712, 2025, 1)), 4712, st);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->firma->fkn, "004712");
  ke_xml_firma_free(f);
  ke_xml_info *info = c.s.loadInfo(4712, 2024, 12, st);
  ASSERT_NE(info, nullptr) << st.text();
  EXPECT_STREQ(info->fkn, "004712");
  // The first entry of the log list is the one for the rename.
  EXPECT_STREQ(static_cast<ke_xml_info_log *>(info->log_list->v)->action, "fkn_rename");
  ke_xml_info_free(info);

  // Then a new key: every file, the notes and the archive included, reads
  // with it, none with the old one.
  std::string new_key = "0123456789abcdef0123456789abcdef";
  // The change runs on the renamed company, so notes and archive have to be found under their new
  // number.
  ASSERT_EQ(c.s.setNewKey(4712, nullptr, new_key.c_str(), st), 0) << st.text();
  EXPECT_EQ(keyringGetFirma(glob->keyring, 4712)->data_key_wr, nullptr);
  EXPECT_EQ(std::string(keyringGetFirma(glob->keyring, 4712)->data_key), new_key);
  EXPECT_EQ(c.readAll(4712), "");
  EXPECT_EQ(ke_read_file(c.s.archiveDir(4712, 2025, 1, 1, false) + std::string("/readme.ke2")),
            "not an XML file\n");
  EXPECT_EQ(c.keyed_ok, 10);  // 2 x (company + 2 employees), notes, 3 archived
  // Puts the former key back in memory: none of the ten files may read with it, otherwise one was
  // skipped by the key change.
  c.setKey(4712, c.key);
  EXPECT_NE(c.readAll(4712), "");
  EXPECT_EQ(c.keyed_ok, 0);
  // Walks the whole data directory, as copies can be left beside archived files too.
  for (const auto &p : fs::recursive_directory_iterator(c.owner.datHome())) {
    std::string n = p.path().filename().string();
    EXPECT_EQ(n.find(".newkey"), std::string::npos) << n;
    EXPECT_EQ(n.find(".oldkey"), std::string::npos) << n;
  }
}

TEST(SpoolRename, ToAnExistingNumberChangesNothing) {
  CompanyDir c;
  // The folder is made without telling the spool and is not empty, so the refusal comes from the
  // rename() on disk.
  mkdirs(c.s.dirName(4800, 2025, 1));
  // The bytes of the saved key ring are kept to show that a refused rename does not write it
  // again.
  std::string before = ke_read_file(keyringFname(c.owner.datHome(), "tester"));
  EXPECT_NE(c.s.renameFKN(4711, 4800, c.st), 0);
  EXPECT_NE(c.st.text().find("rename("), std::string::npos);
  EXPECT_FALSE(fs::exists(c.s.dirName(4800, 0, 0) + std::string("N")));
  EXPECT_NE(keyringGetFirma(glob->keyring, 4711), nullptr);
  EXPECT_EQ(keyringGetFirma(glob->keyring, 4800), nullptr);
  EXPECT_EQ(ke_read_file(keyringFname(c.owner.datHome(), "tester")), before);
  EXPECT_EQ(c.readAll(4711), "");
}

// A number used before: its key-ring entry kept after the company was
// deleted, or its archive folder kept. The rename is refused with a clear
// message and changes nothing.
TEST(SpoolRename, ToANumberUsedBeforeIsRefused) {
  // Two separate traces of the former company, each enough for a refusal: first the key-ring
  // entry, then the archive folder.
  for (bool stale_entry : {true, false}) {
    CompanyDir c;
    std::string stale_key;
    if (stale_entry) {
      stale_key = c.globals.addCompanyKey(4800, "Alt GmbH");
    } else {
      mkdirs(c.s.archiveDir(4800, 2024, 12, 1, false));
      ke_write_file(c.s.archiveDir(4800, 2024, 12, 1, false) + std::string("/alt.ke2"), "x");
    }
    std::string before = ke_read_file(keyringFname(c.owner.datHome(), "tester"));
    EXPECT_NE(c.s.renameFKN(4711, 4800, c.st), 0);
    EXPECT_NE(c.st.text().find("004800"), std::string::npos) << c.st.text();
    EXPECT_NE(c.st.text().find("nicht neu vergeben"), std::string::npos) << c.st.text();
    EXPECT_FALSE(fs::exists(c.s.dirName(4800, 0, 0)));
    EXPECT_FALSE(fs::exists(c.s.dirName(4800, 0, 0) + std::string("N")));
    EXPECT_TRUE(fs::exists(c.s.dirName(4711, 2025, 1)));
    ASSERT_NE(keyringGetFirma(glob->keyring, 4711), nullptr);
    EXPECT_EQ(std::string(keyringGetFirma(glob->keyring, 4711)->data_key), c.key);
    if (stale_entry) {
      // The old entry must keep its own key; with the key of 4711 in its place, files of the
      // former company could no longer be read.
      EXPECT_EQ(std::string(keyringGetFirma(glob->keyring, 4800)->data_key), stale_key);
    } else {
      EXPECT_EQ(keyringGetFirma(glob->keyring, 4800), nullptr);
      // The archive of the former company is neither replaced nor mixed with that of 4711.
      EXPECT_EQ(ke_read_file(c.s.archiveDir(4800, 2024, 12, 1, false) + std::string("/alt.ke2")),
                "x");
    }
    EXPECT_EQ(ke_read_file(keyringFname(c.owner.datHome(), "tester")), before);
    EXPECT_EQ(c.readAll(4711), "") << (stale_entry ? "entry" : "archive");
    EXPECT_EQ(c.keyed_ok, 10);
  }
}

// When the key ring cannot be saved, the archive that already moved goes
// back with the company.
TEST(SpoolRename, ArchiveStaysWithTheKeyWhenTheKeyRingCannotBeSaved) {
  CompanyDir c;
  // Makes saving the key ring fail, after company folder and archive have had their turn.
  fs::remove_all(std::string(c.owner.datHome()) + "/etc/users10");
  EXPECT_NE(c.s.renameFKN(4711, 4712, c.st), 0);
  EXPECT_NE(c.st.text().find("keyringSave"), std::string::npos) << c.st.text();
  EXPECT_FALSE(fs::exists(c.s.dirName(4712, 0, 0)));
  EXPECT_FALSE(fs::exists(c.s.archiveDir(4712, -1, -1, -1, false)));
  EXPECT_NE(keyringGetFirma(glob->keyring, 4711), nullptr);
  EXPECT_EQ(keyringGetFirma(glob->keyring, 4712), nullptr);
  // Notes, key and archive have to match again under the old number, which reading all ten files
  // proves.
  EXPECT_EQ(c.readAll(4711), "");
  EXPECT_EQ(c.keyed_ok, 10);
}

TEST(SpoolRename, PeriodMovesAndNotesItsInfo) {
  CompanyDir c;
  // The target 2024/13 is free, and the info inside the moved folder must name the new period as
  // well.
  ASSERT_EQ(c.s.renameZr(4711, 2025, 1, 2024, 13, c.st), 0) << c.st.text();
  ke_xml_info *info = c.s.loadInfo(4711, 2024, 13, c.st);
  ASSERT_NE(info, nullptr) << c.st.text();
  EXPECT_STREQ(info->zr_mo, "13");
  EXPECT_STREQ(info->zr_year, "2024");
  EXPECT_STREQ(static_cast<ke_xml_info_log *>(info->log_list->v)->action, "zr_rename");
  ke_xml_info_free(info);
  // 2024/12 is already there, so the move is refused.
  EXPECT_NE(c.s.renameZr(4711, 2024, 13, 2024, 12, c.st), 0);  // target exists
}

// A period whose info cannot be rewritten keeps its folder and its name.
TEST(SpoolRename, PeriodStaysWhenItsInfoCannotBeRewritten) {
  CompanyDir c;
  const std::string info =
      tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, c.s.dirName(4711, 2025, 1));
  // Without its info the period cannot record its new name, so the rename has to fail before or
  // undo the move.
  ASSERT_TRUE(fs::remove(info));
  EXPECT_NE(c.s.renameZr(4711, 2025, 1, 2024, 13, c.st), 0);
  EXPECT_NE(c.st.text().find("loadInfo() fails"), std::string::npos) << c.st.text();
  EXPECT_TRUE(fs::is_directory(c.s.dirName(4711, 2025, 1)));
  EXPECT_FALSE(fs::exists(c.s.dirName(4711, 2024, 13)));
}

// Countdown for count_calls(), set before each run: the number of calls that may still pass.
int fail_after;
int write_calls;
// Stands in for fwrite(). The first 40 calls write, and from the 41st on it returns 0, which a
// caller sees as nothing written, as on a full disk.
size_t failing_write_Spool_ops(const void *data, size_t size, size_t count, FILE *f) {
  return ++write_calls > 40 ? 0 : fwrite(data, size, count, f);
}
// Lets fail_after calls pass and fails from then on. With 3 the counter goes 2, 1, 0 and the
// fourth call, at -1, returns 1.
int count_calls(const char *) { return --fail_after < 0 ? 1 : 0; }

TEST(SpoolKey, FailureHalfwayLeavesEveryFileWithTheOldKey) {
  CompanyDir c;
  KeFixtureStack st;
  // A company without a key-ring entry is refused, and the message names its number.
  EXPECT_NE(c.s.setNewKey(1234, nullptr, "00112233445566778899aabbccddeeff", st), 0);
  EXPECT_NE(st.text().find("keyringGetFirma(1234)"), std::string::npos);
  // Fails at the first, fourth, eighth and tenth call, so the key change is stopped at its start,
  // midway and late.
  for (int n : {0, 3, 7, 9}) {
    fail_after = n;
    tevqKesaSpoolSetRekeyHook(count_calls);
    EXPECT_NE(c.s.setNewKey(4711, nullptr, "00112233445566778899aabbccddeeff", st), 0);
    // The hook is global and has to be off before the checks, or it would reach into later key
    // changes.
    tevqKesaSpoolSetRekeyHook(nullptr);
    // The key for writing must be cleared after a failure; files saved later would otherwise get a
    // key that the ring does not keep.
    EXPECT_EQ(keyringGetFirma(glob->keyring, 4711)->data_key_wr, nullptr);
    EXPECT_EQ(std::string(keyringGetFirma(glob->keyring, 4711)->data_key), c.key);
    EXPECT_EQ(c.readAll(4711), "") << "failing after " << n;
    for (const auto &p : fs::recursive_directory_iterator(c.owner.datHome()))
      EXPECT_EQ(p.path().string().find(".newkey"), std::string::npos);
  }
  // A full disk in the middle of the writes.
  write_calls = 0;
  tev_xml2_wr_set_write_hook(failing_write_Spool_ops);
  EXPECT_NE(c.s.setNewKey(4711, nullptr, "00112233445566778899aabbccddeeff", st), 0);
  tev_xml2_wr_set_write_hook(nullptr);
  EXPECT_EQ(c.readAll(4711), "");
}

// Whether a reader on another thread (the portal thread copying the key
// ring) gets the snapshot lock; counted per call of a hook of setNewKey.
int readers_kept_out;
int readers_let_in;
// The attempt is made on a thread of its own because the calling thread is in the middle of
// setNewKey(). It returns 0 so that the change goes on.
int probe_snapshot_reader(const char *) {
  bool got = false;
  std::thread t([&] {
    got = keSnapshotLock().tryLockForRead();
    // Let go at once when obtained, so that the probe itself does not hold up the key change.
    if (got) keSnapshotLock().unlock();
  });
  // After the join the result can be read without a lock, as the other thread has ended.
  t.join();
  ++(got ? readers_let_in : readers_kept_out);
  return 0;
}

TEST(SpoolKey, ReadersOfTheKeyRingWaitForTheWholeKeyChange) {
  CompanyDir c;
  KeFixtureStack st;
  readers_kept_out = readers_let_in = 0;
  // Probes both phases: the writing of the new copies and the swap that puts them in place.
  tevqKesaSpoolSetRekeyHook(probe_snapshot_reader);
  tevqKesaSpoolSetSwapHook(probe_snapshot_reader);
  const int rc = c.s.setNewKey(4711, nullptr, "00112233445566778899aabbccddeeff", st);
  // Both hooks are taken off before the ASSERT, which would leave the function on failure and keep
  // them set for later tests.
  tevqKesaSpoolSetRekeyHook(nullptr);
  tevqKesaSpoolSetSwapHook(nullptr);
  ASSERT_EQ(rc, 0) << st.text();
  // Shows that the hooks were called at all; without this, zero readers let in would prove
  // nothing.
  EXPECT_GT(readers_kept_out, 0);
  EXPECT_EQ(readers_let_in, 0) << "a reader saw the key ring halfway through the change";
  readers_kept_out = readers_let_in = 0;
  probe_snapshot_reader(nullptr);
  EXPECT_EQ(readers_let_in, 1) << "the lock is let go at the end";
}

TEST(SpoolKey, FailureWhileSwappingPutsEveryOldFileBack) {
  CompanyDir c;
  KeFixtureStack st;
  // The old file of the sixth document cannot be put aside: a folder holds
  // its name.
  std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 2, 0, 0, c.s.dirName(4711, 2025, 1));
  // The folder has content, so it cannot simply be replaced by a file of that name.
  mkdirs(path + ".oldkey/x");
  EXPECT_NE(c.s.setNewKey(4711, nullptr, "00112233445566778899aabbccddeeff", st), 0);
  EXPECT_NE(st.text().find("link()"), std::string::npos) << st.text();
  EXPECT_EQ(keyringGetFirma(glob->keyring, 4711)->data_key_wr, nullptr);
  // The key ring must not go on naming a second key, or the next start would take the change for
  // one to be finished.
  EXPECT_EQ(keyringGetFirma(glob->keyring, 4711)->data_key_new, nullptr);
  // The obstacle goes first: its own name holds .oldkey and would count as a leftover in the walk
  // below.
  fs::remove_all(path + ".oldkey");
  EXPECT_EQ(c.readAll(4711), "");
  EXPECT_EQ(c.keyed_ok, 10);
  for (const auto &p : fs::recursive_directory_iterator(c.owner.datHome())) {
    std::string n = p.path().filename().string();
    EXPECT_EQ(n.find(".newkey"), std::string::npos) << n;
    EXPECT_EQ(n.find(".oldkey"), std::string::npos) << n;
  }
}

// Swallows the notice about an older cipher, which is expected here.
void quiet_legacy(const char *, int) {}

TEST(SpoolKey, FileOfAnOlderCipherStaysReadableWhenTheKeyChangeFails) {
  CompanyDir c;
  KeFixtureStack st;
  // An employee file as an older release wrote it: RC4, no authentication code.
  std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, c.s.dirName(4711, 2025, 1));
  // The content is read before the file is overwritten, so the same employee is stored again and
  // just the cipher differs.
  ke_xml_personal *mp = personalParse(path.c_str(), 4711, st);
  ASSERT_NE(mp, nullptr) << st.text();
  tev_crypt_stream *rc4 = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, 0, st);
  // Uses the company's present key, so the file differs from its neighbours in cipher and not in
  // key.
  ASSERT_EQ(commonInitCS1(rc4, c.key.c_str(), st), 0);
  ASSERT_EQ(tev_xml2_wr_crypt(path.c_str(), nullptr, mp, ke_xml_personal_desc,
                              TEV_XML2_WR_FL_ENCRYPT_ALL, rc4, st),
            0)
      << st.text();
  tev_crypt_stream_free(rc4);
  ke_xml_personal_free(mp);
  // Makes sure that the older cipher was really used; otherwise the rest would repeat the plain
  // failure case.
  ASSERT_NE(ke_read_file(path).find("CRYPTINFO=\"rc4:"), std::string::npos);
  commonSetLegacyNotify(quiet_legacy);
  // Nine calls pass and the tenth fails, which gives the key change time to handle the older file
  // before it has to go back.
  fail_after = 9;
  tevqKesaSpoolSetRekeyHook(count_calls);
  EXPECT_NE(c.s.setNewKey(4711, nullptr, "00112233445566778899aabbccddeeff", st), 0);
  tevqKesaSpoolSetRekeyHook(nullptr);
  commonSetLegacyNotify(nullptr);
  EXPECT_EQ(c.readAll(4711), "");
}

// True when a name anywhere below root, of a file or a folder, contains one of the two endings of
// a key change.
bool has_leftovers_threaded(const std::string &root) {
  for (const auto &p : fs::recursive_directory_iterator(root)) {
    std::string n = p.path().filename().string();
    if (n.find(".newkey") != std::string::npos || n.find(".oldkey") != std::string::npos)
      return true;
  }
  return false;
}

// Re-keyed on several threads (the period files of even a small company):
// of two files that fail, the first in the order of the files is reported and
// every file keeps the old key; then the change goes through and every file
// reads with the new key as one by one.
std::string threaded_fail_first, threaded_fail_later;
// Called on several threads at once. It merely reads the two paths, which are set before the
// change begins and stay fixed while it runs.
int fail_two_files(const char *path) {
  return path == threaded_fail_first || path == threaded_fail_later ? 1 : 0;
}

TEST(SpoolKey, OnThreadsTheFirstFailingFileCountsAndTheChangeGoesThrough) {
  CompanyDir c;
  KeFixtureStack st;
  // With a limit of 0 even these few files are spread over threads; 256 is set again after the
  // second change.
  tevqKesaSpoolSetRekeyParallelFrom(0);
  // Employee 2 of 2024/12 comes before employee 1 of 2025/01, since the period decides before the
  // number of the employee.
  threaded_fail_first =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 2, 0, 0, c.s.dirName(4711, 2024, 12));
  threaded_fail_later =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, c.s.dirName(4711, 2025, 1));
  tevqKesaSpoolSetRekeyHook(fail_two_files);
  EXPECT_NE(c.s.setNewKey(4711, nullptr, "00112233445566778899aabbccddeeff", st), 0);
  tevqKesaSpoolSetRekeyHook(nullptr);
  EXPECT_NE(st.text().find(threaded_fail_first), std::string::npos) << st.text();
  // The later file may well fail first in time. Leaving it out of the message keeps the report the
  // same from run to run.
  EXPECT_EQ(st.text().find(threaded_fail_later), std::string::npos) << st.text();
  EXPECT_EQ(keyringGetFirma(glob->keyring, 4711)->data_key_wr, nullptr);
  EXPECT_EQ(std::string(keyringGetFirma(glob->keyring, 4711)->data_key), c.key);
  EXPECT_EQ(c.readAll(4711), "");
  EXPECT_FALSE(has_leftovers_threaded(c.owner.datHome()));
  // Clears the messages of the wanted failure, so that the text printed below belongs to the
  // second change.
  tev_err_clear(st);
  ASSERT_EQ(c.s.setNewKey(4711, nullptr, "00112233445566778899aabbccddeeff", st), 0) << st.text();
  tevqKesaSpoolSetRekeyParallelFrom(256);
  EXPECT_EQ(std::string(keyringGetFirma(glob->keyring, 4711)->data_key),
            "00112233445566778899aabbccddeeff");
  EXPECT_EQ(c.readAll(4711), "");
  EXPECT_EQ(c.keyed_ok, 10);
  EXPECT_FALSE(has_leftovers_threaded(c.owner.datHome()));
}

int swaps_left;
// Lets swaps_left files be swapped and then fails, counting like count_calls(): with 1 the first
// call passes and the second returns 1.
int count_swaps(const char *) { return --swaps_left < 0 ? 1 : 0; }

// Names are searched, not contents, and folders count like files.
bool has_leftovers(const std::string &root) {
  for (const auto &p : fs::recursive_directory_iterator(root)) {
    std::string n = p.path().filename().string();
    if (n.find(".newkey") != std::string::npos || n.find(".oldkey") != std::string::npos)
      return true;
  }
  return false;
}

// The program ends between two files of the swap: the key ring on disk holds
// both keys, and the next start finishes the change.
TEST(SpoolKey, ChangeCutOffWhileSwappingIsFinishedAtTheNextStart) {
  const std::string new_key = "00112233445566778899aabbccddeeff";
  // The cut falls before the first swap, after one, in the middle and after nine, so the recovery
  // meets unswapped, mixed and almost finished companies.
  for (int swapped : {0, 1, 5, 9}) {
    CompanyDir c;
    KeFixtureStack st;
    swaps_left = swapped;
    tevqKesaSpoolSetSwapHook(count_swaps);
    // Unlike a failure while the copies are written, this one is not rolled back: both keys stay
    // on disk for the recovery.
    EXPECT_NE(c.s.setNewKey(4711, nullptr, new_key.c_str(), st), 0);
    tevqKesaSpoolSetSwapHook(nullptr);
    // No moment without the file: every company file is there.
    EXPECT_TRUE(fs::exists(
        tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, c.s.dirName(4711, 2025, 1))));

    // The next start: the key ring as saved, then the recovery.
    ke_xml_keyring *saved =
        keyringLoad(c.owner.datHome(), "tester", c.ring_key.c_str(), glob->cs_rd, st);
    ASSERT_NE(saved, nullptr) << st.text();
    ke_xml_key_firma *e = keyringGetFirma(saved, 4711);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->data_key), c.key);
    // Files already swapped need the new key and the others the old one, so the saved ring must
    // hold both until the change is finished.
    ASSERT_NE(e->data_key_new, nullptr);
    EXPECT_EQ(std::string(e->data_key_new), new_key);
    ke_xml_keyring_free(glob->keyring);
    // The global key ring takes over the loaded one, which is therefore not freed here.
    glob->keyring = saved;
    // A second spool object carries nothing over from the interrupted change and has to work from
    // the disk and the key ring.
    tevqKesaSpool next(&c.owner, nullptr);
    ASSERT_EQ(next.recoverKeyChanges(st), 0) << st.text();
    e = keyringGetFirma(glob->keyring, 4711);
    EXPECT_EQ(std::string(e->data_key), new_key);
    EXPECT_EQ(e->data_key_new, nullptr);
    EXPECT_EQ(c.readAll(4711), "") << swapped;
    EXPECT_EQ(c.keyed_ok, 10);
    EXPECT_FALSE(has_leftovers(c.owner.datHome())) << swapped;
    // Read from disk once more: the finished state has to be saved too, or the following start
    // would recover again.
    ke_xml_keyring *again =
        keyringLoad(c.owner.datHome(), "tester", c.ring_key.c_str(), glob->cs_rd, st);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::string(keyringGetFirma(again, 4711)->data_key), new_key);
    EXPECT_EQ(keyringGetFirma(again, 4711)->data_key_new, nullptr);
    ke_xml_keyring_free(again);
  }
}

// Leftovers of a key change of an older release, which put each old file
// aside before its copy took its place and held the new key only in memory:
// the start puts the old files back and drops the copies.
TEST(SpoolKey, LeftoversOfAnOlderKeyChangeArePutBack) {
  CompanyDir c;
  KeFixtureStack st;
  std::string dir = c.s.dirName(4711, 2025, 1);
  std::string firma = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  std::string p1 = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, dir.c_str());
  std::string p2 = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 2, 0, 0, dir.c_str());
  // Cut off between the two renames of the company file...
  fs::rename(firma, firma + ".oldkey");
  // ...after the swap of the first employee (its copy under the lost key)...
  fs::rename(p1, p1 + ".oldkey");
  ke_write_file(p1, "written with a key nobody holds");
  // ...and before the swap of the second.
  ke_write_file(p2 + ".newkey", "staged copy");
  // No key change was begun in this key ring, so there is no new key to go forward with, and the
  // old files are the ones that can be read.
  ASSERT_EQ(c.s.recoverKeyChanges(st), 0) << st.text();
  EXPECT_EQ(c.readAll(4711), "");
  EXPECT_EQ(c.keyed_ok, 10);
  EXPECT_FALSE(has_leftovers(c.owner.datHome()));
}

// A company that had plain files when it got its key-ring entry.
TEST(SpoolKey, PlainFilesOfACompanyGetItsFirstKey) {
  const std::string key = "00112233445566778899aabbccddeeff";
  {
    CompanyDir c(false);
    ASSERT_EQ(c.readAll(4711), "");  // plain, no entry
    // Two periods with a company file and two employees each make 6, and the notes make 7; the
    // archive is empty.
    EXPECT_EQ(c.keyed_ok, 7);
    KeFixtureStack st;
    ASSERT_EQ(c.s.addFirstKey(4711, key.c_str(), "Muster GmbH", st), 0) << st.text();
    ke_xml_key_firma *e = keyringGetFirma(glob->keyring, 4711);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->data_key), key);
    // The key made in this session lies where the key ring's keys lie.
    EXPECT_TRUE(ke_memory_not_dumped(e->data_key));
    EXPECT_EQ(c.readAll(4711), "");
    EXPECT_EQ(c.keyed_ok, 7);
    std::string firma =
        tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, c.s.dirName(4711, 2025, 1));
    // Looks at the raw file, because readAll() would also succeed if a plain file were accepted:
    // the cipher mark is there and the name is no longer legible.
    EXPECT_NE(ke_read_file(firma).find("CRYPTINFO=\"aes:"), std::string::npos);
    EXPECT_EQ(ke_read_file(firma).find("Muster GmbH"), std::string::npos);
    EXPECT_FALSE(has_leftovers(c.owner.datHome()));
    ke_xml_keyring *saved =
        keyringLoad(c.owner.datHome(), "tester", c.ring_key.c_str(), glob->cs_rd, st);
    ASSERT_NE(saved, nullptr) << st.text();
    EXPECT_EQ(std::string(keyringGetFirma(saved, 4711)->data_key), key);
    ke_xml_keyring_free(saved);
    // A second first key is refused, as it would replace the key that the files now need.
    EXPECT_NE(c.s.addFirstKey(4711, key.c_str(), "Muster GmbH", st), 0);  // has one
  }
  {
    // An entry added the way older releases did, beside plain files: the
    // re-key reads them as plain and enciphers them.
    CompanyDir c(false);
    c.globals.addCompanyKey(4711, "Muster GmbH");
    // With an entry in the ring the files are expected to be enciphered, so reading them as they
    // are fails until the key change has run.
    EXPECT_NE(c.readAll(4711), "");
    KeFixtureStack st;
    ASSERT_EQ(c.s.setNewKey(4711, nullptr, key.c_str(), st), 0) << st.text();
    EXPECT_EQ(c.readAll(4711), "");
    EXPECT_EQ(c.keyed_ok, 7);
  }
  {
    // A failure halfway: the company keeps no entry and its plain files.
    CompanyDir c(false);
    KeFixtureStack st;
    // Three calls pass and the fourth fails, with four of the seven files still to come.
    fail_after = 3;
    tevqKesaSpoolSetRekeyHook(count_calls);
    EXPECT_NE(c.s.addFirstKey(4711, key.c_str(), "Muster GmbH", st), 0);
    tevqKesaSpoolSetRekeyHook(nullptr);
    // An entry left behind would make the plain files unreadable, as the case before shows.
    EXPECT_EQ(keyringGetFirma(glob->keyring, 4711), nullptr);
    EXPECT_EQ(c.readAll(4711), "");
    EXPECT_EQ(c.keyed_ok, 7);
  }
}

TEST(SpoolKey, ArchivedFileThatIsNoXmlStays) {
  CompanyDir c;
  std::string path = c.s.archiveDir(4711, 2025, 1, 1, false) + std::string("/readme.ke2");
  // Returns 0 without touching the file: one that is no XML does not stop the key change of a
  // whole company.
  EXPECT_EQ(c.s.setArchiveNewKey(4711, path.c_str(), c.st), 0);
  EXPECT_EQ(ke_read_file(path), "not an XML file\n");
}

TEST(SpoolDataUsed, WageTypeOfAnOldPeriodAndDeletedEmployees) {
  CompanyDir c;
  // Starts from values the call does not give, so the checks prove that the outputs were written.
  char found = 9, found_current = 9;
  int pnr = 0, pmo = 0, fmo = 0, pyear = 0, fyear = 0, kind = -1;
  char *name = nullptr, *list = nullptr;
  ASSERT_EQ(c.s.isDataUsed(4711, SPOOL_DU_LA, 555, 2025, 99, 1, 2025, &found, &found_current,
                           &pnr, &pmo, &fmo, &pyear, &fyear, &kind, &name, &list, c.st),
            0)
      << c.st.text();
  EXPECT_EQ(found, 1);
  // Wage type 555 was taken out before 2025/01 was written, so it is found in 2024/12 but not as
  // used in the current period.
  EXPECT_EQ(found_current, 0);
  EXPECT_EQ(pnr, 2);
  EXPECT_EQ(pyear * 100 + pmo, 202412);
  EXPECT_EQ(kind, SPOOL_FT_PERSONAL);
  EXPECT_STREQ(name, "Schulze, Bernd");
  EXPECT_STREQ(list, "Fix-Lohnart");
  // Name and list are allocated for the caller, who frees them; the pointers are cleared because
  // list is passed again below.
  tev_free(name);
  tev_free(list);
  name = list = nullptr;
  // Not far enough back: not found.
  ASSERT_EQ(c.s.isDataUsed(4711, SPOOL_DU_LA, 555, 2025, 0, 1, 2025, &found, &found_current,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           c.st),
            0);
  // With a reach of 0 in place of 99 the search does not get to 2024/12, and finding nothing still
  // returns 0.
  EXPECT_EQ(found, 0);
  // A one-off payment of the current period.
  ASSERT_EQ(c.s.isDataUsed(4711, SPOOL_DU_LA, 200, 2025, 1, 1, 2025, &found, &found_current,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list,
                           c.st),
            0);
  EXPECT_EQ(found_current, 1);
  EXPECT_STREQ(list, "Umsatz");
  tev_free(list);

  // Used only by an employee with the deletion mark in the current period.
  l_xml2_el_personal *p = c.company.addEmployee(3, "Alt", "Otto");
  // The mark is set before the period is written again, so that employee 3 is on disk as deleted
  // and is the one who uses 777.
  ke_fixture_set(&p->is_del, "on");
  ke_fixture_set(&p->bg_bg, "777");
  ASSERT_EQ(c.company.writePeriod(c.s, 2025, 1, c.st), 0);
  ASSERT_EQ(c.s.isDataUsed(4711, SPOOL_DU_BG, 777, 2025, 1, 1, 2025, &found, &found_current,
                           &pnr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           c.st),
            0);
  EXPECT_EQ(found, 1);
  // The entry exists, but an employee marked as deleted does not make it count as currently used.
  EXPECT_EQ(found_current, 0);
  EXPECT_EQ(pnr, 3);
  // A log line per file read.
  std::string log = ke_read_file(c.owner.log()->path());
  size_t last = log.rfind(" I: file ");
  ASSERT_NE(last, std::string::npos) << log;
  // Compares the 28 characters from the last such line: 9 for the lead, 8 for spool25/, 7 for
  // 004711/ and 4 for the year.
  EXPECT_EQ(log.compare(last, 28, " I: file spool25/004711/2025"), 0) << log.substr(last);
}

}  // namespace

TEST(SpoolListFiles, PlainFilesByNameAndAnUnreadableFolder) {
  KeTempDir dir;
  for (const char *name : {"b.xml", "B.xml", "a.xml"}) ke_write_file(dir.file(name), "x");
  fs::create_directories(dir.file("sub"));
  std::vector<std::string> names;
  KeFixtureStack st;
  ASSERT_EQ(tevqKesaSpool::listFiles(dir.str().c_str(), &names, st), 0);
  // Sorted by character code, where capitals come before small letters: B is 66 and a is 97. The
  // folder sub is not listed.
  EXPECT_EQ(names, (std::vector<std::string>{"B.xml", "a.xml", "b.xml"}));
  // Called with names still filled from above; on failure the list must come back empty, not with
  // the files of the other folder.
  EXPECT_EQ(tevqKesaSpool::listFiles(dir.file("missing").c_str(), &names, st), 1);
  EXPECT_NE(st.text().find("opendir()"), std::string::npos) << st.text();
  EXPECT_TRUE(names.empty());
}
