// The company pages "Abrechnung" and "Umlagen/KUG" as a person uses them:
// flags are check boxes, coded values selections, the working days a row of
// day boxes, and no field shows a stored "on", "off" or "....." as text.
// What someone clicks is stored; what nobody touched keeps its stored form
// (an absent flag stays absent, an odd spelling stays as it was).

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <string>

#include "company_fixture.h"
#include "ke_k_nav.h"
#include "ke_xml_firma_kk.h"
#include "tevqKesaFirma.h"
#include "tevqKesaIf.h"

namespace {

class FirmaFields : public KeCompanyTest {
 protected:
  // Stores the fixture's company again after the test changed it.
  void rewrite() {
    ASSERT_EQ(company.writePeriod(*kesa.spool(), kYear, kMo, st), 0) << st.text();
    loadFirma();
  }
  // Clicks the tab of that title; the page shown.
  static QWidget *openTab(tevqKesaFirma &w, const QString &title) {
    QTabBar *bar = w.tabWidget()->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
      if (plain(bar->tabText(i)) != title) continue;
      EXPECT_TRUE(bar->rect().contains(bar->tabRect(i).center())) << title.toStdString();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
      if (w.tabWidget()->currentIndex() != i) {
        ADD_FAILURE() << "the click did not open " << title.toStdString();
        return nullptr;
      }
      return w.tabWidget()->currentWidget();
    }
    ADD_FAILURE() << "no tab " << title.toStdString();
    return nullptr;
  }
  // Shows the window and clicks the tab of that title; the page shown (null
  // when the window cannot be used or shown).
  static QWidget *showAt(tevqKesaFirma &w, const QString &title) {
    if (!w.isOk()) {
      ADD_FAILURE() << "the company window cannot be used";
      return nullptr;
    }
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
      ADD_FAILURE() << "the company window is not shown";
      return nullptr;
    }
    return openTab(w, title);
  }
  static QCheckBox *checkBox(QWidget *page, const QString &text) {
    for (QCheckBox *cb : page->findChildren<QCheckBox *>())
      if (cb->isVisible() && plain(cb->text()) == text) return cb;
    ADD_FAILURE() << "no check box " << text.toStdString();
    return nullptr;
  }
  static std::string text(const char *s) { return s ? s : "(absent)"; }
};

TEST_F(FirmaFields, NoFieldShowsAFlagAsText) {
  tevqKesaFirma w(nullptr, &kesa);
  ASSERT_TRUE(w.isOk());
  w.show();
  for (const QString &title : {QStringLiteral("Abrechnung"), QStringLiteral("Umlagen/KUG")}) {
    QWidget *page = openTab(w, title);
    ASSERT_NE(page, nullptr);
    for (QLineEdit *le : page->findChildren<QLineEdit *>()) {
      if (!le->isVisible()) continue;
      const QString t = le->text().trimmed();
      EXPECT_TRUE(t != QLatin1String("on") && t != QLatin1String("off") &&
                  !t.contains(QLatin1String("..")))
          << title.toStdString() << " " << le->objectName().toStdString() << ": "
          << t.toStdString();
    }
  }
  // The stored values as the widgets show them.
  QWidget *page = openTab(w, QStringLiteral("Umlagen/KUG"));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(checkBox(page, QStringLiteral("Insolvenzgeldumlage"))->isChecked());
  EXPECT_FALSE(
      checkBox(page, QStringLiteral("KUG freiw. KV/PV analog KV-pflichtig behandeln"))->isChecked());
  auto *kzUml = page->findChild<QComboBox *>(QStringLiteral(":cbx_kz_uml"));
  ASSERT_NE(kzUml, nullptr);
  EXPECT_EQ(kzUml->currentText(), QStringLiteral("U1 und U2"));
  // The reimbursement fund offers the company's insurers.
  auto *kkUml = page->findChild<QComboBox *>(QStringLiteral(":cbx_kk_uml"));
  ASSERT_NE(kkUml, nullptr);
  EXPECT_EQ(kkUml->currentText(), QString());
  EXPECT_GE(kkUml->findText(QStringLiteral("2 Ersatzkasse Test")), 0);
  page = openTab(w, QStringLiteral("Abrechnung"));
  ASSERT_NE(page, nullptr);
  for (const char *day : {"Mo", "Di", "Mi", "Do", "Fr"})
    EXPECT_TRUE(checkBox(page, QString::fromLatin1(day))->isChecked()) << day;
  for (const char *day : {"Sa", "So"})
    EXPECT_FALSE(checkBox(page, QString::fromLatin1(day))->isChecked()) << day;
  EXPECT_TRUE(checkBox(page, QStringLiteral("Archivierte EAU Meldungen"))->isChecked());
  bool changed = true;
  ASSERT_EQ(w.pendingChanges(&changed), 0);
  EXPECT_FALSE(changed);
}

// The company number reads in the six digits of the window's title, and the
// record keeps it as it was stored: looking is no change, a save of another
// field writes the number as it stood.
TEST_F(FirmaFields, TheCompanyNumberReadsInSixDigitsAndIsKeptAsStored) {
  for (const char *form : {"100", "0100", "000100"}) {
    SCOPED_TRACE(form);
    ke_fixture_set(&company.firma()->fkn, form);
    rewrite();
    tevqKesaFirma w(nullptr, &kesa);
    QWidget *page = showAt(w, QStringLiteral("Firma"));
    ASSERT_NE(page, nullptr);
    auto *fkn = page->findChild<QLineEdit *>(QStringLiteral(":le_fkn"));
    ASSERT_NE(fkn, nullptr);
    EXPECT_EQ(fkn->text(), QStringLiteral("000100"));
    bool changed = true;
    ASSERT_EQ(w.pendingChanges(&changed), 0);
    EXPECT_FALSE(changed);
    auto *name = page->findChild<QLineEdit *>(QStringLiteral(":le_firma2"));
    ASSERT_NE(name, nullptr);
    type(name, "Zweigstelle");
    click(button(&w, QStringLiteral("OK")));
    EXPECT_FALSE(w.isVisible());
    ke_xml_firma *d = stored();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(text(d->firma->fkn), form);
    EXPECT_EQ(text(d->firma->firma2), "Zweigstelle");
    ke_xml_firma_free(d);
  }
}

TEST_F(FirmaFields, ClickedFlagsAreStoredTheRestKeepsItsForm) {
  // An odd spelling of a flag and an unknown levy key, as older files hold them.
  ke_fixture_set(&company.firma()->fl_sonstiges_minijob_agp_un, "1");
  ke_fixture_set(&company.firma()->skr, "SKR99");
  rewrite();
  ASSERT_EQ(kesa.currentFirma()->fl_knk, nullptr);
  ASSERT_EQ(kesa.currentFirma()->fl_portal, nullptr);
  std::vector<int> knk;
  QObject::connect(&kesa, &tevqKesaIf::knkChanged, [&](int on) { knk.push_back(on); });

  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = showAt(w, QStringLiteral("Abrechnung"));
  ASSERT_NE(page, nullptr);
  click(checkBox(page, QStringLiteral("Kürzung nach Kalendertagen")));
  EXPECT_EQ(knk, std::vector<int>{1});  // the employee pages hear of it before the save
  // Friday off, Saturday a working day.
  click(checkBox(page, QStringLiteral("Fr")));
  click(checkBox(page, QStringLiteral("Sa")));
  auto *skr = page->findChild<QComboBox *>(QStringLiteral(":cbx_skr"));
  ASSERT_NE(skr, nullptr);
  EXPECT_EQ(skr->currentText(), QStringLiteral("SKR99"));  // shown as it stands
  page = openTab(w, QStringLiteral("Umlagen/KUG"));
  ASSERT_NE(page, nullptr);
  click(checkBox(page, QStringLiteral("KUG erhöhte Leistungssätze ignorieren (ab 04/2021)")));
  // Clicked twice: as it was.
  QCheckBox *erst = checkBox(page, QStringLiteral("Umlage/Beitragslast verrechnen"));
  click(erst);
  click(erst);
  EXPECT_FALSE(erst->isChecked());
  KeScriptedAnswers answers;
  click(button(&w, QStringLiteral("OK")));
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(answers.shown().empty());

  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  const l_xml2_el_firma *f = d->firma;
  EXPECT_EQ(text(f->fl_knk), "on");
  EXPECT_EQ(text(f->fl_kug_ignore_bm), "on");
  EXPECT_EQ(text(f->werktage), ".... . ");
  // Nobody touched these.
  EXPECT_EQ(text(f->fl_uml_erst_v), "(absent)");
  EXPECT_EQ(text(f->fl_portal), "(absent)");
  EXPECT_EQ(text(f->fl_sonstiges_minijob_agp_un), "1");
  EXPECT_EQ(text(f->skr), "SKR99");
  EXPECT_EQ(text(f->kk_uml), "(absent)");
  EXPECT_EQ(text(f->kz_uml), "1");
  EXPECT_EQ(text(f->fl_uml_insolvenz), "on");
  EXPECT_EQ(text(f->fl_kug_kv_freiw_pfl), "off");
  EXPECT_EQ(text(f->fl_eau_archivieren), "on");
  ke_xml_firma_free(d);
}

TEST_F(FirmaFields, AFlagChangedBackAfterASaveIsStoredAsChanged) {
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = showAt(w, QStringLiteral("Abrechnung"));
  ASSERT_NE(page, nullptr);
  QCheckBox *knk = checkBox(page, QStringLiteral("Kürzung nach Kalendertagen"));
  click(knk);
  // An insurer entry changed with "Ändern" and "OK" saves the whole window.
  page = openTab(w, QStringLiteral("Krankenkassen"));
  ASSERT_NE(page, nullptr);
  auto *list = page->findChild<QTreeWidget *>();
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->topLevelItemCount(), 1);
  QTreeWidgetItem *first = list->topLevelItem(0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(first).center());
  {
    KeScriptedAnswers entry;
    entry.run([&](QDialog *d) {
      d->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
      click(button(d, QStringLiteral("Übernehmen")));
      return d->result();
    });
    click(button(page, QStringLiteral("Ändern")));
    ASSERT_EQ(entry.pending(), 0u);
  }
  EXPECT_EQ(text(kesa.currentFirma()->fl_knk), "on") << errorText();
  page = openTab(w, QStringLiteral("Abrechnung"));
  ASSERT_NE(page, nullptr);
  click(knk);
  KeScriptedAnswers answers;
  click(button(&w, QStringLiteral("OK")));
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(text(d->firma->fl_knk), "off");
  ke_xml_firma_free(d);
}

TEST_F(FirmaFields, ARecordWrittenElsewhereKeepsAChoiceNotSavedYet) {
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = showAt(w, QStringLiteral("Abrechnung"));
  ASSERT_NE(page, nullptr);
  click(checkBox(page, QStringLiteral("Kürzung nach Kalendertagen")));
  // Another window writes the record (as the employee pages do when they
  // create a company insurer): a third insurer and no levy.
  l_xml2_el_firma *f = kesa.currentFirma();
  auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
  ke_fixture_set(&kk->nr, "3");
  ke_fixture_set(&kk->name, "BKK Neu");
  tev_xml2_el_list_append(&f->kk_list, kk);
  ke_fixture_set(&f->kz_uml, "0");
  ASSERT_EQ(saveFirmaXML(f, firmaPath().c_str(), kFkn, st), 0) << st.text();
  emit kesa.firmaChanged(0);
  EXPECT_TRUE(checkBox(page, QStringLiteral("Kürzung nach Kalendertagen"))->isChecked());
  page = openTab(w, QStringLiteral("Umlagen/KUG"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->findChild<QComboBox *>(QStringLiteral(":cbx_kz_uml"))->currentText(),
            QStringLiteral("ohne Umlage"));
  EXPECT_GE(page->findChild<QComboBox *>(QStringLiteral(":cbx_kk_uml"))
                ->findText(QStringLiteral("3 BKK Neu")),
            0);
  KeScriptedAnswers answers;
  click(button(&w, QStringLiteral("OK")));
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(text(d->firma->fl_knk), "on");
  EXPECT_EQ(text(d->firma->kz_uml), "0");
  ke_xml_firma_free(d);
}

TEST_F(FirmaFields, ChosenLevyAndFundAreStored) {
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = showAt(w, QStringLiteral("Umlagen/KUG"));
  ASSERT_NE(page, nullptr);
  // Opens the list with a click and picks the entry with the keyboard.
  auto choose = [&](const char *name, const QString &entry) {
    auto *c = page->findChild<QComboBox *>(QString::fromLatin1(name));
    ASSERT_NE(c, nullptr) << name;
    ASSERT_TRUE(c->isEnabled());
    QTest::mouseClick(c, Qt::LeftButton);
    QAbstractItemView *view = c->view();
    ASSERT_TRUE(view->isVisible()) << name;
    const int target = c->findText(entry);
    ASSERT_GE(target, 0) << entry.toStdString();
    for (int i = c->currentIndex(); i < target; ++i) QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(c->currentText(), entry);
  };
  choose(":cbx_kz_uml", QStringLiteral("nur U2"));
  choose(":cbx_kk_uml", QStringLiteral("2 Ersatzkasse Test"));
  KeScriptedAnswers answers;
  click(button(&w, QStringLiteral("OK")));
  EXPECT_FALSE(w.isVisible()) << errorText();
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(text(d->firma->kz_uml), "2");
  EXPECT_EQ(text(d->firma->kk_uml), "2");
  EXPECT_EQ(text(d->firma->werktage), ".....  ");
  ke_xml_firma_free(d);
}

TEST_F(FirmaFields, CheckMessagePathFocusesTheSelection) {
  tevqKesaFirma w(nullptr, &kesa);
  ASSERT_TRUE(w.isOk());
  w.show();
  // "FIRMA>KZ_UML" as the main window hands it on: the first step is gone.
  tevqKesaKNav *p = href2KNav("FIRMA>KZ_UML", nullptr);
  tevqKesaKNavElFree(tevqKesaKNavShift(p));
  w.fireKNavigateTo(p);
  EXPECT_NE(p->taker, nullptr);
  ASSERT_NE(w.currentPage(), nullptr);
  EXPECT_EQ(w.currentPage()->objectName(), QStringLiteral("firma_umlagen"));
  EXPECT_EQ(w.focusWidget(), w.currentPage()->findChild<QComboBox *>(QStringLiteral(":cbx_kz_uml")));
  tevqKesaKNavFree(p);
}

TEST_F(FirmaFields, InsurerEntryShowsItsFlagsAsCheckBoxes) {
  tevqKesaFirma w(nullptr, &kesa);
  QWidget *page = showAt(w, QStringLiteral("Krankenkassen"));
  ASSERT_NE(page, nullptr);
  auto *list = page->findChild<QTreeWidget *>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->topLevelItemCount(), 2);
  QTreeWidgetItem *second = list->topLevelItem(1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(second).center());
  ASSERT_EQ(list->currentItem(), second);
  KeScriptedAnswers answers;
  answers.run([&](QDialog *d) {
    d->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
    for (QLineEdit *le : d->findChildren<QLineEdit *>())
      EXPECT_NE(le->text(), QStringLiteral("on")) << le->objectName().toStdString();
    QCheckBox *zmv =
        checkBox(d, QStringLiteral("Zahlstellenmeldeverfahren - Bestandsmeldung erstellen"));
    EXPECT_TRUE(zmv && zmv->isChecked());
    click(checkBox(d, QStringLiteral("Krankenkasse deaktiviert")));
    click(button(d, QStringLiteral("Übernehmen")));
    return d->result();
  });
  click(button(page, QStringLiteral("Ändern")));
  ASSERT_EQ(answers.pending(), 0u);
  ke_xml_firma *f = stored();
  ASSERT_NE(f, nullptr);
  const auto *kk = static_cast<const l_xml2_el_firma_kk *>(f->firma->kk_list->next->v);
  EXPECT_EQ(text(kk->nr), "2");
  EXPECT_EQ(text(kk->fl_inaktiv), "on");
  EXPECT_EQ(text(kk->fl_zmv_bm), "on");
  EXPECT_EQ(text(kk->fl_insolvenz_frei), "(absent)");  // nobody touched it
  ke_xml_firma_free(f);
}

}  // namespace
