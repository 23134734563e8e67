// Where a dialog opens: the first time over the window the clerk works in,
// every later time where the clerk left it, the same place each time.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "tevqKesaDialog.h"

namespace {

// A small named dialog as the program's windows are: no parent widget.
class PlaceDialog : public tevqKesaDialog {
 public:
  explicit PlaceDialog(tevqKesaIf *kesa) : tevqKesaDialog(nullptr, kesa, "place_test", true) {
    setFixedSize(300, 200);
    auto *close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setGeometry(215, 165, 75, 25);
    connect(close, &QPushButton::clicked, this, &tevqKesaDialog::reject);
  }
};

QRect openAndClose(keFakeKesa &kesa, QPoint moveTo = QPoint(-1, -1)) {
  PlaceDialog dlg(&kesa);
  dlg.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QTest::qWait(10);
  const QRect shown = dlg.geometry();
  if (moveTo.x() >= 0) dlg.move(moveTo);  // the clerk drags it away
  QPushButton *close = nullptr;
  for (QPushButton *b : dlg.findChildren<QPushButton *>())
    if (b->isVisible() && b->text() == QStringLiteral("&Schließen")) close = b;
  EXPECT_TRUE(close && close->isEnabled());
  if (close) QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
  return shown;
}

TEST(DialogPlace, FirstOverTheMainWindowThenWhereTheClerkLeftIt) {
  ke_gui_app();
  keFakeKesa kesa;
  QWidget main;
  main.setGeometry(120, 90, 900, 640);
  main.show();
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

  const QRect first = openAndClose(kesa);
  EXPECT_EQ(first.center(), main.geometry().center()) << first.x() << "," << first.y();
  for (int round = 0; round < 3; ++round) {
    QApplication::setActiveWindow(&main);
    EXPECT_EQ(openAndClose(kesa), first) << round;
  }
  openAndClose(kesa, QPoint(40, 30));
  const QRect moved = openAndClose(kesa);
  EXPECT_EQ(openAndClose(kesa), moved);
  EXPECT_NE(moved.topLeft(), first.topLeft());
}

// Without a window manager no window is active: the dialog opens over the
// program's main window all the same.
TEST(DialogPlace, OverTheMainWindowWhenNoneIsActive) {
  ke_gui_app();
  keFakeKesa kesa;
  QMainWindow main;
  main.setGeometry(60, 40, 700, 500);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  const QRect first = openAndClose(kesa);
  EXPECT_EQ(first.center(), main.geometry().center()) << first.x() << "," << first.y();
}

}  // namespace
