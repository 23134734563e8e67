// An apprentice and working pensioners, chosen with their person group and
// usual contribution groups as a person chooses them, in the employee window
// and in the new-employee wizard, pass the control check's person-group and
// contribution-group rules.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ke_employee_fixture.h"
#include "ke_person_actions.h"
#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_k_personal.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_misc_kk2.h"
#include "mx_misc_kk2_main_xgen.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaSpool.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

// A person group with the keys a clerk chooses for it: the leading digit
// of the health, pension, unemployment and care items.
struct SvPgrpCase {
  const char *pgrp, *kv, *rv, *av, *pv;
  const char *kvText, *rvText, *avText, *pvText;  // as stored
};

const SvPgrpCase kSvPgrpCases[] = {
    {"102", "1", "1", "1", "1", "allgemeiner Beitrag", "voller Beitrag", "Arbeitslosenversicherung",
     "Pflegeversicherung"},
    {"119", "3", "3", "2", "1", "ermäßigter Beitrag", "halber Beitrag",
     "1/2 Arbeitslosenversicherung", "Pflegeversicherung"},
    {"120", "3", "1", "2", "1", "ermäßigter Beitrag", "voller Beitrag",
     "1/2 Arbeitslosenversicherung", "Pflegeversicherung"},
};

// The visible, enabled push button of w with the text (mnemonic left out).
QPushButton *svPgrpButton(QWidget *w, const QString &text) {
  for (QPushButton *b : w->findChildren<QPushButton *>())
    if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')) == text) return b;
  return nullptr;
}

// Chooses the item of the visible selection field that begins with key and a
// blank: the list opened with the mouse, the item taken with the keys. False when the
// field is not shown or does not offer the item.
bool svPgrpChoose(QWidget *w, const char *field, const char *key) {
  QComboBox *cb = nullptr;
  for (QComboBox *c : w->findChildren<QComboBox *>(QString::fromLatin1(field)))
    if (c->isVisible() && c->isEnabled()) cb = c;
  if (!cb) {
    ADD_FAILURE() << field << " is not shown";
    return false;
  }
  const QString prefix = QString::fromLatin1(key) + QLatin1Char(' ');
  int i = 0;
  while (i < cb->count() && !cb->itemText(i).startsWith(prefix)) ++i;
  if (i == cb->count()) {
    QStringList items;
    for (int j = 0; j < cb->count(); ++j) items << cb->itemText(j);
    ADD_FAILURE() << field << " offers no " << key << ": " << items.join(QStringLiteral(" | ")).toStdString();
    return false;
  }
  QTest::mouseClick(cb, Qt::LeftButton);
  QAbstractItemView *view = cb->view();
  if (!QTest::qWaitFor([view] { return view->isVisible(); }, 2000)) {
    ADD_FAILURE() << field << " does not open";
    return false;
  }
  // Walked to with the arrow keys from the top, taken with Return.
  QTest::keyClick(view, Qt::Key_Home);
  for (int steps = 0; view->currentIndex().row() < i && steps < cb->count(); ++steps)
    QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);
  if (!QTest::qWaitFor([view] { return !view->isVisible(); }, 2000)) {
    ADD_FAILURE() << field << " does not close";
    return false;
  }
  EXPECT_EQ(cb->currentText(), cb->itemText(i)) << field;
  return cb->currentText() == cb->itemText(i);
}

// Clicks the visible, enabled tab with the text; false when none is shown.
bool svPgrpClickTab(QWidget *w, const QString &text) {
  for (QTabWidget *tabs : w->findChildren<QTabWidget *>()) {
    QTabBar *bar = tabs->tabBar();
    for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
      if (bar->tabText(i).remove(QLatin1Char('&')) == text && bar->isTabEnabled(i)) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        return tabs->currentIndex() == i;
      }
  }
  ADD_FAILURE() << "no tab " << text.toStdString();
  return false;
}

void svPgrpChooseAll(QWidget *w, const SvPgrpCase &c) {
  svPgrpChoose(w, ":cbx_pgrp", c.pgrp);
  svPgrpChoose(w, ":cbx_kv", c.kv);
  svPgrpChoose(w, ":cbx_rv", c.rv);
  svPgrpChoose(w, ":cbx_av", c.av);
  svPgrpChoose(w, ":cbx_pv", c.pv);
}

// The messages of the employee check in 02/2025 that concern the person
// group or its contribution groups: code 195 and any message on PGRP.
std::vector<std::string> svPgrpMessages(const l_xml2_el_firma *f, const l_xml2_el_personal *p,
                                        const mx_const *pc, const mx_misc_kk2_main *kk2) {
  xml2_list *msgs = nullptr;
  tev_el_estack *st = tev_err_new();
  const int rc = ke_xml_k_personal(&msgs, KE_K_FL_MX, f, p, nullptr, nullptr, nullptr,
                                   "PERSONAL>PERSONAL#42", KE_K_KIND_PERIOD, 2025, 2, nullptr,
                                   kk2, nullptr, nullptr, nullptr, nullptr, pc, st);
  char *why = rc ? tev_err_join(st, "\n") : nullptr;
  EXPECT_EQ(rc, 0) << (why ? why : "");
  tev_free(why);
  std::vector<std::string> out;
  bool any = false;
  for (const xml2_list *l = msgs; l; l = l->next) {
    auto *m = static_cast<const ke_xml_k_msg *>(l->v);
    if (!m) continue;
    any = true;
    const std::string id = m->id ? m->id : "";
    const std::string loc = m->locator ? m->locator : "";
    if (id == "195" || (loc.size() >= 4 && loc.compare(loc.size() - 4, 4, "PGRP") == 0))
      out.push_back(id + " " + loc + " " + (m->text ? m->text : ""));
  }
  EXPECT_TRUE(any) << "the check ran";
  tev_xml2_el_list_free(msgs, [](void *m) { ke_xml_k_msg_free(static_cast<ke_xml_k_msg *>(m)); });
  tev_err_free(st);
  return out;
}

void svPgrpExpectStored(const l_xml2_el_personal *p, const SvPgrpCase &c) {
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->pgrp, c.pgrp);
  EXPECT_STREQ(p->kv, c.kvText);
  EXPECT_STREQ(p->rv, c.rvText);
  EXPECT_STREQ(p->av, c.avText);
  EXPECT_STREQ(p->pv, c.pvText);
}

bool svPgrpChooseText(QWidget *w, const char *field, const QString &part);

// The company's insurers are those of the shipped insurer table: a health
// insurer and the Minijob-Zentrale (in place of the fixture's, whose
// numbers they take), so that the check knows them.
class PersSvPgrp : public EmployeeYearTest {
 protected:
  void SetUp() override {
    EmployeeYearTest::SetUp();
    if (HasFatalFailure()) return;
    kk2.reset(mx_misc_kk2_main_load(
        (std::string(KE_SOURCE_DIR) + "/data/reference/etc/kk15.xml").c_str(), tst));
    ASSERT_TRUE(kk2) << tst.text();
    tev_xml2_el_list_free(company.firma()->kk_list, l_xml2_el_firma_kk_free);
    company.firma()->kk_list = nullptr;
    for (auto [nr, bn, name] : {std::make_tuple("1", "99999902", "Stand-in AOK"),
                                std::make_tuple("2", "98000006", "Minijob-Zentrale")}) {
      auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
      ke_xml_set_text(&kk->nr, nr);
      ke_xml_set_text(&kk->bn, bn);
      ke_xml_set_text(&kk->name, name);
      tev_xml2_el_list_append(&company.firma()->kk_list, kk);
    }
  }
  KeFixtureStack tst;
  std::unique_ptr<mx_misc_kk2_main, void (*)(mx_misc_kk2_main *)> kk2{nullptr,
                                                                      mx_misc_kk2_main_free};
};

TEST_F(PersSvPgrp, ChosenInTheEmployeeWindowAndPassTheCheck) {
  for (const SvPgrpCase &c : kSvPgrpCases) {
    const int pnr = atoi(c.pgrp);
    l_xml2_el_personal *p = company.addEmployee(pnr, "Albers", "Anna");
    for (auto [field, value] : {std::make_pair(&l_xml2_el_personal::pgrp, "101"),
                                std::make_pair(&l_xml2_el_personal::kv, "allgemeiner Beitrag"),
                                std::make_pair(&l_xml2_el_personal::rv, "voller Beitrag"),
                                std::make_pair(&l_xml2_el_personal::av, "Arbeitslosenversicherung"),
                                std::make_pair(&l_xml2_el_personal::pv, "Pflegeversicherung")})
      ke_xml_set_text(&(p->*field), value);
  }
  writePeriod(2025, 2);
  for (const SvPgrpCase &c : kSvPgrpCases) {
    SCOPED_TRACE(c.pgrp);
    const int pnr = atoi(c.pgrp);
    open();
    QApplication::setActiveWindow(win);
    QTreeWidgetItem *item = row(pnr);
    ASSERT_NE(item, nullptr);
    QTreeWidget *tree = item->treeWidget();
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    ASSERT_EQ(tree->currentItem(), item);
    // The social-insurance page of the master data, by their tabs.
    ASSERT_TRUE(svPgrpClickTab(win, QStringLiteral("Stammdaten")));
    ASSERT_TRUE(svPgrpClickTab(win, QStringLiteral("Sozialversicherung")));
    svPgrpChooseAll(win, c);
    QPushButton *close = svPgrpButton(win, QStringLiteral("Schließen"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(win->isVisible()) << shownTexts();
    delete win;
    win = nullptr;
    l_xml2_el_personal *stored_ = stored(file(SPOOL_FT_PERSONAL, pnr));
    svPgrpExpectStored(stored_, c);
    if (stored_) {
      EXPECT_EQ(svPgrpMessages(company.firma(), stored_, constants.get(), kk2.get()),
                std::vector<std::string>{});
      l_xml2_el_personal_free(stored_);
    }
  }
}

TEST_F(PersSvPgrp, ChosenInTheNewEmployeeWizardAndPassTheCheck) {
  writePeriod(2025, 2);
  for (const SvPgrpCase &c : kSvPgrpCases) {
    SCOPED_TRACE(c.pgrp);
    const int pnr = atoi(c.pgrp);
    tevqKesaPersNew w(&kesa, 1, nullptr);
    ASSERT_TRUE(w.isValid());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (auto [field, text] : {std::make_pair(":le_pnr", std::to_string(pnr)),
                               std::make_pair(":le_name", std::string("Neumann")),
                               std::make_pair(":le_vname", std::string("Nina")),
                               std::make_pair(":le_gdat", std::string("15.06.1980")),
                               std::make_pair(":le_edat", std::string("01.02.2025"))}) {
      QWidget *le = w.findChild<QWidget *>(QString::fromLatin1(field));
      ASSERT_NE(le, nullptr) << field;
      QTest::mouseClick(le, Qt::LeftButton);
      ASSERT_EQ(QApplication::focusWidget(), le) << field;
      QTest::keyClicks(le, QString::fromStdString(text));
    }
    bool chosen = false;
    for (;;) {
      auto *pgrp = w.findChild<QComboBox *>(QStringLiteral(":cbx_pgrp"));
      if (!chosen && pgrp && pgrp->isVisible()) {
        EXPECT_TRUE(svPgrpChooseText(&w, ":cbx_kk", QStringLiteral("Stand-in AOK")));
        svPgrpChooseAll(&w, c);
        chosen = true;
      }
      ke_person_new_choose_asked(&w);
      QPushButton *next = svPgrpButton(&w, QStringLiteral("Weiter"));
      if (!next) break;
      QTest::mouseClick(next, Qt::LeftButton);
    }
    EXPECT_TRUE(chosen) << "no page with the person group";
    QPushButton *save = svPgrpButton(&w, QStringLiteral("Speichern"));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(w.result(), QDialog::Accepted) << shownTexts();
    l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, pnr));
    svPgrpExpectStored(p, c);
    if (p) {
      EXPECT_EQ(svPgrpMessages(company.firma(), p, constants.get(), kk2.get()),
                std::vector<std::string>{});
      l_xml2_el_personal_free(p);
    }
  }
}

// The item of the visible selection field whose text holds part, chosen as
// svPgrpChoose does.
bool svPgrpChooseText(QWidget *w, const char *field, const QString &part) {
  for (QComboBox *c : w->findChildren<QComboBox *>(QString::fromLatin1(field)))
    if (c->isVisible() && c->isEnabled())
      for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).contains(part)) {
          const QString key = c->itemText(i).section(QLatin1Char(' '), 0, 0);
          return svPgrpChoose(w, field, key.toLatin1().constData());
        }
  ADD_FAILURE() << field << " offers no " << part.toStdString();
  return false;
}

// The leading key of the item a visible selection field shows.
std::string svPgrpShownKey(QWidget *w, const char *field) {
  for (QComboBox *c : w->findChildren<QComboBox *>(QString::fromLatin1(field)))
    if (c->isVisible()) return c->currentText().section(QLatin1Char(' '), 0, 0).toStdString();
  return "not shown";
}

// A mini-jobber and a short-term employee, entered with the new-employee
// wizard by their person group alone, get the keys of their group and, at
// the Minijob-Zentrale of the shipped insurer table, pass the check's
// insurer and contribution rules.
TEST_F(PersSvPgrp, MiniJobbersTakeTheirGroupsKeysAndPassTheCheckAtTheMinijobZentrale) {
  writePeriod(2025, 2);
  const struct {
    const char *pgrp;
    const char *kv, *rv, *av, *pv;  // the keys shown, as stored below
    const char *kvText, *rvText;
  } cases[] = {
      {"109", "6", "1", "0", "0", "pauschal", "voller Beitrag"},
      {"110", "0", "0", "0", "0", "kein Beitrag", "kein Beitrag"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pgrp);
    const int pnr = atoi(c.pgrp);
    tevqKesaPersNew w(&kesa, 1, nullptr);
    ASSERT_TRUE(w.isValid());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (auto [field, text] : {std::make_pair(":le_pnr", std::to_string(pnr)),
                               std::make_pair(":le_name", std::string("Neumann")),
                               std::make_pair(":le_vname", std::string("Nina")),
                               std::make_pair(":le_gdat", std::string("15.06.1980")),
                               std::make_pair(":le_edat", std::string("01.02.2025"))}) {
      QWidget *le = w.findChild<QWidget *>(QString::fromLatin1(field));
      ASSERT_NE(le, nullptr) << field;
      QTest::mouseClick(le, Qt::LeftButton);
      ASSERT_EQ(QApplication::focusWidget(), le) << field;
      QTest::keyClicks(le, QString::fromStdString(text));
    }
    bool chosen = false;
    for (;;) {
      auto *pgrp = w.findChild<QComboBox *>(QStringLiteral(":cbx_pgrp"));
      if (!chosen && pgrp && pgrp->isVisible()) {
        EXPECT_TRUE(svPgrpChooseText(&w, ":cbx_kk", QStringLiteral("Minijob-Zentrale")));
        EXPECT_TRUE(svPgrpChoose(&w, ":cbx_pgrp", c.pgrp));
        EXPECT_EQ(svPgrpShownKey(&w, ":cbx_kv"), c.kv);
        EXPECT_EQ(svPgrpShownKey(&w, ":cbx_rv"), c.rv);
        EXPECT_EQ(svPgrpShownKey(&w, ":cbx_av"), c.av);
        EXPECT_EQ(svPgrpShownKey(&w, ":cbx_pv"), c.pv);
        chosen = true;
      }
      ke_person_new_choose_asked(&w);
      QPushButton *next = svPgrpButton(&w, QStringLiteral("Weiter"));
      if (!next) break;
      QTest::mouseClick(next, Qt::LeftButton);
    }
    EXPECT_TRUE(chosen) << "no page with the person group";
    QPushButton *save = svPgrpButton(&w, QStringLiteral("Speichern"));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(w.result(), QDialog::Accepted) << shownTexts();
    l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, pnr));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->pgrp, c.pgrp);
    EXPECT_STREQ(p->kk, "2");
    EXPECT_STREQ(p->kv, c.kvText);
    EXPECT_STREQ(p->rv, c.rvText);
    EXPECT_STREQ(p->av, "kein Beitrag");
    EXPECT_STREQ(p->pv, "kein Beitrag");
    // The insurer, levy and contribution rules of the check: unknown insurer
    // (32), no rates (33), the keys against the group (86 to 89, 195), the
    // Minijob-Zentrale as insurer and levy insurer (128, 129).
    xml2_list *msgs = nullptr;
    tev_el_estack *est = tev_err_new();
    const int rc = ke_xml_k_personal(&msgs, KE_K_FL_MX, company.firma(), p, nullptr, nullptr,
                                     nullptr, "PERSONAL>PERSONAL#42", KE_K_KIND_PERIOD, 2025, 2,
                                     nullptr, kk2.get(), nullptr, nullptr, nullptr, nullptr,
                                     constants.get(), est);
    EXPECT_EQ(rc, 0);
    std::vector<std::string> refused;
    bool any = false;
    for (const xml2_list *l = msgs; l; l = l->next) {
      auto *m = static_cast<const ke_xml_k_msg *>(l->v);
      if (!m || !m->id) continue;
      any = true;
      for (const char *id : {"32", "33", "86", "87", "88", "89", "128", "129", "195"})
        if (!strcmp(m->id, id)) refused.push_back(std::string(id) + " " + (m->text ? m->text : ""));
    }
    EXPECT_TRUE(any) << "the check ran";
    EXPECT_EQ(refused, std::vector<std::string>{});
    tev_xml2_el_list_free(msgs, [](void *m) { ke_xml_k_msg_free(static_cast<ke_xml_k_msg *>(m)); });
    tev_err_free(est);
    l_xml2_el_personal_free(p);
  }
}

}  // namespace
