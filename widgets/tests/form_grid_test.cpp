// One form grid for a window of Qt layouts: two group boxes of form layouts
// start their fields on one line, and a page laid out by a grid that shares
// its label column puts its fields as far from its labels as they do, on
// the page shown first and on one shown later, also after the font changed
// while the window was open; a grid that does not share its label column
// keeps its own; pages whose widgets stand at fixed positions start their
// first column of fields on the forms' field line, and a long label of theirs
// moves that line on for the forms too; a field kept short has the room of
// its longest value and widens for a longer one.

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "gui_fixture.h"
#include "ke_window_fit.h"
#include "tevqDesignLayout.h"
#include "tevqFormGrid.h"
#include "tevqTextArea.h"

namespace {

class FormGridTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window = new QWidget;
    auto *tabs = new QTabWidget(window);
    (new QVBoxLayout(window))->addWidget(tabs);

    auto *boxes = new QWidget;
    auto *column = new QVBoxLayout(boxes);
    auto *first = new QGroupBox(QStringLiteral("Firma"));
    auto *firstForm = new QFormLayout(first);
    name = new QLineEdit;
    firstForm->addRow(QStringLiteral("Name:"), name);
    auto *second = new QGroupBox(QStringLiteral("Adresse"));
    auto *secondForm = new QFormLayout(second);
    town = new QLineEdit;
    code = new QLineEdit;
    townLabel = new QLabel(QStringLiteral("Ort der Betriebsstätte:"));
    secondForm->addRow(townLabel, town);
    secondForm->addRow(QStringLiteral("PLZ:"), code);
    column->addWidget(first);
    column->addWidget(second);
    tabs->addTab(boxes, QStringLiteral("Firma"));

    // A page laid out by a grid: its labels in column 0, a section title
    // across both columns.
    auto *gridPage = new QWidget;
    auto *grid = new QGridLayout(gridPage);
    grid->addWidget(new QLabel(QStringLiteral("Eine Überschrift über die ganze Breite der Seite")),
                    0, 0, 1, 2);
    bankLabel = new QLabel(QStringLiteral("Bank:"));
    grid->addWidget(bankLabel, 1, 0);
    bank = new QLineEdit;
    grid->addWidget(bank, 1, 1);
    tevqFormGrid::shareLabelColumn(grid);
    tabs->addTab(gridPage, QStringLiteral("Bank"));

    // A grid of its own.
    auto *ownPage = new QWidget;
    auto *own = new QGridLayout(ownPage);
    own->addWidget(new QLabel(QStringLiteral("Nr.:")), 0, 0);
    number = new QLineEdit;
    own->addWidget(number, 0, 1);
    tabs->addTab(ownPage, QStringLiteral("Eigen"));
    // Pages whose widgets stand at fixed positions, drawn for labels of 50
    // pixels: one with a short label, one with a label longer than any of
    // the forms'.
    const auto placedPage = [tabs](const char *title, const QString &text, QLabel **label,
                                   QLineEdit **field) {
      auto *page = new QWidget;
      *label = new QLabel(text, page);
      (*label)->setGeometry(10, 10, 50, 22);
      *field = new QLineEdit(page);
      (*field)->setGeometry(65, 10, 150, 22);
      (new QLabel(QStringLiteral("Ort:"), page))->setGeometry(10, 40, 50, 22);
      (new QLineEdit(page))->setGeometry(65, 40, 150, 22);
      tevqDesignLayout::install(page);
      tabs->addTab(page, QString::fromLatin1(title));
    };
    placedPage("Kurz", QStringLiteral("Nr.:"), &shortLabel, &shortPlaced);
    placedPage("Lang", QStringLiteral("Betriebsnummer der lohnverantwortlichen Stelle:"),
               &longLabel, &longPlaced);
    this->tabs = tabs;

    tevqFormGrid::keepShort(code, QStringLiteral("00000"));
    tevqFormGrid::attach(window);
    window->resize(700, 300);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override {
    delete window;
    GuiTest::TearDown();
  }
  // Shows page i as a click on its tab does.
  void showPage(int i) {
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
    ASSERT_EQ(tabs->currentIndex(), i);
    QApplication::processEvents();
  }
  int x(QWidget *w) const { return w->mapTo(window, QPoint()).x(); }

  QWidget *window = nullptr;
  QTabWidget *tabs = nullptr;
  // The room from a label's left edge to its field's.
  int column(QWidget *label, QWidget *field) const { return x(field) - x(label); }

  QLineEdit *name = nullptr, *town = nullptr, *code = nullptr, *bank = nullptr, *number = nullptr;
  QLabel *townLabel = nullptr, *bankLabel = nullptr;
  QLineEdit *shortPlaced = nullptr, *longPlaced = nullptr;
  QLabel *shortLabel = nullptr, *longLabel = nullptr;
};

TEST_F(FormGridTest, BoxesAndPagesShareOneLabelColumn) {
  EXPECT_EQ(x(name), x(town)) << "two group boxes";
  EXPECT_EQ(x(code), x(town));
  const int fields = x(town), labels = column(townLabel, town);
  showPage(1);
  EXPECT_EQ(column(bankLabel, bank), labels) << "a grid page shown later";
  showPage(2);
  EXPECT_LT(x(number), fields) << "a grid that keeps its own label column";

  // The font grows while the window is open: the line moves on for all.
  KeAppFontSize larger(16);
  QTest::qWait(0);
  showPage(0);
  QApplication::processEvents();
  EXPECT_GT(x(town), fields);
  EXPECT_EQ(x(name), x(town));
  const int largerLabels = column(townLabel, town);
  EXPECT_GT(largerLabels, labels);
  showPage(1);
  EXPECT_EQ(column(bankLabel, bank), largerLabels);
}

TEST_F(FormGridTest, PagesAtFixedPositionsShareTheFormsFieldLine) {
  showPage(1);
  const int line = x(bank);
  // The long label is whole before its field, and the forms' fields follow.
  EXPECT_GE(column(bankLabel, bank), longLabel->sizeHint().width());
  EXPECT_EQ(column(townLabel, town), column(bankLabel, bank));
  for (QLineEdit *field : {shortPlaced, longPlaced}) {
    showPage(field == shortPlaced ? 3 : 4);
    EXPECT_EQ(x(field), line) << (field == shortPlaced ? "the short label" : "the long label");
  }
  EXPECT_GE(column(longLabel, longPlaced), longLabel->sizeHint().width());
  showPage(2);
  EXPECT_LT(x(number), line) << "a grid that keeps its own label column";
}

TEST_F(FormGridTest, AShortFieldHasTheRoomOfItsLongestValue) {
  EXPECT_LT(code->width(), town->width());
  const int empty = code->width();
  QTest::mouseClick(code, Qt::LeftButton);
  QTest::keyClicks(code, QStringLiteral("80331"));
  QApplication::processEvents();
  EXPECT_EQ(code->width(), empty);
  const auto whole = [](const QLineEdit *e) {
    return tevq_lineEditTextArea(e, e->rect()).width() >=
           e->fontMetrics().horizontalAdvance(e->text()) + 1;
  };
  EXPECT_TRUE(whole(code));
  QTest::keyClicks(code, QStringLiteral(" 12345"));
  QApplication::processEvents();
  EXPECT_GT(code->width(), empty) << "a longer value widens it";
  EXPECT_TRUE(whole(code));
}

}  // namespace
