// "Test" of the portal address on the data-exchange page: the result shown
// in the information dialog, the exchange's log left on the error stack;
// greyed without an address.

#include <gtest/gtest.h>

#include "ke_by_hand.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaPushButton.h"
#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "tevqKesaConfigDta.h"
#include "tevqKesaInfoDialog.h"
#include "tevqKesaLineEdit.h"
#include "tevq_err.h"

namespace {

TEST(ConfigDtaPortalTest, ResultsInTheInformationDialog) {
  ke_gui_app();
  keFakeKesa kesa;
  struct Case {
    bool ok, reachable;
    const char *title;
    size_t logLines;
  } cases[] = {
      {true, true, "Portal konnte aufgerufen werden", 0},
      {false, true, "Portal konnte nicht aufgerufen werden", 1},
      {false, false, "Verbindung nicht möglich", 2},
  };
  std::string asked;
  for (const Case &c : cases) {
    tevqKesaConfigDta::setPortalPing([&](tevqKesaIf *, const std::string &url) {
      asked = url;
      tevqKesaConfigDta::PortalPingResult r;
      r.ok = c.ok;
      r.reachable = c.reachable;
      for (size_t i = 0; i < c.logLines; ++i) r.log.push_back({-2, "curl: keine Verbindung"});
      return r;
    });
    tevqKesaConfigDta page(nullptr, nullptr, &kesa);
    ASSERT_TRUE(ke_set_checked(page.portal(), true));  // "TevPortal verwenden"
    page.portalUrl()->setVal("https://127.0.0.1:4/api");
    const int before = tevq_errCount();
    ASSERT_TRUE(ke_click_button(page.portalTest()));
    EXPECT_EQ(asked, "https://127.0.0.1:4/api");
    auto infos = page.findChildren<tevqKesaInfoDialog *>();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0]->objectName(), QString::fromLatin1(c.title)) << c.title;
    EXPECT_EQ(infos[0]->failure(), !c.ok);
    EXPECT_EQ(tevq_errCount() - before, c.logLines ? int(c.logLines) + 1 : 0) << c.title;
  }
  // Without an address there is nothing to ping: "Test" is greyed.
  tevqKesaConfigDta page(nullptr, nullptr, &kesa);
  ASSERT_TRUE(ke_set_checked(page.portal(), true));
  page.portalUrl()->setVal("");
  EXPECT_FALSE(page.portalTest()->isEnabled());
  tevqKesaConfigDta::setPortalPing(nullptr);
}

}  // namespace
