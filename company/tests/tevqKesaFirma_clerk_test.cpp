// What a clerk who knows only the company's own papers can enter in the
// company window, driven as a person does (visible buttons, the focused
// field, keys): the legal form chosen from the period's constants, a health
// insurer found by name or number in the insurer table with its levy data,
// the tax office's address, the accident insurer's PIN. The company check
// over what was stored then finds none of the messages those fields mend.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "company_fixture.h"
#include "ke_k_nav.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lookup.h"
#include "ke_xml_info.h"
#include "ke_xml_k.h"
#include "ke_xml_k_firma.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "dc2_iban.h"
#include "mx_misc_bg.h"
#include "mx_misc_kk2.h"
#include "mx_misc_kk2_main_xgen.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"
#include "tevqKesaBanken.h"
#include "globals.h"
#include "tevqKesaFamt.h"
#include "tevqKesaFirma.h"
#include "tevqKesaIf.h"
#include "tevqKesaKost.h"
#include "tevQLineEdit.h"

namespace {

class FirmaClerk : public KeCompanyTest {
 protected:
  FirmaClerk() {
    kesa.setCurrentConst(constants.get());
    KeFixtureStack s;
    kk2 = mx_misc_kk2_main_load(KE_REFERENCE_DIR "/etc/kk15.xml", s);
    EXPECT_NE(kk2, nullptr) << s.text();
    g.globals()->kk2_main = kk2;  // freed with the globals
    bg = mx_misc_bg_main_load(KE_REFERENCE_DIR "/etc/bg11.xml", s);
    EXPECT_NE(bg, nullptr) << s.text();
  }
  ~FirmaClerk() override {
    kesa.setCurrentConst(nullptr);
    mx_misc_bg_main_free(bg);
  }

  // The shipped bank directory as the program loads it at start.
  void useBankDirectory() {
    KeFixtureStack s;
    auto *banken = static_cast<tev_xml2_cel_banken *>(tev_xml2_cel_banken_new(nullptr, nullptr));
    g.globals()->banken = banken;  // freed with the globals
    ASSERT_EQ(tev_xml2_parse(KE_REFERENCE_DIR "/etc/banken13.xml", banken,
                             tev_xml2_cel_banken_desc, 0, 0, s),
              0)
        << s.text();
    dc2_banken_list_set(banken->bank_list);
  }
  // The fixture's company stored without insurers.
  void withoutInsurers() {
    tev_xml2_el_list_free(company.firma()->kk_list, [](void *k) {
      l_xml2_el_firma_kk_free(static_cast<l_xml2_el_firma_kk *>(k));
    });
    company.firma()->kk_list = nullptr;
    rewrite();
  }
  // Stores the fixture's company again after the test changed it.
  void rewrite() {
    ASSERT_EQ(company.writePeriod(*kesa.spool(), kYear, kMo, st), 0) << st.text();
    loadFirma();
  }
  // The company check over the record as stored: its messages (freed by the caller).
  xml2_list *check() {
    ke_xml_firma *d = stored();
    xml2_list *msgs = nullptr;
    if (!d) return msgs;
    KeFixtureStack s;
    EXPECT_EQ(ke_xml_k_mx_firma(&msgs, KE_K_FL_SEPA, d->firma, nullptr, "FIRMA", kk2, bg, nullptr, kYear,
                                kMo, nullptr, constants.get(), s),
              0)
        << s.text();
    ke_xml_firma_free(d);
    return msgs;
  }
  static void freeMsgs(xml2_list *msgs) {
    tev_xml2_el_list_free(msgs, [](void *m) { ke_xml_k_msg_free(static_cast<ke_xml_k_msg *>(m)); });
  }

  static QWidget *openTab(tevqKesaFirma &w, const QString &title) {
    if (!w.isOk()) {
      ADD_FAILURE() << "the company window cannot be used";
      return nullptr;
    }
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "the company window is not shown";
    QTabBar *bar = w.tabWidget()->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
      if (plain(bar->tabText(i)) != title) continue;
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
      EXPECT_EQ(w.tabWidget()->currentIndex(), i) << title.toStdString();
      return w.tabWidget()->currentWidget();
    }
    ADD_FAILURE() << "no tab " << title.toStdString();
    return nullptr;
  }
  // Shows a dialog run modally as the active window.
  static void showActive(QWidget *d) {
    d->show();
    QApplication::setActiveWindow(d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
  }
  // Types into the field that has the focus.
  static void type(const char *text) {
    QWidget *f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClicks(f, QString::fromLatin1(text));
  }
  // The field whose label (buddy) shows that text, or null.
  static QWidget *fieldLabelled(QWidget *page, const QString &label) {
    QWidget *field = nullptr;
    for (QLabel *l : page->findChildren<QLabel *>())
      if (l->isVisible() && plain(l->text()) == label && l->buddy()) field = l->buddy();
    return field;
  }
  // Clicks into the field whose label (buddy) has that text, then types.
  static void typeInto(QWidget *page, const QString &label, const char *text) {
    QWidget *field = fieldLabelled(page, label);
    ASSERT_NE(field, nullptr) << label.toStdString();
    QApplication::setActiveWindow(field->window());  // back from a dialog
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), field) << label.toStdString();
    QTest::keyClicks(field, QString::fromLatin1(text));
  }
  // The field's text replaced by typing, and the field left with Tab.
  static void retypeAndLeave(QWidget *field, const char *text) {
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromLatin1(text));
    QTest::keyClick(field, Qt::Key_Tab);
  }
  // The tax office found by the search of the tax page: typed, and
  // "Übernehmen".
  void chooseOffice(QWidget *page, const char *typed) {
    KeScriptedAnswers answers;
    answers.run([&](QDialog *d) {
      showActive(d);
      QTest::qWait(10);  // the list is filled after the dialog opened
      type(typed);
      click(button(d, QStringLiteral("Übernehmen")));
      return d->result();
    });
    click(button(page, QStringLiteral("Finanzamt suchen...")));
    ASSERT_EQ(answers.pending(), 0u) << errorText();
  }
  // The codes of the company check over the record as stored.
  std::vector<std::string> checkCodes() {
    xml2_list *msgs = check();
    std::vector<std::string> ids;
    for (const xml2_list *l = msgs; l; l = l->next)
      if (auto *m = static_cast<const ke_xml_k_msg *>(l->v); m && m->id) ids.push_back(m->id);
    freeMsgs(msgs);
    return ids;
  }
  static bool has(const std::vector<std::string> &ids, const char *code) {
    return std::find(ids.begin(), ids.end(), code) != ids.end();
  }

  // Stores an accident insurer 700 of the stand-in table (member number mnr, if any).
  void addAccidentInsurer(const char *mnr) {
    auto *bg = static_cast<l_xml2_el_firma_bg2 *>(l_xml2_el_firma_bg2_new(nullptr, nullptr));
    ke_xml_set_text(&bg->nr, "700");
    ke_xml_set_text(&bg->bn, "15087927");
    if (mnr) ke_xml_set_text(&bg->mnr, mnr);
    tev_xml2_el_list_append(&company.firma()->bg2_list, bg);
    rewrite();
  }
  // The accident insurers' page with its only entry clicked (for "Ändern").
  static QWidget *selectOnlyAccidentInsurer(tevqKesaFirma &w) {
    QWidget *page = openTab(w, QStringLiteral("Berufsgenossenschaften"));
    auto *list = page ? page->findChild<QTreeWidget *>() : nullptr;
    if (!list || list->topLevelItemCount() != 1) {
      ADD_FAILURE() << "no page with one accident insurer";
      return nullptr;
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    return page;
  }

  // The selected accident insurer changed with "Ändern" (the scripted answers
  // fill its dialog) and the company window saved with "OK": the stored
  // company, whose accident insurers must be there (nullptr and a test
  // failure otherwise).
  ke_xml_firma *changeAccidentInsurerAndSave(tevqKesaFirma &w, QWidget *page,
                                              const KeScriptedAnswers &answers) {
    click(button(page, QStringLiteral("Ändern")));
    EXPECT_EQ(answers.pending(), 0u) << errorText();
    click(button(&w, QStringLiteral("OK")));
    EXPECT_FALSE(w.isVisible()) << errorText();
    ke_xml_firma *d = stored();
    if (!d || !d->firma->bg2_list) {
      ADD_FAILURE() << "no accident insurer stored";
      if (d) ke_xml_firma_free(d);
      return nullptr;
    }
    return d;
  }

  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{mx_const_init(kYear, nullptr, 0),
                                                            mx_const_free};
  mx_misc_kk2_main *kk2 = nullptr;  // owned by the globals
  mx_misc_bg_main *bg = nullptr;     // owned
};

TEST_F(FirmaClerk, TheLegalFormIsChosenByItsNameAndStoredAsItsCode) {
  ASSERT_NE(constants, nullptr);
  const auto *first = static_cast<const mx_const_dsbd_rf *>(constants->dsbd_rf_list->v);
  const QString name =
      QStringLiteral("%1 (%2)").arg(QString::fromLatin1(first->auswahl_lang), QString::fromLatin1(first->rf));
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = openTab(w, QStringLiteral("Firma"));
  ASSERT_NE(page, nullptr);
  auto *rf = page->findChild<QComboBox *>(QStringLiteral(":cbx_rf"));
  ASSERT_NE(rf, nullptr) << "the legal form is a selection";
  ASSERT_TRUE(rf->isVisible() && rf->isEnabled());
  EXPECT_EQ(rf->count(), 1 + tev_xml2_el_list_count(constants->dsbd_rf_list));
  QTest::mouseClick(rf, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([rf] { return rf->view()->isVisible(); }, 2000));
  const int target = rf->findText(name);
  ASSERT_GE(target, 0) << name.toStdString();
  for (int i = rf->currentIndex(); i < target; ++i) QTest::keyClick(rf->view(), Qt::Key_Down);
  QTest::keyClick(rf->view(), Qt::Key_Return);
  EXPECT_EQ(rf->currentText(), name);
  KeScriptedAnswers answers;
  click(button(&w, QStringLiteral("OK")));
  EXPECT_FALSE(w.isVisible()) << errorText();
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->firma->rf, first->rf);
  ke_xml_firma_free(d);
  const std::vector<std::string> ids = checkCodes();
  EXPECT_FALSE(has(ids, "450") || has(ids, "451"));
}

// A cleared company name is refused at "OK" with a message that names the
// field; the window stays with the clerk's other input, the field empty and
// the focus in it, and nothing is stored until the name is given.
TEST_F(FirmaClerk, AClearedCompanyNameIsRefusedByNameAndNothingIsStored) {
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = openTab(w, QStringLiteral("Firma"));
  ASSERT_NE(page, nullptr);
  auto *name = page->findChild<QLineEdit *>(QStringLiteral(":le_firma"));
  auto *name2 = page->findChild<QLineEdit *>(QStringLiteral(":le_firma2"));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name2, nullptr);
  const QString before = name->text();
  ASSERT_FALSE(before.isEmpty());
  QTest::mouseClick(name2, Qt::LeftButton);
  QTest::keyClicks(name2, QStringLiteral("Zweigwerk"));
  QTest::mouseClick(name, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), name);
  QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(name, Qt::Key_Delete);
  KeScriptedAnswers answers;
  click(button(&w, QStringLiteral("OK")));
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(
      QStringLiteral(u"Das Feld \u201eFirma\u201c darf nicht leer sein.")))
      << answers.shown()[0].text.toStdString();
  EXPECT_EQ(QApplication::focusWidget(), name);
  EXPECT_EQ(name->text(), QString());
  EXPECT_EQ(name2->text(), QStringLiteral("Zweigwerk"));
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(QString::fromLatin1(d->firma->firma), before);
  ke_xml_firma_free(d);
  // The name typed again: End ends the field (the window and its page stay,
  // nothing is stored yet), and "OK" stores it with the other input.
  QTest::keyClicks(name, QStringLiteral("Backhaus Test GmbH"));
  name->setCursorPosition(0);
  QTest::keyClick(name, Qt::Key_End);
  EXPECT_EQ(name->cursorPosition(), name->text().size());
  EXPECT_EQ(QApplication::focusWidget(), name);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.tabWidget()->currentWidget(), page);
  d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(QString::fromLatin1(d->firma->firma), before);
  ke_xml_firma_free(d);
  click(button(&w, QStringLiteral("OK")));
  EXPECT_FALSE(w.isVisible()) << errorText();
  d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->firma->firma, "Backhaus Test GmbH");
  EXPECT_STREQ(d->firma->firma2, "Zweigwerk");
  ke_xml_firma_free(d);
}

// Each field the check counts as the company's incomplete data is asked
// for at "OK": with one of them cleared on the "Firma" page and input on
// another page, "OK" there is refused with a message that names the
// field's caption; the "Firma" page comes forward with the focus in the
// field, the field stays empty, the other input stays, and nothing is
// stored. With the field given again, "OK" stores the other input.
TEST_F(FirmaClerk, AnEmptyMandatoryFieldIsNamedAndNothingIsStored) {
  struct Case {
    const char *field;
    const char16_t *caption;
  };
  const Case cases[] = {
      {":le_firma", u"Firma"},
      {":le_bula", u"Bundesland"},
      {":le_btnr", u"Betriebsnummer (Arbeitsamt)"},
      {":le_str", u"Strasse"},
      {":le_plz", u"Postleitzahl"},
      {":le_ort", u"Ort"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.field);
    const std::string before = bytes(firmaPath());
    tevqKesaFirma w(nullptr, &kesa);
    QWidget *page = openTab(w, QStringLiteral("Firma"));
    ASSERT_NE(page, nullptr);
    auto *field = page->findChild<QLineEdit *>(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr);
    const QString given = field->text();
    ASSERT_FALSE(given.isEmpty());
    ASSERT_TRUE(ke_type_into(field, ""));
    QWidget *other = openTab(w, QStringLiteral("Abrechnung"));
    ASSERT_NE(other, nullptr);
    auto *text = other->findChild<QLineEdit *>(QStringLiteral(":le_abschl_text"));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(ke_type_into(text, "Abschlag Mai"));
    KeScriptedAnswers answers;
    click(button(&w, QStringLiteral("OK")));
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(answers.shown().size(), 1u);
    const QString message = QStringLiteral(u"Das Feld \u201e") + QString::fromUtf16(c.caption) +
                            QStringLiteral(u"\u201c darf nicht leer sein.");
    EXPECT_TRUE(answers.shown()[0].text.contains(message))
        << answers.shown()[0].text.toStdString();
    EXPECT_EQ(w.tabWidget()->currentWidget(), page);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(text->text(), QStringLiteral("Abschlag Mai"));
    EXPECT_EQ(bytes(firmaPath()), before) << "nothing stored";
    ke_xml_firma *d = stored();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->firma->abschl_text, nullptr);
    ke_xml_firma_free(d);
    // The field given again: "OK" stores it with the other input.
    ASSERT_TRUE(ke_type_into(field, given));
    click(button(&w, QStringLiteral("OK")));
    EXPECT_FALSE(w.isVisible()) << errorText();
    d = stored();
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->firma->abschl_text, "Abschlag Mai");
    ke_xml_firma_free(d);
    rewrite();  // the next case starts from the fixture's record
  }
}

// A company stored without its company number (by an earlier version): a
// new cost centre, which saves the whole window, is stored with it, and the
// clerk is told that the number is still missing. Typed then, the number is
// stored with the next entry without a word; emptied again, it is refused
// by the field's name, and neither is stored.
TEST_F(FirmaClerk, ANewEntryIsStoredAndTheMissingCompanyNumberNamed) {
  ke_xml_set_text(&company.firma()->btnr, nullptr);
  rewrite();
  tevqKesaFirma w(nullptr, &kesa);
  tevqKesaFirmaListPage *kost = w.listPage("KOST_LIST:KOST");
  ASSERT_NE(kost, nullptr);
  KeScriptedAnswers answers;
  auto newCostCentre = [&](const char *nr) {
    answers.run([nr](QDialog *d) {
      auto *e = qobject_cast<tevqKesaKost *>(d);
      if (!e) return 0;
      showWindow(e);
      EXPECT_TRUE(ke_type_into(e->numberField(), nr));
      EXPECT_TRUE(ke_type_into(e->textField(), "Lager"));
      click(button(e, QStringLiteral("Übernehmen")));
      return e->result();
    });
    ASSERT_EQ(openTab(w, QStringLiteral("Kostenstellen")), kost);
    click(button(&w, QStringLiteral("Neu")));
  };
  newCostCentre("K10");
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral(
      u"Noch nicht angegeben: \u201eBetriebsnummer (Arbeitsamt)\u201c.")))
      << answers.shown()[1].text.toStdString();
  EXPECT_NE(kost->findKey("K10"), nullptr) << errorText();
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d->firma->kost_list, nullptr);
  EXPECT_EQ(d->firma->btnr, nullptr);
  ke_xml_firma_free(d);

  QWidget *page = openTab(w, QStringLiteral("Firma"));
  ASSERT_NE(page, nullptr);
  auto *btnr = page->findChild<QLineEdit *>(QStringLiteral(":le_btnr"));
  ASSERT_NE(btnr, nullptr);
  ASSERT_TRUE(ke_type_into(btnr, "12345676"));
  newCostCentre("K20");
  EXPECT_EQ(answers.shown().size(), 3u) << "only the cost centre's own dialog";
  EXPECT_NE(kost->findKey("K20"), nullptr) << errorText();
  d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->firma->btnr, "12345676");
  ke_xml_firma_free(d);

  openTab(w, QStringLiteral("Firma"));
  ASSERT_TRUE(ke_type_into(btnr, ""));
  const std::string before = bytes(firmaPath());
  newCostCentre("K30");
  ASSERT_EQ(answers.shown().size(), 5u);
  EXPECT_TRUE(answers.shown()[4].text.contains(
      QStringLiteral(u"Das Feld \u201eBetriebsnummer (Arbeitsamt)\u201c darf nicht leer sein.")))
      << answers.shown()[4].text.toStdString();
  EXPECT_EQ(w.tabWidget()->currentWidget(), page);
  EXPECT_EQ(w.focusWidget(), btnr);
  EXPECT_EQ(kost->findKey("K30"), nullptr);
  EXPECT_EQ(bytes(firmaPath()), before) << "nothing stored";
}

// "Prüfen" saves the window before it checks: with the company number
// cleared, it is refused by the field's name and checks nothing. A closed
// period's company, which takes no input, is asked for nothing: "OK" there
// closes the window without a message, even without a company number.
TEST_F(FirmaClerk, TheCheckAndAClosedPeriodAskForTheCompanyNumberAsASaveDoes) {
  kesa.setRunMode(TEVQ_KESA_RUN_P);
  int checks = 0;
  tevqKesaFirma::setPrfHook([&](tevqKesaFirma *, int, void *) { ++checks; });
  {
    const std::string before = bytes(firmaPath());
    tevqKesaFirma w(nullptr, &kesa);
    QWidget *page = openTab(w, QStringLiteral("Firma"));
    ASSERT_NE(page, nullptr);
    auto *btnr = page->findChild<QLineEdit *>(QStringLiteral(":le_btnr"));
    ASSERT_NE(btnr, nullptr);
    ASSERT_TRUE(ke_type_into(btnr, ""));
    KeScriptedAnswers answers;
    click(button(&w, QStringLiteral("Prüfen")));
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_TRUE(answers.shown()[0].text.contains(
        QStringLiteral(u"Das Feld \u201eBetriebsnummer (Arbeitsamt)\u201c darf nicht leer sein.")))
        << answers.shown()[0].text.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), btnr);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(bytes(firmaPath()), before);
  }
  tevqKesaFirma::setPrfHook(nullptr);
  kesa.setRunMode(TEVQ_KESA_RUN_INTERACTIVE);

  ke_xml_set_text(&company.firma()->btnr, nullptr);
  rewrite();
  kesa.setReadOnly(true);
  const std::string before = bytes(firmaPath());
  tevqKesaFirma w(nullptr, &kesa);
  ASSERT_NE(openTab(w, QStringLiteral("Firma")), nullptr);
  KeScriptedAnswers answers;
  click(button(&w, QStringLiteral("OK")));
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(answers.shown().empty()) << answers.shown()[0].text.toStdString();
  EXPECT_EQ(bytes(firmaPath()), before);
  kesa.setReadOnly(false);
}

// The legal form of the company's papers is found by its name in the
// selection: with the name as the papers write it, the check asks nothing
// more of name and form.
TEST_F(FirmaClerk, TheLegalFormOfTheCompanysPapersIsInTheSelection) {
  struct Case {
    const char *firma;
    const char *form;  // as the clerk looks for it in the list
  } cases[] = {
      {"Isartal Werkzeugbau GmbH", "(GmbH)"},
      {"Huber Holzbau GmbH & Co. KG", "GmbH & Co. KG"},
      {"Brunner Bau KG", "(KG)"},
      {"Seeblick Software AG", "(AG)"},
      {"Lechtal Dienste UG (haftungsbeschränkt)", "(haftungsbeschränkt)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.firma);
    tevqKesaFirma w(nullptr, &kesa);
    QWidget *page = openTab(w, QStringLiteral("Firma"));
    ASSERT_NE(page, nullptr);
    QLineEdit *name = nullptr;
    for (QLabel *l : page->findChildren<QLabel *>())
      if (l->isVisible() && plain(l->text()) == QLatin1String("Firma:"))
        name = qobject_cast<QLineEdit *>(l->buddy());
    ASSERT_NE(name, nullptr);
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    for (QChar ch : QString::fromLatin1(c.firma))  // letters outside ASCII with their text
      QTest::sendKeyEvent(QTest::Click, name, ch.unicode() < 0x80 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown,
                          QString(ch), {});
    auto *rf = page->findChild<QComboBox *>(QStringLiteral(":cbx_rf"));
    ASSERT_NE(rf, nullptr);
    QTest::mouseClick(rf, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([rf] { return rf->view()->isVisible(); }, 2000));
    int target = -1;
    for (int i = 0; i < rf->count() && target < 0; ++i)
      if (rf->itemText(i).contains(QString::fromLatin1(c.form))) target = i;
    ASSERT_GE(target, 0) << "no legal form " << c.form << " to choose";
    for (int i = rf->currentIndex(); i < target; ++i) QTest::keyClick(rf->view(), Qt::Key_Down);
    for (int i = rf->currentIndex(); i > target; --i) QTest::keyClick(rf->view(), Qt::Key_Up);
    QTest::keyClick(rf->view(), Qt::Key_Return);
    EXPECT_TRUE(rf->currentText().contains(QString::fromLatin1(c.form)));
    EXPECT_EQ(name->text(), QString::fromLatin1(c.firma));
    KeScriptedAnswers answers;
    click(button(&w, QStringLiteral("OK")));
    EXPECT_FALSE(w.isVisible()) << errorText();
    const std::vector<std::string> ids = checkCodes();
    for (const char *code : {"450", "451", "452", "453"}) EXPECT_FALSE(has(ids, code)) << code;
    loadFirma();
  }
}

// "Neu" on the insurers' page: the insurer is found by a part of its name
// or its number and taken with "Übernehmen" or Return; the one found brings
// its address, bank and levy data, so that the check knows the insurer and
// its U1 refund.
TEST_F(FirmaClerk, ANewHealthInsurerIsFoundInTheTableWithItsLevyData) {
  struct Case {
    const char *typed;
    const char *bn;
    const char *name;
    const char *u1;
    const char *u2;
    const char *u1Erst;
    const char *ort;
    bool bank;
    bool byReturn;
  } cases[] = {
      {"aok", "99999902", "Stand-in AOK", "1.90", "0.39", "80", "Musterstadt", true, false},
      {"99999903", "99999903", "Stand-in BKK", "2.20", "0.47", "80", "Musterstadt", true, true},
      // A published insurer: its standard U1 (70 per cent refund) of 2025.
      {"techniker", "15027365", "Techniker Krankenkasse", "2.40", "0.44", "70", "Hamburg", false,
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    tevqKesaFirma w(nullptr, &kesa);
    QWidget *page = openTab(w, QStringLiteral("Krankenkassen"));
    ASSERT_NE(page, nullptr);
    KeScriptedAnswers answers;
    answers.run([&](QDialog *d) {
      showActive(d);
      type(c.typed);  // the search field has the focus
      auto *list = d->findChild<QTreeWidget *>();
      EXPECT_NE(list, nullptr);
      if (!list) return 0;
      int shown = 0;
      for (int i = 0; i < list->topLevelItemCount(); ++i) shown += !list->topLevelItem(i)->isHidden();
      EXPECT_EQ(shown, 1);
      for (QLineEdit *le : d->findChildren<QLineEdit *>())
        if (le->objectName() == QLatin1String(":le_bn")) EXPECT_EQ(le->text(), QLatin1String(c.bn));
      // The one insurer found is taken with Return, as with "Übernehmen".
      if (c.byReturn)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      else
        click(button(d, QStringLiteral("Übernehmen")));
      EXPECT_FALSE(d->isVisible());
      return d->result();
    });
    click(button(page, QStringLiteral("Neu")));
    ASSERT_EQ(answers.pending(), 0u) << errorText();
    ke_xml_firma *d = stored();
    ASSERT_NE(d, nullptr);
    const l_xml2_el_firma_kk *kk = nullptr;
    for (xml2_list *l = d->firma->kk_list; l; l = l->next)
      if (auto *e = static_cast<l_xml2_el_firma_kk *>(l->v); e->bn && std::string(e->bn) == c.bn)
        kk = e;
    ASSERT_NE(kk, nullptr) << "the new insurer is stored";
    EXPECT_STREQ(kk->name, c.name);
    EXPECT_STREQ(kk->u1_erst, c.u1Erst);
    EXPECT_STREQ(kk->u1, c.u1);
    EXPECT_STREQ(kk->u2, c.u2);
    ASSERT_NE(kk->adr, nullptr);
    EXPECT_STREQ(kk->adr->ort, c.ort);
    EXPECT_EQ(kk->bank != nullptr, c.bank);
    char where[64];
    std::snprintf(where, sizeof where, "FIRMA>KK_LIST:KK#%s", kk->nr);
    ke_xml_firma_free(d);
    // The fixture's own insurers are unknown to the table; the new one is not.
    xml2_list *msgs = check();
    for (const xml2_list *l = msgs; l; l = l->next) {
      auto *m = static_cast<const ke_xml_k_msg *>(l->v);
      if (!m->id || !m->locator) continue;
      const std::string loc = m->locator;
      if (loc.rfind(where, 0) == 0)
        ADD_FAILURE() << "message " << m->id << " about the new insurer: " << m->text;
      if (std::string(m->id) == "34" || std::string(m->id) == "246")
        EXPECT_EQ(std::string(m->text).find(c.name), std::string::npos) << m->text;
    }
    freeMsgs(msgs);
    rewrite();
  }
}

// An insurer's name in the insurer table longer than a name typed in the
// new-insurer dialog may be is taken whole: the field shows all of it (what
// is stored) and says where it comes from, and the entry keeps it whole.
TEST_F(FirmaClerk, ALongInsurerNameFromTheTableIsShownAndStoredWhole) {
  const char *longName = "Techniker Krankenkasse Hauptverwaltung Hamburg";  // 46
  for (xml2_list *l = kk2->kk_list; l; l = l->next)
    if (auto *k = static_cast<mx_misc_kk2 *>(l->v); k->bn == 15027365 && k->adr)
      ke_xml_set_text(&k->adr->name, longName);
  withoutInsurers();
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = openTab(w, QStringLiteral("Krankenkassen"));
  ASSERT_NE(page, nullptr);
  KeScriptedAnswers answers;
  answers.run([&](QDialog *d) {
    showActive(d);
    type("15027365");
    auto *name = d->findChild<tevQLineEdit *>(QStringLiteral(":le_name"));
    EXPECT_NE(name, nullptr);
    if (name) {
      EXPECT_EQ(name->text(), QString::fromLatin1(longName));
      EXPECT_TRUE(name->toolTip().contains(QStringLiteral("der Krankenkassentabelle")))
          << name->toolTip().toStdString();
    }
    click(button(d, QString::fromLatin1("\xdc" "bernehmen")));
    return d->result();
  });
  click(button(page, QStringLiteral("Neu")));
  ASSERT_EQ(answers.pending(), 0u) << errorText();
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->firma->kk_list, nullptr);
  EXPECT_STREQ(static_cast<const l_xml2_el_firma_kk *>(d->firma->kk_list->v)->name, longName);
  ke_xml_firma_free(d);
}

// The Minijob-Zentrale is found in the shipped table by its name and brings
// its published levy rates of the period; the company's first insurer gets
// number 1, not 0; the entry's editor shows the rates as written in German
// ("1,10") and stores a rate typed so with a point.
TEST_F(FirmaClerk, TheMinijobZentraleIsTakenWithItsLevyRatesShownInGermanNotation) {
  withoutInsurers();
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = openTab(w, QStringLiteral("Krankenkassen"));
  ASSERT_NE(page, nullptr);
  {
    KeScriptedAnswers answers;
    answers.run([&](QDialog *d) {
      showActive(d);
      type("Minijob");  // the search field has the focus
      click(button(d, QStringLiteral("Übernehmen")));
      return d->result();
    });
    click(button(page, QStringLiteral("Neu")));
    ASSERT_EQ(answers.pending(), 0u) << errorText();
  }
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->firma->kk_list, nullptr);
  const auto *kk = static_cast<const l_xml2_el_firma_kk *>(d->firma->kk_list->v);
  EXPECT_STREQ(kk->bn, "98000006");
  EXPECT_STREQ(kk->name, "Minijob-Zentrale");
  EXPECT_STREQ(kk->nr, "1");
  EXPECT_STREQ(kk->u1_erst, "80");
  EXPECT_STREQ(kk->u1, "1.10");  // 2025
  EXPECT_STREQ(kk->u2, "0.22");
  ke_xml_firma_free(d);
  // The list shows the entry under its number.
  auto *list = page->findChild<QTreeWidget *>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->topLevelItemCount(), 1);
  QTreeWidgetItem *row = list->topLevelItem(0);
  EXPECT_EQ(row->text(0), QStringLiteral("1"));
  EXPECT_EQ(row->text(1), QStringLiteral("Minijob-Zentrale"));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
  {
    KeScriptedAnswers answers;
    answers.run([&](QDialog *e) {
      showActive(e);
      std::map<std::string, QString> shown;
      for (QLineEdit *le : e->findChildren<QLineEdit *>())
        shown[le->objectName().toStdString()] = le->text();
      EXPECT_EQ(shown[":le_u1"], QStringLiteral("1,10"));
      EXPECT_EQ(shown[":le_u2"], QStringLiteral("0,22"));
      EXPECT_EQ(shown[":le_nr"], QStringLiteral("1"));
      // U2 typed anew, as written in German.
      QWidget *u2 = nullptr;
      for (QLabel *l : e->findChildren<QLabel *>())
        if (l->isVisible() && plain(l->text()) == QStringLiteral("Umlage 2:") && l->buddy())
          u2 = l->buddy();
      EXPECT_NE(u2, nullptr);
      if (u2) {
        QTest::mouseClick(u2, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), u2);
        QTest::keyClick(u2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(u2, QStringLiteral("0,25"));
      }
      click(button(e, QStringLiteral("Übernehmen")));
      return e->result();
    });
    click(button(page, QStringLiteral("Ändern")));
    ASSERT_EQ(answers.pending(), 0u) << errorText();
  }
  d = stored();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->firma->kk_list, nullptr);
  kk = static_cast<const l_xml2_el_firma_kk *>(d->firma->kk_list->v);
  EXPECT_STREQ(kk->u2, "0.25");
  EXPECT_STREQ(kk->u1, "1.10");
  ke_xml_firma_free(d);
  // The check knows the insurer.
  const std::vector<std::string> ids = checkCodes();
  EXPECT_FALSE(has(ids, "32"));
  EXPECT_FALSE(has(ids, "41"));
}

// The tax-office notice leads to the address fields of the tax page; what
// is typed there is stored and the notice is gone.
TEST_F(FirmaClerk, TheTaxOfficeAddressIsEnteredWhereTheNoticeLeads) {
  company.firma()->famt =
      static_cast<l_xml2_el_firma_famt *>(l_xml2_el_firma_famt_new(nullptr, nullptr));
  ke_xml_set_text(&company.firma()->famt->name, "Finanzamt Ulm");
  rewrite();
  ASSERT_TRUE(has(checkCodes(), "27"));
  tevqKesaFirma w(nullptr, &kesa);
  ASSERT_NE(openTab(w, QStringLiteral("Firma")), nullptr);
  tevqKesaKNav *p = href2KNav("FIRMA>FAMT>ADR", nullptr);
  tevqKesaKNavElFree(tevqKesaKNavShift(p));
  w.fireKNavigateTo(p);
  EXPECT_NE(p->taker, nullptr);
  tevqKesaKNavFree(p);
  ASSERT_NE(w.currentPage(), nullptr);
  EXPECT_EQ(w.currentPage()->objectName(), QStringLiteral("firma_steuer"));
  type("Wilhelmstraße 1");
  QWidget *page = w.currentPage();
  typeInto(page, QStringLiteral("Postleitzahl:"), "89073");
  typeInto(page, QStringLiteral("Ort:"), "Ulm");
  KeScriptedAnswers answers;
  click(button(&w, QStringLiteral("OK")));
  EXPECT_FALSE(w.isVisible()) << errorText();
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->firma->famt, nullptr);
  EXPECT_STREQ(d->firma->famt->name, "Finanzamt Ulm");
  ASSERT_NE(d->firma->famt->adr, nullptr);
  EXPECT_STREQ(d->firma->famt->adr->str, "Wilhelmstraße 1");
  EXPECT_STREQ(d->firma->famt->adr->plz, "89073");
  EXPECT_STREQ(d->firma->famt->adr->ort, "Ulm");
  ASSERT_NE(d->firma->adr, nullptr);
  EXPECT_STREQ(d->firma->adr->str, "Hauptstr. 1") << "the company's own address is not touched";
  EXPECT_STREQ(d->firma->adr->plz, "80331");
  ke_xml_firma_free(d);
  const std::vector<std::string> ids = checkCodes();
  for (const char *code : {"27", "7", "8", "9"}) EXPECT_FALSE(has(ids, code)) << code;
}

// The accident insurers' list names each insurer beside its numbers: by
// the name of its address, or for one entered by its number alone by the
// insurer table's name of that number.
TEST_F(FirmaClerk, TheAccidentInsurersListNamesEachInsurer) {
  g.globals()->bg_main = bg;
  auto *own = static_cast<l_xml2_el_firma_bg2 *>(l_xml2_el_firma_bg2_new(nullptr, nullptr));
  ke_xml_set_text(&own->nr, "701");
  ke_xml_set_text(&own->bn, "99999999");
  own->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  ke_xml_set_text(&own->adr->name, "Eigene BG");
  tev_xml2_el_list_append(&company.firma()->bg2_list, own);
  addAccidentInsurer(nullptr);  // 700, 15087927, no address
  tevqKesaFirma w(nullptr, &kesa);
  w.show();
  QWidget *page = openTab(w, QStringLiteral("Berufsgenossenschaften"));
  auto *list = page ? page->findChild<QTreeWidget *>() : nullptr;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->columnCount(), 3);
  EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Name"));
  std::set<std::string> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *it = list->topLevelItem(i);
    rows.insert((it->text(0) + QLatin1Char('|') + it->text(1) + QLatin1Char('|') + it->text(2))
                    .toStdString());
  }
  EXPECT_EQ(rows, (std::set<std::string>{"700|15087927|Stand-in BG Holz und Metall",
                                         "701|99999999|Eigene BG"}));
  g.globals()->bg_main = nullptr;  // the fixture's own
}

// The PIN the check asks for is a field of the accident insurer's entry;
// the entry's registration number is labelled as the word is written.
TEST_F(FirmaClerk, TheAccidentInsurersPinIsAFieldOfItsEntry) {
  addAccidentInsurer("12");
  ASSERT_TRUE(has(checkCodes(), "512"));
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = selectOnlyAccidentInsurer(w);
  ASSERT_NE(page, nullptr);
  KeScriptedAnswers answers;
  answers.run([&](QDialog *d) {
    showActive(d);
    QStringList labels;
    for (QLabel *l : d->findChildren<QLabel *>())
      if (l->isVisible()) labels << plain(l->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("Unternehmensnummer:")))
        << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(labels.join(QLatin1Char('|')).contains(QStringLiteral("nummmer")));
    typeInto(d, QStringLiteral("PIN:"), "12345");
    click(button(d, QStringLiteral("Übernehmen")));
    return d->result();
  });
  ke_xml_firma *d = changeAccidentInsurerAndSave(w, page, answers);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(static_cast<l_xml2_el_firma_bg2 *>(d->firma->bg2_list->v)->pin, "12345");
  ke_xml_firma_free(d);
  const std::vector<std::string> ids = checkCodes();
  EXPECT_FALSE(has(ids, "512") || has(ids, "513"));
}

// The hazard tariff position of the accident insurer's letter: "Zeile neu"
// numbers the row, the clerk types the position and its insurer's number
// and ticks it as the standard one; an untouched entry keeps its flags.
TEST_F(FirmaClerk, TheStandardHazardTariffPositionIsTicked) {
  addAccidentInsurer(nullptr);
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = selectOnlyAccidentInsurer(w);
  ASSERT_NE(page, nullptr);
  KeScriptedAnswers answers;
  answers.run([&](QDialog *d) {
    showActive(d);
    click(button(d, QStringLiteral("Zeile neu")));
    auto *t = d->findChild<QTableWidget *>();
    EXPECT_NE(t, nullptr);
    if (!t) return 0;
    EXPECT_EQ(t->rowCount(), 1);
    int standard = -1;
    for (int c = 0; c < t->columnCount(); ++c) {
      const QString head = t->horizontalHeaderItem(c)->text();
      if (head == QLatin1String("Nummer")) EXPECT_EQ(t->item(0, c)->text(), QLatin1String("1"));
      const char *typed = head == QLatin1String("Gefahrtarifsstelle")                     ? "0100"
                          : head == QLatin1String("Betriebsnummer der Gefahrtarifsstelle") ? "15087927"
                                                                                          : nullptr;
      if (head == QLatin1String("Standard-Gefahrtarifstelle")) standard = c;
      if (!typed) continue;
      t->scrollToItem(t->item(0, c));
      const QPoint at = t->visualItemRect(t->item(0, c)).center();
      QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
      QWidget *editor = QApplication::focusWidget();
      EXPECT_TRUE(editor && t->isAncestorOf(editor) && editor != t) << "no editor in the cell";
      if (!editor) continue;
      QTest::keyClicks(editor, QString::fromLatin1(typed));
      QTest::keyClick(editor, Qt::Key_Return);  // the entry is taken over after the key
      QTableWidgetItem *cell = t->item(0, c);
      EXPECT_TRUE(QTest::qWaitFor([&] { return cell->text() == QString::fromLatin1(typed); }, 2000));
    }
    EXPECT_GE(standard, 0);
    if (standard < 0) return 0;
    QTableWidgetItem *cell = t->item(0, standard);
    EXPECT_TRUE(cell->flags() & Qt::ItemIsUserCheckable) << "the standard flag is a check box";
    t->scrollToItem(cell);
    t->setCurrentItem(cell);
    QTest::keyClick(t, Qt::Key_Space);  // ticks the focused cell's box
    EXPECT_EQ(cell->checkState(), Qt::Checked);
    click(button(d, QStringLiteral("Übernehmen")));
    return d->result();
  });
  ke_xml_firma *d = changeAccidentInsurerAndSave(w, page, answers);
  ASSERT_NE(d, nullptr);
  const auto *e = static_cast<l_xml2_el_firma_bg2 *>(d->firma->bg2_list->v);
  ASSERT_EQ(tev_xml2_el_list_count(e->gts_list), 1);
  const auto *g = static_cast<const l_xml2_el_firma_bg2_gts *>(e->gts_list->v);
  EXPECT_STREQ(g->nr, "1");
  EXPECT_STREQ(g->gts, "0100");
  EXPECT_STREQ(g->bn, "15087927");
  EXPECT_STREQ(g->fl_default, "on");
  EXPECT_EQ(l_xml2_el_firma_bg2_gts_default(e->gts_list), g);
  ke_xml_firma_free(d);
}

// The company's bank account as on its papers: the IBAN brings BIC and the
// bank's whole name from the bank directory when the field is left, as on
// the employee pages; "Bank suchen" gives code, BIC and name of the bank
// chosen.
TEST_F(FirmaClerk, TheBankAccountIsCompletedFromTheBankDirectory) {
  ASSERT_NO_FATAL_FAILURE(useBankDirectory());
  ke_xml_set_text(&company.firma()->fl_sepa, "on");
  rewrite();
  {
    tevqKesaFirma w(nullptr, &kesa);
    QWidget *page = openTab(w, QStringLiteral("Bank"));
    ASSERT_NE(page, nullptr);
    typeInto(page, QStringLiteral("IBAN:"), "DE75120300001020304050");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    KeScriptedAnswers answers;
    click(button(&w, QStringLiteral("OK")));
    EXPECT_FALSE(w.isVisible()) << errorText();
  }
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->firma->bank, nullptr);
  EXPECT_STREQ(d->firma->bank->iban, "DE75120300001020304050");
  EXPECT_STREQ(d->firma->bank->bic, "BYLADEM1001");
  EXPECT_STREQ(d->firma->bank->bank, "Deutsche Kreditbank Berlin, Berlin");
  ke_xml_firma_free(d);
  loadFirma();
  {
    tevqKesaFirma w(nullptr, &kesa);
    QWidget *page = openTab(w, QStringLiteral("Bank"));
    ASSERT_NE(page, nullptr);
    for (QLineEdit *le : page->findChildren<QLineEdit *>()) le->clear();
    KeScriptedAnswers answers;
    std::string chosen;
    answers.run([&](QDialog *dlg) {
      showActive(dlg);
      auto *b = qobject_cast<tevqKesaBanken *>(dlg);
      EXPECT_NE(b, nullptr);
      if (!b) return 0;
      QTest::mouseClick(b->blzField(), Qt::LeftButton);
      type("10070000");
      EXPECT_TRUE(QTest::qWaitFor(
          [b] { return b->currentBank() && b->currentBank()->blz &&
                       std::string(b->currentBank()->blz) == "10070000"; },
          5000));
      chosen = b->currentBank()->bank;
      click(button(dlg, QStringLiteral("Übernehmen")));
      return dlg->result();
    });
    click(button(page, QStringLiteral("Bank suchen...")));
    ASSERT_EQ(answers.pending(), 0u);
    // A branch's row has no BIC of its own: the bank code's BIC is taken.
    const char *bic = dc2_bank_bic("10070000");
    ASSERT_TRUE(bic && *bic);
    auto fieldText = [page](const QString &label) {
      for (QLabel *l : page->findChildren<QLabel *>())
        if (l->isVisible() && plain(l->text()) == label && l->buddy())
          return qobject_cast<QLineEdit *>(l->buddy())->text().toLatin1().toStdString();
      return std::string("(no field)");
    };
    EXPECT_EQ(fieldText(QStringLiteral("Bankleitzahl:")), "10070000");
    EXPECT_EQ(fieldText(QStringLiteral("BIC:")), bic);
    EXPECT_EQ(fieldText(QStringLiteral("Bankname:")), chosen);
  }
  dc2_banken_list_set(nullptr);
}

// The IBAN names its bank by its bank code: leaving the field brings that
// code, and BIC and name of the code's row of the bank directory (made of
// the Bundesbank's file), not of the first row that shares the BIC
// (COBADEFFXXX names 285 rows, the first of them 10040010 in Berlin;
// PBNKDEFFXXX 56, the first in Berlin too). A foreign IBAN names no bank
// of the directory: the bank of the IBAN before goes.
TEST_F(FirmaClerk, AnIbanBringsTheBankOfItsBankCode) {
  ASSERT_NO_FATAL_FAILURE(useBankDirectory());
  ke_xml_set_text(&company.firma()->fl_sepa, "on");
  rewrite();
  struct Case {
    const char *iban, *blz, *bic, *bank;
  } cases[] = {
      {"DE89 3704 0044 0532 0130 00", "37040044", "COBADEFFXXX", "Commerzbank, Köln"},
      {"AT61 1904 3002 3457 3201", "", "", ""},
      {"DE78 2001 0020 0009 9999 99", "20010020", "PBNKDEFFXXX",
       "Postbank Ndl der DB Privat- und Firmenkundenbank, Hamburg"},
  };
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = openTab(w, QStringLiteral("Bank"));
  ASSERT_NE(page, nullptr);
  auto field = [page](const QString &label) -> tevQLineEdit * {
    for (QLabel *l : page->findChildren<QLabel *>())
      if (l->isVisible() && plain(l->text()) == label && l->buddy())
        return qobject_cast<tevQLineEdit *>(l->buddy());
    return nullptr;
  };
  tevQLineEdit *iban = field(QStringLiteral("IBAN:"));
  tevQLineEdit *blz = field(QStringLiteral("Bankleitzahl:"));
  tevQLineEdit *bic = field(QStringLiteral("BIC:"));
  tevQLineEdit *bank = field(QStringLiteral("Bankname:"));
  ASSERT_TRUE(iban && blz && bic && bank);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.iban);
    ASSERT_TRUE(ke_type_into(iban, c.iban));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(blz->valLatin1(), c.blz);
    EXPECT_EQ(bic->valLatin1(), c.bic);
    EXPECT_EQ(bank->valLatin1(), c.bank);
  }
  KeScriptedAnswers answers;
  click(button(&w, QStringLiteral("OK")));
  EXPECT_FALSE(w.isVisible()) << errorText();
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->firma->bank, nullptr);
  EXPECT_STREQ(d->firma->bank->iban, "DE78200100200009999999");
  EXPECT_STREQ(d->firma->bank->blz, "20010020");
  EXPECT_STREQ(d->firma->bank->bic, "PBNKDEFFXXX");
  EXPECT_STREQ(d->firma->bank->bank, "Postbank Ndl der DB Privat- und Firmenkundenbank, Hamburg");
  ke_xml_firma_free(d);
  dc2_banken_list_set(nullptr);
}

// An insurer's account as its letter prints it: the IBAN typed into the
// entry's bank fields brings code, BIC and name of its bank code's bank.
TEST_F(FirmaClerk, AnInsurersIbanBringsTheBankOfItsBankCode) {
  ASSERT_NO_FATAL_FAILURE(useBankDirectory());
  ke_xml_set_text(&company.firma()->fl_sepa, "on");
  rewrite();
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = openTab(w, QStringLiteral("Krankenkassen"));
  ASSERT_NE(page, nullptr);
  auto *list = page->findChild<QTreeWidget *>();
  ASSERT_TRUE(list && list->topLevelItemCount() > 0);
  const std::string nr = list->topLevelItem(0)->text(0).toStdString();
  ASSERT_TRUE(ke_click_row(list, list->indexFromItem(list->topLevelItem(0))));
  KeScriptedAnswers answers;
  std::map<std::string, std::string> shown;
  answers.run([&](QDialog *e) {
    showActive(e);
    auto field = [e](const char *name) {
      return e->findChild<tevQLineEdit *>(QString::fromLatin1(name));
    };
    tevQLineEdit *iban = field(":le_iban");
    EXPECT_NE(iban, nullptr);
    if (!iban || !ke_type_into(iban, "DE89 3704 0044 0532 0130 00")) return 0;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (const char *name : {":le_blz", ":le_bic", ":le_bank"})
      if (tevQLineEdit *le = field(name)) shown[name] = le->valLatin1();
    click(button(e, QStringLiteral("Übernehmen")));
    return e->result();
  });
  click(button(page, QStringLiteral("Ändern")));
  ASSERT_EQ(answers.pending(), 0u) << errorText();
  EXPECT_EQ(shown[":le_blz"], "37040044");
  EXPECT_EQ(shown[":le_bic"], "COBADEFFXXX");
  EXPECT_EQ(shown[":le_bank"], "Commerzbank, Köln");
  click(button(&w, QStringLiteral("OK")));
  EXPECT_FALSE(w.isVisible()) << errorText();
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  const l_xml2_el_firma_kk *kk = nullptr;
  for (xml2_list *l = d->firma->kk_list; l; l = l->next)
    if (auto *e = static_cast<l_xml2_el_firma_kk *>(l->v); e->nr && nr == e->nr) kk = e;
  ASSERT_TRUE(kk && kk->bank);
  EXPECT_STREQ(kk->bank->iban, "DE89370400440532013000");
  EXPECT_STREQ(kk->bank->blz, "37040044");
  EXPECT_STREQ(kk->bank->bank, "Commerzbank, Köln");
  ke_xml_firma_free(d);
  dc2_banken_list_set(nullptr);
}

// A closed period's company window shows its values in fields that take no
// key, and a line above the tabs says that the period is closed and how it
// is opened again, as does an insurer's entry opened from it; an open
// period's windows have no such line.
TEST_F(FirmaClerk, AClosedPeriodSaysWhyItsFieldsTakeNothing) {
  std::unique_ptr<ke_xml_info, void (*)(void *)> info{
      static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr)), ke_xml_info_free};
  kesa.setCurrentInfo(info.get());
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    ke_xml_set_text(&info->complete, closed ? "1" : nullptr);
    kesa.setReadOnly(closed);
    tevqKesaFirma w(nullptr, &kesa);
    QWidget *page = openTab(w, QStringLiteral("Firma"));
    ASSERT_NE(page, nullptr);
    QLabel *line = nullptr;
    for (QLabel *l : w.findChildren<QLabel *>())
      if (l->isVisible() && l->text().contains(QStringLiteral("abgeschlossen"))) line = l;
    EXPECT_EQ(line != nullptr, closed);
    if (line) {
      EXPECT_TRUE(line->text().contains(QStringLiteral("Die Abrechnung 01.2025 ist abgeschlossen")))
          << line->text().toStdString();
      EXPECT_TRUE(line->text().contains(QStringLiteral("Abrechnung wieder öffnen")));
    }
    QWidget *name = nullptr;
    for (QLabel *l : page->findChildren<QLabel *>())
      if (l->isVisible() && plain(l->text()) == QStringLiteral("Firma:") && l->buddy())
        name = l->buddy();
    ASSERT_NE(name, nullptr);
    auto *le = qobject_cast<QLineEdit *>(name);
    ASSERT_NE(le, nullptr);
    const QString before = le->text();
    QTest::mouseClick(le, Qt::LeftButton);
    QTest::keyClicks(le, QStringLiteral("X"));
    EXPECT_EQ(le->text() == before, closed);
    // An insurer's entry opened with "Ändern" says the same.
    QWidget *insurers = openTab(w, QStringLiteral("Krankenkassen"));
    ASSERT_NE(insurers, nullptr);
    auto *list = insurers->findChild<QTreeWidget *>();
    ASSERT_TRUE(list && list->topLevelItemCount() > 0);
    ASSERT_TRUE(ke_click_row(list, list->indexFromItem(list->topLevelItem(0))));
    bool entryLine = false;
    {
      KeScriptedAnswers entry;
      entry.run([&](QDialog *e) {
        showActive(e);
        for (QLabel *l : e->findChildren<QLabel *>())
          if (l->isVisible() && l->text().contains(QStringLiteral("abgeschlossen")))
            entryLine = true;
        click(button(e, QStringLiteral("Abbrechen")));
        return e->result();
      });
      click(button(insurers, QStringLiteral("Ändern")));
      EXPECT_EQ(entry.pending(), 0u) << errorText();
    }
    EXPECT_EQ(entryLine, closed);
    KeScriptedAnswers answers;
    if (!closed) answers.press(QStringLiteral("&Nein, verwerfen"));  // the change: not saved
    click(button(&w, QStringLiteral("Schließen")));
    EXPECT_EQ(answers.pending(), 0u);
  }
  kesa.setCurrentInfo(nullptr);
  kesa.setReadOnly(false);
}

// "Finanzamt suchen" on the shipped table: the search says that the table
// is a stand-in; the office chosen by its name brings number, name and
// address, and a tax number in its state's form passes the check.
TEST_F(FirmaClerk, TheTaxOfficeIsChosenByNameFromTheStandInTable) {
  KeFixtureStack s;
  ASSERT_EQ(globalsLoadFamt(g.globals(), KE_REFERENCE_DIR, s), 0) << s.text();
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = openTab(w, QStringLiteral("Steuer"));
  ASSERT_NE(page, nullptr);
  KeScriptedAnswers answers;
  answers.run([&](QDialog *d) {
    showActive(d);
    auto *f = qobject_cast<tevqKesaFamt *>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return 0;
    EXPECT_TRUE(f->standInLabel() && f->standInLabel()->isVisible());
    if (f->standInLabel())
      EXPECT_TRUE(f->standInLabel()->text().contains(QStringLiteral("Platzhalter")));
    QTest::qWait(10);  // the list is filled after the dialog opened
    type("Beispielh");
    click(button(d, QStringLiteral("Übernehmen")));
    return d->result();
  });
  click(button(page, QStringLiteral("Finanzamt suchen...")));
  ASSERT_EQ(answers.pending(), 0u) << errorText();
  typeInto(page, QStringLiteral("Steuernummer:"), "143/815/08155");
  click(button(&w, QStringLiteral("OK")));
  EXPECT_FALSE(w.isVisible()) << errorText();
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->firma->famt, nullptr);
  EXPECT_STREQ(d->firma->famt->nr, "9143");
  EXPECT_STREQ(d->firma->famt->name, "Finanzamt Beispielhausen");
  ASSERT_NE(d->firma->famt->adr, nullptr);
  EXPECT_STREQ(d->firma->famt->adr->ort, "München");
  ke_xml_firma_free(d);
  const std::vector<std::string> ids = checkCodes();
  for (const char *code : {"25", "26", "27", "38", "39"}) EXPECT_FALSE(has(ids, code)) << code;
}

// The tax office's numbers are marked when the clerk leaves them: a tax
// number with a letter O for a zero, and an office number typed by hand
// beside the name and address of another office; the federal form of the
// tax number is taken as it stands.
TEST_F(FirmaClerk, TaxNumberAndOfficeNumberAreMarkedWhenLeft) {
  KeFixtureStack s;
  ASSERT_EQ(globalsLoadFamt(g.globals(), KE_REFERENCE_DIR, s), 0) << s.text();
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = openTab(w, QStringLiteral("Steuer"));
  ASSERT_NE(page, nullptr);
  chooseOffice(page, "Beispielh");
  auto *stnr = qobject_cast<tevQLineEdit *>(fieldLabelled(page, QStringLiteral("Steuernummer:")));
  auto *nr = qobject_cast<tevQLineEdit *>(fieldLabelled(page, QStringLiteral("Finanzamtnummer:")));
  ASSERT_TRUE(stnr && nr);
  EXPECT_TRUE(nr->formFault().isEmpty()) << nr->formFault().toStdString();
  typeInto(page, QStringLiteral("Steuernummer:"), "143/815/O8155");
  QTest::keyClick(stnr, Qt::Key_Tab);
  EXPECT_TRUE(stnr->formFault().contains(QStringLiteral("an der 9. Stelle steht 'O'")))
      << stnr->formFault().toStdString();
  EXPECT_TRUE(stnr->toolTip().startsWith(QStringLiteral("Ungültige Steuernummer: ")));
  retypeAndLeave(stnr, "9143081508155");
  EXPECT_TRUE(stnr->formFault().isEmpty()) << stnr->formFault().toStdString();
  // The number typed by hand: the name and address are those of 9143.
  retypeAndLeave(nr, "9244");
  EXPECT_TRUE(nr->formFault().contains(
      QStringLiteral("'Finanzamt Beispielhausen' mit der BUFA-Nr. 9143, angegeben ist die "
                     "BUFA-Nr. 9244")))
      << nr->formFault().toStdString();
  // The tax number of 9143 no longer fits the office number either.
  EXPECT_FALSE(stnr->formFault().isEmpty());
}

// A company number of fewer than eight digits is marked when it is left
// (it was taken as the number filled up with zeros).
TEST_F(FirmaClerk, AShortCompanyNumberIsMarkedWhenLeft) {
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = openTab(w, QStringLiteral("Firma"));
  ASSERT_NE(page, nullptr);
  auto *btnr = qobject_cast<tevQLineEdit *>(
      fieldLabelled(page, QStringLiteral("Betriebsnummer (Arbeitsamt):")));
  ASSERT_NE(btnr, nullptr);
  EXPECT_TRUE(btnr->formFault().isEmpty()) << btnr->formFault().toStdString();
  for (const char *typed : {"5", "83"}) {
    SCOPED_TRACE(typed);
    retypeAndLeave(btnr, typed);
    EXPECT_TRUE(btnr->formFault().contains(QStringLiteral("Zu wenige Stellen")))
        << btnr->formFault().toStdString();
    EXPECT_TRUE(btnr->toolTip().startsWith(QStringLiteral("Ungültige Betriebsnummer: ")));
  }
}

// A Bavarian tax number of another office typed for the office 9143: the
// check's 039 names the office part written (244) and the office's (143),
// not a state that differs (both are Bavarian).
TEST_F(FirmaClerk, ATaxNumberOfAnotherOfficeIsNamedByItsOfficePart) {
  KeFixtureStack s;
  ASSERT_EQ(globalsLoadFamt(g.globals(), KE_REFERENCE_DIR, s), 0) << s.text();
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = openTab(w, QStringLiteral("Steuer"));
  ASSERT_NE(page, nullptr);
  chooseOffice(page, "Beispielh");
  typeInto(page, QStringLiteral("Steuernummer:"), "244/170/12345");
  click(button(&w, QStringLiteral("OK")));
  EXPECT_FALSE(w.isVisible()) << errorText();
  xml2_list *msgs = check();
  std::string text;
  for (const xml2_list *l = msgs; l; l = l->next)
    if (auto *m = static_cast<const ke_xml_k_msg *>(l->v); m && m->id && std::string(m->id) == "39")
      text = m->text ? m->text : "";
  freeMsgs(msgs);
  EXPECT_NE(text.find("Finanzamt lt. Steuernummer (244) passt nicht zur BuFa-Nr. 9143 (Bayern: 143)"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Bundesland"), std::string::npos) << text;
}

// "Finanzamt suchen" takes only the office the clerk sees highlighted: a
// town the table does not hold finds nothing, says so, and Return then
// takes nothing (the company keeps its office); a name or the office's town
// typed and Return take its office; with the search text cleared the rows sort anew, and a
// click on a row and "Übernehmen" take the office clicked.
TEST_F(FirmaClerk, TheTaxOfficeSearchTakesOnlyTheHighlightedOffice) {
  KeFixtureStack s;
  ASSERT_EQ(globalsLoadFamt(g.globals(), KE_REFERENCE_DIR, s), 0) << s.text();
  company.firma()->famt =
      static_cast<l_xml2_el_firma_famt *>(l_xml2_el_firma_famt_new(nullptr, nullptr));
  ke_xml_set_text(&company.firma()->famt->nr, "9244");
  ke_xml_set_text(&company.firma()->famt->name, "Finanzamt Regensburg");
  rewrite();
  // The visible lines of the search window that hold text.
  auto shownHint = [](QWidget *d, const QString &text) {
    for (QLabel *l : d->findChildren<QLabel *>())
      if (l->isVisible() && l->text().contains(text)) return true;
    return false;
  };
  struct Case {
    const char *what;
    std::function<void(tevqKesaFamt *)> act;
    const char *nr, *name;
  } cases[] = {
      {"a town without office, Return",
       [&](tevqKesaFamt *f) {
         type("Regensburg");
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         EXPECT_TRUE(f->isVisible()) << "Return with nothing found closed the search";
         if (!f->isVisible()) return;
         EXPECT_TRUE(shownHint(f, QStringLiteral("kein Finanzamt gefunden")));
         QPushButton *take = button(f, QStringLiteral("Übernehmen"));
         EXPECT_TRUE(take && !take->isEnabled());
         click(button(f, QStringLiteral("Schließen")));
       },
       "9244", "Finanzamt Regensburg"},
      {"a name typed and cleared again, Return",
       [&](tevqKesaFamt *f) {
         type("Probe");
         ASSERT_TRUE(ke_type_into(f->filterField(), QString()));
         EXPECT_EQ(f->list()->currentItem(), nullptr);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         EXPECT_TRUE(f->isVisible()) << "Return after the search was cleared took an office";
         if (!f->isVisible()) return;
         QPushButton *take = button(f, QStringLiteral("Übernehmen"));
         EXPECT_TRUE(take && !take->isEnabled());
         click(button(f, QStringLiteral("Schließen")));
       },
       "9244", "Finanzamt Regensburg"},
      {"a name typed, Return",
       [&](tevqKesaFamt *f) {
         type("Probe");
         EXPECT_TRUE(shownHint(f, QStringLiteral("1 Finanzamt gefunden")));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       },
       "5215", "Finanzamt Probeburg"},
      {"the office's town typed, Return",
       [&](tevqKesaFamt *f) {
         ke_type_text(QApplication::focusWidget(), QStringLiteral("München"));
         EXPECT_TRUE(shownHint(f, QStringLiteral("1 Finanzamt gefunden")));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       },
       "9143", "Finanzamt Beispielhausen"},
      {"the text cleared, a row clicked, Übernehmen",
       [&](tevqKesaFamt *f) {
         type("Beispielh");
         ke_type_into(f->filterField(), QString());
         QTreeWidgetItem *aimed = nullptr;
         for (int i = 0; i < f->list()->topLevelItemCount(); ++i)
           if (f->list()->topLevelItem(i)->text(0) == QStringLiteral("Finanzamt Probeburg"))
             aimed = f->list()->topLevelItem(i);
         ASSERT_NE(aimed, nullptr);
         ASSERT_TRUE(ke_click_row(f->list(), f->list()->indexFromItem(aimed)));
         click(button(f, QStringLiteral("Übernehmen")));
       },
       "5215", "Finanzamt Probeburg"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    tevqKesaFirma w(nullptr, &kesa);
    QWidget *page = openTab(w, QStringLiteral("Steuer"));
    ASSERT_NE(page, nullptr);
    KeScriptedAnswers answers;
    answers.run([&](QDialog *d) {
      showActive(d);
      auto *f = qobject_cast<tevqKesaFamt *>(d);
      EXPECT_NE(f, nullptr);
      if (!f) return 0;
      QTest::qWait(10);  // the list is filled after the dialog opened
      c.act(f);
      return d->result();
    });
    click(button(page, QStringLiteral("Finanzamt suchen...")));
    ASSERT_EQ(answers.pending(), 0u) << errorText();
    click(button(&w, QStringLiteral("OK")));
    EXPECT_FALSE(w.isVisible()) << errorText();
    ke_xml_firma *d = stored();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->firma->famt, nullptr);
    EXPECT_STREQ(d->firma->famt->nr, c.nr);
    EXPECT_STREQ(d->firma->famt->name, c.name);
    ke_xml_firma_free(d);
    rewrite();
  }
}

// "Bank suchen" on a bank tab that holds a bank code and the BIC of its
// bank opens on the bank of that code, not on the first bank that shares
// the BIC (COBADEFFXXX is the BIC of many Commerzbank codes); "Übernehmen"
// keeps the code.
TEST_F(FirmaClerk, TheBankSearchOpensOnTheBankOfTheTabsCode) {
  ASSERT_NO_FATAL_FAILURE(useBankDirectory());
  ke_xml_set_text(&company.firma()->fl_sepa, "on");
  company.firma()->bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  ke_xml_set_text(&company.firma()->bank->iban, "DE89370400440532013000");
  ke_xml_set_text(&company.firma()->bank->blz, "37040044");
  ke_xml_set_text(&company.firma()->bank->bic, "COBADEFFXXX");
  ke_xml_set_text(&company.firma()->bank->bank, "Commerzbank");
  rewrite();
  {
    tevqKesaFirma w(nullptr, &kesa);
    QWidget *page = openTab(w, QStringLiteral("Bank"));
    ASSERT_NE(page, nullptr);
    KeScriptedAnswers answers;
    answers.run([&](QDialog *dlg) {
      showActive(dlg);
      auto *b = qobject_cast<tevqKesaBanken *>(dlg);
      EXPECT_NE(b, nullptr);
      if (!b) return 0;
      EXPECT_TRUE(QTest::qWaitFor([b] { return b->currentBank() != nullptr; }, 5000));
      QTreeWidgetItem *row = b->list()->currentItem();
      EXPECT_TRUE(row && row->isSelected());
      if (row) {
        EXPECT_EQ(row->text(0), QStringLiteral("37040044")) << row->text(2).toStdString();
        EXPECT_TRUE(b->list()->viewport()->rect().intersects(b->list()->visualItemRect(row)));
      }
      click(button(dlg, QStringLiteral("Übernehmen")));
      return dlg->result();
    });
    click(button(page, QStringLiteral("Bank suchen...")));
    ASSERT_EQ(answers.pending(), 0u) << errorText();
    click(button(&w, QStringLiteral("OK")));
    EXPECT_FALSE(w.isVisible()) << errorText();
  }
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->firma->bank, nullptr);
  EXPECT_STREQ(d->firma->bank->blz, "37040044");
  EXPECT_STREQ(d->firma->bank->bic, "COBADEFFXXX");
  ke_xml_firma_free(d);
  dc2_banken_list_set(nullptr);
}

// The insurer search of "Neu" says what it found; typed on past the insurer
// it found, it finds none, says so, and the insurer leaves the fields with
// its row: Return and "Übernehmen" then take nothing (the box asks for
// the name), and "Abbrechen" leaves the company's insurers as they were.
TEST_F(FirmaClerk, AnInsurerSearchWithoutAMatchTakesNothing) {
  const int before = tev_xml2_el_list_count(company.firma()->kk_list);
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = openTab(w, QStringLiteral("Krankenkassen"));
  ASSERT_NE(page, nullptr);
  auto shownHint = [](QWidget *d, const QString &text) {
    for (QLabel *l : d->findChildren<QLabel *>())
      if (l->isVisible() && l->text().contains(text)) return true;
    return false;
  };
  auto fieldText = [](QWidget *d, const char *name) {
    for (QLineEdit *le : d->findChildren<QLineEdit *>())
      if (le->objectName() == QLatin1String(name)) return le->text();
    return QStringLiteral("(no field)");
  };
  KeScriptedAnswers answers;
  std::string asked;
  answers.run([&](QDialog *d) {
    showActive(d);
    type("aok");  // the search field has the focus
    EXPECT_TRUE(shownHint(d, QStringLiteral("1 Krankenkasse gefunden")));
    EXPECT_EQ(fieldText(d, ":le_bn"), QStringLiteral("99999902"));
    type(" Bayern");
    EXPECT_TRUE(shownHint(d, QStringLiteral("keine Krankenkasse gefunden")));
    EXPECT_EQ(fieldText(d, ":le_bn"), QString());
    EXPECT_EQ(fieldText(d, ":le_name"), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible()) << "Return took an insurer the search does not show";
    if (!d->isVisible()) return d->result();
    click(button(d, QStringLiteral("Übernehmen")));
    EXPECT_TRUE(d->isVisible()) << "an insurer the search does not show was taken";
    if (d->isVisible()) click(button(d, QStringLiteral("Abbrechen")));
    return d->result();
  });
  answers.answer(0);  // the box that asks for the insurer's name
  click(button(page, QStringLiteral("Neu")));
  EXPECT_EQ(answers.pending(), 0u);
  for (const auto &shown : answers.shown()) asked += shown.text.toStdString() + "\n";
  EXPECT_NE(asked.find("Namen"), std::string::npos) << asked;
  click(button(&w, QStringLiteral("OK")));
  EXPECT_FALSE(w.isVisible()) << errorText();
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(tev_xml2_el_list_count(d->firma->kk_list), before);
  ke_xml_firma_free(d);
}

}  // namespace
