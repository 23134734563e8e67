// The main-window interface as windows use it, through the fake of the tests.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cstring>
#include <filesystem>
#include <string>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"

// Drives keFakeKesa through the tevqKesaIf interface that windows use and through the fake's own
// setters. A test puts the fake into a state, such as a period, a right or a result code, then
// reads it back by a getter or a Qt signal. Each test that needs a fake builds its own, so no
// state passes from one to the next. The tests that wait for a signal call ke_gui_app() first.
TEST(tevqKesaIf, NavChangedCarriesTheSelectionNumber) {
  ke_gui_app();
  keFakeKesa kesa;
  tevqKesaIf *kif = &kesa;
  tevqKesaEventNav got;
  // The lambda has no context object, so it runs inside the emit call and got is filled before the
  // checks below.
  QObject::connect(kif, &tevqKesaIf::navChanged, [&](const tevqKesaEventNav &e) { got = e; });
  kif->emitNavChangedAw(42, -1, 3);
  EXPECT_STREQ(got.aw, "42");
  EXPECT_EQ(got.pnr, -1);
  EXPECT_EQ(got.mo, 3);
  EXPECT_EQ(got.taker, nullptr);
}

TEST(tevqKesaIf, ModulesFollowTheConfigurationUnlessTheTestSetsThem) {
  keFakeKesa kesa;
  kesa.setCurrent(4711, 2025, 5);
  EXPECT_FALSE(kesa.isModuleActivate("a1"));
  ke_xml_config_module_enable(kesa.config(), 4711, "a1");
  EXPECT_TRUE(kesa.isModuleActivate("a1"));
  EXPECT_TRUE(kesa.isModuleActivate("a1", 4711));
  EXPECT_FALSE(kesa.isModuleActivate("a1", 815));
  // A value set by the test wins over the configuration, where a1 is still enabled for 4711.
  kesa.setModule("a1", false);
  EXPECT_FALSE(kesa.isModuleActivate("a1"));
  kesa.clearModule("a1");
  kesa.setModule("develop", true);
  EXPECT_TRUE(kesa.isModuleActivate("a1"));
  EXPECT_TRUE(kesa.isModuleActivate("develop", 815));
}

TEST(tevqKesaIf, RightsReadOnlyAndRunMode) {
  keFakeKesa kesa;
  tevqKesaIf *kif = &kesa;
  EXPECT_TRUE(kif->isPermitted(TEVQ_KESA_PERM_LV, 1));
  kesa.setPermitted(TEVQ_KESA_PERM_LV, false);
  EXPECT_FALSE(kif->isPermitted(TEVQ_KESA_PERM_LV, 1));
  EXPECT_TRUE(kif->isPermitted(TEVQ_KESA_PERM_RUN));
  EXPECT_FALSE(kif->isReadOnly());
  kesa.setReadOnly(true);
  EXPECT_TRUE(kif->isReadOnly());
  kesa.setRunMode(TEVQ_KESA_RUN_P);
  EXPECT_EQ(kif->runMode(), TEVQ_KESA_RUN_P);
}

TEST(tevqKesaIf, WrConfigNotifiesOnlyWhenAskedAndOnlyOnSuccess) {
  ke_gui_app();
  keFakeKesa kesa;
  QSignalSpy spy(&kesa, &tevqKesaIf::configChanged);
  EXPECT_EQ(kesa.wrConfig(false), 0);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(kesa.wrConfig(true), 0);
  EXPECT_EQ(spy.count(), 1);
  // A failed write hands back its code and stays silent: the count remains 1 although this third
  // call asks for the signal.
  kesa.setWrConfigResult(1);
  EXPECT_EQ(kesa.wrConfig(true), 1);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(kesa.wrConfigCalls, 3);
}

TEST(tevqKesaIf, DataDirectoryAndWindowPositions) {
  keFakeKesa kesa;
  kesa.setCurrent(12, 2024, 11);
  EXPECT_TRUE(std::filesystem::is_directory(std::string(kesa.datHome()) + "/etc"));
  // Number 12 is padded to six digits, and year and month are joined without a separator: 12,
  // 2024, 11 gives 000012/202411.
  EXPECT_EQ(std::string(kesa.currentZrDir()), std::string(kesa.spoolDir()) + "/000012/202411");
  kesa.log()->fileLoaded((std::string(kesa.datHome()) + "/etc/config10.xml").c_str());
  ASSERT_FALSE(kesa.log()->lines().empty());
  EXPECT_NE(kesa.log()->lines().back().find("etc/config10.xml"), std::string::npos);

  QRect r;
  EXPECT_FALSE(kesa.getWinPos("pers", &r));
  kesa.saveWinPos("pers", QPoint(10, 20), QSize(300, 200));
  ASSERT_TRUE(kesa.getWinPos("pers", &r));
  EXPECT_EQ(r, QRect(10, 20, 300, 200));
}

TEST(tevqKesaIf, ModInfoFromTheDataLayerReachesTheWindows) {
  ke_gui_app();
  keFakeKesa kesa;
  tevqKesaSpoolOwner *owner = &kesa;
  int kind = -1;
  QObject::connect(&kesa, &tevqKesaIf::modInfo,
                   [&](tevq_kesa_mod_info info, const QWidget *, void *) { kind = info; });
  owner->emitModInfo(TEVQ_KESA_MOD_INFO_FIRMA_LIST);
  EXPECT_EQ(kind, 7);
}

TEST(tevqKesaEventNav, LongSelectionTextIsCut) {
  std::string longText(600, '7');
  // The 600 characters must exceed the aw buffer for this check to mean anything; one byte stays
  // reserved for the closing zero.
  tevqKesaEventNav e(longText.c_str(), 0, -1);
  EXPECT_EQ(std::strlen(e.aw), sizeof e.aw - 1);
}
