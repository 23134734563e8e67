// The general master-data page: postal codes, the new-employee wizard's
// number rules, the IBAN rule against python3-stdnum, the bank record, the
// birth date from the insurance number, the postal-code request of the tax
// page, and the read-only state of a deleted employee.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include <utility>

#include <QLineEdit>

#include "globals.h"
#include "globals_company.h"
#include "ke_by_hand.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "personal_files.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tevqKesaPersCommon.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersSteuer.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"

namespace {

// An employee main file row over a fresh record (freed with the row).
struct CommonRow {
  pers_userdata pu;
  // The number is kept twice, as the integer in the row and as text in the record, and both must
  // name employee 1. A bank record that a test hangs on pu.p belongs to the record from then on.
  explicit CommonRow(int type = SPOOL_FT_PERSONAL) {
    pu.pnr = 1;
    pu.type = type;
    pu.month = 1;
    pu.year = 2025;
    pu.p = personalNewDefault(false, 2025, true);
    ke_xml_set_text(&pu.p->pnr, "1");
    ke_xml_set_text(&pu.p->name, "Albers");
    ke_xml_set_text(&pu.p->vname, "Anna");
  }
  ~CommonRow() { l_xml2_el_personal_free(pu.p); }
};

// Pages and wizards are locals of the test bodies, so they are gone before the members they point
// to. Among the members, globals stands before kesa because kesa is given a pointer into it, and
// members are destroyed in reverse order.
class PersCommon : public ::testing::Test {
 protected:
  // Company number 100 has to match the one given to the company member below. Tests that need
  // another period call setCurrent again before they build their page.
  PersCommon() {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 3);
    kesa.setGlobals(globals.globals());
  }
  // The master-data variant, outside a sub tab.
  std::unique_ptr<tevqKesaPersCommon> page() {
    // The page can also be built on a tevqKesaPersNew, so the cast says which kind of container is
    // absent; a bare nullptr carries no type.
    return std::make_unique<tevqKesaPersCommon>(static_cast<tevqKesaPersTab2Sub *>(nullptr),
                                                &kesa, false);
  }
  // EXPECT is used because ASSERT returns without a value and would not compile here. A wrong key
  // therefore yields null after the key has been logged, and a caller that uses the result
  // directly will crash.
  static QLineEdit *edit(const tevqKesaPersCommon &p, const char *key) {
    auto *le = qobject_cast<QLineEdit *>(p.widget(key));
    EXPECT_NE(le, nullptr) << key;
    return le;
  }
  // The flag is stored in the company record, which is then handed to kesa again. The tests call
  // this before page(), so that the page is built with the setting in force.
  void sepa(bool on) {
    ke_xml_set_text(&company.firma()->fl_sepa, on ? "on" : "off");
    kesa.setCurrentFirma(company.firma());
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeFixtureStack st;
  KeScriptedAnswers answers;
};

// Whether python3-stdnum calls each IBAN valid (1, 0), in one run; empty
// when the module is not there.
std::vector<int> commonStdnumIbans(const std::vector<std::string> &ibans) {
  // If the system interpreter cannot be executed, the shell looks for python3 on the PATH. The two
  // may have different modules installed.
  const char *python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  std::string cmd = std::string(python) +
                    " -c \"import sys; from stdnum import iban; "
                    "[print(1 if iban.is_valid(a) else 0) for a in sys.argv[1:]]\"";
  // Each IBAN becomes one quoted shell word, so sys.argv[1:] has the order of the list and the
  // printed results can be matched by index.
  for (const std::string &i : ibans) cmd += " '" + i + "'";
  cmd += " 2>/dev/null";
  std::vector<int> out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return out;
  int v = 0;
  while (fscanf(p, "%d", &v) == 1) out.push_back(v);
  pclose(p);
  // A partial answer would assign results to the wrong IBANs. With eight IBANs and no module,
  // nothing is read, 0 differs from 8, and the caller sees the same empty result as when popen
  // fails.
  if (out.size() != ibans.size()) out.clear();
  return out;
}

// The width depends on the country: five digits for an empty code, D, d and F ("99" becomes
// "00099"), four for A ("123" becomes "0123"). "12a" is not a number and stays as typed without a
// lookup, and an empty field is not filled with zeros.
TEST_F(PersCommon, PostalCodeIsPaddedByCountryAndLookedUpOnlyForGermany) {
  const struct {
    const char *lkz, *plz, *want;
    bool lookedUp;
  } cases[] = {
      {"", "1234", "01234", true},   {"D", "1234", "01234", true},
      {"d", "99", "00099", true},    {"CH", "1234", "1234", false},
      {"A", "123", "0123", false},   {"F", "1234", "01234", false},
      {"NL", "1234", "1234", false}, {"", "12a", "12a", false},
      {"", "", "", false},
  };
  auto p = page();
  for (const auto &c : cases) {
    edit(*p, ":le_lkz")->setText(QString::fromLatin1(c.lkz));
    edit(*p, ":le_plz")->setText(QString::fromLatin1(c.plz));
    // The counter in kesa runs on over all cases, so the difference is what belongs to this one.
    const int before = kesa.plzLookups;
    // setText does not emit editingFinished, so the slot is called by hand once both fields are
    // set.
    p->on_plz();
    EXPECT_EQ(edit(*p, ":le_plz")->text().toStdString(), c.want) << c.lkz << "/" << c.plz;
    EXPECT_EQ(kesa.plzLookups - before, c.lookedUp ? 1 : 0) << c.lkz << "/" << c.plz;
  }
}

TEST_F(PersCommon, WizardNumberRules) {
  // Employee 1 is taken (and deleted) in 01/2007 and in 03/2008; the
  // company has 12/2007 before 01/2008.
  l_xml2_el_personal *taken = company.addEmployee(1, "Albers", "Anna");
  // A deleted employee still occupies the number; the first case expects the refusal to mention
  // the deletion.
  ke_xml_set_text(&taken->is_del, "1");
  company.addEmployee(3, "<i>Weg</i> & Söhne", "Wera");  // markup characters in the name
  for (auto [y, m] : {std::pair{2007, 1}, std::pair{2007, 12}, std::pair{2008, 1}})
    ASSERT_EQ(company.writePeriod(*kesa.spool(), y, m, st), 0) << st.text();
  ASSERT_EQ(kesa.spool()->sync(), 0);
  // The pairs around the limit show that both number and period count: 10000 is refused in 01/2007
  // but passes in 01/2008, while 9999 passes in 2007 already. A refusal may hold several parts
  // separated by a newline, each of which must occur in the message; the markup characters of
  // employee 3 are expected there unescaped.
  const struct {
    int year, mo;
    const char *pnr, *edat;
    const char *refusal;  // start of the message, null: passes
  } cases[] = {
      {2007, 1, "1", "01.01.2007", "Personalnummer ist bereits vergeben!\n(Albers, Anna - gelöscht)"},
      {2007, 1, "3", "01.01.2007", "Personalnummer ist bereits vergeben!\n(<i>Weg</i> & Söhne, Wera)"},
      {2007, 1, "10000", "01.01.2007", "6-stellige Personalnummern sind erst ab"},
      {2007, 1, "9999", "01.01.2007", nullptr},
      {2008, 1, "10000", "01.01.2008", nullptr},
      // The company has no period before 01/2007: an entry in 2006 passes.
      {2007, 1, "2", "01.12.2006", nullptr},
      // 01/2008 follows 12/2007: an entry before the period is refused.
      {2008, 1, "2", "01.12.2007", "Ein Eingabedatum vor dem Abrechnungszeitraum"},
      {2008, 1, "2", "15.01.2008", nullptr},
  };
  tevqKesaPersNew wizard(&kesa, 1, nullptr);
  for (const auto &c : cases) {
    kesa.setCurrent(100, c.year, c.mo);
    // The page is built after the period is set and destroyed at the end of the round. Its
    // connections to the shared wizard go with it, so the next validatePage does not reach an old
    // page.
    tevqKesaPersCommon p(&wizard, &kesa);
    edit(p, ":le_pnr")->setText(QString::fromLatin1(c.pnr));
    // The remaining fields get acceptable values, so that a refusal can come from nothing but the
    // number or the entry date.
    edit(p, ":le_name")->setText(QStringLiteral("Neu"));
    edit(p, ":le_vname")->setText(QStringLiteral("Nina"));
    edit(p, ":le_gdat")->setText(QStringLiteral("15.06.1980"));
    edit(p, ":le_edat")->setText(QString::fromLatin1(c.edat));
    KeScriptedAnswers shown;
    // The page reports through this reference while the signal is being emitted, and the value is
    // read straight afterwards. That needs a direct connection.
    bool fail = false;
    // This page only: the wizard's own pages are still empty.
    emit wizard.validatePage(&p, fail);
    EXPECT_EQ(fail, c.refusal != nullptr) << c.year << " " << c.pnr << " " << c.edat;
    if (c.refusal) {
      // This has to be an ASSERT, since the loop below reads element 0.
      ASSERT_EQ(shown.shown().size(), 1u) << c.pnr;
      for (const QString &part : QString::fromLatin1(c.refusal).split(QLatin1Char('\n')))
        EXPECT_TRUE(shown.shown()[0].text.contains(part)) << shown.shown()[0].text.toStdString();
    } else {
      EXPECT_TRUE(shown.shown().empty()) << c.pnr;
    }
  }
}

TEST_F(PersCommon, IbanIsRefusedExactlyWhenStdnumRejectsItAndTheCompanyUsesSepa) {
  // Valid numbers stand beside near misses: a last digit raised or lowered by one, a German IBAN
  // one character short, and a bare prefix.
  const std::vector<std::string> ibans = {
      "DE89370400440532013000", "DE89370400440532013001", "DE8937040044053201300",
      "AT611904300234573201",   "GB29NWBK60161331926819", "GB29NWBK60161331926818",
      "NL91ABNA0417164300",     "XX00"};
  const std::vector<int> stdnum = commonStdnumIbans(ibans);
  if (stdnum.empty()) GTEST_SKIP() << "python3-stdnum is not installed";
  for (bool useSepa : {true, false}) {
    sepa(useSepa);
    auto p = page();
    // All other fields are filled acceptably, which leaves the IBAN as the one possible reason for
    // a refusal.
    edit(*p, ":le_pnr")->setText(QStringLiteral("1"));
    edit(*p, ":le_name")->setText(QStringLiteral("Albers"));
    edit(*p, ":le_vname")->setText(QStringLiteral("Anna"));
    edit(*p, ":le_gdat")->setText(QStringLiteral("15.06.1980"));
    edit(*p, ":le_edat")->setText(QStringLiteral("01.01.2020"));
    edit(*p, ":le_str")->setText(QStringLiteral("Musterweg 1"));
    edit(*p, ":le_plz")->setText(QStringLiteral("80331"));
    edit(*p, ":le_ort")->setText(QStringLiteral("München"));
    for (size_t i = 0; i <= ibans.size(); ++i) {
      // The last round: an empty field passes.
      const std::string iban = i < ibans.size() ? ibans[i] : std::string();
      const bool valid = i < ibans.size() ? stdnum[i] == 1 : true;
      edit(*p, ":le_ausz_iban")->setText(QString::fromStdString(iban));
      KeScriptedAnswers shown;
      bool fail = false;
      p->onValidate(fail);
      // Without SEPA even "XX00" has to pass, because the company does not use the field.
      EXPECT_EQ(fail, useSepa && !valid) << iban << (useSepa ? " SEPA" : "");
      if (fail) {
        ASSERT_EQ(shown.shown().size(), 1u);
        EXPECT_EQ(shown.shown()[0].text, QStringLiteral("Die angegebene IBAN ist ungültig."));
      }
    }
  }
}

TEST_F(PersCommon, AnEmptyBankRecordIsRemovedAndAFilledOneKept) {
  sepa(false);
  auto p = page();
  CommonRow row;
  // The record exists but holds just an empty purpose text. It must count as empty although its
  // pointer is set.
  row.pu.p->ausz_bank =
      static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  ke_xml_set_text(&row.pu.p->ausz_bank->vzweck, "");
  bool fail = false;
  p->syncXML2Widgets(&row.pu, fail);
  p->syncWidgets2XML(&row.pu, fail);
  ASSERT_FALSE(fail);
  EXPECT_EQ(row.pu.p->ausz_bank, nullptr);

  // The write-back has just cleared the pointer, so this second one has to create a record before
  // it can store the bank code.
  edit(*p, ":le_ausz_blz")->setText(QStringLiteral("37040044"));
  p->syncWidgets2XML(&row.pu, fail);
  ASSERT_NE(row.pu.p->ausz_bank, nullptr);
  EXPECT_STREQ(row.pu.p->ausz_bank->blz, "37040044");
  // The hidden IBAN keeps its value through fill and write-back.
  ke_xml_set_text(&row.pu.p->ausz_bank->iban, "DE89370400440532013000");
  p->syncXML2Widgets(&row.pu, fail);
  p->syncWidgets2XML(&row.pu, fail);
  EXPECT_STREQ(row.pu.p->ausz_bank->iban, "DE89370400440532013000");
}

// Characters three to eight are read as day, month and two-digit year: "12150680A123" gives 15,
// 06, 80 and so 15.06.1980, while year 10 becomes 2010. Eleven or thirteen characters give
// nothing, and a date already entered wins.
TEST_F(PersCommon, InsuranceNumberFillsAnEmptyBirthDateFromTwelveCharactersOnly) {
  const struct {
    const char *svnr, *gdat, *want;
  } cases[] = {
      {"12150680A123", "", "15.06.1980"},
      {"12010110A123", "", "01.01.2010"},
      {"12150680A12", "", ""},
      {"12150680A1234", "", ""},
      {"12150680A123", "01.02.1970", "01.02.1970"},
      {"12991380A123", "", ""},  // no such date
  };
  tevqKesaPersNew wizard(&kesa, 1, nullptr);
  tevqKesaPersCommon p(&wizard, &kesa);
  QLineEdit svnr;
  for (const auto &c : cases) {
    // The page is shared by all cases, so the date is set anew each time; a date left from the
    // case before would block the filling.
    edit(p, ":le_gdat")->setText(QString::fromLatin1(c.gdat));
    svnr.setText(QString::fromLatin1(c.svnr));
    kesa.emitModInfo(TEVQ_KESA_MOD_INFO_SVNR, &wizard, &svnr);
    EXPECT_EQ(edit(p, ":le_gdat")->text().toStdString(), c.want) << c.svnr;
  }
  // A notice of another container is not taken.
  edit(p, ":le_gdat")->clear();
  // This number filled the date in the first case and the field is empty again, so the foreign
  // container is the one reason left for it to stay empty.
  svnr.setText(QStringLiteral("12150680A123"));
  QWidget other;
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_SVNR, &other, &svnr);
  EXPECT_TRUE(edit(p, ":le_gdat")->text().isEmpty());
}

TEST_F(PersCommon, PostalCodeRequestIsAnsweredOnlyByTheGeneralPageOfTheTaxPagesContainer) {
  kesa.setCurrent(100, 2012, 3);
  ke_xml_plz *table = static_cast<ke_xml_plz *>(ke_xml_plz_new(nullptr, nullptr));
  // Two places share 01234, so the postal code alone cannot decide; the town must lead to 14612001
  // and not 14612000.
  for (auto [plz, ort, ags] : {std::tuple{"01234", "Nebenort", "14612000"},
                               std::tuple{"01234", "Musterstadt", "14612001"},
                               std::tuple{"99999", "Anderswo", "16051000"}}) {
    auto *e = static_cast<ke_xml_plz_el *>(ke_xml_plz_el_new(nullptr, nullptr));
    // The strings are heap copies, not literals, because the whole table is handed to
    // ke_xml_plz_free at the end.
    e->plz = tev_strdup(plz);
    e->ort = tev_strdup(ort);
    e->ags = tev_strdup(ags);
    tev_xml2_el_list_append(&table->plz_list, e);
  }
  ke_xml_plz *saved = globals.globals()->plz;
  globals.globals()->plz = table;

  // Another employee's window answers first, with other data.
  tevqKesaPersNew otherWizard(&kesa, 1, nullptr);
  // Being built first, this page is the first to hear the request. If it answered, the tax page
  // would search with 99999.
  tevqKesaPersCommon other(&otherWizard, &kesa);
  edit(other, ":le_plz")->setText(QStringLiteral("99999"));
  edit(other, ":le_ort")->setText(QStringLiteral("Anderswo"));

  tevqKesaPersNew wizard(&kesa, 1, nullptr);
  tevqKesaPersCommon common(&wizard, &kesa);
  tevqKesaPersSteuer steuer(&wizard, &kesa);
  ASSERT_TRUE(steuer.hasTaxCard());
  auto *gemeinde = qobject_cast<QLineEdit *>(steuer.widget(":le_gemeinde"));
  auto *ags = qobject_cast<QLineEdit *>(steuer.widget(":le_ags"));
  ASSERT_TRUE(gemeinde && ags);

  // Without a postal code on the general page of its own window: no key.
  gemeinde->setText(QStringLiteral("Musterstadt"));
  steuer.on_gemeinde();
  EXPECT_TRUE(ags->text().isEmpty());

  edit(common, ":le_plz")->setText(QStringLiteral("01234"));
  // The lower-case spelling is deliberate input: the town must match "Musterstadt" regardless of
  // case.
  edit(common, ":le_ort")->setText(QStringLiteral("musterstadt"));
  steuer.on_gemeinde();
  EXPECT_EQ(ags->text(), QStringLiteral("14612001"));
  // A key that is there stays; an empty municipality clears it.
  ags->setText(QStringLiteral("1"));
  steuer.on_gemeinde();
  EXPECT_EQ(ags->text(), QStringLiteral("1"));
  gemeinde->clear();
  steuer.on_gemeinde();
  EXPECT_TRUE(ags->text().isEmpty());

  // A pair that is already filled is not overwritten.
  char *pair[2] = {tev_strdup("x"), nullptr};
  // The request is sent directly here with one half filled. The page must leave the pair entirely
  // alone, including the null second slot.
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_PLZ_ORT, &wizard, pair);
  EXPECT_STREQ(pair[0], "x");
  EXPECT_EQ(pair[1], nullptr);
  tev_free(pair[0]);

  // The globals get their own table back before this one is freed, so that they do not point to
  // released memory.
  globals.globals()->plz = saved;
  ke_xml_plz_free(table);
}

TEST_F(PersCommon, DeletedEmployeeIsShownReadOnlyAndRecalculationFilesWithoutInput) {
  // One page takes all three rows in turn, so the read-only state set by the deleted employee has
  // to be lifted again by the third row.
  auto p = page();
  for (auto [type, del, enabled] : {std::tuple{SPOOL_FT_PERSONAL, false, true},
                                    std::tuple{SPOOL_FT_PERSONAL, true, false},
                                    std::tuple{SPOOL_FT_PERSONAL_NEU, false, false}}) {
    CommonRow row(type);
    if (del) ke_xml_set_text(&row.pu.p->is_del, "1");
    bool fail = false;
    p->syncXML2Widgets(&row.pu, fail);
    ASSERT_FALSE(fail);
    // readOnly() follows the deletion mark alone. The third row has its fields locked by the file
    // type and still reports false.
    EXPECT_EQ(p->readOnly(), del);
    EXPECT_EQ(ke_can_change(edit(*p, ":le_name")), enabled) << type << del;
    EXPECT_EQ(ke_can_change(edit(*p, ":le_ausz_konto")), enabled) << type << del;
    // The dates change only through the date wizard.
    EXPECT_FALSE(ke_can_change(edit(*p, ":le_edat")));
    EXPECT_EQ(edit(*p, ":le_name")->text(), QStringLiteral("Albers"));
    EXPECT_EQ(p->holdsHignList(), type == SPOOL_FT_PERSONAL);
  }
}

// "Bank suchen" beside the BIC (or bank-code) field hands the chooser the
// account's bank code, from the bank-code field or the IBAN typed as it is
// printed: a BIC names many bank codes, the chooser opens on the code's bank.
TEST_F(PersCommon, TheBankSearchIsGivenTheAccountsBankCode) {
  for (bool useSepa : {true, false}) {
    SCOPED_TRACE(useSepa ? "SEPA" : "bank codes");
    sepa(useSepa);
    auto p = page();
    ASSERT_TRUE(ke_show_window(p.get()));
    // kesa outlives both rounds. Without the reset, the bank code from the first round could
    // satisfy the check in the second.
    kesa.selectBankCalls = 0;
    kesa.selectBankCode.clear();
    if (useSepa) {
      // With the spaces removed, the eight characters after "DE89" are the bank code: 3704 0044
      // becomes 37040044. The BIC is filled as well, yet the chooser must receive the code.
      ke_type_into(edit(*p, ":le_ausz_iban"), QStringLiteral("DE89 3704 0044 0532 0130 00"));
      ke_type_into(edit(*p, ":le_ausz_bic"), QStringLiteral("COBADEFFXXX"));
    } else {
      ke_type_into(edit(*p, ":le_ausz_blz"), QStringLiteral("37040044"));
    }
    auto *search = qobject_cast<QAbstractButton *>(p->widget(":pb_ausz_bank_search"));
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(ke_click_button(search));
    EXPECT_EQ(kesa.selectBankCalls, 1);
    EXPECT_EQ(kesa.selectBankCode, "37040044");
  }
}

}  // namespace
