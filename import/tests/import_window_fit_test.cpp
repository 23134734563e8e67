// The import windows as they open over a fresh data directory: no two visible
// widgets over each other and every caption as wide as its text, at the test
// font and at 11 pt.

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_window_fit.h"
#include "tevqKesaCpPersonal.h"
#include "tevqKesaDataImp.h"
#include "tevqKesaImportAssistent.h"
#include "tevqKesaKundeQuellmarkDorvinPnr.h"
#include "tevqKesaMvData.h"

namespace {

TEST(ImportWindowFit, WindowsFitTheirTexts) {
  ke_gui_app();
  keFakeKesa kesa;
  kesa.setRoot(true);
  kesa.setOnlineHelp(true);
  KeScriptedAnswers answers;
  const std::string faults = ke_windows_fit_both({
      {"data import", [&] { return std::make_unique<tevqKesaDataImp>(&kesa); }},
      {"import assistant", [&] { return std::make_unique<tevqKesaImportAssistent>(&kesa); }},
      {"copy employee", [&] { return std::make_unique<tevqKesaCpPersonal>(&kesa, 7, "Muster, Max", true); }},
      {"dorvin pnr", [&] { return std::make_unique<tevqKesaKundeQuellmarkDorvinPnr>(nullptr, &kesa, 7); }},
      {"move data", [&] { return std::make_unique<tevqKesaMvData>(&kesa, nullptr); }},
  });
  EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
