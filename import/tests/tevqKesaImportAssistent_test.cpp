// The import assistant as a user drives it: file page, mapping page, field
// chooser, the wizard's checks, and the deletion of assistant-made employees.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <fstream>
#include <string>

#include "ke_import_fixture.h"
#include "ke_by_hand.h"
#include "ke_xml_import.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tev_mem.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaImportAssistent.h"
#include "tevqKesaImportAssistentData.h"
#include "tevqKesaImportAssistentFields.h"
#include "tevqKesaImportAssistentFile.h"
#include "tevqKesaImportAssistentKEFields.h"
#include "tevqKesaListView.h"
#include "tevqKesaSpool.h"

namespace {

// "import name=field" per mapping row, joined by " ".
std::string asTestMap(const tevqKesaImportAssistentFields *p) {
  std::string out;
  for (const keImpAssMapping &m : p->mappings()) {
    if (!out.empty()) out += " ";
    out += m.importName.toStdString() + "=" + m.field.toStdString();
  }
  return out;
}

int asTestOffered(tevqKesaImportAssistentKEFields *c, int group) {
  return c->tree()->topLevelItem(group)->childCount();
}

class ImportAssistentTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    QDir().mkpath(QString::fromLocal8Bit(kesa.datHome()) + QStringLiteral("/etc"));
    kesa.setModule("imp", true);
    for (const char *m : {"kost", "url", "bg_multi"}) kesa.setModule(m, false);
  }
  void load(tevqKesaImportAssistent &w, const std::string &path) { showAndLoad(w, path); }
  // "Weiter" clicked in the shown assistant.
  static void next(tevqKesaImportAssistent &w) {
    if (!w.isVisible()) {
      w.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    EXPECT_TRUE(ke_click_shown(&w, QStringLiteral("Weiter")));
  }
  // The texts of the message boxes shown so far, one per line.
  std::string shownTexts() const {
    std::string out;
    for (const auto &s : answers.shown()) out += s.text.toStdString() + "\n";
    return out;
  }
  // Maps mapping-list row i to the field with that label through the chooser.
  void choose(tevqKesaImportAssistentFields *p, int i, const char *label) {
    answers.run([label](QDialog *d) {
      auto *c = qobject_cast<tevqKesaImportAssistentKEFields *>(d);
      EXPECT_NE(c, nullptr);
      if (!c) return 0;
      // The chooser as it is shown: the field's row clicked, "Übernehmen" clicked.
      showChooser(c);
      QTreeWidgetItem *item = c->itemOfLabel(QString::fromUtf8(label));
      EXPECT_NE(item, nullptr) << label;
      if (!item) return 0;
      clickItem(c->tree(), item);
      EXPECT_TRUE(ke_click_shown(c, QStringLiteral("Übernehmen")));
      return c->result();
    });
    openMapping(p, i);
  }
  // A click on the row of a shown list (brought into view); twice: a double click.
  static void clickItem(QTreeWidget *lv, QTreeWidgetItem *row, bool twice = false) {
    ASSERT_TRUE(lv->isVisible());
    lv->scrollToItem(row);
    const QPoint at = lv->visualItemRect(row).center();
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice) QTest::mouseDClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  // The mapping row i double-clicked in the shown assistant: the chooser opens.
  static void openMapping(tevqKesaImportAssistentFields *p, int i) {
    clickItem(p->mappingList(), p->mappingList()->topLevelItem(i), true);
  }
  // The separator chosen from the shown assistant's dropped-down list.
  static void chooseSeparator(tevqKesaImportAssistent &w, int index) {
    if (!w.isVisible()) {
      w.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    QComboBox *box = w.filePage()->separatorList();
    ke_choose_in_combo(box, box->itemText(index));
  }
  // The chooser shown as the program runs it.
  static void showChooser(tevqKesaImportAssistentKEFields *c) {
    c->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c));
  }
  void writeDefinition(const std::string &xml) {
    std::ofstream(tevqKesaImportAssistent::definitionPath(&kesa).toStdString()) << xml;
  }
  // Writes "import.xml" with the program's own writer; map is IMP, KE, IMP, KE, ...
  void writeDefinition(const char *enc, const char *div, const char *hdr, const char *num,
                       const char *date, std::initializer_list<const char *> map) {
    auto *d = static_cast<ke_xml_import *>(ke_xml_import_new(nullptr, st));
    d->enc = tev_strdup(enc);
    d->div = tev_strdup(div);
    d->hdr = tev_strdup(hdr);
    d->num = tev_strdup(num);
    d->date = tev_strdup(date);
    for (auto it = map.begin(); it != map.end(); it += 2) {
      auto *f = static_cast<ke_xml_import_field *>(ke_xml_import_field_new(nullptr, st));
      f->imp = tev_strdup(*it);
      f->ke = tev_strdup(*(it + 1));
      tev_xml2_el_list_append(&d->field_list, f);
    }
    const QByteArray path = tevqKesaImportAssistent::definitionPath(&kesa).toLocal8Bit();
    ASSERT_EQ(ke_xml_import_wr(path.constData(), d, st), 0) << st.text();
    ke_xml_import_free(d);
  }
};

}  // namespace

TEST_F(ImportAssistentTest, NewUserLoadsMapsAndNeedsTheRequiredFields) {
  tevqKesaImportAssistent w(&kesa, nullptr);
  ASSERT_TRUE(w.constructed());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Import Assistent - Stammdaten Mitarbeiter"));
  EXPECT_EQ(w.currentPage(), w.filePage());
  next(w);  // nothing read yet: stays without a message
  EXPECT_EQ(w.currentPage(), w.filePage());

  load(w, fixture("assistent_stamm.csv"));
  tevqKesaImportAssistentFile *f = w.filePage();
  EXPECT_EQ(f->numRows(), 5);
  EXPECT_EQ(f->numCols(), 7);
  EXPECT_TRUE(f->headerChecked());
  EXPECT_EQ(f->headerEdit()->text(), QStringLiteral("3"));
  const QAbstractItemModel *rows = f->previewTable()->model();
  EXPECT_EQ(rows->headerData(2, Qt::Vertical).toString(), QStringLiteral("HD"));
  EXPECT_EQ(rows->headerData(3, Qt::Vertical).toString(), QStringLiteral("4"));
  EXPECT_EQ(f->dateFormatText(), QStringLiteral("DD.MM.YY"));
  EXPECT_EQ(f->numberFormatText(), QStringLiteral("1.234,56"));
  EXPECT_EQ(f->text(3, 1), QStringLiteral("Müller"));

  next(w);
  ASSERT_EQ(w.currentPage(), w.fieldsPage());
  tevqKesaImportAssistentFields *p = w.fieldsPage();
  // "Leer" has no value and no row; Kostenstelle needs the module "kost".
  EXPECT_EQ(asTestMap(p),
            "Personalnummer=PNR Nachname=NAME Vorname=VNAME Geburtsdatum=GDAT "
            "Stundensatz=STDSATZ Kostenstelle=");
  EXPECT_EQ(p->previewTable()->item(1, 0)->text(), QStringLiteral("1002"));

  // The chooser removes the first name: the wizard refuses to go on.
  tevqKesaListView *lv = p->mappingList();
  answers.press(QStringLiteral("Löschen"));
  openMapping(p, 2);
  EXPECT_TRUE(lv->topLevelItem(2)->text(1).isEmpty());
  next(w);
  EXPECT_EQ(w.currentPage(), w.fieldsPage());
  EXPECT_NE(shownTexts().find("\"Vorname\" nicht definiert!"), std::string::npos) << shownTexts();
  EXPECT_NE(shownTexts().find("Bitte zuerst alle ben"), std::string::npos) << shownTexts();

  // The chooser maps the column again, to "Vorname".
  answers.run([](QDialog *d) {
    auto *c = qobject_cast<tevqKesaImportAssistentKEFields *>(d);
    EXPECT_NE(c, nullptr);
    if (!c) return 0;
    showChooser(c);
    EXPECT_FALSE(c->takeButton()->isEnabled());
    EXPECT_FALSE(c->deleteButton()->isEnabled());
    tevqKesaCheckListItem *e = c->itemOfLabel(QStringLiteral("Vorname"));
    clickItem(c->tree(), e);
    EXPECT_TRUE(c->takeButton()->isEnabled());
    EXPECT_TRUE(ke_click_shown(c, QStringLiteral("Übernehmen")));
    return c->result();
  });
  openMapping(p, 2);
  EXPECT_EQ(lv->topLevelItem(2)->text(1), QStringLiteral("VNAME"));
  EXPECT_EQ(lv->topLevelItem(2)->text(2), QStringLiteral("Vorname"));
  next(w);
  EXPECT_EQ(w.currentPage(), w.dataPage());
  EXPECT_EQ(w.finishButton()->text(), QStringLiteral("Importieren"));
}

TEST_F(ImportAssistentTest, RequiredFieldNamedInCatalogueOrder) {
  tevqKesaImportAssistent w(&kesa, nullptr);
  load(w, file("none.csv", "a;b\n1;2\n"));
  EXPECT_FALSE(w.filePage()->headerChecked());
  next(w);
  EXPECT_EQ(asTestMap(w.fieldsPage()), "1= 2=");  // column numbers, no proposal
  next(w);
  EXPECT_NE(shownTexts().find("\"Personalnummer\" nicht definiert!"), std::string::npos);
}

TEST_F(ImportAssistentTest, HeaderLineMustLeaveDataRows) {
  tevqKesaImportAssistent w(&kesa, nullptr);
  load(w, file("h.csv", "x\nx\nx\nx\nName;Vorname\n"));
  ASSERT_EQ(w.filePage()->headerEdit()->text(), QStringLiteral("5"));
  next(w);
  EXPECT_EQ(w.currentPage(), w.filePage());
  EXPECT_NE(shownTexts().find("Keine Daten f"), std::string::npos);
  load(w, file("h6.csv", "x\nx\nx\nx\nName;Vorname\nA;B\n"));
  next(w);
  EXPECT_EQ(w.currentPage(), w.fieldsPage());
}

TEST_F(ImportAssistentTest, SecondReadWithFewerColumnsLeavesNoOldText) {
  tevqKesaImportAssistent w(&kesa, nullptr);
  tevqKesaImportAssistentFile *f = w.filePage();
  chooseSeparator(w, 1);  // "Komma"
  load(w, file("k.csv", "a,b,c;d\n"));
  EXPECT_EQ(f->numCols(), 3);
  chooseSeparator(w, 0);  // "Semikolon"
  EXPECT_EQ(f->numCols(), 2);
  EXPECT_EQ(f->previewTable()->columnCount(), 2);
  EXPECT_EQ(f->previewTable()->item(0, 0)->text(), QStringLiteral("a,b,c"));
  // An empty file: no rows, and the header box cannot be ticked.
  load(w, file("e.csv", ""));
  EXPECT_EQ(f->numRows(), 0);
  EXPECT_EQ(f->previewTable()->rowCount(), 0);
  EXPECT_TRUE(ke_click_button(f->headerBox()));
  EXPECT_FALSE(f->headerBox()->isChecked());
}

TEST_F(ImportAssistentTest, ColumnsWithTheSameHeaderTextFillTheirOwnFields) {
  // Repeated, empty and Cyrillic header names (UTF-8; both "???" in Latin-1).
  for (const char *heads : {"Name;Name", ";", "\xd0\x98\xd0\xbc\xd1\x8f;\xd0\x9f\xd0\xbe\xd0\xbb"}) {
    SCOPED_TRACE(heads);
    tevqKesaImportAssistent w(&kesa, nullptr);
    load(w, file("same.csv", std::string("Personalnummer;") + heads + "\n7;Alpha;Beta\n"));
    ASSERT_EQ(w.filePage()->headerEdit()->text(), QStringLiteral("1"));
    next(w);
    tevqKesaImportAssistentFields *p = w.fieldsPage();
    ASSERT_EQ(p->mappings().size(), 3u);
    choose(p, 2, "Vorname");  // first: "Name" may be taken by both rows
    choose(p, 1, "Name");
    EXPECT_EQ(p->mappings()[1].field, QStringLiteral("NAME"));
    EXPECT_EQ(p->mappings()[2].field, QStringLiteral("VNAME"));
    // The preview shows the chosen row's own column.
    clickItem(p->mappingList(), p->mappingList()->topLevelItem(2));
    ASSERT_NE(p->previewTable()->item(0, 0), nullptr);
    EXPECT_EQ(p->previewTable()->item(0, 0)->text(), QStringLiteral("Beta"));
    next(w);
    ASSERT_EQ(w.currentPage(), w.dataPage());
    auto *d = static_cast<tevqKesaImportAssistentData *>(w.dataPage());
    ASSERT_EQ(d->rowCount(), 1);
    std::string got;
    for (int c = 1; c < d->columnCount(); ++c)
      got += d->columnLabel(c) + "=" + d->cellText(0, c) + " ";
    EXPECT_EQ(got, "Personalnummer=7 Name=Alpha Vorname=Beta ");
  }
}

// "import.xml" knows columns by header text only: repeated and empty header
// texts come back in order, the n-th column of a text with the n-th entry of
// that text, after the definition went through the program's writer and reader.
TEST_F(ImportAssistentTest, RepeatedHeaderNamesSurviveTheSavedDefinition) {
  const char *const heads = "Personalnummer;X;X;;\n";
  {
    tevqKesaImportAssistent w(&kesa, nullptr);
    showAndLoad(w, file("rep1.csv", std::string(heads) + "7;Alpha;Beta;Stadt;12345\n"));
    ASSERT_TRUE(ke_click_shown(&w, QStringLiteral("Weiter")));
    tevqKesaImportAssistentFields *p = w.fieldsPage();
    choose(p, 1, "Name");
    choose(p, 2, "Vorname");
    choose(p, 3, "Ort");
    choose(p, 4, "Postleitzahl");
    ASSERT_EQ(asTestMap(p), "Personalnummer=PNR X=NAME X=VNAME =ORT =PLZ");
    ASSERT_TRUE(ke_click_shown(&w, QStringLiteral("Weiter")));
    ASSERT_EQ(w.currentPage(), w.dataPage());
    ASSERT_TRUE(ke_click_shown(&w, QStringLiteral("Importieren")));
    ASSERT_EQ(w.result(), QDialog::Accepted) << shownTexts();
  }
  tevqKesaImportAssistent w(&kesa, nullptr);
  ASSERT_NE(w.importDefinition(), nullptr);
  load(w, file("rep2.csv", std::string(heads) + "8;Gamma;Delta;Dorf;54321\n"));
  next(w);
  EXPECT_EQ(asTestMap(w.fieldsPage()), "Personalnummer=PNR X=NAME X=VNAME =ORT =PLZ");
  next(w);
  ASSERT_EQ(w.currentPage(), w.dataPage());
  auto *d = static_cast<tevqKesaImportAssistentData *>(w.dataPage());
  std::string got;
  for (int c = 1; c < d->columnCount(); ++c) got += d->columnLabel(c) + "=" + d->cellText(0, c) + " ";
  EXPECT_EQ(got, "Personalnummer=8 Name=Gamma Vorname=Delta Postleitzahl=54321 Ort=Dorf ");
}

TEST_F(ImportAssistentTest, FileWithTooWideLineIsRefused) {
  tevqKesaImportAssistent w(&kesa, nullptr);
  tevqKesaImportAssistentFile *f = w.filePage();
  // 1000 fields are read.
  load(w, file("ok.csv", "Personalnummer;Name" + std::string(998, ';') + "\n1;A\n"));
  EXPECT_EQ(f->numCols(), 1000);
  EXPECT_EQ(f->numRows(), 2);
  EXPECT_TRUE(answers.shown().empty()) << shownTexts();
  // One line of 20,001 fields: a message, no table and no next page.
  const std::string wide = file("wide.csv", "Personalnummer;Name\n" + std::string(20000, ';') +
                                                "\n1;A\n");
  f->fileNameEdit()->setText(QString::fromStdString(wide));
  EXPECT_EQ(f->loadPath(QString::fromStdString(wide)), 1);
  EXPECT_EQ(f->numRows(), 0);
  EXPECT_EQ(f->numCols(), 0);
  EXPECT_EQ(f->previewTable()->rowCount(), 0);
  EXPECT_EQ(f->previewTable()->columnCount(), 0);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_NE(shownTexts().find("mehr als 1000 Feldern"), std::string::npos) << shownTexts();
  EXPECT_EQ(shownTexts().find("Ooops"), std::string::npos) << shownTexts();
  next(w);
  EXPECT_EQ(w.currentPage(), w.filePage());
  // Another separator reads the same bytes as two columns.
  chooseSeparator(w, 1);  // "Komma"
  EXPECT_EQ(f->numRows(), 3);
  EXPECT_EQ(f->numCols(), 1);
}

TEST_F(ImportAssistentTest, DefaultMappingsAndModules) {
  const struct {
    const char *header;
    const char *field;
  } cases[] = {{"Name", "NAME"},      {"NAME", "NAME"},         {"name", "NAME"},
               {"Nachname", "NAME"},  {"Geburtsdatum", "GDAT"}, {"Steuerklasse", "STKL"},
               {"neu_taetigkeitsschluessel", "ANGTT"},          {"taetigkeitsschluessel", "ANGTT"},
               {"Taetigkeitsschluessel", ""},                   {"Kostenstelle", ""},
               {"Urlaub Vorjahr", ""},                          {"BG", ""}};
  for (const auto &c : cases) {
    tevqKesaImportAssistent w(&kesa, nullptr);
    load(w, file("m.csv", std::string("Personalnummer;") + c.header + "\n1;x\n"));
    next(w);
    const std::vector<keImpAssMapping> m = w.fieldsPage()->mappings();
    ASSERT_EQ(m.size(), 2u) << c.header;
    EXPECT_EQ(m[1].field.toStdString(), c.field) << c.header;
  }
  kesa.setModule("kost", true);
  tevqKesaImportAssistent w(&kesa, nullptr);
  load(w, file("m.csv", "Kostenstelle;Personalnummer\nK1;1\n"));
  next(w);
  EXPECT_EQ(asTestMap(w.fieldsPage()), "Kostenstelle=KOST Personalnummer=PNR");
}

TEST_F(ImportAssistentTest, StoredDefinitionGivesExactMappings) {
  writeDefinition("ISO8859-15 - Westeuropa", "|", "1", "1234.56", "YYYY-MM-DD",
                  {"Nr", "PNR", "nr", "NAME", "Zuname", "VNAME", "Zuname", "NAME"});
  tevqKesaImportAssistent w(&kesa, nullptr);
  ASSERT_TRUE(w.constructed());
  ASSERT_NE(w.importDefinition(), nullptr);
  tevqKesaImportAssistentFile *f = w.filePage();
  EXPECT_EQ(f->encodingText(), QStringLiteral("ISO8859-15 - Westeuropa"));
  EXPECT_EQ(f->separatorText(), QStringLiteral("Andere"));
  EXPECT_EQ(f->separator(), QStringLiteral("|"));
  EXPECT_EQ(f->numberFormatText(), QStringLiteral("1234.56"));
  EXPECT_EQ(f->dateFormatText(), QStringLiteral("YYYY-MM-DD"));
  load(w, file("d.csv", "Nr|Zuname|Name\n1|M|X\n"));
  EXPECT_EQ(f->headerEdit()->text(), QStringLiteral("1"));
  EXPECT_EQ(f->dateFormatText(), QStringLiteral("YYYY-MM-DD"));  // nothing detected
  next(w);
  // Exact names, the last entry wins, a catalogue name missing in the list stays unmapped.
  EXPECT_EQ(asTestMap(w.fieldsPage()), "Nr=PNR Zuname=NAME Name=");
}

TEST_F(ImportAssistentTest, UnreadableDefinitionOpensNoWizard) {
  writeDefinition("<KE_INFO><ENC>broken");
  tevqKesaImportAssistent w(&kesa, nullptr);
  EXPECT_FALSE(w.constructed());
  EXPECT_EQ(w.pageCount(), 0);
  ASSERT_FALSE(errs.texts.empty());
  EXPECT_NE(errs.texts.back().find("Ooops"), std::string::npos);
}

TEST_F(ImportAssistentTest, ChooserOffersGreysAndDeletes) {
  tevqKesaImportAssistent w(&kesa, nullptr);
  load(w, file("c.csv", "Name;Geburtsdatum;Ort\nA;01.01.1990;B\n"));
  next(w);
  tevqKesaImportAssistentFields *p = w.fieldsPage();
  tevqKesaListView *lv = p->mappingList();
  {
    clickItem(lv, lv->topLevelItem(1));  // "Geburtsdatum"
    tevqKesaImportAssistentKEFields c(p, &w);
    ASSERT_TRUE(c.constructed());
    showChooser(&c);
    EXPECT_EQ(asTestOffered(&c, 0), 23);
    EXPECT_EQ(asTestOffered(&c, 1), 13);
    EXPECT_EQ(asTestOffered(&c, 2), 32);
    ASSERT_NE(c.selectedItem(), nullptr);
    EXPECT_EQ(c.selectedItem()->text(0), QStringLiteral("Geburtsdatum"));
    EXPECT_TRUE(c.takeButton()->isEnabled());
    EXPECT_TRUE(c.deleteButton()->isEnabled());
    EXPECT_TRUE(c.itemOfLabel(QStringLiteral("Name"))->isDisabled());  // used by column 1
    EXPECT_FALSE(c.itemOfLabel(QStringLiteral("Geburtsdatum"))->isDisabled());
    // A group entry changes nothing; a double click on it closes with the old tick.
    clickItem(c.tree(), c.tree()->topLevelItem(0));
    EXPECT_EQ(c.selectedItem()->text(0), QStringLiteral("Geburtsdatum"));
    clickItem(c.tree(), c.itemOfLabel(QStringLiteral("Strasse")));
    EXPECT_EQ(c.selectedItem()->text(0), QStringLiteral("Strasse"));
    EXPECT_FALSE(c.itemOfLabel(QStringLiteral("Geburtsdatum"))->isOn());
  }
  {
    clickItem(lv, lv->topLevelItem(0));  // "Name": its own field stays enabled
    tevqKesaImportAssistentKEFields c(p, &w);
    EXPECT_FALSE(c.itemOfLabel(QStringLiteral("Name"))->isDisabled());
  }
  kesa.setModule("kost", true);
  kesa.setModule("url", true);
  kesa.setModule("bg_multi", true);
  {
    tevqKesaImportAssistentKEFields c(p, &w);
    EXPECT_EQ(asTestOffered(&c, 0), 28);
    EXPECT_EQ(asTestOffered(&c, 2), 35);
    EXPECT_EQ(static_cast<const char *>(c.itemOfLabel(QStringLiteral("Kostenstelle"))->data()),
              std::string("KOST"));
  }
  // "Löschen" empties one row and leaves the others; Back comes back once
  // nothing is mapped.
  for (int i = 0; i < 3; ++i) {
    answers.press(QStringLiteral("Löschen"));
    openMapping(p, i);
    if (i < 2) {
      EXPECT_FALSE(w.backButton()->isEnabled()) << i;
    }
  }
  EXPECT_EQ(asTestMap(p), "Name= Geburtsdatum= Ort=");
  EXPECT_TRUE(w.backButton()->isEnabled());
  answers.run([](QDialog *d) {
    auto *c = static_cast<tevqKesaImportAssistentKEFields *>(d);
    showChooser(c);
    clickItem(c->tree(), c->tree()->topLevelItem(1), true);
    return c->result();
  });
  openMapping(p, 2);
  EXPECT_EQ(asTestMap(p), "Name= Geburtsdatum= Ort=");
}

// Keyboard and mouse tick the same way: Space on an entry makes it the one
// field ticked, Space on the ticked entry keeps it, and "Übernehmen" takes
// the entry that is ticked.
TEST_F(ImportAssistentTest, ChooserSpaceTicksOneFieldAsAClickDoes) {
  tevqKesaImportAssistent w(&kesa, nullptr);
  load(w, file("k.csv", "Name;Wohnort\nA;B\n"));
  next(w);
  tevqKesaImportAssistentFields *p = w.fieldsPage();
  ASSERT_EQ(asTestMap(p), "Name=NAME Wohnort=");
  // Down from the current entry until the one with the label.
  auto walkTo = [](tevqKesaImportAssistentKEFields *c, const QString &label) {
    c->tree()->setFocus();
    for (int i = 0; i < 200 && (!c->tree()->currentItem() ||
                                c->tree()->currentItem()->text(0) != label);
         ++i)
      QTest::keyClick(c->tree(), Qt::Key_Down);
    return c->tree()->currentItem() && c->tree()->currentItem()->text(0) == label;
  };
  auto ticked = [](tevqKesaImportAssistentKEFields *c) {
    QStringList out;
    for (int g = 0; g < c->tree()->topLevelItemCount(); ++g)
      for (int i = 0; i < c->tree()->topLevelItem(g)->childCount(); ++i) {
        auto *e = static_cast<tevqKesaCheckListItem *>(c->tree()->topLevelItem(g)->child(i));
        if (e->isOn()) out << e->text(0);
      }
    return out;
  };
  // Row "Wohnort" (unmapped): Space on "Ort" ticks it alone.
  answers.run([&](QDialog *d) {
    auto *c = qobject_cast<tevqKesaImportAssistentKEFields *>(d);
    EXPECT_NE(c, nullptr);
    if (!c) return 0;
    showChooser(c);
    EXPECT_FALSE(c->takeButton()->isEnabled());
    EXPECT_TRUE(walkTo(c, QStringLiteral("Ort")));
    QTest::keyClick(c->tree(), Qt::Key_Space);
    EXPECT_EQ(ticked(c), QStringList{QStringLiteral("Ort")});
    // Space again on the ticked entry: it stays the field ticked.
    QTest::keyClick(c->tree(), Qt::Key_Space);
    EXPECT_EQ(ticked(c), QStringList{QStringLiteral("Ort")});
    EXPECT_TRUE(ke_click_shown(c, QStringLiteral("Übernehmen")));
    return c->result();
  });
  openMapping(p, 1);
  EXPECT_EQ(asTestMap(p), "Name=NAME Wohnort=ORT");
  // Row "Name" (ticked "Name"): Space on "Strasse" moves the tick there.
  answers.run([&](QDialog *d) {
    auto *c = qobject_cast<tevqKesaImportAssistentKEFields *>(d);
    EXPECT_NE(c, nullptr);
    if (!c) return 0;
    showChooser(c);
    EXPECT_EQ(ticked(c), QStringList{QStringLiteral("Name")});
    EXPECT_TRUE(walkTo(c, QStringLiteral("Strasse")));
    QTest::keyClick(c->tree(), Qt::Key_Space);
    EXPECT_EQ(ticked(c), QStringList{QStringLiteral("Strasse")});
    EXPECT_TRUE(c->takeButton()->isEnabled());
    EXPECT_TRUE(ke_click_shown(c, QStringLiteral("Übernehmen")));
    return c->result();
  });
  openMapping(p, 0);
  EXPECT_EQ(asTestMap(p), "Name=STRASSE Wohnort=ORT");
}

TEST_F(ImportAssistentTest, DeleteImportTakesOnlyAssistantEmployees) {
  const char *marks[] = {"2", "2", "1", nullptr, "2"};
  for (int pnr = 1; pnr <= 5; ++pnr) {
    l_xml2_el_personal *p = stored(pnr);
    ASSERT_NE(p, nullptr);
    if (marks[pnr - 1]) p->kunde_quellmark_dorvin_is_imp = tev_strdup(marks[pnr - 1]);
    const char *path =
        tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 3, 2025, kesa.currentZrDir());
    ASSERT_EQ(savePersonalXML(p, path, 100, nullptr, st), 0) << st.text();
    l_xml2_el_personal_free(p);
  }
  EXPECT_EQ(tevqKesaImportAssistent::deleteImport(&kesa), 3);
  EXPECT_NE(shownTexts().find("3 importierten Personalstammdaten gel"), std::string::npos);
  for (int pnr = 1; pnr <= 5; ++pnr) {
    l_xml2_el_personal *p = stored(pnr);
    EXPECT_EQ(p != nullptr, marks[pnr - 1] == nullptr || std::string(marks[pnr - 1]) == "1")
        << pnr;
    if (p) l_xml2_el_personal_free(p);
  }
  EXPECT_EQ(tevqKesaImportAssistent::deleteImport(&kesa), 0);
  EXPECT_NE(shownTexts().find("0 importierten"), std::string::npos);
}
