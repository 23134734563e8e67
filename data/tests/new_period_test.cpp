// A new period of a fixture company, copied file by file as the data
// directory does it: company file first, then every employee file, each by
// the kind its name tells; and a failed write that must keep the old file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include <QMetaObject>
#include <QString>

#include "firma_files.h"
#include "ke_fixture_company.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "personal_copy.h"
#include "personal_files.h"
#include "tev_xml2_wr.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

// Copies every company and employee file of one period folder into the next
// period; returns the names written.
std::map<std::string, int> newPeriod(KeFixtureOwner &owner, int fkn, int from_year, int from_mo,
                                     int year, int mo, KeFixtureStack &st) {
  const tevqKesaSpool &spool = *owner.spool();
  const std::string from = spool.dirName(fkn, from_year, from_mo);
  const std::string to = spool.dirName(fkn, year, mo);
  // The target folder must exist before the first copy, since writing into a missing folder fails.
  EXPECT_EQ(spool.mkdir(to.c_str(), st), 0);
  // Kept in a variable because each employee copy below gets the path of the new company file,
  // which is why that file is copied first.
  const std::string firma_to = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, to.c_str());
  EXPECT_EQ(copyFirma(tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, from.c_str()),
                      firma_to.c_str(), fkn, mo, year, owner.spool(), st),
            0)
      << st.text();
  for (const auto &e : fs::directory_iterator(from)) {
    int pnr = 0, kind = 0;
    tevqKesaSpool::parseFileName(e.path().c_str(), &pnr, nullptr, nullptr, &kind);
    // The folder also holds the company file, which is copied already.
    if (kind != SPOOL_FT_PERSONAL) continue;
    const std::string dst = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, to.c_str());
    int incomplete = -1, dated = 0;
    // The 20.0 is the leave taken, passed for each month although only a January copy turns it
    // into a remainder. Exited employees are to be marked.
    EXPECT_EQ(copyPersonalXML(e.path().c_str(), dst.c_str(), fkn, mo, mo, year, nullptr, 20.0,
                              nullptr, &incomplete, nullptr, firma_to.c_str(), true, false, true,
                              nullptr, nullptr, &dated, false, st),
              0)
        << st.text();
    EXPECT_EQ(incomplete, 0);
  }
  std::map<std::string, int> names;
  // The names come from the target folder and not from the loop above, so a stray file would show
  // up. The map sorts them, which makes the comparison independent of the directory order.
  for (const auto &e : fs::directory_iterator(to))
    names[e.path().filename().string()] =
        tevqKesaSpool::fileType(QString::fromLatin1(e.path().filename().c_str()));
  return names;
}

class NewPeriod : public ::testing::Test {
 protected:
  KeFixtureGlobals globals;
  KeFixtureOwner owner;
  KeFixtureCompany company{4711, "Test GmbH"};

  void SetUp() override {
    // The files are enciphered, so the company's key must be known before one is written or read.
    globals.addCompanyKey(company.fkn(), "Test GmbH");
    company.addEmployee(1, "Bleibt", "Berta");
    // The exit in mid-February makes this employee still active in the February copy and marked in
    // the March copy.
    ke_fixture_set(&company.addEmployee(2, "Geht", "Gerd")->adat, "15.02.2025");
    // The highest number that fits the six digits of the file name.
    company.addEmployee(999999, "Letzter", "Lutz");
  }

  // Returns the employee record without its document, or null when the file cannot be parsed. The
  // caller frees the record.
  l_xml2_el_personal *read(int year, int mo, int pnr, KeFixtureStack &st) {
    const std::string path = tevqKesaSpool::fileName(
        SPOOL_FT_PERSONAL, pnr, 0, 0, owner.spool()->dirName(company.fkn(), year, mo));
    ke_xml_personal *mp = personalParse(path.c_str(), company.fkn(), st);
    if (!mp) return nullptr;
    l_xml2_el_personal *p = mp->personal;
    // Detached first, so that freeing the document leaves the record alive for the caller.
    mp->personal = nullptr;
    ke_xml_personal_free(mp);
    return p;
  }
};

TEST_F(NewPeriod, JanuaryAndMarch) {
  KeFixtureStack st;
  // Both month 13 and month 12 exist, so the search for the previous period has a real choice to
  // make.
  ASSERT_EQ(company.writePeriod(*owner.spool(), 2024, 13, st), 0) << st.text();
  ASSERT_EQ(company.writePeriod(*owner.spool(), 2024, 12, st), 0) << st.text();

  // January: the previous period is month 13.
  owner.setCurrent(company.fkn(), 2025, 1);
  bool none = true;
  const std::string prev = getPrevZRPath(&owner, &none);
  EXPECT_EQ(prev, owner.spool()->dirName(company.fkn(), 2024, 13));
  // Names are built from six digits of personnel number and four digits for month and year, which
  // are zero in a master file.
  const std::map<std::string, int> expected = {
      {"000000f.xml", SPOOL_FT_FIRMA},
      {"0000010000p.xml", SPOOL_FT_PERSONAL},
      {"0000020000p.xml", SPOOL_FT_PERSONAL},
      {"9999990000p.xml", SPOOL_FT_PERSONAL},
  };
  EXPECT_EQ(newPeriod(owner, company.fkn(), 2024, 13, 2025, 1, st), expected);
  ke_xml_firma *jan = parseFirma(
      tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, owner.spool()->dirName(4711, 2025, 1)),
      4711, st);
  ASSERT_NE(jan, nullptr) << st.text();
  EXPECT_EQ(jan->firma->vw, nullptr);
  EXPECT_EQ(tev_xml2_el_list_count(jan->firma->hign_list), 2);
  ke_xml_firma_free(jan);
  l_xml2_el_personal *p = read(2025, 1, 1, st);
  ASSERT_NE(p, nullptr) << st.text();
  EXPECT_STREQ(p->u_vj, "12.00");  // 2 + 30 - 20
  // One-off payments belong to their month and are not carried over.
  EXPECT_EQ(p->ums_list, nullptr);
  l_xml2_el_personal_free(p);

  // February and March from there.
  EXPECT_EQ(newPeriod(owner, company.fkn(), 2025, 1, 2025, 2, st), expected);
  // Each step copies what the step before wrote, so an error in February's files would reach
  // March.
  EXPECT_EQ(newPeriod(owner, company.fkn(), 2025, 2, 2025, 3, st), expected);
  owner.setCurrent(company.fkn(), 2025, 3);
  EXPECT_EQ(std::string(getPrevZRPath(&owner, &none)),
            owner.spool()->dirName(company.fkn(), 2025, 2));
  l_xml2_el_personal *gone = read(2025, 3, 2, st);
  ASSERT_NE(gone, nullptr) << st.text();
  EXPECT_STREQ(gone->is_del, "1");
  EXPECT_STREQ(gone->u_vj, "12.00") << "carried once, in January";
  int months = 0;
  for (xml2_list *n = gone->ufz_list; n; n = n->next) ++months;
  EXPECT_EQ(months, 1) << "January and February are pruned, March added";
  l_xml2_el_personal_free(gone);
  // The exit on 15.02. lies within February, so that month's file carries no mark yet.
  l_xml2_el_personal *feb_gone = read(2025, 2, 2, st);
  ASSERT_NE(feb_gone, nullptr);
  EXPECT_EQ(feb_gone->is_del, nullptr);
  l_xml2_el_personal_free(feb_gone);
}

// Stands in for fwrite and reports zero items written, as a full disk would.
size_t failing_write_new_period(const void *, size_t, size_t, FILE *) { return 0; }

TEST_F(NewPeriod, FailedWritesKeepTheOldFiles) {
  KeFixtureStack st;
  ASSERT_EQ(company.writePeriod(*owner.spool(), 2025, 2, st), 0) << st.text();
  const std::string dir = owner.spool()->dirName(company.fkn(), 2025, 2);
  const std::string firma = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  const std::string emp = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, dir.c_str());
  const std::string firma_before = ke_read_file(firma);
  const std::string emp_before = ke_read_file(emp);
  // A default-constructed directory iterator is the end, so the distance is the number of entries.
  const size_t files_before = std::distance(fs::directory_iterator(dir), {});

  // The hook applies to all writes from here on. The checks up to its removal are non-fatal, so
  // the removal is reached even when one fails and later tests can write again.
  tev_xml2_wr_set_write_hook(failing_write_new_period);
  KeFixtureStack st2;
  EXPECT_EQ(saveFirmaXML(company.firma(), firma.c_str(), company.fkn(), st2), 1);
  // Source and target are the same file, so writing straight into the target would destroy the
  // only copy.
  EXPECT_EQ(copyFirma(firma.c_str(), firma.c_str(), company.fkn(), 3, 2025, nullptr, st2), 1);
  int incomplete = -1;
  EXPECT_EQ(copyPersonalXML(emp.c_str(), emp.c_str(), company.fkn(), 3, 3, 2025, nullptr, -1.0,
                            nullptr, &incomplete, nullptr, firma.c_str(), false, false, false,
                            nullptr, nullptr, nullptr, false, st2),
            1);
  // The flag stays at 1 when the source was read but the target could not be written.
  EXPECT_EQ(incomplete, 1);
  EXPECT_EQ(savePersonalXML(company.employees()[0], emp.c_str(), company.fkn(), nullptr, st2), 1);
  tev_xml2_wr_set_write_hook(nullptr);

  EXPECT_EQ(ke_read_file(firma), firma_before);
  EXPECT_EQ(ke_read_file(emp), emp_before);
  EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})), files_before)
      << "no temporary file is left behind";
}

TEST(SpoolDebug, ListsCompaniesAndPeriods) {
  KeFixtureOwner owner;
  tevqKesaSpool *spool = owner.spool();
  spool->fknList().push_back({7, "Test GmbH", {{2025, 1}, {2025, 13}}});
  spool->fknList().push_back({8, "", {}});
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  // The method is called by its name through the meta-object. The direct connection runs it in
  // this thread, so the output is complete when the call returns.
  ASSERT_TRUE(QMetaObject::invokeMethod(spool, "debug", Qt::DirectConnection, Q_ARG(FILE *, f)));
  rewind(f);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, f)) out += buf;
  fclose(f);
  EXPECT_NE(out.find("debug["), std::string::npos) << out;
  // Each period stands on its own line below its company, month 13 included. A company without
  // name or periods still gets a line with empty quotes.
  EXPECT_NE(out.find("\t7: 'Test GmbH'\n\t\t2025/01\n\t\t2025/13\n\t8: ''\n"), std::string::npos)
      << out;
}

}  // namespace
