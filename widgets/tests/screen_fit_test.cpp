// Windows open within their screen's available area (the test screen of
// 1280 x 800): a window placed off it is moved onto it, a window whose design
// is larger scrolls with its buttons below, a wizard keeps one size.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "gui_fixture.h"
#include "ke_layout_check.h"
#include "tevQDialog.h"
#include "tevQPushButton.h"
#include "tevQWizard.h"
#include "tevqScreenFit.h"

namespace {

class ScreenFitTest : public GuiTest {};

QRect fitTestArea() { return QApplication::primaryScreen()->availableGeometry(); }

// A stored position of a larger screen, at a corner or past its edges.
TEST_F(ScreenFitTest, AWindowPlacedOffTheScreenOpensOnIt) {
  const QRect area = fitTestArea();
  for (const QPoint at : {QPoint(1500, 900), QPoint(-149, -78), QPoint(1000, 100)}) {
    SCOPED_TRACE(at.x());
    tevQDialog d;
    d.resize(400, 300);
    d.move(at);
    d.show();
    QTest::qWait(0);
    EXPECT_TRUE(area.contains(d.frameGeometry())) << d.frameGeometry().x() << "," << d.frameGeometry().y();
    EXPECT_EQ(d.size(), QSize(400, 300));
  }
}

// A design larger than the screen: the window opens at the screen's size,
// its fields can be scrolled to, its buttons stay at its bottom, it can be
// made larger and smaller; the layout check finds nothing.
TEST_F(ScreenFitTest, AWindowLargerThanTheScreenScrollsWithItsButtonsBelow) {
  const QRect area = fitTestArea();
  tevQDialog d;
  d.setFixedSize(area.width() + 300, area.height() + 200);
  auto *far = new QLineEdit(&d);
  far->setGeometry(area.width() + 100, area.height() + 100, 120, 24);
  auto *ok = new tevQPushButton("OK", &d);
  ok->setGeometry(d.width() - 180, d.height() - 35, 80, 25);
  auto *cancel = new tevQPushButton("Abbrechen", &d);
  cancel->setGeometry(d.width() - 90, d.height() - 35, 80, 25);
  d.show();
  QTest::qWait(0);
  EXPECT_TRUE(tevq_scrollsOnScreen(&d));
  EXPECT_TRUE(area.contains(d.frameGeometry()));
  EXPECT_LE(d.width(), area.width());
  EXPECT_LE(d.height(), area.height());
  auto *scroll = d.findChild<QScrollArea *>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->isAncestorOf(far));
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  // The buttons below the scrolled part, within the window.
  EXPECT_FALSE(scroll->isAncestorOf(ok));
  EXPECT_TRUE(ok->isVisible());
  EXPECT_TRUE(d.rect().contains(QRect(ok->mapTo(&d, QPoint()), ok->size())));
  // The scroll bars reach the field farthest off.
  const QRect inBody(far->mapTo(scroll->widget(), QPoint()), far->size());
  EXPECT_GE(scroll->horizontalScrollBar()->maximum() + scroll->viewport()->width(), inBody.right());
  EXPECT_GE(scroll->verticalScrollBar()->maximum() + scroll->viewport()->height(), inBody.bottom());
  d.resize(600, 400);
  EXPECT_EQ(d.size(), QSize(600, 400));
  EXPECT_EQ(ke_layout_check(&d), QStringList());
}

// The finish button of the last step keeps its room on the first: the
// wizard is as wide on every step.
TEST_F(ScreenFitTest, AWizardHasOneSizeOnEveryStep) {
  tevQWizard wiz;
  for (int i = 0; i < 2; ++i) wiz.addPage(new QWidget, QStringLiteral("Schritt %1").arg(i + 1));
  wiz.resize(100, 100);
  wiz.show();
  QTest::qWait(0);
  const QSize first = wiz.size();
  wiz.showPage(wiz.page(1));
  QTest::qWait(0);
  EXPECT_EQ(wiz.size(), first);
}

}  // namespace
