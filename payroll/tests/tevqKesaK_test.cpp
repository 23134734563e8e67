// The control-check dialog over a fixture company: the list with its
// headings and counts, the links to fields and to the description, stored
// suppressions, the scopes, print and export.

#include <algorithm>
#include <set>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <gtest/gtest.h>

#include "globals.h"
#include "ke_k_fixture.h"
#include "ke_k_run.h"
#include "ke_k_text.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "ke_err_messages.h"
#include "ke_gui_app.h"
#include "ke_tempdir.h"
#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tevQComboBox.h"
#include "tevQLineEdit.h"
#include "tevQTextBrowser.h"
#include "tev_mem.h"
#include "tev_xml2_parse.h"
#include "tevqKesaCheckBox.h"
#include "ke_window_fit.h"
#include "tevqKesaK.h"
#include "tevqKesaKDesc.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaSpool.h"

namespace {

std::vector<ke_xml_k_msg *> msgs(const ke_xml_k *list) {
  std::vector<ke_xml_k_msg *> out;
  for (xml2_list *lp = list->msg_list; lp; lp = lp->next)
    out.push_back(static_cast<ke_xml_k_msg *>(lp->v));
  return out;
}

std::vector<std::string> headings(const ke_xml_k *list) {
  std::vector<std::string> out;
  for (ke_xml_k_msg *m : msgs(list))
    if (std::string(m->type) == "d") out.push_back(std::string(m->locator) + ": " + m->text);
  return out;
}

ke_xml_k_msg *find(const ke_xml_k *list, const char *type, const char *locatorPrefix) {
  for (ke_xml_k_msg *m : msgs(list))
    if (std::string(m->type) == type && m->locator &&
        std::string(m->locator).rfind(locatorPrefix, 0) == 0)
      return m;
  return nullptr;
}

bool hasCode(const ke_xml_k *list, const char *id, const char *locatorPrefix) {
  for (ke_xml_k_msg *m : msgs(list))
    if (m->id && std::string(m->id) == id && m->locator &&
        std::string(m->locator).rfind(locatorPrefix, 0) == 0)
      return true;
  return false;
}

// A code of the constants that a user may suppress (first found).
int ignorableCode(const mx_const *pc) {
  for (int id = 1; id < 1000; ++id)
    if (ke_xml_k_is_ignorable(pc, id)) return id;
  return 0;
}

// Runs the check k and adds a hint the constants let suppress at each
// locator (with its text); returns the hint's code (0: the constants have none).
int startWithSuppressibleHints(KeKFixture &f, tevqKesaK &k,
                               const std::vector<std::pair<const char *, const char *>> &hints) {
  const int code = ignorableCode(f.kesa.currentConst());
  const std::string id = std::to_string(code);
  k.start();
  for (const auto &[locator, text] : hints)
    ke_xml_k_msg_add(&k.list()->msg_list, "W", id.c_str(), locator, text);
  k.fmtText();
  return code;
}

int hignCount(const xml2_list *hign, int id) {
  int n = 0;
  for (const xml2_list *lp = hign; lp; lp = lp->next) {
    auto *h = static_cast<const l_xml2_el_hign *>(lp->v);
    if (h->id && std::atoi(h->id) == id) ++n;
  }
  return n;
}

void addHign(xml2_list **list, const char *id) {
  auto *h = static_cast<l_xml2_el_hign *>(l_xml2_el_hign_new(nullptr, nullptr));
  h->id = tev_strdup(id);
  tev_xml2_el_list_append(list, h);
}

TEST(TevqKesaK, WindowFitsItsTexts) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  f.kesa.setOnlineHelp(true);
  for (const bool embedded : {false, true}) {
    SCOPED_TRACE(embedded);
    const std::string faults =
        ke_window_fit_both([&] { return std::make_unique<tevqKesaK>(nullptr, &f.kesa, embedded); });
    EXPECT_TRUE(faults.empty()) << faults;
  }
}

TEST(TevqKesaK, ListWithHeadingsCountsAndSuppressedHints) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  l_xml2_el_personal *p2 = f.company.addEmployee(2, "Schulz & <Söhne>", "Bernd");
  addHign(&p2->hign_list, "376");             // suppressed for employee 2 only
  addHign(&f.company.firma()->hign_list, "22");  // suppressed for the company
  ASSERT_TRUE(f.write()) << f.st.text();

  tevqKesaK k(nullptr, &f.kesa, false);
  EXPECT_FALSE(k.printButton()->isEnabled());
  EXPECT_FALSE(k.restartButton()->isEnabled());
  EXPECT_FALSE(k.exportButton()->isVisible());
  // The scope is shown read-only until a check has run.
  EXPECT_FALSE(ke_can_change(k.scopeBox()));
  EXPECT_TRUE(k.scopeBox()->isEnabled()) << "drawn greyed out";
  QApplication::processEvents();  // init
  k.start();
  ASSERT_EQ(k.lastError(), "");
  ASSERT_NE(k.list(), nullptr);

  // Each employee with messages, then the company (with its own list-entry headings).
  const std::vector<std::string> h = headings(k.list());
  ASSERT_GE(h.size(), 3u);
  EXPECT_EQ(h[0], "PERSONAL>PERSONAL#1: Personal @000001@ Meier, Anna");
  EXPECT_EQ(h[1], "PERSONAL>PERSONAL#2: Personal @000002@ Schulz &amp; &lt;S\xf6hne&gt;, Bernd");
  // The company's own messages under one heading, then its list entries'.
  const auto firma = std::find(h.begin(), h.end(), "FIRMA: Firma");
  ASSERT_NE(firma, h.end());
  EXPECT_GE(firma - h.begin(), 2);
  for (auto it = firma + 1; it != h.end(); ++it) EXPECT_EQ(it->rfind("FIRMA>", 0), 0u) << *it;
  for (ke_xml_k_msg *m : msgs(k.list())) {
    if (std::string(m->type) == "d") continue;
    ASSERT_NE(m->locator, nullptr);
    EXPECT_NE(k.msgDesc(m->locator), nullptr) << m->locator;
  }
  EXPECT_TRUE(hasCode(k.list(), "376", "PERSONAL>PERSONAL#1>"));
  EXPECT_FALSE(hasCode(k.list(), "376", "PERSONAL>PERSONAL#2>"));
  EXPECT_FALSE(hasCode(k.list(), "22", "FIRMA"));

  int hints = 0, errors = 0, pre = 0;
  k.cnt(&hints, &errors, &pre);
  EXPECT_GT(hints + errors, 0);
  EXPECT_EQ(k.statusText(), QString::fromLatin1(keKStatusText(hints, errors, pre).c_str()));
  EXPECT_EQ(k.statusLine()->text(), k.statusText());
  EXPECT_TRUE(k.printButton()->isEnabled());
  EXPECT_TRUE(k.restartButton()->isEnabled());
  EXPECT_TRUE(ke_can_change(k.scopeBox()));

  // The view: a grey row per heading, in list order, and a code link per message.
  const QString html = k.fmtText();
  EXPECT_EQ(html.count(QStringLiteral("whatsthis:;")), hints + errors);
  // The headings show the employee number without its markers.
  const qsizetype a = html.indexOf(QStringLiteral("Personal 000001 Meier")),
                  b = html.indexOf(QStringLiteral("Personal 000002 Schulz &amp; &lt;S")),
                  c = html.indexOf(QStringLiteral(">Firma</td>"));
  EXPECT_TRUE(a > 0 && a < b && b < c) << a << " " << b << " " << c;
  EXPECT_FALSE(html.contains(QStringLiteral("<S\xf6hne>")));
  EXPECT_FALSE(k.browser()->toPlainText().contains(QStringLiteral("Personal @")));
  EXPECT_TRUE(k.browser()->toPlainText().contains(QStringLiteral("Schulz & <S")));
}

// The control check reads the tax offices: an office number typed by hand
// beside the name and address of another office is reported at the number.
TEST(TevqKesaK, AnOfficeNumberBesideAnotherOfficesNameIsReported) {
  KeKFixture f;
  ASSERT_EQ(globalsLoadFamt(f.g.globals(), KE_SOURCE_DIR "/data/reference", f.st), 0)
      << f.st.text();
  l_xml2_el_firma *pf = f.company.firma();
  pf->famt = static_cast<l_xml2_el_firma_famt *>(l_xml2_el_firma_famt_new(nullptr, nullptr));
  ke_xml_set_text(&pf->famt->name, "Finanzamt Beispielhausen");
  ke_xml_set_text(&pf->famt->nr, "9244");
  ke_xml_set_text(&pf->famt->stnr, "244/815/08155");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaK k(nullptr, &f.kesa, false);
  QApplication::processEvents();  // init
  k.start();
  ASSERT_EQ(k.lastError(), "");
  EXPECT_TRUE(hasCode(k.list(), "38", "FIRMA>FAMT>NR"));
  EXPECT_TRUE(k.browser()->toPlainText().contains(
      QStringLiteral("'Finanzamt Beispielhausen' mit der BUFA-Nr. 9143, angegeben ist die "
                     "BUFA-Nr. 9244")))
      << k.browser()->toPlainText().toStdString();
  // The office's own number: nothing.
  ke_xml_set_text(&pf->famt->nr, "9143");
  ke_xml_set_text(&pf->famt->stnr, "143/815/08155");
  ASSERT_TRUE(f.write()) << f.st.text();
  k.start();
  EXPECT_FALSE(hasCode(k.list(), "38", "FIRMA>FAMT>NR"));
}

// An installation whose default wage types have no table for the year (or
// none at all) gets a clear error from the check; the program goes on.
TEST(TevqKesaK, MissingDefaultWageTypesGiveAnErrorNotAnEnd) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  f.g.globals()->def_la = nullptr;
  tevqKesaK k(nullptr, &f.kesa, true);
  k.start();
  EXPECT_NE(k.lastError().find("Die Standardlohnarten des Jahres 2025 fehlen"), std::string::npos)
      << k.lastError();
  ASSERT_FALSE(f.kesa.errors.empty());
}

// A period whose year has no payroll constants of its own (those of the
// last year at hand are loaded): the check says so and checks nothing with
// the other year's figures.
TEST(TevqKesaK, APeriodWithoutConstantsOfItsYearIsNotChecked) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  f.kesa.setCurrent(KeKFixture::kFkn, 2026, 12);
  KeScriptedAnswers answers;
  answers.answer(0);
  tevqKesaK k(nullptr, &f.kesa, false);
  k.show();
  k.start();  // as the main window's "Kontrolle" starts it
  QApplication::processEvents();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(
      QStringLiteral("Für das Jahr 2026 enthält diese Programmversion (25.0.4) keine "
                     "Abrechnungskonstanten")))
      << answers.shown()[0].text.toStdString();
  EXPECT_TRUE(k.refused());
  EXPECT_TRUE(k.list() == nullptr || k.list()->msg_list == nullptr);
  EXPECT_EQ(k.statusLine()->text(),
            QStringLiteral("Prüfung nicht möglich: keine Abrechnungskonstanten"));
  EXPECT_TRUE(k.browser()->toPlainText().contains(QStringLiteral("12.2026")));
  EXPECT_TRUE(f.kesa.errors.empty()) << "no internal error";
}

TEST(TevqKesaK, ScopesCompanyEmployeeAndRecalculation) {
  KeKFixture f;
  l_xml2_el_personal *p1 = f.company.addEmployee(1, "Meier", "Anna");
  f.company.addEmployee(2, "Schulz", "Bernd");
  ASSERT_TRUE(f.write()) << f.st.text();
  // A new calculation of January for employee 1, with its base.
  const std::string dir = f.periodDir();
  ASSERT_EQ(savePersonalXML(p1, tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NEU, 1, 1, 2025, dir.c_str()),
                            KeKFixture::kFkn, "KE_PERSONAL_NEU", f.st), 0) << f.st.text();
  ASSERT_EQ(savePersonalXML(p1, tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_BASE, 1, 1, 2025, dir.c_str()),
                            KeKFixture::kFkn, nullptr, f.st), 0) << f.st.text();

  struct Row {
    int mode, pnr, mo;
    const char *item;               // scope box text
    std::vector<std::string> heads;  // heading locators
  } rows[] = {
      {tevqKesaK::KModeAll, 0, 0, "gesamte Abrechnung",
       {"PERSONAL>PERSONAL#1", "PERSONAL>PERSONAL#1>NE#01", "PERSONAL>PERSONAL#2", "FIRMA"}},
      {tevqKesaK::KModePnr, 2, 0, "Personalnummer 0002", {"PERSONAL>PERSONAL#2"}},
      {tevqKesaK::KModePnrNeu, 1, 1, "Personalnummer 0001 Neuberechnung",
       {"PERSONAL>PERSONAL#1>NE#01"}},
  };
  for (const Row &r : rows) {
    tevqKesaK k(nullptr, &f.kesa, true);
    k.setMode(r.mode, r.pnr, r.mo);
    EXPECT_EQ(k.scopeBox()->currentText(), QString::fromLatin1(r.item));
    EXPECT_EQ(k.mode(), r.mode);
    k.start();
    ASSERT_EQ(k.lastError(), "") << r.item;
    std::vector<std::string> heads;
    for (ke_xml_k_msg *m : msgs(k.list()))
      if (std::string(m->type) == "d" && std::string(m->locator).find("LIST") == std::string::npos)
        heads.push_back(m->locator);
    EXPECT_EQ(heads, r.heads) << r.item;
    if (r.mode == tevqKesaK::KModePnrNeu) {
      EXPECT_EQ(headings(k.list())[0],
                "PERSONAL>PERSONAL#1>NE#01: Personal @000001@ Meier, Anna Neuberechnung 01.2025");
      EXPECT_FALSE(k.restartButton()->isEnabled());  // embedded: stays off
    }
    // Embedded, the one scope stays read-only.
    EXPECT_FALSE(ke_can_change(k.scopeBox())) << r.item;
    EXPECT_TRUE(k.scopeBox()->isEnabled()) << r.item << ": drawn greyed out";
  }
  // The company alone: no employee is checked.
  tevqKesaK k(nullptr, &f.kesa, true);
  k.setMode(tevqKesaK::KModeFirma, 0, 0);
  k.start();
  ASSERT_EQ(k.lastError(), "");
  ASSERT_FALSE(msgs(k.list()).empty());
  for (ke_xml_k_msg *m : msgs(k.list())) EXPECT_EQ(std::string(m->locator).rfind("FIRMA", 0), 0u);
}

TEST(TevqKesaK, StartWaitsForInitAndNeedsTheRight) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  {
    tevqKesaK k(nullptr, &f.kesa, false);
    k.start();  // before init: held back
    EXPECT_EQ(k.list(), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(k.isInitialized());
    EXPECT_NE(k.list(), nullptr);
  }
  f.kesa.setPermitted(TEVQ_KESA_PERM_K_ALL, false);
  KeScriptedAnswers answers;
  answers.answer(0);
  tevqKesaK k(nullptr, &f.kesa, true);
  k.start();
  EXPECT_EQ(k.list(), nullptr);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("uneingeschränktem Zugriff")));
  // One employee needs no right to the whole company.
  k.setMode(tevqKesaK::KModePnr, 1, 0);
  k.start();
  EXPECT_NE(k.list(), nullptr);
}

TEST(TevqKesaK, MessageLinkReachesTheWindowWithItsPath) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  QWidget firmaWindow;
  f.kesa.taker = &firmaWindow;
  tevqKesaK k(nullptr, &f.kesa, true);
  k.start();
  ASSERT_NE(find(k.list(), "F", "FIRMA>KK_LIST:KK#1>BN"), nullptr);
  const QString html = k.fmtText();
  // The view writes the link with '(' for ':'.
  ASSERT_TRUE(html.contains(QStringLiteral("href=\"FIRMA>KK_LIST(KK#1>BN\"")));

  QWidget *target = nullptr;
  EXPECT_EQ(k.kNav(QStringLiteral("FIRMA>KK_LIST(KK#1>BN"), &target), 0);
  EXPECT_EQ(target, &firmaWindow);
  ASSERT_EQ(f.kesa.paths.size(), 1u);
  EXPECT_EQ(f.kesa.paths[0], "FIRMA>KK_LIST:KK#1>BN");

  // A click in the browser comes as a URL.
  k.tbActivated(QStringLiteral("PERSONAL%3EPERSONAL%231%3EADR"));
  ASSERT_EQ(f.kesa.paths.size(), 2u);
  EXPECT_EQ(f.kesa.paths[1], "PERSONAL>PERSONAL#1>ADR");

  // Also with a German letter in a key (as the browser gives it).
  k.tbActivated(QStringLiteral("FIRMA%3EKK_LIST(KK#M%C3%BCller%3EBN"));
  ASSERT_EQ(f.kesa.paths.size(), 3u);
  EXPECT_EQ(f.kesa.paths[2], "FIRMA>KK_LIST:KK#M\xfcller>BN");
  f.kesa.paths.pop_back();

  EXPECT_EQ(k.kNav(QString(), &target), 0);
  EXPECT_EQ(f.kesa.paths.size(), 2u);

  // A closed period: the box, no navigation.
  f.kesa.setReadOnly(true);
  KeScriptedAnswers answers;
  answers.answer(0);
  EXPECT_EQ(k.kNav(QStringLiteral("FIRMA>ADR>STR"), &target), 0);
  EXPECT_EQ(f.kesa.paths.size(), 2u);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Die Abrechnung ist geschlossen.")));
}

TEST(TevqKesaK, CodeLinkOpensTheDescriptionAndStoresTheSuppression) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaK k(nullptr, &f.kesa, true);
  // Suppressible hints of the company and of employee 1, and an error.
  const int code = startWithSuppressibleHints(
      f, k, {{"FIRMA>ADR>STR", "@Stra\xdf" "e@ fehlt"}, {"PERSONAL>PERSONAL#1>ADR", "@Adresse@ fehlt"}});
  ASSERT_GT(code, 0);
  const std::string id = std::to_string(code);
  ke_xml_k_msg *firmaHint = find(k.list(), "W", "FIRMA>ADR>STR");
  ke_xml_k_msg *persHint = find(k.list(), "W", "PERSONAL>PERSONAL#1>ADR");
  ke_xml_k_msg *error = find(k.list(), "F", "PERSONAL>PERSONAL#1");
  ASSERT_TRUE(firmaHint && persHint && error);
  auto link = [](const ke_xml_k_msg *m) {
    return QStringLiteral("whatsthis:;%1").arg(m->link_id);
  };

  KeScriptedAnswers answers;
  // The company hint, suppressed twice: stored once.
  for (int i = 0; i < 2; ++i)
    answers.run([](QDialog *d) {
      auto *desc = qobject_cast<tevqKesaKDesc *>(d);
      EXPECT_NE(desc, nullptr);
      if (!desc) return 0;
      EXPECT_NE(desc->suppressBox(), nullptr);
      EXPECT_EQ(desc->firmaButton(), nullptr);
      EXPECT_TRUE(desc->messageBrowser()->toPlainText().contains(QStringLiteral("Straße fehlt")));
      desc->suppressBox()->setChecked(true);
      return static_cast<int>(QDialog::Accepted);
    });
  EXPECT_EQ(k.kNav(link(firmaHint), nullptr), 0) << k.lastError();
  EXPECT_EQ(k.kNav(link(firmaHint), nullptr), 0) << k.lastError();
  ke_xml_firma *firma = f.readFirma();
  ASSERT_NE(firma, nullptr) << f.st.text();
  EXPECT_EQ(hignCount(firma->firma->hign_list, code), 1);

  // The employee hint, for this employee: the employee file holds it once.
  for (int i = 0; i < 2; ++i)
    answers.run([](QDialog *d) {
      auto *desc = qobject_cast<tevqKesaKDesc *>(d);
      EXPECT_NE(desc, nullptr);
      if (!desc || !desc->personalButton()) return 0;
      EXPECT_TRUE(desc->messageBrowser()->toPlainText().contains(QStringLiteral("1 Meier, Anna")));
      EXPECT_FALSE(desc->personalButton()->isEnabled());
      desc->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(desc));
      EXPECT_TRUE(ke_click_button(desc->suppressBox()));
      EXPECT_TRUE(desc->personalButton()->isEnabled());
      EXPECT_TRUE(desc->personalButton()->isChecked());
      return static_cast<int>(QDialog::Accepted);
    });
  int infos = 0;
  QObject::connect(&f.kesa, &tevqKesaIf::modInfo, [&](tevq_kesa_mod_info info, const QWidget *, void *data) {
    if (info != TEVQ_KESA_MOD_INFO_HIGN) return;
    ++infos;
    EXPECT_EQ(static_cast<tevq_kesa_mod_info_hign *>(data)->pnr, 1);
  });
  EXPECT_EQ(k.kNav(link(persHint), nullptr), 0) << k.lastError();
  EXPECT_EQ(k.kNav(link(persHint), nullptr), 0) << k.lastError();
  EXPECT_EQ(infos, 1);
  ke_xml_personal *p = f.readPersonal(1);
  ASSERT_NE(p, nullptr) << f.st.text();
  EXPECT_EQ(hignCount(p->personal->hign_list, code), 1);
  EXPECT_EQ(hignCount(f.company.firma()->hign_list, code), 1);

  // An error: no check box; closing stores nothing; a link in it still leads on.
  answers.run([](QDialog *d) {
    auto *desc = qobject_cast<tevqKesaKDesc *>(d);
    EXPECT_NE(desc, nullptr);
    if (!desc) return 0;
    EXPECT_EQ(desc->suppressBox(), nullptr);
    EXPECT_TRUE(desc->explanationBrowser()->toPlainText().contains(QStringLiteral("Es handelt sich um Fehler.")));
    desc->on_tb_msg_activated(QStringLiteral("PERSONAL>PERSONAL#1>SVNR"));
    return desc->result();
  });
  EXPECT_EQ(k.kNav(link(error), nullptr), 0) << k.lastError();
  ASSERT_FALSE(f.kesa.paths.empty());
  EXPECT_EQ(f.kesa.paths.back(), "PERSONAL>PERSONAL#1>SVNR");
  EXPECT_EQ(answers.pending(), 0u);

  // The next run leaves the suppressed hints out.
  k.start();
  EXPECT_FALSE(hasCode(k.list(), id.c_str(), "FIRMA"));

  // A code link of an older list.
  EXPECT_EQ(k.kNav(QStringLiteral("whatsthis:;99999"), nullptr), 1);
  EXPECT_NE(k.lastError().find("cannot find msg '99999'"), std::string::npos) << k.lastError();
}

// F4 and F12 close the description as its button does: a suppressible
// hint closed with the box ticked is suppressed, an error is not.
TEST(TevqKesaK, TheDescriptionsKeysCloseItAsItsButtonDoes) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaK k(nullptr, &f.kesa, true);
  const int code = startWithSuppressibleHints(f, k, {{"FIRMA>ADR>STR", "@Stra\xdf" "e@ fehlt"}});
  ASSERT_GT(code, 0);
  ke_xml_k_msg *firmaHint = find(k.list(), "W", "FIRMA>ADR>STR");
  ke_xml_k_msg *error = find(k.list(), "F", "PERSONAL>PERSONAL#1");
  ASSERT_TRUE(firmaHint && error);
  auto link = [](const ke_xml_k_msg *m) { return QStringLiteral("whatsthis:;%1").arg(m->link_id); };
  std::vector<int> results;
  auto pressing = [&results](Qt::Key key, bool tick) {
    return [&results, key, tick](QDialog *d) {
      auto *desc = qobject_cast<tevqKesaKDesc *>(d);
      EXPECT_NE(desc, nullptr);
      if (!desc) return 0;
      EXPECT_TRUE(ke_to_front(desc));
      if (tick) EXPECT_TRUE(ke_click_button(desc->suppressBox()));
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : desc, key);
      // The key presses the button (an animated click).
      EXPECT_TRUE(QTest::qWaitFor([desc] { return desc->isHidden(); }, 2000))
          << "still open after the key";
      results.push_back(desc->result());
      return desc->result();
    };
  };
  for (Qt::Key key : {Qt::Key_F4, Qt::Key_F12}) {
    SCOPED_TRACE(key);
    results.clear();
    KeScriptedAnswers answers;
    answers.run(pressing(key, false));
    EXPECT_EQ(k.kNav(link(error), nullptr), 0) << k.lastError();
    answers.run(pressing(key, true));
    EXPECT_EQ(k.kNav(link(firmaHint), nullptr), 0) << k.lastError();
    EXPECT_EQ(answers.pending(), 0u);
    EXPECT_EQ(results, (std::vector<int>{QDialog::Rejected, QDialog::Accepted}));
    ke_xml_firma *firma = f.readFirma();
    ASSERT_NE(firma, nullptr) << f.st.text();
    EXPECT_EQ(hignCount(firma->firma->hign_list, code), 1);
  }
}

TEST(TevqKesaK, ExportWithCustomerNumbersReadBack) {
  KeKFixture f;
  l_xml2_el_personal *p = f.company.addEmployee(1, "Meier", "Anna");
  ke_fixture_set(&p->kunde_quellmark_dorvin_pnr, "D-77");
  ASSERT_TRUE(f.write()) << f.st.text();
  f.kesa.setModule("kunde_quellmark", true);
  tevqKesaK k(nullptr, &f.kesa, false);
  QApplication::processEvents();
  EXPECT_FALSE(k.exportButton()->isHidden());
  k.start();
  ASSERT_EQ(k.lastError(), "");
  EXPECT_TRUE(k.exportButton()->isEnabled());

  const std::string path = f.kesa.dir().file("ke_fehler.xml");
  KeScriptedAnswers answers;
  answers.saveFileName(QString::fromStdString(path));
  k.doExport();
  ASSERT_EQ(k.lastError(), "");
  EXPECT_EQ(ke_run("xmllint --noout " + path), 0);
  const std::string xml = ke_read_file(path);
  EXPECT_EQ(xml.find("LINK_ID"), std::string::npos);
  auto *back = static_cast<ke_xml_k *>(ke_xml_k_new());
  ASSERT_EQ(tev_xml2_parse_buf(xml.data(), static_cast<int>(xml.size()), back, ke_xml_k_desc, 0, 0, f.st), 0)
      << f.st.text();
  EXPECT_EQ(keKKeys(back), keKKeys(k.list()));
  int employeeMsgs = 0;
  for (ke_xml_k_msg *m : msgs(back)) {
    const bool employee = std::string(m->locator).rfind("PERSONAL", 0) == 0;
    employeeMsgs += employee;
    EXPECT_STREQ(m->exp_pnr, employee ? "1" : nullptr) << m->locator;
    EXPECT_STREQ(m->exp_kunde_quellmark_dorvin_pnr, employee ? "D-77" : nullptr) << m->locator;
  }
  EXPECT_GT(employeeMsgs, 0);
  ke_xml_k_free(back);

  // Cancelled: nothing written.
  std::remove(path.c_str());
  answers.saveFileName(QString());
  k.doExport();
  EXPECT_FALSE(std::ifstream(path).good());
}

}  // namespace

namespace {

// The control check of a new company as the clerk met it: an insurer whose
// company number the tables do not know, named by the company and by each of
// its employees. Each row shows once, each heading once, its rows together.
TEST(TevqKesaK, EachMessageAndEachHeadingShowsOnce) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  f.company.addEmployee(2, "Schulz", "Bernd");
  for (xml2_list *l = f.company.firma()->kk_list; l; l = l->next)
    ke_fixture_set(&static_cast<l_xml2_el_firma_kk *>(l->v)->bn, "87880235");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaK k(nullptr, &f.kesa, false);
  k.show();
  QApplication::processEvents();  // init
  k.start();  // as the main window's "Kontrolle" starts it
  ASSERT_EQ(k.lastError(), "");
  auto check = [&k] {
    const ke_xml_k *list = k.list();
    ASSERT_NE(list, nullptr);
    std::vector<const ke_xml_k_msg *> groupsSeen;
    std::set<std::string> rows;
    const ke_xml_k_msg *last = nullptr;
    int msgCount = 0;
    for (ke_xml_k_msg *m : msgs(list)) {
      if (std::string(m->type) == "d") continue;
      ++msgCount;
      const ke_xml_k_msg *h = k.msgDesc(m->locator);
      if (h != last) {
        EXPECT_EQ(std::count(groupsSeen.begin(), groupsSeen.end(), h), 0)
            << "heading again: " << (h ? h->text : "(none)") << " at " << m->locator;
        groupsSeen.push_back(h);
        last = h;
      }
      const std::string row = std::string(h ? h->locator : "") + "|" + m->type + "|" +
                              (m->id ? m->id : "") + "|" + (m->text ? m->text : "");
      EXPECT_TRUE(rows.insert(row).second) << "twice: " << row;
    }
    EXPECT_GT(msgCount, 0);
    EXPECT_EQ(k.browser()->toHtml().count(QStringLiteral(">Firma<")), 1);
    int hints = 0, errors = 0, pre = 0;
    k.cnt(&hints, &errors, &pre);
    EXPECT_EQ(hints + errors, msgCount);
  };
  check();
  // "Kontrolle neu starten" gives the same list.
  QPushButton *restart = k.restartButton();
  ASSERT_TRUE(restart->isVisible() && restart->isEnabled());
  QTest::mouseClick(restart, Qt::LeftButton);
  check();
}

// Escape closes the list as "Schließen" does, wherever the focus is in it.
// The check's result reads as a message of the window, not as a field to
// type into: no field's frame, the window's background behind it, no focus.
TEST(TevqKesaK, TheResultIsAMessageNotAField) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaK k(nullptr, &f.kesa, false);
  k.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
  QApplication::processEvents();  // init
  k.start();                      // as its opener starts it
  QLineEdit *result = k.statusLine();
  ASSERT_FALSE(result->text().isEmpty());
  EXPECT_FALSE(result->hasFrame());
  EXPECT_EQ(result->focusPolicy(), Qt::NoFocus);
  const QImage shown = result->grab().toImage();
  const QColor behind(shown.pixel(shown.width() - 3, shown.height() / 2));
  EXPECT_EQ(behind, k.palette().color(QPalette::Window)) << behind.name().toStdString();
}

TEST(TevqKesaK, EscapeClosesTheWindow) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  for (bool intoList : {false, true}) {
    SCOPED_TRACE(intoList ? "the list clicked" : "as opened");
    tevqKesaK k(nullptr, &f.kesa, false);
    ASSERT_TRUE(ke_to_front(&k));
    QApplication::processEvents();  // init
    k.start();  // as the main window's "Kontrolle" starts it
    ASSERT_TRUE(k.restartButton()->isEnabled());
    if (intoList) ASSERT_TRUE(ke_click_into(k.browser()));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &k, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&k] { return !k.isVisible(); }, 2000));
  }
}

// Maximised, the window gives the message list the room it gains; the
// status line, the scope and the buttons stay below it, "Schließen" at the
// lower right.
TEST(TevqKesaK, AMaximisedWindowEnlargesTheMessageList) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaK k(nullptr, &f.kesa, false);
  k.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
  const QSize normal = k.size();
  const QRect list = k.browser()->geometry();
  k.showMaximized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return k.size() != normal; }, 2000));
  const QSize big = k.size();
  EXPECT_EQ(k.browser()->width(), list.width() + big.width() - normal.width());
  EXPECT_EQ(k.browser()->height(), list.height() + big.height() - normal.height());
  EXPECT_LE(k.browser()->geometry().bottom(), k.statusLine()->y());
  for (QPushButton *b : k.findChildren<QPushButton *>()) {
    if (!b->isVisible()) continue;
    EXPECT_TRUE(QRect(QPoint(0, 0), big).contains(b->geometry())) << b->text().toStdString();
    EXPECT_GT(b->y(), k.scopeBox()->geometry().bottom()) << b->text().toStdString();
  }
  EXPECT_EQ(ke_window_fault_text(&k), "");
  k.showNormal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return k.size() == normal; }, 2000));
  EXPECT_EQ(k.browser()->geometry(), list);
}

}  // namespace

namespace {

// The keys of a fresh check of the whole payroll, as a new window shows them.
std::vector<std::string> freshKeys(keKFakeKesa *kesa) {
  tevqKesaK fresh(nullptr, kesa, true);
  fresh.start();
  return keKKeys(fresh.list());
}

// Lets the window manager make w the active window (as a click on it does).
void activate(QWidget *w) {
  QApplication::setActiveWindow(w);
  for (int i = 0; i < 20 && !w->isActiveWindow(); ++i) QTest::qWait(10);
  QTest::qWait(20);  // the queued look at the data
}

}  // namespace

// The clerk leaves the list open, mends (or spoils) the data in another
// window and saves it: the list says that it is no longer current, and once
// its window is active again with no company or employee window open it is
// checked again at once (it used to show the old messages until "Kontrolle
// neu starten"). With such a window open it only says so: a check would save
// what the clerk is typing there.
TEST(TevqKesaK, AListWhoseDataChangedSaysSoAndChecksAgain) {
  KeKFixture f;
  l_xml2_el_personal *anna = f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  QWidget elsewhere;
  elsewhere.show();
  tevqKesaK k(nullptr, &f.kesa, false);
  k.show();
  QApplication::processEvents();
  k.start();
  const std::vector<std::string> before = keKKeys(k.list());
  ASSERT_FALSE(k.stale());
  // Nothing changed: coming back changes nothing either.
  activate(&elsewhere);
  activate(&k);
  EXPECT_FALSE(k.stale());
  EXPECT_FALSE(k.browser()->toPlainText().contains(QStringLiteral("erneut")));

  for (const bool byTimer : {false, true}) {
    SCOPED_TRACE(byTimer ? "noticed by the window" : "told by the company's save");
    activate(&elsewhere);
    ke_xml_set_text(byTimer ? &anna->vname : &anna->name, nullptr);
    ASSERT_TRUE(f.write()) << f.st.text();
    const std::vector<std::string> after = freshKeys(&f.kesa);
    ASSERT_NE(after, keKKeys(k.list()));
    QWidget companyWindow;
    f.kesa.setFirmaWindow(&companyWindow);
    if (byTimer)
      for (int i = 0; i < 40 && !k.stale(); ++i) QTest::qWait(50);
    else
      emit f.kesa.firmaChanged(0);
    EXPECT_TRUE(k.stale());
    EXPECT_EQ(k.statusLine()->text(), QStringLiteral("Daten geändert: bitte Kontrolle neu starten"));
    activate(&k);
    EXPECT_TRUE(k.stale());
    EXPECT_NE(keKKeys(k.list()), after);
    // The company window closed: back in the list, it is checked again.
    f.kesa.setFirmaWindow(nullptr);
    activate(&elsewhere);
    activate(&k);
    EXPECT_FALSE(k.stale());
    EXPECT_EQ(keKKeys(k.list()), after);
    EXPECT_TRUE(k.browser()->toPlainText().contains(QStringLiteral("erneut geprüft")));
    EXPECT_NE(k.statusLine()->text(), QStringLiteral("Daten geändert: bitte Kontrolle neu starten"));
  }
  EXPECT_NE(keKKeys(k.list()), before);
}

// The clerk starts the check again while an open window refuses what is typed
// there (the window named the field): nothing is checked, and the list stays
// marked as no longer current instead of showing its old messages as new.
TEST(TevqKesaK, ARestartThatAnOpenWindowRefusesLeavesTheListMarked) {
  KeKFixture f;
  l_xml2_el_personal *anna = f.company.addEmployee(1, "Meier", "Anna");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaK k(nullptr, &f.kesa, false);
  k.show();
  QApplication::processEvents();
  k.start();
  const std::vector<std::string> before = keKKeys(k.list());
  ke_xml_set_text(&anna->name, nullptr);
  ASSERT_TRUE(f.write()) << f.st.text();
  QWidget companyWindow;
  f.kesa.setFirmaWindow(&companyWindow);
  emit f.kesa.firmaChanged(0);
  ASSERT_TRUE(k.stale());

  // What the main window's save does with a refused input in a window.
  f.kesa.setSaveResult(1);
  KeErrMessages errors{ke_gui_app()};
  tev_err_push(ke_gui_app()->estack(), 200, "%s: frm validation error", TEV_LOC);
  EXPECT_TRUE(ke_click_shown(&k, "&Kontrolle neu starten"));
  EXPECT_TRUE(errors.texts.empty());
  EXPECT_TRUE(k.stale());
  EXPECT_EQ(k.statusLine()->text(), QStringLiteral("Daten geändert: bitte Kontrolle neu starten"));
  EXPECT_EQ(keKKeys(k.list()), before);

  // The input mended: the check runs.
  f.kesa.setSaveResult(0);
  EXPECT_TRUE(ke_click_shown(&k, "&Kontrolle neu starten"));
  EXPECT_FALSE(k.stale());
  EXPECT_NE(keKKeys(k.list()), before);
}
