// The filter base: the findings of validate in their order, the hourly-rate
// chain, and the merge into the employee files with its import marks.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ke_import_fixture.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_wr.h"
#include "tevqKesaDataImpFilterUmsCSV2.h"

namespace {

// Elements that are not set are null, which must not reach std::string; they show as empty in the
// dumps.
std::string s_DataImpFilter(const char *v) { return v ? v : ""; }

// Gives the employee a fixed wage type with its own hourly rate and, if given, a surcharge. The
// entry stays part of the employee and is not freed by the caller.
l_xml2_el_personal_la2 *addFix(l_xml2_el_personal *p, const char *la, const char *rate,
                               const char *zuschlag = nullptr) {
  ke_fixture_add_la2(p, la, nullptr, nullptr, nullptr);
  // The new entry is taken from the end of the list, which is where the fixture call has to have
  // put it.
  xml2_list *n = p->la2_list;
  while (n->next) n = n->next;
  auto *f = static_cast<l_xml2_el_personal_la2 *>(n->v);
  ke_fixture_set(&f->std_satz, rate);
  ke_fixture_set(&f->zuschlag, zuschlag);
  return f;
}

// One group per turnover in list order, with wage type, sequence number, amount, hours and import
// mark between slashes. 200/9//2/on is an imported turnover without amount, with 2 hours.
std::string umsText(const l_xml2_el_personal *p) {
  std::string out;
  for (xml2_list *n = p->ums_list; n; n = n->next) {
    auto *u = static_cast<l_xml2_el_personal_ums *>(n->v);
    out += (out.empty() ? "" : " ") + s_DataImpFilter(u->la) + "/" + s_DataImpFilter(u->seqnr) + "/" + s_DataImpFilter(u->betrag) + "/" +
           s_DataImpFilter(u->std) + "/" + s_DataImpFilter(u->imp);
  }
  return out;
}

// Returns null if the employee has no such month. Otherwise the entry belongs to p and is gone
// once p is freed.
l_xml2_el_personal_ufz *month(l_xml2_el_personal *p, int year, int mo) {
  for (xml2_list *n = p->ufz_list; n; n = n->next) {
    auto *u = static_cast<l_xml2_el_personal_ufz *>(n->v);
    // Compared as numbers, so the way the month is written in the file does not matter.
    if (ke_xml_dec_value(u->year) == year && ke_xml_dec_value(u->mo) == mo) return u;
  }
  return nullptr;
}

}  // namespace

// Takes the base class through one real filter in the order a caller has to keep: parse fills the
// list, validate checks it and adds missing rates, process merges it into the employee files.
class FilterBase : public ImportTest {
 protected:
  // Recognises bytes with the CSV 2.0 filter and validates the list.
  std::string findings(const std::string &bytes, bool *ok = nullptr) {
    // No message box is wanted here; the findings come back through validate.
    filter.setBox(nullptr);
    const std::string got = parse(filter, file("v.csv", bytes));
    EXPECT_NE(got[0], '!') << got;
    bool isOk = false;
    QString messages;
    EXPECT_EQ(filter.validate(isOk, messages), 0);
    if (ok) *ok = isOk;
    // The verdict and the messages must agree: a file is good exactly when there is nothing to
    // report.
    EXPECT_EQ(isOk, messages.isEmpty());
    // The umlauts come out as one byte each, so the expected texts must be in the same encoding.
    return std::string(messages.toLatin1().constData());
  }
  // For files that should pass validation. The filter must never create an employee, whatever the
  // file holds.
  int process(const std::string &bytes, int *imported = nullptr) {
    EXPECT_EQ(parse(filter, file("p.csv", bytes))[0] == '!', false);
    bool ok = false;
    QString m;
    EXPECT_EQ(filter.validate(ok, m), 0);
    EXPECT_TRUE(ok) << m.toStdString();
    int changed = 0, created = 0, imp = 0;
    const int rc = filter.process(changed, created, imp);
    EXPECT_EQ(created, 0);
    if (imported) *imported = imp;
    return rc;
  }
  // One filter serves all calls of a test, so repeated imports also show that nothing of the
  // previous list is left over.
  tevqKesaDataImpFilterUmsCSV2 filter{&kesa, st, nullptr};
};

TEST_F(FilterBase, HeaderFindings) {
  // The header holds company, month, year and version. Empty columns are not compared, and the
  // message names just the parts given: month 4 alone gives Monat 04, month and year together
  // 04.2023. In the first row the period is wrong as well, but only the company is reported.
  struct {
    const char *header;
    const char *want;
  } rows[] = {
      {"VS;200;4;2023;2.0", "<li>Diese Importdatei enthält Daten für eine andere Firma (000200)</li>"},
      {"VS;100;4;;", "<li>Diese Importdatei enthält Daten für einen anderen Zeitraum (Monat 04)</li>"},
      {"VS;100;4;2023;", "<li>Diese Importdatei enthält Daten für einen anderen Zeitraum (04.2023)</li>"},
      {"VS;100;;2024;", "<li>Diese Importdatei enthält Daten für einen anderen Zeitraum (Jahr 2024)</li>"},
      // A period without company number is checked all the same.
      {"VS;;3;2024;", "<li>Diese Importdatei enthält Daten für einen anderen Zeitraum (03.2024)</li>"},
      {"VS;100;3;25;2.0", ""},
      {"VS;;;;", ""},
  };
  for (const auto &r : rows)
    // The company finding stands alone, even with unknown employees after it.
    EXPECT_EQ(findings(std::string(r.header) + "\nU;1;100;5;;;;\n"), r.want) << r.header;
}

TEST_F(FilterBase, EmployeeFindingsInOrder) {
  // Only the mark 1 counts as deleted. Employee 3 with the star is still checked like a present
  // one, and so gets a wage-type finding.
  ke_fixture_set(&company.employees()[1]->is_del, "1");
  ke_fixture_set(&company.employees()[2]->is_del, "*");
  writePeriod();
  bool ok = true;
  // Findings follow the employees in the order of the file. A missing or deleted employee gets one
  // finding and no check of the wage types, so 300 is not reported for employee 2. Wage type 400
  // gives two: it is not set up, and having hours but no amount it also needs a rate.
  const std::string got = findings(
      "U;9;100;5;;;;\n"
      "U;2;300;5;;;;\n"
      "U;3;300;5;;;;\n"
      "U;3;100;5;;;;\n"
      "U;1;400;;8;;;\n"
      "U;1;100;5;;;;\n",
      &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(got,
            "<li>Personalnummer 000009 existiert nicht</li>"
            "<li>Personalnummer 000002 ist gelöscht</li>"
            "<li>Lohnart 300 ist nicht angelegt  (Personalnummer 0003)</li>"
            "<li>Lohnart 400 ist nicht angelegt  (Personalnummer 0001)</li>"
            "<li>der Stundensatz für die Lohnart 400 konnte nicht ermittelt werden "
            "(Personalnummer 0001)</li>");
}

TEST_F(FilterBase, HourlyRateChain) {
  // The rows go from the first source of the rate to the last: automatic average, the employee's
  // fixed entry of that wage type, the company's rate, the employee's standard rate, fixed 099,
  // fixed 199. Most of them also fill a lower source, which must lose: 15.00 beats 14.00, then
  // 14.00 beats 13.00. The surcharge comes from the same source as the rate, 25 or 10, and stays
  // empty for the others.
  struct Row {
    const char *name;
    std::function<void(l_xml2_el_personal *, l_xml2_el_firma_la *)> setup;
    const char *betrag;  // null: the finding
    const char *zuschlag;
  };
  const std::vector<Row> rows = {
      {"automatic average", [](auto *, auto *la) { ke_fixture_set(&la->fl_auto_schnitt, "on"); }, "", ""},
      {"fixed wage type",
       [](auto *p, auto *la) {
         addFix(p, "200", "15.00", "25");
         ke_fixture_set(&la->std_satz, "14.00");
         ke_fixture_set(&la->proz_zuschlag, "10");
       },
       "15.00", "25"},
      {"company wage type",
       [](auto *p, auto *la) {
         ke_fixture_set(&la->std_satz, "14.00");
         ke_fixture_set(&la->proz_zuschlag, "10");
         ke_fixture_set(&p->std_stdsatz, "13.00");
       },
       "14.00", "10"},
      {"standard rate",
       [](auto *p, auto *) {
         ke_fixture_set(&p->std_stdsatz, "13.00");
         addFix(p, "099", "12.00");
       },
       "13.00", ""},
      {"fixed 099",
       [](auto *p, auto *) {
         addFix(p, "099", "12.00");
         addFix(p, "199", "11.00");
       },
       "12.00", ""},
      {"fixed 199", [](auto *p, auto *) { addFix(p, "199", "11.00"); }, "11.00", ""},
      {"none", [](auto *, auto *) {}, nullptr, ""},
  };
  for (const Row &r : rows) {
    // A new company for every row, so that the rates set for one do not reach the next.
    KeFixtureCompany c(100, "Muster GmbH");
    l_xml2_el_personal *p = c.addEmployee(1, "Muster", "Max");
    l_xml2_el_firma_la *la = nullptr;
    for (xml2_list *n = c.firma()->la_list; n; n = n->next)
      if (s_DataImpFilter(static_cast<l_xml2_el_firma_la *>(n->v)->la) == "200")
        la = static_cast<l_xml2_el_firma_la *>(n->v);
    ASSERT_NE(la, nullptr);
    // The changes come before writePeriod, since validate must find the employee's part of them in
    // the files.
    r.setup(p, la);
    ASSERT_EQ(c.writePeriod(*kesa.spool(), 2025, 3, st), 0) << st.text();
    kesa.setCurrentFirma(c.firma());
    bool ok = false;
    const std::string got = findings("U;1;200;;8;;;\n", &ok);
    // Fetched after validate, which enters the rate into the filter's own list. The file has one
    // employee with one turnover, so the head of each list is the right one.
    auto *ums = static_cast<l_xml2_el_personal_ums *>(
        static_cast<l_xml2_el_personal *>(filter.list()->personal_list->v)->ums_list->v);
    if (r.betrag) {
      EXPECT_TRUE(ok) << r.name << ": " << got;
      EXPECT_EQ(s_DataImpFilter(ums->betrag), r.betrag) << r.name;
    } else {
      EXPECT_EQ(got,
                "<li>der Stundensatz für die Lohnart 200 konnte nicht ermittelt werden "
                "(Personalnummer 0001)</li>")
          << r.name;
    }
    EXPECT_EQ(s_DataImpFilter(ums->zuschlag), r.zuschlag) << r.name;
    // The row's company ends with the loop body, so kesa is given the fixture's company again
    // before that.
    kesa.setCurrentFirma(company.firma());
  }
}

TEST_F(FilterBase, TurnoversAreMarkedAndNumberedOn) {
  auto *first = static_cast<l_xml2_el_personal_ums *>(company.employees()[0]->ums_list->v);
  // The existing turnover has number 7, so imported ones must go on from 8.
  ke_fixture_set(&first->seqnr, "7");
  ke_fixture_set(&company.employees()[0]->u_gen, "4");
  writePeriod();
  const std::string bytes = "U;1;100;5,5;;;;\nU;1;200;;2;;;\nT;1;20;30;\n";
  // With the automatic average the record with hours only needs no rate. Its amount therefore
  // stays empty in the file.
  ke_fixture_set(&firmaLa("200")->fl_auto_schnitt, "on");
  int imported = 0;
  ASSERT_EQ(process(bytes, &imported), 0);
  // Only the two U records count; the T record changes the employee but is no turnover.
  EXPECT_EQ(imported, 2);
  ASSERT_EQ(process(bytes), 0);
  l_xml2_el_personal *p = stored(1);
  ASSERT_NE(p, nullptr) << st.text();
  // The second import adds to the first: numbers 8 and 9 are followed by 10 and 11. The entry that
  // was there before comes first and keeps its empty mark.
  EXPECT_EQ(umsText(p), "200/7/50.00// 100/8/5.5//on 200/9//2/on 100/10/5.5//on 200/11//2/on");
  EXPECT_EQ(s_DataImpFilter(p->u_gen), "4");  // an empty leave column leaves it
  l_xml2_el_personal_free(p);
}

TEST_F(FilterBase, AbsenceOverlayAndRepeatedImport) {
  std::string before(31, '.');
  // A day entered by hand, which every later import has to leave in place.
  before[1] = 'x';
  ke_fixture_add_ufz(company.employees()[0], 2025, 3, before.c_str());
  // Employee 2 has only a January entry and employee 3 none, the two cases in which the import
  // must create March.
  ke_fixture_add_ufz(company.employees()[1], 2025, 1, std::string(31, '.').c_str());
  writePeriod();
  // Days 3 and 6, then a second import of days 4 only.
  ASSERT_EQ(process("FZ;1;U;3.3.2025;\nFZ;1;U;6.3.2025;\nFZ;2;U;6.3.2025;\nFZ;3;U;6.3.2025;\n"), 0);
  l_xml2_el_personal *p = stored(1);
  std::string want = before;
  want[2] = want[5] = 'u';
  EXPECT_EQ(s_DataImpFilter(month(p, 2025, 3)->days), want);
  // The days as they were before the import are kept beside the merged ones.
  EXPECT_EQ(s_DataImpFilter(month(p, 2025, 3)->days_bak_imp), before);
  l_xml2_el_personal_free(p);
  // The month is created for an employee with absence months of others and
  // for one entered in this period, who has none yet: its days are not lost.
  for (int pnr : {2, 3}) {
    p = stored(pnr);
    ASSERT_NE(month(p, 2025, 3), nullptr) << pnr;
    // Three places from index 4 are days 5 to 7, so the letter in the middle is day 6.
    EXPECT_EQ(s_DataImpFilter(month(p, 2025, 3)->days).substr(4, 3), ".u.") << pnr;
    // A month the import created gets an empty one as its copy.
    EXPECT_EQ(s_DataImpFilter(month(p, 2025, 3)->days_bak_imp), std::string(31, '.')) << pnr;
    l_xml2_el_personal_free(p);
  }

  // The second import starts again from the kept days: the letters on 3 and 6 disappear, day 2
  // keeps its x and day 4 gets the new one. The copy must not be replaced by days already
  // imported, or the first import could no longer be taken back.
  ASSERT_EQ(process("FZ;1;KG;4.3.2025;\n"), 0);
  p = stored(1);
  want = before;
  want[3] = 'f';
  EXPECT_EQ(s_DataImpFilter(month(p, 2025, 3)->days), want);
  EXPECT_EQ(s_DataImpFilter(month(p, 2025, 3)->days_bak_imp), before);
  l_xml2_el_personal_free(p);
}

namespace {
// Number of documents begun since the test set it to 0.
int g_docs = 0;
// Fails every write of the third document written: a document's first
// write is its XML declaration.
size_t failThird(const void *data, size_t size, size_t count, FILE *f) {
  // The length is checked first, as memcmp would otherwise read past a shorter piece.
  if (size * count >= 5 && std::memcmp(data, "<?xml", 5) == 0) ++g_docs;
  // Zero items written is how fwrite reports failure. From a fourth document on writing would work
  // again, so a process that went on after the error would show in employees 4 and 5.
  if (g_docs == 3) return 0;
  return fwrite(data, size, count, f);
}
}  // namespace

TEST_F(FilterBase, SaveFailingAtTheThirdEmployeeKeepsTheFirstTwo) {
  ASSERT_EQ(parse(filter, file("five.csv",
                               "U;1;100;1;;;;\nU;2;100;2;;;;\nU;3;100;3;;;;\nU;4;100;4;;;;\n"
                               "U;5;100;5;;;;\n"))[0] == '!',
            false);
  bool ok = false;
  QString m;
  ASSERT_EQ(filter.validate(ok, m), 0);
  // Counter and hook are set right before process, so that only the documents it writes are
  // counted.
  g_docs = 0;
  tev_xml2_wr_set_write_hook(failThird);
  int changed = 0, created = 0, imported = 0;
  const int rc = filter.process(changed, created, imported);
  // The hook is global. It is removed before the checks, so no later write of this or another test
  // can fail through it.
  tev_xml2_wr_set_write_hook(nullptr);
  EXPECT_EQ(rc, 1);
  EXPECT_GE(g_docs, 3);
  // The third employee is counted as changed although saving it failed.
  EXPECT_EQ(changed, 3);
  for (int pnr = 1; pnr <= 5; ++pnr) {
    l_xml2_el_personal *p = stored(pnr);
    ASSERT_NE(p, nullptr) << pnr << " " << st.text();  // every file whole
    // The amounts were imported for all five, but only files saved before the failure carry the
    // mark. Employee 3 must still have its old content, not a half-written file.
    const bool imp = umsText(p).find("/on") != std::string::npos;
    EXPECT_EQ(imp, pnr <= 2) << pnr;
    l_xml2_el_personal_free(p);
  }
  // The failure was intended; its entries must not stay on the error stack for the next test.
  tev_err_clear(wd_err_anchor());
}
