// The wand of the employee pages on the sample: the open windows are saved
// and the list of wizards offers the employee wizards.

#include <gtest/gtest.h>

#include <QDialog>
#include <QTreeWidgetItem>

#include "ke_app_env.h"
#include "ke_scripted_answers.h"
#include "tevqKesaListView.h"
#include "tevqKesaState.h"
#include "tevqKesaWizardList.h"

TEST(StateWizardList, TheWandOpensTheEmployeeWizards) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  auto s = ke_app_logged_in_state(env, ke_start_params{});
  s->setCurrent(100, 2025, 1);
  QStringList captions;
  KeScriptedAnswers answers;
  answers.run([&captions](QDialog *d) {
    if (auto *l = qobject_cast<tevqKesaWizardList *>(d))
      for (int i = 0; i < l->listView()->topLevelItemCount(); ++i)
        captions << l->listView()->topLevelItem(i)->text(0);
    return int(QDialog::Rejected);
  });
  s->showWizardList(nullptr);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaWizardList"));
  EXPECT_TRUE(captions.contains(QStringLiteral("Firmenwagen zur privaten Nutzung")));
  EXPECT_TRUE(captions.contains(QStringLiteral("Jobfahrrad zur privaten Nutzung")));
}
