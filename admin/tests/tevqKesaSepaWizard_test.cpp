// The SEPA conversion over a period folder written with the program's own
// writers, the bank directory read from the Bundesbank file; every IBAN it
// stores is checked by python-stdnum, the printout read back by pdftotext.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "common_xml.h"
#include "dc2_iban.h"
#include "dc2_iban_banks.h"
#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "ke_fixture_company.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSepaWizard.h"
#include "tevqKesaSepaWizardDo.h"
#include "tevqKesaSepaWizardSelect.h"
#include "tevq_err.h"

namespace {

// Company number handed to the fake main window, the writer and the parser alike; writeFirma
// stores it in six digits as "004711".
constexpr int kSepaFkn = 4711;

// Null stays null and does not become an empty text: the tests for a missing bank code or account
// depend on the field being absent.
tev_xml2_cel_bank *sepa_bank(const char *blz, const char *konto) {
  auto *b = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  b->blz = blz ? tev_strdup(blz) : nullptr;
  b->konto = konto ? tev_strdup(konto) : nullptr;
  return b;
}

// Works on the link itself, so an empty list needs no special case. The node comes zeroed from
// tev_calloc, which ends the list behind it.
void sepa_append(xml2_list **head, void *v) {
  auto *n = static_cast<xml2_list *>(tev_calloc(1, sizeof(xml2_list)));
  n->v = v;
  while (*head) head = &(*head)->next;
  *head = n;
}

// Reads in binary mode, so comparisons are byte for byte. A file that cannot be opened yields an
// empty string.
std::string sepa_read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// True for exit status 0 alone; a python3 that fails to start or lacks stdnum also makes the IBAN
// count as invalid.
bool sepa_stdnum_valid(const std::string &iban) {
  std::string cmd = "/usr/bin/python3 -c \"import sys; from stdnum import iban; "
                    "sys.exit(0 if iban.is_valid('" + iban + "') else 1)\"";
  return std::system(cmd.c_str()) == 0;
}

struct SepaEmployee {
  int pnr;
  const char *name, *vname;
  const char *blz, *konto;  // payout account
  // Left out in most rows; when true, writePersonal sets is_del to "1", otherwise that field stays
  // absent.
  bool deleted = false;
};

// Each test writes company and employee records into dir_, lets the wizard convert them and reads
// the files back. The helpers use the program's own XML functions, so what is checked is what a
// later program start would read.
class SepaWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    kesa_.setGlobals(globals_.globals());
    const char *path = dc2_banks_bundesbank_path();
    // A skip in SetUp leaves out the test body but not TearDown, which then runs with list_ and
    // rows_ still null.
    if (!path || !*path) GTEST_SKIP() << "no Bundesbank file installed";
    KeFixtureStack st;
    ASSERT_EQ(dc2_banks_load_bundesbank(path, &rows_, st), 0);
    list_ = dc2_banks_directory(rows_);
    dc2_banken_list_set(list_);
    kesa_.setCurrent(kSepaFkn, 2014, 1);
    dir_ = kesa_.currentZrDir();
    // The folder has to exist first, since an ofstream creates files but no directories.
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(dir_.c_str())));
    // Files of the period the conversion never opens.
    for (const char *f : {"0000010000pl.xml", "info.xml", "notes.xml"}) {
      // The text is no XML, so a pass that took one of these for a record could not parse it. It
      // includes the file's name, so the three contents differ.
      std::ofstream(dir_ + "/" + f) << "not a record " << f;
    }
  }
  void TearDown() override {
    // First the directory lets go of the list, then the list is freed, and last the rows it was
    // built from.
    dc2_banken_list_set(nullptr);
    tev_xml2_el_list_free(list_, tev_xml2_cel_bank_free);
    dc2_banks_free(rows_);
  }
  // Company with its own bank, the tax office's and one health insurer's.
  void writeFirma(const char *kkBlz, const char *kkKonto, const char *kkName = "AOK") {
    auto *doc = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
    doc->firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
    l_xml2_el_firma *f = doc->firma;
    f->fkn = tev_strdup("004711");
    f->firma = tev_strdup("Muster GmbH");
    // This account and the tax office's are fixed and convertible. A test that wants a company
    // problem therefore brings it in through the insurer's arguments, and the problem lines can be
    // compared exactly.
    f->bank = sepa_bank("37040044", "532013000");
    f->famt = static_cast<l_xml2_el_firma_famt *>(l_xml2_el_firma_famt_new(nullptr, nullptr));
    f->famt->bank = sepa_bank("10070000", "1234566");
    auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
    kk->nr = tev_strdup("1");
    kk->name = kkName ? tev_strdup(kkName) : nullptr;
    kk->bank = sepa_bank(kkBlz, kkKonto);
    sepa_append(&f->kk_list, kk);
    KeFixtureStack st;
    // On failure the text collected in st is shown. ASSERT returns from this helper, not from the
    // calling test.
    ASSERT_EQ(commonWriteXML((dir_ + "/000000f.xml").c_str(), doc, ke_xml_firma_desc, kSepaFkn, 0, st), 0)
        << st.text();
    ke_xml_firma_free(doc);
  }
  void writePersonal(const SepaEmployee &e) {
    auto *doc = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, nullptr));
    doc->personal = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    l_xml2_el_personal *p = doc->personal;
    p->pnr = tev_strdup(std::to_string(e.pnr).c_str());
    p->name = tev_strdup(e.name);
    p->vname = e.vname ? tev_strdup(e.vname) : nullptr;
    p->ausz_bank = sepa_bank(e.blz, e.konto);
    if (e.deleted) p->is_del = tev_strdup("1");
    char name[32];
    // Employee 1 becomes "/0000010000p.xml": the number in six digits, then "0000p.xml". The
    // untouched file 0000010000pl.xml differs from it by one letter, so a loose name pattern in
    // the conversion would be noticed.
    std::snprintf(name, sizeof name, "/%06d0000p.xml", e.pnr);
    KeFixtureStack st;
    ASSERT_EQ(commonWriteXML((dir_ + name).c_str(), doc, ke_xml_personal_desc, kSepaFkn, 0, st), 0)
        << st.text();
    ke_xml_personal_free(doc);
  }
  // Maps file name to content. Two equal snapshots mean that no file was changed, added or
  // removed, and a leftover ".bak" shows up as a key.
  std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> m;
    for (const QString &f : QDir(QString::fromLocal8Bit(dir_.c_str())).entryList(QDir::Files))
      m[f.toStdString()] = sepa_read(dir_ + "/" + f.toStdString());
    return m;
  }
  // The caller frees the document. EXPECT is used because ASSERT cannot return from a function
  // with a result; after a failed parse the document is handed back all the same.
  ke_xml_firma *readFirma() {
    auto *doc = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
    KeFixtureStack st;
    EXPECT_EQ(commonParseXML((dir_ + "/000000f.xml").c_str(), doc, ke_xml_firma_desc, kSepaFkn, st), 0);
    return doc;
  }
  // Uses the same file name pattern as writePersonal, and the caller frees the result.
  ke_xml_personal *readPersonal(int pnr) {
    auto *doc = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, nullptr));
    char name[32];
    std::snprintf(name, sizeof name, "/%06d0000p.xml", pnr);
    KeFixtureStack st;
    EXPECT_EQ(commonParseXML((dir_ + name).c_str(), doc, ke_xml_personal_desc, kSepaFkn, st), 0);
    return doc;
  }
  // IBAN stored, valid for stdnum and made of the account given.
  void expectConverted(const tev_xml2_cel_bank *b, const char *blz, const char *konto) {
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->iban, nullptr);
    // The IBAN replaces the old pair: a converted connection must not keep account or bank code
    // beside it.
    EXPECT_EQ(b->konto, nullptr);
    EXPECT_EQ(b->blz, nullptr);
    EXPECT_TRUE(sepa_stdnum_valid(b->iban)) << b->iban;
    char iban[23], bic[12];
    // The result code is not looked at, because some non-zero results, such as the standard
    // method's, still deliver an IBAN. This comparison ties the stored IBAN to the given account;
    // the stdnum check above is the independent one.
    dc2_iban_create("DE", blz, konto, iban, bic);
    EXPECT_STREQ(b->iban, iban);
    // A BIC that is not stored compares equal to an empty one.
    EXPECT_STREQ(b->bic ? b->bic : "", bic);
  }
  // Calls the conversion directly, without showing a window, and returns its code. The page handed
  // out belongs to wizard_, so it is valid until the next run() or until wizard_ is replaced.
  int run(tevqKesaSepaWizardDo **page = nullptr) {
    wizard_ = std::make_unique<tevqKesaSepaWizard>(&kesa_);
    if (page) *page = wizard_->doPage();
    return wizard_->doPage()->do_conversion(nullptr);
  }

  xml2_list *rows_ = nullptr, *list_ = nullptr;
  KeFixtureGlobals globals_;
  keFakeKesa kesa_;
  std::string dir_;
  // Declared after kesa_, so it is destroyed before the object whose address it was given.
  std::unique_ptr<tevqKesaSepaWizard> wizard_;
};

TEST_F(SepaWizardTest, ConvertsCompanyAndEmployeesAndLeavesOtherFiles) {
  writeFirma("50070010", "9999");
  writePersonal({1, "Muster", "Max", "37040044", "532013000"});
  writePersonal({2, "Neu", "Nina", "20050999", "1234"});  // bank code unknown: standard method
  auto before = snapshot();
  tevqKesaSepaWizardDo *page = nullptr;
  // A warning does not fail the pass: the result is 0 although employee 2 gets a line in the list.
  ASSERT_EQ(run(&page), 0) << page->problems().join(QLatin1Char(10)).toStdString();
  // The IBAN is made of 20050999 and 1234 padded to 0000001234, with the check digits 42. The
  // line's parts are severity, employee number, name and description.
  EXPECT_EQ(page->problems(),
            QStringList{QString::fromLatin1("Warnung;2;Neu, Nina;Auszahlung: Standard-Regel verwendet für "
                                            "IBAN-Erstellung: DE42200509990000001234")});
  auto after = snapshot();
  for (const char *f : {"0000010000pl.xml", "info.xml", "notes.xml"}) EXPECT_EQ(after[f], before[f]) << f;
  // The pass keeps originals as ".bak" only while it works; after a success none may be left.
  for (const auto &[name, content] : after) EXPECT_EQ(name.find(".bak"), std::string::npos) << name;
  ke_xml_firma *fd = readFirma();
  EXPECT_STREQ(fd->firma->fl_sepa, "on");
  expectConverted(fd->firma->bank, "37040044", "532013000");
  expectConverted(fd->firma->famt->bank, "10070000", "1234566");
  expectConverted(static_cast<l_xml2_el_firma_kk *>(fd->firma->kk_list->v)->bank, "50070010", "9999");
  ke_xml_firma_free(fd);
  ke_xml_personal *pd = readPersonal(1);
  expectConverted(pd->personal->ausz_bank, "37040044", "532013000");
  EXPECT_EQ(pd->personal->ausz_bank->fl_sepa_warn, nullptr);
  ke_xml_personal_free(pd);
  pd = readPersonal(2);
  expectConverted(pd->personal->ausz_bank, "20050999", "1234");
  // The warning is also stored with the account, so it outlives the wizard's list; employee 1
  // above has none.
  EXPECT_STREQ(pd->personal->ausz_bank->fl_sepa_warn, "IBAN nur nach dem Standard-Verfahren ermittelt");
  ke_xml_personal_free(pd);
}

TEST_F(SepaWizardTest, MissingAccountFailsAndChangesNothing) {
  writeFirma("37040044", "532013000");
  writePersonal({1, "Muster", "Max", "37040044", "532013000"});
  // Company and employee 1 could be converted; only this record lacks an account. The unchanged
  // snapshot thus shows that one such error keeps the good records from being written as well.
  writePersonal({2, "Beispiel", "", "37040044", nullptr});
  auto before = snapshot();
  tevqKesaSepaWizardDo *page = nullptr;
  EXPECT_EQ(run(&page), 1);
  EXPECT_EQ(snapshot(), before);
  // With an empty first name the line shows the surname alone, without a trailing comma.
  EXPECT_EQ(page->problems(), QStringList{QStringLiteral("Fehler;2;Beispiel;Auszahlung: Kontonummer fehlt")});
}

// Both rows produce a "Fehler" line but end differently. Without any bank code the pass returns 0
// and converts the rest; with the seven-digit 3704004 it returns 1 and leaves the files alone. The
// "-;-" stands where an employee's number and name would be.
TEST_F(SepaWizardTest, ProblemLinesByCase) {
  struct Case {
    const char *kkBlz, *kkKonto;
    int rc;
    const char *line;  // the health insurer's line
  } cases[] = {
      {nullptr, "532013000", 0, "Fehler;-;-;Krankenkasse 1 (AOK): Bankleitzahl fehlt"},
      {"3704004", "532013000", 1, "Fehler;-;-;Krankenkasse 1 (AOK): IBAN-Erstellung fehlerhaft"},
  };
  for (const auto &c : cases) {
    writeFirma(c.kkBlz, c.kkKonto);
    // Taken anew in each round, after writeFirma has written that round's insurer.
    auto before = snapshot();
    tevqKesaSepaWizardDo *page = nullptr;
    EXPECT_EQ(run(&page), c.rc) << c.line;
    EXPECT_EQ(page->problems(), QStringList{QString::fromLatin1(c.line)});
    ke_xml_firma *fd = readFirma();
    if (c.rc == 0) {
      // Converted but the connection without bank code, which keeps its account.
      EXPECT_STREQ(fd->firma->fl_sepa, "on");
      expectConverted(fd->firma->bank, "37040044", "532013000");
      auto *kk = static_cast<l_xml2_el_firma_kk *>(fd->firma->kk_list->v);
      EXPECT_STREQ(kk->bank->konto, "532013000");
      EXPECT_EQ(kk->bank->iban, nullptr);
    } else {
      EXPECT_EQ(snapshot(), before);
    }
    ke_xml_firma_free(fd);
    // The next round starts without a company file, so nothing converted in this one can be taken
    // for its result.
    QFile::remove(QString::fromLocal8Bit((dir_ + "/000000f.xml").c_str()));
  }
}

// The account cannot be converted, yet for a deleted employee this is neither an error nor a
// listed problem: the pass returns 0 and the old pair stays as it was.
TEST_F(SepaWizardTest, DeletedEmployeeKeepsAccountWhenNoIban) {
  writeFirma("37040044", "532013000");
  writePersonal({3, "Alt", "Anna", "37040044", "1234", true});  // no IBAN for this account
  tevqKesaSepaWizardDo *page = nullptr;
  ASSERT_EQ(run(&page), 0);
  EXPECT_TRUE(page->problems().isEmpty());
  ke_xml_personal *pd = readPersonal(3);
  EXPECT_STREQ(pd->personal->ausz_bank->konto, "1234");
  EXPECT_STREQ(pd->personal->ausz_bank->blz, "37040044");
  EXPECT_EQ(pd->personal->ausz_bank->iban, nullptr);
  ke_xml_personal_free(pd);
}

TEST_F(SepaWizardTest, InterruptedRunIsPutBackFirst) {
  writeFirma("37040044", "532013000");
  writePersonal({1, "Muster", "Max", "37040044", "532013000"});
  const std::string firma = dir_ + "/000000f.xml", pers = dir_ + "/0000010000p.xml";
  // A run that was interrupted: the originals in ".bak", the files broken.
  std::rename(firma.c_str(), (firma + ".bak").c_str());
  // After both renames the names are free, and the next two lines put unreadable text there, as a
  // run stopped in mid-write could.
  std::rename(pers.c_str(), (pers + ".bak").c_str());
  std::ofstream(firma) << "torn";
  std::ofstream(pers) << "torn";
  // "torn" is not XML, so the pass can return 0 only if it puts the ".bak" files back before it
  // reads any record.
  ASSERT_EQ(run(), 0);
  ke_xml_personal *pd = readPersonal(1);
  expectConverted(pd->personal->ausz_bank, "37040044", "532013000");
  ke_xml_personal_free(pd);
  for (const auto &[name, content] : snapshot()) EXPECT_EQ(name.find(".bak"), std::string::npos);
}

TEST_F(SepaWizardTest, LongLineIsCutAndPrintoutHasPageHeads) {
  const std::string longName(600, 'K');
  // The insurer has no account, which makes the pass fail, so no file is converted and the second
  // pass further down finds the same problems again.
  writeFirma("37040044", nullptr, longName.c_str());
  for (int pnr = 1; pnr <= 30; pnr++) writePersonal({pnr, "Muster", "Max", nullptr, "1"});
  tevqKesaSepaWizardDo *page = nullptr;
  ASSERT_EQ(run(&page), 1);
  const QStringList lines = page->problems();
  // One line for the insurer and one for each of the thirty employees.
  ASSERT_EQ(lines.size(), 31);
  // The name alone has 600 letters, so the whole line would be longer than the 511 characters
  // kept.
  EXPECT_EQ(lines[0].size(), 511);
  EXPECT_TRUE(lines[1].startsWith(QLatin1String("Fehler;1;Muster, Max;Auszahlung: Bankleitzahl fehlt")));
  // Written beside the period folder, not into it, so the printout never joins the period's files.
  const std::string pdf = dir_ + "/../sepa.pdf";
  // The clerk runs the pass in the shown wizard and prints its list.
  wizard_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard_.get()));
  ASSERT_TRUE(ke_click_shown(wizard_.get(), QStringLiteral("Weiter")));
  // The count is 31 already from the direct pass, so it cannot tell when the second one is done;
  // the list being no longer hidden is waited for too.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->problems().size() == 31 && !page->listView()->isHidden(); }));
  KeScriptedAnswers answers;
  answers.printToPdf(pdf);
  ASSERT_TRUE(ke_click_shown(wizard_.get(), QStringLiteral("Drucken")));
  // No answer left over means that the print dialog really came up and took the PDF file name.
  EXPECT_EQ(answers.pending(), 0u);
  const std::string txt = dir_ + "/../sepa.txt";
  // -layout keeps text that stands on one printed line on one line of output, which the searches
  // below need. A missing pdftotext ends the test here.
  ASSERT_EQ(std::system(("pdftotext -layout " + pdf + " " + txt).c_str()), 0);
  const std::string text = sepa_read(txt);
  EXPECT_NE(text.find("KesaOnline SEPA-Umstellung (IBAN/BIC)"), std::string::npos);
  // The 31 problems do not fit on one page, so a second page head must appear.
  EXPECT_NE(text.find("Seite 2"), std::string::npos);
  EXPECT_NE(text.find("weiter Unstimmigkeiten"), std::string::npos);
  EXPECT_NE(text.find("Kommentar:"), std::string::npos);
}

// Separators in the data: an insurer named "AOK; Bayern" and an employee
// with ";" in the name keep their whole texts in the list and on paper.
TEST_F(SepaWizardTest, SeparatorsInNamesKeepTheWholeProblemLine) {
  writeFirma(nullptr, "532013000", "AOK; Bayern");
  writePersonal({1, "Semi;kolon", "Max", nullptr, "1"});
  // The clerk runs the pass in the shown wizard.
  wizard_ = std::make_unique<tevqKesaSepaWizard>(&kesa_);
  tevqKesaSepaWizardDo *page = wizard_->doPage();
  wizard_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard_.get()));
  ASSERT_TRUE(ke_click_shown(wizard_.get(), QStringLiteral("Weiter")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->listView()->isHidden(); }));
  QStringList described, names;
  // Column 2 holds the name and column 3 the description. Cutting "Fehler;-;-;Krankenkasse 1 (AOK;
  // Bayern): Bankleitzahl fehlt" at every ";" would leave "Krankenkasse 1 (AOK" in column 3, and
  // "Semi;kolon, Max" would spill out of column 2.
  for (int i = 0; i < page->listView()->topLevelItemCount(); ++i) {
    names << page->listView()->topLevelItem(i)->text(2);
    described << page->listView()->topLevelItem(i)->text(3);
  }
  EXPECT_TRUE(described.contains(QStringLiteral("Krankenkasse 1 (AOK; Bayern): Bankleitzahl fehlt")))
      << described.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("Semi;kolon, Max")))
      << names.join(QLatin1Char('|')).toStdString();
  const std::string pdf = dir_ + "/../sepa_semi.pdf";
  KeScriptedAnswers answers;
  answers.printToPdf(pdf);
  ASSERT_TRUE(ke_click_shown(wizard_.get(), QStringLiteral("Drucken")));
  const std::string txt = dir_ + "/../sepa_semi.txt";
  ASSERT_EQ(std::system(("pdftotext -layout " + pdf + " " + txt).c_str()), 0);
  const std::string text = sepa_read(txt);
  // The printout is checked apart from the list, since the text could be cut there even when the
  // list is right.
  EXPECT_NE(text.find("Krankenkasse 1 (AOK; Bayern): Bankleitzahl fehlt"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Semi;kolon, Max"), std::string::npos) << text;
}

TEST_F(SepaWizardTest, WizardRunsThePassAndShowsTheResult) {
  writeFirma("37040044", "532013000");
  tevqKesaSepaWizard w(&kesa_);
  ASSERT_TRUE(w.constructed());
  w.show();
  // The conversion is chosen already: the one visible "Weiter" goes on.
  ASSERT_TRUE(w.selectPage()->checkBox()->isChecked());
  QPushButton *weiter = nullptr;
  // Compared without "&", which marks the shortcut letter in a button's text. Hidden buttons are
  // passed over, and a second visible match fails the test.
  for (QPushButton *b : w.findChildren<QPushButton *>())
    if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QStringLiteral("Weiter")) {
      EXPECT_EQ(weiter, nullptr) << "two buttons Weiter";
      weiter = b;
    }
  ASSERT_NE(weiter, nullptr);
  ASSERT_TRUE(weiter->isEnabled());
  QTest::mouseClick(weiter, Qt::LeftButton);
  EXPECT_EQ(w.currentPage(), w.doPage());
  // Once the pass page is up there is no Cancel, so the conversion cannot be broken off from
  // there.
  EXPECT_TRUE(w.cancelButton()->isHidden());
  // The pass starts by itself once the page is up.
  const QString done = QString::fromLatin1("SEPA-Umstellung: Die Umstellung wurde erfolgreich durchgeführt.");
  // Polls up to 100 times for 20 ms, about two seconds. qWait keeps the event loop running, which
  // the pass needs to start; the changed title is the sign that it has finished.
  for (int i = 0; i < 100 && w.title(w.doPage()) != done; ++i) QTest::qWait(20);
  EXPECT_EQ(w.title(w.doPage()), done);
  EXPECT_FALSE(w.doPage()->pictureLabel()->pixmap().isNull());
  EXPECT_EQ(w.doPage()->pictureLabel()->pixmap().size(), QSize(80, 80));
  // Without problems there is nothing to list, so the list stays hidden and the picture is shown.
  EXPECT_TRUE(w.doPage()->listView()->isHidden());
}

}  // namespace
