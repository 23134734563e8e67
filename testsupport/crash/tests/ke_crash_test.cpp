// Crash consistency: every operation that writes the data directory is run
// under the fault injector, killed or failed (ENOSPC, EIO) at each of its
// file-changing calls in turn; after the start-up recovery the directory must
// be consistent and hold the old or the new content of each file, and a run
// that was killed must succeed when run again.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "dc2_iban_banks.h"
#include "ke_crash_check.h"
#include "ke_crash_driver.h"
#include "ke_crash_env.h"
#include "ke_fixture_company.h"
#include "ke_tempdir.h"
#include "tev_file_share.h"
#include "tevqKesaBackupWorker.h"

namespace {

class Crash : public ::testing::Test {
 protected:
  // The fixtures are made once for all suites: the operation program is
  // started once and keeps the environment that names them.
  static void SetUpTestSuite() {
    if (dir_) return;
    keCrashSetTools(KE_CRASH_OP, KE_CRASH_INJECT);
    dir_ = std::make_unique<KeTempDir>();
    KeFixtureStack st;
    fixture_ = dir_->file("fixture");
    ASSERT_EQ(keCrashMakeFixture(fixture_, st), 0) << st.text();
    // Read by the operation program, which inherits the environment.
    const std::string pack = dir_->file("list.ke2");
    ASSERT_EQ(keCrashMakeListPack(pack, st), 0) << st.text();
    setenv("KE_CRASH_LISTPACK", pack.c_str(), 1);
    // The service key a run package is sealed with.
    const std::string priv = dir_->file("priv.pem"), pub = dir_->file("tev.pub");
    ASSERT_EQ(ke_run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + priv +
                     "' 2>/dev/null && openssl pkey -in '" + priv + "' -pubout -out '" + pub + "'"),
              0);
    setenv("KE_CRASH_SERVICE_KEY", pub.c_str(), 1);
    // The check opens the packages in mail with its private half.
    setenv("KE_CRASH_SERVICE_PRIVKEY", priv.c_str(), 1);
    const std::string data = dir_->file("data.ke2");
    ASSERT_EQ(keCrashMakeDataPack(data, st), 0) << st.text();
    setenv("KE_CRASH_DATAPACK", data.c_str(), 1);
    // An archive of the fixture's company and of a second one (company 300
    // of "first-period"), for the restore.
    // (The operation server inherits the environment when it starts.)
    const std::string backup = dir_->file("two.ke2");
    setenv("KE_CRASH_BACKUP", backup.c_str(), 1);
    const std::string two = dir_->file("fixture-two");
    std::filesystem::copy(fixture_, two, std::filesystem::copy_options::recursive);
    ASSERT_EQ(keCrashRun(two, "first-period", -1, KeCrashFault::Kill), 0);
    tevqKesaBackupWorker w(nullptr, "Kalbrun");
    tevqKesaBackupJob job;
    job.datHome = two;
    job.fname = backup;
    job.companies = {{"000100", "Absturz GmbH", kKeCrashCompanyKey, true},
                     {"000300", "Neu GmbH", kKeCrashNewKey, true}};
    w.setJob(job);
    ASSERT_EQ(w.backup(), 0);
    // The fixture with a new calculation and its base file for employee 1.
    recalcFixture_ = dir_->file("fixture-recalc");
    std::filesystem::copy(fixture_, recalcFixture_, std::filesystem::copy_options::recursive);
    ASSERT_EQ(keCrashAddRecalc(recalcFixture_, st), 0) << st.text();
    // Accounts by bank code for the SEPA conversion, in every file of employee 1.
    sepaFixture_ = dir_->file("fixture-sepa");
    std::filesystem::copy(fixture_, sepaFixture_, std::filesystem::copy_options::recursive);
    ASSERT_EQ(keCrashAddBanks(sepaFixture_, st), 0) << st.text();
    ASSERT_EQ(keCrashAddRecalc(sepaFixture_, st), 0) << st.text();
  }
  // Every N of small operations; for large ones a spread of `every` kills,
  // half as many ENOSPC and a quarter as many EIO (at least 8 and 4; the
  // two take the same paths through the program).
  KeCrashOptions options(const char *op, int every) const {
    KeCrashOptions o;
    o.fixture = fixture_;
    o.op = op;
    o.every = every;
    o.everyNoSpace = std::max(every / 2, 8);
    o.everyIo = std::max(every / 4, 4);
    return o;
  }
  // Runs the whole loop and expects no failure.
  KeCrashReport expectConsistent(const char *op, int every) {
    return expectConsistent(options(op, every));
  }
  KeCrashReport expectConsistent(const KeCrashOptions &o) {
    const char *op = o.op.c_str();
    KeCrashReport r = keCrashDrive(o, work_.str());
    printf("[ crash    ] %s: %d calls, %d faulty runs\n", op, r.calls, r.runs);
    EXPECT_GT(r.calls, 0) << op;
    std::string text;
    for (size_t i = 0; i < r.failures.size() && i < 8; ++i) text += r.failures[i] + "\n";
    EXPECT_TRUE(r.failures.empty()) << op << ": " << r.failures.size() << " of " << r.runs
                                    << " runs fail (" << r.calls << " calls):\n"
                                    << text;
    return r;
  }

  static std::unique_ptr<KeTempDir> dir_;
  static std::string fixture_, recalcFixture_, sepaFixture_;
  KeTempDir work_;
};

std::unique_ptr<KeTempDir> Crash::dir_;
std::string Crash::fixture_, Crash::recalcFixture_, Crash::sepaFixture_;

// The operations in suites of about equal length, which CTest runs side by
// side (one process per suite).
class CrashPeriod : public Crash {};
class CrashCompany : public Crash {};
class CrashImport : public Crash {};

TEST_F(Crash, FixtureReadsWithTheKeysOfTheKeyRing) {
  KeCrashState s = keCrashRead(fixture_);
  EXPECT_TRUE(s.problems.empty()) << s.problems.front();
  for (const char *f :
       {"etc/config10.xml", "etc/users10/crash.xml", "etc/users10/crash.keyring.xml",
        "spool25/000100/notes.xml", "spool25/000100/202501/info.xml",
        "spool25/000100/202501/000000f.xml", "spool25/000100/202501/0000010000p.xml",
        "spool25/000100/202501/0000020000p.xml"})
    EXPECT_EQ(s.files.count(f), 1u) << f;
  EXPECT_NE(s.files["spool25/000100/202501/0000010000p.xml"].find("Meier"), std::string::npos);
}

TEST_F(Crash, InjectorCountsTheCallsAndFailsTheChosenOne) {
  KeCrashState after;
  std::vector<std::string> trace;
  ASSERT_EQ(keCrashRunClean(options("save-company", 60), work_.str(), &after, &trace), 0);
  // The atomic writer: the temporary file, its data, fsync, rename, the folder's fsync.
  std::string calls;
  for (const std::string &l : trace) calls += l.substr(l.find(' ') + 1, l.find(' ', l.find(' ') + 1) - l.find(' ') - 1) + " ";
  EXPECT_NE(calls.find("open fwrite fflush fsync fclose rename fsync"), std::string::npos) << calls;
  EXPECT_NE(after.files["spool25/000100/202501/000000f.xml"].find("Absturz und S"),
            std::string::npos);
  // The same calls are counted again: the chosen N falls on the same call.
  std::vector<std::string> again;
  ASSERT_EQ(keCrashRunClean(options("save-company", 60), work_.str(), nullptr, &again), 0);
  EXPECT_EQ(again.size(), trace.size());
}

TEST_F(Crash, SpreadTakesTheEndsAndEveryRename) {
  std::vector<std::string> trace;
  for (int i = 1; i <= 500; ++i)
    trace.push_back(std::to_string(i) + (i == 250 || i == 251 ? " rename /x" : " write /x"));
  std::vector<int> n = keCrashChooseN(500, 40, trace, true);
  EXPECT_EQ(n.size(), 40u);
  for (int want : {1, 10, 250, 251, 491, 500})
    EXPECT_NE(std::find(n.begin(), n.end(), want), n.end()) << want;
  n = keCrashChooseN(500, 10, trace, false);
  EXPECT_EQ(n.size(), 10u);
  for (int want : {1, 3, 250, 251, 498, 500})
    EXPECT_NE(std::find(n.begin(), n.end(), want), n.end()) << want;
  EXPECT_EQ(keCrashChooseN(7, 40, trace, true), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // The commit of a staging batch is taken for failed calls too.
  trace[199] = "200 syncfs /x";
  n = keCrashChooseN(500, 10, trace, false);
  EXPECT_NE(std::find(n.begin(), n.end(), 200), n.end());
}

// The harness's own test: a writer that truncates the company file and
// writes it anew in place is caught.
TEST_F(Crash, HarnessCatchesANonAtomicWriter) {
  KeCrashOptions o = options("nonatomic", 60);
  o.faults = {KeCrashFault::Kill};
  KeCrashReport r = keCrashDrive(o, work_.str());
  ASSERT_GT(r.calls, 0);
  ASSERT_FALSE(r.failures.empty());
  EXPECT_NE(r.failures.front().find("000000f.xml"), std::string::npos) << r.failures.front();
}

// The leak check of the runs: memory an operation loses fails its run (only
// where the build has LeakSanitizer).
TEST_F(Crash, HarnessCatchesALeak) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "built without LeakSanitizer";
#endif
  KeCrashReport r = keCrashDrive(options("leak", 60), work_.str());
  ASSERT_FALSE(r.failures.empty());
  EXPECT_NE(r.failures.front().find("leaks"), std::string::npos) << r.failures.front();
  EXPECT_NE(r.failures.front().find("77 byte"), std::string::npos) << r.failures.front();
}

TEST_F(Crash, SaveEmployee) { expectConsistent("save-employee", 28); }
TEST_F(Crash, SaveCompany) { expectConsistent("save-company", 28); }
TEST_F(Crash, Configuration) { expectConsistent("config", 28); }
TEST_F(Crash, UserFile) { expectConsistent("user", 28); }
// A kill at every one of its calls: the previous period stays usable and the
// new one is complete or absent.
TEST_F(CrashPeriod, NewPeriod) {
  KeCrashOptions o = options("new-period", 16);
  o.every = 1000;
  expectConsistent(o);
}
// The staged copies are synced once, not one by one, before the key ring
// names the new key; the swapped files once more before it forgets the old.
TEST_F(CrashCompany, SetNewKey) {
  KeCrashReport r = expectConsistent("set-new-key", 16);
  std::vector<int> syncs, ring, swaps;
  for (const std::string &l : r.trace) {
    const int n = atoi(l.c_str());
    EXPECT_FALSE(l.find(" fsync ") != std::string::npos && l.find(".newkey") != std::string::npos) << l;
    if (l.find(" syncfs ") != std::string::npos) syncs.push_back(n);
    if (l.find(" rename ") != std::string::npos && l.find("crash.keyring.xml") != std::string::npos)
      ring.push_back(n);
    else if (l.find(" rename ") != std::string::npos && l.find("/spool25/") != std::string::npos)
      swaps.push_back(n);
  }
  ASSERT_EQ(syncs.size(), 2u);
  ASSERT_EQ(ring.size(), 2u);
  ASSERT_FALSE(swaps.empty());
  EXPECT_LT(syncs[0], ring[0]);
  EXPECT_LT(ring[0], swaps.front());
  EXPECT_LT(swaps.back(), syncs[1]);
  EXPECT_LT(syncs[1], ring[1]);
}
TEST_F(CrashCompany, RenameCompany) { expectConsistent("rename-company", 16); }
TEST_F(CrashPeriod, RunPackage) { expectConsistent("run-package", 16); }
TEST_F(CrashCompany, DeletePeriod) { expectConsistent("delete-period", 16); }
TEST_F(CrashImport, ImportListPackage) { expectConsistent("import-listpack", 16); }
TEST_F(CrashImport, ImportDataPackage) { expectConsistent("import-data", 16); }
TEST_F(CrashImport, RunModeR) { expectConsistent("run-mode-r", 16); }
TEST_F(CrashPeriod, FirstPeriodOfANewCompany) { expectConsistent("first-period", 28); }
// Two companies from a backup: the fixture's replaced by its own copy (its
// key-ring entry stays the same), a new one added. The key ring is saved
// after each company.
TEST_F(CrashCompany, RestoreTwoCompanies) {
  KeCrashReport r = expectConsistent("restore", 16);
  int renames = 0;
  for (const std::string &l : r.trace) renames += l.find(" rename ") != std::string::npos;
  EXPECT_GE(renames, 3);  // the key ring, and the folders put in place
}
// An employee of this period with a new calculation: three files go.
TEST_F(CrashImport, DeleteEmployee) {
  KeCrashOptions o = options("delete-employee", 28);
  o.fixture = recalcFixture_;
  KeCrashReport r = expectConsistent(o);
  int unlinks = 0;
  for (const std::string &l : r.trace) unlinks += l.find(" unlink ") != std::string::npos;
  EXPECT_EQ(unlinks, 3);
}

// The SEPA conversion rewrites every company and employee file of the period
// behind ".bak" copies: after a crash the start puts the copies back (or
// removes them when the run had finished), so the period is old or new as a
// whole, never half converted.
TEST_F(CrashCompany, SepaConversion) {
  if (!dc2_banks_bundesbank_path() || !*dc2_banks_bundesbank_path())
    GTEST_SKIP() << "no Bundesbank file installed";
  KeCrashOptions o = options("sepa-conversion", 12);
  o.fixture = sepaFixture_;
  KeCrashReport r = expectConsistent(o);
  KeCrashState after;
  ASSERT_EQ(keCrashRunClean(o, work_.str(), &after, nullptr), 0);
  const std::string period = "spool25/000100/202501/";
  int converted = 0;
  for (const auto &[name, content] : after.files) {
    EXPECT_EQ(name.find(".bak"), std::string::npos) << name;
    if (name.compare(0, period.size(), period) == 0 && content.find("<IBAN>DE") != std::string::npos)
      ++converted;
  }
  // The company, employees 1 and 2, and employee 1's two recalculation files.
  EXPECT_EQ(converted, 5);
}

// The check of the packages in mail: a package cut short and a temporary
// file of the writer are caught; the start removes the temporary.
TEST_F(Crash, PackageCheckCatchesAPackageCutShort) {
  KeCrashState after;
  ASSERT_EQ(keCrashRunClean(options("run-package", 16), work_.str(), &after, nullptr), 0);
  const std::string dir = work_.file("clean"), pack = dir + "/mail/run.ke2";
  ASSERT_EQ(after.files.count("mail/run.ke2"), 1u);
  EXPECT_NE(after.files["mail/run.ke2"].find("Absturz"), std::string::npos);
  const std::string bytes = ke_read_file(pack);
  ASSERT_TRUE(ke_write_file(dir + "/mail/run.ke2~Q1w2E3", bytes.substr(0, bytes.size() / 2)));
  EXPECT_FALSE(keCrashRead(dir).problems.empty());
  ASSERT_EQ(keCrashRun(dir, "recover", -1, KeCrashFault::Kill), 0);
  EXPECT_TRUE(keCrashSame(keCrashRead(dir), after));
  ASSERT_TRUE(ke_write_file(pack, bytes.substr(0, bytes.size() - 40)));
  KeCrashState cut = keCrashRead(dir);
  ASSERT_FALSE(cut.problems.empty());
  EXPECT_NE(cut.problems.front().find("mail/run.ke2"), std::string::npos) << cut.problems.front();
}

// The start-up recovery itself, killed or failed at each of its calls and
// then run again, on a directory that a crash left in the middle of a key
// change, with a half-built period and a temporary file of the atomic writer.
TEST_F(CrashCompany, StartUpRecovery) {
  std::vector<std::string> trace;
  ASSERT_EQ(keCrashRunClean(options("set-new-key", 40), work_.str(), nullptr, &trace), 0);
  // Killed when the first file carries the new key and the second is next.
  int second_link = 0, links = 0;
  for (const std::string &l : trace)
    if (l.find(" link ") != std::string::npos && ++links == 2) second_link = atoi(l.c_str());
  ASSERT_GT(second_link, 0);
  const std::string crashed = work_.file("crashed");
  std::filesystem::copy(fixture_, crashed, std::filesystem::copy_options::recursive);
  ASSERT_EQ(keCrashRun(crashed, "set-new-key", second_link, KeCrashFault::Kill), -9);
  const std::string company = crashed + "/spool25/000100";
  ASSERT_TRUE(ke_write_file(company + "/.newzr_Ab12Cd/0000010000p.xml", "half"));
  ASSERT_TRUE(ke_write_file(company + "/202501/0000020000p.xml~Q1w2E3", "half"));
  EXPECT_FALSE(keCrashRead(crashed).problems.empty());

  KeCrashOptions o = options("recover", 16);
  o.fixture = crashed;
  o.recovery = true;
  KeCrashReport r = expectConsistent(o);
  EXPECT_GT(r.runs, 0);
}

// The data-directory move of the updater, killed at its calls (the copy,
// the move of the copy into the new folder, the registry value, the restart
// of the main program): the data directory that the next plain start takes
// (the registry's KE_DAT_HOME, else the program directory's "data") is
// always whole, and a move tried again succeeds.
class CrashMove : public Crash {
 protected:
  // The program directory with its data directory and a stand-in main
  // program, and the empty folder the move dialog accepted.
  std::string makeLayout(const std::string &w) {
    std::filesystem::create_directories(w + "/prog");
    std::filesystem::create_directories(w + "/new");
    std::filesystem::copy(fixture_, w + "/prog/data", std::filesystem::copy_options::recursive);
    EXPECT_TRUE(ke_write_file(w + "/prog/kesa_online25", "#!/bin/sh\nexit 0\n"));
    std::filesystem::permissions(w + "/prog/kesa_online25", std::filesystem::perms::owner_all);
    return w;
  }
  // The data directory a start without -O opens.
  static std::string plainStartDir(const std::string &w) {
    std::string reg = ke_read_file(w + "/registry.ini"), key = "KE_DAT_HOME=";
    size_t at = reg.find(key);
    if (at == std::string::npos) return w + "/prog/data";
    return reg.substr(at + key.size(), reg.find('\n', at) - at - key.size());
  }
};

TEST_F(CrashMove, DataDirectoryMoveLeavesOneCompleteDirectory) {
  const KeCrashState want = keCrashRead(fixture_);
  ASSERT_TRUE(want.problems.empty());
  const std::string layout = makeLayout(work_.file("layout"));
  KeCrashOptions o = options("move-data", 40);
  o.fixture = layout;
  std::vector<std::string> trace;
  ASSERT_EQ(keCrashRunClean(o, work_.str(), nullptr, &trace), 0);
  ASSERT_GT(trace.size(), 0u);
  {
    const std::string clean = work_.file("clean");
    EXPECT_EQ(plainStartDir(clean), clean + "/new");
    EXPECT_TRUE(keCrashSame(keCrashRead(clean + "/new"), want));
    // The dialog said "kopiert": the old data directory stays whole.
    EXPECT_TRUE(keCrashSame(keCrashRead(clean + "/prog/data"), want));
  }
  std::vector<int> ns = keCrashChooseN(static_cast<int>(trace.size()), 40, trace, true);
  int runs = 0;
  for (KeCrashFault fault : {KeCrashFault::Kill, KeCrashFault::NoSpace}) {
    for (size_t k = 0; k < ns.size(); k += fault == KeCrashFault::Kill ? 1 : 3) {
      const int n = ns[k];
      SCOPED_TRACE(trace[static_cast<size_t>(n - 1)] + (fault == KeCrashFault::Kill ? " kill" : " enospc"));
      const std::string w = work_.file("run");
      std::filesystem::remove_all(w);
      std::filesystem::copy(layout, w, std::filesystem::copy_options::recursive);
      keCrashRun(w, "move-data", n, fault);
      ++runs;
      const std::string dat = plainStartDir(w);
      EXPECT_TRUE(dat == w + "/prog/data" || dat == w + "/new") << dat;
      ASSERT_EQ(keCrashRun(dat, "recover", -1, KeCrashFault::Kill), 0);
      KeCrashState now = keCrashRead(dat);
      EXPECT_TRUE(now.problems.empty()) << now.problems.front();
      EXPECT_TRUE(keCrashSame(now, want)) << dat;
      EXPECT_TRUE(keCrashSame(keCrashRead(w + "/prog/data"), want));
      if (fault == KeCrashFault::Kill && dat != w + "/new") {
        // The user moves again: it succeeds and the copy is whole.
        ASSERT_EQ(keCrashRun(w, "move-data", -1, KeCrashFault::Kill), 0);
        EXPECT_EQ(plainStartDir(w), w + "/new");
        EXPECT_TRUE(keCrashSame(keCrashRead(w + "/new"), want));
      }
    }
  }
  printf("[ crash    ] move-data: %zu calls, %d faulty runs\n", trace.size(), runs);
}

// A data directory an office shares (its top folder open to the group,
// setgid): after each operation of the program every file is the group's to
// read and write and every folder the group's with the setgid bit, whatever
// the umask of the clerk, and nothing is open to others. A private data
// directory stays private.
class CrashShared : public Crash {
 protected:
  // A copy of from at to, opened to the group as an administrator does.
  static void sharedCopy(const std::string &from, const std::string &to) {
    namespace fs = std::filesystem;
    fs::copy(from, to, fs::copy_options::recursive);
    chmod(to.c_str(), 02770);
    for (const auto &e : fs::recursive_directory_iterator(to))
      chmod(e.path().c_str(), e.is_directory() ? 02770 : 0660);
  }
};

TEST_F(CrashShared, EveryOperationLeavesTheDataDirectoryOpenToTheGroup) {
  const mode_t oldMask = umask(077);
  const struct {
    const char *op, *what;
    const std::string *fixture;
  } ops[] = {
      {"first-period", "new company", &fixture_},
      {"save-employee", "employee", &fixture_},
      {"save-company", "company", &fixture_},
      {"new-period", "new period", &recalcFixture_},
      {"run-mode-r", "run", &fixture_},
      {"restore", "restore", &fixture_},
      {"import-data", "data import", &fixture_},
      {"import-listpack", "list import", &fixture_},
      {"set-new-key", "re-keying", &fixture_},
      {"rename-company", "company number", &fixture_},
      {"sepa-conversion", "SEPA conversion", &sepaFixture_},
      {"config", "configuration", &fixture_},
      {"user", "user file", &fixture_},
  };
  for (const auto &o : ops) {
    SCOPED_TRACE(o.what);
    const std::string w = work_.file(o.op);
    sharedCopy(*o.fixture, w);
    ASSERT_EQ(keCrashRun(w, o.op, -1, KeCrashFault::Kill), 0);
    const std::vector<std::string> bad = keCrashClosedToGroup(w);
    EXPECT_TRUE(bad.empty()) << bad.size() << " entries, first " << bad.front();
  }
  {
    SCOPED_TRACE("backup");
    const std::string w = work_.file("backup");
    sharedCopy(fixture_, w);
    tev_file_share_set_dir(w.c_str(), nullptr);
    tevqKesaBackupWorker b(nullptr, "Kalbrun");
    tevqKesaBackupJob job;
    job.datHome = w;
    job.fname = w + "/backup/office.ke2";
    job.companies = {{"000100", "Absturz GmbH", kKeCrashCompanyKey, true}};
    b.setJob(job);
    EXPECT_EQ(b.backup(), 0);
    tev_file_share_reset();
    EXPECT_TRUE(std::filesystem::exists(job.fname));
    const std::vector<std::string> bad = keCrashClosedToGroup(w);
    EXPECT_TRUE(bad.empty()) << bad.size() << " entries, first " << bad.front();
  }
  {
    // The updater's move into the folder the office shares: the copy of a
    // private data directory is opened to the group there.
    SCOPED_TRACE("data-directory move");
    const std::string w = work_.file("move");
    std::filesystem::create_directories(w + "/prog");
    std::filesystem::create_directories(w + "/new");
    chmod((w + "/new").c_str(), 02770);
    std::filesystem::copy(fixture_, w + "/prog/data", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(ke_write_file(w + "/prog/kesa_online25", "#!/bin/sh\nexit 0\n"));
    chmod((w + "/prog/kesa_online25").c_str(), 0700);
    ASSERT_EQ(keCrashRun(w, "move-data", -1, KeCrashFault::Kill), 0);
    ASSERT_TRUE(std::filesystem::exists(w + "/new/etc/config10.xml"));
    const std::vector<std::string> bad = keCrashClosedToGroup(w + "/new");
    EXPECT_TRUE(bad.empty()) << bad.size() << " entries, first " << bad.front();
  }
  {
    // Private: what the program writes is the user's alone, as before.
    SCOPED_TRACE("private");
    const std::string w = work_.file("private");
    std::filesystem::copy(fixture_, w, std::filesystem::copy_options::recursive);
    chmod(w.c_str(), 0700);
    ASSERT_EQ(keCrashRun(w, "new-period", -1, KeCrashFault::Kill), 0);
    ASSERT_TRUE(std::filesystem::exists(w + "/spool25/000100/202502"));
    for (const auto &e : std::filesystem::recursive_directory_iterator(w + "/spool25/000100/202502"))
      if (e.is_regular_file())
        EXPECT_EQ(e.status().permissions() & std::filesystem::perms::group_all,
                  std::filesystem::perms::none)
            << e.path();
  }
  umask(oldMask);
}

}  // namespace
