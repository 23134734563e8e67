// The module scope dialog over a data directory with the companies 100 and 200.

#include <filesystem>
#include <string>
#include <vector>

#include <QTreeWidgetItem>
#include <QTest>
#include <gtest/gtest.h>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "ke_xml_config.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaConfigMod.h"
#include "ke_window_fit.h"
#include "tevqKesaConfigModEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaSpool.h"

namespace {

// Runs the module scope dialog tevqKesaConfigModEdit against a fake installation whose data
// directory holds two companies. A test builds a configuration entry with make, opens the dialog
// on it, operates its widgets and reads the outcome from validate and syncWidgets2XML. The fixture
// owns entry and frees it in TearDown, while a module returned by syncWidgets2XML is freed by the
// test that asked for it. The last test takes the way through the module page, which opens the
// dialog as its installed editor and saves the chosen scope.
struct ModEdit : ::testing::Test {
  void SetUp() override {
    ke_gui_app();
    for (const char *f : {"000100/202501", "000200/202501"})
      std::filesystem::create_directories(std::string(kesa.spoolDir()) + "/" + f);
    // The folders are created after kesa was constructed, so the spool is synced here, before a
    // dialog reads the companies.
    kesa.spool()->sync();
  }
  void TearDown() override { ke_xml_config_module_free(entry); }
  void make(const char *val, std::vector<const char *> fkns) {
    // Overwrites entry without freeing the old one: a test that calls make twice frees the first
    // entry itself.
    entry = static_cast<ke_xml_config_module *>(ke_xml_config_module_new(nullptr, nullptr));
    entry->module = tev_strdup("url");
    entry->val = tev_strdup(val);
    // A null stays null, which gives a list element without text.
    for (const char *f : fkns) tev_xml2_el_list_append(&entry->fkn_list, f ? tev_strdup(f) : nullptr);
  }
  static std::vector<std::string> list(const ke_xml_config_module *m) {
    std::vector<std::string> out;
    // Builds a string from the raw pointer, so the list passed in must hold no null element.
    for (const xml2_list *l = m->fkn_list; l; l = l->next) out.emplace_back(static_cast<const char *>(l->v));
    return out;
  }
  ke_xml_config_module *entry = nullptr;
  keFakeKesa kesa;
};

TEST_F(ModEdit, WindowFitsItsTexts) {
  make("fkn", {"000100"});
  kesa.setOnlineHelp(true);
  for (const bool storage : {false, true}) {
    SCOPED_TRACE(storage);
    const std::string faults = ke_window_fit_both([&] {
      return std::make_unique<tevqKesaConfigModEdit>(nullptr, &kesa, "Urlaubsverwaltung", entry, storage);
    });
    EXPECT_TRUE(faults.empty()) << faults;
  }
}

TEST_F(ModEdit, CompaniesCheckedAndChosen) {
  // 000300 has vanished from the data directory.
  make("fkn", {"000100", "000300"});
  tevqKesaConfigModEdit d(nullptr, &kesa, "Urlaubsverwaltung", entry, false);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_TRUE(d.fknButton()->isChecked());
  EXPECT_TRUE(d.fknList()->isEnabled());
  // The rows come from the data directory and not from the entry, so 000300 gets none.
  ASSERT_EQ(d.fknList()->topLevelItemCount(), 2);
  EXPECT_EQ(d.fknList()->topLevelItem(0)->checkState(0), Qt::Checked);
  EXPECT_EQ(d.fknList()->topLevelItem(1)->checkState(0), Qt::Unchecked);
  d.fknList()->topLevelItem(1)->setCheckState(0, Qt::Checked);
  // validate returns true when it refuses the input and false when the dialog may be accepted.
  EXPECT_FALSE(d.validate());
  ke_xml_config_module *m = d.syncWidgets2XML();
  EXPECT_STREQ(m->module, "url");
  EXPECT_STREQ(m->val, "fkn");
  // The result is built from the checked rows: 000100 from the entry and 000200 checked above,
  // while 000300 is dropped.
  EXPECT_EQ(list(m), (std::vector<std::string>{"000100", "000200"}));
  ke_xml_config_module_free(m);
  // No company checked: refused with the message.
  for (int i = 0; i < 2; ++i) d.fknList()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
  KeScriptedAnswers answers;
  // Queued before validate, because the message is answered while that call is still running.
  answers.answer(0);
  EXPECT_TRUE(d.validate());
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("mindestens eine Firma")));
  // "enb" stores an empty list whatever is still checked.
  d.fknList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(ke_click_button(d.enabledButton()));
  EXPECT_FALSE(d.fknList()->isEnabled());
  m = d.syncWidgets2XML();
  EXPECT_STREQ(m->val, "enb");
  EXPECT_TRUE(list(m).empty());
  ke_xml_config_module_free(m);
}

// A hand-edited configuration may hold company elements without a text:
// they name no company and are dropped when the dialog is accepted.
TEST_F(ModEdit, CompanyElementsWithoutTextArePassedOver) {
  make("fkn", {nullptr, "", "000200"});
  tevqKesaConfigModEdit d(nullptr, &kesa, "Urlaubsverwaltung", entry, false);
  ASSERT_EQ(d.fknList()->topLevelItemCount(), 2);
  EXPECT_EQ(d.fknList()->topLevelItem(0)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(d.fknList()->topLevelItem(1)->checkState(0), Qt::Checked);
  ke_xml_config_module *m = d.syncWidgets2XML();
  EXPECT_EQ(list(m), (std::vector<std::string>{"000200"}));
  ke_xml_config_module_free(m);
}

TEST_F(ModEdit, AllOrNothingAndUnknownValue) {
  make("fkn", {"000200"});
  {
    tevqKesaConfigModEdit d(nullptr, &kesa, "Datenspeicherung", entry, true);
    // With the last argument true the choice by company cannot be selected, but an entry that
    // already holds "fkn" still shows it, with its list usable.
    EXPECT_FALSE(d.fknButton()->isEnabled());
    EXPECT_TRUE(d.fknButton()->isChecked());
    EXPECT_TRUE(d.fknList()->isEnabled());
  }
  // The dialog above ended with its block, so the entry it was given can go before make replaces
  // the pointer.
  ke_xml_config_module_free(entry);
  // "xyz" matches none of the dialog's options, so no button starts out checked.
  make("xyz", {});
  tevqKesaConfigModEdit d(nullptr, &kesa, nullptr, entry, false);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  KeScriptedAnswers answers;
  answers.answer(0);
  EXPECT_TRUE(d.validate());  // no option chosen: refused
  EXPECT_TRUE(ke_click_button(d.disabledButton()));
  EXPECT_FALSE(d.validate());
}

TEST_F(ModEdit, InstalledAsTheModulePagesEditor) {
  make("dis", {});
  tevqKesaConfigModEdit::install();
  KeScriptedAnswers answers;
  answers.run([](QDialog *dlg) {
    auto *d = qobject_cast<tevqKesaConfigModEdit *>(dlg);
    if (!d) return 0;
    // Cleared first, so that the result returned below can only come from the clicks.
    d->setResult(0);
    d->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_TRUE(ke_click_shown(d, QStringLiteral("für alle Firmen aktivieren")));
    EXPECT_TRUE(ke_click_shown(d, QStringLiteral("Übernehmen")));
    return d->result();
  });
  tevqKesaConfigMod page(nullptr, nullptr, &kesa);
  auto *c = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  page.sync(c, false);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  EXPECT_TRUE(ke_click_shown(&page, QStringLiteral("Ändern")));  // the first module in the list
  EXPECT_EQ(answers.pending(), 0u);
  // Saved into a second, fresh configuration, so "enb" must come from the page and not from c.
  ke_xml_config *out = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  page.save(out);
  EXPECT_STREQ(static_cast<ke_xml_config_module *>(out->module_list->v)->val, "enb");
  ke_xml_config_free(out);
  ke_xml_config_free(c);
  // The editor is set on the class and not on this page, so it would stay in place for later
  // tests.
  tevqKesaConfigMod::setScopeEditor(nullptr);
}

}  // namespace
