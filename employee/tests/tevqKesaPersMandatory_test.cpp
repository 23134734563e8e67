// The employee window's mandatory fields: each cleared in turn, and the
// save a change of employee asks for is refused with a message that names
// the field; the focus goes there, the field stays empty, the clerk's other
// input stays and nothing is stored.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "ke_employee_fixture.h"
#include "ke_person_actions.h"
#include "ke_tempdir.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"

namespace {

class PersMandatory : public EmployeeYearTest {
 protected:
  void SetUp() override {
    EmployeeYearTest::SetUp();
    company.addEmployee(1, "Albers", "Anna");
    company.addEmployee(2, "Berger", "Bernd");
    writePeriod(2025, 2);
    open();
    click(2);
    click(1);
  }
  QLineEdit *field(const char *name) const {
    auto *f = tab()->sub(tevqKesaPersTab2Impl::kStamm)->findChild<QLineEdit *>(QString::fromLatin1(name));
    EXPECT_NE(f, nullptr) << name;
    if (f) EXPECT_TRUE(ke_open_tabs_of(f)) << name;
    return f;
  }
  void click(int pnr) { ke_person_click_row(current()->listView(), row(pnr)); }
};

struct MandatoryCase {
  const char *field;
  const char16_t *message;
  const char *value;  // the fixture's value, typed again afterwards
};

class PersMandatoryField : public PersMandatory,
                           public ::testing::WithParamInterface<MandatoryCase> {};

TEST_P(PersMandatoryField, AnEmptyMandatoryFieldIsNamedAndLeftAsTheClerkLeftIt) {
  const MandatoryCase &c = GetParam();
  const std::string path = file(SPOOL_FT_PERSONAL, 1);
  ASSERT_EQ(win->currentPnr(), 1);
  const std::string before = ke_read_file(path);
  ASSERT_FALSE(before.empty());
  QLineEdit *tel = field(":le_tel");
  ASSERT_TRUE(ke_type_into(tel, "089 1234"));
  QLineEdit *le = field(c.field);
  ASSERT_EQ(le->text(), QString::fromLatin1(c.value));
  ASSERT_TRUE(ke_type_into(le, ""));
  click(2);
  ASSERT_EQ(answers.shown().size(), 1u) << shownTexts();
  EXPECT_TRUE(answers.shown().back().text.contains(QString::fromUtf16(c.message)))
      << answers.shown().back().text.toStdString();
  EXPECT_EQ(win->currentPnr(), 1);
  EXPECT_EQ(current()->listView()->currentItem(), row(1));
  EXPECT_EQ(QApplication::focusWidget(), le);
  EXPECT_EQ(le->text(), QString());
  EXPECT_EQ(tel->text(), QStringLiteral("089 1234"));
  EXPECT_EQ(ke_read_file(path), before);
  // "Schließen" asks for the same save: refused alike, the window stays.
  ASSERT_TRUE(ke_click_shown(win, QStringLiteral("Schließen")));
  ASSERT_EQ(answers.shown().size(), 2u) << shownTexts();
  EXPECT_TRUE(answers.shown().back().text.contains(QString::fromUtf16(c.message)))
      << answers.shown().back().text.toStdString();
  EXPECT_TRUE(win->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), le);
  EXPECT_EQ(le->text(), QString());
  EXPECT_EQ(tel->text(), QStringLiteral("089 1234"));
  EXPECT_EQ(ke_read_file(path), before);
  EXPECT_EQ(errs.texts.size(), 0u);
  // Typed again, the value is whole: nothing was put back behind it.
  ke_type_text(le, QString::fromLatin1(c.value));
  EXPECT_EQ(le->text(), QString::fromLatin1(c.value));
  // The field left while the window is there.
  ASSERT_TRUE(ke_click_into(tel));
}

// A refused change of employee is asked again by every further click: each
// is refused with the message again, until the field is filled, and then the
// change goes through and the employee is stored.
TEST_F(PersMandatory, EveryFurtherClickAfterARefusalTriesTheSaveAgain) {
  const std::string path = file(SPOOL_FT_PERSONAL, 1);
  const std::string before = ke_read_file(path);
  QLineEdit *tel = field(":le_tel");
  ASSERT_TRUE(ke_type_into(tel, "089 1234"));
  QLineEdit *le = field(":le_name");
  ASSERT_TRUE(ke_type_into(le, ""));
  for (size_t n = 1; n <= 3; ++n) {
    click(2);
    // The clerk reads the message; the window waits for the next click.
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.shown().size(), n) << shownTexts();
    EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("Name, Vorname")));
    EXPECT_EQ(win->currentPnr(), 1);
    EXPECT_EQ(current()->listView()->currentItem(), row(1));
    EXPECT_EQ(QApplication::focusWidget(), le);
    EXPECT_EQ(ke_read_file(path), before);
  }
  ke_type_text(le, QStringLiteral("Albrecht"));
  click(2);
  QCoreApplication::processEvents();
  EXPECT_EQ(answers.shown().size(), 3u) << shownTexts();
  EXPECT_EQ(win->currentPnr(), 2);
  EXPECT_EQ(current()->listView()->currentItem(), row(2));
  l_xml2_el_personal *p = stored(path);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name, "Albrecht");
  ASSERT_NE(p->adr, nullptr);
  EXPECT_STREQ(p->adr->tel, "089 1234");
  l_xml2_el_personal_free(p);
  EXPECT_EQ(errs.texts.size(), 0u);
}

// The window closed by its owner while a changed field still has the focus:
// the field's leaving reaches nothing of the window being destroyed (the
// sanitizer build ends the test on such a call), for a field of each kind.
TEST_F(PersMandatory, DestroyedWhileAChangedFieldHasTheFocus) {
  for (const char *name : {":le_tel", ":le_plz", ":le_name", ":le_gdat"}) {
    SCOPED_TRACE(name);
    if (!win) open();
    click(1);
    QLineEdit *le = field(name);
    ASSERT_TRUE(ke_type_into(le, "1"));
    ASSERT_EQ(QApplication::focusWidget(), le);
    delete win;
    win = nullptr;
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(errs.texts.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EmployeeWindow, PersMandatoryField,
    ::testing::Values(
        MandatoryCase{":le_name", u"Das Feld \u201eName, Vorname\u201c darf nicht leer sein.", "Albers"},
        MandatoryCase{":le_vname", u"Das Feld \u201eVorname\u201c darf nicht leer sein.", "Anna"},
        MandatoryCase{":le_gdat", u"Das Feld \u201eGeburtsdatum\u201c darf nicht leer sein.",
                      "15.06.1980"},
        MandatoryCase{":le_str", u"Das Feld \u201eStrasse, Hausnr.\u201c darf nicht leer sein.",
                      "Musterweg 1"},
        MandatoryCase{":le_plz", u"Das Feld \u201ePLZ\u201c darf nicht leer sein.", "80331"},
        MandatoryCase{":le_ort", u"Das Feld \u201eOrt\u201c darf nicht leer sein.",
                      "M\xfc" "nchen"}),
    [](const ::testing::TestParamInfo<MandatoryCase> &i) {
      return std::string(i.param.field + 4);
    });


// The selections the check cannot do without: an employee stored without
// one (as an import or an earlier version left it) shows it empty and is
// not held for it. A clerk who only looks leaves without a word; a change
// is stored, and the clerk is told that the selection is still missing;
// the entry the clerk chooses later is stored.
struct ChoiceCase {
  const char *field;
  const char16_t *caption;
  char *l_xml2_el_personal::*element;
  const char *entry;   // (part of) the entry the clerk chooses
  const char *chosen;  // the entry as stored
};

class PersMandatoryChoice : public EmployeeYearTest,
                            public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PersMandatoryChoice, AStoredEmployeeWithoutItIsToldAndNotHeld) {
  const ChoiceCase &c = GetParam();
  l_xml2_el_personal *a = company.addEmployee(1, "Albers", "Anna");
  company.addEmployee(2, "Berger", "Bernd");
  writePeriod(2025, 2);
  ke_xml_set_text(&(a->*c.element), nullptr);
  writeRecalc(a, SPOOL_FT_PERSONAL, 0, 0);
  open();
  const std::string path = file(SPOOL_FT_PERSONAL, 1);
  const std::string before = ke_read_file(path);
  ke_person_click_row(current()->listView(), row(1));
  ke_person_click_row(current()->listView(), row(2));
  ke_person_click_row(current()->listView(), row(1));
  QCoreApplication::processEvents();
  EXPECT_TRUE(answers.shown().empty()) << shownTexts();
  EXPECT_EQ(ke_read_file(path), before) << "looked at only: nothing stored";
  ASSERT_EQ(win->currentPnr(), 1);
  QWidget *stamm = tab()->sub(tevqKesaPersTab2Impl::kStamm);
  auto *tel = stamm->findChild<QLineEdit *>(QStringLiteral(":le_tel"));
  ASSERT_NE(tel, nullptr);
  ASSERT_TRUE(ke_open_tabs_of(tel));
  ASSERT_TRUE(ke_type_into(tel, "089 1234"));
  auto *box = stamm->findChild<QComboBox *>(QString::fromLatin1(c.field));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(ke_open_tabs_of(box));
  EXPECT_EQ(box->currentText().trimmed(), QString()) << "shown as stored: empty";
  ke_person_click_row(current()->listView(), row(2));
  QCoreApplication::processEvents();
  ASSERT_EQ(answers.shown().size(), 1u) << shownTexts();
  const QString note = answers.shown().back().text;
  EXPECT_TRUE(note.contains(QStringLiteral("wurden gespeichert"))) << note.toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral(u"Noch nicht angegeben: \u201e%1\u201c.")
                                .arg(QString::fromUtf16(c.caption))))
      << note.toStdString();
  EXPECT_EQ(win->currentPnr(), 2);
  l_xml2_el_personal *p = stored(path);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->adr ? p->adr->tel : nullptr, "089 1234");
  EXPECT_EQ(p->*c.element, nullptr);
  l_xml2_el_personal_free(p);
  // Chosen later, the entry is stored, and nothing more is said.
  ke_person_click_row(current()->listView(), row(1));
  ASSERT_TRUE(ke_open_tabs_of(box));
  ASSERT_TRUE(ke_choose_in_combo(box, box->findText(QString::fromLatin1(c.entry),
                                                    Qt::MatchContains)));
  ke_person_click_row(current()->listView(), row(2));
  QCoreApplication::processEvents();
  EXPECT_EQ(answers.shown().size(), 1u) << shownTexts();
  EXPECT_EQ(win->currentPnr(), 2);
  p = stored(path);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->*c.element, c.chosen);
  l_xml2_el_personal_free(p);
  EXPECT_EQ(errs.texts.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EmployeeWindow, PersMandatoryChoice,
    ::testing::Values(
        ChoiceCase{":cbx_stkl", u"Steuerklasse", &l_xml2_el_personal::stkl, "Steuerklasse III",
                   "3"},
        ChoiceCase{":cbx_kk", u"Krankenkasse", &l_xml2_el_personal::kk, "Ersatzkasse Test", "2"},
        ChoiceCase{":cbx_pgrp", u"Personengruppe", &l_xml2_el_personal::pgrp, "101", "101"},
        ChoiceCase{":cbx_kv", u"Krankenversicherung", &l_xml2_el_personal::kv,
                   "ermäßigter Beitrag", "ermäßigter Beitrag"},
        ChoiceCase{":cbx_rv", u"Rentenversicherung", &l_xml2_el_personal::rv, "halber Beitrag",
                   "halber Beitrag"},
        ChoiceCase{":cbx_av", u"Arbeitslosenversich.", &l_xml2_el_personal::av,
                   "1/2 Arbeitslosenversicherung", "1/2 Arbeitslosenversicherung"},
        ChoiceCase{":cbx_pv", u"Pflegeversicherung", &l_xml2_el_personal::pv,
                   "1/2 Pflegeversicherung", "1/2 Pflegeversicherung"}),
    [](const ::testing::TestParamInfo<ChoiceCase> &i) {
      return std::string(i.param.field + 5);
    });

// Nothing insured (person group 999 without contributions and levies): the
// employee needs no health insurer, and leaves without one.
using PersNoInsurer = EmployeeYearTest;

TEST_F(PersNoInsurer, NothingInsuredNeedsNoInsurer) {
  for (int pnr : {1, 2}) {
    l_xml2_el_personal *p = company.addEmployee(pnr, pnr == 1 ? "Albers" : "Berger", "Anna");
    ke_xml_set_text(&p->kk, nullptr);
    ke_xml_set_text(&p->pgrp, "999");
    for (char **key : {&p->kv, &p->rv, &p->av, &p->pv}) ke_xml_set_text(key, "kein Beitrag");
    ke_xml_set_text(&p->uml, "off");
    ke_xml_set_text(&p->stkl, "1");
  }
  keepSelections();
  writePeriod(2025, 2);
  open();
  ke_person_click_row(current()->listView(), row(2));
  ke_person_click_row(current()->listView(), row(1));
  ASSERT_EQ(win->currentPnr(), 1);
  auto *tel = tab()->sub(tevqKesaPersTab2Impl::kStamm)->findChild<QLineEdit *>(
      QStringLiteral(":le_tel"));
  ASSERT_NE(tel, nullptr);
  ASSERT_TRUE(ke_open_tabs_of(tel));
  ASSERT_TRUE(ke_type_into(tel, "089 1234"));
  ke_person_click_row(current()->listView(), row(2));
  QCoreApplication::processEvents();
  EXPECT_TRUE(answers.shown().empty()) << shownTexts();
  EXPECT_EQ(win->currentPnr(), 2);
  l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, 1));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->adr ? p->adr->tel : nullptr, "089 1234");
  EXPECT_EQ(p->kk, nullptr);
  l_xml2_el_personal_free(p);
}

// Person group 999 is reported without address: its employee leaves the
// window without street, postal code and town.
TEST_F(PersNoInsurer, PersonGroup999NeedsNoAddress) {
  l_xml2_el_personal *a = company.addEmployee(1, "Albers", "Anna");
  company.addEmployee(2, "Berger", "Bernd");
  writePeriod(2025, 2);
  ke_xml_set_text(&a->pgrp, "999");
  for (char **field : {&a->adr->str, &a->adr->plz, &a->adr->ort}) ke_xml_set_text(field, nullptr);
  writeRecalc(a, SPOOL_FT_PERSONAL, 0, 0);
  open();
  ke_person_click_row(current()->listView(), row(2));
  ke_person_click_row(current()->listView(), row(1));
  ASSERT_EQ(win->currentPnr(), 1);
  QWidget *stamm = tab()->sub(tevqKesaPersTab2Impl::kStamm);
  auto *street = stamm->findChild<QLineEdit *>(QStringLiteral(":le_str"));
  auto *tel = stamm->findChild<QLineEdit *>(QStringLiteral(":le_tel"));
  ASSERT_NE(street, nullptr);
  ASSERT_NE(tel, nullptr);
  ASSERT_TRUE(ke_open_tabs_of(tel));
  EXPECT_EQ(street->text(), QString());
  ASSERT_TRUE(ke_type_into(tel, "089 1234"));
  ke_person_click_row(current()->listView(), row(2));
  QCoreApplication::processEvents();
  EXPECT_TRUE(answers.shown().empty()) << shownTexts();
  EXPECT_EQ(win->currentPnr(), 2);
  l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, 1));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->pgrp, "999");
  ASSERT_NE(p->adr, nullptr);
  EXPECT_STREQ(p->adr->tel, "089 1234");
  EXPECT_EQ(p->adr->str, nullptr);
  EXPECT_EQ(p->adr->plz, nullptr);
  EXPECT_EQ(p->adr->ort, nullptr);
  l_xml2_el_personal_free(p);
  EXPECT_EQ(errs.texts.size(), 0u);
}

// The entry date changes in the employee window only through the date
// wizard beside it: an employee stored without one (as an import leaves it)
// is not held for it. Looked at, it is left without a word; a change is
// stored and the note names the entry date.
TEST_F(PersNoInsurer, AnEmployeeWithoutEntryDateIsToldAndNotHeld) {
  l_xml2_el_personal *a = company.addEmployee(1, "Albers", "Anna");
  company.addEmployee(2, "Berger", "Bernd");
  writePeriod(2025, 2);
  ke_xml_set_text(&a->edat, nullptr);
  writeRecalc(a, SPOOL_FT_PERSONAL, 0, 0);
  const std::string path = file(SPOOL_FT_PERSONAL, 1);
  const std::string before = ke_read_file(path);
  open();
  ke_person_click_row(current()->listView(), row(2));
  ke_person_click_row(current()->listView(), row(1));
  ASSERT_EQ(win->currentPnr(), 1);
  ke_person_click_row(current()->listView(), row(2));
  QCoreApplication::processEvents();
  EXPECT_TRUE(answers.shown().empty()) << shownTexts();
  EXPECT_EQ(win->currentPnr(), 2);
  EXPECT_EQ(ke_read_file(path), before);
  ke_person_click_row(current()->listView(), row(1));
  auto *tel = tab()->sub(tevqKesaPersTab2Impl::kStamm)->findChild<QLineEdit *>(
      QStringLiteral(":le_tel"));
  ASSERT_NE(tel, nullptr);
  ASSERT_TRUE(ke_open_tabs_of(tel));
  ASSERT_TRUE(ke_type_into(tel, "089 1234"));
  ke_person_click_row(current()->listView(), row(2));
  QCoreApplication::processEvents();
  ASSERT_EQ(answers.shown().size(), 1u) << shownTexts();
  EXPECT_TRUE(answers.shown().back().text.contains(
      QStringLiteral(u"Noch nicht angegeben: \u201eEintrittsdatum\u201c.")))
      << answers.shown().back().text.toStdString();
  EXPECT_EQ(win->currentPnr(), 2);
  l_xml2_el_personal *p = stored(path);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->adr ? p->adr->tel : nullptr, "089 1234");
  EXPECT_EQ(p->edat, nullptr);
  l_xml2_el_personal_free(p);
}

}  // namespace
