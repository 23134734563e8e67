// The benefit wizards as a new user meets them on the sample data directory
// with the shipped default wage types, in a child process of the real main
// program: employee window, employee 1, "Assistenten", the wizard's row,
// "Start"; the bicycle, the company-car and the company-pension wizard reach
// their summary with saving enabled and save; the control check afterwards
// finds no error. Also with the wage types a new company gets.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "firma_files.h"
#include "globals.h"
#include "globals_company.h"
#include "ke_app_env.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_main.h"
#include "ke_sample_child.h"
#include "ke_scripted_answers.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tevQListViewItem.h"
#include "tevQTextBrowser.h"
#include "tev_xml2_desc.h"
#include "tevqKesaButtonGroup.h"
#include "tevqKesa.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialog.h"
#include "tevqKesaK.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersBavFix.h"
#include "tevqKesaPersBavWizard.h"
#include "tevqKesaPersBavWizardSeite1.h"
#include "tevqKesaPersBavWizardSeite3.h"
#include "tevqKesaPersBavWizardSeite4.h"
#include "tevqKesaPersBavWizardSeite5.h"
#include "tevqKesaPersPkwWizard.h"
#include "tevqKesaPersPkwWizardPages.h"
#include "tevqKesaPersRadWizard.h"
#include "tevqKesaPersRadWizardPages.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevqKesaWizardList.h"

namespace {

QString g_benefitSaid;
void benefitSay(const QString &text) { g_benefitSaid += text + QLatin1Char('\n'); }

QString benefitPlain(const QString &html) {
  QTextDocument d;
  d.setHtml(html);
  return d.toPlainText().simplified();
}

// Every dialog of the run is answered here: the wizard list by choosing the
// row of g_benefitCaption and "Start", the wizards by benefitRad/benefitPkw,
// any other (the list's notices) by closing it.
QString g_benefitCaption;
int benefitRad(tevqKesaPersRadWizard *w);
int benefitPkw(tevqKesaPersPkwWizard *w);
int benefitBav(tevqKesaPersBavWizard *w);

int benefitAnswer(QDialog *d) {
  if (auto *list = qobject_cast<tevqKesaWizardList *>(d)) {
    QTreeWidget *lv = list->listView();
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      if (lv->topLevelItem(i)->text(0) == g_benefitCaption) lv->setCurrentItem(lv->topLevelItem(i));
    if (!list->startButton()->isEnabled()) return 0;
    list->startButton()->click();
    return list->result();
  }
  if (auto *w = qobject_cast<tevqKesaPersRadWizard *>(d)) return benefitRad(w);
  if (auto *w = qobject_cast<tevqKesaPersPkwWizard *>(d)) return benefitPkw(w);
  if (auto *w = qobject_cast<tevqKesaPersBavWizard *>(d)) return benefitBav(w);
  return 0;
}

QString benefitSave(QPushButton *b) {
  return b->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
}

int benefitRad(tevqKesaPersRadWizard *w) {
  w->nextButton()->click();
  w->seite2()->bruttoField()->setText(QStringLiteral("3000.00"));
  w->seite2()->rateField()->setText(QStringLiteral("80.00"));
  // The salary is the wage type converted.
  QComboBox *la = w->seite2()->laBox();
  for (int i = 0; i < la->count(); ++i)
    if (la->itemText(i).startsWith(QStringLiteral("100 "))) la->setCurrentIndex(i);
  w->nextButton()->click();
  benefitSay(QStringLiteral("bicycle: ") + benefitPlain(w->seite3()->summary()));
  benefitSay(QStringLiteral("bicycle save: ") + benefitSave(w->finishButton()));
  if (w->finishButton()->isEnabled()) w->finishButton()->click();
  if (w->isVisible()) w->cancelButton()->click();
  return w->result();
}

int benefitPkw(tevqKesaPersPkwWizard *w) {
  w->nextButton()->click();
  w->bruttoPage()->field()->setText(QStringLiteral("35678.90"));
  w->nextButton()->click();
  w->awegPage()->field()->setText(QStringLiteral("30"));
  w->nextButton()->click();
  w->nextButton()->click();
  benefitSay(QStringLiteral("car: ") + benefitPlain(w->auswPage()->summary()));
  benefitSay(QStringLiteral("car save: ") + benefitSave(w->finishButton()));
  if (w->finishButton()->isEnabled()) w->finishButton()->click();
  if (w->isVisible()) w->cancelButton()->click();
  return w->result();
}

int benefitBav(tevqKesaPersBavWizard *w) {
  w->seite1()->finanzierung()->find(1)->click();
  w->nextButton()->click();
  w->nextButton()->click();
  w->seite3()->betrag()->setVal("100.00");
  w->nextButton()->click();
  w->seite4()->iban()->setVal("DE89370400440532013000");
  w->seite4()->bic()->setVal("COBADEFFXXX");
  w->seite4()->bank()->setVal("Commerzbank");
  w->nextButton()->click();
  benefitSay(QStringLiteral("pension: ") +
             (w->currentPage() == static_cast<QWidget *>(w->seite5())
                  ? w->seite5()->browser()->toPlainText().simplified()
                  : QStringLiteral("not at the summary")));
  benefitSay(QStringLiteral("pension save: ") + benefitSave(w->finishButton()));
  if (w->finishButton()->isEnabled()) w->finishButton()->click();
  if (w->isVisible()) w->cancelButton()->click();
  return w->result();
}

// The fixed wage types of employee 1's main file, "LA=BETRAG" each.
QString benefitStoredLa(tevqKesa *k) {
  tevqKesaState *s = k->state();
  const std::string mainFile =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, s->currentZrDir());
  QString out;
  tev_el_estack *st = tev_err_new();
  if (ke_xml_personal *doc = personalParse(mainFile.c_str(), s->currentFkn(), st)) {
    out += QStringLiteral("contracts %1; ")
               .arg(doc->personal ? tev_xml2_el_list_count(doc->personal->bav_list) : 0);
    for (const xml2_list *l = doc->personal ? doc->personal->la2_list : nullptr; l; l = l->next) {
      const auto *e = static_cast<const l_xml2_el_personal_la2 *>(l->v);
      out += QString::fromLatin1(e->la ? e->la : "") + QLatin1Char('=') +
             QString::fromLatin1(e->betrag ? e->betrag : "") + QLatin1Char(' ');
    }
    ke_xml_personal_free(doc);
  }
  tev_err_free(st);
  return out.trimmed();
}

// The check of the whole payroll through its menu entry: the number of
// errors it found.
int benefitCheckErrors(tevqKesa *k) {
  QAction *check = k->findChild<QAction *>(QStringLiteral("on_k_check"));
  if (!check || !check->isEnabled()) return -1;
  check->trigger();
  QTest::qWait(0);
  auto *kw = qobject_cast<tevqKesaK *>(k->state()->checkWindow());
  if (!kw) return -2;
  for (int i = 0; i < 200 && !kw->list(); ++i) QTest::qWait(10);
  if (!kw->list()) return -3;
  int hints = 0, errors = 0, pre = 0;
  kw->cnt(&hints, &errors, &pre);
  kw->close();
  QTest::qWait(0);
  return errors;
}

// The employee window with employee 1, module "bav" on (the pension wizard
// is a module of its own); its tab widget.
tevqKesaPersTab2Impl *benefitOpenPers1(tevqKesa *k, tevqKesaPers **pers) {
  k->state()->activateModule("bav", true, -1);
  QTest::qWait(0);
  tevqKesaPersListTabListCurrent *cur = nullptr;
  *pers = ke_sample_child_pers1(k, &cur);
  return static_cast<tevqKesaPersTab2Impl *>((*pers)->tabWidget());
}

// Employee window, employee 1, both wizards through "Assistenten", the
// stored wage types, the control check. newCompany: the company's wage types
// are those a new company gets from the shipped default wage types.
void benefitRun(tevqKesa *k, bool newCompany) {
  tevqKesaState *s = k->state();
  if (newCompany) {
    l_xml2_el_firma *fresh =
        firmaNewDefault(defLaForYear(s->globals()->def_la, s->currentYear()));
    std::swap(s->currentFirma()->la_list, fresh->la_list);
    l_xml2_el_firma_free(fresh);
    if (s->saveFirmaXML(0) != 0) _exit(4);
    QString las;
    for (const xml2_list *l = s->currentFirma()->la_list; l; l = l->next)
      las += QString::fromLatin1(static_cast<const l_xml2_el_firma_la *>(l->v)->la) +
             QLatin1Char(' ');
    benefitSay(QStringLiteral("company: ") + las.trimmed());
  }
  tevqKesaPers *pers = nullptr;
  tevqKesaPersTab2Impl *tab = benefitOpenPers1(k, &pers);
  auto *answers = new KeScriptedAnswers;
  for (int i = 0; i < 12; ++i) answers->run(benefitAnswer);
  for (const char *caption :
       {"Jobfahrrad zur privaten Nutzung", "Firmenwagen zur privaten Nutzung", "BAV"}) {
    g_benefitCaption = QString::fromLatin1(caption);
    tab->sub(1)->wizardButton()->click();
    QTest::qWait(0);
  }
  pers->close();
  QTest::qWait(0);
  benefitSay(QStringLiteral("stored: ") + benefitStoredLa(k));
  benefitSay(QStringLiteral("check errors: ") + QString::number(benefitCheckErrors(k)));
  fprintf(stderr, "%s", g_benefitSaid.toUtf8().constData());
  k->findChildren<QAction *>(QStringLiteral("complete")).last()->trigger();
}

constexpr const char *kBenefitExpected =
    "bicycle: .*642 .* 7.00 Euro.*900 .* 80.00 Euro.*\nbicycle save: enabled\n"
    "car: .*\ncar save: enabled\n.*pension: .*\npension save: enabled\n"
    ".*stored: contracts 1; .*642=7.00 900=80.00 014=356.00 015=.*\n"
    "check errors: 0\n";

TEST(BenefitWizardsSample, BicycleCarAndPensionSaveOnTheSampleCompany) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) { benefitRun(k, false); });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0), kBenefitExpected);
}

// A new company gets its wage types from the shipped defaults: three-digit
// numbers the check knows, a salary the bicycle conversion can deduct from.
TEST(BenefitWizardsSample, BicycleCarAndPensionSaveWithANewCompanysWageTypes) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) { benefitRun(k, true); });
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              std::string("company: 400 300 200 120 110 101 100\n") + kBenefitExpected);
}

// The pension wizard started from "Assistenten" writes the employee's file
// itself: the employee window then shows the new contract and stores the
// clerk's next input over the file as it is now, with neither a question of
// another program's change nor the contract lost.
void benefitPensionThenInput(tevqKesa *k, bool fromPage) {
  tevqKesaPers *pers = nullptr;
  tevqKesaPersTab2Impl *tab = benefitOpenPers1(k, &pers);
  auto *answers = new KeScriptedAnswers;
  for (int i = 0; i < 4; ++i) answers->run(benefitAnswer);
  g_benefitCaption = QStringLiteral("BAV");
  if (fromPage) {
    // "Neu" on the pension contracts page.
    auto *page = tab->sub(1)->findChild<tevqKesaPersBavFix *>();
    if (!page) _exit(9);
    page->showPage();
    QTest::qWait(0);
    page->newButton()->click();
  } else {
    tab->sub(1)->wizardButton()->click();
  }
  QTest::qWait(0);
  auto *bavList = tab->sub(1)->findChild<QTreeWidget *>(QStringLiteral("lv_bav"));
  benefitSay(QStringLiteral("contracts shown: ") +
             QString::number(bavList ? bavList->topLevelItemCount() : -1));
  auto *tel = tab->sub(1)->findChild<tevqKesaLineEdit *>(QStringLiteral(":le_tel"));
  if (!tel) _exit(9);
  // The general page comes forward, as its tab is clicked.
  for (QWidget *w = tel->parentWidget(); w; w = w->parentWidget())
    if (auto *page = qobject_cast<tevqKesaDialog *>(w)) {
      page->showPage();
      break;
    }
  QTest::qWait(0);
  tel->setFocus();
  QTest::keyClicks(tel, QStringLiteral("089 123"));
  QTest::keyClick(tel, Qt::Key_Tab);
  for (int i = 0; i < 4; ++i) answers->answer(0);
  ke_sample_child_close_pers1(k, pers, [](const ke_xml_personal *doc) {
    benefitSay(QStringLiteral("stored: contracts %1, tel %2")
                   .arg(doc->personal ? tev_xml2_el_list_count(doc->personal->bav_list) : 0)
                   .arg(QString::fromLatin1(doc->personal && doc->personal->adr && doc->personal->adr->tel
                                                ? doc->personal->adr->tel
                                                : "")));
  });
  QString boxes;
  for (const KeScriptedAnswers::Shown &d : answers->shown())
    if (d.className != QStringLiteral("tevqKesaWizardList") &&
        d.className != QStringLiteral("tevqKesaPersBavWizard"))
      boxes += QLatin1Char(' ') + d.text.simplified();
  benefitSay(QStringLiteral("boxes:") + boxes);
  fprintf(stderr, "%s", g_benefitSaid.toUtf8().constData());
  k->findChildren<QAction *>(QStringLiteral("complete")).last()->trigger();
}

TEST(BenefitWizardsSample, PensionThenInputKeepsBoth) {
  for (bool fromPage : {false, true}) {
    SCOPED_TRACE(fromPage ? "from the contracts page" : "from the wizard list");
    KeAppEnv env;
    ASSERT_TRUE(env.writeSample());
    const ke_main_hooks h =
        ke_sample_child_hooks([fromPage](tevqKesa *k) { benefitPensionThenInput(k, fromPage); });
    EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
                "contracts shown: 1\nstored: contracts 1, tel 089 123\nboxes:\n");
  }
}

}  // namespace
