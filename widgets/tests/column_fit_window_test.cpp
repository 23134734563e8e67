// A window whose list grows with its columns: it widens until the cells show
// whole (in Qt's layouts and at fixed positions alike), never past 1280 px
// nor its screen, never narrower, and not once the person has sized it.

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "gui_fixture.h"
#include "ke_tempdir.h"
#include "ke_window_fit.h"
#include "tevQDialog.h"
#include "tevqColumnFit.h"

namespace {

// A screen wider than the largest window, when this suite makes the
// application (run alone, as CTest runs it): the window then stops at 1280 px
// and not at the screen.
class ColumnFitWindow : public GuiTest {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance()) return;
    static KeTempDir dir;
    const std::string conf = dir.file("screen.json");
    ASSERT_TRUE(ke_write_file(conf,
                              "{\"screens\": [{\"name\": \"wide\", \"x\": 0, \"y\": 0, \"width\": "
                              "1600, \"height\": 900, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, "
                              "\"dpr\": 1}]}\n"));
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + conf).c_str(), 1);
  }

  // The widest a window may grow on the screen it is shown on.
  static int largest(const QWidget *w) {
    const int frame = w->frameGeometry().width() - w->width();
    return std::min(1280, w->screen()->availableGeometry().width() - frame);
  }

  static void show(QWidget *w) {
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
  }

  // The person drags the window's edge: the window system gives the size.
  static void sizeByHand(QWidget *w, QSize size) {
    w->windowHandle()->resize(size);
    QApplication::processEvents();
    ASSERT_EQ(w->size(), size);
  }

  static void addRow(QTreeWidget *list, const QString &key, const QString &name) {
    new QTreeWidgetItem(list, {key, name});
  }
};

// A window of Qt's layouts with a list of two columns; the names are as
// long as letters times the word.
std::unique_ptr<QDialog> listWindow(int letters, QTreeWidget **out = nullptr) {
  auto d = std::make_unique<QDialog>();
  auto *layout = new QVBoxLayout(d.get());
  auto *list = new QTreeWidget(d.get());
  list->setHeaderLabels({QStringLiteral("Schl\u00fcssel"), QStringLiteral("T\u00e4tigkeit")});
  list->setRootIsDecorated(false);
  for (int i = 0; i < 12; ++i)
    new QTreeWidgetItem(list, {QString::number(10000 + i),
                               QStringLiteral("Berufe ") + QString(letters, QLatin1Char('m')) +
                                   QStringLiteral(" - Fachkraft %1").arg(i)});
  layout->addWidget(list);
  layout->addWidget(new QPushButton(QStringLiteral("Schlie\u00dfen"), d.get()));
  d->resize(300, 250);
  tevq_growWindowWithColumns(list);
  if (out) *out = list;
  return d;
}

TEST_F(ColumnFitWindow, TheWindowGrowsUntilTheCellsShowWhole) {
  EXPECT_EQ(ke_window_fit_both([] { return listWindow(25); }), "");
  const std::unique_ptr<QDialog> d = listWindow(25);
  show(d.get());
  EXPECT_GT(d->width(), 300);
  EXPECT_EQ(d->height(), 250);
  const auto *list = d->findChild<QTreeWidget *>();
  EXPECT_LE(list->header()->length(), list->viewport()->width());
  // A window wider than its list needs stays as wide.
  const std::unique_ptr<QDialog> wide = listWindow(2);
  wide->resize(700, 250);
  show(wide.get());
  EXPECT_EQ(wide->width(), 700);
}

TEST_F(ColumnFitWindow, TheWindowStopsAt1280OrAtItsScreen) {
  QTreeWidget *list = nullptr;
  const std::unique_ptr<QDialog> d = listWindow(400, &list);
  show(d.get());
  EXPECT_EQ(d->width(), largest(d.get()));
  EXPECT_LE(d->width(), 1280);
  // Run alone the suite has a screen of 1600 px: the largest width stops it.
  if (d->screen()->availableGeometry().width() > 1300) {
    EXPECT_EQ(d->width(), 1280);
  }
  // More rows as long do not move it on.
  addRow(list, QStringLiteral("99999"), QString(500, QLatin1Char('m')));
  QApplication::processEvents();
  EXPECT_EQ(d->width(), largest(d.get()));
}

TEST_F(ColumnFitWindow, RowsThatComeLaterGrowTheWindowUnlessThePersonSizedIt) {
  QTreeWidget *list = nullptr;
  const std::unique_ptr<QDialog> d = listWindow(2, &list);
  show(d.get());
  ASSERT_EQ(d->width(), 300);
  addRow(list, QStringLiteral("10100"), QStringLiteral("Berufe ") + QString(40, QLatin1Char('m')));
  QApplication::processEvents();
  const int grown = d->width();
  EXPECT_GT(grown, 300);
  EXPECT_EQ(ke_window_fault_text(d.get()), "");

  sizeByHand(d.get(), QSize(grown - 60, 260));
  addRow(list, QStringLiteral("10200"), QStringLiteral("Berufe ") + QString(60, QLatin1Char('m')));
  QApplication::processEvents();
  EXPECT_EQ(d->size(), QSize(grown - 60, 260));
}

// A window of fixed size whose code places the list and a button beside it:
// the list gets the room of its columns and the button moves on with it.
TEST_F(ColumnFitWindow, AListAtAFixedPlaceTakesTheRoomOfItsColumns) {
  auto make = [] {
    auto d = std::make_unique<tevQDialog>();
    d->setFixedSize(250, 200);
    auto *list = new QTreeWidget(d.get());
    list->setGeometry(10, 10, 150, 150);
    // The last column, stretched by Qt, needs less than Qt keeps it wide.
    list->setHeaderLabels({QStringLiteral("Art"), QStringLiteral("Monat")});
    list->setRootIsDecorated(false);
    for (const char *kind : {"Neuberechnung", "Nachberechnung", "Lohnsummen"})
      new QTreeWidgetItem(list, {QString::fromLatin1(kind), QStringLiteral("04")});
    (new QPushButton(QStringLiteral("Anlegen"), d.get()))->setGeometry(170, 10, 70, 25);
    tevq_growWindowWithColumns(list);
    return d;
  };
  EXPECT_EQ(ke_window_fit_both(make), "");
  const std::unique_ptr<tevQDialog> d = make();
  show(d.get());
  const auto *list = d->findChild<QTreeWidget *>();
  const auto *button = d->findChild<QPushButton *>();
  EXPECT_GT(list->width(), 150);
  EXPECT_GT(d->width(), 250);
  EXPECT_GT(button->x(), list->geometry().right());
  // All columns side by side in the list, the last one included.
  EXPECT_LE(list->header()->length(), list->viewport()->width());
  EXPECT_EQ(d->minimumSize(), d->maximumSize());  // still of fixed size
}

}  // namespace
