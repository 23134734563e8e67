// Saves that check the version read: two programs read one employee file,
// the one that saves second is refused and told who changed the file when,
// the other's version stays on disk as it was written, and a save after
// reading the file again goes through. The other program is a child
// process (its writes are not this process's own).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common_xml.h"
#include "ke_fixture_company.h"
#include "ke_programs.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_file_atomic.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tev_file_stamp.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStampFkn = 100;

std::string stamp_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs body in another program (a child process); its result, or -1.
int stamp_in_other_program(const std::function<int()> &body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Changes the last byte of the file at path where it stands and gives it
// back its times: the same device, inode, size and time, other bytes. 0, or
// 1.
int rewrite_same_size_and_time(const std::string &path) {
  const int fd = open(path.c_str(), O_RDWR);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size < 1) return 1;
  char c = 0;
  int rc = pread(fd, &c, 1, st.st_size - 1) == 1 ? 0 : 1;
  c = static_cast<char>(c ^ 0x20);
  if (rc == 0 && pwrite(fd, &c, 1, st.st_size - 1) != 1) rc = 1;
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (rc == 0 && futimens(fd, times) != 0) rc = 1;
  close(fd);
  return rc;
}

struct StampRead {
  ke_xml_personal *doc = nullptr;
  tev_file_stamp stamp;
  ~StampRead() { ke_xml_personal_free(doc); }
  l_xml2_el_personal *p() const { return doc->personal; }
};

class FileStamp : public ::testing::Test {
 public:  // the cases of a table reach them through the fixture
  void SetUp() override {
    globals.addCompanyKey(kStampFkn);
    writeFile();
  }
  void writeFile() {
    path = dir.file("0000010000p.xml");
    l_xml2_el_personal *p = personalNewDefault(false, 2025, false);
    ke_fixture_set(&p->pnr, "1");
    ke_fixture_set(&p->name, "Albers");
    ke_fixture_set(&p->adr->str, "Alte Str. 1");
    ASSERT_EQ(savePersonalXML(p, path.c_str(), kStampFkn, nullptr, st), 0) << st.text();
    l_xml2_el_personal_free(p);
  }
  void read(StampRead *r) {
    r->doc = personalParseStamped(path.c_str(), kStampFkn, &r->stamp, st);
    ASSERT_TRUE(r->doc && r->doc->personal) << st.text();
  }
  int save(StampRead *r) {
    return savePersonalXMLChecked(r->p(), path.c_str(), kStampFkn, nullptr, &r->stamp, st);
  }
  // The other program reads the file, gives the street and saves it.
  int otherSavesStreet(const char *street) {
    return stamp_in_other_program([&] {
      StampRead r;
      r.doc = personalParseStamped(path.c_str(), kStampFkn, &r.stamp, st);
      if (!r.doc || !r.doc->personal) return 2;
      ke_fixture_set(&r.p()->adr->str, street);
      return save(&r);
    });
  }
  std::string stored(char *tev_xml2_cel_adr::*field) {
    StampRead r;
    r.doc = personalParse(path.c_str(), kStampFkn, st);
    return r.doc && r.doc->personal && r.p()->adr && r.p()->adr->*field ? r.p()->adr->*field : "";
  }

  KeFixtureGlobals globals;
  KeTempDir dir;
  KeFixtureStack st;
  std::string path;
};

TEST_F(FileStamp, SecondSaveIsRefusedAndKeepsTheOtherVersionThenGoesThroughAfterReading) {
  StampRead mine;
  read(&mine);
  ASSERT_EQ(otherSavesStreet("Neue Str. 2"), 0);
  const std::string theirs = stamp_bytes(path);

  ke_fixture_set(&mine.p()->adr->tel, "089 1234");
  EXPECT_EQ(save(&mine), 1);
  EXPECT_TRUE(tev_err_has_code(st, TEV_ERR_FILE_CHANGED)) << st.text();
  // Who changed it when: the account of the other program and the time.
  const struct passwd *pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_NE(st.text().find(std::string("von Benutzer \"") + pw->pw_name + "\" am "),
            std::string::npos)
      << st.text();
  EXPECT_NE(st.text().find(" Uhr"), std::string::npos) << st.text();
  EXPECT_EQ(stamp_bytes(path), theirs);
  EXPECT_EQ(stored(&tev_xml2_cel_adr::str), "Neue Str. 2");

  // Read again, the telephone number entered anew: both changes are kept.
  tev_err_clear(st);
  StampRead again;
  read(&again);
  ke_fixture_set(&again.p()->adr->tel, "089 1234");
  ASSERT_EQ(save(&again), 0) << st.text();
  EXPECT_EQ(stored(&tev_xml2_cel_adr::str), "Neue Str. 2");
  EXPECT_EQ(stored(&tev_xml2_cel_adr::tel), "089 1234");

  // The stamp is now that of this save: a later change of the other
  // program is noticed as well.
  ke_fixture_set(&again.p()->adr->tel, "089 9999");
  ASSERT_EQ(save(&again), 0) << st.text();
  ASSERT_EQ(otherSavesStreet("Dritte Str. 3"), 0);
  ke_fixture_set(&again.p()->adr->tel, "089 0000");
  EXPECT_EQ(save(&again), 1);
  EXPECT_TRUE(tev_err_has_code(st, TEV_ERR_FILE_CHANGED));
  EXPECT_EQ(stored(&tev_xml2_cel_adr::str), "Dritte Str. 3");
  EXPECT_EQ(stored(&tev_xml2_cel_adr::tel), "089 9999");
}

TEST_F(FileStamp, WhatCountsAsAChangeOfAnotherProgram) {
  struct Case {
    const char *what;
    std::function<void(FileStamp *)> act;
    bool refused;
    const char *text;  // in the refusal
    std::function<void(FileStamp *)> before = nullptr;  // before the read
  };
  // A file server whose clock is behind this computer's: the version read
  // carries a time well before the moment it is read.
  auto server_behind = [](FileStamp *t) {
    struct stat st;
    ASSERT_EQ(stat(t->path.c_str(), &st), 0);
    const struct timespec times[2] = {{st.st_mtim.tv_sec - 4, 0}, {st.st_mtim.tv_sec - 4, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, t->path.c_str(), times, 0), 0);
  };
  const Case cases[] = {
      {"one byte rewritten in place on a file server whose clock is 4 s behind",
       [](FileStamp *t) {
         ASSERT_EQ(stamp_in_other_program([t] { return rewrite_same_size_and_time(t->path); }), 0);
       },
       true, "ge\xe4ndert (von Benutzer", server_behind},
      {"another version", [](FileStamp *t) { ASSERT_EQ(t->otherSavesStreet("Neue Str. 2"), 0); },
       true, "ge\xe4ndert (von Benutzer"},
      {"removed", [](FileStamp *t) {
         ASSERT_EQ(stamp_in_other_program([t] { return unlink(t->path.c_str()); }), 0);
       }, true, "Programm gel\xf6scht"},
      {"the same bytes copied back as a new file", [](FileStamp *t) {
         ASSERT_EQ(stamp_in_other_program([t] {
                     const std::string b = stamp_bytes(t->path);
                     usleep(20000);  // another modification time
                     return unlink(t->path.c_str()) ||
                            tev_file_write_atomic(t->path.c_str(), b.data(), b.size(), 0600,
                                                  nullptr);
                   }),
                   0);
       }, false, ""},
      {"one byte rewritten in place, its size and time kept", [](FileStamp *t) {
         // The inode of the version read, as a file system that reuses
         // inodes and keeps coarse times gives a later version.
         ASSERT_EQ(stamp_in_other_program([t] { return rewrite_same_size_and_time(t->path); }), 0);
       }, true, "ge\xe4ndert (von Benutzer"},
      {"its mode changed", [](FileStamp *t) {
         ASSERT_EQ(stamp_in_other_program([t] { return chmod(t->path.c_str(), 0640); }), 0);
       }, false, ""},
      {"written meanwhile by this program itself", [](FileStamp *t) {
         StampRead r;
         t->read(&r);
         ke_fixture_set(&r.p()->name, "Albers-Berger");
         ASSERT_EQ(savePersonalXML(r.p(), t->path.c_str(), kStampFkn, nullptr, t->st), 0);
       }, false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    writeFile();
    tev_err_clear(st);
    if (c.before) c.before(this);
    StampRead mine;
    read(&mine);
    c.act(this);
    const std::string before = stamp_bytes(path);
    ke_fixture_set(&mine.p()->adr->tel, "089 1234");
    EXPECT_EQ(save(&mine), c.refused ? 1 : 0) << st.text();
    EXPECT_EQ(tev_err_has_code(st, TEV_ERR_FILE_CHANGED) != 0, c.refused);
    if (c.refused) {
      EXPECT_NE(st.text().find(c.text), std::string::npos) << st.text();
      EXPECT_EQ(stamp_bytes(path), before);
    } else {
      EXPECT_EQ(stored(&tev_xml2_cel_adr::tel), "089 1234");
    }
  }
}

// Another program replaces the file right after this program's rename:
// the version this program notes as its own is the one it wrote (taken
// from the new file before the rename), so its next save is refused and
// the other version stays.
namespace {
std::string stamp_replace_at;
void stamp_replace_once(const char *path) {
  if (stamp_replace_at != path) return;
  stamp_replace_at.clear();
  const std::string other = std::string(path) + ".other";
  std::ifstream in(path, std::ios::binary);
  std::stringstream b;
  b << in.rdbuf();
  std::string bytes = b.str();
  bytes.back() ^= 0x20;  // the same size, other bytes
  std::ofstream(other, std::ios::binary) << bytes;
  rename(other.c_str(), path);
}
}  // namespace

TEST_F(FileStamp, AVersionPutInPlaceRightAfterTheSaveIsAnothersNotOurs) {
  StampRead mine;
  read(&mine);
  ke_fixture_set(&mine.p()->adr->tel, "089 1234");
  stamp_replace_at = path;
  tev_file_atomic_set_after_rename_hook(stamp_replace_once);
  const int first = save(&mine);
  tev_file_atomic_set_after_rename_hook(nullptr);
  ASSERT_EQ(first, 0) << st.text();
  const std::string theirs = stamp_bytes(path);
  ke_fixture_set(&mine.p()->adr->tel, "089 5678");
  EXPECT_EQ(save(&mine), 1);
  EXPECT_TRUE(tev_err_has_code(st, TEV_ERR_FILE_CHANGED)) << st.text();
  EXPECT_EQ(stamp_bytes(path), theirs);
}

// The period folder is swapped for another (as an import or a restore puts
// one in place) whose version of the file this clerk's account owns: the
// refusal says that the folder was replaced, not that the clerk changed
// the file.
TEST_F(FileStamp, AFolderSwappedSinceTheReadIsNamedAsSuch) {
  StampRead mine;
  read(&mine);
  const std::string swapped = dir.str() + "-swapped";
  ASSERT_EQ(ke_run("cp -a '" + dir.str() + "' '" + swapped + "'"), 0);
  ASSERT_EQ(rewrite_same_size_and_time(swapped + "/0000010000p.xml"), 0);  // another version
  ASSERT_EQ(ke_run("mv '" + dir.str() + "' '" + dir.str() + "-old' && mv '" + swapped + "' '" +
                   dir.str() + "'"),
            0);
  ke_fixture_set(&mine.p()->adr->tel, "089 1234");
  EXPECT_EQ(save(&mine), 1);
  EXPECT_TRUE(tev_err_has_code(st, TEV_ERR_FILE_CHANGED)) << st.text();
  EXPECT_NE(st.text().find("Der Ordner " + dir.str() + " wurde seit dem Lesen der Datei "
                           "0000010000p.xml in einem anderen Programm durch einen anderen "
                           "ersetzt (von Benutzer"),
            std::string::npos)
      << st.text();
  EXPECT_EQ(st.text().find("wurde seit dem Lesen in einem anderen Programm ge\xe4ndert"),
            std::string::npos)
      << st.text();
  fs::remove_all(dir.str() + "-old");
}

// In a shared data directory a stamped read and a checked save each walk
// the path from the data directory's top once: the lock, the check, the
// temporary, the rename and the note of the version written work on the
// folder looked up at the start.
TEST_F(FileStamp, AReadAndASaveWalkTheirPathOnce) {
  const std::string top = dir.file("data");
  fs::create_directories(top + "/spool25/000100/202501");
  chmod(top.c_str(), 0770);
  ASSERT_EQ(tev_file_share_set_dir(top.c_str(), nullptr), 0);
  path = top + "/spool25/000100/202501/0000010000p.xml";
  l_xml2_el_personal *p = personalNewDefault(false, 2025, false);
  ke_fixture_set(&p->pnr, "1");
  ke_fixture_set(&p->name, "Albers");
  EXPECT_EQ(savePersonalXML(p, path.c_str(), kStampFkn, nullptr, st), 0) << st.text();
  l_xml2_el_personal_free(p);
  StampRead mine;
  size_t walks = tev_nofollow_walk_count();
  read(&mine);
  EXPECT_EQ(tev_nofollow_walk_count() - walks, 1u);
  ke_fixture_set(&mine.p()->adr->tel, "089 1234");
  walks = tev_nofollow_walk_count();
  EXPECT_EQ(save(&mine), 0) << st.text();
  EXPECT_EQ(tev_nofollow_walk_count() - walks, 1u);
  tev_file_share_reset();
}

// The check and the rename hold the file's lock: a save that comes while
// the other program is between its check and its rename waits, and then
// sees the other version.
TEST_F(FileStamp, SaveWaitsForTheOtherProgramsLockAndThenSeesItsVersion) {
  StampRead mine;
  read(&mine);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    StampRead r;
    r.doc = personalParseStamped(path.c_str(), kStampFkn, &r.stamp, st);
    int lock = -1;
    if (!r.doc || tev_file_stamp_lock(path.c_str(), &lock, st) != 0 || lock < 0) _exit(2);
    if (write(ready[1], "x", 1) != 1) _exit(3);
    usleep(300000);
    ke_fixture_set(&r.p()->adr->str, "Neue Str. 2");
    // The write of a checked save, under the lock already held.
    const int rc = savePersonalXML(r.p(), (path + ".new").c_str(), kStampFkn, nullptr, st) ||
                   rename((path + ".new").c_str(), path.c_str());
    tev_file_stamp_unlock(lock);
    _exit(rc);
  }
  close(ready[1]);
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  close(ready[0]);
  ke_fixture_set(&mine.p()->adr->tel, "089 1234");
  EXPECT_EQ(save(&mine), 1);
  EXPECT_TRUE(tev_err_has_code(st, TEV_ERR_FILE_CHANGED)) << st.text();
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(stored(&tev_xml2_cel_adr::str), "Neue Str. 2");
  EXPECT_EQ(stored(&tev_xml2_cel_adr::tel), "");
}

// The bytes read by this process so far (the kernel's count of read calls).
long long stamp_bytes_read() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = -1;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// A stamped read takes the file once: the digest is of the bytes parsed.
// A record of some size (a long note) shows it above the other reads.
TEST_F(FileStamp, StampedReadReadsTheFileOnce) {
  l_xml2_el_personal *p = personalNewDefault(false, 2025, false);
  ke_fixture_set(&p->pnr, "1");
  ke_fixture_set(&p->name, std::string(256 * 1024, 'x').c_str());
  ASSERT_EQ(savePersonalXML(p, path.c_str(), kStampFkn, nullptr, st), 0) << st.text();
  l_xml2_el_personal_free(p);
  const long long size = static_cast<long long>(stamp_bytes(path).size());
  StampRead warm;
  read(&warm);  // keys and streams set up
  const long long before = stamp_bytes_read();
  ASSERT_GE(before, 0);
  StampRead r;
  read(&r);
  const long long taken = stamp_bytes_read() - before;
  EXPECT_GE(taken, size);
  EXPECT_LT(taken, size + size / 4) << "read " << taken << " bytes of a file of " << size;
  EXPECT_EQ(std::string(r.p()->name).size(), 256u * 1024u);
  // The stamp is that of the bytes parsed: a save of the record goes through.
  EXPECT_EQ(save(&r), 0) << st.text();
}

// A record that was not there when it was read (a new one) is written as
// a new file: one that another program made meanwhile stays, and the
// refusal says who made it when; a save while the name is free goes
// through. The writer's own scope refuses a file that appears between the
// check and the rename in the same way.
TEST_F(FileStamp, NewRecordNeverReplacesOneMadeMeanwhile) {
  const std::string fresh = dir.file("0000020000p.xml");
  tev_file_stamp none;
  ASSERT_EQ(tev_file_stamp_take(fresh.c_str(), false, &none, st), 0);
  ASSERT_TRUE(none.taken && !none.exists);
  l_xml2_el_personal *p = personalNewDefault(false, 2025, false);
  ke_fixture_set(&p->pnr, "2");
  ke_fixture_set(&p->name, "Mine");
  ASSERT_EQ(stamp_in_other_program([&] {
              l_xml2_el_personal *q = personalNewDefault(false, 2025, false);
              ke_fixture_set(&q->pnr, "2");
              ke_fixture_set(&q->name, "Theirs");
              tev_file_stamp missing;
              missing.taken = true;
              const int rc = savePersonalXMLChecked(q, fresh.c_str(), kStampFkn, nullptr,
                                                    &missing, st);
              l_xml2_el_personal_free(q);
              return rc;
            }),
            0);
  const std::string theirs = stamp_bytes(fresh);
  tev_file_stamp mine = none;
  EXPECT_EQ(savePersonalXMLChecked(p, fresh.c_str(), kStampFkn, nullptr, &mine, st), 1);
  EXPECT_TRUE(tev_err_has_code(st, TEV_ERR_FILE_CHANGED)) << st.text();
  EXPECT_NE(st.text().find("in einem anderen Programm angelegt (von Benutzer"), std::string::npos)
      << st.text();
  EXPECT_EQ(stamp_bytes(fresh), theirs);

  // The file appears after the check: the rename of the new file keeps it.
  tev_err_clear(st);
  const std::string other = dir.file("0000030000p.xml");
  ASSERT_TRUE(ke_write_file(other, "made meanwhile"));
  {
    tev_file_atomic_new scope(other.c_str());
    EXPECT_NE(tev_file_write_atomic(other.c_str(), "mine", 4, 0600, st), 0);
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(stamp_bytes(other), "made meanwhile");
  for (const auto &e : std::filesystem::directory_iterator(dir.str()))
    EXPECT_FALSE(tev_file_atomic_is_temporary(e.path().filename().c_str())) << e.path();

  // A name still free: written, and the stamp is that of the new file.
  tev_err_clear(st);
  const std::string third = dir.file("0000040000p.xml");
  tev_file_stamp free;
  free.taken = true;
  ASSERT_EQ(savePersonalXMLChecked(p, third.c_str(), kStampFkn, nullptr, &free, st), 0) << st.text();
  EXPECT_TRUE(free.exists && free.has_digest);
  l_xml2_el_personal_free(p);
}

// A new employee on a file system without renameat2's RENAME_NOREPLACE (a
// network share): of four programs saving one new number at once, one
// makes the file (one name, no temporary or claim left), the others are
// told that another program made it.
TEST_F(FileStamp, ANewRecordIsMadeOnceWithoutTheRenameFlag) {
  const std::string fresh = dir.file("0000020000p.xml");
  tev_nofollow_refuse_rename_flags(true);
  const std::vector<int> codes = ke_run_programs(4, [&](int i) {
    l_xml2_el_personal *q = personalNewDefault(false, 2025, false);
    ke_fixture_set(&q->pnr, "2");
    ke_fixture_set(&q->name, ("Programm" + std::to_string(i)).c_str());
    tev_file_stamp missing;
    missing.taken = true;
    const int rc = savePersonalXMLChecked(q, fresh.c_str(), kStampFkn, nullptr, &missing, st);
    l_xml2_el_personal_free(q);
    return rc == 0 ? 0 : tev_err_has_code(st, TEV_ERR_FILE_CHANGED) ? 1 : 2;
  });
  const long made = std::count(codes.begin(), codes.end(), 0);
  const long told = std::count(codes.begin(), codes.end(), 1);
  tev_nofollow_refuse_rename_flags(false);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(told, 3);
  struct stat st_fresh;
  ASSERT_EQ(stat(fresh.c_str(), &st_fresh), 0);
  EXPECT_EQ(st_fresh.st_nlink, 1u);
  for (const auto &e : std::filesystem::directory_iterator(dir.str())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "0000010000p.xml" || name == "0000020000p.xml") << name;
  }
}

// The versions this process wrote are kept one a file and at most
// tev_file_stamp_own_max of them, the oldest forgotten first.
TEST(FileStampOwn, TheOwnVersionsStayBounded) {
  const size_t before = tev_file_stamp_own_count();
  auto version = [](size_t i, long nsec) {
    tev_file_stamp s;
    s.taken = s.exists = true;
    s.dev = 77;
    s.ino = static_cast<ino_t>(1000000 + i);
    s.size = 10;
    s.mtime_sec = 1;
    s.mtime_nsec = nsec;
    return s;
  };
  // One inode written twice: only its last version is this process's.
  tev_file_stamp_note_own(version(0, 1));
  tev_file_stamp_note_own(version(0, 2));
  EXPECT_FALSE(tev_file_stamp_is_own(version(0, 1)));
  EXPECT_TRUE(tev_file_stamp_is_own(version(0, 2)));
  const size_t n = tev_file_stamp_own_max + 100;
  for (size_t i = 1; i < n; ++i) tev_file_stamp_note_own(version(i, 1));
  EXPECT_EQ(tev_file_stamp_own_count(), tev_file_stamp_own_max);
  EXPECT_GE(tev_file_stamp_own_count(), before);
  EXPECT_FALSE(tev_file_stamp_is_own(version(0, 2)));
  EXPECT_TRUE(tev_file_stamp_is_own(version(n - 1, 1)));
}

}  // namespace
