// Row-cache bindings of the widgets against an in-memory back end.

#include <QButtonGroup>
#include <QSignalSpy>
#include <QTest>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "dbrow.h"
#include "gui_fixture.h"
#include "ke_by_hand.h"
#include "ke_scripted_answers.h"
#include "tevQButtonGroup.h"
#include "tevQCheckBox.h"
#include "tevQComboBox.h"
#include "tevQDialog.h"
#include "tevQItem.h"
#include "tevQLineEdit.h"
#include "tevQRadioButton.h"
#include "tev_mem.h"
#include "tevqDBrowTab.h"
#include "tevqDBrowWidgetCheckBox.h"
#include "tevqDBrowWidgetLined.h"
#include "tevq_err.h"

namespace {

struct Row {
  int32_t nr;
  char flag;
  char *name;
  double amount;
  int16_t kind;
};

dbrow_col c_nr{0, "NR", offsetof(Row, nr), TEV_CTYPE_INT};
dbrow_col c_flag{1, "FLAG", offsetof(Row, flag), TEV_CTYPE_CHAR};
dbrow_col c_name{2, "NAME", offsetof(Row, name), TEV_CTYPE_STRING};
dbrow_col c_amount{3, "AMOUNT", offsetof(Row, amount), TEV_CTYPE_DOUBLE};
dbrow_col c_kind{4, "KIND", offsetof(Row, kind), TEV_CTYPE_SHORT};
dbrow_col *columns[] = {&c_nr, &c_flag, &c_name, &c_amount, &c_kind, nullptr};

// The in-memory back end: lock answers come from a queue (empty: locked).
std::deque<int> lockAnswers;
int lockCalls = 0;
int deleted = 0;

const dbrow_backend memory = {
    [](dbrow_tab *) { return 0; },
    [](dbrow_tab *, const char *, const char *) { return 0; },
    [](dbrow_rowcache *r, const dbrow_col *c) { r->colflags[c->index] |= DBROW_COL_CHANGED; },
    [](dbrow_rowcache *r, const dbrow_col *c, bool null) {
      if (null)
        r->colflags[c->index] |= DBROW_COL_NULL;
      else
        r->colflags[c->index] &= static_cast<unsigned char>(~DBROW_COL_NULL);
    },
    [](dbrow_tab *, dbrow_rowcache *) {
      ++deleted;
      return 0;
    },
    [](dbrow_rowcache *) {
      ++lockCalls;
      if (lockAnswers.empty()) return 0;
      int a = lockAnswers.front();
      lockAnswers.pop_front();
      return a;
    },
};

std::string trail_dbrow(tev_el_estack *s) {
  char *j = tev_err_join(s, "|");
  std::string out = j ? j : "";
  tev_free(j);
  return out;
}

class DBrowTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    old = dbrow_set_backend(&memory);
    lockAnswers.clear();
    lockCalls = deleted = 0;
    row = Row{7, '1', tev_strdup("Meier"), 12.5, 2};
    cache.state = 0;
    cache.colflags = flags;
    cache.buffer = &row;
    dlgHolder = std::make_unique<tevQDialog>();
    tab = new tevqDBrowTab(&dlg(), "PERS", &handle, tevqDBrowTab::NotOwned | tevqDBrowTab::AutoLock);
    tab->setRow(&cache);
  }
  void TearDown() override {
    dlgHolder.reset();
    tev_free(row.name);
    dbrow_set_backend(old);
    GuiTest::TearDown();
  }
  const dbrow_backend *old = nullptr;
  dbrow_tab handle{columns, nullptr};
  Row row{};
  unsigned char flags[5] = {};
  dbrow_rowcache cache{};
  std::unique_ptr<tevQDialog> dlgHolder;
  tevQDialog &dlg() { return *dlgHolder; }
  tevqDBrowTab *tab = nullptr;  // owned by the dialog
};

TEST_F(DBrowTest, UnknownColumnLeavesTheWidgetUnbound) {
  app->setEmitErrMessage(true);
  tevQLineEdit e(&dlg(), nullptr, 4);
  e.setDBrowCol(tab, "NO_SUCH", 0);
  EXPECT_EQ(e.dbrowBinding(), nullptr);
  tevqDBrowWidgetLined binding(&e);
  EXPECT_EQ(binding.setDBrowCol(tab, "NO_SUCH", 0), 1);
  EXPECT_NE(trail_dbrow(app->estack()).find("column 'NO_SUCH' not found in 'PERS'"), std::string::npos);
  EXPECT_EQ(tab->cacheMarkChanged(&cache, "NO_SUCH"), 1);
}

TEST_F(DBrowTest, LineEditsShowAndStoreTheirColumns) {
  tevQLineEdit name(&dlg(), nullptr, 4), nr(&dlg(), nullptr, 0), amount(&dlg(), nullptr, 5);
  name.setDBrowCol(tab, "NAME", 0);
  nr.setDBrowCol(tab, "NR", 0);
  amount.setDBrowCol(tab, "AMOUNT", 0);
  ASSERT_EQ(dlg().DBrowSyncTab2Display(), 0);
  EXPECT_EQ(name.text(), QStringLiteral("Meier"));
  EXPECT_EQ(nr.text(), QStringLiteral("7"));
  // An amount reads as German and keeps its stored form.
  EXPECT_EQ(amount.text(), QStringLiteral("12,50"));
  EXPECT_EQ(amount.valLatin1(), "12.50");

  name.clear();
  nr.setText(QStringLiteral("42"));
  ASSERT_EQ(dlg().DBrowSyncDisplay2Tab(), 0);
  EXPECT_EQ(row.name, nullptr);  // cleared text frees the string
  EXPECT_TRUE(flags[c_name.index] & DBROW_COL_NULL);
  EXPECT_EQ(row.nr, 42);
  EXPECT_TRUE(flags[c_nr.index] & DBROW_COL_CHANGED);
  EXPECT_FALSE(flags[c_amount.index] & DBROW_COL_CHANGED);

  name.setText(QString::fromLatin1("M\xfcller"));
  ASSERT_EQ(dlg().DBrowSyncDisplay2Tab(), 0);
  EXPECT_STREQ(row.name, "M\xfcller");
  EXPECT_FALSE(flags[c_name.index] & DBROW_COL_NULL);

  tab->setRow(nullptr);
  EXPECT_EQ(dlg().DBrowSyncDisplay2Tab(), 1);  // no row: reported, not fatal
  tev_err_clear(app->estack());
}

TEST_F(DBrowTest, CheckBoxOnACharColumn) {
  tevQCheckBox box(&dlg());
  box.setDBrowCol(tab, "FLAG", tevqDBrowWidget::Immediate);
  ASSERT_NE(box.dbrowBinding(), nullptr);
  box.setDBrowUncheckedNull(false);
  ASSERT_EQ(tab->syncTab2Display(), 0);
  EXPECT_TRUE(box.isChecked());
  box.click();  // unchecks, written back at once
  EXPECT_EQ(row.flag, 0);
  EXPECT_FALSE(flags[c_flag.index] & DBROW_COL_NULL);
  box.click();
  EXPECT_EQ(row.flag, '1');
  box.setDBrowUncheckedNull(true);
  box.click();
  EXPECT_TRUE(flags[c_flag.index] & DBROW_COL_NULL);
  EXPECT_EQ(lockCalls, 3);
}

TEST_F(DBrowTest, RefusedLockRevertsTheClick) {
  KeScriptedAnswers answers;
  tevQCheckBox box(&dlg());
  box.setDBrowCol(tab, "FLAG", tevqDBrowWidget::Immediate);
  tab->syncTab2Display();
  ASSERT_TRUE(box.isChecked());
  QSignalSpy passed(&box, &tevQCheckBox::tevq_clicked);
  lockAnswers = {DBROW_HELD, DBROW_HELD};
  answers.press(QStringLiteral("Neuer Versuch")).press(QStringLiteral("Abbruch"));
  box.click();
  EXPECT_TRUE(box.isChecked());  // reverted
  EXPECT_EQ(passed.count(), 0);
  EXPECT_EQ(row.flag, '1');
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("(2ter Versuch)")));
  EXPECT_TRUE(answers.shown()[0].text.contains(QString::fromLatin1("für die Änderung reserviert")));

  bool refused = false;
  lockAnswers = {DBROW_CHANGED};
  EXPECT_EQ(tab->cacheLock(&cache, &refused, false), 0);
  EXPECT_TRUE(refused);
  lockAnswers = {DBROW_DELETED};
  EXPECT_EQ(tab->cacheLock(&cache, &refused, true), 0);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(answers.shown().back().text.contains(QString::fromLatin1("gelöscht - Löschung ist")));
  lockAnswers = {9};
  EXPECT_EQ(tab->cacheLock(&cache, &refused, false), 1);

  cache.state = DBROW_ROW_NO_LOCK;
  lockCalls = 0;
  box.click();
  EXPECT_EQ(lockCalls, 0);
  EXPECT_EQ(passed.count(), 1);
  tev_err_clear(app->estack());
}

TEST_F(DBrowTest, ButtonGroupNeedsAButtonForTheValue) {
  tevQButtonGroup group("Art", &dlg());
  auto *a = new tevQRadioButton("&A", &group);
  auto *b = new tevQRadioButton("&B", &group);
  a->setDBrowValue(1);
  b->setDBrowValue(2);
  group.insert(a, 0);
  group.insert(b, 1);
  group.setDBrowCol(tab, "KIND", 0);
  ASSERT_EQ(tab->syncTab2Display(), 0);
  EXPECT_TRUE(b->isChecked());
  a->setChecked(true);
  ASSERT_EQ(tab->Display2Tab(), 0);
  EXPECT_EQ(row.kind, 1);
  row.kind = 5;
  EXPECT_EQ(tab->syncTab2Display(), 1);
  std::string t = trail_dbrow(app->estack());
  EXPECT_NE(t.find("'KIND' no button for 5"), std::string::npos) << t;
  EXPECT_NE(t.find("emit syncTab2Display failure"), std::string::npos);
  tev_err_clear(app->estack());
}

TEST_F(DBrowTest, ComboBoxStoresTheItemId) {
  tevQComboBox cb(false, &dlg());
  cb.insertItem("", nullptr, 0);
  cb.insertItem("Lohn", nullptr, 1);
  cb.insertItem("Gehalt", nullptr, 2);
  cb.setDBrowCol(tab, "KIND", 0);
  ASSERT_EQ(tab->syncTab2Display(), 0);
  EXPECT_EQ(cb.currentText(), QStringLiteral("Gehalt"));
  cb.setCurrentIndex(1);
  ASSERT_EQ(tab->Display2Tab(), 0);
  EXPECT_EQ(row.kind, 1);
  cb.setCurrentIndex(0);  // the empty item stands for NULL
  ASSERT_EQ(tab->Display2Tab(), 0);
  EXPECT_TRUE(flags[c_kind.index] & DBROW_COL_NULL);
  ASSERT_EQ(tab->syncTab2Display(), 0);
  EXPECT_EQ(cb.currentIndex(), 0);
}

TEST_F(DBrowTest, DeletionLocksFirst) {
  bool refused = false;
  EXPECT_EQ(tab->del(&cache, &refused), 0);
  EXPECT_FALSE(refused);
  EXPECT_EQ(deleted, 1);
  KeScriptedAnswers answers;
  lockAnswers = {DBROW_CHANGED};
  EXPECT_EQ(tab->del(&cache, &refused), 0);
  EXPECT_TRUE(refused);
  lockAnswers = {DBROW_CHANGED};
  EXPECT_EQ(tab->del(&cache, nullptr), 1);  // refused without a flag to report it
  EXPECT_EQ(deleted, 1);
  tev_err_clear(app->estack());
}

TEST(DBrowStub, WarnsAndSucceeds) {
  dbrow_rowcache row{};
  testing::internal::CaptureStderr();
  EXPECT_EQ(dbrow_rowcache_lock(&row), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Warning: dbrow_rowcache_lock()[dbrow_win_fake#"), std::string::npos) << err;
}

}  // namespace

namespace {

TEST_F(DBrowTest, TypingIntoABoundFieldTakesTheLockFirst) {
  KeScriptedAnswers answers;
  tevQLineEdit name(&dlg(), nullptr, 4);
  name.setDBrowCol(tab, "NAME", tevqDBrowWidget::Immediate);
  ASSERT_EQ(tab->syncTab2Display(), 0);
  dlg().show();
  lockAnswers = {DBROW_HELD};
  answers.press(QStringLiteral("Abbruch"));
  QTest::keyClick(&name, Qt::Key_X);
  EXPECT_EQ(name.text(), QStringLiteral("Meier"));  // refused: nothing typed
  EXPECT_STREQ(row.name, "Meier");
  QTest::keyClick(&name, Qt::Key_End);  // no change key: no lock
  EXPECT_EQ(lockCalls, 1);
  QTest::keyClick(&name, Qt::Key_S);
  EXPECT_EQ(name.text(), QStringLiteral("Meiers"));
  EXPECT_STREQ(row.name, "Meiers");  // written through at once
  EXPECT_TRUE(flags[c_name.index] & DBROW_COL_CHANGED);
}

TEST_F(DBrowTest, RefusedLockPutsTheStoredEntryBackIntoTheComboBox) {
  KeScriptedAnswers answers;
  tevQComboBox cb(false, &dlg());
  cb.insertItem("Lohn", nullptr, 1);
  cb.insertItem("Gehalt", nullptr, 2);
  cb.setDBrowCol(tab, "KIND", tevqDBrowWidget::Immediate);
  ASSERT_EQ(tab->syncTab2Display(), 0);
  QSignalSpy chosen(&cb, qOverload<const tevQItem &>(&tevQComboBox::activated));
  lockAnswers = {DBROW_CHANGED};
  ASSERT_TRUE(ke_choose_in_combo(&cb, QStringLiteral("Lohn")));
  EXPECT_EQ(cb.currentText(), QStringLiteral("Gehalt"));
  EXPECT_EQ(chosen.count(), 0);
  EXPECT_EQ(row.kind, 2);
  ASSERT_TRUE(ke_choose_in_combo(&cb, QStringLiteral("Lohn")));
  EXPECT_EQ(chosen.count(), 1);
  EXPECT_EQ(row.kind, 1);
}

}  // namespace
