// The monthly wage page in the employee window: a turnover typed and the
// window closed at once is in the employee file.

#include <gtest/gtest.h>

#include <string>

#include "ke_employee_fixture.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersLg.h"
#include "tevqKesaPersLgLv.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubMo.h"
#include "tevqKesaSpool.h"

namespace {

using PersLgWindow = EmployeeWindowTest;

TEST_F(PersLgWindow, TurnoverTypedAndWindowClosedAtOnceIsInTheFile) {
  company.addEmployee(1, "Albers", "Anna");
  writePeriod(2025, 2);
  kesa.setCurrentFirma(company.firma());
  open();
  selectItem(row(1));
  auto *mo = static_cast<tevqKesaPersTab2SubMo *>(tab()->sub(tevqKesaPersTab2Impl::kMo));
  ASSERT_NE(mo, nullptr);
  tevqKesaPersLg *lg = mo->lgPage();
  lg->on_pb_new();
  // The texts are only set: no leave handler and no syncLe2Lv() call follows, so the close itself
  // has to carry them from the entry fields into the record.
  lg->laField()->setText(QStringLiteral("100"));
  lg->betragField()->setText(QStringLiteral("12.34"));
  EXPECT_TRUE(win->close());
  l_xml2_el_personal *after = stored(file(SPOOL_FT_PERSONAL, 1));
  ASSERT_NE(after, nullptr) << st.text();
  std::string turnovers;
  for (xml2_list *l = after->ums_list; l; l = l->next) {
    auto *u = static_cast<l_xml2_el_personal_ums *>(l->v);
    // The amount can be null, and appending a null char pointer to a std::string is undefined, so
    // a turnover without one reads as "200=".
    turnovers += std::string(u->la) + "=" + (u->betrag ? u->betrag : "") + " ";
  }
  // The 200 turnover is not typed here, so this also checks that saving the new one keeps it; 100
  // comes first although it was entered last.
  EXPECT_EQ(turnovers, "100=12.34 200=50.00 ");
  l_xml2_el_personal_free(after);
  // The close must go through without a single dialog.
  EXPECT_EQ(answers.shown().size(), 0u);
  kesa.setCurrentFirma(nullptr);
}

}  // namespace
