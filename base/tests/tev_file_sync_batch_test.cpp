#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "ke_tempdir.h"
#include "tev_estack.h"
#include "tev_file_atomic.h"
#include "tev_file_sync_batch.h"

namespace {

struct SyncBatchStack {
  tev_el_estack *s = tev_err_new();
  ~SyncBatchStack() { tev_err_free(s); }
  std::string top() const { return s->top && s->top->text ? s->top->text : ""; }
};

// Which commits leave out their syncs: the staging files of the batches open
// now (below a folder, with the suffix), nothing else, nothing after commit.
TEST(FileSyncBatch, DefersOnlyItsStagingFilesWhileOpen) {
  KeTempDir dir;
  const std::string a = dir.file("a"), b = dir.file("b");
  std::filesystem::create_directories(a + "/202501");
  std::filesystem::create_directories(b);
  EXPECT_FALSE(tev_file_sync_batch::defers((a + "/202501/f.xml.newkey").c_str()));
  SyncBatchStack st;
  {
    tev_file_sync_batch outer(".newkey");
    outer.add(a);
    struct Case {
      std::string path;
      bool deferred;
    };
    const Case cases[] = {
        {a + "/202501/f.xml.newkey", true},
        {a + "/notes.xml.newkey", true},
        {a + "/202501/f.xml", false},         // a file in force, written back
        {a + ".newkey", false},               // beside the folder, not below it
        {dir.file("ab/x.newkey"), false},     // a folder whose name begins alike
        {b + "/x.newkey", false},
        {".newkey", false},
    };
    for (const Case &c : cases) EXPECT_EQ(tev_file_sync_batch::defers(c.path.c_str()), c.deferred) << c.path;
    EXPECT_FALSE(tev_file_sync_batch::defers(nullptr));
    {
      tev_file_sync_batch inner;  // any name
      inner.add(b + "/");
      EXPECT_TRUE(tev_file_sync_batch::defers((b + "/x.xml").c_str()));
      EXPECT_TRUE(tev_file_sync_batch::defers((a + "/202501/f.xml.newkey").c_str()));
      EXPECT_FALSE(tev_file_sync_batch::defers((a + "/202501/f.xml").c_str()));
      // Written in the batch: the file is there as with any commit.
      ASSERT_EQ(tev_file_write_atomic((b + "/x.xml").c_str(), "staged", 6, 0600, st.s), 0) << st.top();
      EXPECT_EQ(ke_read_file(b + "/x.xml"), "staged");
      EXPECT_EQ(inner.commit(st.s), 0) << st.top();
      EXPECT_FALSE(tev_file_sync_batch::defers((b + "/x.xml").c_str())) << "ended at commit";
      EXPECT_EQ(inner.sync(st.s), 0) << st.top();
    }
    EXPECT_TRUE(tev_file_sync_batch::defers((a + "/202501/f.xml.newkey").c_str()));
  }
  EXPECT_FALSE(tev_file_sync_batch::defers((a + "/202501/f.xml.newkey").c_str()));
  EXPECT_EQ(st.s->count, 0);
}

// A staging file is written in place (no temporary beside it): it gets the
// new file's mode, an abandoned one is removed, one left by a run cut off is
// written anew. A file in force beside it still goes through a temporary.
TEST(FileSyncBatch, WritesItsStagingFilesInPlace) {
  KeTempDir dir;
  SyncBatchStack st;
  const std::string staged = dir.file("f.xml.newkey"), kept = dir.file("f.xml");
  auto entries = [&dir]() {
    int n = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir.str())) n += e.is_regular_file();
    return n;
  };
  tev_file_sync_batch batch(".newkey");
  batch.add(dir.str());
  {
    tev_file_atomic f;
    FILE *fp = f.open(staged.c_str(), 0640, st.s);
    ASSERT_NE(fp, nullptr) << st.top();
    fputs("half", fp);
    EXPECT_TRUE(std::filesystem::exists(staged));
    EXPECT_EQ(entries(), 1);
  }  // abandoned
  EXPECT_FALSE(std::filesystem::exists(staged));
  ASSERT_TRUE(ke_write_file(staged, "left by a run cut off, longer than the new"));
  ASSERT_EQ(tev_file_write_atomic(staged.c_str(), "new", 3, 0640, st.s), 0) << st.top();
  EXPECT_EQ(ke_read_file(staged), "new");
  ASSERT_EQ(std::filesystem::remove(staged), true);
  ASSERT_EQ(tev_file_write_atomic(staged.c_str(), "new", 3, 0640, st.s), 0) << st.top();
  struct stat sb{};
  ASSERT_EQ(stat(staged.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 07777, 0640u);
  {
    tev_file_atomic f;
    ASSERT_NE(f.open(kept.c_str(), 0600, st.s), nullptr) << st.top();
    EXPECT_FALSE(std::filesystem::exists(kept)) << "the file in force waits for its commit";
    EXPECT_EQ(entries(), 2);  // the staging file and the temporary
  }
  EXPECT_EQ(batch.commit(st.s), 0) << st.top();
  EXPECT_EQ(st.s->count, 0);
}

// A folder that cannot be opened cannot be synced: the commit fails, so the
// staging is not taken as written.
TEST(FileSyncBatch, CommitFailsWithoutItsFolder) {
  KeTempDir dir;
  SyncBatchStack st;
  tev_file_sync_batch batch;
  batch.add(dir.str());
  batch.add(dir.file("missing"));
  EXPECT_EQ(batch.commit(st.s), 1);
  EXPECT_NE(st.top().find("missing; open()"), std::string::npos) << st.top();
  EXPECT_EQ(batch.sync(st.s), 1);
  tev_file_sync_batch empty;
  EXPECT_EQ(empty.commit(st.s), 0) << "nothing staged, nothing to sync";
}

}  // namespace

namespace {

// A worker joined to a batch defers its staging files as the batch's own
// thread does; without the join, and after it, it syncs them.
TEST(FileSyncBatch, WorkerJoinedDefersTheBatchsFiles) {
  KeTempDir dir;
  const std::string a = dir.file("a");
  std::filesystem::create_directories(a);
  const std::string staged = a + "/f.xml.newkey";
  tev_file_sync_batch batch(".newkey");
  batch.add(a);
  bool alone = true, joined = false, after = true;
  std::thread([&] {
    alone = tev_file_sync_batch::defers(staged.c_str());
    {
      tev_file_sync_batch::join j(&batch);
      joined = tev_file_sync_batch::defers(staged.c_str());
    }
    after = tev_file_sync_batch::defers(staged.c_str());
  }).join();
  EXPECT_FALSE(alone);
  EXPECT_TRUE(joined);
  EXPECT_FALSE(after);
  SyncBatchStack st;
  EXPECT_EQ(batch.commit(st.s), 0) << st.top();
  std::thread([&] {
    tev_file_sync_batch::join j(&batch);  // a committed batch defers nothing
    joined = tev_file_sync_batch::defers(staged.c_str());
  }).join();
  EXPECT_FALSE(joined);
}

}  // namespace
