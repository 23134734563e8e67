// The input, display and data-security pages of the settings dialog, driven
// through the two signals of a stand-in settings dialog: what they show of a
// configuration, what they write into a copy of it (only their own keys), the
// font preview, the key-ring list with its entry dialog and the printout of
// the access keys (checked with pdftotext).

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include "dialogs_fixture.h"
#include "globals.h"
#include "ke_by_hand.h"
#include "ke_fixture_company.h"
#include "ke_scripted_answers.h"
#include "ke_xml_keyring.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaConfigDisp.h"
#include "tevqKesaConfigDispPreview.h"
#include "tevqKesaConfigIn.h"
#include "tevqKesaConfigSec.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaSpool.h"

// Stands in for the settings dialog: sends the pages a record to show and a
// record to write into.
class SettingsHarness : public QObject {
  Q_OBJECT
 signals:
  void doSync(ke_xml_config *config, bool defaults);
  void doSave(ke_xml_config *config);
};

namespace {

using Cfg = std::unique_ptr<ke_xml_config, void (*)(void *)>;
Cfg newConfig() {
  return Cfg(static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr)), ke_xml_config_free);
}
Cfg copyOf(const ke_xml_config *c) {
  Cfg copy = newConfig();
  tev_xml2_el_desc_el_copy(copy.get(), c, ke_xml_config_desc, 0);
  return copy;
}
std::string val(const char *v) { return v ? v : "(unset)"; }

class ConfigPagesTest : public DialogsTest {
 protected:
  // Shows cfg, then saves into a copy of it (a key no page owns included).
  Cfg roundTrip(ke_xml_config *cfg) {
    ke_xml_set_text(&cfg->tevlohn, "keep me");
    emit settings.doSync(cfg, false);
    Cfg out = copyOf(cfg);
    emit settings.doSave(out.get());
    EXPECT_EQ(val(out->tevlohn), "keep me");
    return out;
  }
  // Clicks the button (or box) of a page, its window shown, as a person does.
  static void clickOn(QAbstractButton *b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(ke_click_button(b)) << b->text().toStdString();
  }
  // Clicks the row of a page's list, its window shown.
  static void clickRow(QTreeWidget *list, QTreeWidgetItem *row) {
    ASSERT_TRUE(ke_click_row(list, list->model()->index(list->indexOfTopLevelItem(row), 0)));
  }
  SettingsHarness settings;
};

// --- input page ---------------------------------------------------------------------

char *ke_xml_config::*const kInKeys[tevqKesaConfigIn::kBoxes] = {
    &ke_xml_config::fl_in_nav,          &ke_xml_config::fl_in_nav_leave_aw,
    &ke_xml_config::fl_in_no_ask_del,   &ke_xml_config::fl_in_no_beep,
    &ke_xml_config::fl_in_auto_dec,     &ke_xml_config::fl_in_dis_adv_input,
    &ke_xml_config::fl_in_no_autoskip,  &ke_xml_config::fl_in_no_multi_plz,
    &ke_xml_config::fl_in_no_ask_kost,  &ke_xml_config::fl_in_dis_auto_uerst,
    &ke_xml_config::fl_in_ausw_edit,
};

TEST_F(ConfigPagesTest, InputPageShowsOnlyOneAsCheckedAndWritesOneOrZero) {
  tevqKesaConfigIn page(&settings, nullptr, kesa);
  struct Case {
    const char *stored;  // the same value in every key (null: unset)
    bool checked;
  };
  for (const Case &c : {Case{nullptr, false}, Case{"1", true}, Case{"0", false},
                        Case{"yes", false}, Case{"true", false}}) {
    Cfg cfg = newConfig();
    for (auto key : kInKeys) ke_xml_set_text(&(cfg.get()->*key), c.stored);
    Cfg out = roundTrip(cfg.get());
    for (int i = 0; i < tevqKesaConfigIn::kBoxes; ++i) {
      EXPECT_EQ(page.box(i)->isChecked(), c.checked) << val(c.stored) << " box " << i;
      EXPECT_EQ(val(out.get()->*kInKeys[i]), c.checked ? "1" : "0") << val(c.stored) << " " << i;
    }
    // The box below the navigation box follows it.
    EXPECT_EQ(page.box(1)->isEnabled(), c.checked) << val(c.stored);
  }
}

TEST_F(ConfigPagesTest, InputPageDefaultsAndAltN) {
  tevqKesaConfigIn page(&settings, nullptr, kesa);
  Cfg defaults = newConfig();
  ke_xml_set_text(&defaults->fl_in_nav, "0");
  ke_xml_set_text(&defaults->fl_in_nav_leave_aw, "1");
  ke_xml_set_text(&defaults->fl_in_no_autoskip, "1");
  emit settings.doSync(defaults.get(), true);
  EXPECT_FALSE(page.box(0)->isChecked());
  EXPECT_TRUE(page.box(1)->isChecked());
  EXPECT_FALSE(page.box(1)->isEnabled());
  EXPECT_TRUE(page.box(6)->isChecked());

  ASSERT_TRUE(ke_press_key(&page, Qt::Key_N, Qt::AltModifier));
  EXPECT_TRUE(page.box(0)->isChecked());
  EXPECT_TRUE(page.box(1)->isEnabled());
  ASSERT_TRUE(ke_press_key(&page, Qt::Key_N, Qt::AltModifier));
  EXPECT_FALSE(page.box(1)->isEnabled());
  // A disabled box keeps its state and is saved with it.
  Cfg out = newConfig();
  emit settings.doSave(out.get());
  EXPECT_EQ(val(out->fl_in_nav_leave_aw), "1");
}

// --- display page -------------------------------------------------------------------

TEST_F(ConfigPagesTest, DisplayPageWithoutKeys) {
  tevqKesaConfigDisp page(&settings, nullptr, kesa);
  Cfg cfg = newConfig();
  ke_xml_set_text(&cfg->disp_font_size, "9");  // the copy's stale font keys go
  Cfg shown = newConfig();
  emit settings.doSync(shown.get(), false);
  EXPECT_TRUE(page.maSortPnr()->isChecked());
  EXPECT_TRUE(page.laSortText()->isChecked());
  for (tevqKesaCheckBox *b : {page.notesOn(), page.notesComplete(), page.notesCurrent(),
                              page.notesStart(), page.abstBr(), page.listAllFkn()})
    EXPECT_FALSE(b->isChecked());
  for (tevqKesaCheckBox *b : {page.notesComplete(), page.notesCurrent(), page.notesStart()})
    EXPECT_FALSE(b->isEnabled());
  // Each font box names the program's font, which applies while no key is set.
  EXPECT_EQ(page.fontSize()->currentText(), QStringLiteral("Standard (%1)").arg(kTestFontPointSize));
  EXPECT_EQ(page.fontFamily()->currentText(),
            QStringLiteral("Standard (%1)").arg(QLatin1String(ke_test_family_name(KeTestFamily::DejaVu))));
  EXPECT_EQ(page.fontStretch()->currentText(), QStringLiteral("Standard (Normal)"));
  // The heading of the font part stands where its part begins, as the
  // fields below it do, not indented.
  const QLabel *heading = nullptr;
  for (const QLabel *l : page.findChildren<QLabel *>())
    if (l->text() == QStringLiteral("Schrift")) heading = l;
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->x(), page.fontSize()->x());
  EXPECT_TRUE(heading->alignment() & Qt::AlignLeft);
  emit settings.doSave(cfg.get());
  EXPECT_EQ(val(cfg->disp_ma_sort), "pnr");
  EXPECT_EQ(val(cfg->disp_la_sort), "text");
  for (char *v : {cfg->fl_enb_notes, cfg->fl_disp_notes_complete, cfg->fl_disp_notes_current,
                  cfg->fl_disp_notes_start, cfg->fl_disp_abst_br, cfg->fl_disp_list_all_fkn})
    EXPECT_EQ(val(v), "0");
  EXPECT_EQ(val(cfg->disp_font_size), "(unset)");
  EXPECT_EQ(val(cfg->disp_font_family), "(unset)");
  EXPECT_EQ(val(cfg->disp_font_stretch), "(unset)");
}

TEST_F(ConfigPagesTest, DisplayPageSortsAndFont) {
  tevqKesaConfigDisp page(&settings, nullptr, kesa);
  struct Case {
    const char *ma, *la, *size, *family, *stretch;
    const char *maOut, *laOut, *sizeOut, *familyOut, *stretchOut, *stretchShown;
  };
  const Case cases[] = {
      {"name", "la", "12", "Courier", "75", "name", "la", "12", "Courier", "75", "Komprimiert"},
      {"NAME", "LA", "", "", "100", "pnr", "text", "(unset)", "(unset)", "(unset)",
       "Standard (Normal)"},
      {"x", nullptr, "6", "Verdana", "200", "pnr", "text", "6", "Verdana", "200",
       "Sehr Stark Ausgedehnt"},
      // Values written by hand stay; an unknown stretch shows normal width.
      {nullptr, "text", "20", "DejaVu Sans", "33", "pnr", "text", "20", "DejaVu Sans", "(unset)",
       "Standard (Normal)"},
  };
  for (const Case &c : cases) {
    Cfg cfg = newConfig();
    ke_xml_set_text(&cfg->disp_ma_sort, c.ma);
    ke_xml_set_text(&cfg->disp_la_sort, c.la);
    ke_xml_set_text(&cfg->disp_font_size, c.size);
    ke_xml_set_text(&cfg->disp_font_family, c.family);
    ke_xml_set_text(&cfg->disp_font_stretch, c.stretch);
    Cfg out = roundTrip(cfg.get());
    const std::string at = val(c.ma) + "/" + val(c.stretch);
    EXPECT_EQ(page.fontStretch()->currentText().toLatin1().toStdString(), c.stretchShown) << at;
    EXPECT_EQ(val(out->disp_ma_sort), c.maOut) << at;
    EXPECT_EQ(val(out->disp_la_sort), c.laOut) << at;
    EXPECT_EQ(val(out->disp_font_size), c.sizeOut) << at;
    EXPECT_EQ(val(out->disp_font_family), c.familyOut) << at;
    EXPECT_EQ(val(out->disp_font_stretch), c.stretchOut) << at;
  }
  EXPECT_EQ(tevqKesaFontStretchOf("Komprimiert"), 75);
  EXPECT_EQ(tevqKesaFontStretchOf("Breit"), 0);
  EXPECT_EQ(tevqKesaFontStretchLabel(33), nullptr);

  // "Standard" drops all three font keys at the next save.
  Cfg font = newConfig();
  ke_xml_set_text(&font->disp_font_size, "12");
  ke_xml_set_text(&font->disp_font_family, "Arial");
  ke_xml_set_text(&font->disp_font_stretch, "150");
  emit settings.doSync(font.get(), false);
  clickOn(page.fontReset());
  Cfg out = copyOf(font.get());
  emit settings.doSave(out.get());
  EXPECT_EQ(val(out->disp_font_size) + val(out->disp_font_family) + val(out->disp_font_stretch),
            "(unset)(unset)(unset)");
}

TEST_F(ConfigPagesTest, DisplayPageNotesBoxesAndFontPreview) {
  tevqKesaConfigDisp page(&settings, nullptr, kesa);
  Cfg cfg = newConfig();
  emit settings.doSync(cfg.get(), false);
  ASSERT_FALSE(page.notesOn()->isChecked());
  clickOn(page.notesOn());
  EXPECT_TRUE(page.notesStart()->isEnabled());
  clickOn(page.notesStart());
  clickOn(page.notesOn());
  ASSERT_FALSE(page.notesOn()->isChecked());
  EXPECT_FALSE(page.notesStart()->isEnabled());
  emit settings.doSave(cfg.get());
  EXPECT_EQ(val(cfg->fl_disp_notes_start), "1");

  // All entries empty: the application's font at normal width.
  KeScriptedAnswers answers;
  QFont seen;
  auto look = [&](QDialog *d) {
    EXPECT_NE(qobject_cast<tevqKesaConfigDispPreview *>(d), nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Schrift-Einstellungen Vorschau"));
    seen = d->font();
    return int(QDialog::Rejected);
  };
  answers.run(look);
  clickOn(page.fontPreview());
  EXPECT_EQ(seen.family(), QApplication::font().family());
  EXPECT_EQ(seen.pointSize(), QApplication::font().pointSize());
  EXPECT_EQ(seen.stretch(), 100);

  page.fontSize()->setCurrentItem(page.fontSize()->indexOf("14"));
  page.fontFamily()->setCurrentItem(page.fontFamily()->indexOf("Courier New"));
  page.fontStretch()->setCurrentItem(page.fontStretch()->indexOf("Ausgedehnt"));
  answers.run(look);
  clickOn(page.fontPreview());
  EXPECT_EQ(seen.family(), QStringLiteral("Courier New"));
  EXPECT_EQ(seen.pointSize(), 14);
  EXPECT_EQ(seen.stretch(), 125);
  EXPECT_EQ(answers.shown().size(), 2u);
}

// --- data-security page -----------------------------------------------------------------

class ConfigSecTest : public ConfigPagesTest {
 protected:
  void SetUp() override {
    ConfigPagesTest::SetUp();
    kesa->setGlobals(globals.globals());
    kesa->setRoot(true);
  }
  void TearDown() override {
    tevqKesaConfigSec::setEntryEditor(nullptr);
    kesa->setGlobals(nullptr);
    ConfigPagesTest::TearDown();
  }
  ke_xml_keyring *ring() const { return globals.globals()->keyring; }
  // Entry without a data key.
  void addWithoutKey(int fkn, const char *name) {
    keyringAddFirma(ring(), fkn, "00000000000000000000000000000000", name);
    ke_xml_key_firma *kf = ke_xml_keyring_find_firma(ring(), fkn);
    ke_xml_set_text(&kf->data_key, nullptr);
  }
  static std::vector<std::string> rows(const tevqKesaConfigSec &page) {
    std::vector<std::string> out;
    for (int i = 0; i < page.keyringList()->topLevelItemCount(); ++i) {
      const QTreeWidgetItem *it = page.keyringList()->topLevelItem(i);
      out.push_back((it->text(0) + u'|' + it->text(1) + u'|' + it->text(2)).toLatin1().toStdString());
    }
    return out;
  }

  KeFixtureGlobals globals;
};

TEST_F(ConfigSecTest, KeyringListAndItsEntryDialog) {
  // A company known to the data directory shows the name from there.
  KeFixtureCompany co{4711, "Test GmbH"};
  KeFixtureStack st;
  globals.addCompanyKey(4711, "Alter Name");
  ASSERT_EQ(co.writePeriod(*kesa->spool(), 2025, 1, st), 0) << st.text();
  ASSERT_EQ(kesa->spool()->sync(), 0);
  kesa->spool()->syncNames(4711);
  globals.addCompanyKey(12, "Zwölf AG");
  ke_xml_set_text(&ke_xml_keyring_find_firma(ring(), 12)->portal_user, "p12");

  kesa->setRoot(false);
  tevqKesaConfigSec page(&settings, nullptr, kesa);
  EXPECT_EQ(rows(page), (std::vector<std::string>{"004711|Test GmbH|", "000012|Zwölf AG|p12"}));
  EXPECT_FALSE(page.printButton()->isEnabled());
  EXPECT_TRUE(page.editButton()->isEnabled());

  // The entry dialog gets the entry; an accepted change fills the list again.
  int calls = 0;
  tevqKesaConfigSec::setEntryEditor([&](QWidget *, ke_xml_key_firma *kf, QObject *s) {
    ++calls;
    EXPECT_EQ(s, &settings);
    EXPECT_EQ(val(kf->fkn), "12");
    ke_xml_set_text(&kf->portal_user, "neu");
    return 1;
  });
  clickRow(page.keyringList(), page.keyringList()->topLevelItem(1));
  QTest::keyClick(page.keyringList(), Qt::Key_Return);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rows(page)[1], "000012|Zwölf AG|neu");

  // The key ring changed behind the page: a notice, and the list is read again.
  keyringDelFirma(ring(), 12);
  clickRow(page.keyringList(), page.keyringList()->topLevelItem(1));
  KeScriptedAnswers answers;
  answers.answer(QDialog::Accepted);
  clickOn(page.editButton());
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_NE(answers.shown()[0].text.indexOf(QStringLiteral("Schlüsselbund wurde inzwischen")), -1);
  EXPECT_EQ(rows(page), (std::vector<std::string>{"004711|Test GmbH|"}));

  // A dialog that cannot be made: the internal error, the page stays.
  tevqKesaConfigSec::setEntryEditor([](QWidget *, ke_xml_key_firma *, QObject *) { return -1; });
  clickRow(page.keyringList(), page.keyringList()->topLevelItem(0));
  clickOn(page.editButton());
  ASSERT_EQ(errMessages.size(), 1u);
  EXPECT_NE(errMessages[0].find("Ooops! interner fehler bei:"), std::string::npos);
}

TEST_F(ConfigSecTest, BackupDirectoryAndSafeWriting) {
  tevqKesaConfigSec page(&settings, nullptr, kesa);
  struct Case {
    const char *flDefault, *dir, *disSec;
    const char *typed;  // typed into the field after the sync (null: nothing)
    bool fieldEnabled;
    const char *defaultOut, *dirOut, *disSecOut;
  };
  const std::string backup = kesa->backupDir();
  const Case cases[] = {
      {"1", "/srv/alt", "1", nullptr, false, "1", "(unset)", "1"},
      {"0", "/srv/sich", nullptr, nullptr, true, "0", "/srv/sich", "0"},
      {"0", nullptr, "0", nullptr, true, "0", "(unset)", "0"},
      {nullptr, "/srv/x", "yes", "/srv/neu", true, "0", "/srv/neu", "0"},
  };
  for (const Case &c : cases) {
    Cfg cfg = newConfig();
    ke_xml_set_text(&cfg->fl_backup_dir_default, c.flDefault);
    ke_xml_set_text(&cfg->backup_dir, c.dir);
    ke_xml_set_text(&cfg->fl_dis_xml_sec, c.disSec);
    emit settings.doSync(cfg.get(), false);
    const std::string at = val(c.flDefault) + " " + val(c.dir);
    EXPECT_EQ(ke_can_change(page.backupDir()), c.fieldEnabled) << at;
    EXPECT_EQ(page.backupDirChoose()->isEnabled(), c.fieldEnabled) << at;
    if (!c.fieldEnabled) {
      EXPECT_EQ(page.backupDir()->valLatin1(), backup) << at;
    }
    if (c.typed) page.backupDir()->setVal(c.typed);
    Cfg out = copyOf(cfg.get());
    emit settings.doSave(out.get());
    EXPECT_EQ(val(out->fl_backup_dir_default), c.defaultOut) << at;
    EXPECT_EQ(val(out->backup_dir), c.dirOut) << at;
    EXPECT_EQ(val(out->fl_dis_xml_sec), c.disSecOut) << at;
  }
  // Clicking "Standard" closes the field, clicking again opens it; the
  // chooser's answer lands in it.
  ASSERT_FALSE(page.backupDirDefault()->isChecked());
  clickOn(page.backupDirDefault());
  EXPECT_FALSE(ke_can_change(page.backupDir()));
  EXPECT_TRUE(page.backupDir()->isEnabled()) << "the default is drawn greyed out";
  clickOn(page.backupDirDefault());
  EXPECT_TRUE(ke_can_change(page.backupDir()));
  KeScriptedAnswers answers;
  answers.run([&](QDialog *d) {
    auto *fd = qobject_cast<QFileDialog *>(d);
    EXPECT_NE(fd, nullptr);
    if (!fd) return int(QDialog::Rejected);
    EXPECT_EQ(fd->windowTitle(), QStringLiteral("t.e.v. KesaOnline - Verzeichnis wählen"));
    fd->selectFile(QString::fromStdString(backup));
    return int(QDialog::Accepted);
  });
  clickOn(page.backupDirChoose());
  EXPECT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(page.backupDir()->valLatin1(), backup);
}

// The access keys into a PDF in a folder that does not exist: the clerk is
// told, no internal error.
TEST_F(ConfigSecTest, AccessKeysThatCannotBePrintedAreTold) {
  globals.addCompanyKey(1, "Firma");
  tevqKesaConfigSec page(&settings, nullptr, kesa);
  const std::string pdf = kesa->dir().file("fehlt/schluessel.pdf");
  KeScriptedAnswers answers;
  answers.printToPdf(pdf).answer(0);
  clickOn(page.printButton());
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("Der Ausdruck kann nicht erstellt")))
      << answers.shown()[1].text.toStdString();
  EXPECT_TRUE(errMessages.empty()) << errors();
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ConfigSecTest, AccessKeysPrintedToAPrivatePdf) {
  std::vector<std::string> keys;
  for (int fkn = 1; fkn <= 20; ++fkn) {
    if (fkn == 7) {
      addWithoutKey(7, "Ohne Schlüssel");
      continue;
    }
    keys.push_back(globals.addCompanyKey(fkn, "Firma"));
  }
  ke_xml_set_text(&ke_xml_keyring_find_firma(ring(), 3)->portal_user, "portal3");
  tevqKesaConfigSec page(&settings, nullptr, kesa);
  ASSERT_TRUE(page.printButton()->isEnabled());
  const std::string pdf = kesa->dir().file("schluessel.pdf");
  // An older printout readable by everyone becomes private too.
  ASSERT_TRUE(ke_write_file(pdf, "old"));
  ASSERT_EQ(chmod(pdf.c_str(), 0644), 0);
  KeScriptedAnswers answers;
  answers.printToPdf(pdf);
  clickOn(page.printButton());
  ASSERT_EQ(answers.shown().size(), 1u);  // the printer set-up, no failure
  EXPECT_TRUE(errMessages.empty()) << errors();

  struct stat st {};
  ASSERT_EQ(stat(pdf.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string text;
  ASSERT_EQ(ke_run("pdftotext -layout -enc UTF-8 " + pdf + " -", &text), 0);
  const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QStringList pages = t.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 2) << text;
  // (The PDF draws "ff" as one ligature.)
  EXPECT_TRUE(pages[0].contains(QStringLiteral("KesaOnline Zugri"))) << text;
  EXPECT_TRUE(pages[0].contains(QStringLiteral("sschlüssel"))) << text;
  EXPECT_TRUE(pages[0].contains(QStringLiteral("VERTRAULICH - NICHT per E-Mail senden!")));
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Schlüssel/Prüfsumme")));
  // One row per company, 15 on the first page; the company without key has "n/v".
  for (int fkn = 1; fkn <= 20; ++fkn) {
    const QString num = QStringLiteral("%1").arg(fkn, 6, 10, QLatin1Char('0'));
    // (As a whole word: a random key may hold the same digits.)
    EXPECT_EQ(t.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(num))), 1) << fkn;
    EXPECT_TRUE(pages[fkn <= 15 ? 0 : 1].contains(num)) << fkn;
  }
  EXPECT_EQ(t.count(QStringLiteral("n/v")), 1);
  EXPECT_TRUE(t.contains(QStringLiteral("portal3")));
  for (const std::string &k : keys) EXPECT_TRUE(t.contains(QString::fromLatin1(k.c_str()))) << k;
  // Each key with its digest line below it.
  EXPECT_TRUE(t.contains(QString::fromLatin1(keyringKeyMd5(ke_xml_keyring_find_firma(ring(), 1)))));
  EXPECT_EQ(t.count(QRegularExpression(QStringLiteral("\\b[0-9a-f]{32}\\b"))), 2 * 19) << text;
  // No key reaches the program log.
  const std::string log = ke_read_file(kesa->log()->path());
  for (const std::string &k : keys) EXPECT_EQ(log.find(k), std::string::npos);
}

TEST_F(ConfigSecTest, OnlyTheAdministratorPrints) {
  globals.addCompanyKey(5, "Fünf");
  kesa->setRoot(false);
  tevqKesaConfigSec page(&settings, nullptr, kesa);
  KeScriptedAnswers answers;
  // The button is shown but cannot be clicked, nor reached by its key.
  ASSERT_TRUE(ke_show_window(&page));
  ASSERT_TRUE(page.printButton()->isVisible());
  EXPECT_FALSE(page.printButton()->isEnabled());
  ASSERT_TRUE(ke_press_key(&page, Qt::Key_D, Qt::AltModifier));
  EXPECT_TRUE(answers.shown().empty());
}

}  // namespace

#include "config_pages_test.moc"
