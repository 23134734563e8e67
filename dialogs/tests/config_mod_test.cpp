// The feature-module page of the settings dialog: the catalogue, the scope
// shown per module, the search field, and what it saves.

#include <string>
#include <vector>

#include <sys/stat.h>

#include <QTest>
#include <QTextBrowser>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include "ke_by_hand.h"
#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "tev_file_share.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaConfigMod.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"

namespace {

void modTestAdd(ke_xml_config *c, const char *key, const char *val,
                std::vector<const char *> fkns = {}) {
  auto *m = static_cast<ke_xml_config_module *>(ke_xml_config_module_new(nullptr, nullptr));
  m->module = tev_strdup(key);
  m->val = tev_strdup(val);
  for (const char *f : fkns) tev_xml2_el_list_append(&m->fkn_list, f ? tev_strdup(f) : nullptr);
  tev_xml2_el_list_append(&c->module_list, m);
}

struct ConfigModPage : ::testing::Test {
  void SetUp() override { ke_gui_app(); }
  void TearDown() override { tevqKesaConfigMod::setScopeEditor(nullptr); }
  QTreeWidgetItem *item(tevqKesaConfigMod &p, const char *name) {
    for (int i = 0; i < p.moduleList()->topLevelItemCount(); ++i)
      if (p.moduleList()->topLevelItem(i)->text(0) == QString::fromLatin1(name))
        return p.moduleList()->topLevelItem(i);
    return nullptr;
  }
  // Clicks the module's row as a person does, the page shown.
  static void clickRow(tevqKesaConfigMod &p, QTreeWidgetItem *row) {
    ASSERT_NE(row, nullptr);
    QTreeWidget *lv = p.moduleList();
    ASSERT_TRUE(ke_click_row(lv, lv->model()->index(lv->indexOfTopLevelItem(row), 0)));
  }
  QStringList scope(tevqKesaConfigMod &p) {
    QStringList out;
    for (int i = 0; i < p.scopeList()->topLevelItemCount(); ++i)
      out << p.scopeList()->topLevelItem(i)->text(0);
    return out;
  }
  // key -> VAL of the saved list, in order.
  std::vector<std::pair<std::string, std::string>> saved(tevqKesaConfigMod &p) {
    auto *c = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(c, kesa.config(), ke_xml_config_desc, 0);
    p.save(c);
    std::vector<std::pair<std::string, std::string>> out;
    for (xml2_list *l = c->module_list; l; l = l->next) {
      auto *m = static_cast<ke_xml_config_module *>(l->v);
      out.emplace_back(m->module, m->val ? m->val : "");
    }
    ke_xml_config_free(c);
    return out;
  }
  keFakeKesa kesa;
};

TEST_F(ConfigModPage, ScopesShownAndSaved) {
  int count = 0;
  for (const tevqKesaModRow *r = tevqKesaConfigMod::catalogue(); r->key; ++r) ++count;
  EXPECT_EQ(count, 75);
  {
    // No MODULE_LIST: every module off; nothing changed, nothing written.
    tevqKesaConfigMod p(nullptr, nullptr, &kesa);
    p.sync(kesa.config(), false);
    EXPECT_EQ(p.moduleList()->topLevelItemCount(), 75);
    EXPECT_EQ(p.moduleList()->topLevelItem(0)->text(0), QStringLiteral("A1 Antrag Entsendung / Ausnahmevereinbarung"));
    EXPECT_EQ(scope(p), QStringList({QStringLiteral("keine Firma")}));
    EXPECT_STREQ(p.entry("kost")->val, "dis");
    EXPECT_TRUE(saved(p).empty());
  }
  modTestAdd(kesa.config(), "kost", "enb");
  // Elements without a text (a hand-edited file) name no company.
  modTestAdd(kesa.config(), "url", "fkn", {"000100", nullptr, "", "000200"});
  modTestAdd(kesa.config(), "bav", "xyz");
  modTestAdd(kesa.config(), "foreign_mod", "enb");
  tevqKesaConfigMod p(nullptr, nullptr, &kesa);
  p.sync(kesa.config(), false);
  clickRow(p, item(p, "Kostenstellen"));
  EXPECT_EQ(scope(p), QStringList({QStringLiteral("alle Firmen")}));
  EXPECT_TRUE(p.editButton()->isEnabled());
  clickRow(p, item(p, "Urlaubsverwaltung"));
  EXPECT_EQ(scope(p), QStringList({QStringLiteral("000100 "), QStringLiteral("000200 ")}));
  clickRow(p, item(p, "Betriebliche Altersvorsorge (BAV)"));
  EXPECT_EQ(scope(p), QStringList({QStringLiteral("keine Firma")}));
  // Defaults leave the scopes alone.
  ke_xml_config *def = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  p.sync(def, true);
  ke_xml_config_free(def);
  // Stored entries keep their place and value; the module outside the
  // catalogue is kept.
  using modTestEntries = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(saved(p), (modTestEntries{{"kost", "enb"}, {"url", "fkn"}, {"bav", "xyz"}, {"foreign_mod", "enb"}}));
}

// In a shared data directory the page shows the company lock on for all
// companies while the configuration has no entry of it, and stores the
// administrator's "off" as an entry; the unchanged page stores nothing.
TEST_F(ConfigModPage, SharedDataDirectoryShowsTheCompanyLockOnUntilSwitchedOff) {
  KeTempDir dir;
  ASSERT_EQ(chmod(dir.str().c_str(), 02770), 0);
  ASSERT_EQ(tev_file_share_set_dir(dir.str().c_str(), nullptr), 0);
  const char *answer = "dis";
  tevqKesaConfigMod::setScopeEditor([&](QWidget *, tevqKesaIf *, const char *,
                                        const ke_xml_config_module *e, bool) {
    auto *m = static_cast<ke_xml_config_module *>(ke_xml_config_module_new(nullptr, nullptr));
    m->module = tev_strdup(e->module);
    m->val = tev_strdup(answer);
    return m;
  });
  kesa.setRoot(true);
  tevqKesaConfigMod p(nullptr, nullptr, &kesa);
  p.sync(kesa.config(), false);
  ASSERT_TRUE(ke_type_into(p.searchField(), "netzwerk"));
  EXPECT_EQ(scope(p), QStringList({QStringLiteral("alle Firmen")}));
  EXPECT_TRUE(saved(p).empty());
  ASSERT_TRUE(ke_click_button(p.editButton()));
  EXPECT_EQ(scope(p), QStringList({QStringLiteral("keine Firma")}));
  using modTestEntries = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(saved(p), (modTestEntries{{"fkn_lock", "dis"}}));
  tev_file_share_reset();
}

TEST_F(ConfigModPage, SearchAndScopeEditor) {
  struct Call {
    std::string caption, val;
    bool allOrNothing;
  };
  std::vector<Call> calls;
  const char *answer = nullptr;  // VAL of the editor's result, null: cancelled
  tevqKesaConfigMod::setScopeEditor([&](QWidget *, tevqKesaIf *, const char *caption,
                                        const ke_xml_config_module *e, bool aon) {
    calls.push_back({caption, e->val ? e->val : "", aon});
    if (!answer) return static_cast<ke_xml_config_module *>(nullptr);
    auto *m = static_cast<ke_xml_config_module *>(ke_xml_config_module_new(nullptr, nullptr));
    m->module = tev_strdup(e->module);
    m->val = tev_strdup(answer);
    return m;
  });
  kesa.setRoot(true);
  tevqKesaConfigMod p(nullptr, nullptr, &kesa);
  p.sync(kesa.config(), false);
  ASSERT_TRUE(ke_type_into(p.searchField(), "netzwerk"));
  ASSERT_NE(p.moduleList()->currentItem(), nullptr);
  EXPECT_EQ(p.moduleList()->currentItem()->text(0), QStringLiteral("Datenspeicherung auf Netzwerklaufwerk"));
  EXPECT_TRUE(p.description()->toPlainText().contains(QStringLiteral("gesamte Firma beim Öffnen gesperrt")));
  ASSERT_TRUE(ke_click_button(p.editButton()));  // cancelled
  EXPECT_STREQ(p.entry("fkn_lock")->val, "dis");
  answer = "enb";
  ASSERT_TRUE(ke_click_button(p.editButton()));
  EXPECT_STREQ(p.entry("fkn_lock")->val, "enb");
  EXPECT_EQ(scope(p), QStringList({QStringLiteral("alle Firmen")}));
  // A changed module without a stored entry gets one.
  {
    auto s = saved(p);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0], std::make_pair(std::string("fkn_lock"), std::string("enb")));
  }
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].caption, "Datenspeicherung auf Netzwerklaufwerk");
  EXPECT_TRUE(calls[0].allOrNothing);
  EXPECT_EQ(calls[1].val, "dis");
  // The current module no longer matches the search text: nothing shown.
  clickRow(p, item(p, "Kostenstellen"));
  EXPECT_TRUE(p.description()->toPlainText().isEmpty());
  EXPECT_FALSE(p.editButton()->isEnabled());
  // Protections are switched off by the built-in administrator only.
  ASSERT_TRUE(ke_type_into(p.searchField(), ""));
  kesa.setRoot(false);
  clickRow(p, item(p, "Datei-Integritätskontrolle deaktivieren"));
  EXPECT_FALSE(p.editButton()->isEnabled());
  // Nor does a double-click on the row open the editor.
  QTest::mouseDClick(p.moduleList()->viewport(), Qt::LeftButton, {},
                     p.moduleList()->visualItemRect(p.moduleList()->currentItem()).center());
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_STREQ(p.entry("dis_mac")->val, "dis");
  clickRow(p, item(p, "Kostenstellen"));
  EXPECT_TRUE(p.editButton()->isEnabled());
}

}  // namespace
