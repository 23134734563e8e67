// The monthly-data pages in the employee window: a turnover typed and the
// window closed at once is in the employee file; the absence calendar shows
// a past month from that month's stored file, read-only, and an unreadable
// one empty and read-only.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "ke_person_actions.h"
#include "ke_employee_fixture.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "mx_const.h"
#include "mx_const_ufz_xgen.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersLg.h"
#include "tevqKesaPersLgLv.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubMo.h"
#include "tevqKesaPersUfz.h"
#include "tevqKesaPersUfzCalDay.h"
#include "tevqKesaPersUfzMonth.h"
#include "tevqKesaSpool.h"

namespace {

using PersMoWindow = EmployeeWindowTest;

// Wage type and amount are set without leaving the field or pressing a save button, so closing the
// window is the one step that can bring them into the file.
TEST_F(PersMoWindow, TurnoverTypedAndWindowClosedAtOnceIsInTheFile) {
  company.addEmployee(1, "Albers", "Anna");
  writePeriod(2025, 2);
  kesa.setCurrentFirma(company.firma());
  open();
  tevqKesaPersLg *lg = openMonthlyWages(1);
  ASSERT_NE(lg, nullptr);
  ke_click_button(lg->newButton());
  lg->laField()->setText(QStringLiteral("100"));
  lg->betragField()->setText(QStringLiteral("12.34"));
  EXPECT_TRUE(win->close());
  l_xml2_el_personal *after = stored(file(SPOOL_FT_PERSONAL, 1));
  ASSERT_NE(after, nullptr) << st.text();
  std::string turnovers;
  for (xml2_list *l = after->ums_list; l; l = l->next) {
    auto *u = static_cast<l_xml2_el_personal_ums *>(l->v);
    turnovers += std::string(u->la) + "=" + (u->betrag ? u->betrag : "") + " ";
  }
  // The test enters only wage type 100; 200=50.00 belongs to the employee's record already and has
  // to survive the save. Each entry ends in a blank, hence the one at the end.
  EXPECT_EQ(turnovers, "100=12.34 200=50.00 ");
  l_xml2_el_personal_free(after);
  EXPECT_EQ(answers.shown().size(), 0u);
  kesa.setCurrentFirma(nullptr);
}

TEST_F(PersMoWindow, PastMonthComesFromItsStoredFile) {
  l_xml2_el_personal *a = company.addEmployee(1, "Albers", "Anna");
  // Four leading characters and 27 dots make one character for each of January's 31 days.
  const std::string dots(27, '.');
  ke_fixture_add_ufz(a, 2025, 1, ("..uu" + dots).c_str());
  writePeriod(2025, 1);
  // January's file is already written with "u" on days 3 and 4. Changing the record to "v" now
  // gives February's file a different January, so the letter shown tells which file the calendar
  // read.
  ke_fixture_set(&static_cast<l_xml2_el_personal_ufz *>(a->ufz_list->v)->days, ("..vv" + dots).c_str());
  writePeriod(2025, 2);
  // The window works with a plain pointer to these constants, so it is deleted and the pointer
  // reset at the end, before this owner frees them.
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants(mx_const_init(2025, nullptr, 0),
                                                            mx_const_free);
  kesa.setCurrentConst(constants.get());
  open();
  selectItem(row(1));
  auto *mo = static_cast<tevqKesaPersTab2SubMo *>(tab()->sub(tevqKesaPersTab2Impl::kMo));
  tevqKesaPersUfz *ufz = mo->ufzPage();
  ke_person_bring_to_front(ufz);
  ke_click_button(ufz->prevButton());
  ASSERT_EQ(ufz->shownMonth(), 1);
  tevqKesaPersUfzCalDay *day3 = ufz->cell(3);  // January 2025 starts on a Wednesday
  ASSERT_EQ(day3->day(), 2);
  // Cells count from 0 on Monday: Wednesday the 1st is cell 2, the 2nd is cell 3, and cell 4 is
  // the 3rd, the first marked day.
  day3 = ufz->cell(4);
  ASSERT_NE(day3->status(), nullptr);
  EXPECT_STREQ(day3->status()->aid, "u");
  EXPECT_EQ(day3->flags() & tevqKesaPersUfzMonth::kReadOnly, tevqKesaPersUfzMonth::kReadOnly);
  EXPECT_TRUE(errs.texts.empty());
  // The stored file of January cannot be read any more.
  const std::string janDir = kesa.spool()->dirName(100, 2025, 1);
  const std::string jan = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, janDir.c_str());
  // The temporary stream closes at the end of this statement, so the broken content is on disk
  // before the calendar reads again.
  std::ofstream(jan, std::ios::trunc) << "kaputt";
  // Leaving January and coming back makes the page load the month anew.
  ke_click_button(ufz->nextButton());
  ke_click_button(ufz->prevButton());
  EXPECT_FALSE(errs.texts.empty());
  // No status at all, so the "v" of the main file does not step in for the unreadable month.
  EXPECT_EQ(ufz->cell(4)->status(), nullptr);
  EXPECT_EQ(ufz->cell(4)->flags() & tevqKesaPersUfzMonth::kReadOnly,
            tevqKesaPersUfzMonth::kReadOnly);
  // Past months of the main file are never written back.
  ASSERT_EQ(win->save(true, nullptr), 0);
  l_xml2_el_personal *after = stored(file(SPOOL_FT_PERSONAL, 1));
  ASSERT_NE(after, nullptr) << st.text();
  const l_xml2_el_personal_ufz *u = tevqKesaPersUfzMonth::find(after->ufz_list, 2025, 1);
  ASSERT_NE(u, nullptr);
  // Still "v": neither the "u" shown first nor the empty month shown last reached the main file.
  EXPECT_EQ(std::string(u->days), "..vv" + dots);
  l_xml2_el_personal_free(after);
  delete win;
  win = nullptr;
  kesa.setCurrentConst(nullptr);
}

}  // namespace
