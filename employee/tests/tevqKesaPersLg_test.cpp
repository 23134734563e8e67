// The monthly wage page and its list: the part-month reduction and the
// totals (tables), fixed rows from the fixed page reduced by the absence
// calendar's report, turnovers written back in display order with kept and
// new numbers, the imported mark and the elements the rows do not show,
// typing taken at write-back, and the turnover checks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "globals.h"
#include "globals_company.h"
#include "ke_person_actions.h"
#include "ke_fix_fixture.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "pers_ufz_tage.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPersFixLa.h"
#include "tevqKesaPersLg.h"
#include "tevqKesaPersLgCalc.h"
#include "tevqKesaPersLgLv.h"
#include "tevqKesaPersLgLvIt.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>

#include <memory>
#include <vector>

#include "ke_heading_check.h"
#include "ke_window_fit.h"

namespace {

TEST(LgCalc, PartMonthReduction) {
  const struct {
    double amount;
    bool autoFix, byCalendar;
    tevqKesaPersLgCalc::Days days;
    bool reduced;
    double want;
  } cases[] = {
      {1000.00, true, false, {15, 31, 31, 0}, true, 499.95},
      {1000.00, true, false, {30, 31, 31, 0}, false, 0},
      {1000.00, true, false, {-1, 31, 31, 0}, false, 0},
      {1000.00, true, false, {0, 31, 31, 0}, true, 0.00},
      {1000.00, true, true, {15, 31, 20, 0}, true, 645.20},
      {1000.00, true, true, {15, 31, 25, 5}, true, 645.20},
      {1000.00, true, true, {15, 31, 31, 0}, false, 0},
      {1000.00, true, true, {15, 0, 20, 0}, false, 0},  // no report yet
      {1000.00, false, false, {15, 31, 20, 0}, false, 0},
      {1000.00, false, true, {15, 31, 20, 0}, false, 0},
  };
  for (const auto &c : cases) {
    double out = -1;
    EXPECT_EQ(tevqKesaPersLgCalc::reduce(c.amount, c.autoFix, c.byCalendar, c.days, &out),
              c.reduced)
        << c.days.sv << "/" << c.days.calendar << "/" << c.days.employed;
    if (c.reduced) EXPECT_EQ(QString::asprintf("%.2f", out), QString::asprintf("%.2f", c.want));
  }
}

TEST(LgCalc, Totals) {
  const struct {
    const char *amount, *hours, *pct;
    double want;
  } cases[] = {{"15.00", "10", "25", 37.50}, {"15.00", "10", nullptr, 150.00},
               {"99.99", nullptr, nullptr, 99.99}, {nullptr, "10", nullptr, 0.0},
               {"15.00", "", "", 15.00},           {"0.335", nullptr, nullptr, 0.34}};
  for (const auto &c : cases)
    EXPECT_DOUBLE_EQ(tevqKesaPersLgCalc::total(c.amount, c.hours, c.pct), c.want) << c.amount;
}

class LgPage : public KeFixPageTest {
 protected:
  LgPage() { lg.setFixPage(&fix); }
  void fillBoth() {
    bool err = false;
    fix.syncXML2Widgets(&pu, err);
    lg.syncXML2Widgets(&pu, err);
    ASSERT_FALSE(err);
  }
  void report(int sv3, int cal, int employed, int absence) {
    pers_ufz_tage t;
    t.st_tage = 30;
    t.sv_tage = sv3;
    t.sv_tage3 = sv3;
    t.kal_tage = cal;
    t.besch_tage = employed;
    t.fz_tage = absence;
    kesa.emitModInfo(TEVQ_KESA_MOD_INFO_UFZ_TAGE, nullptr, &t);
  }
  tevqKesaPersLgLvIt *rowOf(int kind, int la) {
    for (int i = 0; i < lg.listView()->topLevelItemCount(); ++i) {
      tevqKesaPersLgLvIt *r = lg.listView()->row(i);
      if (r->kind() == kind && r->la() == la) return r;
    }
    return nullptr;
  }
  l_xml2_el_personal_ums *addUms(const char *la, const char *seqnr, const char *std,
                                 const char *betrag, const char *zuschlag) {
    auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
    ke_xml_set_text(&u->la, la);
    ke_xml_set_text(&u->seqnr, seqnr);
    ke_xml_set_text(&u->std, std);
    ke_xml_set_text(&u->betrag, betrag);
    ke_xml_set_text(&u->zuschlag, zuschlag);
    tev_xml2_el_list_append(&pu.p->ums_list, u);
    return u;
  }
  void setFirmaFlag(const char *la, char *l_xml2_el_firma_la::*field, const char *v) {
    for (xml2_list *l = firma->la_list; l; l = l->next) {
      auto *f = static_cast<l_xml2_el_firma_la *>(l->v);
      if (ke_xml_same_text(f->la, la)) ke_xml_set_text(&(f->*field), v);
    }
  }
  // The turnovers of the record as "LA/SEQNR[/IMP][/GEN]".
  std::string written() {
    bool err = false;
    lg.syncWidgets2XML(&pu, err);
    EXPECT_FALSE(err);
    std::string s;
    for (xml2_list *l = pu.p->ums_list; l; l = l->next) {
      auto *u = static_cast<l_xml2_el_personal_ums *>(l->v);
      s += std::string(u->la) + "/" + u->seqnr + (u->betrag ? std::string("/") + u->betrag : "") +
           (u->imp ? "/imp" : "") + (u->fl_ke_gen ? "/gen" : "") + " ";
    }
    return s;
  }

  tevqKesaPersFix fix{nullptr, &kesa};
  tevqKesaPersLg lg{nullptr, &kesa};
};

TEST_F(LgPage, FixedAmountReducedByTheCalendarsReport) {
  setFirmaFlag("100", &l_xml2_el_firma_la::fl_auto_fix, "on");
  addLa2("100", "1", "1000.00", nullptr, nullptr);
  addLa2("200", "1", "0.00", nullptr, nullptr);  // no row
  addLa2("007", "1", "50.00", "01.2023", "12.2023");  // not valid in the period
  fillBoth();
  report(15, 30, 30, 0);
  tevqKesaPersLgLvIt *r = rowOf(tevqKesaPersLgLvIt::kFix, 100);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->text(2), QStringLiteral("499,95"));
  EXPECT_EQ(r->text(4), QStringLiteral("499,95"));
  ASSERT_EQ(r->childCount(), 1);
  EXPECT_EQ(r->child(0)->text(0), QStringLiteral("anteilig aus 1.000,00"));
  EXPECT_EQ(rowOf(tevqKesaPersLgLvIt::kFix, 200), nullptr);
  EXPECT_EQ(rowOf(tevqKesaPersLgLvIt::kFix, 7), nullptr);
  // The groups: Stammbezüge first, Monatsbezüge before the empty turnover row.
  QStringList order;
  for (int i = 0; i < lg.listView()->topLevelItemCount(); ++i)
    order << lg.listView()->row(i)->text(0);
  EXPECT_EQ(order, (QStringList{QStringLiteral("Stammbezüge"), QStringLiteral("100 Gehalt"),
                                QStringLiteral("Monatsbezüge"), QString()}));
  // By calendar days with the module and FL_KNK.
  kesa.setModule("kuerzung_nach_kalendertagen", true);
  ke_xml_set_text(&firma->fl_knk, "on");
  report(15, 31, 20, 0);
  EXPECT_EQ(rowOf(tevqKesaPersLgLvIt::kFix, 100)->text(4), QStringLiteral("645,20"));
  lg.hdlKnkChanged(0);  // the company page switched FL_KNK off: by SV days again
  EXPECT_EQ(rowOf(tevqKesaPersLgLvIt::kFix, 100)->text(4), QStringLiteral("499,95"));
  setFirmaFlag("100", &l_xml2_el_firma_la::fl_auto_fix, "off");
  report(15, 31, 20, 0);
  r = rowOf(tevqKesaPersLgLvIt::kFix, 100);
  EXPECT_EQ(r->text(4), QStringLiteral("1.000,00"));
  EXPECT_EQ(r->childCount(), 0);
  EXPECT_EQ(written(), "");  // fixed rows write no turnover
}

TEST_F(LgPage, TurnoversInDisplayOrderWithTheirNumbersAndMarks) {
  l_xml2_el_personal_ums *imp = addUms("300", "5", nullptr, "10.00", nullptr);
  ke_xml_set_text(&imp->imp, "1");
  ke_xml_set_text(&imp->fl_ke_gen, "1");
  addUms("100", "2", "10", "15.00", "25");
  fillBoth();
  tevqKesaPersLgLvIt *hourly = rowOf(tevqKesaPersLgLvIt::kUms, 100);
  ASSERT_NE(hourly, nullptr);
  EXPECT_EQ(hourly->text(4), QStringLiteral("37,50"));
  tevqKesaPersLgLvIt *imported = rowOf(tevqKesaPersLgLvIt::kUms, 300);
  EXPECT_TRUE(imported->imported());
  EXPECT_EQ(imported->textColor(), QColor(Qt::blue));
  EXPECT_EQ(written(), "100/2/15.00 300/5/10.00/imp/gen ");
  // A new turnover through the entry fields gets the next number.
  ASSERT_TRUE(ke_to_front(&lg));
  ke_click_button(lg.newButton());
  lg.laField()->setText(QStringLiteral("200"));
  lg.betragField()->setText(QStringLiteral("50.00"));
  lg.syncLe2Lv();
  // An edit of the imported turnover clears its mark; the generated flag stays.
  lg.listView()->setCurrentItem(imported);
  EXPECT_EQ(lg.betragField()->text(), QStringLiteral("10,00"));
  lg.betragField()->setText(QStringLiteral("12.00"));
  lg.on_le_prozent_leave();
  EXPECT_FALSE(imported->imported());
  EXPECT_EQ(written(), "100/2/15.00 200/6/50.00 300/5/12.00/gen ");
  // Deleting a turnover.
  ke_person_pick(lg.listView(), hourly);
  ke_click_button(lg.deleteButton());
  EXPECT_EQ(written(), "200/6/50.00 300/5/12.00/gen ");
}

// Every value box shows its value, or a dash where the calendar knows none;
// a month without continued pay reads 0 days, without hours a dash; each
// box stands apart from its label.
// The day counts of the absence calendar stand under their heading, bold as
// every heading of the pages.
TEST_F(LgPage, TheAbsenceDayCountsHaveAHeading) {
  fillBoth();
  lg.show();
  QLabel *title = nullptr;
  for (QLabel *l : lg.findChildren<QLabel *>())
    if (l->text() == QStringLiteral("Informationen aus der Fehlzeitenverwaltung")) title = l;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(ke_heading_faults(title), "");
}

TEST_F(LgPage, ValueBoxesShowAValueOrADash) {
  fillBoth();
  const QString dash = QStringLiteral("\u2013");
  EXPECT_EQ(lg.hoursLabel()->text(), dash);
  pers_ufz_tage none;  // nothing counted yet
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_UFZ_TAGE, nullptr, &none);
  EXPECT_EQ(lg.stLabel()->text(), dash);
  EXPECT_EQ(lg.svLabel()->text(), dash);
  EXPECT_EQ(lg.lfzLabel()->text(), QStringLiteral("0"));
  pers_ufz_tage half;  // a half day of continued pay reads as German
  half.lfz_tage = 2.5;
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_UFZ_TAGE, nullptr, &half);
  EXPECT_EQ(lg.lfzLabel()->text(), QStringLiteral("2,5"));
  report(15, 30, 30, 0);
  EXPECT_EQ(lg.stLabel()->text(), QStringLiteral("30"));
  EXPECT_EQ(lg.svLabel()->text(), QStringLiteral("15"));
  for (QLabel *box : {lg.hoursLabel(), lg.stLabel(), lg.svLabel(), lg.lfzLabel()}) {
    const QLabel *caption = nullptr;  // the nearest text on the box's line
    // In the page's coordinates: a row of boxes may stand in a part of its own.
    const auto onPage = [this](const QWidget *w) {
      return QRect(w->mapTo(&lg, QPoint(0, 0)), w->size());
    };
    const QRect b = onPage(box);
    for (QLabel *l : lg.findChildren<QLabel *>())
      if (l != box && !l->text().isEmpty() && onPage(l).y() == b.y() &&
          (!caption || std::abs(onPage(l).x() - b.x()) < std::abs(onPage(caption).x() - b.x())))
        caption = l;
    ASSERT_NE(caption, nullptr) << "a box without a label";
    const QRect c = onPage(caption);
    EXPECT_TRUE(c.right() < b.left() - 1 || c.left() > b.right() + 1)
        << caption->text().toStdString() << " touches its box";
  }
}

TEST_F(LgPage, SumsAndTheOrderByWageTypeText) {
  addUms("500", "1", nullptr, "40.00", nullptr);  // VWL: net deduction
  addUms("100", "2", "10", "15.00", nullptr);     // Gehalt
  addUms("200", "3", nullptr, "20.00", nullptr);  // Zulage
  addUms("007", "4", nullptr, "5.00", nullptr);   // Sieben
  fillBoth();
  EXPECT_EQ(lg.hoursLabel()->text(), QStringLiteral("10,00"));
  EXPECT_EQ(lg.bruttoLabel()->text(), QStringLiteral("175,00"));
  EXPECT_EQ(lg.nettoLabel()->text(), QStringLiteral("40,00"));
  EXPECT_EQ(written(), "007/4/5.00 100/2/15.00 200/3/20.00 500/1/40.00 ");
  ke_xml_set_text(&kesa.config()->disp_la_sort, "text");
  fillBoth();
  EXPECT_EQ(written(), "100/2/15.00 007/4/5.00 500/1/40.00 200/3/20.00 ");
  ke_xml_set_text(&kesa.config()->disp_la_sort, nullptr);
}

// The clerk reads German notation; the record keeps the stored form.
TEST_F(LgPage, NumbersShownInGermanNotationAreWrittenBackAsStored) {
  setFirmaFlag("100", &l_xml2_el_firma_la::fl_auto_fix, "off");
  addLa2("100", "1", "3500.00", nullptr, nullptr);
  addUms("200", "1", "12.50", "1234.56", "25");
  addUms("300", "2", nullptr, "999.99", nullptr);
  fillBoth();
  const struct {
    int kind, la, column;
    const char *shown, *stored;
  } cells[] = {
      {tevqKesaPersLgLvIt::kFix, 100, 2, "3.500,00", "3500.00"},
      {tevqKesaPersLgLvIt::kFix, 100, 4, "3.500,00", "3500.00"},
      {tevqKesaPersLgLvIt::kUms, 200, 1, "12,50", "12.50"},
      {tevqKesaPersLgLvIt::kUms, 200, 2, "1.234,56", "1234.56"},
      {tevqKesaPersLgLvIt::kUms, 200, 3, "25", "25"},
      {tevqKesaPersLgLvIt::kUms, 200, 4, "3.858,00", "3858.00"},
      {tevqKesaPersLgLvIt::kUms, 300, 2, "999,99", "999.99"},
  };
  for (const auto &c : cells) {
    tevqKesaPersLgLvIt *r = rowOf(c.kind, c.la);
    ASSERT_NE(r, nullptr) << c.la;
    EXPECT_EQ(r->text(c.column), QString::fromLatin1(c.shown)) << c.la << "/" << c.column;
    EXPECT_EQ(r->number(c.column), QString::fromLatin1(c.stored)) << c.la << "/" << c.column;
  }
  EXPECT_EQ(lg.hoursLabel()->text(), QStringLiteral("12,50"));
  EXPECT_EQ(written(), "200/1/1234.56 300/2/999.99 ");
  const auto *u = static_cast<const l_xml2_el_personal_ums *>(pu.p->ums_list->v);
  EXPECT_STREQ(u->std, "12.50");
  EXPECT_STREQ(u->zuschlag, "25");
  // Chosen in the list, the turnover comes into the entry fields as German,
  // its value as stored.
  lg.listView()->setCurrentItem(rowOf(tevqKesaPersLgLvIt::kUms, 200));
  EXPECT_EQ(lg.betragField()->text(), QStringLiteral("1234,56"));
  EXPECT_EQ(lg.betragField()->valLatin1(), "1234.56");
  EXPECT_EQ(lg.gesamtField()->text(), QStringLiteral("3.858,00"));
}

// The list's column titles and values whole at the test font and at 11 pt.
TEST_F(LgPage, ListTitlesAndValuesReadWhole) {
  addLa2("100", "1", "3500.00", nullptr, nullptr);
  addUms("200", "1", "12.50", "123456.78", "25");
  std::vector<std::unique_ptr<tevqKesaPersFix>> fixPages;
  const auto make = [&]() -> std::unique_ptr<QWidget> {
    fixPages.push_back(std::make_unique<tevqKesaPersFix>(nullptr, &kesa));
    auto page = std::make_unique<tevqKesaPersLg>(nullptr, &kesa);
    page->setFixPage(fixPages.back().get());
    bool err = false;
    fixPages.back()->syncXML2Widgets(&pu, err);
    page->syncXML2Widgets(&pu, err);
    EXPECT_FALSE(err);
    EXPECT_FALSE(page->listView()->isHeaderHidden());
    return page;
  };
  const std::string cut = ke_values_fit_both(make, {"lv_lg"});
  EXPECT_TRUE(cut.empty()) << cut;
}

// Each entry field stands on its column of the list below it, at the test
// font and at 11 pt, and follows a column that is resized; the hours' total
// stands below the "Stunden" column, its caption before it.
TEST_F(LgPage, EntryFieldsAndHoursTotalStandOnTheirColumns) {
  addUms("200", "1", "12.50", "123456.78", "25");
  for (int pt : {0, 11}) {
    KeAppFontSize font(pt);
    tevqKesaPersFix fixPage(nullptr, &kesa);
    tevqKesaPersLg page(nullptr, &kesa);
    page.setFixPage(&fixPage);
    bool err = false;
    fixPage.syncXML2Widgets(&pu, err);
    page.syncXML2Widgets(&pu, err);
    ASSERT_FALSE(err);
    page.show();
    QCoreApplication::processEvents();
    QHeaderView *h = page.listView()->header();
    const auto left = [&page](const QWidget *w) { return w->mapTo(&page, QPoint(0, 0)).x(); };
    const auto column = [&](int c) {
      return h->mapTo(&page, QPoint(h->sectionViewportPosition(c), 0)).x();
    };
    const auto check = [&](const char *when) {
      const std::vector<std::pair<QWidget *, int>> fields = {
          {page.laField(), 0},      {page.stdField(), 1},    {page.betragField(), 2},
          {page.prozentField(), 3}, {page.gesamtField(), 4}, {page.kostBox(), 5},
          {page.kotrField(), 6},    {page.hoursLabel(), 1}};
      for (const auto &[w, c] : fields) {
        EXPECT_EQ(left(w), column(c)) << pt << " pt " << when << ": " << w->objectName().toStdString();
        EXPECT_LE(left(w) + w->width(), column(c) + h->sectionSize(c))
            << pt << " pt " << when << ": " << w->objectName().toStdString();
      }
      // The wage type's text beside its number, in the same column.
      EXPECT_GT(left(page.laBox()), left(page.laField()) + page.laField()->width());
      EXPECT_LE(left(page.laBox()) + page.laBox()->width(), column(1));
      // The total's caption ends before it on its line.
      const QLabel *caption = nullptr;
      for (QLabel *l : page.findChildren<QLabel *>())
        if (l->text() == QStringLiteral("Std. gesamt:")) caption = l;
      ASSERT_NE(caption, nullptr) << "the hours' total has no caption";
      EXPECT_LT(left(caption) + caption->width(), left(page.hoursLabel()));
      EXPECT_EQ(caption->mapTo(&page, QPoint(0, 0)).y(),
                page.hoursLabel()->mapTo(&page, QPoint(0, 0)).y());
    };
    check("as built");
    EXPECT_EQ(ke_window_fault_text(&page), "") << pt << " pt";
    h->resizeSection(1, h->sectionSize(1) + 30);
    h->resizeSection(2, h->sectionSize(2) + 20);
    QCoreApplication::processEvents();
    check("after a resize");
  }
}

TEST_F(LgPage, TypingNotYetTakenIsWrittenBack) {
  fillBoth();
  ASSERT_TRUE(ke_to_front(&lg));
  ke_click_button(lg.newButton());
  lg.laField()->setText(QStringLiteral("200"));
  lg.betragField()->setText(QStringLiteral("99.99"));
  EXPECT_EQ(written(), "200/1/99.99 ");
  // Selecting an imported turnover without typing keeps it as it is.
  l_xml2_el_personal_ums *imp = addUms("300", "4", nullptr, "10.00", nullptr);
  ke_xml_set_text(&imp->imp, "1");
  fillBoth();
  lg.listView()->setCurrentItem(rowOf(tevqKesaPersLgLvIt::kUms, 300));
  EXPECT_EQ(written(), "200/1/99.99 300/4/10.00/imp ");
}

TEST_F(LgPage, EnergyAllowanceRowMakesItsWageTypeInTheCompanyFile) {
  // The default wage type 634 of every year.
  auto *def = static_cast<ke_xml_def_la *>(ke_xml_def_la_new(nullptr, nullptr));
  auto *d634 = static_cast<l_xml2_el_firma_la_def *>(l_xml2_el_firma_la_def_new(nullptr, nullptr));
  ke_xml_set_text(&d634->la, "634");
  ke_xml_set_text(&d634->name, "Energiepreispauschale");
  ke_xml_set_text(&d634->attr_val, "1");
  tev_xml2_el_list_append(&def->la_list, d634);
  tev_xml2_el_list_append(&globals.globals()->def_la, def);  // freed with the globals
  kesa.setGlobals(globals.globals());
  kesa.setCurrent(100, 2022, 9);
  ke_xml_set_text(&pu.p->fl_epp, "on");
  fillBoth();
  ASSERT_TRUE(fix.eppBox()->isChecked());
  report(30, 30, 30, 0);
  tevqKesaPersLgLvIt *epp = rowOf(tevqKesaPersLgLvIt::kFix, 634);
  ASSERT_NE(epp, nullptr);
  EXPECT_EQ(epp->text(4), QStringLiteral("300,00"));
  EXPECT_EQ(epp->number(4), QStringLiteral("300.00"));
  ASSERT_EQ(kesa.firmaSaves.size(), 1u);
  ASSERT_NE(kesa.getFirmaLa(634), nullptr);
  report(30, 30, 30, 0);
  EXPECT_EQ(kesa.firmaSaves.size(), 1u);
  EXPECT_NE(rowOf(tevqKesaPersLgLvIt::kFix, 634), nullptr);
  EXPECT_EQ(written(), "");
  // A correction file shows none.
  pu.type = 1;
  fillBoth();
  report(30, 30, 30, 0);
  EXPECT_EQ(rowOf(tevqKesaPersLgLvIt::kFix, 634), nullptr);
  kesa.setGlobals(nullptr);
}

// A clerk types a wage type and hours into the entry row of a new turnover
// and goes on to the amount: the amount gets the hourly rate of the month's
// fixed entry of that wage type, else of the company wage type, else the
// employee's standard rate, else of a fixed wage type 99; a wage type whose
// rate the service averages gets none. Leaving the amount empty then makes
// the hours of a wage type without hourly factor the amount.
TEST_F(LgPage, HoursTakeTheirRateAndHoursWithoutOneBecomeTheAmount) {
  const struct {
    const char *why;
    const char *fixRate, *fixPct;  // fixed entry of wage type 200
    const char *firmaRate, *firmaPct, *firmaAuto;
    const char *stdRate;           // the employee's standard rate
    const char *rate99;            // fixed wage type 99
    const char *amount, *pct, *hours;  // the fields after leaving the amount
  } cases[] = {
      {"fixed entry", "15.00", "25", "12.00", "50", nullptr, "11.00", "9.00", "15.00", "25", "10.00"},
      {"company", nullptr, nullptr, "12.00", "50", nullptr, "11.00", "9.00", "12.00", "50", "10.00"},
      {"standard", nullptr, nullptr, nullptr, nullptr, nullptr, "11.00", "9.00", "11.00", "", "10.00"},
      {"wage type 99", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "9.00", "9.00", "", "10.00"},
      {"averaged", nullptr, nullptr, "12.00", nullptr, "on", "11.00", "9.00", "", "", "10.00"},
      {"no rate", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "10.00", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.why);
    tev_xml2_el_list_free(pu.p->la2_list, l_xml2_el_personal_la2_free);
    pu.p->la2_list = nullptr;
    if (c.fixRate) {
      l_xml2_el_personal_la2 *e = addLa2("200", "1", nullptr, "01.2024", nullptr);
      ke_xml_set_text(&e->std_satz, c.fixRate);
      ke_xml_set_text(&e->zuschlag, c.fixPct);
    }
    if (c.rate99) ke_xml_set_text(&addLa2("099", "1", nullptr, "01.2024", nullptr)->std_satz, c.rate99);
    ke_xml_set_text(&pu.p->std_stdsatz, c.stdRate);
    setFirmaFlag("200", &l_xml2_el_firma_la::std_satz, c.firmaRate);
    setFirmaFlag("200", &l_xml2_el_firma_la::proz_zuschlag, c.firmaPct);
    setFirmaFlag("200", &l_xml2_el_firma_la::fl_auto_schnitt, c.firmaAuto);
    fillBoth();
    ASSERT_TRUE(ke_to_front(&lg));
    ke_click_button(lg.newButton());
    ASSERT_TRUE(ke_type_into(lg.laField(), "200"));
    ASSERT_TRUE(ke_type_into(lg.stdField(), "10"));
    ASSERT_TRUE(ke_click_into(lg.betragField()));
    ASSERT_TRUE(ke_click_into(lg.prozentField()));
    EXPECT_EQ(lg.betragField()->valLatin1(), c.amount);
    EXPECT_EQ(lg.prozentField()->valLatin1(), c.pct);
    EXPECT_EQ(lg.stdField()->valLatin1(), c.hours);
  }
  lg.hide();  // the clerk leaves the page before it goes
}

// A wage-type number the company lacks, typed into the entry row, offers to
// create it in the company; "Nein, Abbruch" empties the field again.
TEST_F(LgPage, UnknownWageTypeOffersItsCreation) {
  fillBoth();
  ASSERT_TRUE(ke_to_front(&lg));
  ke_click_button(lg.newButton());
  answers.press(QStringLiteral("Nein, Abbruch"));
  ASSERT_TRUE(ke_type_into(lg.laField(), "555"));
  ASSERT_TRUE(ke_click_into(lg.stdField()));
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(
      QStringLiteral("Lohnart '555' im Firmenstamm neu anlegen?")))
      << answers.shown()[0].text.toStdString();
  EXPECT_EQ(answers.shown()[0].buttons,
            (QStringList{QStringLiteral("Ja, anlegen"), QStringLiteral("Nein, Abbruch")}));
  EXPECT_EQ(lg.laField()->valLatin1(), "");
  EXPECT_EQ(kesa.getFirmaLa(555), nullptr);
  EXPECT_EQ(written(), "");
  lg.hide();
}

// A double click on a fixed wage type's row opens its edit dialog; the
// amount changed there shows in the row, which stays current.
TEST_F(LgPage, DoubleClickEditsTheFixedWageType) {
  addLa2("100", "1", "1000.00", "01.2024", nullptr);
  fillBoth();
  report(30, 30, 30, 0);
  ASSERT_TRUE(ke_to_front(&lg));
  tevqKesaPersLgLvIt *fixed = rowOf(tevqKesaPersLgLvIt::kFix, 100);
  ASSERT_NE(fixed, nullptr);
  std::string opened;
  answers.run([&opened](QDialog *d) {
    auto *dlg = qobject_cast<tevqKesaPersFixLa *>(d);
    if (!dlg) return 0;
    opened = dlg->field("BETRAG")->valLatin1();
    EXPECT_TRUE(ke_type_into(dlg->field("BETRAG"), "1200"));
    return ke_press_button(d, QStringLiteral("\u00dcbernehmen")) ? d->result() : 0;
  });
  ke_person_dclick(lg.listView(), fixed);
  EXPECT_EQ(answers.pending(), 0u);
  EXPECT_EQ(opened, "1000.00");
  fixed = rowOf(tevqKesaPersLgLvIt::kFix, 100);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->number(4), QStringLiteral("1200.00"));
  EXPECT_EQ(lg.listView()->currentItem(), fixed);
  l_xml2_el_personal_la2 *e = tevqKesaPersFix::entryOf(fix.listView()->topLevelItem(0));
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->betrag, "1200.00");
  EXPECT_EQ(written(), "");  // fixed wage types are no turnovers
  lg.hide();
}

TEST_F(LgPage, TurnoverChecks) {
  const struct {
    const char *std, *betrag, *zuschlag;
    bool autoSchnitt;
    const char *message;  // null: accepted
  } cases[] = {
      {"5", nullptr, nullptr, false, "Umsatz unvollständig! (Stunden ohne Stundensatz)"},
      {"5", nullptr, nullptr, true, nullptr},
      {nullptr, nullptr, nullptr, false, "Umsatz unvollständig! (fehlender Betrag)"},
      {nullptr, "20.00", "25", false, "Bei Eingabe eine Zuschlags-Prozentsatzes muss"},
      {"5", "20.00", "25", false, nullptr},
  };
  for (const auto &c : cases) {
    setFirmaFlag("100", &l_xml2_el_firma_la::fl_auto_schnitt, c.autoSchnitt ? "on" : nullptr);
    tev_xml2_el_list_free(pu.p->ums_list, l_xml2_el_personal_ums_free);
    pu.p->ums_list = nullptr;
    addUms("100", "1", c.std, c.betrag, c.zuschlag);
    fillBoth();
    const size_t before = answers.shown().size();
    bool err = false;
    lg.onValidate(err);
    EXPECT_EQ(err, c.message != nullptr) << (c.message ? c.message : "ok");
    if (c.message) {
      ASSERT_GT(answers.shown().size(), before);
      EXPECT_NE(answers.shown().back().text.toLatin1().toStdString().find(c.message),
                std::string::npos);
    }
  }
}

}  // namespace
