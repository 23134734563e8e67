// The day cell of the absence calendar, drawn offscreen with the tests' font:
// the half-day triangle, one- and two-line day labels, red day numbers with
// "FT" on a holiday and without on a free Saturday, and which clicks reach the
// page.

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QSignalSpy>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ke_gui_app.h"
#include "ke_window_fit.h"
#include "mx_const.h"
#include "mx_const_ufz_xgen.h"
#include "tevqKesaPersUfzCalDay.h"
#include "tevqKesaPersUfzMonth.h"

namespace {

using namespace tevqKesaPersUfzMonth;

class UfzCalDay : public ::testing::Test {
 protected:
  UfzCalDay() { constants.reset(mx_const_init(2025, nullptr, 0)); }
  const mx_const_ufz *type(int id) const { return mx_const_ufz_lookup_id(constants->ufz_list, id); }
  // Pixels of colour c in the rectangle; black counts every dark pixel of
  // the smoothed text.
  static int count(const QImage &img, QRect r, QColor c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor p = img.pixelColor(x, y);
        if (c == QColor(Qt::black) ? qGray(p.rgb()) < 90 : p == c) ++n;
      }
    return n;
  }
  QImage draw(int day, int flags, const mx_const_ufz *t) {
    cell.setDay(day, false);
    cell.setFlags(flags, false);
    cell.setStatus(t, true);
    return cell.picture().toImage();
  }

  bool app_ = (ke_gui_app(), true);  // before any widget
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{nullptr, mx_const_free};
  tevqKesaPersUfzCalDay cell{nullptr};
};

TEST_F(UfzCalDay, HalfDayOfHolidayIsWhiteUpperLeftAndBlueLowerRight) {
  const QImage img = draw(0, 0, type(MX_CONST_UFZ_ID_U_HALB));
  EXPECT_EQ(img.size(), QSize(73, 34));
  const QColor blue(0x7E, 0xC0, 0xEE);
  // Away from the label, whose width depends on the font: the upper-left
  // triangle is white and the lower-right one blue, all the way.
  const QRect upperLeft(1, 14, 10, 10), lowerRight(60, 24, 11, 8), middle(40, 26, 6, 4);
  EXPECT_EQ(count(img, upperLeft, Qt::white), 100);
  EXPECT_EQ(count(img, lowerRight, blue), 88);
  EXPECT_EQ(count(img, middle, blue), 24);
  EXPECT_EQ(img.pixelColor(2, 30), QColor(Qt::white));  // left, below the text
  // A whole day is blue everywhere but its text.
  const QImage whole = draw(0, 0, type(MX_CONST_UFZ_ID_U));
  EXPECT_EQ(whole.pixelColor(2, 30), blue);
  EXPECT_GT(count(img, QRect(3, 1, 60, 10), Qt::black), 0);  // "1/2 Urlaub"
}

TEST_F(UfzCalDay, TwoLineLabelsDrawTheirSecondLine) {
  const QRect second(3, 12, 60, 8);
  const QImage lfz = draw(0, 0, type(MX_CONST_UFZ_ID_LFZ));  // Entgelt-\nfortzahlung
  EXPECT_GT(count(lfz, QRect(3, 1, 60, 10), Qt::black), 0);
  EXPECT_GT(count(lfz, second, Qt::black), 0);
  const QImage u = draw(0, 0, type(MX_CONST_UFZ_ID_U));  // Urlaub
  EXPECT_EQ(count(u, second, Qt::black), 0);
}

TEST_F(UfzCalDay, HolidaysAndFreeDaysHaveRedNumbers) {
  const QColor red(255, 0, 0), grey(200, 200, 200);
  // The mark stands before the number, to its left.
  const QRect number(50, 20, 22, 13), ft(2, 20, 50, 13);
  const QImage holiday = draw(17, kHoliday, nullptr);
  EXPECT_GT(count(holiday, number, red), 0);
  EXPECT_GT(count(holiday, ft, red), 0);
  const QImage saturday = draw(15, kNonWorking, nullptr);
  EXPECT_GT(count(saturday, number, red), 0);
  EXPECT_EQ(count(saturday, ft, red), 0);
  EXPECT_EQ(count(saturday, ft, Qt::black), 0);
  const QImage outside = draw(30, kOutside, nullptr);
  EXPECT_GT(count(outside, number, grey), 0);
  EXPECT_EQ(count(outside, number, red), 0);
  const QImage plain = draw(3, 0, nullptr);
  EXPECT_GT(count(plain, number, Qt::black), 0);
}

// At a larger desktop font in each family, a holiday's mark and its day
// number stand whole inside the cell, the mark right before its number on
// the same line: nearer its own number than the cell's left edge, beyond
// which the day before ends ("24 FT 25 FT" would read as the mark of the
// day before).
TEST_F(UfzCalDay, AHolidaysMarkStandsByItsOwnNumberAtALargerFont) {
  const QColor red(255, 0, 0);
  // The first and last column of the text line holding red of the picture
  // but none of without (-1, -1: none).
  auto columns = [&](const QImage &img, const QImage *without) {
    std::pair<int, int> range(-1, -1);
    for (int x = 0; x < img.width(); ++x) {
      const QRect col(x, 14, 1, img.height() - 14);
      if (count(img, col, red) == 0 || (without && count(*without, col, red) > 0)) continue;
      if (range.first < 0) range.first = x;
      range.second = x;
    }
    return range;
  };
  for (const KeTestFamily family : kKeTestFamilies) {
    KeAppFontSize font(11, family);
    for (const int day : {4, 24, 30}) {
      SCOPED_TRACE(std::string(ke_test_family_name(family)) + " " + std::to_string(day));
      // A free Saturday shows the red number alone.
      const QImage plain = draw(day, kNonWorking, nullptr);
      const QImage holiday = draw(day, kHoliday, nullptr);
      const auto number = columns(plain, nullptr), mark = columns(holiday, &plain);
      ASSERT_GE(number.first, 0);
      ASSERT_GE(mark.first, 0) << "the mark drawn";
      EXPECT_GE(mark.first, 1) << "the mark inside the cell";
      EXPECT_LE(number.second, holiday.width() - 3) << "the number whole inside the cell";
      EXPECT_LT(mark.second, number.first) << "the mark before its number";
      EXPECT_GE(number.first - mark.second, 2) << "apart from it";
      EXPECT_LT(number.first - mark.second, mark.first) << "nearer its number than the cell's edge";
    }
  }
}

TEST_F(UfzCalDay, OnlyLeftClicksOnActiveCellsReachThePage) {
  QSignalSpy spy(&cell, &tevqKesaPersUfzCalDay::clicked);
  auto press = [&](Qt::MouseButton b) {
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), b, b, Qt::NoModifier);
    QCoreApplication::sendEvent(&cell, &ev);
  };
  cell.setDay(4, false);
  for (int flags : {kOutside, kReadOnly}) {
    cell.setFlags(flags, false);
    press(Qt::LeftButton);
  }
  cell.setFlags(0, false);
  press(Qt::RightButton);
  EXPECT_EQ(spy.count(), 0);
  press(Qt::LeftButton);  // no menu set: the click alone
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(UfzCalDay, HolidayTypesAreOffOnFreeDaysAndHolidays) {
  QMenu menu;
  QAction *u = menu.addAction(QStringLiteral("Urlaub"));
  QAction *half = menu.addAction(QStringLiteral("1/2 Urlaub"));
  QAction *sick = menu.addAction(QStringLiteral("Krank mit Entgeltfortzahlung"));
  cell.setMenu(&menu);
  cell.setUfzList(constants->ufz_list);
  cell.setDay(1, false);
  std::vector<bool> seen;
  auto pressWith = [&](int flags) {
    cell.setFlags(flags, false);
    seen.clear();
    QTimer::singleShot(0, &menu, [&] {
      seen = {u->isEnabled(), half->isEnabled(), sick->isEnabled()};
      menu.close();
    });
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&cell, &ev);
    return seen;
  };
  EXPECT_EQ(pressWith(kHoliday), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(pressWith(0), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(pressWith(kNonWorking), (std::vector<bool>{false, false, true}));
}

}  // namespace
