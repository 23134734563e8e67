/*
 * Takes run results through the reader end to end: a results tree is built and written as XML
 * text, that text is enciphered into the archive of a data directory, and sync() of the reader
 * finds, deciphers and parses it. The look-ups then answer from what the reader holds loaded. The
 * current period and the run numbers in the shared period info steer which archived run sync()
 * picks, so the tests change them between calls. A failed read shows in the return value and on
 * the error stack, while a run that is simply not there returns 0 and leaves the reader unloaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "globals.h"
#include "ke_fixture_company.h"
#include "ke_fixture_pack.h"
#include "ke_tempdir.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_ret.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_wr.h"
#include "tevqKesaRet.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFknRet = 4711;

// Results of one employee (twice: only the first entry counts) and one
// accident insurer, as the writer of the program stores them.
std::string results(const char *ugen, int mo = 3) {
  KeTempDir dir;
  KeFixtureStack st;
  auto *ret = static_cast<ke_xml_ret *>(ke_xml_ret_new(nullptr, nullptr));
  for (const char *svnr : {"12010180M001", "99999999X999"}) {
    auto *p = static_cast<ke_xml_ret_personal *>(ke_xml_ret_personal_new(nullptr, nullptr));
    // Both entries carry number 42 and differ in svnr, so a look-up that took the last one would
    // answer 99999999X999.
    p->pnr = tev_strdup("000042");
    p->ugen = tev_strdup(ugen);
    p->svnr = tev_strdup(svnr);
    auto *m = static_cast<ke_xml_ret_personal_mo *>(ke_xml_ret_personal_mo_new(nullptr, nullptr));
    m->mo = tev_strdup(std::to_string(mo).c_str());
    m->netto = tev_strdup("1234.56");
    m->elstam = static_cast<ke_xml_ret_personal_mo_elstam *>(
        ke_xml_ret_personal_mo_elstam_new(nullptr, nullptr));
    m->elstam->status = tev_strdup("1");
    m->elstam->text = tev_strdup("Steuerklasse 1 bestätigt");
    tev_xml2_el_list_append(&p->mo_list, m);
    tev_xml2_el_list_append(&ret->personal_list, p);
  }
  for (const char *year : {"2024", "2025"}) {
    auto *bg = static_cast<ke_xml_ret_bg *>(ke_xml_ret_bg_new(nullptr, nullptr));
    bg->jahr = tev_strdup(year);
    bg->bn = tev_strdup("12345678");
    // The two entries share bn and differ in year; mnr repeats the year so that a look-up shows
    // which of them it answered from.
    bg->mnr = tev_strdup(year);
    tev_xml2_el_list_append(&ret->bg_list, bg);
  }
  std::string path = dir.file("ret.xml");
  EXPECT_EQ(tev_xml2_wr(path.c_str(), ret, ke_xml_ret_desc, 0, st), 0) << st.text();
  ke_xml_ret_free(ret);
  return ke_read_file(path);
}

// A company with a key-ring entry and a data directory whose current period
// and period info the test sets.
struct RetDir {
  KeFixtureOwner owner;
  KeFixtureGlobals globals;
  KeFixtureStack st;
  // Members are initialised in the order they are declared: globals must stand before key, whose
  // initialiser adds the key-ring entry, and info before the reader's callback can hand it out.
  std::string key = globals.addCompanyKey(kFknRet, "Muster GmbH");
  ke_xml_info *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  // The callback returns the live info object, so a test that replaces info->seqnr steers the next
  // sync() without building a new reader.
  tevqKesaRet ret{&owner, [this] { return info; }};

  RetDir(int year, int mo, const char *seqnr, const char *seqnrPrev) {
    owner.setCurrent(kFknRet, year, mo);
    // The period folder has to exist before sync() of the spool, which builds its list from the
    // folders on disk.
    fs::create_directories(owner.spool()->dirName(kFknRet, year, mo));
    owner.spool()->sync();
    // A null argument leaves the field of the info unset.
    if (seqnr) info->seqnr = tev_strdup(seqnr);
    if (seqnrPrev) info->seqnr_prev = tev_strdup(seqnrPrev);
  }
  ~RetDir() { ke_xml_info_free(info); }

  // Archives content as list_ret of run n and returns its path. An empty withKey stands for the
  // company's own key; another key gives a file the reader cannot decipher.
  std::string archive(int year, int mo, int n, const std::string &content,
                      const std::string &withKey = {}) {
    std::string p = ke_fixture_archive_list(*owner.spool(), kFknRet, year, mo, n, "list_ret", content,
                                            withKey.empty() ? key : withKey, st);
    EXPECT_FALSE(p.empty()) << st.text();
    return p;
  }
  // Every file under the data directory that is not an enciphered archive list.
  int plainFiles() const {
    // Counts regular files with "/archive/" in their path and an extension other than .ke2, so the
    // key ring and the period files do not raise the number.
    int n = 0;
    for (const auto &e : fs::recursive_directory_iterator(owner.datHome()))
      if (e.is_regular_file() && e.path().extension() != ".ke2" &&
          e.path().string().find("/archive/") != std::string::npos)
        ++n;
    return n;
  }
};

}  // namespace

TEST(RunResultsReader, WithoutRunTheReaderIsEmptyAndEveryLookUpAnswersNothing) {
  RetDir d(2025, 3, nullptr, "");
  // Run 0 lies ready in the archive, so a reader that took a missing run number for 0 would load
  // it and fail the checks below.
  d.archive(2025, 3, 0, results("7"));
  for (bool current : {true, false}) {
    EXPECT_EQ(d.ret.sync(current, d.st), 0) << d.st.text();
    EXPECT_FALSE(d.ret.isLoaded());
  }
  EXPECT_EQ(d.ret.ugen(42, false), 0.0);
  EXPECT_EQ(d.ret.svnr(42), nullptr);
  EXPECT_EQ(d.ret.personalMo(42, 3), nullptr);
  EXPECT_EQ(d.ret.personalMoElstam(42, 3), nullptr);
  EXPECT_EQ(d.ret.personalEauAntwortList(42), nullptr);
  EXPECT_EQ(d.ret.bgJahr("12345678", 2025), nullptr);
  EXPECT_EQ(d.ret.fkn(), 0);
  EXPECT_EQ(d.st.count(), 0);
}

TEST(RunResultsReader, CurrentPeriodTakesTheNewestRunThatHasResultsAndAnswersFromThem) {
  // The info names run 3 but only runs 1 and 2 have results: sync() steps down to run 2, while
  // seqnr() goes on reporting 3.
  RetDir d(2025, 3, "3", nullptr);
  d.archive(2025, 3, 1, results("5"));
  std::string second = d.archive(2025, 3, 2, results("8.5"));
  ASSERT_EQ(d.ret.sync(true, d.st), 0) << d.st.text();
  ASSERT_TRUE(d.ret.isLoaded());
  EXPECT_EQ(d.ret.loadedPath(), second);
  EXPECT_EQ(d.ret.fkn(), kFknRet);
  EXPECT_EQ(d.ret.seqnr(), 3);
  EXPECT_DOUBLE_EQ(d.ret.ugen(42, true), 8.5);
  EXPECT_STREQ(d.ret.svnr(42), "12010180M001");  // the first entry of the number
  EXPECT_EQ(d.ret.svnr(43), nullptr);
  ASSERT_NE(d.ret.personalMo(42, 3), nullptr);
  EXPECT_STREQ(d.ret.personalMo(42, 3)->netto, "1234.56");
  EXPECT_EQ(d.ret.personalMo(42, 4), nullptr);
  ASSERT_NE(d.ret.personalMoElstam(42, 3), nullptr);
  EXPECT_STREQ(d.ret.personalMoElstam(42, 3)->text, "Steuerklasse 1 bestätigt");
  ASSERT_NE(d.ret.bgJahr("12345678", 2024), nullptr);
  EXPECT_STREQ(d.ret.bgJahr("12345678", 2024)->mnr, "2024");
  EXPECT_EQ(d.ret.bgJahr("12345678", 2023), nullptr);
  // A number that is only the beginning of a stored one must not match.
  EXPECT_EQ(d.ret.bgJahr("1234567", 2025), nullptr);
  // No plain copy of the results anywhere in the data directory.
  EXPECT_EQ(d.plainFiles(), 0);

  // Same company and run number: kept without reading again.
  fs::remove(second);
  EXPECT_EQ(d.ret.sync(true, d.st), 0);
  EXPECT_DOUBLE_EQ(d.ret.ugen(42, false), 8.5);
  // A new run number reads again (run 2 is gone: run 1).
  tev_free(d.info->seqnr);
  // With run number 2 the reader looks again, finds no file for run 2 since it was removed above,
  // and steps down to run 1 with its value 5.
  d.info->seqnr = tev_strdup("2");
  EXPECT_EQ(d.ret.sync(true, d.st), 0) << d.st.text();
  EXPECT_DOUBLE_EQ(d.ret.ugen(42, false), 5.0);
}

TEST(RunResultsReader, PreviousRunIsLookedUpInThePeriodBeforeOnly) {
  {
    // January without a period of the year before: December of that year;
    // the vacation days of the running year answer 0 in January.
    RetDir d(2025, 1, "", "6");
    // Period 2024/12 is not in the list of the spool, so the reader has to work out the month
    // before 2025/01 by itself.
    d.archive(2024, 12, 6, results("12"));
    ASSERT_EQ(d.ret.sync(false, d.st), 0) << d.st.text();
    ASSERT_TRUE(d.ret.isLoaded());
    EXPECT_DOUBLE_EQ(d.ret.ugen(42, false), 12.0);
    EXPECT_EQ(d.ret.ugen(42, true), 0.0);
  }
  {
    // The previous-run variant does not fall back on older runs.
    RetDir d(2025, 4, "", "6");
    // Run 5 is older than the wanted run 6. The current variant would step down to it; this one
    // stays empty and reports no error.
    d.archive(2025, 3, 5, results("12"));
    EXPECT_EQ(d.ret.sync(false, d.st), 0) << d.st.text();
    EXPECT_FALSE(d.ret.isLoaded());
    EXPECT_EQ(d.st.count(), 0);
  }
}

TEST(RunResultsReader, MissingKeyCorruptOrWronglyKeyedFileIsAnErrorAndLeavesNothingLoaded) {
  struct Case {
    const char *name;
    const char *expect;  // a text of the error lines
  };
  const Case cases[] = {
      {"missing key", "keyringGetFirma(4711) fails"},
      {"corrupt file", "tev_xml2_decrypt() fails"},
      {"wrong key", "tev_xml2_decrypt() fails"},
      {"not results", "ldFile() fails"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RetDir d(2025, 3, "1", nullptr);
    // Loaded results of an earlier run are given up by the failed reload.
    d.archive(2025, 3, 0, results("3"));
    tev_free(d.info->seqnr);
    // Run 0 is loaded first and the number then goes back to 1, so sync() has to read anew and the
    // case fails with results already in memory.
    d.info->seqnr = tev_strdup("0");
    ASSERT_EQ(d.ret.sync(true, d.st), 0) << d.st.text();
    ASSERT_TRUE(d.ret.isLoaded());
    tev_free(d.info->seqnr);
    d.info->seqnr = tev_strdup("1");
    const std::string name = c.name;
    if (name == "missing key") {
      d.archive(2025, 3, 1, results("4"));
      ke_xml_keyring *other = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
      // An empty key ring has no entry for 4711. It is taken away from the reader again before it
      // is freed.
      d.ret.setKeyring(other);
      EXPECT_EQ(d.ret.sync(true, d.st), 1);
      d.ret.setKeyring(nullptr);
      ke_xml_keyring_free(other);
    } else if (name == "corrupt file") {
      std::string p = d.archive(2025, 3, 1, results("4"));
      std::string text = ke_read_file(p);
      // Eight characters are swapped for eight others, so the length, the head and the tail of the
      // file stay as they were.
      text.replace(text.size() / 2, 8, "!!!!!!!!");
      ASSERT_TRUE(ke_write_file(p, text));
      EXPECT_EQ(d.ret.sync(true, d.st), 1);
    } else if (name == "wrong key") {
      d.archive(2025, 3, 1, results("4"), std::string(32, 'a'));
      EXPECT_EQ(d.ret.sync(true, d.st), 1);
    } else {
      // Enciphered properly with the company's key, so deciphering succeeds and the error comes
      // from parsing the cut-off XML.
      d.archive(2025, 3, 1, "<?xml version=\"1.0\"?><KE><PERSONAL_LIST>");
      EXPECT_EQ(d.ret.sync(true, d.st), 1);
    }
    EXPECT_FALSE(d.ret.isLoaded());
    EXPECT_EQ(d.ret.svnr(42), nullptr);
    EXPECT_NE(d.st.text().find(c.expect), std::string::npos) << d.st.text();
    EXPECT_EQ(d.plainFiles(), 0);
  }
}

TEST(RunResultsReader, BatchRunReadsThePlainFileOfTheCommandLineOnce) {
  RetDir d(2025, 3, "1", nullptr);
  KeTempDir dir;
  std::string path = dir.file("ret.xml");
  ASSERT_TRUE(ke_write_file(path, results("9")));
  // In batch mode the given path is read, not the archive, and the flag passed to sync() makes no
  // difference to what is loaded.
  d.ret.setBatch(true, path);
  ASSERT_EQ(d.ret.sync(false, d.st), 0) << d.st.text();
  EXPECT_DOUBLE_EQ(d.ret.ugen(42, false), 9.0);
  fs::remove(path);
  EXPECT_EQ(d.ret.sync(true, d.st), 0);  // loaded results stay for the run
  EXPECT_TRUE(d.ret.isLoaded());

  // Has no callback for the period info, which batch mode gets by without. The file was removed
  // above, so naming it is an error.
  tevqKesaRet broken{&d.owner, nullptr};
  broken.setBatch(true, path);
  EXPECT_EQ(broken.sync(false, d.st), 1);
  EXPECT_FALSE(broken.isLoaded());
  tevqKesaRet none{&d.owner, nullptr};
  none.setBatch(true, "");
  EXPECT_EQ(none.sync(true, d.st), 0);
  EXPECT_FALSE(none.isLoaded());
}
