// File names, folders and temporary files of the data directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

#include <QString>

#include "ke_fixture_company.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

// One row holds the arguments of a fileName() call and the text it must return. A null dir gives
// the bare name; otherwise dir and a slash go in front.
struct NameCase {
  int kind, pnr, mo, year;
  const char *dir;
  const char *expected;
};

// A personnel name is pnr in six digits, then month and year in two digits each, then the ending:
// 4711, 12, 2024 gives 004711, 12, 24 and pe.xml. SPOOL_FT_PERSONAL writes 0000 where the period
// would be. Months are not limited to 12; 13 and 30 go into the name as they are.
const NameCase kNames[] = {
    {SPOOL_FT_PERSONAL, 1, 0, 0, nullptr, "0000010000p.xml"},
    {SPOOL_FT_PERSONAL, 4711, 3, 2025, nullptr, "0047110000p.xml"},  // period ignored
    {SPOOL_FT_PERSONAL, 999999, 0, 0, "/d", "/d/9999990000p.xml"},
    {SPOOL_FT_PERSONAL_NEU, 4711, 12, 2024, "/d", "/d/0047111224pe.xml"},
    {SPOOL_FT_PERSONAL_NEU, 4711, 3, 2025, nullptr, "0047110325pe.xml"},
    {SPOOL_FT_PERSONAL_NACH, 4711, 3, 2025, nullptr, "0047110325pa.xml"},
    {SPOOL_FT_PERSONAL_BASE, 4711, 3, 2025, nullptr, "0047110325pb.xml"},
    {SPOOL_FT_PERSONAL_LSUM, 4711, 1, 99, nullptr, "0047110199pl.xml"},
    {SPOOL_FT_PERSONAL_LSUM, 4711, 13, 2025, nullptr, "0047111325pl.xml"},
    {SPOOL_FT_PERSONAL_NEU, 4711, 30, 2025, nullptr, "0047113025pe.xml"},
    {SPOOL_FT_PERSONAL_NEU, 4711, 3, 2100, nullptr, "0047110310pe.xml"},  // see below
    {SPOOL_FT_FIRMA, 0, 0, 0, nullptr, "000000f.xml"},
    {SPOOL_FT_FIRMA, 4711, 5, 2025, "/s/000007/202513", "/s/000007/202513/000000f.xml"},
    {SPOOL_FT_INFO, 0, 0, 0, "x", "x/info.xml"},
    {SPOOL_FT_NOTES, 0, 0, 0, "/s/000007", "/s/000007/notes.xml"},
    {SPOOL_FT_LOCK, 0, 0, 0, "/s/000007", "/s/000007/lock"},
};

TEST(SpoolFileName, EveryKind) {
  for (const NameCase &c : kNames) {
    if (c.year == 2100) continue;  // checked on its own below
    EXPECT_STREQ(tevqKesaSpool::fileName(c.kind, c.pnr, c.mo, c.year, c.dir), c.expected)
        << "kind " << c.kind;
  }
}

TEST(SpoolFileName, YearModuloThousand) {
  // 2100 % 1000 is 100: three digits, the name gets longer.
  EXPECT_STREQ(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NEU, 4711, 3, 2100, nullptr),
               "00471103100pe.xml");
  // 2009 % 1000 is 9, padded to 09, so the name keeps its ten digits.
  EXPECT_STREQ(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NEU, 4711, 3, 2009, nullptr),
               "0047110309pe.xml");
}

// Feeds the built names back into parseFileName() and compares the result with the row. A field
// the name does not carry must read 0 even where the row passed a value in, as the SPOOL_FT_FIRMA
// row does with pnr 4711.
TEST(SpoolFileName, EveryNameParsesBack) {
  for (const NameCase &c : kNames) {
    if (c.year == 2100) continue;
    const std::string name = tevqKesaSpool::fileName(c.kind, c.pnr, c.mo, c.year, c.dir);
    // No row expects -1 for pnr, month or year, so an output that stays unwritten fails the
    // comparison.
    int pnr = -1, mo = -1, year = -1, kind = -1;
    tevqKesaSpool::parseFileName(name.c_str(), &pnr, &mo, &year, &kind);
    // A lock name has no ending that the parser knows, so it is the one kind here that does not
    // come back as itself.
    const int expected_kind = c.kind == SPOOL_FT_LOCK ? SPOOL_FT_OTHER : c.kind;
    EXPECT_EQ(kind, expected_kind) << name;
    // Relies on the numeric order of the kinds: those with a pnr lie at or below
    // SPOOL_FT_PERSONAL_LSUM, the others above it. A new kind placed inside that range would be
    // expected to carry a pnr.
    if (c.kind <= SPOOL_FT_PERSONAL_LSUM) {
      EXPECT_EQ(pnr, c.pnr) << name;
    } else {
      EXPECT_EQ(pnr, 0) << name;
    }
    // SPOOL_FT_PERSONAL lies outside this range because its name has 0000 for the period: the row
    // with 3/2025 reads back as 0 and 0.
    if (c.kind >= SPOOL_FT_PERSONAL_NEU && c.kind <= SPOOL_FT_PERSONAL_LSUM) {
      EXPECT_EQ(mo, c.mo) << name;
      // The name holds two year digits and the parser adds 2000, so a year passed as 99 comes back
      // as 2099 and 2025 as 2025.
      EXPECT_EQ(year, c.year < 100 ? 2000 + c.year : c.year) << name;
    } else {
      EXPECT_EQ(mo, 0) << name;
      EXPECT_EQ(year, 0) << name;
    }
  }
}

// Endings are matched without regard to case. A name of exactly six digits is SPOOL_FT_FKN; a
// letter among the six or a seventh digit makes it SPOOL_FT_OTHER. The test looks at the name
// alone, so a period folder such as 202503 is also reported as SPOOL_FT_FKN.
TEST(SpoolFileType, Endings) {
  const struct {
    const char *name;
    int kind;
  } cases[] = {
      {"0047110000p.xml", SPOOL_FT_PERSONAL},   {"0047110325PA.XML", SPOOL_FT_PERSONAL_NACH},
      {"0047110325pe.xml", SPOOL_FT_PERSONAL_NEU}, {"0047110325Pb.xml", SPOOL_FT_PERSONAL_BASE},
      {"0047110325pl.xml", SPOOL_FT_PERSONAL_LSUM}, {"000000f.xml", SPOOL_FT_FIRMA},
      {"000000F.XML", SPOOL_FT_FIRMA},          {"info.xml", SPOOL_FT_INFO},
      {"INFO.xml", SPOOL_FT_INFO},              {"notes.xml", SPOOL_FT_NOTES},
      {"004711", SPOOL_FT_FKN},                 {"00471a", SPOOL_FT_OTHER},
      {"0047111", SPOOL_FT_OTHER},              {"lock", SPOOL_FT_OTHER},
      {"202503", SPOOL_FT_FKN},                 {"", SPOOL_FT_OTHER},
      {"foo.txt", SPOOL_FT_OTHER},
  };
  for (const auto &c : cases)
    EXPECT_EQ(tevqKesaSpool::fileType(QString::fromLatin1(c.name)), c.kind) << c.name;
}

TEST(SpoolParseFileName, PathsAndOptionalOutputs) {
  int pnr = -1, mo = -1, year = -1, kind = -1;
  tevqKesaSpool::parseFileName("x/y/0047110325pa.xml", &pnr, &mo, &year, &kind);
  EXPECT_EQ(pnr, 4711);
  EXPECT_EQ(mo, 3);
  EXPECT_EQ(year, 2025);
  EXPECT_EQ(kind, SPOOL_FT_PERSONAL_NACH);

  // Reset, so that results of the call before cannot satisfy the checks below.
  pnr = mo = year = kind = -1;
  tevqKesaSpool::parseFileName("/a/b/info.xml", &pnr, &mo, &year, &kind);
  EXPECT_EQ(kind, SPOOL_FT_INFO);
  EXPECT_EQ(pnr, 0);
  EXPECT_EQ(mo, 0);
  EXPECT_EQ(year, 0);

  // Only some outputs asked for; a name too short for its kind reads zeros.
  pnr = -1;
  // A backslash ends a folder part just as a slash does. The pnr is read from the digits present,
  // so 47 without leading zeros is still 47.
  tevqKesaSpool::parseFileName("C:\\dat\\47p.xml", &pnr, nullptr, nullptr, nullptr);
  EXPECT_EQ(pnr, 47);
  kind = -1;
  // With no digits the year part counts as 0, and the added century makes it 2000, while the month
  // stays 0.
  tevqKesaSpool::parseFileName("pe.xml", nullptr, &mo, &year, &kind);
  EXPECT_EQ(kind, SPOOL_FT_PERSONAL_NEU);
  EXPECT_EQ(mo, 0);
  EXPECT_EQ(year, 2000);
}

using SpoolDeathTest = ::testing::Test;

// EXPECT_EXIT runs the call in a child process and checks its exit code and its stderr text, so
// the ended program does not take the test run with it. GoogleTest runs suites whose name ends in
// DeathTest before the others.
TEST_F(SpoolDeathTest, ProgrammingErrorsEndTheProgram) {
  // The threadsafe style starts the test binary anew for the child instead of going on in a bare
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // fileType() can report this kind, but fileName() cannot build a name for it. The message shows
  // the number of the kind, so the expected text changes if the constants are renumbered.
  EXPECT_EXIT(tevqKesaSpool::fileName(SPOOL_FT_FKN, 1, 1, 2025, nullptr),
              ::testing::ExitedWithCode(TEV_EXIT_BROKEN_INVARIANT), "unknown type '6'");
  EXPECT_EXIT(tevqKesaSpool::fileName(SPOOL_FT_OTHER, 1, 1, 2025, nullptr),
              ::testing::ExitedWithCode(TEV_EXIT_BROKEN_INVARIANT), "");
  EXPECT_EXIT(tevqKesaSpool::fileName(42, 1, 1, 2025, nullptr),
              ::testing::ExitedWithCode(TEV_EXIT_BROKEN_INVARIANT), "");
  // A pnr must be at least 1 for a personnel name, whereas the kinds without a pnr accept 0.
  EXPECT_EXIT(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 0, 1, 2025, nullptr),
              ::testing::ExitedWithCode(TEV_EXIT_BROKEN_INVARIANT), "pnr >= 1");
  // The month is checked where it goes into the name; SPOOL_FT_PERSONAL takes month 0, as the
  // table above shows.
  EXPECT_EXIT(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NEU, 1, 0, 2025, nullptr),
              ::testing::ExitedWithCode(TEV_EXIT_BROKEN_INVARIANT), "mo >= 1");
}

// Mind the argument order: dirName() and archiveDir() take year before month, fileName() takes
// month before year.
TEST(SpoolFolders, DirNameAndArchiveDir) {
  KeFixtureOwner owner;
  const tevqKesaSpool &spool = *owner.spool();
  const std::string root = owner.spoolDir();
  const std::string home = owner.datHome();
  // Year and month 0 leave out the period folder and give the folder of the number alone.
  EXPECT_EQ(std::string(spool.dirName(7, 0, 0)), root + "/000007");
  EXPECT_EQ(std::string(spool.dirName(7, 2025, 13)), root + "/000007/202513");
  EXPECT_EQ(std::string(spool.dirName(7, 2025, 3)), root + "/000007/202503");
  EXPECT_EQ(std::string(spool.dirName(123456, 2024, 30)), root + "/123456/202430");

  // A part of -1 ends the path early: without fkn only /archive remains, and without year or month
  // the period, n and kkpre are all dropped. With a full period kkpre wins over n, so n = 2 gives
  // kkpre and not 0002. These paths hang below the data directory, not below the spool folder.
  const struct {
    int fkn, year, mo, n;
    bool kkpre;
    const char *tail;
  } cases[] = {
      {7, 2025, 3, 2, false, "/archive/000007/202503/0002"},
      {7, 2025, 3, 2, true, "/archive/000007/202503/kkpre"},
      {7, 2025, 3, -1, true, "/archive/000007/202503/kkpre"},
      {7, 2025, 3, -1, false, "/archive/000007/202503"},
      {7, 2025, 14, 0, false, "/archive/000007/202514/0000"},
      {7, -1, -1, -1, false, "/archive/000007"},
      {7, 2025, -1, 2, true, "/archive/000007"},
      {7, -1, 3, 2, false, "/archive/000007"},
      {-1, 2025, 3, 2, true, "/archive"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(std::string(spool.archiveDir(c.fkn, c.year, c.mo, c.n, c.kkpre)), home + c.tail)
        << c.tail;
  }
  EXPECT_EQ(std::string(spool.datHomeTmpDir()), home + "/tmp");
  EXPECT_EQ(std::string(spool.docDir()), home + "/doc");

  // The reference taken above names the same object, so the new folder shows through it at once.
  owner.spool()->setSpoolDir("/other/spool25");
  EXPECT_STREQ(spool.dirName(1, 0, 0), "/other/spool25/000001");
}

// A data directory deeper than any fixed buffer: every name is whole.
TEST(SpoolFolders, NamesBelowADeepDataDirectory) {
  KeFixtureOwner owner;
  std::string deep = "/srv";
  while (deep.size() < 900) deep += "/ein-recht-langer-ordnername-fuer-die-daten";
  // The test creates none of these folders; it only compares the composed names.
  owner.spool()->setSpoolDir((deep + "/spool25").c_str());
  const tevqKesaSpool &spool = *owner.spool();
  // Held as a string of its own because it is passed on as dir after further dirName() calls.
  const std::string dir = spool.dirName(100, 2025, 1);
  EXPECT_EQ(dir, deep + "/spool25/000100/202501");
  EXPECT_EQ(std::string(spool.dirName(100, 0, 0)), deep + "/spool25/000100");
  EXPECT_EQ(std::string(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 1, 2025, dir.c_str())),
            dir + "/0000010000p.xml");
  EXPECT_EQ(std::string(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NEU, 1, 1, 2025, dir.c_str())),
            dir + "/0000010125pe.xml");
  EXPECT_EQ(std::string(tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, dir.c_str())),
            dir + "/info.xml");
}

TEST(SpoolTempNames, CreatedExclusivelyAndNeverTwice) {
  KeFixtureOwner owner;
  // A fixed process id makes the start of the names predictable: 4312, then a running number, then
  // the ending.
  owner.setProcessId(4312);
  const tevqKesaSpool &spool = *owner.spool();
  const std::string tmp = spool.datHomeTmpDir();
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    const char *name = spool.datHomeTmpFname(".pdf");
    // Stops here on null, since building a std::string from a null pointer is undefined.
    ASSERT_NE(name, nullptr);
    names.insert(name);
    // The file exists (made exclusively) and is empty.
    EXPECT_TRUE(fs::is_regular_file(name));
    EXPECT_EQ(fs::file_size(name), 0u);
    EXPECT_EQ(std::string(name).rfind(tmp + "/4312", 0), 0u) << name;
    EXPECT_NE(std::string(name).find(".pdf"), std::string::npos);
    fs::remove(name);  // even a removed name is not handed out again
  }
  // The set drops duplicates, so three entries mean three different names.
  EXPECT_EQ(names.size(), 3u);
  const char *plain = spool.datHomeTmpFname(nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(fs::path(plain).extension(), "");

  // A name that exists already is passed over: make the next two candidates.
  const long n = std::stol(fs::path(plain).filename().string().substr(4));
  for (long k = n + 1; k <= n + 2; ++k)
    ke_write_file(tmp + "/4312" + std::to_string(k) + ".x", "old");
  const char *next = spool.datHomeTmpFname(".x");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(std::string(next), tmp + "/4312" + std::to_string(n + 3) + ".x");
  // The file in the way keeps its content; it is neither reused nor emptied.
  EXPECT_EQ(ke_read_file(tmp + "/4312" + std::to_string(n + 1) + ".x"), "old");

  // Without a tmp folder no name is given out.
  fs::remove_all(tmp);
  EXPECT_EQ(spool.datHomeTmpFname(".pdf"), nullptr);
}

// Cleanup works on the top level of the tmp folder: both files go, while the subfolder stays
// together with the file inside it.
TEST(SpoolTempNames, CleanupRemovesFilesOnly) {
  KeFixtureOwner owner;
  const tevqKesaSpool &spool = *owner.spool();
  const std::string tmp = spool.datHomeTmpDir();
  ASSERT_NE(spool.datHomeTmpFname(".a"), nullptr);
  ASSERT_NE(spool.datHomeTmpFname(".b"), nullptr);
  fs::create_directories(tmp + "/keep");
  ke_write_file(tmp + "/keep/inner", "x");
  spool.cleanupDatHomeTmpDir();
  std::vector<std::string> left;
  for (const auto &e : fs::directory_iterator(tmp)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"keep"});
  EXPECT_TRUE(fs::exists(tmp + "/keep/inner"));
  // A subfolder left behind is not reported as an error.
  EXPECT_TRUE(owner.messages().empty());
}

TEST(SpoolMkdir, CreatesMissingFoldersBelowTheDataDirectory) {
  KeFixtureOwner owner;
  const tevqKesaSpool &spool = *owner.spool();
  KeFixtureStack st;
  // None of the levels from archive down to 0001 is made beforehand, so one call has to create
  // several folders.
  const std::string deep = std::string(spool.archiveDir(7, 2025, 3, 1, false));
  ASSERT_EQ(spool.mkdir(deep.c_str(), st), 0) << st.text();
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_EQ(spool.mkdir(deep.c_str(), st), 0) << "existing folders are fine";

  // Outside the data directory: an absolute path is created from the root.
  const std::string outside = owner.dir().file("elsewhere/a/b");
  ASSERT_EQ(spool.mkdir(outside.c_str(), st), 0) << st.text();
  EXPECT_TRUE(fs::is_directory(outside));

  // An apostrophe is an ordinary character of a folder name.
  const std::string quoted = owner.dir().file("O'Brien/x");
  ASSERT_EQ(spool.mkdir(quoted.c_str(), st), 0) << st.text();
  EXPECT_TRUE(fs::is_directory(quoted));
  // All the calls above share this stack, so a message from any of them would show here.
  EXPECT_EQ(st.count(), 0);
}

TEST(SpoolMkdir, Failures) {
  KeFixtureOwner owner;
  const tevqKesaSpool &spool = *owner.spool();
  KeFixtureStack st;
  std::string many = owner.datHome();
  // 33 further levels are more than the split of the path accepts.
  for (int i = 0; i < 33; ++i) many += "/p";
  EXPECT_EQ(spool.mkdir(many.c_str(), st), 1);
  EXPECT_NE(st.text().find("tev_split() fails"), std::string::npos) << st.text();
  // The path is split before anything is created, so a refused path leaves no first folders
  // behind.
  EXPECT_FALSE(fs::exists(std::string(owner.datHome()) + "/p"));

  // Backslashes do not separate: the parts become one folder name.
  KeFixtureStack st2;
  // The literal stands for a\b\c. The backslashes are dropped, so the folder on disk is abc and
  // its name differs from the path passed in.
  const std::string back = std::string(owner.datHome()) + "/a\\b\\c";
  EXPECT_EQ(spool.mkdir(back.c_str(), st2), 0) << st2.text();
  EXPECT_TRUE(fs::is_directory(std::string(owner.datHome()) + "/abc"));

  // A file in the way.
  KeFixtureStack st3;
  // A regular file cannot hold a folder, so the system call fails, and its name must appear in the
  // message.
  ke_write_file(std::string(owner.datHome()) + "/file", "x");
  const std::string blocked = std::string(owner.datHome()) + "/file/sub";
  EXPECT_EQ(spool.mkdir(blocked.c_str(), st3), 1);
  EXPECT_NE(st3.text().find("mkdir()"), std::string::npos) << st3.text();
}

}  // namespace
