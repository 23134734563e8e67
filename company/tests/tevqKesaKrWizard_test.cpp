// The account-assignment wizard over the fake main window: proposals from a
// chart by the wage types' attributes, the written company file, reopening,
// cancelling, the question before existing accounts are replaced, refused
// account numbers and a failed save.

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "company_fixture.h"
#include "firma_files.h"
#include "ke_la_attr_bits.h"
#include "ke_scripted_answers.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tevqKesaDialog.h"
#include "tevqKesaFirma.h"
#include "tevqKesaKrWizard.h"

namespace fs = std::filesystem;

namespace {

struct KrChartRow {
  const char *la, *konto, *verb;
};

tev_xml2_cel_skr_konten *krTestChart(const char *name, std::initializer_list<KrChartRow> rows) {
  auto *c = static_cast<tev_xml2_cel_skr_konten *>(tev_xml2_cel_skr_konten_new(nullptr, nullptr));
  ke_xml_set_text(&c->name, name);
  for (const KrChartRow &r : rows) {
    auto *k = static_cast<tev_xml2_cel_konto *>(tev_xml2_cel_konto_new(nullptr, nullptr));
    ke_xml_set_text(&k->la, r.la);
    ke_xml_set_text(&k->konto, r.konto);
    ke_xml_set_text(&k->konto_verbindlichkeit, r.verb);
    tev_xml2_el_list_append(&c->konto_list, k);
  }
  return c;
}

class KrWizard : public KeCompanyTest {
 protected:
  KrWizard() {
    g.globals()->skr03 = krTestChart("SKR 03", {{"1000", "4120", "1740"}, {"100", "4110", "1741"}});
    g.globals()->skr04 = krTestChart("SKR 04", {{"1000", "6020", "3720"}});
    // Beside "100 Gehalt" and "200 Zulage" of the fixture: a net deduction,
    // a benefit in kind and an internal wage type.
    addLa("900", "Abzug Jobrad", LA_ATTR_NETTOABZUG);
    addLa("014", "Firmenwagen", LA_ATTR_STPFL | LA_ATTR_SVPFL | LA_ATTR_SACHBEZUG);
    addLa("500", "intern", LA_ATTR_INTERN);
    ke_xml_set_text(&kesa.currentFirma()->fkn, "100");
  }
  void addLa(const char *la, const char *name, uint64_t attr) {
    auto *e = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
    ke_xml_set_text(&e->la, la);
    ke_xml_set_text(&e->name, name);
    ke_xml_set_text(&e->attr_val, std::to_string(attr).c_str());
    tev_xml2_el_list_append(&kesa.currentFirma()->la_list, e);
  }
  static int rowOf(QTableWidget *t, const char *key) {
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, 0)->text() == QLatin1String(key)) return r;
    return -1;
  }
  static std::string cell(QTableWidget *t, const char *key, int col) {
    const int r = rowOf(t, key);
    return r < 0 ? "?" : t->item(r, col)->text().toStdString();
  }
  static const l_xml2_el_firma_la *laOf(const l_xml2_el_firma *f, const char *la) {
    for (const xml2_list *l = f->la_list; l; l = l->next)
      if (!strcmp(static_cast<l_xml2_el_firma_la *>(l->v)->la, la))
        return static_cast<l_xml2_el_firma_la *>(l->v);
    return nullptr;
  }
  static std::string text(const char *s) { return s ? s : "(none)"; }
};

TEST_F(KrWizard, ProposalsByChartRowAndAttributes) {
  auto *c = krTestChart(
      "x", {{"1000", "4120", "1740"}, {"1001", "4110", "1740"}, {"1500", "4130", "1745"}});
  struct Case {
    int la;
    uint64_t attr;
    int base;
    int kind;
    const char *konto, *verb;
  } cases[] = {
      {1500, 0, 0, tevqKesaKrWizard::GROSS, "4130", "1745"},    // the chart's own row
      {300, 0, 0, tevqKesaKrWizard::GROSS, "4120", "1740"},     // the standard wages account
      {301, 0, 1001, tevqKesaKrWizard::GROSS, "4110", "1740"},  // by its base wage type
      {900, LA_ATTR_NETTOABZUG, 0, tevqKesaKrWizard::NET_DEDUCTION, "", "1740"},
      {14, LA_ATTR_SACHBEZUG | LA_ATTR_STPFL, 0, tevqKesaKrWizard::BENEFIT_IN_KIND, "4120", ""},
      {500, LA_ATTR_INTERN, 0, tevqKesaKrWizard::UNCLEAR, "", ""},
      {501, LA_ATTR_NETTOABZUG | LA_ATTR_SACHBEZUG, 0, tevqKesaKrWizard::UNCLEAR, "", ""},
      {502, LA_ATTR_BRUTTOABZUG_BASIS, 0, tevqKesaKrWizard::UNCLEAR, "", ""},
  };
  for (const Case &k : cases) {
    const tevqKesaKrWizard::Proposal p =
        tevqKesaKrWizard::propose(c, k.la, static_cast<long long>(k.attr), k.base);
    EXPECT_EQ(p.kind, k.kind) << k.la;
    EXPECT_EQ(p.konto, k.konto) << k.la;
    EXPECT_EQ(p.kontoVerb, k.verb) << k.la;
  }
  // Without a chart nothing is proposed.
  EXPECT_TRUE(tevqKesaKrWizard::propose(nullptr, 15, 0, 0).konto.empty());
  tev_xml2_cel_skr_konten_free(c);
}

TEST_F(KrWizard, AssignsStoresAndShowsThemOnReopening) {
  const std::string before = bytes(firmaPath());
  {
    tevqKesaKrWizard w(&kesa);
    ASSERT_TRUE(w.isOk()) << errorText();
    // No accounts yet: the chart's proposals are asked for at once.
    EXPECT_TRUE(w.proposeBox()->isChecked());
    EXPECT_EQ(w.chart(), 3);
    w.setChart(4);
    clickShown(&w, w.nextButton());
    ASSERT_EQ(w.currentPage(), static_cast<QWidget *>(w.laPage())) << errorText();
    QTableWidget *t = w.laTable();
    EXPECT_EQ(cell(t, "100", 3), "6020");  // gross pay: the standard wages account
    EXPECT_EQ(cell(t, "100", 4), "3720");
    EXPECT_EQ(cell(t, "900", 3), "");  // net deduction: a liability only
    EXPECT_EQ(cell(t, "900", 4), "3720");
    EXPECT_EQ(cell(t, "014", 3), "6020");  // benefit in kind: no liability
    EXPECT_EQ(cell(t, "014", 4), "");
    EXPECT_EQ(cell(t, "500", 3), "");  // left for the user
    // The user assigns the internal one and keeps the rest.
    t->item(rowOf(t, "500"), 3)->setText(QStringLiteral("6999"));
    clickShown(&w, w.nextButton());
    ASSERT_EQ(w.currentPage(), static_cast<QWidget *>(w.agPage()));
    QTableWidget *ag = w.agTable();
    ASSERT_EQ(ag->rowCount(), 2);
    ag->item(rowOf(ag, "1"), 3)->setText(QStringLiteral("6110"));
    ag->item(rowOf(ag, "1"), 4)->setText(QStringLiteral("3740"));
    clickShown(&w, w.nextButton());
    ASSERT_EQ(w.currentPage(), static_cast<QWidget *>(w.summaryPage()));
    // Five wage types and one insurer carry an account.
    EXPECT_EQ(w.summaryTable()->rowCount(), 6);
    EXPECT_EQ(w.finishButton()->text(), QStringLiteral("&Fertigstellen"));
    clickShown(&w, w.finishButton());
    EXPECT_EQ(w.result(), QDialog::Accepted) << errorText();
  }
  EXPECT_NE(bytes(firmaPath()), before);
  ke_xml_firma *d = stored();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(text(d->firma->skr), "SKR04");
  EXPECT_EQ(text(laOf(d->firma, "100")->konto), "6020");
  EXPECT_EQ(text(laOf(d->firma, "100")->konto_verb), "3720");
  EXPECT_EQ(text(laOf(d->firma, "900")->konto), "(none)");
  EXPECT_EQ(text(laOf(d->firma, "900")->konto_verb), "3720");
  EXPECT_EQ(text(laOf(d->firma, "500")->konto), "6999");
  auto *kk = static_cast<l_xml2_el_firma_kk *>(d->firma->kk_list->v);
  EXPECT_EQ(text(kk->agkonto), "6110");
  EXPECT_EQ(text(kk->bb_konto), "3740");
  // What the wizard does not touch stays: the other fields of the record.
  EXPECT_EQ(text(laOf(d->firma, "100")->fl_auto_fix), "on");
  EXPECT_EQ(text(d->firma->text_st), "Monatlicher Text");
  ke_xml_firma_free(d);
  // The main window's record is the one written.
  EXPECT_EQ(text(kesa.currentFirma()->skr), "SKR04");

  // Reopened: the stored chart and accounts, no fresh proposals unless asked.
  tevqKesaKrWizard again(&kesa);
  EXPECT_EQ(again.chart(), 4);
  EXPECT_FALSE(again.proposeBox()->isChecked());
  clickShown(&again, again.nextButton());
  EXPECT_EQ(cell(again.laTable(), "500", 3), "6999");
  EXPECT_EQ(cell(again.agTable(), "1", 4), "3740");
}

TEST_F(KrWizard, AnOpenCompanyWindowKeepsTheNewAccounts) {
  tevqKesaFirma window(nullptr, &kesa);
  kesa.setFirmaWindow(&window);
  {
    tevqKesaKrWizard w(&kesa);
    for (int i = 0; i < 3; ++i) clickShown(&w, w.nextButton());
    clickShown(&w, w.finishButton());
    ASSERT_EQ(w.result(), QDialog::Accepted) << errorText();
  }
  // The window shows the record as stored: its next save does not bring the
  // old accounts back.
  ASSERT_EQ(window.save(true, nullptr), 0) << errorText();
  kesa.setFirmaWindow(nullptr);
  ke_xml_firma *d = stored();
  EXPECT_EQ(text(laOf(d->firma, "100")->konto), "4110");
  EXPECT_EQ(text(d->firma->skr), "SKR03");
  ke_xml_firma_free(d);
}

TEST_F(KrWizard, CancelOnAnyPageChangesNothing) {
  const std::string before = bytes(firmaPath());
  for (int pages = 0; pages < 4; ++pages) {
    tevqKesaKrWizard w(&kesa);
    for (int i = 0; i < pages; ++i) clickShown(&w, w.nextButton());
    if (pages == 1) w.laTable()->item(0, 3)->setText(QStringLiteral("1234"));
    clickShown(&w, w.cancelButton());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(bytes(firmaPath()), before) << pages;
    EXPECT_EQ(text(laOf(kesa.currentFirma(), "100")->konto), "(none)") << pages;
    EXPECT_EQ(text(kesa.currentFirma()->skr), "(none)") << pages;
  }
}

TEST_F(KrWizard, FreshProposalsOverExistingAccountsAreAskedFor) {
  auto *la = const_cast<l_xml2_el_firma_la *>(laOf(kesa.currentFirma(), "200"));
  ASSERT_NE(la, nullptr);
  ke_xml_set_text(&la->konto, "4711");
  tevqKesaKrWizard w(&kesa);
  EXPECT_FALSE(w.proposeBox()->isChecked());
  w.proposeBox()->setChecked(true);
  // "Nein": the accounts stay and the chart page stays.
  kesa.setAskAnswer(10);
  clickShown(&w, w.nextButton());
  EXPECT_EQ(w.currentPage(), static_cast<QWidget *>(w.chartPage()));
  kesa.setAskAnswer(11);
  clickShown(&w, w.nextButton());
  ASSERT_EQ(w.currentPage(), static_cast<QWidget *>(w.laPage()));
  EXPECT_EQ(cell(w.laTable(), "200", 3), "4110");
}

TEST_F(KrWizard, RefusesAnAccountThatIsNoNumber) {
  KeScriptedAnswers answers;
  tevqKesaKrWizard w(&kesa);
  clickShown(&w, w.nextButton());
  w.laTable()->item(0, 4)->setText(QStringLiteral("17a"));
  answers.answer(0);
  clickShown(&w, w.nextButton());
  EXPECT_EQ(w.currentPage(), static_cast<QWidget *>(w.laPage()));
  ASSERT_FALSE(answers.shown().empty());
  EXPECT_NE(answers.shown().back().text.indexOf(QStringLiteral("17a")), -1);
}

TEST_F(KrWizard, AFailedSaveLeavesFileAndRecord) {
  const std::string before = bytes(firmaPath());
  tevqKesaKrWizard w(&kesa);
  for (int i = 0; i < 3; ++i) clickShown(&w, w.nextButton());
  ASSERT_EQ(w.currentPage(), static_cast<QWidget *>(w.summaryPage()));
  // The period folder is gone: the company file cannot be written.
  const std::string dir = kesa.spool()->dirName(kFkn, kYear, kMo);
  const std::string moved = dir + ".away";
  fs::rename(dir, moved);
  clickShown(&w, w.finishButton());
  fs::rename(moved, dir);
  EXPECT_NE(w.result(), QDialog::Accepted);
  EXPECT_NE(errorText().find("save() fails"), std::string::npos) << errorText();
  EXPECT_EQ(bytes(firmaPath()), before);
  EXPECT_EQ(text(laOf(kesa.currentFirma(), "100")->konto), "(none)");
}

// Another program (a child process) changes the company while the wizard
// is open: "Fertigstellen" writes nothing over its version and says who
// changed it when, in the conflict box rather than the internal-error box;
// the wizard stays open and the main window's record is as it was.
TEST_F(KrWizard, AnotherProgramsChangeStaysAndIsTold) {
  tevqKesaKrWizard w(&kesa);
  for (int i = 0; i < 3; ++i) clickShown(&w, w.nextButton());
  ASSERT_EQ(w.currentPage(), static_cast<QWidget *>(w.summaryPage()));
  const pid_t pid = fork();
  if (pid == 0) {
    tev_file_stamp stamp;
    ke_xml_firma *d = parseFirmaStamped(firmaPath().c_str(), kFkn, &stamp, st);
    if (!d || !d->firma) _exit(2);
    ke_xml_set_text(&d->firma->firma, "Andere GmbH");
    _exit(saveFirmaXMLChecked(d->firma, firmaPath().c_str(), kFkn, &stamp, st));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string theirs = bytes(firmaPath());

  KeScriptedAnswers answers;
  clickShown(&w, w.finishButton());
  EXPECT_NE(w.result(), QDialog::Accepted);
  ASSERT_EQ(answers.shown().size(), 1u);
  const QString box = answers.shown()[0].text;
  EXPECT_TRUE(box.contains(QStringLiteral("Die Kontenzuordnung wurde nicht gespeichert")) &&
              box.contains(QStringLiteral("in einem anderen Programm geändert, von Benutzer \"")))
      << box.toStdString();
  EXPECT_FALSE(box.contains(QStringLiteral("interner fehler"))) << box.toStdString();
  EXPECT_EQ(bytes(firmaPath()), theirs);
  EXPECT_EQ(text(laOf(kesa.currentFirma(), "100")->konto), "(none)");
  EXPECT_EQ(text(kesa.currentFirma()->firma), "Muster GmbH");
}

}  // namespace
