// The tax page: what a new tax class changes with the user's answer, the
// wizard that takes the changes without asking, the allowance and pension
// questions, the tax-card group of the years before 2013, the ELSTAM data of
// the run results, and what a recalculated month takes.

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QLineEdit>

#include "ke_by_hand.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_info.h"
#include "ke_xml_personal.h"
#include "ke_xml_ret.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "pers_userdata.h"
#include "personal_files.h"
#include "tev_mem.h"
#include "tev_xml2_wr.h"
#include "tevqKesaComboBox.h"
#include "ke_window_fit.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersSteuer.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaRet.h"
#include "tevqKesaSpool.h"
#include "tevqReadOnlyInput.h"

namespace {

// Couples one personal record with the pers_userdata that the page takes. The tests set fields
// here, let the page fill itself from the row and write back into the same row, then compare the
// fields. The row owns pu.p and frees it at the end of its scope, so it is handed on by reference;
// a copy would free the record a second time.
struct SteuerRow {
  pers_userdata pu;
  // The defaults give the employee's own record, with month 0. The tests of recalculated months
  // pass another type and the month that the row stands for.
  explicit SteuerRow(int type = SPOOL_FT_PERSONAL, int mo = 0) {
    pu.pnr = 42;
    pu.type = type;
    pu.month = mo;
    pu.year = 2025;
    pu.p = personalNewDefault(false, 2025, true);
    // Number, marital status and child allowance are fixed here so that later checks have a known
    // start. The change to class 0, for example, expects "Ledig" to be still there afterwards.
    ke_xml_set_text(&pu.p->pnr, "42");
    ke_xml_set_text(&pu.p->famstd, "Ledig");
    ke_xml_set_text(&pu.p->kindfb, "0.0");
  }
  ~SteuerRow() { l_xml2_el_personal_free(pu.p); }
  // The field comes as a pointer to member, so a table of cases can name it:
  // set(&l_xml2_el_personal::faktor, "0.800") writes pu.p->faktor. A null value is passed as well,
  // for a record without church tax.
  void set(char *l_xml2_el_personal::*field, const char *v) { ke_xml_set_text(&(pu.p->*field), v); }
};

// Shares one fake kesa, set to company 100 and March 2025, among the helpers and tests. A test
// that needs another period, module or result set has to change kesa before it calls page(),
// because the page already decides while it is built which widgets exist.
class PersSteuer : public ::testing::Test {
 protected:
  // Qt needs its application object before the first widget is created, so ke_gui_app() is called
  // here, ahead of every test body.
  PersSteuer() {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 3);
  }
  // The null is typed so that it picks the constructor with a tevqKesaPersTab2Sub as parent; the
  // wizard test passes a tevqKesaPersNew instead. Without a parent the page belongs to the
  // returned pointer alone.
  std::unique_ptr<tevqKesaPersSteuer> page() {
    return std::make_unique<tevqKesaPersSteuer>(static_cast<tevqKesaPersTab2Sub *>(nullptr),
                                                &kesa);
  }
  // Fills the page, chooses the tax class by its key and writes the page back.
  static void choose(tevqKesaPersSteuer &p, SteuerRow &row, const char *key) {
    // The ASSERT macros need a function returning void, so the outcome reaches the test through
    // the row.
    bool fail = false;
    p.syncXML2Widgets(&row.pu, fail);
    ASSERT_FALSE(fail);
    auto *stkl = qobject_cast<tevqKesaComboBox *>(p.widget(":cbx_stkl"));
    ASSERT_NE(stkl, nullptr);
    const int before = stkl->currentIndex();
    ASSERT_TRUE(stkl->setCurrentKey(key));
    const int chosen = stkl->currentIndex();
    // setCurrentKey() only serves to find the index that belongs to the key. The old index is put
    // back so that setCurrentItem() starts from the class of the record, as it does for a user.
    // The callers count the questions shown, so these two preparing steps must not raise one.
    stkl->setCurrentIndex(before);
    stkl->setCurrentItem(chosen);  // as the user's choice
    p.syncWidgets2XML(&row.pu, fail);
    ASSERT_FALSE(fail);
  }
  // Gives the first question shown, or an empty string if none came up. The text is turned into
  // Latin-1 because the callers search it byte by byte, and the umlauts in the expected text must
  // have the same encoding.
  static std::string question(const KeScriptedAnswers &a) {
    return a.shown().empty() ? std::string() : a.shown()[0].text.toLatin1().toStdString();
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureStack st;
};

// Ends with the opening bracket because the list of fields follows directly. The test looks for
// this text at position 0 and then for the list with both brackets: "(Faktor)" would not be found
// in "(Faktor, Gemeinde)", so an additional field is noticed.
const char *kStklQuestion = "Bei dieser Änderung der Steuerklasse werden auch andere Felder (";

// Runs each change of class on a new page and a new row. The case fills the dependent fields, the
// scripted answer closes the question, and check looks at the record written back.
TEST_F(PersSteuer, TaxClassChangesOtherFieldsOnlyWhenTheUserAgrees) {
  struct Case {
    const char *what, *from, *to, *answer;
    // Called after the old class is set and before the page is filled, so the page sees these
    // values as stored ones.
    std::function<void(SteuerRow &)> prepare;
    const char *fields;  // listed in the question, null: no question
    std::function<void(const l_xml2_el_personal *)> check;
  };
  const Case cases[] = {
      {"III with a factor", "4", "3", "Ja, Felder ändern",
       [](SteuerRow &r) { r.set(&l_xml2_el_personal::faktor, "0.800"); }, "Faktor",
       [](const l_xml2_el_personal *p) {
         EXPECT_STREQ(p->stkl, "3");
         EXPECT_EQ(p->faktor, nullptr);
         // The row began with "Ledig". The marital status follows the class here although the
         // question names only the factor.
         EXPECT_STREQ(p->famstd, "Verheiratet");
       }},
      {"III cancelled", "4", "3", "Abbrechen",
       [](SteuerRow &r) { r.set(&l_xml2_el_personal::faktor, "0.800"); }, "Faktor",
       [](const l_xml2_el_personal *p) {
         // After a cancelled question the old class must be written back, not the one just chosen,
         // and the factor must survive.
         EXPECT_STREQ(p->stkl, "4");
         ASSERT_NE(p->faktor, nullptr);
         // Compared as a number, so that "0.800" and "0.8" both count as the kept factor.
         EXPECT_DOUBLE_EQ(atof(p->faktor), 0.8);
       }},
      {"flat rate for a mini job", "1", "0", "Ja, Felder ändern",
       [](SteuerRow &r) {
         // All four dependent fields get a value, and all four are then expected in the question,
         // in the order of the page's own list.
         r.set(&l_xml2_el_personal::gemeinde, "Musterstadt");
         r.set(&l_xml2_el_personal::kz_jmbtr, "Steuerfreibetrag");
         r.set(&l_xml2_el_personal::jbtr, "1200");
         r.set(&l_xml2_el_personal::kz_elstam, "2");
       },
       "Gemeinde, Steuerfrei-/Hinzurechnungsbetrag, Jahresfreibetrag, ELSTAM Kennzeichen",
       [](const l_xml2_el_personal *p) {
         EXPECT_STREQ(p->stkl, "0");
         EXPECT_EQ(p->gemeinde, nullptr);
         EXPECT_EQ(p->kz_jmbtr, nullptr);
         EXPECT_EQ(p->jbtr, nullptr);
         // Unlike the other three fields, which become null, the ELSTAM mark gets the explicit
         // value "0".
         EXPECT_STREQ(p->kz_elstam, "0");
         EXPECT_STREQ(p->famstd, "Ledig");  // not touched
       }},
      {"VI to I ends the second job", "6", "1", "Ja, Felder ändern",
       [](SteuerRow &r) {
         r.set(&l_xml2_el_personal::fl_st_neben, "on");
         // Set against the default of the row, so that the return to "Ledig" can be seen. As with
         // class III, the question does not mention it.
         r.set(&l_xml2_el_personal::famstd, "Verheiratet");
       },
       "Nebenbeschäftigung",
       [](const l_xml2_el_personal *p) {
         EXPECT_STREQ(p->fl_st_neben, "off");
         EXPECT_STREQ(p->famstd, "Ledig");
       }},
      {"VI without ELSTAM", "0", "6", "Ja, Felder ändern",
       [](SteuerRow &r) { r.set(&l_xml2_el_personal::kz_elstam, "0"); }, "ELSTAM Kennzeichen",
       [](const l_xml2_el_personal *p) { EXPECT_STREQ(p->kz_elstam, "2"); }},
      {"I to II changes nothing else", "1", "2", nullptr, [](SteuerRow &) {}, nullptr,
       [](const l_xml2_el_personal *p) { EXPECT_STREQ(p->stkl, "2"); }},
  };
  // The change to class 0 needs the Gemeinde field, whose widget exists for 2012 but no longer for
  // 2013, as TaxCardGroupOnlyBefore2013 shows.
  kesa.setCurrent(100, 2012, 3);  // with the tax-card fields
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto p = page();
    SteuerRow row;
    row.set(&l_xml2_el_personal::stkl, c.from);
    c.prepare(row);
    KeScriptedAnswers answers;
    // Queued before choose(), because the question comes up inside it. The case without an answer
    // expects no question at all.
    if (c.answer) answers.press(QString::fromLatin1(c.answer));
    choose(*p, row, c.to);
    if (c.fields) {
      // Fatal on any other count, since question() looks only at the first one and a second would
      // go unnoticed.
      ASSERT_EQ(answers.shown().size(), 1u);
      EXPECT_EQ(question(answers).find(kStklQuestion), 0u) << question(answers);
      EXPECT_NE(question(answers).find(std::string("(") + c.fields + ")"), std::string::npos)
          << question(answers);
    } else {
      EXPECT_TRUE(answers.shown().empty());
    }
    c.check(row.pu.p);
  }
}

// The child allowances read "1,5" and are stored as "1.5".
TEST_F(PersSteuer, ChildAllowancesShownWithACommaAndStoredWithAPoint) {
  SteuerRow row;
  row.set(&l_xml2_el_personal::kindfb, "1.5");
  auto p = page();
  bool fail = false;
  p->syncXML2Widgets(&row.pu, fail);
  ASSERT_FALSE(fail);
  auto *kind = qobject_cast<tevqKesaComboBox *>(p->widget(":cbx_kind"));
  ASSERT_NE(kind, nullptr);
  // The entries run from 0,0 to 9,5 in steps of one half, so the index is twice the value: 1,5
  // stands at index 3 and 9,5 at index 19, which makes 20 entries.
  ASSERT_EQ(kind->count(), 20);
  EXPECT_EQ(kind->itemText(0), QStringLiteral("0,0"));
  EXPECT_EQ(kind->itemText(19), QStringLiteral("9,5"));
  EXPECT_EQ(kind->currentText(), QStringLiteral("1,5"));
  // Written back once without a choice, to show that merely opening the page does not alter the
  // stored value; only then is another entry chosen.
  p->syncWidgets2XML(&row.pu, fail);
  ASSERT_FALSE(fail);
  EXPECT_STREQ(row.pu.p->kindfb, "1.5");
  kind->setCurrentItem(kind->findText(QStringLiteral("2,5")));  // as the user's choice
  p->syncWidgets2XML(&row.pu, fail);
  ASSERT_FALSE(fail);
  EXPECT_STREQ(row.pu.p->kindfb, "2.5");
}

// The factor of tax class IV reads as German: a stored "0.875" shows
// "0,875", what the clerk types with a comma is shown with the comma and
// stored with the point, and the page filled again shows it so.
TEST_F(PersSteuer, TheFactorOfClassFourShowsTheCommaAndStoresThePoint) {
  // One factor has a single decimal and one has three, so both padding and cutting would show:
  // "0,9" must not turn into "0,900".
  const struct {
    const char *typed, *shown, *stored;
  } rows[] = {{"0,9", "0,9", "0.9"}, {"0,755", "0,755", "0.755"}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.typed);
    SteuerRow row;
    row.set(&l_xml2_el_personal::stkl, "4");
    row.set(&l_xml2_el_personal::faktor, "0.875");
    auto p = page();
    bool fail = false;
    p->syncXML2Widgets(&row.pu, fail);
    ASSERT_FALSE(fail);
    auto *faktor = qobject_cast<QLineEdit *>(p->widget(":le_faktor"));
    ASSERT_NE(faktor, nullptr);
    EXPECT_EQ(faktor->text(), QStringLiteral("0,875"));
    ASSERT_TRUE(ke_type_into(faktor, r.typed));
    EXPECT_EQ(faktor->text(), QString::fromLatin1(r.shown));
    p->syncWidgets2XML(&row.pu, fail);
    ASSERT_FALSE(fail);
    EXPECT_STREQ(row.pu.p->faktor, r.stored);
    // A second page is filled from the record just written, so the comma seen there comes from the
    // stored text and not from what was typed into the first page.
    auto again = page();
    again->syncXML2Widgets(&row.pu, fail);
    ASSERT_FALSE(fail);
    EXPECT_EQ(qobject_cast<QLineEdit *>(again->widget(":le_faktor"))->text(),
              QString::fromLatin1(r.shown));
  }
}

// The church-tax key reads with its meaning, the key without church tax too;
// the record keeps what it held (nothing for no church tax).
TEST_F(PersSteuer, ChurchTaxKeyShownWithItsMeaning) {
  // Holds the constants of 2025 for the whole test and releases them with mx_const_free. The page
  // is expected to find the meaning of the keys through kesa, so they are set before the first
  // page is built.
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{mx_const_init(2025, nullptr, 0),
                                                            mx_const_free};
  ASSERT_NE(constants, nullptr);
  kesa.setCurrentConst(constants.get());
  struct Case {
    const char *stored, *key;
  };
  for (const Case &c : {Case{nullptr, "00"}, Case{"Katholisch", "01"}}) {
    const char *key = c.key;
    SCOPED_TRACE(key);
    SteuerRow row;
    row.set(&l_xml2_el_personal::rel, c.stored);
    auto p = page();
    bool fail = false;
    p->syncXML2Widgets(&row.pu, fail);
    ASSERT_FALSE(fail);
    auto *rel = qobject_cast<tevqKesaComboBox *>(p->widget(":cbx_rel"));
    ASSERT_NE(rel, nullptr);
    const QString shown = rel->currentText();
    // The blank after the key is part of the check, so a longer key that merely begins with the
    // same digits does not pass.
    EXPECT_TRUE(shown.startsWith(QLatin1String(key) + QLatin1Char(' ')))
        << shown.toStdString();
    // The key and its blank make three characters. "00 " trims to 2 and fails, whereas "00 x" has
    // 4 and passes, so at least one character of meaning is required.
    EXPECT_GT(shown.trimmed().size(), 3) << "a meaning beside the key: " << shown.toStdString();
    p->syncWidgets2XML(&row.pu, fail);
    ASSERT_FALSE(fail);
    // EXPECT_STREQ takes two null pointers as equal. The first case therefore requires that the
    // field stays null and that the displayed "00" is not stored.
    EXPECT_STREQ(row.pu.p->rel, c.stored);
  }
  // The fixture's kesa outlives the local constants, so its pointer to them is cleared before they
  // are freed.
  kesa.setCurrentConst(nullptr);
}

// A recalculated month takes the tax features that may differ and shows the
// others read-only; a field the tax class makes meaningless is greyed as a
// setting that does not apply, there as on the record, and on the record of
// an employee who may only be read.
TEST_F(PersSteuer, RecalculationShowsWhatItDoesNotTakeReadOnly) {
  // Each row names a widget for up to three states; a null name leaves that state unchecked. With
  // class 0 the child allowances do not apply, with class 1 the factor does not.
  const struct {
    int type;
    const char *stkl;
    const char *changeable, *readOnly, *notApplicable;
    bool onlyRead = false;
  } cases[] = {
      {SPOOL_FT_PERSONAL, "0", ":cbx_stkl", nullptr, ":cbx_kind"},
      {SPOOL_FT_PERSONAL, "1", ":cbx_kind", nullptr, ":le_faktor"},
      {SPOOL_FT_PERSONAL_NACH, "1", ":cbx_kind", ":cb_fr", ":le_faktor"},
      {SPOOL_FT_PERSONAL_NEU, "0", ":cbx_stkl", ":cb_fr", ":cbx_kind"},
      {SPOOL_FT_PERSONAL, "1", nullptr, ":cbx_kind", ":le_faktor", true},
      {SPOOL_FT_PERSONAL, "0", nullptr, ":cbx_stkl", ":cbx_kind", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " class " << c.stkl << " read " << c.onlyRead);
    // The employee's own record has month 0; the two recalculation types stand for month 1.
    SteuerRow row(c.type, c.type == SPOOL_FT_PERSONAL ? 0 : 1);
    row.set(&l_xml2_el_personal::stkl, c.stkl);
    // Setting is_del is how the case gets a record that may only be read. Even the tax class is
    // then locked, while the field that does not apply keeps its own look.
    if (c.onlyRead) row.set(&l_xml2_el_personal::is_del, "on");
    auto p = page();
    bool fail = false;
    p->syncXML2Widgets(&row.pu, fail);
    ASSERT_FALSE(fail);
    if (c.changeable) EXPECT_TRUE(ke_can_change(p->widget(c.changeable))) << c.changeable;
    if (c.readOnly) {
      EXPECT_FALSE(ke_can_change(p->widget(c.readOnly))) << c.readOnly;
      // Read-only is not the same as disabled: the widget must refuse changes and yet stay
      // enabled, so that its value is drawn normally.
      EXPECT_TRUE(p->widget(c.readOnly)->isEnabled()) << c.readOnly << ": drawn greyed out";
    }
    QWidget *off = p->widget(c.notApplicable);
    EXPECT_FALSE(off->isEnabled()) << c.notApplicable;
    // Being disabled is not enough here. The widget must also carry the mark of a setting that
    // does not apply, which tells it apart from a merely locked one.
    EXPECT_TRUE(tevqReadOnlyInput::isNotApplicable(off)) << c.notApplicable;
  }
}

// The same step from class 1 to 0 asks on the normal page. Here no answer is queued, no question
// may appear, and the dependent fields must be changed all the same.
TEST_F(PersSteuer, WizardTakesTheChangesWithoutAQuestion) {
  kesa.setCurrent(100, 2012, 3);
  tevqKesaPersNew wizard(&kesa, 1, nullptr);
  // Declared after the wizard it refers to, and therefore destroyed before it.
  tevqKesaPersSteuer p(&wizard, &kesa);
  SteuerRow row;
  row.set(&l_xml2_el_personal::stkl, "1");
  row.set(&l_xml2_el_personal::gemeinde, "Musterstadt");
  row.set(&l_xml2_el_personal::kz_elstam, "2");
  KeScriptedAnswers answers;
  choose(p, row, "0");
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_EQ(row.pu.p->gemeinde, nullptr);
  EXPECT_STREQ(row.pu.p->kz_elstam, "0");
}

// "1" is the older "yes" of stored records: the page shows the employee and
// writes the mark back unchanged instead of refusing the whole record.
TEST_F(PersSteuer, OlderElstamMarkIsShownAndKept) {
  auto p = page();
  SteuerRow row;
  row.set(&l_xml2_el_personal::stkl, "1");
  // The other tests use "0" and "2" for this mark. The value "1" must neither set fail, in either
  // direction, nor come back as "2".
  row.set(&l_xml2_el_personal::kz_elstam, "1");
  bool fail = false;
  p->syncXML2Widgets(&row.pu, fail);
  ASSERT_FALSE(fail);
  p->syncWidgets2XML(&row.pu, fail);
  ASSERT_FALSE(fail);
  EXPECT_STREQ(row.pu.p->kz_elstam, "1");
}

TEST_F(PersSteuer, EmptyingTheAllowanceKindAndThePensionMarkAsk) {
  // Switched on before the page is built, as the test works with the pension mark and its start
  // year.
  kesa.setModule("vbez", true);
  for (const char *answer : {"Abbrechen", "Ja, Felder löschen"}) {
    SCOPED_TRACE(answer);
    // The first letter tells the two answers apart, and the expectations below follow from it.
    const bool yes = answer[0] == 'J';
    auto p = page();
    SteuerRow row;
    row.set(&l_xml2_el_personal::stkl, "1");
    row.set(&l_xml2_el_personal::kz_jmbtr, "Steuerfreibetrag");
    row.set(&l_xml2_el_personal::jbtr, "1200");
    row.set(&l_xml2_el_personal::kz_vbez, "on");
    row.set(&l_xml2_el_personal::vbez_start_jahr, "2020");
    bool fail = false;
    p->syncXML2Widgets(&row.pu, fail);
    KeScriptedAnswers answers;
    // Two answers are queued because two questions follow, the first for the allowance kind and
    // the second for the pension mark.
    answers.press(QString::fromLatin1(answer)).press(QString::fromLatin1(answer));
    auto *kz = qobject_cast<tevqKesaComboBox *>(p->widget(":cbx_kz"));
    kz->setCurrentItem(0);  // the empty item
    auto *vbez = qobject_cast<QCheckBox *>(p->widget(":cb_vbez"));
    // The record has the mark set, so this click takes it away, just as the user would.
    vbez->click();
    p->syncWidgets2XML(&row.pu, fail);
    ASSERT_EQ(answers.shown().size(), 2u);
    EXPECT_EQ(question(answers).find("Beim Deaktivieren des Steuerfreibetrages"), 0u);
    EXPECT_STREQ(row.pu.p->kz_jmbtr, yes ? nullptr : "Steuerfreibetrag");
    EXPECT_STREQ(row.pu.p->jbtr, yes ? nullptr : "1200");
    // The mark itself is written as "off", while the year that depends on it is removed.
    // EXPECT_STREQ accepts null as an expected value, so one line serves both answers.
    EXPECT_STREQ(row.pu.p->kz_vbez, yes ? "off" : "on");
    EXPECT_STREQ(row.pu.p->vbez_start_jahr, yes ? nullptr : "2020");
  }
}

TEST_F(PersSteuer, TaxCardGroupOnlyBefore2013) {
  // The two years lie on either side of the limit. kesa gets the year before page(), since the
  // group is either built with the page or not at all.
  for (auto [year, exists] : {std::pair{2012, true}, std::pair{2013, false}}) {
    kesa.setCurrent(100, year, 1);
    auto p = page();
    EXPECT_EQ(p->hasTaxCard(), exists) << year;
    EXPECT_EQ(p->widget(":le_gemeinde") != nullptr, exists) << year;
    if (exists) continue;
    // The handlers of the group do nothing without it (no chooser opens).
    KeScriptedAnswers answers;
    p->on_gemeinde();
    p->on_famt();
    p->on_pb_famt();
    EXPECT_TRUE(answers.shown().empty());
  }
}

// Where the ELSTAM data come from reads whole in the first view of a page
// wider than its window (a narrow screen at a large font): it stands below
// the caption, not at the page's right edge.
TEST_F(PersSteuer, TheSourceOfTheElstamDataReadsWholeInTheFirstView) {
  // Set before the page is built, so that the minimum width below is measured at this font size.
  KeAppFontSize font(11);
  QScrollArea view;
  view.setWidgetResizable(true);
  // QScrollArea::setWidget() takes ownership of the page, so the unique_ptr has to give it up.
  tevqKesaPersSteuer *p = page().release();
  view.setWidget(p);
  // Three quarters of the minimum width force a page wider than its window: with a minimum of 800
  // the view gets 600, and the right-hand quarter lies outside until someone scrolls.
  view.resize(p->minimumSizeHint().width() * 3 / 4, 500);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QString source = QStringLiteral("(von Finanzamt)");
  QLabel *shown = nullptr;
  for (QLabel *l : p->findChildren<QLabel *>())
    if (l->isVisible() && l->text().contains(source)) shown = l;
  ASSERT_NE(shown, nullptr);
  // visibleRegion() is clipped by the viewport, so its width is the part of the label that can
  // really be seen. It must be at least as wide as the text at the label's own font.
  const QRect inView = shown->visibleRegion().boundingRect();
  EXPECT_GE(inView.width(), shown->fontMetrics().horizontalAdvance(source));
}

// Builds a small result tree, writes it to a file and loads it through tevqKesaRet, then asks new
// pages for their ELSTAM text under different periods and row types.
TEST_F(PersSteuer, ElstamDataOfTheRunResultsOrTheGreyNotice) {
  // Results of the current period: employee 42 with ELSTAM data of 02 only.
  KeFixtureOwner owner;
  auto *ret = static_cast<ke_xml_ret *>(ke_xml_ret_new(nullptr, nullptr));
  auto *rp = static_cast<ke_xml_ret_personal *>(ke_xml_ret_personal_new(nullptr, nullptr));
  // Stored with leading zeros while the rows carry the number 42, so the lookup has to match the
  // two forms.
  rp->pnr = tev_strdup("000042");
  auto *m = static_cast<ke_xml_ret_personal_mo *>(ke_xml_ret_personal_mo_new(nullptr, nullptr));
  m->mo = tev_strdup("2");
  m->elstam = static_cast<ke_xml_ret_personal_mo_elstam *>(
      ke_xml_ret_personal_mo_elstam_new(nullptr, nullptr));
  m->elstam->text = tev_strdup("Steuerklasse 1, bestätigt");
  tev_xml2_el_list_append(&rp->mo_list, m);
  tev_xml2_el_list_append(&ret->personal_list, rp);
  const std::string path = owner.datHome() + std::string("/ret.xml");
  ASSERT_EQ(tev_xml2_wr(path.c_str(), ret, ke_xml_ret_desc, 0, st), 0) << st.text();
  // The tree is no longer needed once written; what the pages show comes from the loaded file.
  ke_xml_ret_free(ret);
  tevqKesaRet moRet(&owner, [] { return static_cast<const ke_xml_info *>(nullptr); });
  ASSERT_EQ(moRet.ldFile(path.c_str(), st), 0) << st.text();

  const QString grey = QStringLiteral("Daten ggf. erst nach der nächsten Abrechnung verfügbar");
  const QString text = QStringLiteral("Steuerklasse 1, bestätigt");
  // For the employee's record the current month is tried, then the one before: in month 3 the data
  // of 02 are found, in month 5 neither 5 nor 4 has any and the notice appears. A new calculation
  // uses the month of its row alone, so row month 3 gives the notice and row month 2 the text,
  // even though the current month is 5.
  const struct {
    const char *what;
    bool results;
    int mo, type, rowMo;
    const char *elstam;
    QString want;  // empty: the view stays empty
  } cases[] = {
      {"current month has none, the month before has", true, 3, SPOOL_FT_PERSONAL, 0, "2", text},
      {"own month", true, 2, SPOOL_FT_PERSONAL, 0, "2", text},
      {"neither month", true, 5, SPOOL_FT_PERSONAL, 0, "2", grey},
      {"new calculation tries its own month only", true, 3, SPOOL_FT_PERSONAL_NEU, 3, "2", grey},
      {"new calculation of the month", true, 5, SPOOL_FT_PERSONAL_NEU, 2, "2", text},
      {"ELSTAM not used", true, 2, SPOOL_FT_PERSONAL, 0, "0", QString()},
      {"no results object", false, 2, SPOOL_FT_PERSONAL, 0, "2", grey},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    kesa.setCurrent(100, 2025, c.mo);
    kesa.setRet(nullptr, c.results ? &moRet : nullptr);
    auto p = page();
    SteuerRow row(c.type, c.rowMo);
    row.set(&l_xml2_el_personal::kz_elstam, c.elstam);
    bool fail = false;
    p->syncXML2Widgets(&row.pu, fail);
    ASSERT_FALSE(fail);
    const QString shown = p->elstamText();
    // With ELSTAM not used, neither the data nor the notice may appear, although month 2 has data.
    if (c.want.isEmpty())
      EXPECT_FALSE(shown.contains(grey) || shown.contains(text));
    else
      EXPECT_TRUE(shown.contains(c.want)) << shown.toStdString();
  }
  // moRet ends with this test but kesa is a member of the fixture, so the pointer is taken back
  // first.
  kesa.setRet(nullptr, nullptr);
}

}  // namespace
