// The new-employee wizard as a user meets it: "Neuer Mitarbeiter" in the
// employee window, the pages in order, saving, copying (also from a second
// company with other insurers and wage types), cancelling and a folder that
// cannot be written.

#include "tevqKesaPersNew.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "firma_files.h"
#include "ke_employee_fixture.h"
#include "ke_tempdir.h"
#include "ke_person_actions.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "ke_xml_vw.h"
#include "mx_const.h"
#include "pers_userdata.h"
#include "tevQItem.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_wr.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersCommon.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersSelect.h"
#include "tevqKesaPnrVorschlag.h"
#include "tevqKesaSpool.h"

namespace {

class PersNew : public EmployeeYearTest {
 protected:
  void SetUp() override {
    EmployeeYearTest::SetUp();
    if (HasFatalFailure()) return;
    l_xml2_el_personal *p = company.addEmployee(1, "Albers", "Anna");
    ke_xml_set_text(&p->kk, "1");
    writePeriod(2025, 2);
  }
  static QLineEdit *edit(tevqKesaPersNew *w, const char *key) {
    auto *le = qobject_cast<QLineEdit *>(w->commonPage()->widget(key));
    EXPECT_NE(le, nullptr) << key;
    return le;
  }
  // Types what a new employee needs on the general page.
  static void typeNew(tevqKesaPersNew *w, const char *pnr, const char *name) {
    edit(w, ":le_pnr")->setText(QString::fromLatin1(pnr));
    edit(w, ":le_name")->setText(QString::fromLatin1(name));
    edit(w, ":le_vname")->setText(QStringLiteral("Nina"));
    edit(w, ":le_gdat")->setText(QStringLiteral("15.06.1980"));
    edit(w, ":le_edat")->setText(QStringLiteral("01.02.2025"));
  }
  // Shows the wizard, types the number (0: none) into its field and clicks
  // "Kopieren...".
  static void copyFrom(tevqKesaPersNew *w, int typed) {
    ASSERT_TRUE(ke_to_front(w));
    if (typed) ke_type_into(edit(w, ":le_pnr"), QString::number(typed));
    ke_person_click(w, QStringLiteral("Kopieren..."));
  }
  // Walks through the pages with "Weiter"; the page titles in order.
  static QStringList walk(tevqKesaPersNew *w, bool *finishOnlyLast) {
    QStringList titles{w->title(w->currentPage())};
    *finishOnlyLast = !w->finishButton()->isEnabled();
    while (w->currentPage() != w->finishPage()) {
      QWidget *before = w->currentPage();
      ke_person_new_choose_asked(w);
      w->nextButton()->click();
      if (w->currentPage() == before) break;  // a page refused to go on
      titles << w->title(w->currentPage());
      if (w->currentPage() != w->finishPage() && w->finishButton()->isEnabled())
        *finishOnlyLast = false;
    }
    return titles;
  }

};

TEST_F(PersNew, NewEmployeeThroughThePagesIsSavedWithTheDefaultsAndSelected) {
  open();
  answers.run([](QDialog *d) {
    auto *w = qobject_cast<tevqKesaPersNew *>(d);
    EXPECT_NE(w, nullptr);
    if (!w) return 0;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("t.e.v. KesaOnline - Personal (Neu)"));
    EXPECT_TRUE(ke_to_front(w));
    typeNew(w, "42", "Neumann");
    bool finishOnlyLast = false;
    EXPECT_EQ(walk(w, &finishOnlyLast),
              (QStringList{QStringLiteral("Allgemeines"), QStringLiteral("Steuer"),
                           QStringLiteral("Sozialversicherung"),
                           QStringLiteral("Sozialversicherung 2"), QStringLiteral("Lohnarten")}));
    EXPECT_TRUE(finishOnlyLast);
    EXPECT_TRUE(w->finishButton()->isEnabled());
    w->finishButton()->click();
    return w->result();
  });
  win->newPers(0);
  const std::string path = file(SPOOL_FT_PERSONAL, 42);
  ASSERT_TRUE(exists(path)) << shownTexts() << errs.texts.size();
  l_xml2_el_personal *p = stored(path);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name, "Neumann");
  EXPECT_STREQ(p->fl_uml_erst, "on");  // a default no page shows
  EXPECT_STREQ(p->psgrp, "001");
  l_xml2_el_personal_free(p);
  ASSERT_NE(row(42), nullptr);
  EXPECT_EQ(current()->listView()->currentItem(), row(42));
}

TEST_F(PersNew, EndStaysInTheFieldAndAnEmptyNameIsNamedAndLeftEmpty) {
  tevqKesaPersNew w(&kesa, 1, nullptr);
  ASSERT_TRUE(w.isValid());
  ASSERT_TRUE(ke_to_front(&w));
  ASSERT_TRUE(ke_type_into(edit(&w, ":le_pnr"), "42"));
  ASSERT_TRUE(ke_type_into(edit(&w, ":le_vname"), "Anna"));
  ASSERT_TRUE(ke_type_into(edit(&w, ":le_gdat"), "15.06.1980"));
  ASSERT_TRUE(ke_type_into(edit(&w, ":le_edat"), "01.02.2025"));
  // End ends the field, in the name and in the bank's name alike: the page
  // stays, and "Weiter" goes on to the tax page.
  for (const char *key : {":le_name", ":le_ausz_bank"}) {
    SCOPED_TRACE(key);
    QLineEdit *le = edit(&w, key);
    ASSERT_TRUE(ke_type_into(le, "Huber"));
    le->setCursorPosition(0);
    ASSERT_TRUE(ke_press_key(&w, Qt::Key_End));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.title(w.currentPage()), QStringLiteral("Allgemeines"));
    EXPECT_EQ(QApplication::focusWidget(), le);
    EXPECT_EQ(le->cursorPosition(), 5);
    EXPECT_TRUE(w.isVisible());
  }
  // A cleared name: "Weiter" names the field, the focus goes there, and what
  // the clerk types next is the whole name.
  QLineEdit *name = edit(&w, ":le_name");
  ASSERT_TRUE(ke_click_into(name));
  QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(name, Qt::Key_Delete);
  ASSERT_TRUE(ke_click_shown(&w, "Weiter"));
  EXPECT_EQ(w.title(w.currentPage()), QStringLiteral("Allgemeines"));
  ASSERT_FALSE(answers.shown().empty());
  EXPECT_TRUE(answers.shown().back().text.contains(
      QStringLiteral(u"Das Feld \u201eName, Vorname\u201c darf nicht leer sein.")))
      << answers.shown().back().text.toStdString();
  EXPECT_EQ(QApplication::focusWidget(), name);
  EXPECT_EQ(name->text(), QString());
  ke_type_text(name, QStringLiteral("Huber"));
  EXPECT_EQ(name->text(), QStringLiteral("Huber"));
  ASSERT_TRUE(ke_click_shown(&w, "Weiter"));
  EXPECT_EQ(w.title(w.currentPage()), QStringLiteral("Steuer"));
}

TEST_F(PersNew, CancelAsksOnlyWithInput) {
  tevqKesaPersNew w(&kesa, 1, nullptr);
  ASSERT_TRUE(w.isValid());
  w.show();
  w.cancelButton()->click();
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_TRUE(w.isHidden());

  tevqKesaPersNew w2(&kesa, 1, nullptr);
  w2.show();
  edit(&w2, ":le_name")->setText(QStringLiteral("Neumann"));
  answers.press(QStringLiteral("Nein, Weiter"));
  w2.cancelButton()->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Neuanlage wirklich abbrechen")));
  EXPECT_FALSE(w2.isHidden());
  answers.press(QStringLiteral("Ja, Abbrechen"));
  w2.close();
  EXPECT_TRUE(w2.isHidden());
}

TEST_F(PersNew, AFailedWriteKeepsTheWizardOpen) {
  tevqKesaPersNew w(&kesa, 1, nullptr);
  w.show();
  typeNew(&w, "43", "Voll");
  bool finishOnlyLast = false;
  walk(&w, &finishOnlyLast);
  // A full disk (a write-protected folder fails the same way).
  tev_xml2_wr_set_write_hook([](const void *, size_t, size_t, FILE *) -> size_t { return 0; });
  w.finishButton()->click();
  tev_xml2_wr_set_write_hook(nullptr);
  EXPECT_FALSE(w.isHidden());
  EXPECT_NE(w.result(), QDialog::Accepted);
  EXPECT_EQ(errs.texts.size(), 1u);
  const std::string path = file(SPOOL_FT_PERSONAL, 43);
  EXPECT_FALSE(exists(path));
  EXPECT_EQ(edit(&w, ":le_name")->text(), QStringLiteral("Voll"));
  // Once the disk takes it, the same input is saved.
  w.finishButton()->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  l_xml2_el_personal *p = stored(path);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name, "Voll");
  l_xml2_el_personal_free(p);
}

// The path another program makes an employee at, while this program writes
// its new employee (after the wizard's check that the number is free).
std::string persNewRacePath;

// Another program makes an employee with the number typed while the wizard
// saves its own (between its check that the number is free and the file's
// rename): "Speichern" never replaces it; the clerk is told that the number
// is taken and who took it when, the input stays, and the next free number
// is offered; taken, the same input is saved under it.
TEST_F(PersNew, ANumberTakenMeanwhileIsToldAndTheNextFreeOneOffered) {
  tevqKesaPersNew w(&kesa, 1, nullptr);
  w.show();
  typeNew(&w, "43", "Voll");
  bool finishOnlyLast = false;
  walk(&w, &finishOnlyLast);
  const std::string path = file(SPOOL_FT_PERSONAL, 43);
  persNewRacePath = path;
  tev_xml2_wr_set_write_hook([](const void *data, size_t size, size_t n, FILE *f) -> size_t {
    if (!persNewRacePath.empty()) {
      const std::string at = persNewRacePath;
      persNewRacePath.clear();
      const pid_t pid = fork();
      if (pid == 0) {
        tev_xml2_wr_set_write_hook(nullptr);
        l_xml2_el_personal *q = personalNewDefault(false, 2025, false);
        ke_xml_set_text(&q->pnr, "43");
        ke_xml_set_text(&q->name, "Fremd");
        tev_el_estack *e = tev_err_new();
        _exit(savePersonalXML(q, at.c_str(), 100, nullptr, e));
      }
      int status = 0;
      if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    }
    return fwrite(data, size, n, f);
  });
  answers.press(QString::fromLatin1("Nummer 000044 \xfc" "bernehmen"));
  w.finishButton()->click();
  tev_xml2_wr_set_write_hook(nullptr);
  const std::string theirs = ke_read_file(path);
  l_xml2_el_personal *other = stored(path);
  ASSERT_NE(other, nullptr);
  EXPECT_STREQ(other->name, "Fremd");
  l_xml2_el_personal_free(other);
  ASSERT_EQ(answers.shown().size(), 1u) << shownTexts();
  EXPECT_NE(shownTexts().find("Die Personalnummer 000043 ist inzwischen vergeben: ein Mitarbeiter "
                              "mit dieser Nummer wurde in einem anderen Programm angelegt, von "
                              "Benutzer \""),
            std::string::npos)
      << shownTexts();
  EXPECT_NE(shownTexts().find("Die n\xe4" "chste freie Personalnummer ist 000044."),
            std::string::npos);
  EXPECT_TRUE(errs.texts.empty());
  EXPECT_FALSE(w.isHidden());
  EXPECT_NE(w.result(), QDialog::Accepted);
  EXPECT_EQ(edit(&w, ":le_name")->text(), QStringLiteral("Voll"));
  EXPECT_EQ(edit(&w, ":le_pnr")->text().toInt(), 44);

  w.finishButton()->click();
  EXPECT_EQ(w.result(), QDialog::Accepted) << shownTexts();
  l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, 44));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name, "Voll");
  l_xml2_el_personal_free(p);
  EXPECT_EQ(ke_read_file(path), theirs);
}

TEST_F(PersNew, CopyTakesTheTypedNumberAndDropsDatesAndMonthlyData) {
  l_xml2_el_personal *src = company.employees().front();
  ke_xml_set_text(&src->vadat, "31.12.2024");
  ke_xml_set_text(&src->text_st, "Monat&tev_nl;Text");
  src->vw = static_cast<l_xml2_el_personal_vw *>(l_xml2_el_personal_vw_new(nullptr, nullptr));
  auto *h = static_cast<l_xml2_el_hign *>(l_xml2_el_hign_new(nullptr, nullptr));
  ke_xml_set_text(&h->id, "7");
  tev_xml2_el_list_append(&src->hign_list, h);
  writePeriod(2025, 2);

  for (int typed : {17, 0}) {
    tevqKesaPersNew w(&kesa, 1, nullptr);
    answers.run([](QDialog *d) {
      auto *sel = qobject_cast<tevqKesaPersSelect *>(d);
      EXPECT_NE(sel, nullptr);
      if (!sel) return 0;
      QCoreApplication::processEvents();
      return sel->getSelected() ? int(QDialog::Accepted) : 0;
    });
    copyFrom(&w, typed);
    const l_xml2_el_personal *p = w.userdata()->p;
    if (typed == 17)
      EXPECT_STREQ(p->pnr, "0017");
    else
      EXPECT_EQ(p->pnr, nullptr);
    EXPECT_STREQ(p->name, "Albers");
    EXPECT_STREQ(p->kk, "1");
    for (const char *v : {p->edat, p->adat, p->vadat, p->is_del}) EXPECT_EQ(v, nullptr);
    EXPECT_EQ(p->ums_list, nullptr);
    EXPECT_EQ(p->hign_list, nullptr);
    EXPECT_EQ(p->vw, nullptr);
    EXPECT_NE(p->la2_list, nullptr);
    EXPECT_EQ(edit(&w, ":le_name")->text(), QStringLiteral("Albers"));
    if (typed != 17) continue;
    // The copy's own entry date, typed by the clerk.
    ASSERT_TRUE(ke_type_into(edit(&w, ":le_edat"), "01.02.2025"));
    // Saved without the module "texte": the monthly text still goes
    // through the (hidden) text page into the file.
    bool finishOnlyLast = false;
    walk(&w, &finishOnlyLast);
    ke_person_click(&w, QStringLiteral("Speichern"));
    EXPECT_EQ(w.result(), QDialog::Accepted) << shownTexts();
    l_xml2_el_personal *saved = stored(file(SPOOL_FT_PERSONAL, 17));
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved->text_st, "Monat&tev_nl;Text");
    EXPECT_STREQ(saved->pnr, "0017");
    EXPECT_STREQ(saved->edat, "01.02.2025");
    EXPECT_NE(saved->la2_list, nullptr);
    l_xml2_el_personal_free(saved);
  }
}

TEST_F(PersNew, CopyOfALeftEmployeeAsksByExitYear) {
  l_xml2_el_personal *src = company.employees().front();
  ke_xml_set_text(&src->is_del, "1");
  const struct {
    const char *adat;
    bool asks;
  } cases[] = {{"31.12.2022", false}, {"01.01.2023", true}, {nullptr, true}};
  for (const auto &c : cases) {
    ke_xml_set_text(&src->adat, c.adat);
    writePeriod(2025, 2);
    tevqKesaPersNew w(&kesa, 1, nullptr);
    answers.run([](QDialog *) {
      QCoreApplication::processEvents();  // the chooser lists its rows
      return int(QDialog::Accepted);
    });
    if (c.asks) answers.press(QStringLiteral("Abbrechen"));
    const size_t before = answers.shown().size();
    copyFrom(&w, 5);
    const size_t asked = answers.shown().size() - before;
    EXPECT_EQ(asked, c.asks ? 2u : 1u) << (c.adat ? c.adat : "none");
    if (c.asks) {
      EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("01.01.2023")));
      EXPECT_EQ(w.userdata()->p->name, nullptr);  // nothing copied
    } else {
      EXPECT_STREQ(w.userdata()->p->name, "Albers");
    }
  }
}

TEST_F(PersNew, CopyFromASecondCompanyBringsInsurerAndWageTypes) {
  KeFixtureCompany other{200, "Zweite GmbH"};
  globals.addCompanyKey(200, "Zweite GmbH");
  // Other insurers: 005 with a BN the first company lacks; wage type 300.
  l_xml2_el_firma *f = other.firma();
  tev_xml2_el_list_free(f->kk_list, l_xml2_el_firma_kk_free);
  f->kk_list = nullptr;
  for (auto [nr, bn, name] : {std::tuple{"5", "99999999", "BKK <Fremd> & Co"},
                              std::tuple{"6", "07654321", "Ersatzkasse Test"}}) {
    auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
    ke_xml_set_text(&kk->nr, nr);
    ke_xml_set_text(&kk->bn, bn);
    ke_xml_set_text(&kk->name, name);
    ke_xml_set_text(&kk->agkonto, "123");
    tev_xml2_el_list_append(&f->kk_list, kk);
  }
  auto *la = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
  ke_xml_set_text(&la->la, "300");
  ke_xml_set_text(&la->name, "Prämie <A&B>");
  tev_xml2_el_list_append(&f->la_list, la);
  l_xml2_el_personal *src = other.addEmployee(9, "Fremd", "Frida");
  ke_xml_set_text(&src->kk, "5");
  ke_fixture_add_la2(src, "300", "100.00", nullptr, nullptr);
  ke_fixture_add_la2(src, "400", "1.00", nullptr, nullptr);  // the source lacks it too
  ASSERT_EQ(other.writePeriod(*kesa.spool(), 2025, 1, st), 0) << st.text();
  ASSERT_EQ(kesa.spool()->sync(), 0);

  // The same insurer (by BN) under another number is taken as it is.
  for (auto [srcKk, want, newKk] : {std::tuple{"6", "2", false}, std::tuple{"5", "003", true}}) {
    ke_xml_set_text(&src->kk, srcKk);
    ASSERT_EQ(other.writePeriod(*kesa.spool(), 2025, 1, st), 0) << st.text();
    kesa.firmaSaves.clear();
    tevqKesaPersNew w(&kesa, 1, nullptr);
    answers.run([](QDialog *d) {
      auto *sel = qobject_cast<tevqKesaPersSelect *>(d);
      if (!sel) return 0;
      QCoreApplication::processEvents();
      tevQItem *it = sel->firmaBox()->getKeyItem("000200");
      EXPECT_NE(it, nullptr);
      if (!it) return 0;
      // The company chosen in its dropped-down list, in the shown chooser.
      EXPECT_TRUE(ke_person_show(sel));
      int index = -1;
      for (int i = 0; i < sel->firmaBox()->count(); ++i)
        if (sel->firmaBox()->itemText(i).startsWith(QStringLiteral("000200"))) index = i;
      ke_choose_in_combo(sel->firmaBox(), index);
      const int result = sel->getSelected() ? int(QDialog::Accepted) : 0;
      sel->hide();
      return result;
    });
    copyFrom(&w, 0);
    EXPECT_EQ(w.sourceFkn(), 200);
    EXPECT_STREQ(w.userdata()->p->kk, want);
    const l_xml2_el_firma_kk *created = nullptr;
    for (const xml2_list *l = company.firma()->kk_list; l; l = l->next)
      if (ke_xml_same_text(static_cast<l_xml2_el_firma_kk *>(l->v)->nr, "003"))
        created = static_cast<l_xml2_el_firma_kk *>(l->v);
    EXPECT_EQ(created != nullptr, newKk);
    if (created) {
      EXPECT_STREQ(created->bn, "99999999");
      EXPECT_EQ(created->agkonto, nullptr);
    }
    // Wage type 300 came over (once) and the company was written at once.
    EXPECT_NE(kesa.getFirmaLa(300), nullptr);
    EXPECT_EQ(kesa.getFirmaLa(400), nullptr);
    EXPECT_EQ(kesa.firmaSaves, (std::vector<int>{0}));
  }
  EXPECT_NE(shownTexts().find("Lohnart 400 in Ursprungs-FKN 000200 nicht gefunden"),
            std::string::npos);
  // The names as the source company stores them, markup characters included.
  for (const char *told : {"Krankenkasse 5 'BKK <Fremd> & Co' aus Ursprungs-FKN neu im Firmenstamm "
                           "unter 003 angelegt.",
                           "Lohnart 300 'Prämie <A&B>' aus Ursprungs-FKN neu im Firmenstamm "
                           "angelegt."})
    EXPECT_NE(shownTexts().find(told), std::string::npos) << told << "\n" << shownTexts();
  EXPECT_EQ(kesa.infos.size(), 2u);  // the conditional notice, once per copy
}

TEST_F(PersNew, NumberSuggestionFillsTheNumber) {
  tevqKesaPersNew w(&kesa, 1, nullptr);
  answers.run([](QDialog *d) {
    QCoreApplication::processEvents();
    auto *s = qobject_cast<tevqKesaPnrVorschlag *>(d);
    EXPECT_NE(s, nullptr);
    return s && s->getSelected() == 2 ? int(QDialog::Accepted) : 0;
  });
  ASSERT_TRUE(ke_to_front(&w));
  // A number typed and left names the new employee in the caption ...
  QLineEdit *pnr = edit(&w, ":le_pnr");
  pnr->setFocus();
  QTest::keyClicks(pnr, QStringLiteral("1"));
  edit(&w, ":le_name")->setFocus();
  QTest::keyClicks(edit(&w, ":le_name"), QStringLiteral("Neu"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Personal (Neu) 000001 "));
  auto *suggest = w.commonPage()->findChild<QAbstractButton *>(QStringLiteral(":pb_vorschlag"));
  ASSERT_NE(suggest, nullptr);
  ke_click_button(suggest);
  EXPECT_EQ(pnr->text().toInt(), 2);
  // ... and the suggested number takes its place there.
  EXPECT_EQ(w.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Personal (Neu) 000002 Neu"));
}


// The new-employee wizard's page check: each field the check cannot do
// without, left empty, keeps the wizard on its page with a message naming
// the field, the focus in it, the other input kept and nothing stored; filled,
// "Weiter" goes on.
struct NewMandatoryCase {
  const char *field;
  const char16_t *caption;
  const char *page;
  const char *value;  // typed into a line edit; a selection takes its first entry
};

class PersNewMandatory : public PersNew,
                         public ::testing::WithParamInterface<NewMandatoryCase> {};

TEST_P(PersNewMandatory, AnEmptyFieldKeepsThePageAndIsNamed) {
  const NewMandatoryCase &c = GetParam();
  tevqKesaPersNew w(&kesa, 1, nullptr);
  ASSERT_TRUE(w.isValid());
  ASSERT_TRUE(ke_to_front(&w));
  for (auto [field, text] : {std::pair{":le_pnr", "42"}, {":le_name", "Neumann"},
                             {":le_vname", "Nina"}, {":le_gdat", "15.06.1980"},
                             {":le_edat", "01.02.2025"}})
    ASSERT_TRUE(ke_type_into(edit(&w, field), text)) << field;
  const QString page = QString::fromLatin1(c.page);
  for (int n = 0; n < 10 && w.title(w.currentPage()) != page; ++n) {
    ke_person_new_choose_asked(&w);
    ASSERT_TRUE(ke_click_shown(&w, "Weiter"));
  }
  ASSERT_EQ(w.title(w.currentPage()), page);
  QWidget *field = w.currentPage()->findChild<QWidget *>(QString::fromLatin1(c.field));
  ASSERT_NE(field, nullptr);
  auto *le = qobject_cast<QLineEdit *>(field);
  auto *box = qobject_cast<QComboBox *>(field);
  if (le) ASSERT_TRUE(ke_type_into(le, ""));
  if (box) ASSERT_EQ(box->currentText().trimmed(), QString()) << "a new employee has none";
  ASSERT_TRUE(ke_click_shown(&w, "Weiter"));
  QCoreApplication::processEvents();
  EXPECT_EQ(w.title(w.currentPage()), page);
  ASSERT_EQ(answers.shown().size(), 1u) << shownTexts();
  const QString message = QStringLiteral(u"Das Feld \u201e%1\u201c darf nicht leer sein.")
                              .arg(QString::fromUtf16(c.caption));
  EXPECT_TRUE(answers.shown().back().text.contains(message))
      << answers.shown().back().text.toStdString();
  EXPECT_EQ(QApplication::focusWidget(), field);
  EXPECT_EQ(edit(&w, ":le_name")->text(), QStringLiteral("Neumann"));
  if (le) EXPECT_EQ(le->text(), QString());
  EXPECT_FALSE(exists(file(SPOOL_FT_PERSONAL, 42)));
  if (le) ke_type_text(le, QString::fromLatin1(c.value));
  if (box) ASSERT_TRUE(ke_choose_in_combo(box, 1));
  ASSERT_TRUE(ke_click_shown(&w, "Weiter"));
  EXPECT_NE(w.title(w.currentPage()), page);
  EXPECT_EQ(answers.shown().size(), 1u) << shownTexts();
  EXPECT_FALSE(exists(file(SPOOL_FT_PERSONAL, 42)));
}

// The wizard asks for the address once the person group is known: leaving
// "Sozialversicherung" (person group 101) with the street, postal code or
// town empty brings "Allgemeines" forward, names the field and puts the focus
// in it; with the address given the new employee is stored, and the employee
// window leaves it without a word. Person group 999 needs no address.
TEST_F(PersNew, TheAddressIsAskedWhereThePersonGroupIsKnown) {
  for (const char *group : {"101", "999"}) {
    SCOPED_TRACE(group);
    const int pnr = group[0] == '1' ? 42 : 43;
    if (!win) open();
    const size_t asked = answers.shown().size();
    answers.run([&](QDialog *d) {
      auto *w = qobject_cast<tevqKesaPersNew *>(d);
      if (!w) return 0;
      EXPECT_TRUE(ke_to_front(w));
      const std::string number = std::to_string(pnr);
      for (auto [field, text] : {std::pair{":le_pnr", number.c_str()},
                                 {":le_name", "Neumann"}, {":le_vname", "Nina"},
                                 {":le_gdat", "15.06.1980"}, {":le_edat", "01.02.2025"}})
        EXPECT_TRUE(ke_type_into(edit(w, field), text)) << field;
      // To the person group's page: nothing is asked on the way.
      while (w->title(w->currentPage()) != QStringLiteral("Sozialversicherung")) {
        if (w->currentPage() != w->commonPage()) ke_person_new_choose_asked(w->currentPage());
        if (!ke_click_shown(w, "Weiter")) return 0;
      }
      EXPECT_EQ(answers.shown().size(), asked + 1) << shownTexts();
      ke_person_new_choose_asked(w->currentPage());
      auto *pgrp = w->currentPage()->findChild<QComboBox *>(QStringLiteral(":cbx_pgrp"));
      EXPECT_NE(pgrp, nullptr);
      if (!pgrp) return 0;
      if (group[0] == '9')
        EXPECT_TRUE(ke_choose_in_combo(pgrp, pgrp->findText(QStringLiteral("999"), Qt::MatchStartsWith)));
      for (auto [field, caption, text] :
           {std::tuple{":le_str", u"Strasse, Hausnr.", "Musterweg 1"},
            {":le_plz", u"PLZ", "80331"}, {":le_ort", u"Ort", "M\xfc" "nchen"}}) {
        if (group[0] == '9') break;
        const size_t before = answers.shown().size();
        EXPECT_TRUE(ke_click_shown(w, "Weiter"));
        QCoreApplication::processEvents();
        EXPECT_EQ(w->title(w->currentPage()), QStringLiteral("Allgemeines")) << field;
        EXPECT_EQ(answers.shown().size(), before + 1) << shownTexts();
        EXPECT_TRUE(answers.shown().back().text.contains(
            QStringLiteral(u"Das Feld \u201e%1\u201c darf nicht leer sein.")
                .arg(QString::fromUtf16(caption))))
            << answers.shown().back().text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), edit(w, field));
        EXPECT_FALSE(exists(file(SPOOL_FT_PERSONAL, pnr)));
        ke_type_text(edit(w, field), QString::fromLatin1(text));
        while (w->title(w->currentPage()) != QStringLiteral("Sozialversicherung"))
          if (!ke_click_shown(w, "Weiter")) return 0;
      }
      while (w->currentPage() != w->finishPage())
        if (!ke_click_shown(w, "Weiter")) return 0;
      EXPECT_TRUE(ke_click_shown(w, "Speichern"));
      return w->result();
    });
    ASSERT_TRUE(ke_click_shown(win, QStringLiteral("Neuer Mitarbeiter")));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.shown().size(), asked + (group[0] == '1' ? 4 : 1)) << shownTexts();
    const std::string path = file(SPOOL_FT_PERSONAL, pnr);
    ASSERT_TRUE(exists(path)) << shownTexts();
    l_xml2_el_personal *p = stored(path);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->pgrp, group);
    if (group[0] == '1') {
      ASSERT_NE(p->adr, nullptr);
      EXPECT_STREQ(p->adr->str, "Musterweg 1");
      EXPECT_STREQ(p->adr->ort, "M\xfc" "nchen");
    } else {
      EXPECT_TRUE(!p->adr || !p->adr->str);
    }
    l_xml2_el_personal_free(p);
    // Shown in the employee window, the new employee is left without a word.
    const std::string written = ke_read_file(path);
    ASSERT_EQ(current()->listView()->currentItem(), row(pnr));
    ke_person_click_row(current()->listView(), row(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.shown().size(), asked + (group[0] == '1' ? 4 : 1)) << shownTexts();
    EXPECT_EQ(win->currentPnr(), 1);
    EXPECT_EQ(ke_read_file(path), written);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Wizard, PersNewMandatory,
    ::testing::Values(
        NewMandatoryCase{":le_gdat", u"Geburtsdatum", "Allgemeines", "15.06.1980"},
        NewMandatoryCase{":le_edat", u"Eintrittsdatum", "Allgemeines", "01.02.2025"},
        NewMandatoryCase{":cbx_stkl", u"Steuerklasse", "Steuer", nullptr},
        NewMandatoryCase{":cbx_kk", u"Krankenkasse", "Sozialversicherung", nullptr}),
    [](const ::testing::TestParamInfo<NewMandatoryCase> &i) {
      return std::string(std::strchr(i.param.field, '_') + 1);
    });

}  // namespace
