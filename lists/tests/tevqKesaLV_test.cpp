// The lists and documents window over the fake main window and a synthetic
// archive enciphered with the company's key-ring key: checking, buttons,
// invoice labels, deletion, navigation, opening in a recorded viewer, the
// export of bank files with a new execution date and the merge of checked
// PDFs (checked with qpdf and pdftotext); the stored lists stay as they were.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QDate>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QImage>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <thread>

#include "globals.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_fixture_import.h"
#include "ke_fixture_pack.h"
#include "ke_gui_app.h"
#include "ke_window_fit.h"
#include "ke_pdf_viewer.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_listpack.h"
#include "lv_fixture.h"
#include "pdf_fixture.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaImp.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaLV.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevq_execDialog.h"

namespace fs = std::filesystem;

namespace {

// Folder names and row labels show it with six digits, "000123"; the tests spell that out in their
// strings, so the number cannot be changed here alone.
constexpr int kLvFkn = 123;

// A fake main window over a company with a key of its own, an archive folder filled by list(), and
// helpers that work the window by mouse and keyboard. The order of the members counts: errors
// needs app, and the constructor needs globals and kesa before it can ask for key and archive.
// Tests fill the archive first and build tevqKesaLV after that, as the rows are there once the
// window is constructed.
class LvWindow : public ::testing::Test {
 protected:
  tevQApplication *app = ke_gui_app();
  KeErrMessages errors{app};
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  std::string key;
  std::string archive;
  std::map<std::string, std::string> stored;  // path -> bytes, after setup

  LvWindow() {
    key = globals.addCompanyKey(kLvFkn, "Muster GmbH");
    kesa.setGlobals(globals.globals());
    kesa.setCurrent(kLvFkn, 2025, 3);
    archive = kesa.spool()->archiveDir(-1, -1, -1, -1, false);
  }

  std::string list(const std::string &month, const std::string &run, const std::string &type,
                   const std::string &content, const char *text = nullptr,
                   const std::string &name = "") {
    // "202503" splits into 2025 and 3. The USERDATA carries run 1 whatever folder is given, and a
    // list in "0002" still shows below "Abrechnung 2", so the run's row follows the folder name.
    int year = std::stoi(month.substr(0, 4)), mo = std::stoi(month.substr(4));
    std::string ud = ke_xml_listpack_encode_userdata3(type.c_str(), kLvFkn, year, mo, 1, text, nullptr);
    tev_el_estack *es = tev_err_new();
    std::string path = lvfx_write_list(archive, kLvFkn, month, run,
                                       name.empty() ? type + ".ke2" : name, ud, content, key, es);
    tev_err_free(es);
    EXPECT_FALSE(path.empty());
    return path;
  }

  // 03.2025 with runs 1 and 2, 02.2025 with run 1; three PDFs in 03.2025.
  void archiveFixture() {
    list("202503", "0001", "list_vab_pdf", pdf_fixture_pages({"Lohnabrechnung Lauf 1"}));
    list("202503", "0001", "list_dfu", lvfx_dta(29, 6, 25));
    list("202503", "0001", "list_sepa", lvfx_sepa("2025-07-01"));
    list("202503", "0001", "misc_pdf", lvfx_invoice_pdf("4711", "20250131"), "Rechnung Lohn",
         "misc_pdf_0.ke2");
    list("202503", "0002", "list_vab_pdf", pdf_fixture_pages({"Lohnabrechnung Lauf 2", "Seite 2"}));
    list("202503", "0002", "misc_pdf", lvfx_invoice_pdf("815", ""), "Rechnung Extra",
         "misc_pdf_0.ke2");
    list("202502", "0001", "list_vab_pdf", pdf_fixture_pages({"Februar"}));
    // Taken last so that stored holds the seven lists above; one added by a test afterwards is not
    // in it.
    snapshot();
  }

  void snapshot() {
    stored.clear();
    for (auto &e : fs::recursive_directory_iterator(archive))
      if (e.is_regular_file()) stored[e.path().string()] = ke_read_file(e.path().string());
  }

  // Compares the files that are still there with their bytes at snapshot(): altered content is
  // reported, a deleted or added file is not.
  void expectStoredUnchanged() {
    for (auto &[path, bytes] : stored)
      if (fs::exists(path)) EXPECT_EQ(ke_read_file(path), bytes) << path;
  }

  // Looks at direct children and gives the first whose label is equal, or nullptr. parent must not
  // be null.
  static QTreeWidgetItem *find(QTreeWidgetItem *parent, const QString &label) {
    for (int i = 0; i < parent->childCount(); ++i)
      if (parent->child(i)->text(0) == label) return parent->child(i);
    return nullptr;
  }
  static QTreeWidgetItem *top(tevqKesaLV &lv, const QString &label) {
    for (int i = 0; i < lv.listView()->topLevelItemCount(); ++i)
      if (lv.listView()->topLevelItem(i)->text(0) == label) return lv.listView()->topLevelItem(i);
    return nullptr;
  }
  // Walks down one label per level, such as "000123 Muster GmbH", "03.2025", "Abrechnung 1", and
  // gives nullptr as soon as one is missing. labels needs at least one entry.
  static QTreeWidgetItem *path(tevqKesaLV &lv, const QStringList &labels) {
    QTreeWidgetItem *item = top(lv, labels.front());
    for (int i = 1; item && i < labels.size(); ++i) item = find(item, labels[i]);
    return item;
  }
  static QString company() { return QStringLiteral("000123 Muster GmbH"); }
  // The import window as a clerk fills it: the file name and the key typed
  // into their fields, "Öffnen", "Importieren"; its result.
  static int importByHand(QDialog *d, const std::string &pack, const std::string &key) {
    // Called from a scripted answer while the window waits for its result. For a dialog of another
    // class, or a button that cannot be pressed, 0 goes back, which is the value of
    // QDialog::Rejected.
    auto *imp = dynamic_cast<tevqKesaImp *>(d);
    EXPECT_NE(imp, nullptr);
    if (!imp) return 0;
    imp->show();
    for (const auto &[field, text] : {std::pair<QWidget *, std::string>{imp->fnameField(), pack},
                                     std::pair<QWidget *, std::string>{imp->keyField(), key}}) {
      QTest::mouseClick(field, Qt::LeftButton);
      QTest::keyClicks(field, QString::fromStdString(text));
    }
    for (const char *text : {"Öffnen", "Importieren"}) {
      // Searched anew for each text, as a button counts only when visible and enabled at that
      // moment; "Importieren" is looked for after the click on "Öffnen" has been handled.
      QPushButton *found = nullptr;
      for (QPushButton *b : imp->findChildren<QPushButton *>())
        if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')) == QString::fromLatin1(text))
          found = b;
      EXPECT_NE(found, nullptr) << text;
      if (!found) return 0;
      QTest::mouseClick(found, Qt::LeftButton);
    }
    return imp->result();
  }
  // Clicks the row as a clerk does, with the window shown: the branches
  // above it opened first (a click on each, then the right arrow key).
  static void choose(tevqKesaLV &lv, QTreeWidgetItem *item) {
    // ASSERT leaves choose() alone, not the calling test, which goes on with its next line.
    ASSERT_NE(item, nullptr);
    if (!lv.isVisible()) lv.show();
    QTreeWidget *tree = lv.listView();
    QList<QTreeWidgetItem *> above;
    // Prepending puts the topmost branch first, for a list row company, month, run; a branch can
    // be clicked only once its parent is open.
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent()) above.prepend(p);
    // The row is scrolled into view first, since visualItemRect() gives viewport coordinates and a
    // row out of sight has none that a click could hit.
    auto click = [tree](QTreeWidgetItem *row) {
      tree->scrollToItem(row);
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    };
    for (QTreeWidgetItem *p : above)
      if (!p->isExpanded()) {
        click(p);
        QTest::keyClick(tree, Qt::Key_Right);
        ASSERT_TRUE(p->isExpanded()) << p->text(0).toStdString();
      }
    click(item);
    ASSERT_EQ(tree->currentItem(), item) << item->text(0).toStdString();
  }
  // Clicks the visible, enabled button with the text (mnemonic left out).
  static void press(tevqKesaLV &lv, const char *text) {
    if (!lv.isVisible()) lv.show();
    // A button that is hidden or disabled is not found, so press() also checks that the window
    // offers it. Dialogs the click opens run inside this call: KeScriptedAnswers have to be set up
    // before. fromLatin1() makes one character of each byte, so the texts must be Latin-1 bytes;
    // "Öffnen" in UTF-8 would become seven characters and match no button.
    QPushButton *found = nullptr;
    for (QPushButton *b : lv.findChildren<QPushButton *>())
      if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')) == QString::fromLatin1(text))
        found = b;
    ASSERT_NE(found, nullptr) << text;
    QTest::mouseClick(found, Qt::LeftButton);
  }
  // A configured viewer (a script) that notes the file it is given in the
  // file returned; no desktop association is asked for.
  std::string recordingViewer() {
    const std::string script = kesa.dir().file("viewer.sh");
    const std::string argvFile = kesa.dir().file("argv.txt");
    // The name is written to a ".part" file and then moved, so a test waiting for argvFile finds
    // it complete and not half written.
    EXPECT_TRUE(ke_write_file(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" + argvFile +
                                          ".part\"\nmv \"" + argvFile + ".part\" \"" + argvFile +
                                          "\"\n"));
    fs::permissions(script, fs::perms::owner_all);
    // The query is not part of the fixture and outlasts it: a test that calls recordingViewer()
    // has to end with ke_pdf_reader_set_query(nullptr).
    ke_pdf_reader_set_query([] { return false; });
    // The config holds a string of its own: the old one is freed and the new one allocated with
    // tev_strdup() to match.
    tev_free(kesa.config()->fl_prog_pdf_viewer);
    kesa.config()->fl_prog_pdf_viewer = tev_strdup(script.c_str());
    return argvFile;
  }
  // Presses "Öffnen" and gives the file the viewer got (empty when none
  // came within 10 s); no box and no error are shown on the way.
  std::string openInViewer(tevqKesaLV &lv, const std::string &argvFile) {
    KeScriptedAnswers answers;
    press(lv, "Öffnen");
    QElapsedTimer t;
    t.start();
    // The viewer is a process of its own and may write its file after press() has returned, so the
    // test polls for it. An argvFile left by an earlier opening would end the wait at once.
    while (!fs::exists(argvFile) && t.elapsed() < 10000)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(answers.shown().empty()) << answers.shown()[0].text.toStdString();
    EXPECT_TRUE(errors.texts.empty()) << (errors.texts.empty() ? "" : errors.texts[0]);
    std::string file = ke_read_file(argvFile);
    if (!file.empty()) file.pop_back();
    return file;
  }
  static bool isOn(QTreeWidgetItem *item) {
    // A null pointer or a row of another class counts as off, so a true result also proves that
    // the row was found.
    auto *c = dynamic_cast<tevqKesaCheckListItem *>(item);
    return c && c->isOn();
  }
};

}  // namespace

TEST_F(LvWindow, WindowFitsItsTexts) {
  archiveFixture();
  kesa.setOnlineHelp(true);
  // The second constructor argument starts the window with the last-run filter on, the third with
  // the filter for the current company; the matching check boxes show their state.
  for (const bool pick : {false, true}) {
    SCOPED_TRACE(pick);
    const std::string faults =
        ke_window_fit_both([&] { return std::make_unique<tevqKesaLV>(&kesa, pick, false); });
    EXPECT_TRUE(faults.empty()) << faults;
  }
}

// Without any list the tree is no blank box: it says in its middle that
// there is nothing, for the whole archive as for the check boxes' choice.
TEST_F(LvWindow, AnEmptyArchiveSaysThereIsNothing) {
  for (const bool lastOnly : {false, true}) {
    SCOPED_TRACE(lastOnly);
    tevqKesaLV lv(&kesa, lastOnly, false);
    lv.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lv));
    ASSERT_EQ(lv.listView()->topLevelItemCount(), 0);
    EXPECT_TRUE(lv.listView()->emptyText().contains(QStringLiteral("keine Listen oder Dokumente")))
        << lv.listView()->emptyText().toStdString();
    // The words are drawn: the middle of the list holds text, not only its
    // background.
    const QImage shown = lv.listView()->viewport()->grab().toImage();
    const QColor base = lv.listView()->palette().color(QPalette::Base);
    int ink = 0;
    // Scans the middle third, for a height of 300 rows 100 to 199, and counts the pixels whose
    // lightness, 0 to 255, is more than 60 off the background. More than 100 of them are taken as
    // text; the margin of 60 leaves faint edge pixels out.
    for (int y = shown.height() / 3; y < shown.height() * 2 / 3; ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (std::abs(QColor(shown.pixel(x, y)).lightness() - base.lightness()) > 60) ++ink;
    EXPECT_GT(ink, 100);
  }
}

TEST_F(LvWindow, CheckingAMonthChecksItsPdfsAndEnablesOpenAndExport) {
  archiveFixture();
  tevqKesaLV lv(&kesa, false, false);
  ASSERT_TRUE(lv.constructed());
  QTreeWidgetItem *month = path(lv, {company(), QStringLiteral("03.2025")});
  ASSERT_NE(month, nullptr);
  // The company becomes the current row with nothing ticked: enough for "Löschen", which works on
  // the current row, but not for opening or exporting.
  choose(lv, top(lv, company()));
  EXPECT_FALSE(lv.openButton()->isEnabled());
  EXPECT_FALSE(lv.exportButton()->isEnabled());
  EXPECT_TRUE(lv.delButton()->isEnabled());

  // Ticking the month passes down to its runs and their PDF rows. The bank file stays off, as does
  // 02.2025, the month beside it.
  month->setCheckState(0, Qt::Checked);  // as a click on its box
  QTreeWidgetItem *run1 = find(month, QStringLiteral("Abrechnung 1"));
  ASSERT_NE(run1, nullptr);
  EXPECT_TRUE(isOn(run1));
  EXPECT_TRUE(isOn(find(run1, QStringLiteral("Lohnabrechnungsdatei (PDF)"))));
  EXPECT_TRUE(isOn(find(run1, QStringLiteral("Rechnung Lohn"))));
  EXPECT_FALSE(isOn(find(run1, QString::fromLatin1("Überweisungsdaten-Bank (DTA) Personal"))));
  EXPECT_TRUE(lv.anyChecked());
  EXPECT_TRUE(lv.openButton()->isEnabled());
  EXPECT_TRUE(lv.exportButton()->isEnabled());
  EXPECT_FALSE(isOn(path(lv, {company(), QStringLiteral("02.2025"), QStringLiteral("Abrechnung 1"),
                              QStringLiteral("Lohnabrechnungsdatei (PDF)")})));

  month->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(isOn(run1));
  EXPECT_FALSE(lv.anyChecked());
  EXPECT_FALSE(lv.openButton()->isEnabled());

  // The invoices, labelled from their deciphered PDFs.
  QTreeWidgetItem *invoices = path(lv, {company(), QStringLiteral("Rechnungen")});
  ASSERT_NE(invoices, nullptr);
  // The archive has two misc_pdf files, one per run, and both are gathered here; the first also
  // stands below its run as "Rechnung Lohn".
  ASSERT_EQ(invoices->childCount(), 3 - 1);
  // Number and date are those given to lvfx_invoice_pdf(): "20250131" reads as 31.01.2025. The
  // second invoice was made without a date, so its label ends after the number.
  EXPECT_EQ(invoices->child(0)->text(0), QStringLiteral("Rechnung #4711 vom 31.01.2025"));
  EXPECT_EQ(invoices->child(1)->text(0), QStringLiteral("Rechnung #815"));
  EXPECT_TRUE(errors.texts.empty());
  // The invoices' temporary copies are gone.
  EXPECT_TRUE(!fs::exists((std::string(kesa.datHome()) + "/tmp")) || fs::is_empty((std::string(kesa.datHome()) + "/tmp")));
  expectStoredUnchanged();
}

TEST_F(LvWindow, NoListsRightGivesTheGreyRow) {
  archiveFixture();
  kesa.setPermitted(TEVQ_KESA_PERM_LV, false);
  tevqKesaLV lv(&kesa, true, false);
  QTreeWidgetItem *grey = top(lv, QStringLiteral("000123 keine Zugriffsberechtigung"));
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->childCount(), 0);
  EXPECT_FALSE(grey->flags() & Qt::ItemIsSelectable);
  // This row has no data attached, so code that asks itemData() about a row has to expect nullptr.
  EXPECT_EQ(tevqKesaLV::itemData(grey), nullptr);
}

TEST_F(LvWindow, DeletingARunRemovesItsFilesAndItsEmptiedRows) {
  archiveFixture();
  tevqKesaLV lv(&kesa, false, false);
  QTreeWidgetItem *run = path(lv, {company(), QStringLiteral("02.2025"), QStringLiteral("Abrechnung 1")});
  ASSERT_NE(run, nullptr);
  choose(lv, run);
  std::string runDir = archive + "/000123/202502/0001";
  {
    KeScriptedAnswers answers;
    // Refusing comes first, on the same window: the file has to survive and the question must have
    // been asked once.
    answers.press(QStringLiteral("Nein, Abbruch"));
    press(lv, "Löschen");
    EXPECT_TRUE(fs::exists(runDir + "/list_vab_pdf.ke2"));
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_TRUE(answers.shown()[0].text.contains(
        QStringLiteral("Soll die Abrechnungsnummer 1 des Abrechnungsmonates 02.2025 gelöscht werden?")));
  }
  {
    KeScriptedAnswers answers;
    answers.press(QStringLiteral("Ja, löschen"));
    press(lv, "Löschen");
    // Lets pending events run before disk and tree are checked, since emptied rows are taken out
    // through the event loop.
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(fs::exists(runDir));
  EXPECT_TRUE(fs::is_directory(archive + "/000123/202502"));  // the empty month folder stays
  // Looked up by label again: the run and its month are gone from the tree, and the old pointer
  // must not be used.
  EXPECT_EQ(path(lv, {company(), QStringLiteral("02.2025")}), nullptr);
  EXPECT_NE(path(lv, {company(), QStringLiteral("03.2025")}), nullptr);
  EXPECT_TRUE(fs::exists(archive + "/000123/202503/0001/list_dfu.ke2"));
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(LvWindow, DeletingACompanyAsksAndRemovesItsArchive) {
  archiveFixture();
  tevqKesaLV lv(&kesa, false, false);
  // The current row sets the extent of the deletion: here the company with its months, where a run
  // row asks about that run alone.
  choose(lv, top(lv, company()));
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Ja, löschen"));
  press(lv, "Löschen");
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral(
      "Sollen alle Listen der Firmenkennnummer 000123 inkl. aller Abrechnungsmonate gelöscht werden?")));
  EXPECT_FALSE(fs::exists(archive + "/000123"));
  EXPECT_EQ(top(lv, company()), nullptr);
  EXPECT_TRUE(errors.texts.empty()) << (errors.texts.empty() ? "" : errors.texts[0]);
}

TEST_F(LvWindow, NavigationOpensCompanyMonthAndRun) {
  archiveFixture();
  // A run folder without a number, shown with seqnr -1, the value navigateTo() also takes when no
  // particular run is wanted.
  list("202503", "kkpre", "list_ret", "x");
  tevqKesaLV lv(&kesa, false, false);
  lv.navigateTo(999, 2025, 3, 1);  // not in the tree
  EXPECT_FALSE(top(lv, company())->isExpanded());
  lv.navigateTo(kLvFkn, 2024, 1, -1);  // month missing: only the company opens
  EXPECT_TRUE(top(lv, company())->isExpanded());
  QTreeWidgetItem *month = path(lv, {company(), QStringLiteral("03.2025")});
  EXPECT_FALSE(month->isExpanded());
  lv.navigateTo(kLvFkn, 2025, 3, -1);
  EXPECT_TRUE(month->isExpanded());
  // Run -1 is the contribution estimate's number: it is not matched by it.
  QTreeWidgetItem *kk = find(month, QString::fromLatin1("Kassenvorlauf/Beitragsschätzung"));
  ASSERT_NE(kk, nullptr);
  EXPECT_EQ(tevqKesaLV::itemData(kk)->seqnr, -1);
  lv.navigateTo(kLvFkn, 2025, 3, 2);
  EXPECT_TRUE(find(month, QStringLiteral("Abrechnung 2"))->isExpanded());
  EXPECT_FALSE(kk->isExpanded());
}

TEST_F(LvWindow, OpeningStartsTheConfiguredViewerWithoutAShell) {
  archiveFixture();
  std::string script = kesa.dir().file("viewer.sh");
  std::string argvFile = kesa.dir().file("argv.txt");
  // Writes each argument on a line of its own, so the test sees where the arguments were split and
  // that the file name arrived as one.
  ASSERT_TRUE(ke_write_file(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                        argvFile + ".part\"\nmv \"" + argvFile + ".part\" \"" +
                                        argvFile + "\"\n"));
  fs::permissions(script, fs::perms::owner_all);
  ke_pdf_reader_set_query([] { return false; });  // a configured viewer needs no association
  tev_free(kesa.config()->fl_prog_pdf_viewer);
  kesa.config()->fl_prog_pdf_viewer = tev_strdup(script.c_str());
  tevqKesaLV lv(&kesa, false, false);
  QTreeWidgetItem *pdf = path(lv, {company(), QStringLiteral("03.2025"), QStringLiteral("Abrechnung 2"),
                                   QStringLiteral("Lohnabrechnungsdatei (PDF)")});
  ASSERT_NE(pdf, nullptr);
  choose(lv, pdf);

  // Without "%f" the file name is added at the end, with it the name takes its place; the viewer
  // gets "/p" and the file in both cases.
  for (const char *params : {"/p", "/p %f"}) {
    // Removes the file of the previous round, which would end the wait below before the viewer has
    // run.
    fs::remove(argvFile);
    tev_free(kesa.config()->fl_prog_pdf_viewer_params);
    kesa.config()->fl_prog_pdf_viewer_params = tev_strdup(params);
    press(lv, "Öffnen");
    QElapsedTimer t;
    t.start();
    while (!fs::exists(argvFile) && t.elapsed() < 10000)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string argv = ke_read_file(argvFile);
    ASSERT_EQ(argv.rfind("/p\n", 0), 0u) << params << ": " << argv;
    // Three characters at the front are "/p" and its line break, one at the end is the last line
    // break: "/p" and "/tmp/a.pdf" with their breaks are 14 characters, and substr(3, 10) is the
    // name.
    std::string file = argv.substr(3, argv.size() - 4);
    EXPECT_EQ(file.substr(file.size() - 4), ".pdf");
    // The temporary copy is still there after the viewer has noted it, with the deciphered bytes
    // of the list.
    EXPECT_EQ(ke_read_file(file), pdf_fixture_pages({"Lohnabrechnung Lauf 2", "Seite 2"})) << params;
  }
  EXPECT_TRUE(errors.texts.empty());
  ke_pdf_reader_set_query(nullptr);
}

namespace {

// A one-page PDF as Qt's PDF writer makes it (compressed streams, lengths as
// indirect objects), like the pay slips of a list package.
std::string lvQtPdf(const QString &text) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block ends the painter, then the writer, in reverse order of declaration. That
    // completes the PDF, so the buffer is read after the block.
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setCreator(QStringLiteral("kesa test"));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Helvetica"), 14));
    painter.drawText(QPointF(500, 1000), text);
  }
  return buffer.data().toStdString();
}

}  // namespace

// Two ticked entries open as one merged PDF in the viewer; the entries are
// PDFs as a PDF library writes them.
TEST_F(LvWindow, OpeningTwoTickedEntriesShowsTheirMerge) {
  list("202503", "0001", "list_vab_pdf", lvQtPdf(QStringLiteral("Lohnabrechnung Lauf 1")));
  list("202503", "0002", "list_vab_pdf", lvQtPdf(QStringLiteral("Lohnabrechnung Lauf 2")));
  snapshot();
  const std::string argvFile = recordingViewer();
  tevqKesaLV lv(&kesa, false, false);
  for (const char *run : {"Abrechnung 1", "Abrechnung 2"}) {
    QTreeWidgetItem *pdf = path(lv, {company(), QStringLiteral("03.2025"), QString::fromLatin1(run),
                                     QStringLiteral("Lohnabrechnungsdatei (PDF)")});
    ASSERT_NE(pdf, nullptr) << run;
    pdf->setCheckState(0, Qt::Checked);
    choose(lv, pdf);
  }
  ASSERT_TRUE(lv.openButton()->isEnabled());
  const std::string merged = openInViewer(lv, argvFile);
  ASSERT_FALSE(merged.empty());
  EXPECT_EQ(ke_run("qpdf --check '" + merged + "' >/dev/null 2>&1"), 0);
  std::string text;
  ASSERT_EQ(ke_run("pdftotext -layout '" + merged + "' -", &text), 0);
  const size_t a = text.find("Lohnabrechnung Lauf 1"), b = text.find("Lohnabrechnung Lauf 2");
  EXPECT_NE(a, std::string::npos) << text;
  EXPECT_LT(a, b) << text;
  ke_pdf_reader_set_query(nullptr);
}

// A ticked list whose PDF uses a structure the merger does not take apart
// (object and cross-reference streams, as newer PDF writers make them): the
// user is told which list cannot be merged; no internal error, no viewer,
// no scratch file left.
TEST_F(LvWindow, MergeRefusedForOneListIsToldAsSuch) {
  const std::string plain = kesa.dir().file("plain.pdf"), packed = kesa.dir().file("packed.pdf");
  ASSERT_TRUE(ke_write_file(plain, lvQtPdf(QStringLiteral("Lohnabrechnung Lauf 2"))));
  // The same kind of page rewritten with its objects in streams; run 1's list stays as Qt wrote
  // it, so one of the two can be merged and the other cannot.
  ASSERT_EQ(ke_run("qpdf --object-streams=generate '" + plain + "' '" + packed + "'"), 0);
  list("202503", "0001", "list_vab_pdf", lvQtPdf(QStringLiteral("Lohnabrechnung Lauf 1")));
  list("202503", "0002", "list_vab_pdf", ke_read_file(packed));
  const std::string argvFile = kesa.dir().file("argv.txt");
  const std::string script = kesa.dir().file("viewer.sh");
  ASSERT_TRUE(ke_write_file(script, "#!/bin/sh\necho \"$1\" > \"" + argvFile + "\"\n"));
  fs::permissions(script, fs::perms::owner_all);
  ke_pdf_reader_set_query([] { return false; });
  tev_free(kesa.config()->fl_prog_pdf_viewer);
  kesa.config()->fl_prog_pdf_viewer = tev_strdup(script.c_str());
  tevqKesaLV lv(&kesa, false, false);
  path(lv, {company(), QStringLiteral("03.2025")})->setCheckState(0, Qt::Checked);
  choose(lv, top(lv, company()));
  // Opening and exporting both go through the merge, so both have to end in the same message. The
  // second round also has a file name ready, so a file would appear if the export went on.
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "export");
    KeScriptedAnswers answers;
    if (!open) answers.saveFileName(QString::fromStdString(kesa.dir().file("merged")));
    press(lv, open ? "Öffnen" : "Exportieren");
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqStdDialog"));
    EXPECT_TRUE(answers.shown()[0].text.contains(
        QStringLiteral("'Lohnabrechnungsdatei (PDF) 03.2025' kann nicht mit den anderen")))
        << answers.shown()[0].text.toStdString();
    EXPECT_TRUE(errors.texts.empty()) << (errors.texts.empty() ? "" : errors.texts[0]);
  }
  // A viewer started by mistake would be a separate process, so it gets a moment to leave its file
  // before the absence is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(argvFile));
  EXPECT_FALSE(fs::exists(kesa.dir().file("merged.pdf")));
  for (auto &e : fs::directory_iterator(std::string(kesa.datHome()) + "/tmp"))
    EXPECT_FALSE(e.is_directory()) << e.path();
  ke_pdf_reader_set_query(nullptr);
}

TEST_F(LvWindow, OpeningWithoutAnyViewerShowsTheMessageOnly) {
  archiveFixture();
  // The test configures no viewer and the query reports no association either, so there is nothing
  // to start.
  ke_pdf_reader_set_query([] { return false; });
  tevqKesaLV lv(&kesa, false, false);
  choose(lv, path(lv, {company(), QStringLiteral("02.2025"),
                                          QStringLiteral("Abrechnung 1"),
                                          QStringLiteral("Lohnabrechnungsdatei (PDF)")}));
  KeScriptedAnswers answers;
  press(lv, "Öffnen");
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("PDF-Betrachter notwendig")));
  EXPECT_TRUE(!fs::exists((std::string(kesa.datHome()) + "/tmp")) || fs::is_empty((std::string(kesa.datHome()) + "/tmp")));
  ke_pdf_reader_set_query(nullptr);
}

namespace {

// Answers the date question with text.
int lvTypeDate(QDialog *d, const char *text) {
  // Sets the text directly and returns the result the dialog is to end with. Another kind of
  // dialog at this place in the script is a failure and is answered with 0, as by Cancel.
  auto *in = qobject_cast<QInputDialog *>(d);
  EXPECT_NE(in, nullptr);
  if (!in) return 0;
  in->setTextValue(QString::fromLatin1(text));
  return QDialog::Accepted;
}

}  // namespace

TEST_F(LvWindow, DtaExportWithANewExecutionDate) {
  archiveFixture();
  tevqKesaLV lv(&kesa, false, false);
  choose(lv, path(lv, {company(), QStringLiteral("03.2025"), QStringLiteral("Abrechnung 1"),
                                          QString::fromLatin1("Überweisungsdaten-Bank (DTA) Personal")}));
  ASSERT_TRUE(lv.exportButton()->isEnabled());
  std::string out = kesa.dir().file("out");
  fs::create_directories(out);
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Ja"));
  // The file was created on 29.06.2025 and 15 days are allowed. 15.07. is day 16, 28.06. lies
  // before the creation, and 1.7.2025 lacks the leading zeros. After each error box the date is
  // asked for again.
  for (const char *wrong : {"15.07.2025", "28.06.2025", "1.7.2025"}) {
    // wrong is captured by value, as the answer runs during press(), when the loop variable no
    // longer exists.
    answers.run([wrong](QDialog *d) { return lvTypeDate(d, wrong); });
    answers.answer(0);  // its error box
  }
  // Exactly 15 days after 29.06.2025, the last date accepted.
  answers.run([](QDialog *d) { return lvTypeDate(d, "14.07.2025"); });
  QString proposal, filter;
  // The hook refers to proposal and filter of this test, so it is taken back right after press().
  tevq_setSaveFileNameHook([&](const QString &, const QString &p, const QString &f) {
    proposal = p;
    filter = f;
    return QString::fromStdString(out + "/bank");
  });
  press(lv, "Exportieren");
  tevq_setSaveFileNameHook(nullptr);

  // The row label becomes a file name: Ü turns into Ue, blanks and brackets go, then come the
  // company number and the period as year and month, 2503 for 03.2025.
  EXPECT_TRUE(proposal.endsWith(QStringLiteral("/Ueberweisungsdaten-BankDTAPersonal-000123-2503")))
      << proposal.toStdString();
  EXPECT_EQ(filter, QStringLiteral("*.dta"));
  const auto &shown = answers.shown();
  // One question, a date dialog and an error box for each of three wrong dates, then the accepted
  // dialog: 1 + 3 * 2 + 1 = 8. The error boxes stand at 2, 4 and 6.
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[1].className, QStringLiteral("QInputDialog"));
  EXPECT_EQ(shown[1].title, QStringLiteral("Ausführungs Datum"));
  EXPECT_TRUE(shown[1].text.contains(QStringLiteral("Ausführungsdatum:")));
  EXPECT_TRUE(shown[2].text.contains(QStringLiteral("höchstens 15 Kalendertage")));
  EXPECT_TRUE(shown[4].text.contains(QStringLiteral("nicht jünger als Estellungsdatum")));
  EXPECT_TRUE(shown[6].text.contains(QStringLiteral("Ungültiges Datum!")));
  std::string bytes = ke_read_file(out + "/bank.dta");
  std::string want = lvfx_dta(29, 6, 25);
  // The execution date begins after 7 + 8 + 8 + 27 + 6 + 4 + 10 + 10 + 15 = 95 bytes of the A
  // record and takes 8. The rest of the export must be byte for byte the stored file.
  want.replace(95, 8, "14072025");
  EXPECT_EQ(bytes, want);
  ASSERT_EQ(kesa.infos.size(), 1u);
  EXPECT_EQ(kesa.infos[0].first, 19);
  EXPECT_EQ(kesa.infos[0].second, "Der Export in die Datei '" + out + "/bank.dta' wurde durchgeführt.");
  EXPECT_TRUE(errors.texts.empty());
  expectStoredUnchanged();
}

TEST_F(LvWindow, SepaExportTomorrowAfterTheInformationBox) {
  archiveFixture();
  tevqKesaLV lv(&kesa, false, false);
  choose(lv, path(lv, {company(), QStringLiteral("03.2025"), QStringLiteral("Abrechnung 1"),
                                          QString::fromLatin1("Überweisungsdaten-Bank (SEPA) Personal")}));
  std::string out = kesa.dir().file("out");
  fs::create_directories(out);
  // The notice depends on how near the date is, so it is computed from today and not written down.
  // It is typed as dd.MM.yyyy and stands in the file as yyyy-MM-dd.
  QDate tomorrow = QDate::currentDate().addDays(1);
  std::string typed = tomorrow.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Ja"));
  answers.run([&typed](QDialog *d) { return lvTypeDate(d, typed.c_str()); });
  answers.answer(0);  // the information box
  answers.saveFileName(QString::fromStdString(out + "/sepa"));
  press(lv, "Exportieren");
  // Question, date dialog and information box; the file name prompt is not counted in shown(). The
  // box is a notice and not a refusal: the export goes on after it.
  ASSERT_EQ(answers.shown().size(), 3u);
  EXPECT_TRUE(answers.shown()[2].text.contains(QStringLiteral("mindestens 2 Bankgeschäftstage")));
  // No suffix for the SEPA entries: their bracket holds four letters.
  EXPECT_EQ(ke_read_file(out + "/sepa"),
            lvfx_sepa(tomorrow.toString(QStringLiteral("yyyy-MM-dd")).toStdString()));
  expectStoredUnchanged();
}

TEST_F(LvWindow, SepaWithoutAPlainDateIsExportedUnchangedOnlyWhenAgreed) {
  // The date sits in an element of its own inside ReqdExctnDt, so no plain date follows the
  // opening tag that could be replaced.
  list("202503", "0001", "list_sepa", lvfx_sepa("<Dt>2025-07-01</Dt>"));
  tevqKesaLV lv(&kesa, false, false);
  choose(lv, path(lv, {company(), QStringLiteral("03.2025"), QStringLiteral("Abrechnung 1"),
                                          QString::fromLatin1("Überweisungsdaten-Bank (SEPA) Personal")}));
  std::string out = kesa.dir().file("out");
  fs::create_directories(out);
  {
    KeScriptedAnswers answers;
    answers.press(QStringLiteral("Ja")).press(QStringLiteral("Nein"));
    // A name is ready although the answer is "Nein", so a file would appear if the export went on
    // regardless.
    answers.saveFileName(QString::fromStdString(out + "/no"));
    press(lv, "Exportieren");
    EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("unverändert exportiert")));
    EXPECT_FALSE(fs::exists(out + "/no"));
  }
  {
    KeScriptedAnswers answers;
    // The second "Ja" agrees to the unchanged export; no date is asked for, and the file equals
    // the stored text.
    answers.press(QStringLiteral("Ja")).press(QStringLiteral("Ja"));
    answers.saveFileName(QString::fromStdString(out + "/yes"));
    press(lv, "Exportieren");
    EXPECT_EQ(ke_read_file(out + "/yes"), lvfx_sepa("<Dt>2025-07-01</Dt>"));
  }
}

TEST_F(LvWindow, MergeOfThreeCheckedPdfsInTreeOrder) {
  archiveFixture();
  tevqKesaLV lv(&kesa, false, false);
  QTreeWidgetItem *month = path(lv, {company(), QStringLiteral("03.2025")});
  // Run 1's invoice is left out: three PDFs remain.
  month->setCheckState(0, Qt::Checked);
  path(lv, {company(), QStringLiteral("03.2025"), QStringLiteral("Abrechnung 1"),
            QStringLiteral("Rechnung Lohn")})
      ->setCheckState(0, Qt::Unchecked);
  choose(lv, top(lv, company()));
  std::string out = kesa.dir().file("out");
  fs::create_directories(out);
  KeScriptedAnswers answers;
  QString proposal;
  tevq_setSaveFileNameHook([&](const QString &, const QString &p, const QString &) {
    proposal = p;
    return QString::fromStdString(out + "/merged");
  });
  press(lv, "Exportieren");
  tevq_setSaveFileNameHook(nullptr);
  // Several lists are proposed under the common name "Listen", not under a row's label; ".pdf" is
  // added to the name chosen, "merged".
  EXPECT_TRUE(proposal.endsWith(QStringLiteral("/Listen")));
  std::string merged = out + "/merged.pdf";
  ASSERT_TRUE(fs::exists(merged));
  std::string text;
  EXPECT_EQ(ke_run("qpdf --check '" + merged + "' >/dev/null 2>&1"), 0);
  ASSERT_EQ(ke_run("pdftotext -layout '" + merged + "' -", &text), 0);
  size_t a = text.find("Lohnabrechnung Lauf 1"), b = text.find("Lohnabrechnung Lauf 2"),
         c = text.find("Seite 2"), d = text.find("Rechnung 815");
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_LT(c, d);
  EXPECT_EQ(text.find("Rechnung 4711"), std::string::npos);
  std::string info;
  ke_run("pdfinfo '" + merged + "'", &info);
  size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // One page of run 1, two of run 2 and one invoice page make 4. substr() skips the six characters
  // of "Pages:" and stoi() the blanks after them.
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 4) << info;
  // The merge folder is gone.
  for (auto &e : fs::directory_iterator((std::string(kesa.datHome()) + "/tmp")))
    EXPECT_FALSE(e.is_directory()) << e.path();
  EXPECT_TRUE(errors.texts.empty()) << (errors.texts.empty() ? "" : errors.texts[0]);
  expectStoredUnchanged();
}

TEST_F(LvWindow, ImportButtonShowsTheImportedRun) {
  archiveFixture();
  std::string pack = kesa.dir().file("lists.ke2");
  tev_el_estack *es = tev_err_new();
  // A package holding one list, both marked as run 3 of 04.2025, a period the archive does not
  // have yet.
  ASSERT_EQ(ke_fixture_list_pack_write(
                pack, ke_xml_listpack_encode_userdata("listpack", kLvFkn, 2025, 4, 3), key,
                {{ke_xml_listpack_encode_userdata("list_vab_pdf", kLvFkn, 2025, 4, 3),
                  pdf_fixture_pages({"April"})}},
                es),
            0);
  tev_err_free(es);
  ke_fixture_login(globals.globals(), "ke");  // the key ring can be saved
  tevqKesaLV lv(&kesa, true, false);
  EXPECT_EQ(path(lv, {company(), QStringLiteral("04.2025")}), nullptr);
  KeScriptedAnswers answers;
  answers.run([&pack, this](QDialog *d) { return importByHand(d, pack, key); });
  press(lv, "Listen von t.e.v. importieren");
  ASSERT_EQ(kesa.infos.size(), 1u);
  EXPECT_EQ(kesa.infos[0].first, 11);
  // The import's notice turned the last-run filter off: the runs show.
  EXPECT_FALSE(lv.lastOnlyBox()->isChecked());
  QTreeWidgetItem *run = path(lv, {company(), QStringLiteral("04.2025"), QStringLiteral("Abrechnung 3")});
  ASSERT_NE(run, nullptr);
  // The new run is opened together with its month, so the clerk sees the imported list without
  // looking for it.
  EXPECT_TRUE(run->isExpanded());
  EXPECT_TRUE(run->parent()->isExpanded());
  EXPECT_EQ(run->child(0)->text(0), QStringLiteral("Lohnabrechnungsdatei (PDF)"));
  EXPECT_TRUE(errors.texts.empty()) << (errors.texts.empty() ? "" : errors.texts[0]);
}

// A list package of another company than the current one, imported while
// only the current company's lists are shown: the filter goes off and the
// imported run shows, as the import's notice says.
TEST_F(LvWindow, ImportForAnotherCompanyShowsItsRun) {
  archiveFixture();
  constexpr int kOther = 456;
  const std::string otherKey = globals.addCompanyKey(kOther, "Andere KG");
  std::string pack = kesa.dir().file("other.ke2");
  tev_el_estack *es = tev_err_new();
  // Enciphered with the key of company 456, while 123 stays the current company.
  ASSERT_EQ(ke_fixture_list_pack_write(
                pack, ke_xml_listpack_encode_userdata("listpack", kOther, 2025, 3, 1), otherKey,
                {{ke_xml_listpack_encode_userdata("list_vab_pdf", kOther, 2025, 3, 1),
                  pdf_fixture_pages({"Andere"})}},
                es),
            0);
  tev_err_free(es);
  ke_fixture_login(globals.globals(), "ke");
  // The current company has its folder in the data directory.
  fs::create_directories(std::string(kesa.spoolDir()) + "/000123");
  // Both filters start on. Run 1 is the last run of its month for company 456, so it is the
  // company filter that would hide it.
  tevqKesaLV lv(&kesa, true, true);
  ASSERT_TRUE(lv.currentFknBox()->isChecked());
  ASSERT_EQ(top(lv, QStringLiteral("000456 Andere KG")), nullptr);
  KeScriptedAnswers answers;
  answers.run([&pack, &otherKey](QDialog *d) { return importByHand(d, pack, otherKey); });
  press(lv, "Listen von t.e.v. importieren");
  EXPECT_FALSE(lv.currentFknBox()->isChecked());
  QTreeWidgetItem *run = path(lv, {QStringLiteral("000456 Andere KG"), QStringLiteral("03.2025"),
                                   QStringLiteral("Abrechnung 1")});
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->isExpanded());
  // The current company's lists are still there.
  EXPECT_NE(top(lv, company()), nullptr);
  EXPECT_TRUE(errors.texts.empty()) << (errors.texts.empty() ? "" : errors.texts[0]);
}

TEST_F(LvWindow, AnEmptiedRunBecomingCurrentIsRemoved) {
  archiveFixture();
  tevqKesaLV lv(&kesa, false, false);
  QTreeWidgetItem *month = path(lv, {company(), QStringLiteral("02.2025")});
  QTreeWidgetItem *run = find(month, QStringLiteral("Abrechnung 1"));
  ASSERT_NE(run, nullptr);
  // Its list deleted from outside the window's own deletion: the run is empty.
  delete run->child(0);
  // Deleting a QTreeWidgetItem takes it out of its parent. run itself still exists here: becoming
  // current starts its removal, which happens in the event loop, after choose() has checked the
  // current row.
  choose(lv, run);
  QCoreApplication::processEvents();
  // From here run is a stale pointer, so rows are looked up by label.
  EXPECT_EQ(path(lv, {company(), QStringLiteral("02.2025"), QStringLiteral("Abrechnung 1")}), nullptr);
  // The month that became current is empty too and goes the same way.
  QCoreApplication::processEvents();
  EXPECT_EQ(path(lv, {company(), QStringLiteral("02.2025")}), nullptr);
  EXPECT_NE(path(lv, {company(), QStringLiteral("03.2025")}), nullptr);
}

namespace {

// Clicks the check box of a row as a clerk does (the box, not the text).
void lvClickBox(QTreeWidget *tree, QTreeWidgetItem *row) {
  tree->scrollToItem(row);
  // The style works out where the box is drawn, and HasCheckIndicator tells it that the row has
  // one. opt.rect is in viewport coordinates, and so is the result.
  QStyleOptionViewItem opt;
  opt.initFrom(tree->viewport());
  opt.rect = tree->visualItemRect(row);
  opt.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
}

// Opens a row by a click on its arrow, as a clerk does.
void lvClickArrow(QTreeWidget *tree, QTreeWidgetItem *row) {
  tree->scrollToItem(row);
  // The arrow stands in the indentation left of the row's own rectangle: with left 40 and
  // indentation 20 the click goes to x = 30.
  const QRect r = tree->visualItemRect(row);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    QPoint(r.left() - tree->indentation() / 2, r.center().y()));
}

}  // namespace

// As the main window opens it (only each month's last run), then with all
// runs shown: ticking "Abrechnung 1" ticks its lists, and "Öffnen" shows
// them, whatever row is current (it did nothing, without a word, until a
// list row was clicked).
TEST_F(LvWindow, OpenShowsTheListsOfATickedRunWithoutAListClicked) {
  list("202503", "0001", "list_vab_pdf", lvQtPdf(QStringLiteral("Lohnabrechnung Lauf 1")));
  list("202503", "0002", "list_vab_pdf", lvQtPdf(QStringLiteral("Lohnabrechnung Lauf 2")));
  snapshot();
  const std::string argvFile = recordingViewer();
  tevqKesaLV lv(&kesa, true, false);
  lv.show();
  QTest::qWait(10);
  // Switching the filter off changes the rows shown, so path() is called after this click and not
  // before.
  QTest::mouseClick(lv.lastOnlyBox(), Qt::LeftButton);
  ASSERT_FALSE(lv.lastOnlyBox()->isChecked());
  // The rows opened by their arrows and the run's box ticked: no row is
  // current.
  QTreeWidgetItem *month = path(lv, {company(), QStringLiteral("03.2025")});
  ASSERT_NE(month, nullptr);
  // Outer row first: the month has no visible arrow until its company is open.
  for (QTreeWidgetItem *row : {month->parent(), month}) {
    lvClickArrow(lv.listView(), row);
    ASSERT_TRUE(row->isExpanded()) << row->text(0).toStdString();
  }
  QTreeWidgetItem *run1 = find(month, QStringLiteral("Abrechnung 1"));
  ASSERT_NE(run1, nullptr);
  lvClickBox(lv.listView(), run1);
  // The case depends on this: clicks on arrows and boxes leave no current row, so opening must go
  // by the ticks.
  ASSERT_EQ(lv.listView()->currentItem(), nullptr);
  ASSERT_TRUE(isOn(run1));
  ASSERT_TRUE(isOn(find(run1, QStringLiteral("Lohnabrechnungsdatei (PDF)"))));
  const std::string shown = openInViewer(lv, argvFile);
  ASSERT_FALSE(shown.empty());
  std::string text;
  ASSERT_EQ(ke_run("pdftotext -layout '" + shown + "' -", &text), 0);
  EXPECT_NE(text.find("Lohnabrechnung Lauf 1"), std::string::npos) << text;
  EXPECT_EQ(text.find("Lohnabrechnung Lauf 2"), std::string::npos) << text;
  ke_pdf_reader_set_query(nullptr);
  expectStoredUnchanged();
}

// Ticked rows without a PDF list below them: "Öffnen" says there is nothing
// to open instead of doing nothing.
TEST_F(LvWindow, OpenOfTickedRowsWithoutAPdfSaysSo) {
  // A single bank file, so the month has no PDF below it and can still be ticked.
  list("202503", "0001", "list_dfu", lvfx_dta(29, 6, 25));
  tevqKesaLV lv(&kesa, true, false);
  lv.show();
  QTreeWidgetItem *month = path(lv, {company(), QStringLiteral("03.2025")});
  ASSERT_NE(month, nullptr);
  lvClickArrow(lv.listView(), month->parent());
  lvClickBox(lv.listView(), month);
  ASSERT_TRUE(isOn(month));
  KeScriptedAnswers answers;
  answers.answer(0);
  press(lv, "Öffnen");
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("keine Liste im PDF-Format")))
      << answers.shown()[0].text.toStdString();
  EXPECT_TRUE(errors.texts.empty()) << (errors.texts.empty() ? "" : errors.texts[0]);
}
