// The absence calendar page over the fake main window with the compiled-in
// constants: range entry of holidays against python3-holidays (weekends and
// exactly the public holidays skipped), the half day, the range's refusals,
// date completion, write-back (no entry without absence, days outside the
// employment written ".", the stored list replaced), the day counts and
// where they go, the dates notice of another employee, unknown day codes and
// the read-only states.

#include <gtest/gtest.h>

#include <QTimer>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ke_person_actions.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_ufz_xgen.h"
#include "tev_xml2_desc.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersUfz.h"
#include "tevqKesaPersUfzCalDay.h"
#include "tevqKesaPersUfzMonth.h"
#include "tevqKesaPushButton.h"

namespace {

using namespace tevqKesaPersUfzMonth;

class UfzPage : public ::testing::Test {
 protected:
  UfzPage() {
    ke_gui_app();
    firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
    ke_xml_set_text(&firma->werktage, ".....  ");
    ke_xml_set_text(&firma->bula, "Nordrhein-Westfalen");
    kesa.setCurrentFirma(firma);
    setPeriod(2025, 3);
    pu.pnr = 1;
    pu.type = 0;
    pu.p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    ke_xml_set_text(&pu.p->pnr, "1");
    ke_xml_set_text(&pu.p->edat, "01.01.2020");
    QObject::connect(&kesa, &tevqKesaIf::modInfo,
                     [this](tevq_kesa_mod_info k, const QWidget *, void *data) {
                       if (k == TEVQ_KESA_MOD_INFO_UFZ_TAGE)
                         reports.push_back(*static_cast<pers_ufz_tage *>(data));
                     });
  }
  ~UfzPage() override {
    kesa.setCurrentFirma(nullptr);
    kesa.setCurrentConst(nullptr);
    l_xml2_el_firma_free(firma);
    l_xml2_el_personal_free(pu.p);
  }
  void setPeriod(int year, int mo) {
    kesa.setCurrentConst(nullptr);
    constants.reset(mx_const_init(year, nullptr, 0));
    kesa.setCurrent(100, year, mo);
    kesa.setCurrentConst(constants.get());
  }
  void addUfz(const char *year, const char *mo, const std::string &days) {
    auto *u = static_cast<l_xml2_el_personal_ufz *>(l_xml2_el_personal_ufz_new(nullptr, nullptr));
    ke_xml_set_text(&u->year, year);
    ke_xml_set_text(&u->mo, mo);
    ke_xml_set_text(&u->days, days.c_str());
    tev_xml2_el_list_append(&pu.p->ufz_list, u);
  }
  void fill(tevqKesaPersUfz &page) {
    bool err = false;
    page.syncXML2Widgets(&pu, err);
    ASSERT_FALSE(err);
    ASSERT_TRUE(ke_to_front(&page));
  }
  // Chooses the status whose short name is name ("" for the empty type).
  static void choose(tevqKesaPersUfz &page, const char *name) {
    QComboBox *box = page.statusBox();
    const QString want = QString::fromLatin1(name);
    for (int i = 0; i < box->count(); ++i) {
      const QString t = box->itemText(i);
      if (t.mid(t.indexOf(QLatin1Char(' ')) + 1) == want) {
        ke_choose_in_combo(box, i);
        return;
      }
    }
    ADD_FAILURE() << name;
  }
  static void range(tevqKesaPersUfz &page, const char *von, const char *bis, const char *name) {
    ke_type_into(page.vonField(), QString::fromLatin1(von));
    ke_type_into(page.bisField(), QString::fromLatin1(bis));
    choose(page, name);
    ke_click_button(page.setButton());
  }
  static std::string days(xml2_list *list, int year, int mo) {
    const l_xml2_el_personal_ufz *u = find(list, year, mo);
    return u && u->days ? u->days : "";
  }
  std::string shownTexts() const {
    std::string all;
    for (const auto &s : answers.shown()) all += s.text.toLatin1().toStdString() + "\n";
    return all;
  }
  // The cell of a day of the shown month.
  static tevqKesaPersUfzCalDay *dayCell(tevqKesaPersUfz &page, int day) {
    for (int i = 0; i < 42; ++i)
      if (page.cell(i)->day() == day && !(i < 7 && day > 7) && !(i > 27 && day < 15))
        return page.cell(i);
    return nullptr;
  }

  // Clicks the day's cell and, in the menu that pops up, the status text.
  static void pickStatus(tevqKesaPersUfz &page, int day, const QString &text) {
    tevqKesaPersUfzCalDay *cell = dayCell(page, day);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->isVisible());
    auto picked = std::make_shared<bool>(false);
    QTimer::singleShot(0, [picked, text] {
      auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction *a : menu->actions())
        if (a->text() == text && a->isEnabled()) {
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
          *picked = true;
          return;
        }
      menu->close();
    });
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_TRUE(*picked) << text.toStdString();
  }

  keFakeKesa kesa;
  KeScriptedAnswers answers;
  KeErrMessages errs{ke_gui_app()};
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{nullptr, mx_const_free};
  l_xml2_el_firma *firma;
  pers_userdata pu{};
  std::vector<pers_ufz_tage> reports;
};

// The public holidays python3-holidays knows for a state, as "yyyy-mm-dd".
std::set<std::string> peerHolidays(const char *prov) {
  std::string cmd = std::string("/usr/bin/python3 -c \"import holidays\nfor y in (2024, 2025):\n"
                                "  for d in holidays.DE(years=y, prov='") +
                    prov + "'): print(d)\"";
  std::set<std::string> out;
  FILE *f = popen(cmd.c_str(), "r");
  if (!f) return out;
  char line[64];
  while (std::fgets(line, sizeof line, f)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    out.insert(s);
  }
  pclose(f);
  return out;
}

TEST_F(UfzPage, HolidayRangeSkipsWeekendsAndExactlyThePeersHolidays) {
  setPeriod(2024, 1);
  const struct {
    const char *bula, *prov;
  } states[] = {{"Nordrhein-Westfalen", "NW"}, {"Berlin-West", "BE"}, {"Sachsen", "SN"}};
  for (const auto &st : states) {
    const std::set<std::string> hol = peerHolidays(st.prov);
    ASSERT_GE(hol.size(), 18u) << "python3-holidays missing?";
    ke_xml_set_text(&firma->bula, st.bula);
    tevqKesaPersUfz page(nullptr, &kesa);
    fill(page);
    range(page, "01.01.2024", "31.12.2025", "Urlaub");
    EXPECT_EQ(page.shownMonth(), 1);
    EXPECT_EQ(page.shownYear(), 2024);
    for (QDate m(2024, 1, 1); m.year() <= 2025; m = m.addMonths(1)) {
      std::string want(31, '.');
      for (int d = 1; d <= m.daysInMonth(); ++d) {
        const QDate day(m.year(), m.month(), d);
        const std::string iso = day.toString(Qt::ISODate).toStdString();
        if (day.dayOfWeek() <= 5 && !hol.count(iso)) want[d - 1] = 'u';
      }
      EXPECT_EQ(days(page.workingList(), m.year(), m.month()), want)
          << st.prov << " " << m.month() << "." << m.year();
    }
  }
}

// The calendar of 12/2025 paged on to 01/2026, a year this version holds no
// holidays for: New Year's Day is no holiday there (no other year's table
// stands in) and the month's title says so ("Januar 2026 – keine Feiertage
// hinterlegt", its tool tip names the year); back in 2025 Christmas is.
TEST_F(UfzPage, AYearWithoutHolidaysShowsNoneAndSaysSo) {
  setPeriod(2025, 12);
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  const struct {
    QAbstractButton *press;  // null: as the page opens
    int year, mo, day;       // a day that is a public holiday in NRW
    bool marked;
  } rows[] = {{nullptr, 2025, 12, 25, true},
              {page.nextButton(), 2026, 1, 1, false},
              {page.nextButton(), 2026, 2, 0, false},
              {page.prevButton(), 2026, 1, 6, false},
              {page.prevButton(), 2025, 12, 26, true}};
  for (const auto &r : rows) {
    SCOPED_TRACE(std::to_string(r.mo) + "." + std::to_string(r.year));
    if (r.press) ASSERT_TRUE(ke_click_button(r.press));
    ASSERT_EQ(page.shownYear(), r.year);
    ASSERT_EQ(page.shownMonth(), r.mo);
    int holidays = 0;
    for (int i = 0; i < 42; ++i)
      if (page.cell(i)->day() && (page.cell(i)->flags() & kHoliday) &&
          !(page.cell(i)->flags() & kOutside))
        ++holidays;
    if (r.day) {
      tevqKesaPersUfzCalDay *cell = dayCell(page, r.day);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ((cell->flags() & kHoliday) != 0, r.marked);
      EXPECT_EQ(holidays > 0, r.marked);
    } else {
      EXPECT_EQ(holidays, 0);
    }
    const QString note = QStringLiteral(u"%1 \u2013 keine Feiertage hinterlegt").arg(r.year);
    EXPECT_EQ(page.monthTitle()->text().endsWith(note), !r.marked)
        << page.monthTitle()->text().toStdString();
    EXPECT_EQ(page.monthTitle()->toolTip().contains(
                  QStringLiteral(u"enth\u00e4lt f\u00fcr 2026 keine Feiertage")),
              !r.marked);
  }
  EXPECT_TRUE(errs.texts.empty());
}

TEST_F(UfzPage, HalfDayFillsEveryDayAndFieldsReturnEmpty) {
  setPeriod(2024, 12);
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  range(page, "24.12.2024", "02.01.2025", "1/2 Urlaub");
  EXPECT_EQ(days(page.workingList(), 2024, 12), std::string(23, '.') + "UUUUUUUU");
  EXPECT_EQ(days(page.workingList(), 2025, 1), "UU" + std::string(29, '.'));
  EXPECT_TRUE(page.vonField()->text().isEmpty());
  EXPECT_TRUE(page.bisField()->text().isEmpty());
  EXPECT_EQ(page.statusBox()->currentIndex(), 0);
  // A later year with a lower month than the period stays clickable.
  ke_click_button(page.nextButton());
  EXPECT_EQ(page.shownMonth(), 1);
  EXPECT_EQ(dayCell(page, 2)->flags() & kReadOnly, 0);
}

// The status chosen at the start, the days without absence, reads with its
// meaning as every other status does ("00" alone before), and entered over
// a range it takes the absence off those days.
TEST_F(UfzPage, TheDaysWithoutAbsenceReadWithTheirMeaning) {
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  EXPECT_EQ(page.statusBox()->currentText(), QStringLiteral("00 keine Fehlzeit"));
  for (int i = 0; i < page.statusBox()->count(); ++i) {
    const QString t = page.statusBox()->itemText(i);
    EXPECT_GT(t.indexOf(QLatin1Char(' ')), 0) << t.toStdString() << " without its meaning";
  }
  range(page, "03.03.2025", "05.03.2025", "Urlaub");
  ASSERT_EQ(days(page.workingList(), 2025, 3), "..uuu" + std::string(26, '.'));
  range(page, "04.03.2025", "04.03.2025", "keine Fehlzeit");
  EXPECT_EQ(days(page.workingList(), 2025, 3), "..u.u" + std::string(26, '.'));
}

TEST_F(UfzPage, RangeRefusalsLatestDateAndReversedDates) {
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  range(page, "01.03.2027", "02.03.2027", "Urlaub");
  EXPECT_NE(shownTexts().find("Eintragungen von Fehlzeiten nur bis 03.2027 möglich"),
            std::string::npos);
  EXPECT_EQ(page.workingList(), nullptr);
  range(page, "01.03.2027", "01.03.2027", "Urlaub");
  EXPECT_EQ(days(page.workingList(), 2027, 3), "u" + std::string(30, '.'));
  range(page, "10.03.2025", "09.03.2025", "Urlaub");
  EXPECT_NE(shownTexts().find("Datum von ist grösser als Datum bis"), std::string::npos);
  EXPECT_EQ(find(page.workingList(), 2025, 3), nullptr);
  // A status with a three-digit key and a start before the period.
  range(page, "03.03.2025", "04.03.2025", "Kinderpflege bezahlte Freistellung");
  EXPECT_EQ(days(page.workingList(), 2025, 3), "..HH" + std::string(27, '.'));
  range(page, "27.02.2025", "04.03.2025", "Urlaub");
  EXPECT_EQ(days(page.workingList(), 2025, 3), "..HH" + std::string(27, '.'));
}

TEST_F(UfzPage, TypedDayIsCompletedToThePeriod) {
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  for (const char *typed : {"5", "5."}) {
    ke_type_into(page.vonField(), QString::fromLatin1(typed));
    ke_person_type(QString(), Qt::Key_Tab);  // leaving the field completes it
    EXPECT_EQ(page.vonField()->text(), QStringLiteral("05.03.2025")) << typed;
  }
  ke_type_into(page.bisField(), QStringLiteral("32"));
  ke_person_type(QString(), Qt::Key_Tab);
  EXPECT_EQ(page.bisField()->text(), QStringLiteral("32"));
}

TEST_F(UfzPage, WriteBackKeepsOnlyMonthsWithAbsenceAndTheEmployment) {
  ke_xml_set_text(&pu.p->edat, "03.03.2025");
  addUfz("2025", "3", "uuuu" + std::string(27, '.'));
  addUfz("2025", "4", std::string(31, '.'));
  addUfz("2025", "5", "..v");  // shorter than a month
  addUfz("2025", "6", "..v" + std::string(28, '.'));
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  EXPECT_EQ(dayCell(page, 1)->flags() & kOutside, kOutside);
  EXPECT_EQ(dayCell(page, 3)->status()->id, MX_CONST_UFZ_ID_U);
  // Months only looked at keep their stored text, whatever its form.
  for (int i = 0; i < 4; ++i) ke_click_button(page.nextButton());
  for (int i = 0; i < 4; ++i) ke_click_button(page.prevButton());
  // The record comes seeded with the stored list; the page's list replaces it.
  bool err = false;
  page.syncWidgets2XML(&pu, err);
  ASSERT_FALSE(err);
  EXPECT_EQ(tev_xml2_el_list_count(pu.p->ufz_list), 4);
  EXPECT_EQ(days(pu.p->ufz_list, 2025, 3), "uuuu" + std::string(27, '.'));
  EXPECT_EQ(days(pu.p->ufz_list, 2025, 4), std::string(31, '.'));
  EXPECT_EQ(days(pu.p->ufz_list, 2025, 5), "..v");
  // A month changed on the calendar is written in full: the days outside
  // the employment "."; a month changed to no absence goes.
  pickStatus(page, 10, QStringLiteral("Krank mit Entgeltfortzahlung"));
  for (int i = 0; i < 2; ++i) {  // two months on, with the page's button
    ASSERT_TRUE(page.nextButton()->isEnabled());
    QTest::mouseClick(page.nextButton(), Qt::LeftButton);
  }
  pickStatus(page, 3, QStringLiteral("--- Eintrag löschen ---"));
  page.syncWidgets2XML(&pu, err);
  ASSERT_FALSE(err);
  EXPECT_EQ(tev_xml2_el_list_count(pu.p->ufz_list), 3);
  EXPECT_EQ(days(pu.p->ufz_list, 2025, 3), "..uu" + std::string(5, '.') + "v" + std::string(21, '.'));
  EXPECT_EQ(days(pu.p->ufz_list, 2025, 4), std::string(31, '.'));
  EXPECT_EQ(find(pu.p->ufz_list, 2025, 5), nullptr);
  EXPECT_EQ(days(pu.p->ufz_list, 2025, 6), "..v" + std::string(28, '.'));
}

TEST_F(UfzPage, MenuChoiceReachesTheListAtWriteBack) {
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  pickStatus(page, 10, QStringLiteral("Krank mit Entgeltfortzahlung"));
  EXPECT_EQ(page.workingList(), nullptr);  // not yet
  EXPECT_DOUBLE_EQ(page.lastTage().lfz_tage, 1.0);
  l_xml2_el_personal_ufz *u = nullptr;
  ASSERT_EQ(page.getMoUfz(3, 2025, &u, true), 0);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(std::string(u->days), std::string(9, '.') + "v" + std::string(21, '.'));
  l_xml2_el_personal_ufz_free(u);
  EXPECT_EQ(page.statusMenu()->actions().first()->text(), QStringLiteral("--- Eintrag löschen ---"));
}

TEST_F(UfzPage, DayCountsGoOutOnlyForTheRecordMonth) {
  ke_xml_set_text(&pu.p->edat, nullptr);
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  ASSERT_EQ(reports.size(), 1u);
  const pers_ufz_tage &none = reports.back();
  EXPECT_EQ(none.st_tage, -1);
  EXPECT_EQ(none.sv_tage, -1);
  EXPECT_EQ(none.sv_tage3 + none.kal_tage + none.besch_tage + none.fz_tage, 0);
  EXPECT_EQ(none.url_tage + none.lfz_tage, 0.0);
  // Counts not known read as a dash, no holiday as 0.
  EXPECT_EQ(page.stLabel()->text(), QStringLiteral("\u2013"));
  EXPECT_EQ(page.urlaubLabel()->text(), QStringLiteral("0"));
  ke_xml_set_text(&pu.p->edat, "01.01.2020");
  addUfz("2025", "3", std::string(3, '.') + "uuU" + std::string(25, '.'));
  fill(page);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports.back().kal_tage, 31);
  EXPECT_DOUBLE_EQ(reports.back().url_tage, 2.5);
  EXPECT_EQ(page.urlaubLabel()->text(), QStringLiteral("2,5"));  // half days in German
  EXPECT_EQ(page.svLabel()->text(), QStringLiteral("30"));
  ke_click_button(page.nextButton());
  ke_click_button(page.prevButton());
  ke_click_button(page.prevButton());
  EXPECT_EQ(reports.size(), 3u);  // only the way back to March reported
}

TEST_F(UfzPage, DayCountsLookBackAcrossTheYearEnd) {
  // Unpaid leave from December on: January's days of it no longer count
  // once the interruption runs past a month.
  pu.type = 1;
  pu.month = 1;
  addUfz("2025", "1", std::string(10, 'o') + std::string(21, '.'));
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  EXPECT_EQ(page.lastTage().sv_tage, 30);
  addUfz("2024", "12", std::string(31, 'o'));
  fill(page);
  EXPECT_EQ(page.lastTage().sv_tage, 21);  // 31 days less the 10 of the interruption
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().sv_tage, 21);
}

TEST_F(UfzPage, DatesOfAnotherEmployeeLeaveTheCalendarAlone) {
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  QWidget elsewhere;
  tevq_kesa_mod_info_dates d{2, "15.03.2025", ""};
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_DATES, &elsewhere, &d);
  EXPECT_EQ(dayCell(page, 3)->flags() & kOutside, 0);
  d.pnr = 1;
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_DATES, &elsewhere, &d);
  EXPECT_EQ(dayCell(page, 3)->flags() & kOutside, kOutside);
  EXPECT_EQ(dayCell(page, 17)->flags() & kOutside, 0);
}

TEST_F(UfzPage, UnknownCodeIsMarkedKeptAndReportedOnce) {
  addUfz("2025", "3", "....X" + std::string(26, '.'));
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  EXPECT_EQ(dayCell(page, 5)->unknownCode(), 'X');
  const size_t shown = errs.texts.size() + answers.shown().size();
  EXPECT_GT(shown, 0u);
  ke_click_button(page.nextButton());
  ke_click_button(page.prevButton());
  EXPECT_EQ(errs.texts.size() + answers.shown().size(), shown);
  bool err = false;
  page.syncWidgets2XML(&pu, err);
  EXPECT_EQ(days(pu.p->ufz_list, 2025, 3), "....X" + std::string(26, '.'));
}

TEST_F(UfzPage, RecalculationAndDeletedRecords) {
  pu.type = 1;
  pu.month = 1;
  tevqKesaPersUfz page(nullptr, &kesa);
  fill(page);
  EXPECT_EQ(page.shownMonth(), 1);
  EXPECT_FALSE(page.prevButton()->isEnabled());
  EXPECT_FALSE(page.nextButton()->isEnabled());
  EXPECT_TRUE(page.vonField()->isEnabled());
  EXPECT_TRUE(page.setButton()->isEnabled());
  EXPECT_EQ(dayCell(page, 6)->flags() & kReadOnly, 0);  // a past month of a recalculation
  pu.type = 0;
  ke_xml_set_text(&pu.p->is_del, "1");
  fill(page);
  EXPECT_EQ(dayCell(page, 6)->flags() & kReadOnly, kReadOnly);
  EXPECT_FALSE(ke_can_change(page.vonField()));
}

}  // namespace
