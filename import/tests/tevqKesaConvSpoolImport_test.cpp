// The start-up conversion of a release-24 tree written with the program's own
// writers: records read equal, other data files byte-identical, junk left
// behind; cancel, injected failures and a failing rename leave no build tree
// and the old tree as it was; the run-mode cases; the clean-up.

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QProgressDialog>

#include "common_xml.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_note.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tevqKesaConvSpool.h"
#include "tevqKesaConvSpoolImport.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_wr.h"

namespace {

namespace convTreeFs = std::filesystem;
using ConvTree = tevqKesaConvSpoolImport;

// Reads in binary, so the text holds the file's bytes unchanged, NUL bytes included. A file that
// can't be opened gives an empty string, not an error; the tests therefore compare with known
// content or check existence separately.
std::string convTreeSlurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends and the conversion can read the bytes at once. The parent folder has to exist: a
// failed open is not reported.
void convTreeSpit(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every entry below root with its bytes (folders as "<dir>").
std::map<std::string, std::string> convTreeSnapshot(const std::string &root) {
  // The map sorts by relative path, so two snapshots compare equal whatever order the file system
  // lists the entries in. A missing root gives an empty map.
  std::map<std::string, std::string> out;
  std::error_code ec;
  // The walk uses error codes instead of exceptions; an error ends it with what was collected so
  // far. Links to folders are not descended into.
  for (auto it = convTreeFs::recursive_directory_iterator(root, ec); !ec && it != convTreeFs::end(it);
       it.increment(ec)) {
    const std::string rel = convTreeFs::relative(it->path(), root).string();
    out[rel] = it->is_directory() ? "<dir>" : convTreeSlurp(it->path().string());
  }
  return out;
}

// Makes two files comparable by content although their bytes differ: the file is parsed with the
// company's key number fkn, then the main element is written again as plain text into memory. A
// file that can't be parsed gives "!unreadable", so two unreadable files would compare equal; a
// test has to rule that out itself.
template <class Doc>
std::string convTreeDocText(const std::string &path, int fkn, const tev_xml2_el_desc *desc,
                    void *(*mk)(const char **, tev_el_estack *), void (*fr)(void *)) {
  auto *doc = static_cast<Doc *>(mk(nullptr, nullptr));
  tev_el_estack *st = tev_err_new();
  std::string out = "!unreadable";
  if (commonParseXML(path.c_str(), doc, desc, fkn, st) == 0) {
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    // The first pointer in the document struct is its main element, and desc[0].sub_table
    // describes that element; hence the cast to an array of pointers.
    tev_xml2_wr_f(f, reinterpret_cast<void **>(doc)[0], desc[0].sub_table, 0, 0, st);
    // Closing comes before reading buf and len: open_memstream guarantees both only after a flush
    // or a close. The buffer is then the caller's and is released with free.
    std::fclose(f);
    out.assign(buf, len);
    std::free(buf);
    // The main element carries the write time, which two writes a second
    // apart differ in.
    const std::string::size_type at = out.find(" CREATED=\"");
    // The search text is ten characters long, so at + 10 is the first character of the value and
    // the next quote closes it. Erasing end + 1 - at characters takes the whole attribute with
    // both quotes and its leading blank.
    const std::string::size_type end = at == std::string::npos ? at : out.find('"', at + 10);
    if (end != std::string::npos) out.erase(at, end + 1 - at);
  }
  tev_err_free(st);
  fr(doc);
  return out;
}

// Builds a spool24 tree with two companies for each test: company 100 with two periods and notes,
// company 123456 with one period. spool25 does not exist at the start, so a conversion is due. The
// conversion's hooks are static and outlive a test, which is why SetUp installs the wait recorder
// and TearDown resets them all.
class ConvSpoolTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The conversion shows a QProgressDialog, and Qt needs an application object before any widget
    // is made.
    ke_gui_app();
    globals.addCompanyKey(100);
    globals.addCompanyKey(123456);
    home = kesa.datHome();
    old = home + "/spool24";
    cur = home + "/spool25";
    convTreeFs::remove_all(cur);
    convTreeFs::create_directories(old);
    a.addEmployee(1, "Meier", "Anna");
    a.addEmployee(2, "Schulz", "Bernd");
    b.addEmployee(7, "Kurz", "Carla");
    tevqKesaSpool s24(&kesa, old.c_str());
    ASSERT_EQ(a.writePeriod(s24, 2024, 11, st), 0) << st.text();
    ASSERT_EQ(a.writePeriod(s24, 2024, 12, st), 0) << st.text();
    ASSERT_EQ(b.writePeriod(s24, 2024, 12, st), 0) << st.text();
    // Period infos as the data-directory manager writes them (fixed cipher).
    for (const char *rel : {"000100/202411", "000100/202412", "123456/202412"}) {
      const std::string path = old + "/" + rel + "/info.xml";
      int none = 0;
      ke_xml_info *info = ke_xml_info_load(path.c_str(), &none, st);
      ASSERT_NE(info, nullptr) << st.text();
      ASSERT_EQ(commonWriteXML(path.c_str(), info, ke_xml_info_desc,
                               KE_COMMON_READWRITE_PARSE_FKN_INFO, 0, st),
                0)
          << st.text();
      ke_xml_info_free(info);
    }
    // Wage sums: copied byte for byte.
    l_xml2_el_personal *p = a.employees()[0];
    ASSERT_EQ(savePersonalXML(p, (old + "/000100/202412/0000011224pl.xml").c_str(), 100, nullptr, st),
              0);
    // Notes of company 100.
    auto *notes = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
    ASSERT_EQ(saveNotes((old + "/000100/notes.xml").c_str(), 100, notes, st), 0) << st.text();
    ke_xml_note_box_free(notes);
    // Junk that stays behind.
    convTreeSpit(old + "/000100/lock", "4711");
    convTreeSpit(old + "/000100/202412/x.txt", "x");
    convTreeFs::create_directories(old + "/000100/202412/sub");
    convTreeSpit(old + "/000100/202412/sub/0000010000p.xml", "nested");
    // The name has the form of a company folder but belongs to a plain file, so the conversion
    // must look at the type of the entry as well as at its name.
    convTreeSpit(old + "/999999", "a six-character file");
    convTreeSpit(old + "/readme.txt", "root file");
    // Records the waits instead of sleeping, so the retry test does not take fifteen seconds. The
    // lambda holds this and must be removed before the fixture goes away.
    ConvTree::setWaitFunction([this](int ms) { waits.push_back(ms); });
  }
  void TearDown() override {
    ConvTree::setWaitFunction({});
    ConvTree::setRenameFunction({});
    ConvTree::setStepHook({});
    // 256 is the threshold the tests return to after forcing threads with 0.
    ConvTree::setParallelFrom(256);
    // renameFailedDir is a global that a failed rename fills with an allocated path. It is freed
    // and nulled here, so that the next test does not take it for its own result.
    tev_free(renameFailedDir);
    renameFailedDir = nullptr;
    renameFailedByConversion = false;
    tev_err_clear(wd_err_anchor());
  }

  std::string personalText(const std::string &path, int fkn) {
    return convTreeDocText<ke_xml_personal>(path, fkn, ke_xml_personal_desc, ke_xml_personal_new,
                                     ke_xml_personal_free);
  }
  std::string firmaText(const std::string &path, int fkn) {
    return convTreeDocText<ke_xml_firma>(path, fkn, ke_xml_firma_desc, ke_xml_firma_new,
                                 ke_xml_firma_free);
  }
  std::string errs() {
    char *all = tev_err_join(wd_err_anchor(), "|");
    std::string out = all ? all : "";
    std::free(all);
    return out;
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany a{100, "Muster GmbH"};
  KeFixtureCompany b{123456, "Zweite KG"};
  KeFixtureStack st;
  std::string home, old, cur;
  std::vector<int> waits;
};

// The plain successful run, and the reference for what a conversion may touch: spool25 appears,
// the configuration is written once, and spool24 keeps every byte.
TEST_F(ConvSpoolTree, WholeTreeConvertsRecordsEqualDataFilesIdenticalJunkBehind) {
  ConvTree conv(&kesa, 0);
  EXPECT_TRUE(conv.isRequired());
  int count = 0;
  ASSERT_EQ(conv.determinateFileCount(QString::fromStdString(old), &count), 0);
  // notes + 2 periods of 100 (f, 2 p, info; pl in one) + 1 period of 123456 (f, p, info)
  EXPECT_EQ(count, 1 + 4 + 5 + 3);
  const auto before = convTreeSnapshot(old);
  int steps = 0;
  // The hook sees each reported step. The dialog's maximum must equal the separately determined
  // count, 13 here, and the last step must reach it; junk is in neither number.
  ConvTree::setStepHook([&](QProgressDialog *d, int step) {
    steps = step;
    EXPECT_EQ(d->maximum(), count);
  });
  // Preset to the opposite of the expected value, so the check below fails if doit() leaves the
  // flag unset. The other tests do the same.
  bool cancelled = true;
  ASSERT_EQ(conv.doit(&cancelled), 0) << errs();
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(steps, count);
  EXPECT_EQ(convTreeSnapshot(old), before);
  EXPECT_FALSE(convTreeFs::exists(cur + ".build"));
  EXPECT_EQ(kesa.wrConfigCalls, 1);
  EXPECT_FALSE(conv.isRequired());

  for (const char *rel : {"000100/202411/0000010000p.xml", "000100/202412/0000020000p.xml"})
    EXPECT_EQ(personalText(cur + "/" + rel, 100), personalText(old + "/" + rel, 100)) << rel;
  EXPECT_EQ(personalText(cur + "/123456/202412/0000070000p.xml", 123456),
            personalText(old + "/123456/202412/0000070000p.xml", 123456));
  EXPECT_EQ(firmaText(cur + "/000100/202412/000000f.xml", 100),
            firmaText(old + "/000100/202412/000000f.xml", 100));
  // Guards the comparisons above, which would also hold if both sides were "!unreadable".
  EXPECT_NE(personalText(cur + "/000100/202412/0000010000p.xml", 100), "!unreadable");
  EXPECT_TRUE(convTreeFs::exists(cur + "/000100/202412/info.xml"));
  EXPECT_TRUE(convTreeFs::exists(cur + "/000100/notes.xml"));
  // The wage sums are compared as raw bytes and not as records: cmp -s prints nothing and exits
  // with 0 only when both files are identical.
  const std::string cmd =
      "cmp -s '" + old + "/000100/202412/0000011224pl.xml' '" + cur + "/000100/202412/0000011224pl.xml'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  for (const char *junk : {"000100/lock", "000100/202412/x.txt", "000100/202412/sub", "999999",
                           "readme.txt"})
    EXPECT_FALSE(convTreeFs::exists(cur + "/" + junk)) << junk;
}

TEST_F(ConvSpoolTree, CancelLeavesNoBuildTreeAndTheOldTreeAsItWas) {
  const auto before = convTreeSnapshot(old);
  convTreeFs::create_directories(cur + ".build/leftover");  // an earlier attempt's rest
  // The third of thirteen steps falls in the middle of the work, when part of the build tree can
  // already be written. A cancel counts as success with the flag set, so doit() returns 0 and only
  // cancelled tells the two apart.
  ConvTree::setStepHook([](QProgressDialog *d, int step) {
    if (step == 3) d->cancel();
  });
  ConvTree conv(&kesa, 0);
  bool cancelled = false;
  EXPECT_EQ(conv.doit(&cancelled), 0);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(convTreeFs::exists(cur + ".build"));
  EXPECT_FALSE(convTreeFs::exists(cur));
  EXPECT_EQ(convTreeSnapshot(old), before);
  EXPECT_EQ(kesa.wrConfigCalls, 0);
  EXPECT_TRUE(conv.isRequired());
}

TEST_F(ConvSpoolTree, UnreadablePeriodFileFailsWithoutTrace) {
  // The broken file is in the second company, so company 100 comes before it in the tree. Its
  // converted files must vanish too: the result is all or nothing.
  convTreeSpit(old + "/123456/202412/0000090000p.xml", "<kaputt");
  const auto before = convTreeSnapshot(old);
  ConvTree conv(&kesa, 0);
  bool cancelled = true;
  EXPECT_EQ(conv.doit(&cancelled), 1);
  EXPECT_FALSE(cancelled);
  EXPECT_NE(errs().find("convFile() fails"), std::string::npos) << errs();
  EXPECT_FALSE(convTreeFs::exists(cur + ".build"));
  EXPECT_FALSE(convTreeFs::exists(cur));
  EXPECT_EQ(convTreeSnapshot(old), before);
}

// On threads (any tree): of two broken files the first in the order of the
// tree is reported and nothing is left; a cancel at a step leaves nothing;
// the whole tree converts to the same records in as many steps.
TEST_F(ConvSpoolTree, OnThreadsFirstFailureCancelAndRecordsAsOneByOne) {
  // With a threshold of 0 even this small tree is converted on threads.
  ConvTree::setParallelFrom(0);
  const std::string first = old + "/000100/202412/0000090000p.xml",
                    later = old + "/123456/202412/0000090000p.xml";
  convTreeSpit(first, "<kaputt");
  convTreeSpit(later, "<kaputt");
  {
    ConvTree conv(&kesa, 0);
    bool cancelled = true;
    EXPECT_EQ(conv.doit(&cancelled), 1);
    EXPECT_FALSE(cancelled);
    EXPECT_NE(errs().find("convFile() fails"), std::string::npos) << errs();
    EXPECT_NE(errs().find(first), std::string::npos) << errs();
    // Whichever thread fails first, only the file that comes first in the tree's order may be
    // named, so that the message does not depend on timing.
    EXPECT_EQ(errs().find(later), std::string::npos) << errs();
    EXPECT_FALSE(convTreeFs::exists(cur + ".build"));
    EXPECT_FALSE(convTreeFs::exists(cur));
  }
  // The messages of the failed run would otherwise stay on the stack, and both broken files have
  // to go before a run can succeed.
  tev_err_clear(wd_err_anchor());
  convTreeFs::remove(first);
  convTreeFs::remove(later);
  const auto before = convTreeSnapshot(old);
  ConvTree::setStepHook([](QProgressDialog *d, int step) {
    if (step == 3) d->cancel();
  });
  {
    ConvTree conv(&kesa, 0);
    bool cancelled = false;
    EXPECT_EQ(conv.doit(&cancelled), 0);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(convTreeFs::exists(cur + ".build"));
    EXPECT_FALSE(convTreeFs::exists(cur));
    EXPECT_EQ(kesa.wrConfigCalls, 0);
  }
  ConvTree conv(&kesa, 0);
  int count = 0;
  ASSERT_EQ(conv.determinateFileCount(QString::fromStdString(old), &count), 0);
  std::vector<int> steps;
  // Collects every reported step. On threads the numbers need only never fall and must end at the
  // count. The hook appends without a lock, so it relies on the steps being reported one at a
  // time.
  ConvTree::setStepHook([&](QProgressDialog *, int step) { steps.push_back(step); });
  bool cancelled = true;
  ASSERT_EQ(conv.doit(&cancelled), 0) << errs();
  ConvTree::setParallelFrom(256);
  EXPECT_FALSE(cancelled);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), count);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_EQ(convTreeSnapshot(old), before);
  EXPECT_FALSE(convTreeFs::exists(cur + ".build"));
  EXPECT_EQ(kesa.wrConfigCalls, 1);
  for (const char *rel : {"000100/202411/0000010000p.xml", "000100/202412/0000020000p.xml"})
    EXPECT_EQ(personalText(cur + "/" + rel, 100), personalText(old + "/" + rel, 100)) << rel;
  EXPECT_EQ(personalText(cur + "/123456/202412/0000070000p.xml", 123456),
            personalText(old + "/123456/202412/0000070000p.xml", 123456));
  EXPECT_EQ(firmaText(cur + "/000100/202412/000000f.xml", 100),
            firmaText(old + "/000100/202412/000000f.xml", 100));
  EXPECT_TRUE(convTreeFs::exists(cur + "/000100/202412/info.xml"));
  EXPECT_TRUE(convTreeFs::exists(cur + "/000100/notes.xml"));
  const std::string cmd = "cmp -s '" + old + "/000100/202412/0000011224pl.xml' '" + cur +
                          "/000100/202412/0000011224pl.xml'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(ConvSpoolTree, BrokenNotesAreReportedButNotFatal) {
  static const char kBrokenNotes[] = "<kaputt \xff\x00 notes";
  // The length is passed explicitly because the text holds a NUL byte: built from the pointer
  // alone, the string would end after nine bytes instead of sixteen. The last byte of the array,
  // its terminator, is left off.
  const std::string broken(kBrokenNotes, sizeof kBrokenNotes - 1);
  convTreeSpit(old + "/000100/notes.xml", broken);
  ConvTree conv(&kesa, 0);
  bool cancelled = true;
  EXPECT_EQ(conv.doit(&cancelled), 0) << errs();
  // The user gets one message about the notes, while doit() still returns 0 and the period files
  // are converted.
  EXPECT_EQ(kesa.errors.size(), 1u);
  EXPECT_TRUE(convTreeFs::exists(cur + "/000100/202412/000000f.xml"));
  // The unconvertible notes are carried over as they were and outlive the
  // removal of the old tree.
  EXPECT_EQ(convTreeSlurp(cur + "/000100/notes.xml"), broken);
  // What the clean-up does is written to the program log, not to the terminal.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ConvTree::cleanup(&kesa), 0);
  // Fetching the text also ends the capture, so it has to happen before another capture starts.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(convTreeSlurp(kesa.log()->path()).find("rmdir '" + old + "'"), std::string::npos);
  EXPECT_FALSE(convTreeFs::exists(old));
  EXPECT_EQ(convTreeSlurp(cur + "/000100/notes.xml"), broken);
}

TEST_F(ConvSpoolTree, FailingRenameIsTriedFiveTimesAndLeavesTheNotice) {
  int tries = 0;
  // Stands in for the rename and fails each time. errno is set as the real call would set it,
  // because the message is built from it.
  ConvTree::setRenameFunction([&](const char *, const char *) {
    ++tries;
    errno = EBUSY;
    return -1;
  });
  const auto before = convTreeSnapshot(old);
  ConvTree conv(&kesa, 0);
  bool cancelled = true;
  EXPECT_EQ(conv.doit(&cancelled), 1);
  EXPECT_EQ(tries, 5);
  // One wait follows each failed try, the fifth included, and each is a second longer than the one
  // before: 15000 ms in all, recorded but not slept.
  EXPECT_EQ(waits, (std::vector<int>{1000, 2000, 3000, 4000, 5000}));
  EXPECT_NE(errs().find("failed; 5 tries: " + std::string(std::strerror(EBUSY))),
            std::string::npos)
      << errs();
  ASSERT_NE(renameFailedDir, nullptr);
  // The notice keeps the path of the build tree although the tree itself has been removed by then.
  EXPECT_EQ(std::string(renameFailedDir), cur + ".build");
  EXPECT_TRUE(renameFailedByConversion);
  EXPECT_FALSE(convTreeFs::exists(cur + ".build"));
  EXPECT_EQ(convTreeSnapshot(old), before);
}

TEST_F(ConvSpoolTree, RunModeConvertsOneCompanyAndLeavesTheOthersConvertible) {
  // No spool25 yet: it is made holding only the run mode's company.
  ConvTree run(&kesa, 123456);
  // A run mode names one company, and only that company decides whether a conversion is needed.
  EXPECT_TRUE(run.isRequired());
  bool cancelled = true;
  ASSERT_EQ(run.doit(&cancelled), 0) << errs();
  EXPECT_TRUE(convTreeFs::exists(cur + "/123456/202412/0000070000p.xml"));
  EXPECT_FALSE(convTreeFs::exists(cur + "/000100"));
  EXPECT_FALSE(convTreeFs::exists(cur + ".build"));
  EXPECT_FALSE(run.isRequired());
  EXPECT_TRUE(convTreeFs::exists(old + "/000100"));

  // A run for a company in neither tree needs nothing.
  EXPECT_FALSE(ConvTree(&kesa, 424242).isRequired());

  // The clean-up keeps spool24 while company 100 is unconverted.
  EXPECT_EQ(ConvTree::cleanup(&kesa), 0);
  EXPECT_TRUE(convTreeFs::exists(old + "/000100/202412/000000f.xml"));

  // A later start without a run mode converts the rest into the existing tree.
  ConvTree all(&kesa, 0);
  EXPECT_TRUE(all.isRequired());
  int count = 0;
  ASSERT_EQ(all.determinateFileCount(QString::fromStdString(old), &count), 0);
  // Only company 100 is left to count: its notes, four files of 202411 and five of 202412. The
  // three files of 123456 are already in spool25 and drop out.
  EXPECT_EQ(count, 1 + 4 + 5);
  // The bytes are kept to show that the second conversion neither replaces nor rewrites a company
  // already converted.
  const std::string keep = convTreeSlurp(cur + "/123456/202412/0000070000p.xml");
  ASSERT_EQ(all.doit(&cancelled), 0) << errs();
  EXPECT_TRUE(convTreeFs::exists(cur + "/000100/202411/0000010000p.xml"));
  EXPECT_EQ(convTreeSlurp(cur + "/123456/202412/0000070000p.xml"), keep);
  EXPECT_FALSE(all.isRequired());
  EXPECT_FALSE(convTreeFs::exists(cur + ".build"));
  EXPECT_EQ(ConvTree::cleanup(&kesa), 0);
  EXPECT_FALSE(convTreeFs::exists(old));
}

TEST_F(ConvSpoolTree, RunModeWithCurrentTreeMovesOnlyThatCompany) {
  // An empty company folder in spool25 is enough for company 100 to count as converted. The run
  // must not fill it, and afterwards a start without a run mode finds nothing to do.
  convTreeFs::create_directories(cur + "/000100");
  ConvTree run(&kesa, 123456);
  EXPECT_TRUE(run.isRequired());
  bool cancelled = true;
  ASSERT_EQ(run.doit(&cancelled), 0) << errs();
  EXPECT_TRUE(convTreeFs::exists(cur + "/123456/202412/info.xml"));
  EXPECT_TRUE(convTreeFs::is_empty(cur + "/000100"));
  EXPECT_FALSE(convTreeFs::exists(cur + ".build"));
  EXPECT_FALSE(ConvTree(&kesa, 0).isRequired());
}

TEST_F(ConvSpoolTree, CleanupRemovesOldTreesFilesAndLinksNeverFollowed) {
  // Both companies of spool24 need a folder in spool25, since the clean-up keeps an old tree that
  // still holds an unconverted company.
  convTreeFs::create_directories(cur + "/000100");
  convTreeFs::create_directories(cur + "/123456");
  convTreeFs::create_directories(home + "/spool7/000001");
  convTreeSpit(home + "/spool3", "plain file");
  const std::string outside = kesa.dir().file("outside");
  convTreeFs::create_directories(outside);
  convTreeSpit(outside + "/keep.xml", "keep");
  convTreeFs::create_directory_symlink(outside, home + "/spool5");
  // With a run mode set the clean-up returns 0 but removes nothing; the same call without one then
  // does the work.
  kesa.setRunMode(1);
  EXPECT_EQ(ConvTree::cleanup(&kesa), 0);
  EXPECT_TRUE(convTreeFs::exists(home + "/spool3"));
  kesa.setRunMode(0);
  EXPECT_EQ(ConvTree::cleanup(&kesa), 0);
  // symlink_status looks at the entry itself. A plain exists() would follow spool5 to its target
  // and say nothing about the link.
  for (const char *gone : {"spool3", "spool5", "spool7", "spool24"})
    EXPECT_FALSE(convTreeFs::exists(convTreeFs::symlink_status(home + "/" + gone))) << gone;
  EXPECT_EQ(convTreeSlurp(outside + "/keep.xml"), "keep");
  EXPECT_TRUE(convTreeFs::exists(cur + "/000100"));
}

// After a reset, install() must register the conversion again. The call through tevqKesaConvSpool
// then shows that it arrives: step 7 pads the number 42 to 000042.
TEST_F(ConvSpoolTree, InstalledIntoTheDataLayer) {
  ConvTree::install();
  tevqKesaConvSpool::setImpl({});  // the stand-in is back after the check
  ConvTree::install();
  ke_xml_personal doc{};
  doc.personal = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  ke_xml_set_text(&doc.personal->pnr, "42");
  EXPECT_EQ(tevqKesaConvSpool::convPersonal(&doc, 7), 0);
  EXPECT_STREQ(doc.personal->pnr, "000042");
  // doc lives on the stack, so only the record hung into it is freed.
  l_xml2_el_personal_free(doc.personal);
  // The registration is static; without this reset the tests that follow would run with it.
  tevqKesaConvSpool::setImpl({});
}

}  // namespace
