// Employees as an earlier version left them, without street, postal code,
// town, birth date and tax class (which that version did not ask for): a
// clerk who only looks leaves each of them and the employee window by every
// way without a word and without a write; one thing changed (the hourly
// rate) is stored, and the clerk is told what is still missing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

#include "ke_employee_fixture.h"
#include "ke_person_actions.h"
#include "ke_tempdir.h"
#include "ke_xml_personal.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaSpool.h"

namespace {

class PersEarlier : public EmployeeYearTest {
 protected:
  void SetUp() override {
    EmployeeYearTest::SetUp();
    company.addEmployee(1, "Albers", "Anna");
    company.addEmployee(2, "Berger", "Bernd");
    company.writeEarlierForm();
    writePeriod(2025, 2);
    open();
  }
  void click(int pnr) {
    ke_person_click_row(current()->listView(), row(pnr));
    QCoreApplication::processEvents();
  }
  QLineEdit *field(const char *name) const {
    auto *f = tab()->sub(tevqKesaPersTab2Impl::kStamm)->findChild<QLineEdit *>(QString::fromLatin1(name));
    EXPECT_NE(f, nullptr) << name;
    if (f) EXPECT_TRUE(ke_open_tabs_of(f)) << name;
    return f;
  }
  std::string bytes(int pnr) const { return ke_read_file(file(SPOOL_FT_PERSONAL, pnr)); }
};

TEST_F(PersEarlier, LookedAtOnlyEachEmployeeIsLeftByEveryWayWithoutAWord) {
  l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, 1));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gdat, nullptr) << "the fixture's earlier form";
  EXPECT_EQ(p->stkl, nullptr);
  EXPECT_TRUE(!p->adr || !p->adr->str);
  l_xml2_el_personal_free(p);
  const std::string one = bytes(1), two = bytes(2);
  // Another employee, back and forth, every master-data page looked at.
  for (int pnr : {1, 2, 1, 2, 1}) {
    click(pnr);
    EXPECT_EQ(win->currentPnr(), pnr);
    ASSERT_TRUE(ke_open_tabs_of(field(":le_str")));
    ASSERT_TRUE(ke_open_tabs_of(field(":le_std_stdsatz")));
  }
  EXPECT_TRUE(answers.shown().empty()) << shownTexts();
  const struct {
    const char *way;
    std::function<void()> leave;
  } ways[] = {
      {"Schließen", [this] { ASSERT_TRUE(ke_click_shown(win, QStringLiteral("Schließen"))); }},
      {"F4", [this] { ASSERT_TRUE(ke_press_key(win, Qt::Key_F4)); }},
      {"the window's close box", [this] { win->close(); }},
  };
  for (const auto &way : ways) {
    SCOPED_TRACE(way.way);
    if (!win || !win->isVisible()) open();
    click(2);
    way.leave();
    // (F4 clicks "Schließen" animated.)
    EXPECT_TRUE(QTest::qWaitFor([this] { return !win || !win->isVisible(); }, 2000));
    EXPECT_TRUE(answers.shown().empty()) << shownTexts();
  }
  EXPECT_EQ(bytes(1), one);
  EXPECT_EQ(bytes(2), two);
  EXPECT_EQ(errs.texts.size(), 0u);
}

// The hourly rate changed: a click on another employee, or "Schließen",
// stores it, and the note names what the employee still lacks.
TEST_F(PersEarlier, AChangedHourlyRateIsStoredAndWhatIsMissingNamed) {
  const char16_t missing[] =
      u"Noch nicht angegeben: \u201eGeburtsdatum\u201c, \u201eStrasse, Hausnr.\u201c, "
      u"\u201ePLZ\u201c, \u201eOrt\u201c und \u201eSteuerklasse\u201c.";
  const struct {
    const char *way;
    int pnr;
    std::function<void()> leave;
  } ways[] = {
      {"another employee", 1, [this] { click(2); }},
      {"Schließen", 2, [this] { ASSERT_TRUE(ke_click_shown(win, QStringLiteral("Schließen"))); }},
  };
  for (const auto &way : ways) {
    SCOPED_TRACE(way.way);
    const size_t before = answers.shown().size();
    if (!win || !win->isVisible()) open();
    click(way.pnr == 1 ? 2 : 1);
    click(way.pnr);
    ASSERT_TRUE(ke_type_into(field(":le_std_stdsatz"), "15,50"));
    way.leave();
    ASSERT_EQ(answers.shown().size(), before + 1) << shownTexts();
    const QString note = answers.shown().back().text;
    EXPECT_TRUE(note.contains(QStringLiteral("wurden gespeichert"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QString::fromUtf16(missing))) << note.toStdString();
    l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, way.pnr));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->std_stdsatz, "15.50");
    EXPECT_EQ(p->gdat, nullptr);
    EXPECT_EQ(p->stkl, nullptr);
    l_xml2_el_personal_free(p);
  }
  EXPECT_FALSE(win && win->isVisible());
  EXPECT_EQ(errs.texts.size(), 0u);
}

}  // namespace
