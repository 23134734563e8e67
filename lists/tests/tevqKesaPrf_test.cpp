// The re-entry check over a period folder and its first entry "<period>_e",
// both written with the program's writers: differences are found one at a
// time, each correction writes (or removes) the first-entry file, and what
// only differs in the order of entry or in the garnishment method counts as
// equal.

#include <QDialog>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_window_fit.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "firma_files.h"
#include "tevQApplication.h"
#include "tevQTextBrowser.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaLog.h"
#include "tevqKesaPrf.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPrfFkn = 31;

// The lines on the application's error stack (cleared).
std::string prfAppStack() {
  tev_el_estack *s = ke_gui_app()->estack();
  char *t = tev_err_join(s, "\n");
  std::string r = t ? t : "";
  tev_free(t);
  tev_err_clear(s);
  return r;
}

class Prf : public ::testing::Test {
 protected:
  KeFixtureGlobals g;
  keFakeKesa kesa;
  KeFixtureStack st;
  KeFixtureCompany company{kPrfFkn, "Doppel GmbH"};
  std::string dir, first;

  void SetUp() override {
    prfAppStack();
    g.addCompanyKey(kPrfFkn, "Doppel GmbH");
    kesa.setGlobals(g.globals());
    kesa.setCurrent(kPrfFkn, 2025, 3);
    for (int pnr : {1, 2}) {
      l_xml2_el_personal *p = company.addEmployee(pnr, pnr == 1 ? "Meier" : "Schulz", "Anna");
      ke_fixture_set(&p->pf_fl_nettomethode, "on");
    }
    ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 3, st), 0) << st.text();
    dir = kesa.currentZrDir();
    first = dir + "_e";
    fs::copy(dir, first, fs::copy_options::recursive);
  }
  void TearDown() override { prfAppStack(); }

  std::string name(int pnr) const {
    return tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, nullptr);
  }
  // Writes employee pnr of the fixture, changed by edit, into folder.
  template <typename F>
  void write(const std::string &folder, int pnr, F edit) {
    ke_xml_personal *doc = personalParse((dir + "/" + name(pnr)).c_str(), kPrfFkn, st);
    ASSERT_NE(doc, nullptr) << st.text();
    edit(doc->personal);
    ASSERT_EQ(savePersonalXML(doc->personal, (folder + "/" + name(pnr)).c_str(), kPrfFkn,
                              KE_PERSONAL_TYPE, st),
              0)
        << st.text();
    ke_xml_personal_free(doc);
  }
  ke_xml_personal *read(const std::string &folder, int pnr) {
    ke_xml_personal *doc = personalParse((folder + "/" + name(pnr)).c_str(), kPrfFkn, st);
    EXPECT_NE(doc, nullptr) << st.text();
    return doc;
  }
  std::string shown(tevqKesaPrf &d) const {
    return d.browser()->toPlainText().toLatin1().toStdString();
  }
};

std::string bytes(const unsigned char r[3]) {
  return std::to_string(r[0]) + std::to_string(r[1]) + std::to_string(r[2]);
}

TEST_F(Prf, IdenticalFoldersAreVerifiedWithoutADialog) {
  unsigned char r[3] = {9, 9, 9};
  tevqKesaPrf d(&kesa, 0, r, 0, 0, 0);
  ASSERT_TRUE(d.isValid()) << prfAppStack();
  EXPECT_TRUE(d.noDifference());
  EXPECT_EQ(bytes(r), "110");
  // The keys P, K and A do nothing without a difference.
  for (int id : {1, 2, 3}) d.hdlAccel(id);
  EXPECT_EQ(bytes(r), "110");
  EXPECT_FALSE(d.checkButton()->isEnabled());

  KeScriptedAnswers answers;
  unsigned char r2[3] = {};
  EXPECT_EQ(tevqKesaPrf::run(&kesa, 0, r2, 0, 0, 0), 0);
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_EQ(bytes(r2), "110");
}

TEST_F(Prf, WindowWithADifferenceFitsItsTexts) {
  write(dir, 1, [](l_xml2_el_personal *p) { ke_fixture_set(&p->name, "Meyer"); });
  kesa.setOnlineHelp(true);
  unsigned char r[3] = {};
  const std::string faults =
      ke_window_fit_both([&] { return std::make_unique<tevqKesaPrf>(&kesa, 0, r, 0, 0, 0); });
  EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(Prf, CorrectionsTakeOverOneDifferenceAtATimeAndKeepTheGarnishmentMethod) {
  // Two changed fields in the second entry, and a garnishment method that
  // differs alone.
  write(dir, 1, [](l_xml2_el_personal *p) {
    ke_fixture_set(&p->name, "Meyer");
    ke_fixture_set(&p->vname, "Anne");
    ke_fixture_set(&p->pf_fl_nettomethode, "off");
  });
  unsigned char r[3] = {};
  tevqKesaPrf d(&kesa, 0, r, 0, 0, 0);
  ASSERT_TRUE(d.isValid()) << prfAppStack();
  EXPECT_EQ(bytes(r), "100");
  EXPECT_TRUE(d.patchButton()->isEnabled());
  EXPECT_EQ(d.pendingPath(), first + "/" + name(1));
  const std::string one = shown(d);
  EXPECT_NE(one.find("Meyer"), std::string::npos) << one;
  EXPECT_EQ(one.find("Anne"), std::string::npos) << one;

  d.patch();
  EXPECT_EQ(bytes(r), "100");
  EXPECT_FALSE(d.noDifference());
  EXPECT_NE(shown(d).find("Anne"), std::string::npos) << shown(d);
  d.patch();
  EXPECT_EQ(bytes(r), "010");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(d.noDifference());

  // The folders now compare equal; the first entry kept its own method.
  unsigned char again[3] = {};
  tevqKesaPrf check(&kesa, 0, again, 0, 0, 0);
  EXPECT_EQ(bytes(again), "110") << shown(check);
  ke_xml_personal *doc = read(first, 1);
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(doc->personal->name, "Meyer");
  EXPECT_STREQ(doc->personal->vname, "Anne");
  EXPECT_STREQ(doc->personal->pf_fl_nettomethode, "on");
  ASSERT_NE(doc->tev_xml2_main, nullptr);
  EXPECT_STREQ(doc->tev_xml2_main->type, KE_PERSONAL_TYPE);
  ke_xml_personal_free(doc);
}

TEST_F(Prf, AnEmployeeOfOneFolderOnlyIsCopiedOrRemoved) {
  // Employee 3 entered only the second time; employee 2 only the first time.
  write(dir, 1, [](l_xml2_el_personal *p) { ke_fixture_set(&p->pnr, "3"); });
  fs::rename(dir + "/" + name(1), dir + "/" + name(3));
  fs::copy_file(first + "/" + name(1), dir + "/" + name(1));
  fs::remove(dir + "/" + name(2));

  unsigned char r[3] = {};
  tevqKesaPrf d(&kesa, 0, r, 0, 0, 0);
  ASSERT_TRUE(d.isValid()) << prfAppStack();
  EXPECT_EQ(d.pendingPath(), first + "/" + name(3));
  d.patch();
  ASSERT_TRUE(fs::exists(first + "/" + name(3)));
  ke_xml_personal *doc = read(first, 3);
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(doc->personal->pnr, "3");
  EXPECT_STREQ(doc->personal->pf_fl_nettomethode, "on");
  ke_xml_personal_free(doc);
  // Then the file the second entry lacks.
  EXPECT_EQ(d.pendingPath(), first + "/" + name(2));
  d.patch();
  EXPECT_FALSE(fs::exists(first + "/" + name(2)));
  EXPECT_EQ(bytes(r), "010") << prfAppStack();
}

TEST_F(Prf, ARefusedRemovalIsReportedAndTheCorrectionStaysPending) {
  // Employee 2 was entered only the first time: its correction removes the
  // first-entry file. A removal the file system refuses (EPERM, EACCES)
  // shows the error box, is logged, and leaves the dialog with the same
  // pending correction; the next "Korrektur" that succeeds goes on.
  fs::remove(dir + "/" + name(2));
  const std::string target = first + "/" + name(2);
  for (int err : {EPERM, EACCES}) {
    SCOPED_TRACE(err);
    unsigned char r[3] = {};
    tevqKesaPrf d(&kesa, 0, r, 0, 0, 0);
    ASSERT_TRUE(d.isValid()) << prfAppStack();
    ASSERT_EQ(d.pendingPath(), target);
    const std::string before = shown(d);
    int calls = 0;
    tevqKesaPrf::setRemover([&](const char *) {
      ++calls;
      errno = err;
      return -1;
    });
    d.show();
    KeScriptedAnswers answers;
    answers.answer(QDialog::Accepted);
    ASSERT_TRUE(d.patchButton()->isEnabled());
    QTest::mouseClick(d.patchButton(), Qt::LeftButton);
    tevqKesaPrf::setRemover(nullptr);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("FailureDialog"));
    EXPECT_TRUE(answers.shown()[0].text.contains(QString::fromLatin1(strerror(err))) ||
                answers.shown()[0].text.contains(QString::fromLatin1(target.c_str())))
        << answers.shown()[0].text.toStdString();
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    EXPECT_EQ(d.pendingPath(), target);
    EXPECT_EQ(shown(d), before);
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(bytes(r), "100");
    bool logged = false;
    for (const std::string &l : kesa.log()->lines())
      logged = logged || (l.find(name(2)) != std::string::npos && l.find("unlink") != std::string::npos);
    EXPECT_TRUE(logged);
    prfAppStack();
    if (err == EACCES) {
      QTest::mouseClick(d.patchButton(), Qt::LeftButton);
      EXPECT_FALSE(fs::exists(target));
      EXPECT_EQ(bytes(r), "010") << prfAppStack();
    }
  }
}

TEST_F(Prf, OrderOfEntryAndSequenceNumbersAreNoDifference) {
  auto ums = [](l_xml2_el_personal *p, const char *la, const char *betrag, const char *seq) {
    auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
    ke_fixture_set(&u->la, la);
    ke_fixture_set(&u->betrag, betrag);
    ke_fixture_set(&u->seqnr, seq);
    tev_xml2_el_list_append(&p->ums_list, u);
  };
  write(first, 1, [&](l_xml2_el_personal *p) {
    ums(p, "300", "10.00", "2");
    ums(p, "300", "5.00", "3");
  });
  write(dir, 1, [&](l_xml2_el_personal *p) {
    // The fixture's entry goes to the end; other sequence numbers.
    xml2_list *old = p->ums_list;
    p->ums_list = nullptr;
    ums(p, "300", "5.00", "7");
    ums(p, "300", "10.00", "9");
    xml2_list **tail = &p->ums_list;
    while (*tail) tail = &(*tail)->next;
    *tail = old;
  });
  unsigned char r[3] = {};
  tevqKesaPrf d(&kesa, 0, r, 0, 0, 0);
  ASSERT_TRUE(d.isValid()) << prfAppStack();
  EXPECT_EQ(bytes(r), "110") << shown(d);

  // Another amount is a difference.
  write(dir, 1, [&](l_xml2_el_personal *p) { ums(p, "300", "1.00", "1"); });
  tevqKesaPrf d2(&kesa, 0, r, 0, 0, 0);
  EXPECT_EQ(bytes(r), "100");
}

TEST_F(Prf, SingleFileModesAndTheCheckButton) {
  write(dir, 2, [](l_xml2_el_personal *p) { ke_fixture_set(&p->name, "Schultz"); });
  struct {
    int mode, pnr;
    const char *b1;
  } rows[] = {{1, 0, "1"}, {2, 1, "1"}, {2, 2, "0"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.mode * 10 + row.pnr);
    unsigned char r[3] = {};
    tevqKesaPrf d(&kesa, row.mode, r, row.pnr, 3, 2025);
    ASSERT_TRUE(d.isValid()) << prfAppStack();
    EXPECT_EQ(std::to_string(r[1]), row.b1);
  }
  unsigned char r[3] = {};
  tevqKesaPrf d(&kesa, 2, r, 2, 3, 2025);
  EXPECT_NE(d.windowTitle().indexOf(QStringLiteral("Personal 0002")), -1);
  d.show();
  ASSERT_TRUE(d.checkButton()->isVisible() && d.checkButton()->isEnabled());
  ASSERT_EQ(d.checkButton()->text(), QStringLiteral("&Prüfen"));
  QTest::mouseClick(d.checkButton(), Qt::LeftButton);
  EXPECT_EQ(bytes(r), "001");
  // Nothing was written.
  ke_xml_personal *doc = read(first, 2);
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(doc->personal->name, "Schulz");
  ke_xml_personal_free(doc);
}

TEST_F(Prf, DamagedFilesLeaveTheDialogInvalid) {
  const struct {
    const char *what;
    std::string path;
  } rows[] = {{"first entry", first + "/" + name(2)}, {"entry", dir + "/" + name(1)}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    const std::string keep = ke_read_file(row.path);
    ke_write_file(row.path, keep.substr(0, keep.size() / 2));
    unsigned char r[3] = {};
    KeScriptedAnswers answers;
    EXPECT_EQ(tevqKesaPrf::run(&kesa, 0, r, 0, 0, 0), 1);
    EXPECT_EQ(bytes(r), "100");
    const std::string text = prfAppStack();
    EXPECT_NE(text.find("commonParseXML() fails"), std::string::npos) << text;
    EXPECT_NE(text.find("tevqKesaPrf constructor fails"), std::string::npos) << text;
    EXPECT_TRUE(answers.shown().empty());
    ke_write_file(row.path, keep);
  }
}

TEST(PrfOrder, CompareFunctionsAndUnsetEntries) {
  auto u = [](const char *la, const char *kost, const char *betrag) {
    auto *r = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
    ke_fixture_set(&r->la, la);
    ke_fixture_set(&r->kost, kost);
    ke_fixture_set(&r->betrag, betrag);
    return r;
  };
  auto e = [](const char *art, const char *from) {
    auto *r = static_cast<l_xml2_el_personal_erst *>(l_xml2_el_personal_erst_new(nullptr, nullptr));
    ke_fixture_set(&r->art, art);
    ke_fixture_set(&r->from, from);
    return r;
  };
  struct {
    void *a, *b;
    int (*cmp)(const void *, const void *);
    int sign;
  } rows[] = {
      {u("9", "A", "1"), u("10", "A", "1"), cmp_personal_ums, -1},       // LA as a number
      {u("100", nullptr, "1"), u("100", "A", "1"), cmp_personal_ums, -1},  // unset first
      {u("100", "B", "1"), u("100", "B", "1"), cmp_personal_ums, 0},
      {u("100", "B", "2.5"), u("100", "B", "10"), cmp_personal_ums, -1},  // amount as a number
      {e("1", "02.01.2025"), e("1", "01.02.2025"), cmp_personal_erst, 1},  // day first
      {e("1", "01.02.2025"), e("1", "01.02.2024"), cmp_personal_erst, 1},
      {e("1", "1.2"), e("1", nullptr), cmp_personal_erst, 1},  // short dates are read as far as they go
  };
  for (const auto &row : rows) {
    const int c = row.cmp(row.a, row.b);
    EXPECT_EQ((c > 0) - (c < 0), row.sign) << (&row - rows);
    EXPECT_EQ(-((row.cmp(row.b, row.a) > 0) - (row.cmp(row.b, row.a) < 0)), row.sign);
    void (*f)(void *) = row.cmp == cmp_personal_ums ? l_xml2_el_personal_ums_free
                                                    : l_xml2_el_personal_erst_free;
    f(row.a);
    f(row.b);
  }

  // An unset list entry is refused with a message, not ended on.
  auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  ke_fixture_set(&p->pnr, "4");
  tev_xml2_el_list_append(&p->ums_list, u("100", nullptr, "1"));
  tev_xml2_el_list_append(&p->ums_list, nullptr);
  KeFixtureStack st;
  EXPECT_EQ(tevqKesaPrf::orderLists(p, st), 1);
  EXPECT_NE(st.text().find("UMS_LIST"), std::string::npos) << st.text();
  l_xml2_el_personal_free(p);
}

}  // namespace
