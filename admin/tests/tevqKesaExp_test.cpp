// The export windows as a user meets them: a description made in the
// editor is stored and listed again, the template until the first change,
// deleting the last removes the file, an unknown field pair survives until
// its description is saved from the editor, and an export of two of three
// employees; deleted employees only on request; "Nein, Abbruch" keeps the file.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ke_by_hand.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "tev_mem.h"
#include "tevqKesaCheckListItem.h"
#include "ke_window_fit.h"
#include "tevqKesaExp.h"
#include "tevqKesaExpDesc.h"
#include "ke_heading_check.h"
#include "tevqTextArea.h"
#include "tevqKesaExpStart.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevq_kesa_exp_desc.h"

namespace {

// Exercises the export windows on a fake installation with company 12 in February 2025. The list
// window tevqKesaExp opens the editor tevqKesaExpDesc for a description and tevqKesaExpStart for
// an export; scripts queued in KeScriptedAnswers beforehand operate these dialogs while the click
// that opened them is still running. Descriptions pass from one window to the next through the
// file at descPath, with the one at templPath read as long as that file is missing. The export
// tests add a ready description and employees, write the period to the spool and compare the CSV
// file byte for byte.
struct ExpFixture {
  KeFixtureGlobals g;
  keFakeKesa kesa;
  KeFixtureStack st;
  KeFixtureCompany company{12, "Muster GmbH"};
  ExpFixture() {
    ke_gui_app();
    kesa.setGlobals(g.globals());
    kesa.setCurrent(12, 2025, 2);
    kesa.setCurrentFirma(company.firma());
  }
  std::string descPath() { return std::string(kesa.datHome()) + "/etc/exp_desc.xml"; }
  std::string templPath() { return std::string(kesa.keHome()) + "/etc/exp_desc_templ.xml"; }
};

// Takes the first column in row order, so comparisons check the sorting as well as the contents.
QStringList names(const tevqKesaListView *lv) {
  QStringList out;
  for (int i = 0; i < lv->topLevelItemCount(); ++i) out << lv->topLevelItem(i)->text(0);
  return out;
}

// Fills the editor: name, separator and the fields with these captions.
std::function<int(QDialog *)> edit(QString name, QString sep, QStringList captions) {
  // Captures by copy, because the returned function runs later, when the parameters are gone.
  return [=](QDialog *d) {
    auto *e = qobject_cast<tevqKesaExpDesc *>(d);
    EXPECT_NE(e, nullptr);
    // EXPECT_NE does not leave the function, so a wrong dialog has to be turned away here.
    if (!e) return 0;
    e->nameEdit()->setText(name);
    e->separatorBox()->setCurrentText(sep);
    for (int i = 0; i < e->fieldList()->topLevelItemCount(); ++i) {
      auto *it = static_cast<tevqKesaCheckListItem *>(e->fieldList()->topLevelItem(i));
      // Sets every row, so a field that was checked before and is not among the captions is
      // switched off.
      it->setOn(captions.contains(it->text(0)));
    }
    e->saveButton()->click();
    // Passes on what the save click set: it stays 0 if the editor refused to save.
    return e->result();
  };
}

TEST(TevqKesaExp, DescriptionsAreStoredAndListedAgain) {
  ExpFixture f;
  {
    tevqKesaExp d(nullptr, &f.kesa);
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(names(d.listView()).isEmpty());
    EXPECT_FALSE(d.startButton()->isEnabled());
    EXPECT_FALSE(d.editButton()->isEnabled());
    KeScriptedAnswers answers;
    // A new description starts with apostrophes and "Semikolon" and no field;
    // saving without a field keeps the editor open.
    answers.run([](QDialog *dlg) {
      auto *e = qobject_cast<tevqKesaExpDesc *>(dlg);
      EXPECT_TRUE(e->apostrophBox()->isChecked());
      EXPECT_EQ(e->separatorBox()->currentText(), QStringLiteral("Semikolon"));
      e->nameEdit()->setText(QStringLiteral("Leer"));
      e->saveButton()->click();
      EXPECT_EQ(e->result(), 0);
      return 0;
    });
    // Second in the queue, as the message appears while the script above is still inside the
    // editor.
    answers.answer(0);  // the validation message
    d.newButton()->click();
    // The script returned 0, which counts as leaving the editor without saving, so no file may
    // appear.
    EXPECT_FALSE(std::filesystem::exists(f.descPath()));
    answers.run(edit(QStringLiteral("Namen"), QStringLiteral("Komma"),
                     {QStringLiteral("Name"), QStringLiteral("Personalnummer")}));
    d.newButton()->click();
    EXPECT_TRUE(d.startButton()->isEnabled());
  }
  ASSERT_TRUE(std::filesystem::exists(f.descPath()));
  // A new window has nothing but the file to go by, which proves that the description was stored.
  tevqKesaExp again(nullptr, &f.kesa);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(names(again.listView()), QStringList{QStringLiteral("Namen")});
  // Deleting the last description removes the file.
  again.delButton()->click();
  EXPECT_FALSE(std::filesystem::exists(f.descPath()));
}

// A euro sign typed into the name is kept as "EUR" (the fields' way with
// it), never stored as "?".
TEST(TevqKesaExp, AEuroSignInTheNameIsNotStoredAsAQuestionMark) {
  ExpFixture f;
  {
    tevqKesaExp d(nullptr, &f.kesa);
    ASSERT_TRUE(d.ok());
    KeScriptedAnswers answers;
    answers.run([&](QDialog *dlg) {
      auto *e = qobject_cast<tevqKesaExpDesc *>(dlg);
      EXPECT_NE(e, nullptr);
      if (!e) return 0;
      const QString name = QString::fromUtf16(u"Lohn €");
      EXPECT_TRUE(ke_type_into(e->nameEdit(), name));
      // One field must be checked, since the editor refuses a description without any.
      static_cast<tevqKesaCheckListItem *>(e->fieldList()->topLevelItem(0))->setOn(true);
      EXPECT_TRUE(ke_click_shown(e, QStringLiteral("Speichern")));
      return e->result();
    });
    ASSERT_TRUE(ke_click_shown(&d, QStringLiteral("Neu")));
  }
  tevqKesaExp again(nullptr, &f.kesa);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(names(again.listView()), QStringList{QStringLiteral("Lohn EUR")});
}

// A name of the thirty characters the field takes shows whole, at the test
// font and at 11 pt.
TEST(TevqKesaExp, TheDescriptionsNameHasTheRoomOfItsLength) {
  ExpFixture f;
  for (int points : {0, 11}) {
    // Set before the editor is built, so that its layout is worked out with this font.
    KeAppFontSize font(points);
    tevqKesaExpDesc e(nullptr, &f.kesa, nullptr);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    QLineEdit *name = e.nameEdit();
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, QStringLiteral("Lohnjournal Abteilung Nordwest"));
    QApplication::processEvents();
    // The text typed is exactly 30 characters long (11 + 1 + 9 + 1 + 8), so a smaller size means
    // that the field cut it off.
    EXPECT_EQ(name->text().size(), 30);
    // Measures the area left for text inside the field, not the field's outer width, and asks for
    // one pixel more than the text needs.
    EXPECT_GE(tevq_lineEditTextArea(name, name->rect()).width(),
              name->fontMetrics().horizontalAdvance(name->text()) + 1)
        << points;
  }
}

// The format settings are headed as every part of a window is: the title
// bold, no line beside or under it.
TEST(TevqKesaExp, TheFormatSettingsHaveAHeading) {
  ExpFixture f;
  tevqKesaExpDesc e(nullptr, &f.kesa, nullptr);
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  QLabel *title = nullptr;
  for (QLabel *l : e.findChildren<QLabel *>())
    if (l->isVisible() && l->text() == QStringLiteral("Ausgabeformat")) title = l;
  EXPECT_EQ(ke_heading_faults(title), "");
}

TEST(TevqKesaExp, TemplateUntilFirstChangeAndUnknownPairsKept) {
  ExpFixture f;
  // The template lists B before A. Both hold the unknown tag OLD; B also has the known tag PNR.
  ASSERT_TRUE(ke_write_file(
      f.templPath(),
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN TEV_XML_RELEASE=\"3.0\">"
      "<EXP_LIST><EXP_LIST_EL><NAME>B</NAME><FIELD_LIST><FIELD_LIST_EL><LV1_TAG>OLD</LV1_TAG>"
      "</FIELD_LIST_EL><FIELD_LIST_EL><LV1_TAG>PNR</LV1_TAG></FIELD_LIST_EL></FIELD_LIST>"
      "</EXP_LIST_EL><EXP_LIST_EL><NAME>A</NAME><FIELD_LIST><FIELD_LIST_EL><LV1_TAG>OLD</LV1_TAG>"
      "</FIELD_LIST_EL></FIELD_LIST></EXP_LIST_EL></EXP_LIST></TEV_XML2_MAIN>\n"));
  tevqKesaExp d(nullptr, &f.kesa);
  ASSERT_TRUE(d.ok());
  // Sorted by name, not in the order of the file, which makes B row 1 below.
  EXPECT_EQ(names(d.listView()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  // Opening and listing alone must not turn the template into a file of the user's own.
  EXPECT_FALSE(std::filesystem::exists(f.descPath()));
  // Change "B" in the editor: its unknown pair goes; "A" keeps its own.
  d.listView()->setCurrentItem(d.listView()->topLevelItem(1));
  KeScriptedAnswers answers;
  answers.run(edit(QStringLiteral("B"), QStringLiteral("Semikolon"), {QStringLiteral("Personalnummer")}));
  d.editButton()->click();
  // The first change writes the whole list, so A from the template is in the new file too.
  ASSERT_TRUE(std::filesystem::exists(f.descPath()));
  const std::string text = ke_read_file(f.descPath());
  const size_t b = text.find("<NAME>B</NAME>");
  ASSERT_NE(b, std::string::npos) << text;
  // Relies on A being stored before B: a search from B's name to the end must find no OLD, while
  // the search from the start below still finds the one of A.
  EXPECT_EQ(text.find("OLD", b), std::string::npos) << text;
  EXPECT_NE(text.find("OLD"), std::string::npos) << text;
}

// Adds a description of two fields and four employees, one of them deleted. The employees exist
// only in memory until a test calls writePeriod, which has to happen before an export window is
// opened. The windows get desc as a bare pointer; being declared after the fixture, they are gone
// before the destructor frees it.
struct StartFixture : ExpFixture {
  tevq_kesa_exp_desc *desc = static_cast<tevq_kesa_exp_desc *>(tevq_kesa_exp_desc_new(nullptr, nullptr));
  StartFixture() {
    // The space, the slash and the dot are there to be dropped when the file name is made from
    // this name.
    desc->name = tev_strdup("Lohn Daten/2025.v1");
    desc->fl_apostroph = tev_strdup("off");
    desc->separator = tev_strdup("Komma");
    // Name comes first here, yet the export puts Personalnummer first: the columns do not follow
    // the order of this list.
    for (const char *tag : {"NAME", "PNR"}) {
      auto *fd = static_cast<tevq_kesa_exp_desc_field *>(tevq_kesa_exp_desc_field_new(nullptr, nullptr));
      fd->lv1_tag = tev_strdup(tag);
      tev_xml2_el_list_append(&desc->field_list, fd);
    }
    // The numbers 9, 10 and 11 tell sorting by text (10, 11, 9) from sorting by value.
    company.addEmployee(9, "Neun", "N");
    company.addEmployee(10, "Zehn", "Z");
    company.addEmployee(11, "Elf", "E");
    l_xml2_el_personal *gone = company.addEmployee(12, "Weg", "W");
    // Duplicated on the heap like the other record texts, since the record frees its strings.
    gone->is_del = tev_strdup("1");
  }
  ~StartFixture() { tevq_kesa_exp_desc_free(desc); }
};

// Return on a description starts its export once; the list stays open.
TEST(TevqKesaExp, ReturnOnADescriptionStartsItsExportOnce) {
  StartFixture f;
  // writePeriod returns 0 on success; otherwise the stack holds the messages printed here.
  ASSERT_TRUE(f.company.writePeriod(*f.kesa.spool(), 2025, 2, f.st) == 0) << f.st.text();
  {
    // Stores a description through the editor first, because the fixture's desc is not in the list
    // window's file.
    tevqKesaExp d(nullptr, &f.kesa);
    KeScriptedAnswers answers;
    answers.run(edit(QStringLiteral("Namen"), QStringLiteral("Komma"), {QStringLiteral("Name")}));
    d.newButton()->click();
  }
  tevqKesaExp d(nullptr, &f.kesa);
  ASSERT_TRUE(ke_show_window(&d));
  tevqKesaListView *lv = d.listView();
  ASSERT_EQ(lv->topLevelItemCount(), 1);
  // Makes the row current and gives the list the focus, as a user would before pressing Return.
  QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier,
                    lv->visualItemRect(lv->topLevelItem(0)).center());
  KeScriptedAnswers answers;
  int starts = 0;
  // Two scripts are queued for one expected start, so that a second one would be counted instead
  // of meeting an empty queue.
  for (int i = 0; i < 2; ++i)
    answers.run([&starts](QDialog *dlg) {
      if (qobject_cast<tevqKesaExpStart *>(dlg)) ++starts;
      return 0;
    });
  QTest::keyClick(lv, Qt::Key_Return);
  // In a QDialog, a Return that the list does not consume goes on to the default button, which
  // could start the export again.
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(d.isVisible());
}

TEST(TevqKesaExpStart, WindowFitsItsTexts) {
  StartFixture f;
  ASSERT_TRUE(f.company.writePeriod(*f.kesa.spool(), 2025, 2, f.st) == 0) << f.st.text();
  f.kesa.setOnlineHelp(true);
  const std::string faults =
      ke_window_fit_both([&] { return std::make_unique<tevqKesaExpStart>(nullptr, &f.kesa, f.desc); });
  EXPECT_TRUE(faults.empty()) << faults;
}

TEST(TevqKesaExpStart, TwoOfThreeEmployeesAreWritten) {
  StartFixture f;
  ASSERT_TRUE(f.company.writePeriod(*f.kesa.spool(), 2025, 2, f.st) == 0) << f.st.text();
  tevqKesaExpStart d(nullptr, &f.kesa, f.desc);
  ASSERT_TRUE(d.ok());
  const std::string path = d.fileEdit()->val().toStdString();
  // "Lohn Daten/2025.v1" becomes LohnDaten2025v1, followed by the company number 12 padded to six
  // digits.
  EXPECT_EQ(path, std::string(f.kesa.mailDir()) + "/LohnDaten2025v1-000012.csv");
  tevqKesaListView *lv = d.listView();
  ASSERT_EQ(lv->topLevelItemCount(), 3);  // the deleted one is hidden
  EXPECT_EQ(lv->topLevelItem(0)->text(0), QStringLiteral("10"));  // by text: 10 before 9
  // Each click toggles the box: the first brings in employee 12, the second hides the row again.
  d.deletedBox()->click();
  EXPECT_EQ(lv->topLevelItemCount(), 4);
  d.deletedBox()->click();
  ASSERT_EQ(lv->topLevelItemCount(), 3);
  static_cast<tevqKesaCheckListItem *>(lv->topLevelItem(1))->setOn(false);  // 11
  EXPECT_TRUE(d.startButton()->isEnabled());
  // Nothing is queued, as no question is expected; the object records the closing message checked
  // below.
  KeScriptedAnswers answers;
  d.startButton()->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The rows keep the order of the list without the unchecked 11. "Komma" gives the separator,
  // "off" leaves the values without quotes, and each line ends in CR LF.
  EXPECT_EQ(ke_read_file(path), "Personalnummer,Name\r\n10,Zehn\r\n9,Neun\r\n");
  // The clerk is told that it is done, how many and where.
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Datenexport ist abgeschlossen: 2 Mitarbeiter")))
      << answers.shown()[0].text.toStdString();
  EXPECT_TRUE(answers.shown()[0].text.contains(QString::fromStdString(path)));
}

TEST(TevqKesaExpStart, NoToTheOverwriteQuestionKeepsTheFile) {
  StartFixture f;
  ASSERT_TRUE(f.company.writePeriod(*f.kesa.spool(), 2025, 2, f.st) == 0) << f.st.text();
  tevqKesaExpStart d(nullptr, &f.kesa, f.desc);
  ASSERT_TRUE(d.ok());
  const std::string path = d.fileEdit()->val().toStdString();
  // Placed at the path the window proposes, so that the export runs into an existing file.
  ASSERT_TRUE(ke_write_file(path, "old\r\n"));
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Nein, Abbruch"));
  d.startButton()->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("bereits vorhanden")));
  // The old content must be untouched, so the question has to come before the file is opened for
  // writing.
  EXPECT_EQ(ke_read_file(path), "old\r\n");
  EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST(TevqKesaExpStart, ChosenFolderUnlessTheMailFolderIsTheDefault) {
  StartFixture f;
  ASSERT_TRUE(f.company.writePeriod(*f.kesa.spool(), 2025, 2, f.st) == 0) << f.st.text();
  // This folder need not exist, as the test only reads the proposed path and exports nothing.
  f.kesa.config()->fl_dta_dir = tev_strdup("/exports");
  {
    tevqKesaExpStart d(nullptr, &f.kesa, f.desc);
    EXPECT_EQ(d.fileEdit()->val(), QStringLiteral("/exports/LohnDaten2025v1-000012.csv"));
  }
  // The chosen folder stays set, which shows that this switch takes precedence over it.
  f.kesa.config()->fl_dta_dir_expimp_default = tev_strdup("1");
  // A new window is needed because the path is proposed when the window is built.
  tevqKesaExpStart d(nullptr, &f.kesa, f.desc);
  EXPECT_EQ(d.fileEdit()->val().toStdString(), std::string(f.kesa.mailDir()) + "/LohnDaten2025v1-000012.csv");
}

// A folder and a description name with umlauts are those of the file system:
// the export goes into the folder the settings name, under the name the
// description gives.
TEST(TevqKesaExpStart, UmlautsInTheFolderAndTheNameAreThoseOfTheFileSystem) {
  StartFixture f;
  ASSERT_TRUE(f.company.writePeriod(*f.kesa.spool(), 2025, 2, f.st) == 0) << f.st.text();
  const QString folder = QFile::decodeName(f.kesa.datHome()) + QStringLiteral("/B\u00fcro");
  ASSERT_TRUE(QDir().mkpath(folder));
  // The configuration holds Latin-1 text, one byte for the umlaut, whatever encoding the file
  // system uses for the same folder.
  f.kesa.config()->fl_dta_dir = tev_strdup(folder.toLatin1().constData());  // record text
  // The fixture's name is released before the pointer is replaced; the destructor frees the new
  // one.
  tev_free(f.desc->name);
  // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the b
  // and e of "bersicht" would become part of the number.
  f.desc->name = tev_strdup("\xdc" "bersicht");
  tevqKesaExpStart d(nullptr, &f.kesa, f.desc);
  ASSERT_TRUE(d.ok());
  const QString file = folder + QStringLiteral("/\u00dcbersicht-000012.csv");
  EXPECT_EQ(d.fileEdit()->val().toStdString(), file.toStdString());
  KeScriptedAnswers answers;
  ASSERT_TRUE(ke_show_window(&d));
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Exportdatei erstellen")));
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The file is looked up under the name in the file system's own encoding. No row was unchecked,
  // so all three employees appear, in text order 10, 11, 9.
  EXPECT_EQ(ke_read_file(QFile::encodeName(file).toStdString()),
            "Personalnummer,Name\r\n10,Zehn\r\n11,Elf\r\n9,Neun\r\n");
}

}  // namespace
