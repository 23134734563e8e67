// What a window shows stays whole at the test font and at 11 pt, as the
// layout check reads it: fields placed at fixed positions get the room of
// their values, list columns the room of their titles and cells, and the
// tabs of a tab dialog all fit (beside each other, or as a list of pages at
// the left when there are too many).

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "gui_fixture.h"
#include "ke_layout_check.h"
#include "ke_window_fit.h"
#include "tevQDialog.h"
#include "tevQLabel.h"
#include "tevQTabDialog.h"
#include "tevqColumnFit.h"
#include "tevqDesignLayout.h"

namespace {

class ValueRoom : public GuiTest {
 protected:
  // The findings of the shown window at both sizes ("" when none).
  static std::string findings(const std::function<std::unique_ptr<QWidget>()> &make) {
    return ke_window_fit_both(make);
  }
};

TEST_F(ValueRoom, FieldsPlacedAtFixedPositionsGetTheRoomOfTheirValues) {
  const std::string found = findings([&] {
    auto d = std::make_unique<tevQDialog>();
    d->setGeometry(0, 0, 320, 90);
    (new tevQLabel("Personengruppe:", d.get()))->setGeometry(10, 10, 80, 20);
    auto *pgrp = new QComboBox(d.get());
    pgrp->addItem(QStringLiteral("101 svpfl. Besch\u00e4ftigte ohne bes. Merkmale"));
    pgrp->setGeometry(95, 10, 100, 20);
    (new tevQLabel("Art:", d.get()))->setGeometry(200, 10, 30, 20);
    auto *svnr = new QLineEdit(QStringLiteral("65 150680 M 016 (Versicherungsnummer)"), d.get());
    svnr->setGeometry(95, 40, 60, 20);
    return d;
  });
  EXPECT_EQ(found, "");

  // A value the code sets once the window is up asks for its room too.
  tevQDialog d;
  d.setGeometry(0, 0, 200, 40);
  auto *field = new QLineEdit(&d);
  field->setGeometry(10, 10, 40, 20);
  d.show();
  QApplication::processEvents();
  // The field has the focus, as the first of the window: the value is still
  // the code's, not typed.
  field->setText(QStringLiteral("Musterstadt an der Weser"));
  QApplication::processEvents();
  EXPECT_EQ(ke_window_fault_text(&d), "");
}

// A field given the room of its values' form has it while still empty, and
// what is typed into it later fits, at both sizes; the field beside it moves on.
TEST_F(ValueRoom, FieldGivenTheRoomOfItsFormHasItWhileEmpty) {
  const QString key(32, QLatin1Char('0'));
  for (const int pt : {0, 11}) {
    SCOPED_TRACE(pt);
    KeAppFontSize size(pt);
    tevQDialog d;
    d.setGeometry(0, 0, 300, 40);
    auto *field = new QLineEdit(&d);
    field->setGeometry(10, 10, 150, 20);
    auto *beside = new QPushButton(QStringLiteral("probieren"), &d);
    beside->setGeometry(170, 10, 100, 20);
    tevqDesignLayout::setRoomFor(field, key);
    d.show();
    QApplication::processEvents();
    EXPECT_GE(field->contentsRect().width(), field->fontMetrics().horizontalAdvance(key));
    EXPECT_GT(beside->x(), field->geometry().right());
    QTest::keyClicks(field, QStringLiteral("00112233445566778899aabbccddeeff"));
    EXPECT_EQ(ke_window_fault_text(&d), "");
  }
}

TEST_F(ValueRoom, ListColumnsNeverNarrowerThanTitleAndCells) {
  const std::string found = findings([&] {
    // Wide enough for the fitted columns at 11 pt: none is cut at its edge.
    auto d = std::make_unique<QWidget>();
    d->resize(600, 200);
    auto *list = new QTreeWidget(d.get());
    list->setGeometry(5, 5, 590, 190);
    list->setHeaderLabels({QStringLiteral("Pers.Nr"), QStringLiteral("intern"),
                           QStringLiteral("Bezeichnung"), QStringLiteral("Gesamt-Brutto")});
    list->setSortingEnabled(true);
    for (int c : {0, 2, 3}) list->setColumnWidth(c, 30);
    list->setColumnWidth(1, 0);  // hidden by its width, as the code hides one
    new QTreeWidgetItem(list, {QStringLiteral("000001"), QStringLiteral("x"),
                               QStringLiteral("Monatsbez\u00fcge"), QStringLiteral("3.500,00")});
    tevq_keepColumnsFitted(list);
    return d;
  });
  EXPECT_EQ(found, "");
  // Rows that come later widen the column at the next paint.
  QWidget w;
  w.resize(300, 200);
  auto *t = new QTreeWidget(&w);
  t->setGeometry(5, 5, 290, 190);
  t->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Text")});
  t->setColumnWidth(0, 30);
  tevq_keepColumnsFitted(t);
  w.show();
  QApplication::processEvents();
  new QTreeWidgetItem(t, {QStringLiteral("4711-0815-42"), QStringLiteral("Lohn")});
  t->viewport()->repaint();
  EXPECT_EQ(ke_window_fault_text(&w), "");
}

// Rows that come later, and rows shown by expanding their parent, widen their
// column as soon as the event loop turns: also in a list that does not paint
// (not shown).
TEST_F(ValueRoom, ListColumnsFollowTheirRowsBeforeThePaint) {
  QTreeWidget t;
  t.resize(300, 200);
  t.setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Name")});
  t.setColumnWidth(0, 30);
  t.setColumnWidth(1, 30);
  t.header()->setStretchLastSection(false);
  tevq_keepColumnsFitted(&t);
  const QAbstractItemView &view = t;  // Qt's size for a column's cells
  auto *main = new QTreeWidgetItem(&t, {QStringLiteral("000001"), QStringLiteral("Max")});
  QApplication::processEvents();
  const int shortName = t.columnWidth(1);
  EXPECT_GE(t.columnWidth(0), view.sizeHintForColumn(0));
  new QTreeWidgetItem(main, {QString(), QStringLiteral("Nachberechnung 12/24 (Korrektur)")});
  QApplication::processEvents();
  main->setExpanded(true);
  QApplication::processEvents();
  EXPECT_GT(t.columnWidth(1), shortName);
  EXPECT_GE(t.columnWidth(1), view.sizeHintForColumn(1));
}

// A tab dialog with the given tab titles.
std::unique_ptr<tevQTabDialog> tabDialog(const QStringList &titles) {
  auto d = std::make_unique<tevQTabDialog>();
  for (const QString &t : titles) {
    auto *page = new tevQDialog;
    page->setGeometry(0, 0, 300, 200);
    d->addTab(page, t);
  }
  d->tabWidget()->setCornerWidget(new QPushButton(QStringLiteral("Assistenten...")));
  d->resize(420, 300);
  return d;
}

TEST_F(ValueRoom, TabsOfATabDialogAllFit) {
  const QStringList settings = {QStringLiteral("Eingabe"),       QStringLiteral("Anzeige"),
                                QStringLiteral("Datensicherheit"), QStringLiteral("Datenaustausch"),
                                QStringLiteral("Aktualisierung"),  QStringLiteral("Module"),
                                QStringLiteral("Benutzer"),        QStringLiteral("Programme")};
  QStringList company = settings;
  for (int i = 0; company.size() < 15; ++i) company << QStringLiteral("Berufsgenossenschaften %1").arg(i);
  EXPECT_EQ(findings([&] { return std::unique_ptr<QWidget>(tabDialog(settings)); }), "");
  EXPECT_EQ(findings([&] { return std::unique_ptr<QWidget>(tabDialog(company)); }), "");

  // Fifteen tabs stand at the left, each reached by a click, the corner's
  // button in the button row.
  std::unique_ptr<tevQTabDialog> d = tabDialog(company);
  d->show();
  QApplication::processEvents();
  QTabWidget *tabs = d->tabWidget();
  EXPECT_EQ(tabs->tabPosition(), QTabWidget::West);
  QTabBar *bar = tabs->tabBar();
  const int last = bar->count() - 1;
  ASSERT_TRUE(bar->rect().contains(bar->tabRect(last).center()));
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(last).center());
  EXPECT_EQ(tabs->currentIndex(), last);
  QPushButton *corner = nullptr;
  for (QPushButton *b : d->findChildren<QPushButton *>())
    if (b->text() == QStringLiteral("Assistenten...")) corner = b;
  ASSERT_NE(corner, nullptr);
  EXPECT_TRUE(corner->isVisible());
  EXPECT_GT(corner->y(), tabs->geometry().bottom() - 1) << "below the pages, in the button row";
}

// In the list of pages at the left, a page higher than the list keeps the
// height its rows need, and a list higher than the pages shows every title:
// the window is never made lower than either.
TEST_F(ValueRoom, TheListOfPagesAndEachPageHaveTheirHeight) {
  QStringList titles;
  for (int i = 0; titles.size() < 15; ++i) titles << QStringLiteral("Berufsgenossenschaften %1").arg(i);
  for (const int rows : {4, 20}) {
    SCOPED_TRACE(rows);
    std::unique_ptr<tevQTabDialog> d = tabDialog(titles);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    for (int r = 0; r < rows; ++r) column->addWidget(new QLineEdit(QStringLiteral("Zeile %1").arg(r)));
    d->insertTab(page, QStringLiteral("Firma"), 0);
    d->show();
    QApplication::processEvents();
    QTabWidget *tabs = d->tabWidget();
    ASSERT_EQ(tabs->tabPosition(), QTabWidget::West);
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    ASSERT_EQ(tabs->currentWidget(), page);
    EXPECT_GE(page->height(), column->minimumSize().height());
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(bar->count() - 1))) << "the last title whole";
  }
}

}  // namespace
