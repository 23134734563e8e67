// Amounts as clerks type and paste them, through the employee window's
// monthly turnover (wage type 200, "Betrag") and the new-employee wizard's
// wage type ("100 Gehalt", "Übernehmen"), each read back from the stored
// file: the German number is stored whole, or the text is refused with a
// message that names the field and nothing else is stored.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <string>

#include "ke_amount_cases.h"
#include "ke_employee_fixture.h"
#include "ke_person_actions.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersCommon.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPersFixLa.h"
#include "tevqKesaPersLg.h"
#include "tevqKesaPersLgLv.h"
#include "tevqKesaPersLgLvIt.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubMo.h"
#include "tevqKesaSpool.h"

namespace {

class PersAmounts : public EmployeeYearTest {
 protected:
  // Whether a box shown since before named the field and said why.
  bool refusedByName(size_t before, const char *field, const std::string &says) const {
    for (size_t i = before; i < answers.shown().size(); ++i) {
      const QString &t = answers.shown()[i].text;
      if (t.contains(QStringLiteral(u"\u201e%1\u201c").arg(QString::fromLatin1(field))) &&
          t.contains(QString::fromLatin1(says.c_str())))
        return true;
    }
    return false;
  }
  static const char *way(bool paste) { return paste ? "pasted" : "typed"; }
};

// The stored amount of wage type 200's turnover (empty when there is none).
std::string turnover200(const l_xml2_el_personal *p) {
  for (const xml2_list *l = p ? p->ums_list : nullptr; l; l = l->next) {
    const auto *u = static_cast<const l_xml2_el_personal_ums *>(l->v);
    if (u->la && std::string(u->la) == "200") return u->betrag ? u->betrag : "";
  }
  return {};
}

TEST_F(PersAmounts, TheMonthlyAmountIsStoredAsWrittenOrRefusedByName) {
  company.addEmployee(1, "Albers", "Anna");  // wage type 200 with 50.00
  for (const bool paste : {false, true}) {
    for (const KeAmountCase &c : ke_amount_cases()) {
      SCOPED_TRACE(std::string(way(paste)) + " \"" + c.text + "\"");
      writePeriod(2025, 2);
      open();
      tevqKesaPersLg *lg = openMonthlyWages(1);
      ASSERT_NE(lg, nullptr);
      tevqKesaPersLgLvIt *shown = nullptr;
      for (int i = 0; i < lg->listView()->topLevelItemCount(); ++i)
        if (lg->listView()->row(i)->kind() == tevqKesaPersLgLvIt::kUms &&
            lg->listView()->row(i)->la() == 200)
          shown = lg->listView()->row(i);
      ke_person_click_row(lg->listView(), shown);
      ASSERT_EQ(lg->betragField()->text(), QStringLiteral("50,00"));
      const QString bruttoBefore = lg->bruttoLabel()->text();
      const size_t before = answers.shown().size();
      ASSERT_TRUE(ke_amount_enter(lg->betragField(), c, paste));
      const KeAmountExpected want = ke_amount_expected(c, "999999.99");
      if (paste && ke_amount_paste_refused(c)) {
        EXPECT_EQ(lg->betragField()->text(), QStringLiteral("50,00")) << "refused whole";
      } else {
        const QString written = QString::fromLatin1(c.text);
        EXPECT_EQ(lg->betragField()->text(), paste ? written.trimmed() : written)
            << "as written until it is left";
      }
      QTest::keyClick(lg->betragField(), Qt::Key_Tab);
      if (!want.stored) {
        // What is refused (no number, or above the bound) stays out of the
        // row and the gross pay: they keep the amount the field took last.
        tevqKesaPersLgLvIt *row = nullptr;
        for (int i = 0; i < lg->listView()->topLevelItemCount(); ++i)
          if (lg->listView()->row(i)->kind() == tevqKesaPersLgLvIt::kUms &&
              lg->listView()->row(i)->la() == 200)
            row = lg->listView()->row(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(2), QStringLiteral("50,00"));
        EXPECT_EQ(lg->bruttoLabel()->text(), bruttoBefore);
      }
      // The window closed, as the clerk closes it: it stores what it takes.
      const bool closed = win->close();
      l_xml2_el_personal *after = stored(file(SPOOL_FT_PERSONAL, 1));
      ASSERT_NE(after, nullptr) << st.text();
      // (A paste refused whole leaves the stored amount, which closes.)
      EXPECT_EQ(closed, want.stored || (paste && ke_amount_paste_refused(c))) << shownTexts();
      if (want.stored) {
        EXPECT_EQ(turnover200(after), want.stored);
      } else {
        EXPECT_EQ(turnover200(after), "50.00") << "nothing else stored";
        if (!(paste && ke_amount_paste_refused(c)))
          EXPECT_TRUE(refusedByName(before, "Betrag", want.says)) << shownTexts();
      }
      l_xml2_el_personal_free(after);
      delete win;
    }
  }
}

// The stored amount of wage type 100 (empty when there is none).
std::string fixed100(const l_xml2_el_personal *p) {
  for (const xml2_list *l = p ? p->la2_list : nullptr; l; l = l->next) {
    const auto *la = static_cast<const l_xml2_el_personal_la2 *>(l->v);
    if (la->la && std::string(la->la) == "100") return la->betrag ? la->betrag : "";
  }
  return {};
}

TEST_F(PersAmounts, TheNewEmployeesSalaryIsStoredAsWrittenOrRefusedByName) {
  l_xml2_el_personal *a = company.addEmployee(1, "Albers", "Anna");
  ke_xml_set_text(&a->kk, "1");
  writePeriod(2025, 2);
  int pnr = 40;
  for (const bool paste : {false, true}) {
    for (const KeAmountCase &c : ke_amount_cases()) {
      SCOPED_TRACE(std::string(way(paste)) + " \"" + c.text + "\"");
      ++pnr;
      open();
      const size_t before = answers.shown().size();
      const KeAmountExpected want = ke_amount_expected(c, "999999.99");
      bool taken = false;
      answers.run([&](QDialog *d) {
        auto *w = qobject_cast<tevqKesaPersNew *>(d);
        EXPECT_NE(w, nullptr);
        if (!w || !ke_to_front(w)) return 0;
        for (const auto &[key, text] :
             {std::pair{":le_pnr", std::to_string(pnr)}, std::pair{":le_name", std::string("Neumann")},
              std::pair{":le_vname", std::string("Nina")},
              std::pair{":le_gdat", std::string("15.06.1980")},
              std::pair{":le_edat", std::string("01.02.2025")}})
          EXPECT_TRUE(ke_type_into(w->commonPage()->widget(key), text.c_str())) << key;
        while (w->title(w->currentPage()) != QStringLiteral("Lohnarten")) {
          QWidget *page = w->currentPage();
          ke_person_new_choose_asked(w);
          if (!ke_person_click(w, QStringLiteral("Weiter")) || w->currentPage() == page) {
            ADD_FAILURE() << "the wizard stops before its wage types";
            return 0;
          }
        }
        // "Neu": the wage type's dialog, handled below.
        answers.run([&](QDialog *e) {
          auto *la = qobject_cast<tevqKesaPersFixLa *>(e);
          EXPECT_NE(la, nullptr);
          if (!la || !ke_to_front(la)) return 0;
          EXPECT_TRUE(ke_choose_in_combo(la->laBox(), QStringLiteral("100 Gehalt")));
          EXPECT_TRUE(ke_amount_enter(la->field("BETRAG"), c, paste));
          ke_person_click(la, QString::fromLatin1("\xdc" "bernehmen"));
          taken = la->result() == QDialog::Accepted;
          if (!taken) ke_person_click(la, QStringLiteral("Abbrechen"));
          return la->result();
        });
        ke_person_click(w, QStringLiteral("Neu"));
        ke_person_click(w, QStringLiteral("Speichern"));
        return w->result();
      });
      win->newPers(0);
      EXPECT_EQ(answers.pending(), 0u);
      l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, pnr));
      ASSERT_NE(p, nullptr) << shownTexts();
      EXPECT_EQ(taken, want.stored != nullptr);
      EXPECT_EQ(fixed100(p), want.stored ? want.stored : "") << shownTexts();
      if (!want.stored && !(paste && ke_amount_paste_refused(c)))
        EXPECT_TRUE(refusedByName(before, "Betrag", want.says)) << shownTexts();
      l_xml2_el_personal_free(p);
    }
  }
}

}  // namespace
