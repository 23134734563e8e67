// What the maternity-benefit wizard saved is what the page "Erstattung AAG"
// shows when the employee window reloads the master file.

#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>
#include <string>

#include "../../tests/ke_pers_page_test.h"
#include "ke_xml_personal.h"
#include "mx_const.h"
#include "personal_files.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersErst.h"
#include "tevqKesaPersMsWizard.h"
#include "tevqKesaPersMsWizardPages.h"
#include "tevqKesaPersUfz.h"

namespace {

// Runs the maternity wizard on a written January period, saves, parses the personal file from disk
// again and hands the parsed employee to a fresh page through syncXML2Widgets. The page's fields
// are therefore checked against what reached the file, not against the wizard's own data.
class PersMsWizardErst : public KePersPageTest<tevqKesaPersErst> {
 protected:
  void SetUp() override {
    setUpEmployee(2025, 1);
    kesa.setCurrentConst(constants.get());
    kesa.setCurrentPnr(1);
  }
  void TearDown() override {
    kesa.setCurrentConst(nullptr);
    kesa.setCurrentPnr(0);
  }
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{mx_const_init(2025, nullptr, 0),
                                                            mx_const_free};
};

TEST_F(PersMsWizardErst, ReimbursementPageShowsTheSavedFigures) {
  KeFixtureStack st;
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 1, st), 0) << st.text();
  {
    tevqKesaPersMsWizard w(&kesa);
    w.show();
    w.termPage()->termField()->setText(QStringLiteral("15.08.2025"));
    for (int i = 0; i < 3; ++i) w.nextButton()->click();
    for (int i = 0; i < 3; ++i) {
      w.lenePage()->grossField(i)->setText(QStringLiteral("3000.00"));
      w.lenePage()->netField(i)->setText(QStringLiteral("1950.00"));
    }
    w.nextButton()->click();
    ASSERT_TRUE(w.finishButton()->isEnabled());
    w.finishButton()->click();
    ASSERT_EQ(w.result(), QDialog::Accepted);
  }
  const std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, kesa.currentZrDir());
  ke_xml_personal *doc = personalParse(path.c_str(), 100, st);
  ASSERT_TRUE(doc && doc->personal) << st.text();
  // The page fills itself from pu, so pu has to point at the reread employee before the sync
  // signal; p still holds the fixture's own data.
  pu.p = doc->personal;
  sub = std::make_unique<tevqKesaPersTab2Sub>(nullptr, &kesa);
  auto *ufz = new tevqKesaPersUfz(sub.get(), &kesa);
  page = new tevqKesaPersErst(sub.get(), &kesa, ufz);
  bool fail = false;
  emit sub->syncXML2Widgets(&pu, fail);
  EXPECT_FALSE(fail);
  EXPECT_TRUE(page->msgzBox()->isChecked());
  // 04.07. is 42 days before 15.08. and 10.10. is 56 days after it. The rate fits 3 * 1950 / 90 =
  // 65, less 13.
  const char *const shown[6] = {"15.08.2025", "04.07.2025", "10.10.2025",
                                "3000,00",    "1950,00",    "52,00"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(page->msgzField(i)->text().toStdString(), shown[i]) << i;
  // Deleting sub also deletes its children ufz and page. pu.p goes back to p before doc is freed,
  // or it would be left pointing into released memory.
  sub.reset();
  pu.p = p;
  ke_xml_personal_free(doc);
}

}  // namespace
