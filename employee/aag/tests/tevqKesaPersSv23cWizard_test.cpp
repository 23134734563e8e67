// The section 23c wizard: step 1 of 1 on the start page with "Ende" and no
// Back, the step counter, and "Ende" closing without touching any record.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "tevqKesaPersSv23cWizard.h"
#include "tevqKesaPersSv23cWizardSt.h"

namespace {

TEST(PersSv23cWizard, StartPageStepOneOfOneAndEndCloses) {
  ke_gui_app();
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  kesa.setCurrent(100, 2025, 2);
  kesa.setCurrentFirma(company.firma());
  tevqKesaPersSv23cWizard w(&kesa);
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("SV-Assistent Einkommen n.§23C/ Schritt 1 von 1"));
  EXPECT_EQ(w.currentPage(), w.startPage());
  EXPECT_FALSE(w.backButton()->isVisible());
  EXPECT_EQ(w.finishButton()->text(), QStringLiteral("Ende"));
  EXPECT_TRUE(w.finishButton()->isEnabled());
  QStringList labels;
  for (QLabel *l : w.startPage()->findChildren<QLabel *>()) labels << l->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("<qt>Assistent Par. 23C</qt>")));

  // Back keeps the counters and shows the start page again.
  w.back();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("SV-Assistent Einkommen n.§23C/ Schritt 1 von 1"));
  EXPECT_EQ(tevqKesaPersSv23cWizard::sv23c_selection, 0);

  w.finishButton()->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(kesa.firmaSaves.empty());
}

TEST(PersSv23cWizard, StepText) {
  tevqKesaPersSv23cWizard::stepNr = 0;
  tevqKesaPersSv23cWizard::stepCount = 1;
  EXPECT_EQ(tevqKesaPersSv23cWizard::stepText(1, 0), QStringLiteral(" 1 von 1"));
  EXPECT_EQ(tevqKesaPersSv23cWizard::stepText(1, 2), QStringLiteral(" 2 von 3"));
}

}  // namespace
