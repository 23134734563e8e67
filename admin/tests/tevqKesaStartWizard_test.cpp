// The start wizard: the choices offered by data directory and user, the
// choice handed back, Back never visible.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaSpool.h"
#include "tevqKesaStartWizard.h"
#include "tevqKesaStartWizardSelect.h"
#include "tevq_version.h"

namespace {

TEST(StartWizardTest, ChoicesDependOnSampleCompanyAndUser) {
  struct Case {
    bool sample, root;
  } cases[] = {{false, false}, {true, true}};
  ke_gui_app();
  for (const auto &c : cases) {
    keFakeKesa kesa;
    kesa.setRoot(c.root);
    if (c.sample) {
      ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(kesa.spool()->dirName(299998, 2025, 1))));
      kesa.spool()->sync();
    }
    tevqKesaStartWizard w(&kesa);
    ASSERT_TRUE(w.constructed());
    tevqKesaStartWizardSelect *p = w.selectPage();
    EXPECT_EQ(p->rb_muster->isEnabled(), c.sample);
    EXPECT_EQ(p->rb_restore->isEnabled(), c.root);
    EXPECT_TRUE(p->rb_create->isChecked());
    EXPECT_EQ(p->descLabel()->text(), QStringLiteral("Neuanlage einer Firma zur Lohnabrechnung."));
    EXPECT_TRUE(w.backButton()->isHidden());
    EXPECT_EQ(w.title(p), QStringLiteral("Willkommen bei KesaOnline %1!").arg(QString::fromLatin1(ke_version())));
  }
}

TEST(StartWizardTest, NextAcceptsWithTheChoice) {
  struct Case {
    int button;  // 0 create, 1 sample, 2 import, 3 restore
    int choice;
  } cases[] = {{0, 1}, {1, 5}, {2, 3}, {3, 4}};
  ke_gui_app();
  for (const auto &c : cases) {
    keFakeKesa kesa;
    kesa.setRoot(true);
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(kesa.spool()->dirName(299998, 2025, 1))));
    kesa.spool()->sync();
    tevqKesaStartWizard w(&kesa);
    tevqKesaStartWizardSelect *p = w.selectPage();
    tevqKesaRadioButton *rb[] = {p->rb_create, p->rb_muster, p->rb_import, p->rb_restore};
    rb[c.button]->click();
    EXPECT_FALSE(p->descLabel()->text().isEmpty());
    EXPECT_EQ(w.choice(), 0);
    QMetaObject::invokeMethod(&w, "next");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.choice(), c.choice);
  }
}

}  // namespace
