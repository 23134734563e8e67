// The lists and documents window in the main program, as a new user meets
// it on the sample data directory: a list package imported through the
// main import (the window opens at its month), a pay slip opened in the
// configured viewer, a bank file exported, the window hidden and shown again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidgetItem>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "globals.h"
#include "ke_app_env.h"
#include "ke_fixture_company.h"
#include "ke_fixture_import.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaImp.h"
#include "tevqKesaLV.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevqKesaWindows.h"

namespace fs = std::filesystem;

namespace {

// Works on the window that the program keeps, found among the top-level widgets and not built by
// the tests. Opening and closing go through s->windows() or the import.
class ListsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    ASSERT_TRUE(env.writeSample());
    s = ke_app_logged_in_state(env, ke_start_params{});
    ASSERT_FALSE(::testing::Test::HasFailure());
    s->setCurrent(100, 2025, 1);
  }
  void TearDown() override {
    tev_err_clear(wd_err_anchor());
    // The kept window outlives a close, so it is deleted by hand, and before the state through
    // which it was opened. The list of widgets is a copy, which allows deleting during the loop.
    for (QWidget *w : QApplication::topLevelWidgets())
      if (qobject_cast<tevqKesaLV *>(w)) delete w;
    s.reset();
  }
  // Returns null as long as no such window exists. Comparing two results tells whether the window
  // was kept or built anew.
  static tevqKesaLV *window() {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *lv = qobject_cast<tevqKesaLV *>(w)) return lv;
    return nullptr;
  }
  // Looks at direct children only and takes the first with that label. A null parent gives null,
  // so a failed search can be passed on to the next one.
  static QTreeWidgetItem *child(QTreeWidgetItem *parent, const QString &label) {
    for (int i = 0; parent && i < parent->childCount(); ++i)
      if (parent->child(i)->text(0) == label) return parent->child(i);
    return nullptr;
  }

  KeAppEnv env;
  KeFixtureStack st;
  std::unique_ptr<tevqKesaState> s;
  KeTempDir out;
};

}  // namespace

TEST_F(ListsWindow, ImportedPackageOpensTheWindowAtItsMonthThenOpenAndExport) {
  const char *key = keyringGetFirma(glob->keyring, 100)->data_key;
  // A record of 128 blanks with two filled places: the start, and the six characters at offset 50.
  // The export is later compared with this whole text.
  std::string dta(128, ' ');
  dta.replace(0, 7, "0128AGK");
  dta.replace(50, 6, "290625");
  std::string pack = out.file("lists.ke2");
  ASSERT_EQ(ke_fixture_list_pack_write(
                pack, ke_xml_listpack_encode_userdata("listpack", 100, 2025, 1, 1), key,
                {{ke_xml_listpack_encode_userdata("list_vab_pdf", 100, 2025, 1, 1), "%PDF-1.4 slip"},
                 {ke_xml_listpack_encode_userdata("list_dfu", 100, 2025, 1, 1), dta}},
                st),
            0)
      << st.text();

  KeScriptedAnswers answers;
  // Queued before the import, which runs the dialog and returns only after it. The key is set and
  // open() and imp() are called directly, without clicks; open() has to come first, as it loads
  // what imp() imports.
  answers.run([key](QDialog *d) {
    auto *imp = dynamic_cast<tevqKesaImp *>(d);
    EXPECT_NE(imp, nullptr);
    if (!imp) return 0;
    imp->keyField()->setFocus();
    imp->keyField()->setText(QString::fromLatin1(key));
    imp->open();
    imp->imp();
    return imp->result();
  });
  bool quit = false;
  ASSERT_EQ(s->import(pack.c_str(), false, &quit), 0);
  tevqKesaLV *lv = window();
  ASSERT_NE(lv, nullptr);
  EXPECT_TRUE(lv->isVisible());
  QTreeWidgetItem *company = lv->listView()->topLevelItem(0);
  ASSERT_NE(company, nullptr);
  EXPECT_TRUE(company->text(0).startsWith(QStringLiteral("000100")));
  QTreeWidgetItem *month = child(company, QStringLiteral("01.2025"));
  ASSERT_NE(month, nullptr);
  // Both levels are expanded although the test touched neither, so the import itself led the
  // window to this month.
  EXPECT_TRUE(company->isExpanded());
  EXPECT_TRUE(month->isExpanded());

  // Opening the pay slip in the configured viewer.
  std::string script = out.file("viewer.sh"), argvFile = out.file("argv.txt");
  // The script stands in for a viewer and writes its arguments one per line. It writes to a
  // ".part" file and renames it at the end, so the waiting loop below cannot meet a half-written
  // file.
  ASSERT_TRUE(ke_write_file(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + argvFile +
                                        ".part\"\nmv \"" + argvFile + ".part\" \"" + argvFile +
                                        "\"\n"));
  fs::permissions(script, fs::perms::owner_all);
  // The configuration holds an allocated string: the old one is freed and the new one allocated
  // with tev_strdup, as a literal or a pointer into script could not be freed later.
  tev_free(s->config()->fl_prog_pdf_viewer);
  s->config()->fl_prog_pdf_viewer = tev_strdup(script.c_str());
  QTreeWidgetItem *slip = child(month, QStringLiteral("Lohnabrechnungsdatei (PDF)"));
  ASSERT_NE(slip, nullptr);
  lv->listView()->setCurrentItem(slip);
  lv->openButton()->click();
  QElapsedTimer t;
  t.start();
  // The viewer is a process of its own, so its file appears some time after the click. After ten
  // seconds the loop gives up and the check for an empty text fails.
  while (!fs::exists(argvFile) && t.elapsed() < 10000)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::string argv = ke_read_file(argvFile);
  ASSERT_FALSE(argv.empty());
  // The script ends the path with a line break, which is cut off. The file named there must hold
  // the readable contents, not the enciphered form of the package.
  EXPECT_EQ(ke_read_file(argv.substr(0, argv.size() - 1)), "%PDF-1.4 slip");

  // Exporting the bank file without a new date.
  lv->listView()->setCurrentItem(
      child(month, QString::fromLatin1("Überweisungsdaten-Bank (DTA) Personal")));
  // Two replies in the order of the export: first the question about a new date, then the file
  // name.
  answers.press(QStringLiteral("Nein"));
  answers.saveFileName(QString::fromStdString(out.file("bank")));
  lv->exportButton()->click();
  // The name was given as "bank"; the export adds ".dta". The bytes equal the original, including
  // the 290625 at offset 50.
  EXPECT_EQ(ke_read_file(out.file("bank.dta")), dta);

  // Closing hides it; the lists command shows it again at the current period.
  tevqKesaWindowResult r;
  ASSERT_EQ(s->windows()->open(tevqKesaWindow::CloseLists, nullptr, {}, &r), 0);
  EXPECT_FALSE(lv->isVisible());
  tevqKesaWindowArgs args;
  args.fkn = 100;
  args.year = 2025;
  args.mo = 1;
  args.run = -1;
  ASSERT_EQ(s->windows()->open(tevqKesaWindow::Lists, nullptr, args, &r), 0);
  EXPECT_TRUE(r.constructed);
  // r.constructed is true here as well, so it is this comparison that shows the window to be the
  // old one.
  EXPECT_EQ(window(), lv);
  EXPECT_TRUE(lv->isVisible());
}

// Documents an update installed while the window was kept (hidden or open)
// are in the tree when the main window shows the documents.
TEST_F(ListsWindow, TheDocumentsAnUpdateInstalledAreShownInTheKeptWindow) {
  tevqKesaWindowArgs args;
  args.fkn = 100;
  args.year = 2025;
  args.mo = 1;
  args.run = -1;
  tevqKesaWindowResult r;
  // Opened once before the document exists, so the tree is first built without it.
  ASSERT_EQ(s->windows()->open(tevqKesaWindow::Lists, nullptr, args, &r), 0);
  tevqKesaLV *lv = window();
  ASSERT_NE(lv, nullptr);
  ASSERT_TRUE(ke_write_file(std::string(s->spool()->docDir()) + "/Jahresmeldung.pdf", "%PDF-1.4"));
  args.docs = true;
  ASSERT_EQ(s->windows()->open(tevqKesaWindow::Lists, nullptr, args, &r), 0);
  EXPECT_EQ(window(), lv);
  // With docs set, the window moves its selection to the documents node, and the search below
  // starts from there.
  QTreeWidgetItem *docs = lv->listView()->currentItem();
  ASSERT_NE(docs, nullptr);
  EXPECT_EQ(docs->text(0), QStringLiteral("KesaOnline Dokumente"));
  // The label is made of the file type and the file name. Finding it proves that the kept window
  // read the directory again.
  EXPECT_NE(child(docs, QStringLiteral("PDF: Jahresmeldung.pdf")), nullptr);
}
