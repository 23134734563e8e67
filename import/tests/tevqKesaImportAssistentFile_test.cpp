// The file page of the import assistant: the row labels of its preview as
// the header line moves, and what a large file costs them.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <string>

#include "ke_import_fixture.h"
#include "ke_by_hand.h"
#include "tevqKesaImportAssistent.h"
#include "tevqKesaImportAssistentFile.h"

namespace {

class ImportAssistentFilePage : public ImportTest {
 protected:
  // The preview's row labels as shown, joined by " ".
  static std::string rowLabels(const QTableWidget *t) {
    std::string out;
    for (int r = 0; r < t->rowCount(); ++r) {
      if (r) out += " ";
      out += t->model()->headerData(r, Qt::Vertical).toString().toStdString();
    }
    return out;
  }
  // Rows that carry a header item of their own.
  static int labelledRows(const QTableWidget *t) {
    int n = 0;
    for (int r = 0; r < t->rowCount(); ++r) n += t->verticalHeaderItem(r) != nullptr;
    return n;
  }
};

}  // namespace

TEST_F(ImportAssistentFilePage, HeaderLineIsLabelledAndTheOtherRowsNumbered) {
  tevqKesaImportAssistent w(&kesa, nullptr);
  tevqKesaImportAssistentFile *f = w.filePage();
  showAndLoad(w, file("a.csv", "Liste\nName;Vorname\nMeier;Anna\nSchulz;Bernd\nLang;Carla\n"));
  const QTableWidget *t = f->previewTable();
  ASSERT_EQ(f->headerEdit()->text(), QStringLiteral("2"));
  EXPECT_EQ(rowLabels(t), "1 HD 3 4 5");

  // The user types another header line: the old one shows its number again.
  QLineEdit *le = f->headerEdit();
  le->setFocus();
  le->selectAll();
  QTest::keyClicks(le, QStringLiteral("4"));
  EXPECT_EQ(rowLabels(t), "1 2 3 HD 5");
  // A line beyond the file is refused and leaves every row numbered.
  le->selectAll();
  QTest::keyClicks(le, QStringLiteral("9"));
  EXPECT_EQ(rowLabels(t), "1 2 3 4 5");
  le->selectAll();
  QTest::keyClicks(le, QStringLiteral("3"));
  EXPECT_EQ(rowLabels(t), "1 2 HD 4 5");
  // Without a header line.
  ASSERT_TRUE(f->headerBox()->isChecked());
  EXPECT_TRUE(ke_click_button(f->headerBox()));
  EXPECT_EQ(rowLabels(t), "1 2 3 4 5");

  // The same file read again (another file name) starts from fresh rows.
  EXPECT_TRUE(ke_click_button(f->headerBox()));
  le->selectAll();
  QTest::keyClicks(le, QStringLiteral("1"));
  f->fileNameEdit()->setText(QString::fromStdString(file("b.csv", "Name;Vorname\nMeier;Anna\n")));
  QTest::mouseClick(f->loadButton(), Qt::LeftButton);
  EXPECT_EQ(rowLabels(t), "HD 2");
}

// Each row's label set again on every load (and several times in a load)
// made the page quadratic in the rows: only the header row has an item of
// its own, the others show the number the table gives them.
TEST_F(ImportAssistentFilePage, LargeFileLabelsOnlyTheHeaderRow) {
  std::string bytes = "Personalnummer;Name\r\n";
  for (int r = 1; r < 3000; ++r) bytes += std::to_string(r) + ";N" + std::to_string(r) + "\r\n";
  tevqKesaImportAssistent w(&kesa, nullptr);
  tevqKesaImportAssistentFile *f = w.filePage();
  f->fileNameEdit()->setText(QString::fromStdString(file("big.csv", bytes)));
  QTest::mouseClick(f->loadButton(), Qt::LeftButton);
  const QTableWidget *t = f->previewTable();
  ASSERT_EQ(t->rowCount(), 3000);
  EXPECT_EQ(t->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("HD"));
  EXPECT_EQ(t->model()->headerData(2999, Qt::Vertical).toString(), QStringLiteral("3000"));
  EXPECT_EQ(labelledRows(t), 1);
}

TEST_F(ImportAssistentFilePage, AMissingFileIsNamedWithItsUmlauts) {
  tevqKesaImportAssistent w(&kesa);
  const QString name = QString::fromStdString(kesa.dir().file("")) +
                       QStringLiteral("Mitarbeiter März & Łódź <1>.csv");
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ke_type_into(w.filePage()->fileNameEdit(), name);
  EXPECT_TRUE(ke_click_shown(&w, QStringLiteral("Datei laden")));
  ASSERT_FALSE(answers.shown().empty());
  EXPECT_EQ(answers.shown().back().text.toStdString(),
            (QStringLiteral("Datei existiert nicht: ") + name).toStdString());
}
