#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "dc2_iban.h"
#include "globals.h"
#include "globals_company.h"
#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_gui_app.h"
#include "ke_sample.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_text_value.h"
#include "mx_misc_kk2.h"
#include "mx_misc_kk2_xgen.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tevQLineEdit.h"
#include "tevqKesaBanken.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

l_xml2_el_firma_la *wage_type(const char *la, const char *name, const char *attr = nullptr) {
  auto *e = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
  ke_xml_set_text(&e->la, la);
  ke_xml_set_text(&e->name, name);
  ke_xml_set_text(&e->attr_val, attr);
  return e;
}

// A state with the global reference data of the program directory and a
// company record in memory (no login needed for lookups).
class Lookup : public ::testing::Test {
 protected:
  // The application first: fixtures below hold widgets.
  Lookup() { ke_gui_app(); }
  void SetUp() override {
    tev_el_estack *st = tev_err_new();
    ke_sample_writer w(env.dataDir(), KE_REFERENCE_DIR);
    ASSERT_EQ(w.writeFolders(st), 0);
    ke_start_params p;
    p.ke_home = KeAppEnv::programDir();
    s = std::make_unique<tevqKesaState>(p, nullptr);
    bool missing, empty;
    QString text;
    ASSERT_EQ(s->setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text), 0);
    ASSERT_EQ(s->loadSettings(st), 0);
    ASSERT_EQ(s->loadConfig(st), 0);
    ASSERT_EQ(s->loadGlobalData(st), 0);
    tev_err_free(st);
    s->setCurrent(100, 2025, 1);
    firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
    s->setCurrentFirma(firma);
  }
  std::vector<std::string> order() const {
    std::vector<std::string> r;
    for (xml2_list *l = firma->la_list; l; l = l->next)
      r.push_back(static_cast<l_xml2_el_firma_la *>(l->v)->la);
    return r;
  }
  KeAppEnv env;
  std::unique_ptr<tevqKesaState> s;
  l_xml2_el_firma *firma = nullptr;  // owned by s
};

TEST_F(Lookup, WageTypeTextsValuesAndOrder) {
  EXPECT_STREQ(s->getLaText(98), "Bruttokürzung");
  EXPECT_STREQ(s->getLaText(99), "Fixbezug");
  EXPECT_STREQ(s->getLaText(5), "");
  tev_xml2_el_list_append(&firma->la_list, wage_type("105", "gehalt", "3"));
  tev_xml2_el_list_append(&firma->la_list, wage_type("20", "Urlaub"));
  tev_xml2_el_list_append(&firma->la_list, wage_type("3", "Abfindung"));
  tev_xml2_el_list_append(&firma->la_list, wage_type("98", nullptr));
  // A default wage type number given to the company as well.
  tev_xml2_el_list_append(&firma->la_list, wage_type("120", "Eigene Überstunden", "7"));
  EXPECT_STREQ(s->getLaText(98), "");  // the company's entry has no name
  EXPECT_STREQ(s->getLaText(105), "gehalt");
  EXPECT_EQ(s->getFirmaLa(20), firma->la_list->next->v);
  EXPECT_EQ(s->getFirmaLa(21), nullptr);

  // Attributes: the default wage type of the year comes first.
  int64_t attr = -1;
  int base = -1;
  double value = -1;
  ASSERT_TRUE(s->getLaVal(120, &attr, &base, &value));
  EXPECT_EQ(attr, 3 + (int64_t{1} << 26));
  EXPECT_EQ(base, 101);
  EXPECT_DOUBLE_EQ(value, 25.0);
  ASSERT_NE(s->lookupDefLa(120), nullptr);
  EXPECT_STREQ(s->lookupDefLa(120)->name, "Überstunden");
  ASSERT_TRUE(s->getLaVal(105, &attr, &base, &value));
  EXPECT_EQ(attr, 3);
  EXPECT_EQ(base, 0);
  EXPECT_DOUBLE_EQ(value, 0.0);
  EXPECT_FALSE(s->getLaVal(4711, &attr, nullptr, nullptr));

  ke_xml_set_text(&s->config()->disp_la_sort, "la");
  EXPECT_EQ(s->laSortSelect(1, 0), 1);
  s->sortFirmaLaList();
  EXPECT_EQ(order(), (std::vector<std::string>{"3", "20", "98", "105", "120"}));
  ke_xml_set_text(&s->config()->disp_la_sort, "text");
  s->sortFirmaLaList();
  // Absent names first, then by name ignoring case.
  EXPECT_EQ(order(), (std::vector<std::string>{"98", "3", "120", "105", "20"}));
}

TEST_F(Lookup, InsurersOfTheCurrentPeriod) {
  EXPECT_EQ(s->kkLookup(0), nullptr);
  EXPECT_EQ(s->kkLookup(12345678), nullptr);
  mx_misc_kk2 *kk = s->kkLookup(99999901);
  ASSERT_NE(kk, nullptr);
  const struct {
    int year, mo;
    bool found;
    int code;  // 3: answered by another record of the catalogue for that month
  } cases[] = {{2025, 1, true, 0}, {0, 0, true, 0}, {2024, 7, true, 0}, {2024, 6, true, 3}};
  for (const auto &c : cases) {
    int code = -1;
    mx_misc_kk2 *sa = s->kkLookupCurrentSa(99999901, &code, c.year, c.mo);
    EXPECT_EQ(sa != nullptr, c.found) << c.year << "/" << c.mo << " code " << code;
    if (sa) {
      EXPECT_EQ(code, c.code) << c.year << "/" << c.mo;
      mx_misc_kk2_free(sa);
    }
  }
}

ke_xml_famt_el *office(const char *nr, const char *name) {
  auto *e = static_cast<ke_xml_famt_el *>(ke_xml_famt_el_new(nullptr, nullptr));
  ke_xml_set_text(&e->nr, nr);
  e->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  ke_xml_set_text(&e->adr->name, name);
  return e;
}

TEST_F(Lookup, TaxOfficesByNameFragmentAndNumber) {
  // The table of the program directory is loaded on first use.
  bool partly = true;
  ke_xml_famt_el *f = s->lookupFamt("finanzamt b", partly);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->nr, "9143");
  EXPECT_TRUE(partly);
  ASSERT_NE(s->globals()->famt, nullptr);

  ke_xml_famt *t = s->globals()->famt;
  tev_xml2_el_list_free(t->f_list, ke_xml_famt_el_free);
  t->f_list = nullptr;
  tev_xml2_el_list_append(&t->f_list, office("9181", "München I"));
  tev_xml2_el_list_append(&t->f_list, office("9141", "Mühldorf"));
  tev_xml2_el_list_append(&t->f_list, office("91", "Neunzig"));
  const struct {
    const char *text;
    bool byNumber;
    const char *nr;  // null: none
    bool partly;
  } cases[] = {
      {"Mü", false, "9181", true},      {"mühldorf", false, "9141", false},
      {"Mx", false, nullptr, false},
      {"91", true, "91", false},        {"914", true, "9141", true},
      {"7", true, nullptr, false},
  };
  for (const auto &c : cases) {
    bool p = !c.partly;
    ke_xml_famt_el *e = c.byNumber ? s->lookupFamtNum(c.text, p) : s->lookupFamt(c.text, p);
    if (!c.nr) {
      EXPECT_EQ(e, nullptr) << c.text;
    } else {
      ASSERT_NE(e, nullptr) << c.text;
      EXPECT_STREQ(e->nr, c.nr) << c.text;
    }
    EXPECT_EQ(p, c.partly) << c.text;
  }
}

// Postal codes and banks in memory (the stand-in tables of the program
// directory have no postal code with several towns).
class Aids : public Lookup {
 protected:
  void SetUp() override {
    Lookup::SetUp();
    ke_xml_plz *plz = s->globals()->plz;
    ASSERT_NE(plz, nullptr);
    tev_xml2_el_list_free(plz->plz_list, ke_xml_plz_el_free);
    plz->plz_list = nullptr;
    for (auto [code, town] : {std::pair{"10115", "Berlin"}, {"54341", "Fell"},
                              {"54341", "Fastrau"}, {"54341", "Riol"}, {"80331", "München"}}) {
      auto *e = static_cast<ke_xml_plz_el *>(ke_xml_plz_el_new(nullptr, nullptr));
      ke_xml_set_text(&e->plz, code);
      ke_xml_set_text(&e->ort, town);
      tev_xml2_el_list_append(&plz->plz_list, e);
    }
  }
  QLineEdit code, town;
};

TEST_F(Aids, PostalCodeFillsTheTownOrOpensTheChooser) {
  const struct {
    const char *plz, *before, *after;
  } cases[] = {{"10115", "x", "Berlin"}, {"1011", "x", ""}, {"99999", "x", ""}};
  KeScriptedAnswers answers;
  for (const auto &c : cases) {
    code.setText(QString::fromLatin1(c.plz));
    town.setText(QString::fromLatin1(c.before));
    s->lookupPlz(nullptr, &code, &town);
    EXPECT_EQ(town.text(), QString::fromLatin1(c.after)) << c.plz;
  }
  EXPECT_TRUE(answers.shown().empty());

  // Several towns: the chooser "Ort auswählen" lists them, the second is taken.
  code.setText(QStringLiteral("54341"));
  QStringList offered;
  answers.run([&](QDialog *d) {
    auto *lv = d->findChild<QTreeWidget *>();
    for (int i = 0; i < lv->topLevelItemCount(); ++i) offered << lv->topLevelItem(i)->text(1);
    lv->setCurrentItem(lv->topLevelItem(1));
    for (QPushButton *b : d->findChildren<QPushButton *>())
      if (b->text() == QStringLiteral("&Übernehmen")) b->click();
    return d->result();
  });
  s->lookupPlz(nullptr, &code, &town);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].title, QStringLiteral("Ort auswählen"));
  EXPECT_EQ(offered, (QStringList{QStringLiteral("Fell"), QStringLiteral("Fastrau"),
                                  QStringLiteral("Riol")}));
  EXPECT_EQ(town.text(), QStringLiteral("Fastrau"));
  // Closed without choosing: the town is emptied.
  answers.answer(0);
  s->lookupPlz(nullptr, &code, &town);
  EXPECT_EQ(town.text(), QString());
  // Switched off by the configuration: no chooser, the town is emptied.
  ke_xml_set_text(&s->config()->fl_in_no_multi_plz, "1");
  town.setText(QStringLiteral("x"));
  s->lookupPlz(nullptr, &code, &town);
  EXPECT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(town.text(), QString());
}

// Whether python3-stdnum calls the IBAN valid (-1 when it is not installed).
int stdnum_valid(const std::string &iban) {
  // Debian's interpreter, where the python3-stdnum package installs the module.
  const char *python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  std::string cmd = std::string(python) + " -c \"import sys; from stdnum import iban; "
                    "print(1 if iban.is_valid(sys.argv[1]) else 0)\" '" + iban + "' 2>/dev/null";
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  int v = -1;
  if (fscanf(p, "%d", &v) != 1) v = -1;
  pclose(p);
  return v;
}

TEST_F(Aids, IbanAssistantOnlyForAValidGermanIbanOrNone) {
  const struct {
    const char *iban;
    bool valid;       // a valid IBAN (python3-stdnum says the same)
    bool opens;       // the assistant opens
    const char *box;  // start of the refusal
  } cases[] = {
      {"DE89370400440532013000", true, true, nullptr},
      {"", false, true, nullptr},
      {"DE89370400440532013001", false, false, "Ungültige IBAN 'DE89370400440532013001'."},
      {"DE8937040044053201300", false, false, "Ungültige IBAN 'DE8937040044053201300'."},
      {"AT611904300234573201", true, false, "IBAN 'AT611904300234573201'."},
      {"GB29NWBK60161331926819", true, false, "IBAN 'GB29NWBK60161331926819'."},
  };
  bool stdnum = stdnum_valid("DE89370400440532013000") == 1;
  QLineEdit iban, bic, bank, warning;
  std::string seenBlz, seenAccount;
  s->setIbanAssistant([&](const char *blz, const char *account,
                          tevqKesaState::ibanAssistant_result *r) {
    seenBlz = blz;
    seenAccount = account;
    r->iban = "DE02120300000000202051";
    r->bic = "BYLADEM1001";
    r->bank = "Testbank";
    r->warning = "geprüft";
    return true;
  });
  for (const auto &c : cases) {
    if (stdnum && *c.iban) EXPECT_EQ(stdnum_valid(c.iban), c.valid ? 1 : 0) << c.iban;
    KeScriptedAnswers answers;
    answers.answer(0);
    iban.setText(QString::fromLatin1(c.iban));
    bic.clear();
    seenBlz = "-";
    EXPECT_EQ(s->ibanWizard(nullptr, &iban, &bic, &bank, &warning), c.opens) << c.iban;
    if (c.box) {
      ASSERT_EQ(answers.shown().size(), 1u) << c.iban;
      const QString shown = answers.shown()[0].text;
      EXPECT_TRUE(shown.contains(QString::fromLatin1(c.box))) << shown.toStdString();
      // A foreign IBAN is not called invalid.
      EXPECT_EQ(shown.contains(QStringLiteral("Ungültige")), c.iban[0] == 'D');
      EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("gültigen deutschen")));
      EXPECT_EQ(iban.text(), QString::fromLatin1(c.iban));  // left as it was
      EXPECT_EQ(seenBlz, "-");
    } else {
      EXPECT_TRUE(answers.shown().empty()) << c.iban;
      EXPECT_EQ(iban.text(), QStringLiteral("DE02120300000000202051"));
      EXPECT_EQ(bic.text(), QStringLiteral("BYLADEM1001"));
      EXPECT_EQ(warning.text(), QStringLiteral("geprüft"));
      EXPECT_EQ(seenBlz, *c.iban ? "37040044" : "");
      EXPECT_EQ(seenAccount, *c.iban ? "0532013000" : "");
    }
  }
}

TEST_F(Aids, BankNameByCodeOrBic) {
  tev_xml2_cel_banken *banks = s->globals()->banken;
  ASSERT_NE(banks, nullptr);
  ASSERT_NE(banks->bank_list, nullptr);
  auto *first = static_cast<tev_xml2_cel_bank *>(banks->bank_list->v);
  QLineEdit code, name;
  // Without a company the aids work with BIC; an 8-character BIC finds "XXX".
  s->setCurrentFirma(nullptr);
  EXPECT_TRUE(s->isSepa());
  std::string bic = first->bic;
  ASSERT_EQ(bic.size(), 11u);
  if (bic.substr(8) == "XXX") {
    code.setText(QString::fromLatin1(bic.substr(0, 8).c_str()));
    s->lookupBankName(&code, &name);
    EXPECT_EQ(name.text(), QString::fromLatin1(first->bank));
  }
  code.setText(QString::fromLatin1(first->bic));
  name.clear();
  s->lookupBankName(&code, &name);
  EXPECT_EQ(name.text(), QString::fromLatin1(first->bank));
  code.setText(QStringLiteral("NOPE"));
  s->lookupBankName(&code, &name);
  EXPECT_EQ(name.text(), QString());
  // A company not converted: bank codes.
  auto *f = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  s->setCurrentFirma(f);
  EXPECT_FALSE(s->isSepa());
  code.setText(QString::fromLatin1(first->blz));
  s->lookupBankName(&code, &name);
  EXPECT_EQ(name.text(), QString::fromLatin1(first->bank));
  ke_xml_set_text(&f->fl_sepa, "on");
  EXPECT_TRUE(s->isSepa());
  code.clear();
  s->lookupBankName(&code, &name);
  EXPECT_EQ(name.text(), QString());
}

// The bank chooser of the employee and wizard pages opens on the bank of the
// account's bank code, not on the first of the many banks that share its
// BIC; a branch row taken (it has no BIC of its own) gives its code's BIC.
// The chooser is shown in a child process: a window shown in this one would
// leave the main-program tests that fork later hanging.
TEST_F(Aids, TheBankChooserOpensOnTheBankOfTheAccountsCode) {
  s->setCurrentFirma(nullptr);
  ASSERT_TRUE(s->isSepa());
  ASSERT_NE(s->globals()->banken, nullptr);
  GTEST_FLAG_SET(death_test_style, "fast");
  auto choose = [this](bool branch) {
    // As the program's start does: the bank directory serves the IBAN rules.
    dc2_banken_list_set(s->globals()->banken->bank_list);
    QWidget page;
    QLineEdit bic(&page), name(&page);
    bic.setText(QStringLiteral("COBADEFFXXX"));
    KeScriptedAnswers answers;
    std::string shownCode = "-";
    bool taken = false;
    answers.run([&](QDialog *d) {
      auto *b = qobject_cast<tevqKesaBanken *>(d);
      if (!b || !ke_show_window(d)) return 0;
      if (!QTest::qWaitFor([b] { return b->currentBank() != nullptr; }, 5000)) return 0;
      QTreeWidgetItem *row = b->list()->currentItem();
      if (row && row->isSelected()) shownCode = row->text(0).toStdString();
      if (branch) {
        QTreeWidgetItem *aimed = nullptr;
        for (int i = 0; i < b->list()->topLevelItemCount() && !aimed; ++i) {
          QTreeWidgetItem *it = b->list()->topLevelItem(i);
          if (it->text(0) == QStringLiteral("37040044") && it->text(1).isEmpty()) aimed = it;
        }
        if (!aimed || !ke_click_row(b->list(), b->list()->indexFromItem(aimed))) return 0;
      }
      taken = ke_click_shown(d, "Übernehmen");
      return d->result();
    });
    s->selectBank(&page, &bic, &name, "37040044");
    fprintf(stderr, "shown %s, taken %d, pending %d, BIC %s, bank %s\n", shownCode.c_str(), taken,
            int(answers.pending()), bic.text().toLatin1().constData(),
            name.text().left(11).toLatin1().constData());
    fflush(stderr);
    _exit(0);
  };
  const char *want = "shown 37040044, taken 1, pending 0, BIC COBADEFFXXX, bank Commerzbank\n";
  EXPECT_EXIT(choose(false), ::testing::ExitedWithCode(0), want);
  EXPECT_EXIT(choose(true), ::testing::ExitedWithCode(0), want);
}

}  // namespace

// A bank name longer than its field may show (the record pages' bank-name
// fields take 30 characters) is kept whole, and the field says it is cut.
TEST_F(Aids, LongBankNameIsKeptWholeAndMarkedCut) {
  QLineEdit code;
  tevQLineEdit name(nullptr, "bank", tevQLineEdit::Text);
  name.setMaxLength(30);
  s->setCurrentFirma(nullptr);
  code.setText(QStringLiteral("BYLADEM1001"));
  s->lookupBankName(&code, &name);
  EXPECT_EQ(name.valLatin1(), "Deutsche Kreditbank Berlin, Berlin");
  EXPECT_TRUE(name.keepsStoredValue());
}
