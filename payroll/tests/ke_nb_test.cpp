// Recalculation files: the months offered, the creation of a new calculation
// with its base and the service's results, a back calculation, the questions.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_nb.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_ret.h"
#include "personal_files.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"

namespace {

// Company 4711 with one employee and the periods 01 to 05/2025 on disk, of which May is the
// current one. The tests ask for recalculations from there.
class KeNbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before any dialog can be made.
    ke_gui_app();
    kesa.setCurrent(4711, 2025, 5);
    co.addEmployee(1, "Muster", "Max");
    for (int mo = 1; mo <= 5; ++mo) ASSERT_EQ(co.writePeriod(*kesa.spool(), 2025, mo, st), 0) << st.text();
    ASSERT_EQ(kesa.spool()->sync(), 0);
  }
  // Recalculation files lie in the folder of the current period, and mo and year name the month
  // that is calculated again: the file for 12/2024 is found in the folder of 05/2025.
  std::string file(int kind, int mo, int year) const {
    std::string dir = kesa.spool()->dirName(4711, 2025, 5);
    return tevqKesaSpool::fileName(kind, 1, mo, year, dir.c_str());
  }
  // LA and BETRAG of the one-off payments of a file.
  std::string payments(const std::string &path) {
    // The result follows the list's order, as in "080=123.45;200=50.00;". A file that cannot be
    // parsed gives an empty text and a recorded failure.
    ke_xml_personal *p = personalParse(path.c_str(), 4711, st);
    EXPECT_NE(p, nullptr) << st.text();
    std::string out;
    for (xml2_list *lp = p ? p->personal->ums_list : nullptr; lp; lp = lp->next) {
      auto *u = static_cast<l_xml2_el_personal_ums *>(lp->v);
      out += std::string(u->la ? u->la : "-") + "=" + (u->betrag ? u->betrag : "-") + ";";
    }
    if (p) ke_xml_personal_free(p);
    return out;
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany co{4711, "Test GmbH"};
  KeFixtureStack st;
};

std::string months(const std::vector<keNbRow> &rows) {
  std::string s;
  for (const keNbRow &r : rows) s += std::to_string(r.mo) + ":" + r.kind + ";";
  return s;
}

TEST_F(KeNbTest, NewCalculationWithBaseAndResults) {
  // The current month itself is not offered, and the latest month comes first.
  EXPECT_EQ(months(keNbMonthRows(*kesa.spool(), 4711, 1, 2025, 5, 2025, false)),
            "4:Neuberechnung;3:Neuberechnung;2:Neuberechnung;1:Neuberechnung;");

  // The service's result is built by hand. Its texts are allocated with tev_strdup because
  // ke_xml_ret_personal_mo_free releases them, and the appended auto_la goes with its parent.
  auto *ret = static_cast<ke_xml_ret_personal_mo *>(ke_xml_ret_personal_mo_new(nullptr, nullptr));
  ret->netto = tev_strdup("123.45");
  auto *auto_la =
      static_cast<ke_xml_ret_personal_mo_auto_la *>(ke_xml_ret_personal_mo_auto_la_new(nullptr, nullptr));
  auto_la->la = tev_strdup("200");
  auto_la->betrag = tev_strdup("50.00");
  tev_xml2_el_list_append(&ret->auto_la_list, auto_la);

  // The kind is fixed beforehand and no questions are wanted, so this test needs no scripted
  // answers.
  int kind = KE_NB_KIND_NEU;
  std::string created;
  ASSERT_EQ(keNbProcess(&kesa, 1, 3, 2025, &kind, false, false, false, false, ret, &created, st), 0)
      << st.text();
  ke_xml_ret_personal_mo_free(ret);
  EXPECT_EQ(created, file(SPOOL_FT_PERSONAL_NEU, 3, 2025));
  ASSERT_TRUE(std::filesystem::exists(created));
  ASSERT_TRUE(std::filesystem::exists(file(SPOOL_FT_PERSONAL_BASE, 3, 2025)));
  std::string pe = payments(created);
  // The net amount arrives as a one-off payment of wage type 080, the automatic wage type under
  // its own number.
  EXPECT_NE(pe.find("080=123.45;"), std::string::npos) << pe;
  EXPECT_NE(pe.find("200=50.00;"), std::string::npos) << pe;
  // The base has to hold the same payments as the new file, results included.
  EXPECT_EQ(payments(file(SPOOL_FT_PERSONAL_BASE, 3, 2025)), pe);
  // March is gone from the offer, since it now has its recalculation.
  EXPECT_EQ(months(keNbMonthRows(*kesa.spool(), 4711, 1, 2025, 5, 2025, false)),
            "4:Neuberechnung;2:Neuberechnung;1:Neuberechnung;");
}

TEST_F(KeNbTest, BackCalculationOfAnEarlierYear) {
  // No month of 2024 has a file yet, so all twelve are offered.
  EXPECT_EQ(keNbMonthRows(*kesa.spool(), 4711, 1, 2025, 5, 2024, true).size(), 12u);
  EXPECT_EQ(keNbMonthRows(*kesa.spool(), 4711, 1, 2025, 5, 2024, true)[0].kind,
            "Nachberechnung/Lohnsummen");
  int kind = KE_NB_KIND_NACH;
  std::string created;
  ASSERT_EQ(keNbProcess(&kesa, 1, 12, 2024, &kind, false, false, false, false, nullptr, &created, st),
            0)
      << st.text();
  EXPECT_TRUE(std::filesystem::exists(file(SPOOL_FT_PERSONAL_NACH, 12, 2024)));
  // For a month without an earlier record there is nothing to compare with, so no base is made.
  EXPECT_FALSE(std::filesystem::exists(file(SPOOL_FT_PERSONAL_BASE, 12, 2024)));
  std::vector<keNbRow> rows = keNbMonthRows(*kesa.spool(), 4711, 1, 2025, 5, 2024, true);
  EXPECT_EQ(rows.size(), 11u);
  // December is taken now, and the list starts with November.
  EXPECT_EQ(rows[0].mo, 11);
}

TEST_F(KeNbTest, QuestionsDecideTheKind) {
  KeScriptedAnswers answers;
  // No earlier file and no wage sums offered: only the back calculation is offered.
  answers.press(QStringLiteral("Nein, Abbruch"));
  int kind = 0;
  std::string created;
  // Refusing is no error: the call returns 0, sets the kind to none and leaves the path empty.
  ASSERT_EQ(keNbProcess(&kesa, 1, 6, 2024, &kind, false, false, true, false, nullptr, &created, st), 0);
  EXPECT_EQ(kind, KE_NB_KIND_NONE);
  EXPECT_TRUE(created.empty());
  EXPECT_FALSE(std::filesystem::exists(file(SPOOL_FT_PERSONAL_NACH, 6, 2024)));
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].buttons, (QStringList{QStringLiteral("Ja, anlegen"), QStringLiteral("Nein, Abbruch")}));

  // With wage sums offered the user picks them.
  answers.press(QStringLiteral("Lohnsummen"));
  // kind enters as none from the refused call, and the button pressed sets it.
  ASSERT_EQ(keNbProcess(&kesa, 1, 6, 2024, &kind, true, false, true, false, nullptr, &created, st), 0)
      << st.text();
  EXPECT_EQ(kind, KE_NB_KIND_LSUM);
  EXPECT_TRUE(std::filesystem::exists(file(SPOOL_FT_PERSONAL_LSUM, 6, 2024)));

  // A month calculated before becomes a new calculation.
  answers.press(QStringLiteral("Ja, anlegen"));
  // kind still holds the wage sums of the call before. It comes back as a new calculation, so the
  // month's existing record decides here and not the value passed in.
  ASSERT_EQ(keNbProcess(&kesa, 1, 2, 2025, &kind, true, false, true, false, nullptr, &created, st), 0)
      << st.text();
  EXPECT_EQ(kind, KE_NB_KIND_NEU);
  EXPECT_NE(answers.shown().back().text.indexOf(QStringLiteral("Neurechnung Personalnummer 0001")), -1);
}

}  // namespace
