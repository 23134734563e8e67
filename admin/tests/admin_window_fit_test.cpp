// The administration windows as they open over a fresh data directory: no two
// visible widgets over each other and every caption as wide as its text, at
// the test font and at 11 pt.

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_window_fit.h"
#include "tevqKesaBackup.h"
#include "tevqKesaDevelopWikiLoad.h"
#include "tevqKesaExp.h"
#include "tevqKesaHign.h"
#include "tevqKesaImportWizard.h"
#include "tevqKesaOnlineHelp.h"
#include "tevqKesaSepaWizard.h"
#include "tevqKesaSepaWizardIban.h"
#include "tevqKesaWizardList.h"

namespace {

TEST(AdminWindowFit, WindowsFitTheirTexts) {
  ke_gui_app();
  keFakeKesa kesa;
  kesa.setRoot(true);
  kesa.setOnlineHelp(true);
  KeScriptedAnswers answers;
  const std::string faults = ke_windows_fit_both({
      {"backup", [&] { return std::make_unique<tevqKesaBackup>(&kesa); }},
      {"wiki load", [&] { return std::make_unique<tevqKesaDevelopWikiLoad>(&kesa); }},
      {"export", [&] { return std::make_unique<tevqKesaExp>(nullptr, &kesa); }},
      {"hign", [&] { return std::make_unique<tevqKesaHign>(nullptr, &kesa); }},
      {"import wizard", [&] { return std::make_unique<tevqKesaImportWizard>(&kesa); }},
      {"online help", [&] { return std::make_unique<tevqKesaOnlineHelp>(&kesa); }},
      {"sepa wizard", [&] { return std::make_unique<tevqKesaSepaWizard>(&kesa); }},
      {"sepa iban", [&] { return std::make_unique<tevqKesaSepaWizardIban>(nullptr); }},
      {"wizard list firma", [&] { return std::make_unique<tevqKesaWizardList>(nullptr, &kesa, true); }},
      {"wizard list personal", [&] { return std::make_unique<tevqKesaWizardList>(nullptr, &kesa, false); }},
  });
  EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
