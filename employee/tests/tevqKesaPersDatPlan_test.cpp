// The entry/exit date wizard's planners and executor on a company folder of
// the periods 01 to 08/2025, written with the program's own writers:
// employee 3 since 2020, 4 since 2020 with an exit 31.12.2025 on record, 2
// since 01.03.2025, 1 since 01.05.2025 and 5 new in 08/2025.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaPersDatPerform.h"
#include "tevqKesaPersDatPlan.h"
#include "tevqKesaPersDatView.h"
#include "tevqKesaSpool.h"

namespace {

using Act = tevqKesaPersDatAction;
// One company number for the fixture company, the current period, the save and parse calls and the
// folder names. They have to agree, since the tests write through one of them and look the files
// up through another.
constexpr int kFknDat = 300;

// The data directory with counted saves and refused deletions.
class DatTestView : public tevqKesaPersDatSpoolView {
 public:
  using tevqKesaPersDatSpoolView::tevqKesaPersDatSpoolView;
  // Writes nothing: the call is counted and reported as done with 0, so a test can tell how often
  // the executor asked for the employee window to be saved.
  int saveWindow(tev_el_estack *) override {
    ++saves;
    return 0;
  }
  // Paths listed in refused fail with EACCES and their file stays on disk; all others go to the
  // real removal, so the tests can check the folder itself afterwards.
  int removeFile(const std::string &path) override {
    if (refused.count(path)) return EACCES;
    return tevqKesaPersDatSpoolView::removeFile(path);
  }
  int saves = 0;
  // Compared as whole strings, so an entry must be spelled the way the executor builds the path;
  // the tests take it from file().
  std::set<std::string> refused;
};

class DatWizardPlan : public ::testing::Test {
 protected:
  // Employees are added between the writes on purpose. Each write stores those added so far, so an
  // employee's first main file lies in the period of joining: employee 1 has files from 05/2025 on
  // and none for 03 or 04. The planners' choice between CR_NACH_MO and CR_NEU_MO depends on this,
  // so the order of these lines must stay.
  void SetUp() override {
    ke_gui_app();
    // The current period is 08/2025, which makes 07/2025 the previous period whose main files hold
    // the former dates.
    kesa.setCurrent(kFknDat, 2025, 8);
    company.addEmployee(3, "Alt", "Anton");
    l_xml2_el_personal *four = company.addEmployee(4, "Befristet", "Berta");
    // Set before the first write, so the exit date is in employee 4's file of each period, the
    // previous one included.
    ke_xml_set_text(&four->adat, "31.12.2025");
    write(1, 2);
    ke_xml_set_text(&company.addEmployee(2, "Mai", "Maria")->edat, "01.03.2025");
    write(3, 4);
    ke_xml_set_text(&company.addEmployee(1, "Neu", "Nina")->edat, "01.05.2025");
    write(5, 7);
    ke_xml_set_text(&company.addEmployee(5, "Jetzt", "Jan")->edat, "01.08.2025");
    write(8, 8);
    ASSERT_EQ(kesa.spool()->sync(), 0);
  }
  // The application's error stack is no member of this fixture, so entries left on it by one test
  // are cleared here before the next one starts.
  void TearDown() override { tev_err_clear(ke_gui_app()->estack()); }

  // Both ends are included: write(8, 8) writes one period. The function returns void because
  // ASSERT_EQ needs that; a failed period ends the loop.
  void write(int from, int to) {
    for (int mo = from; mo <= to; ++mo)
      ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, mo, st), 0) << st.text();
  }
  // The record returned still belongs to the fixture company and must not be freed or changed by
  // the caller; null if no employee has this number.
  const l_xml2_el_personal *employee(int pnr) const {
    for (const l_xml2_el_personal *p : company.employees())
      if (std::atoi(p->pnr) == pnr) return p;
    return nullptr;
  }
  // The folder is that of the current period, whatever month and year are given. These two belong
  // to the file name only, so a file for 11/2024 lies in the folder of 08/2025. The main file is
  // asked for with 0 and 0.
  std::string file(int kind, int pnr, int mo = 0, int year = 0) const {
    return tevqKesaSpool::fileName(kind, pnr, mo, year, kesa.currentZrDir());
  }
  // A recalculation file of the current folder copied from the employee.
  void recalc(int pnr, int kind, int mo, int year, bool byWizard, const char *adat = nullptr) {
    // A copy of its own, so that the mark and the exit date set below reach this one file and not
    // the company's record, from which later periods are written.
    auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(p, employee(pnr), l_xml2_el_personal_desc, 0);
    // The mark by which the planner knows its own earlier files; without it a file counts as the
    // user's and is not planned for removal.
    if (byWizard) ke_xml_set_text(&p->cr_by_dat_wizard, "1");
    if (adat) ke_xml_set_text(&p->adat, adat);
    const char *doc = kind == SPOOL_FT_PERSONAL_NACH ? KE_PERSONAL_NACH_TYPE : KE_PERSONAL_NEU_TYPE;
    EXPECT_EQ(savePersonalXML(p, file(kind, pnr, mo, year).c_str(), kFknDat, doc, st), 0)
        << st.text();
    l_xml2_el_personal_free(p);
  }
  // Returns null if the file cannot be parsed; otherwise the caller owns the record and frees it
  // with l_xml2_el_personal_free.
  l_xml2_el_personal *stored(const std::string &path) {
    ke_xml_personal *doc = personalParse(path.c_str(), kFknDat, st);
    if (!doc) return nullptr;
    l_xml2_el_personal *p = doc->personal;
    // Taken out of the document first, so that freeing the document leaves the employee to the
    // caller.
    doc->personal = nullptr;
    ke_xml_personal_free(doc);
    return p;
  }
  // Gives "-" both for an empty field and for a file that cannot be read. A test expecting "-"
  // should therefore read a second, filled field of the same file as well.
  std::string text(const std::string &path, char *l_xml2_el_personal::*field) {
    l_xml2_el_personal *p = stored(path);
    std::string v = p && p->*field ? p->*field : "-";
    l_xml2_el_personal_free(p);
    return v;
  }

  // The position in the table is the numeric value of the type, so the names must follow the order
  // of the action's enumeration. There is no range check: a new type needs its entry here.
  static std::string name(int type) {
    static const char *const names[] = {"INS_EDAT",  "MOD_EDAT",   "MOD_ADAT",
                                        "DEL_ADAT",  "INS_ADAT",   "CR_NEU_MO",
                                        "CR_NACH_MO", "DEL_NEU_NACH_MO", "NOP"};
    return names[type];
  }
  // "rc:" and the list, each entry "NAME date" or "NAME MM/YYYY", joined by "|";
  // a stop adds its message.
  std::string plan(tevqKesaPersDatPlan &pl, const char *e, const char *a, bool mx2) {
    const int rc = mx2 ? pl.generateToDoMx2(e, a, st) : pl.generateToDo(e, a, st);
    std::string s = std::to_string(rc) + ":";
    if (mx2) {
      // Months of periods that do not exist stay as NOP items; they show nothing.
      const char *sep = "";
      for (int i = 0; i < pl.modifyList().count(); ++i) {
        const tevqKesaPersDatModify *m = pl.modifyList().at(i);
        if (m->type() == Act::NOP) continue;
        // The separator is set after the first entry shown and not by index, so skipped NOP items
        // leave no stray "|" behind.
        s += sep + name(m->type()) + " " + m->dateText().toStdString();
        sep = "|";
      }
    } else {
      for (size_t i = 0; i < pl.toDo().size(); ++i) {
        const tevqKesaPersDatToDo &t = pl.toDo()[i];
        char mo[16];
        std::snprintf(mo, sizeof mo, "%02d/%d", t.month, t.year);
        // Date actions carry their date as text, month actions only month and year: CR_NACH_MO
        // with 3 and 2025 becomes "CR_NACH_MO 03/2025". The calendar planner shows the same month
        // as its first day, "01.03.2025".
        s += (i ? "|" : "") + name(t.type) + " " + (Act::isDate(t.type) ? t.date : std::string(mo));
      }
    }
    for (const auto &m : pl.messages()) s += " !" + m.text;
    return s;
  }
  // Former dates come first (ep, ap), then the wanted ones (e, a). A new plan object is made per
  // call, so no case sees the list or messages of the one before.
  std::string plan(int pnr, const char *ep, const char *ap, const char *e, const char *a,
                   bool mx2 = false, bool ro = false) {
    tevqKesaPersDatPlan pl(&view, pnr, ro);
    if (pl.setDatOrig(ep, ap, st) != 0) return "setDatOrig: " + st.text();
    return plan(pl, e, a, mx2);
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{kFknDat, "Datum GmbH"};
  KeFixtureStack st;
  // Declared after kesa, whose address it takes: members are built in this order and destroyed in
  // reverse, so the view does not outlive it.
  DatTestView view{&kesa};
};

// ep and ap are the former entry and exit date, e and a the wanted ones, with "" for no date. mx2
// selects the calendar planner.
struct DatPlanCase {
  const char *what;
  int pnr;
  const char *ep, *ap, *e, *a;
  bool mx2;
  const char *expected;  // Latin-1, as the messages are
};

TEST_F(DatWizardPlan, PlannersTable) {
  // No expected month lies beyond 07/2025, the period before the current one. An exit on 31.07.
  // leaves 07/2025 as it was, one on 30.07. has it recalculated. Return code 2 stands for a
  // refusal with its message, and the list may still hold the date action then, as for 15.06.2024.
  const DatPlanCase cases[] = {
      {"entry 01.05 -> 01.03", 1, "01.05.2025", "", "01.03.2025", "", false,
       "0:MOD_EDAT 01.03.2025|CR_NACH_MO 03/2025|CR_NACH_MO 04/2025|CR_NEU_MO 05/2025"},
      {"entry 01.03 -> 01.05", 2, "01.03.2025", "", "01.05.2025", "", false,
       "0:MOD_EDAT 01.05.2025|CR_NEU_MO 03/2025|CR_NEU_MO 04/2025|CR_NEU_MO 05/2025|"
       "CR_NEU_MO 06/2025|CR_NEU_MO 07/2025"},
      {"exit on the last day of M-1", 3, "01.01.2020", "", "01.01.2020", "31.07.2025", false,
       "0:INS_ADAT 31.07.2025"},
      {"exit a day earlier", 3, "01.01.2020", "", "01.01.2020", "30.07.2025", false,
       "0:INS_ADAT 30.07.2025|CR_NEU_MO 07/2025"},
      {"exit 15.06. of a past year", 3, "01.01.2020", "", "01.01.2020", "15.06.2024", false,
       "2:INS_ADAT 15.06.2024 !Ein Austrittsdatum im alten Jahr ist nur zum 31.12. möglich. In "
       "anderen Fällen müssen Sie Storno/Neurechnung über einen 13. Lauf durchführen um eine "
       "korrekte Abrechnung zu erhalten."},
      {"exit 31.12. of a past year", 3, "01.01.2020", "", "01.01.2020", "31.12.2024", false,
       "0:INS_ADAT 31.12.2024|CR_NEU_MO 01/2025|CR_NEU_MO 02/2025|CR_NEU_MO 03/2025|"
       "CR_NEU_MO 04/2025|CR_NEU_MO 05/2025|CR_NEU_MO 06/2025|CR_NEU_MO 07/2025"},
      {"exit before entry", 1, "01.05.2025", "", "01.05.2025", "30.04.2025", false,
       "2: !Das Austrittsdatum muss später oder gleich dem Eintrittsdatum sein."},
      {"exit on the entry day", 1, "01.05.2025", "", "01.05.2025", "01.05.2025", false,
       "0:INS_ADAT 01.05.2025|CR_NEU_MO 05/2025|CR_NEU_MO 06/2025|CR_NEU_MO 07/2025"},
      {"nothing changed", 3, "01.01.2020", "", "01.01.2020", "", false, "0:"},
      {"entry from a past year into this one", 3, "01.01.2020", "", "01.02.2025", "", false,
       "2: !Das Eintrittsdatum darf nicht aus einem abgelaufenem Jahr (2020) in das laufende Jahr "
       "geändert werden. Die Abrechnung muss in diesem Fall unter einer neuen Personalnummer "
       "erfolgen."},
      {"new employee without entry date", 5, "", "", "01.08.2025", "", false,
       "0:INS_EDAT 01.08.2025"},
      {"calendar: entry earlier, exit in June", 1, "01.05.2025", "", "01.03.2025", "15.06.2025",
       true,
       "0:MOD_EDAT 01.03.2025|CR_NACH_MO 01.03.2025|CR_NACH_MO 01.04.2025|CR_NEU_MO 01.05.2025|"
       "CR_NEU_MO 01.06.2025|INS_ADAT 15.06.2025|DEL_NEU_NACH_MO 01.07.2025"},
      {"calendar: page without entry date", 5, "", "", "01.08.2025", "", true,
       "0:INS_EDAT 01.08.2025 !Das Eintrittsdatum und/oder das Austrittsdatum konnte nicht "
       "ermittelt werden"},
      {"calendar: exit before entry", 1, "01.05.2025", "", "01.05.2025", "30.04.2025", true,
       "2: !Das Austrittsdatum muss später oder gleich dem Eintrittsdatum sein."},
      {"calendar: nothing changed", 3, "01.01.2020", "", "01.01.2020", "", true, "0:"},
  };
  for (const DatPlanCase &c : cases)
    EXPECT_EQ(plan(c.pnr, c.ep, c.ap, c.e, c.a, c.mx2), c.expected) << c.what;
}

TEST_F(DatWizardPlan, EarlierWizardFilesAreRemovedUnderTheirOwnYear) {
  recalc(4, SPOOL_FT_PERSONAL_NEU, 3, 2025, true);
  recalc(4, SPOOL_FT_PERSONAL_NEU, 4, 2025, false);  // the user's own: stays
  recalc(4, SPOOL_FT_PERSONAL_NEU, 6, 2025, true);   // planned again: no removal
  // Its year differs from that of the folder: the removal has to name 11/2024 and not 11/2025.
  recalc(4, SPOOL_FT_PERSONAL_NACH, 11, 2024, true);
  recalc(3, SPOOL_FT_PERSONAL_NEU, 2, 2025, true);  // another employee
  tevqKesaPersDatPlan pl(&view, 4, false);
  ASSERT_EQ(pl.setDatOrig("01.01.2020", "31.12.2025", st), 0) << st.text();
  // The employee already has an exit date, so the action is MOD_ADAT and not INS_ADAT. Months 06
  // and 07 are planned anew, which is why the wizard's own file for 06/2025 does not turn up among
  // the removals.
  EXPECT_EQ(plan(pl, "01.01.2020", "30.06.2025", false),
            "0:MOD_ADAT 30.06.2025|CR_NEU_MO 06/2025|CR_NEU_MO 07/2025|"
            "DEL_NEU_NACH_MO 03/2025|DEL_NEU_NACH_MO 11/2024");
  EXPECT_EQ(pl.toDoText(false).toLatin1().toStdString(),
            "<qt>Folgende Änderungen werden durchgeführt:<ul>"
            "<li>Austrittsdatum auf '30.06.2025' ändern</li>"
            "<li>Neurechnung Monat/Jahr '06/2025' anlegen</li>"
            "<li>Neurechnung Monat/Jahr '07/2025' anlegen</li>"
            "<li>Neu/Nachberechnung Monat/Jahr '03/2025' löschen</li>"
            "<li>Neu/Nachberechnung Monat/Jahr '11/2024' löschen</li></ul></qt>");
}

TEST_F(DatWizardPlan, ReadOnlyEntryDateKeepsTheFormerDate) {
  // A correction record shows 01.04.2025 while the previous period holds 01.05.2025.
  for (bool mx2 : {false, true}) {
    // The last argument makes the entry date read-only. Without it, the difference between 01.04.
    // here and 01.05. in the previous period would be open to planning as a change.
    tevqKesaPersDatPlan pl(&view, 1, true);
    ASSERT_EQ(pl.setDatOrig("01.04.2025", "", st), 0);
    EXPECT_EQ(plan(pl, "01.04.2025", "", mx2), "0:") << mx2;
    EXPECT_EQ(pl.toDoText(mx2).toLatin1().toStdString(), "<qt>keine Änderungen notwendig</qt>");
  }
  // The exit date is planned as usual.
  EXPECT_EQ(plan(1, "01.04.2025", "", "01.04.2025", "31.07.2025", false, true),
            "0:INS_ADAT 31.07.2025");
}

TEST_F(DatWizardPlan, FormerDatesAndTexts) {
  tevqKesaPersDatPlan pl(&view, 5, false);
  // A null exit date is accepted like an empty one. Employee 5 was added just before 08/2025 was
  // written and has no file in 07/2025, hence newInPeriod().
  ASSERT_EQ(pl.setDatOrig("01.08.2025", nullptr, st), 0);
  EXPECT_TRUE(pl.newInPeriod());
  tevqKesaPersDatPlan old(&view, 4, false);
  ASSERT_EQ(old.setDatOrig("01.01.2020", "31.12.2025", st), 0);
  EXPECT_FALSE(old.newInPeriod());
  EXPECT_EQ(old.formerAdat().value_or("-"), "31.12.2025");  // the previous file has an exit
  // An unreadable previous main file fails the construction.
  std::ofstream(kesa.spool()->dirName(kFknDat, 2025, 7) + std::string("/0000030000p.xml"))
      << "kaputt";
  tevqKesaPersDatPlan broken(&view, 3, false);
  // The constructor has no return value; its failure shows as the 1 returned by setDatOrig().
  EXPECT_EQ(broken.setDatOrig("01.01.2020", "", st), 1);
  // Month texts are zero-padded.
  EXPECT_EQ(Act::text(Act::CR_NACH_MO, QDate(), 3, 2024).toStdString(),
            "<li>Nachberechnung Monat/Jahr '03/2024' anlegen</li>");
}

// A 13th run of 2025, with the Decembers of 2023 and 2024 in the company.
TEST_F(DatWizardPlan, ThirteenthRunAndEarlierYears) {
  for (int year : {2023, 2024})
    ASSERT_EQ(company.writePeriod(*kesa.spool(), year, 12, st), 0) << st.text();
  // Continues the year for all five employees up to period 13, then the folder is synchronised and
  // the current period moved on, in this order.
  write(9, 13);
  ASSERT_EQ(kesa.spool()->sync(), 0);
  kesa.setCurrent(kFknDat, 2025, 13);
  EXPECT_EQ(plan(3, "01.01.2020", "", "01.01.2020", "30.11.2025"),
            "0:INS_ADAT 30.11.2025|CR_NEU_MO 11/2025|CR_NEU_MO 12/2025");
  // December's last day is the last day before the 13th run, so nothing is recalculated, just as
  // with 31.07. seen from 08/2025.
  EXPECT_EQ(plan(3, "01.01.2020", "", "01.01.2020", "31.12.2025"), "0:INS_ADAT 31.12.2025");
  const std::string all = plan(3, "01.01.2020", "", "01.01.2020", "31.12.2024");
  // Only the two ends of the long list are compared: the first 42 characters reach into the second
  // month entry, the last 18 are exactly one entry. It ends with 12/2025, so the 13th run itself
  // is not planned.
  EXPECT_EQ(all.substr(0, 42), "0:INS_ADAT 31.12.2024|CR_NEU_MO 01/2025|CR") << all;
  EXPECT_EQ(all.substr(all.size() - 18), "|CR_NEU_MO 12/2025") << all;
  EXPECT_EQ(plan(3, "01.01.2020", "", "01.01.2020", "30.11.2025", true),
            "0:INS_ADAT 30.11.2025|DEL_NEU_NACH_MO 01.12.2025");
}

TEST(DatWizardModifyList, SortKeepsEqualDatesAndUndatedItems) {
  tevqKesaPersDatModifyList l;
  l.add(Act::MOD_EDAT, QDate(2025, 3, 1));
  l.add(Act::INS_ADAT, QDate(2025, 6, 15));
  l.add(Act::DEL_ADAT, QDate());
  l.add(Act::CR_NACH_MO, QDate(2025, 3, 1));
  l.add(Act::CR_NEU_MO, QDate(2025, 2, 1));
  l.add(Act::CR_NEU_MO, QDate(2025, 7, 1));
  l.sort();
  std::string s;
  for (int i = 0; i < l.count(); ++i)
    s += std::to_string(l.at(i)->type()) + "@" + l.at(i)->dateText().toStdString() + " ";
  EXPECT_EQ(s, "5@01.02.2025 1@01.03.2025 4@15.06.2025 3@ 6@01.03.2025 5@01.07.2025 ");
  EXPECT_TRUE(l.hasActions());
  tevqKesaPersDatModifyList nops;
  nops.add(Act::NOP, QDate(2025, 1, 1));
  EXPECT_FALSE(nops.hasActions());
}

// --- carrying out --------------------------------------------------------------------

class DatWizardPerform : public DatWizardPlan {
 protected:
  void SetUp() override {
    DatWizardPlan::SetUp();
    // The exit date 31.12.2025 is in these files only; the company's employee 3 has none. That
    // tells a file left alone from one patched or written again from the employee. Employee 2's
    // file below serves as the control.
    recalc(3, SPOOL_FT_PERSONAL_NEU, 5, 2025, false, "31.12.2025");
    recalc(3, SPOOL_FT_PERSONAL_NACH, 3, 2025, false, "31.12.2025");
    std::filesystem::copy_file(file(SPOOL_FT_PERSONAL_NEU, 3, 5, 2025),
                               file(SPOOL_FT_PERSONAL_BASE, 3, 5, 2025));
    recalc(2, SPOOL_FT_PERSONAL_NEU, 5, 2025, false, "31.12.2025");
  }
  // Runs the executor for employee 3. The two callbacks take the place of the page's date fields
  // and add up over several runs of a test, while done is replaced by each run.
  int run(const std::vector<tevqKesaPersDatToDo> &todo, bool *created) {
    tevqKesaPersDatPerform p(
        &view, 3, [this](const char *d) { edats.push_back(d); },
        [this](const char *d) { adats.push_back(d); });
    const int rc = p.performToDo(todo, created, st);
    done = p.done();
    return rc;
  }
  std::vector<std::string> edats, adats;
  std::vector<QString> done;
};

TEST_F(DatWizardPerform, DatesReachThePageAndEveryRecalculationFileOfTheEmployee) {
  bool created = true;
  ASSERT_EQ(run({{Act::MOD_EDAT, 0, 0, "01.02.2020"}, {Act::MOD_ADAT, 0, 0, "30.09.2025"}},
                &created),
            0)
      << st.text();
  // Started as true, so this also shows that the executor resets the flag when it creates no
  // month.
  EXPECT_FALSE(created);
  EXPECT_EQ(view.saves, 0);
  EXPECT_EQ(edats, std::vector<std::string>{"01.02.2020"});
  EXPECT_EQ(adats, std::vector<std::string>{"30.09.2025"});
  for (const std::string &f : {file(SPOOL_FT_PERSONAL_NEU, 3, 5, 2025),
                               file(SPOOL_FT_PERSONAL_NACH, 3, 3, 2025),
                               file(SPOOL_FT_PERSONAL_BASE, 3, 5, 2025)}) {
    EXPECT_EQ(text(f, &l_xml2_el_personal::edat), "01.02.2020") << f;
    EXPECT_EQ(text(f, &l_xml2_el_personal::adat), "30.09.2025") << f;
  }
  // Another employee's file and the employee's main file stay as they were.
  EXPECT_EQ(text(file(SPOOL_FT_PERSONAL_NEU, 2, 5, 2025), &l_xml2_el_personal::adat),
            "31.12.2025");
  EXPECT_EQ(text(file(SPOOL_FT_PERSONAL, 3), &l_xml2_el_personal::edat), "01.01.2020");

  // Deleting the exit date removes it from those files.
  ASSERT_EQ(run({{Act::DEL_ADAT, 0, 0, ""}}, &created), 0) << st.text();
  // The list still holds the date of the first run; the deletion reached the page as an empty
  // text.
  EXPECT_EQ(adats, (std::vector<std::string>{"30.09.2025", ""}));
  EXPECT_EQ(text(file(SPOOL_FT_PERSONAL_NACH, 3, 3, 2025), &l_xml2_el_personal::adat), "-");
  // Proves that the "-" above means an empty exit date and not an unreadable file.
  EXPECT_EQ(text(file(SPOOL_FT_PERSONAL_NACH, 3, 3, 2025), &l_xml2_el_personal::edat),
            "01.02.2020");
}

TEST_F(DatWizardPerform, MonthsAreCreatedOrMarkedAfterOneSave) {
  bool created = false;
  // 05/2025 exists from SetUp, 04 and 06 do not, so the list covers marking as well as creating
  // both kinds of file.
  ASSERT_EQ(run({{Act::CR_NEU_MO, 5, 2025, ""},
                 {Act::CR_NEU_MO, 4, 2025, ""},
                 {Act::CR_NACH_MO, 6, 2025, ""}},
                &created),
            0)
      << st.text();
  EXPECT_TRUE(created);
  EXPECT_EQ(view.saves, 1);
  // The existing month is only marked: its own exit date stays.
  EXPECT_EQ(text(file(SPOOL_FT_PERSONAL_NEU, 3, 5, 2025), &l_xml2_el_personal::cr_by_dat_wizard),
            "1");
  EXPECT_EQ(text(file(SPOOL_FT_PERSONAL_NEU, 3, 5, 2025), &l_xml2_el_personal::adat),
            "31.12.2025");
  EXPECT_EQ(text(file(SPOOL_FT_PERSONAL_NEU, 3, 4, 2025), &l_xml2_el_personal::cr_by_dat_wizard),
            "1");
  // A newly created CR_NEU_MO month gets its base file along with the recalculation file.
  EXPECT_TRUE(std::filesystem::exists(file(SPOOL_FT_PERSONAL_BASE, 3, 4, 2025)));
  EXPECT_EQ(text(file(SPOOL_FT_PERSONAL_NACH, 3, 6, 2025), &l_xml2_el_personal::cr_by_dat_wizard),
            "1");
  EXPECT_EQ(done.size(), 3u);
}

TEST_F(DatWizardPerform, RemovalOfMissingAndRefusedFiles) {
  bool created = false;
  // Nothing exists for 09/2024: a removal that finds no file counts as done and does not stop the
  // next item.
  ASSERT_EQ(run({{Act::DEL_NEU_NACH_MO, 9, 2024, ""}, {Act::DEL_NEU_NACH_MO, 3, 2025, ""}},
                &created),
            0)
      << st.text();
  EXPECT_FALSE(std::filesystem::exists(file(SPOOL_FT_PERSONAL_NACH, 3, 3, 2025)));

  const std::string locked = file(SPOOL_FT_PERSONAL_BASE, 3, 5, 2025);
  view.refused.insert(locked);
  EXPECT_EQ(run({{Act::MOD_EDAT, 0, 0, "01.02.2020"}, {Act::DEL_NEU_NACH_MO, 5, 2025, ""}},
                &created),
            1);
  const std::string msg = st.text();
  EXPECT_NE(msg.find(locked), std::string::npos) << msg;
  // The user must learn what took effect before the stop. The entry date counts as carried out
  // here, although the recalculation files still hold the old one, as checked below.
  EXPECT_NE(msg.find("bereits durchgeführt: Eintrittsdatum auf '01.02.2020' ändern"),
            std::string::npos)
      << msg;
  EXPECT_TRUE(std::filesystem::exists(locked));
  // The dates were not patched after the failure.
  EXPECT_EQ(text(locked, &l_xml2_el_personal::edat), "01.01.2020");
}

TEST_F(DatWizardPerform, UnreadableRecalculationFileFailsTheRunWithItsName) {
  const std::string bad = file(SPOOL_FT_PERSONAL_NACH, 3, 2, 2025);
  // Closed at the end of the statement, so the executor finds the broken text when it looks for
  // files to take the exit date.
  std::ofstream(bad) << "kein XML";
  bool created = false;
  EXPECT_EQ(run({{Act::INS_ADAT, 0, 0, "31.10.2025"}}, &created), 1);
  EXPECT_NE(st.text().find(bad), std::string::npos) << st.text();
  // A type outside the enumeration is an error that names its number and is not skipped silently.
  EXPECT_EQ(run({{99, 0, 0, ""}}, &created), 1);
  EXPECT_NE(st.text().find("unsupported type 99"), std::string::npos);
}

}  // namespace
