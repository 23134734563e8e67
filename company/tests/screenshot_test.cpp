// The company window rendered under the offscreen platform: every page
// paints; with KE_SCREENSHOT_DIR set the pictures are kept for a look by eye.

#include <QImage>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>

#include "company_fixture.h"
#include "tevqKesaFirma.h"

namespace {

using FirmaScreenshot = KeCompanyTest;

TEST_F(FirmaScreenshot, EveryPageRenders) {
  const char *dir = getenv("KE_SCREENSHOT_DIR");
  tevqKesaFirma w(nullptr, &kesa);
  ASSERT_TRUE(w.isOk());
  w.resize(760, 620);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTabWidget *tabs = w.tabWidget();
  ASSERT_GE(tabs->count(), 10);
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    const QImage img = w.grab().toImage();
    ASSERT_FALSE(img.isNull()) << i;
    EXPECT_EQ(img.size(), w.size() * img.devicePixelRatio()) << i;
    // Not a blank picture: the page drew its fields and labels.
    const QRgb first = img.pixel(img.width() / 2, img.height() / 3);
    bool varies = false;
    for (int y = 0; y < img.height() && !varies; y += 7)
      for (int x = 0; x < img.width() && !varies; x += 7) varies = img.pixel(x, y) != first;
    EXPECT_TRUE(varies) << i;
    if (dir) {
      EXPECT_TRUE(img.save(QStringLiteral("%1/kesa_firma_%2.png")
                               .arg(QString::fromLocal8Bit(dir))
                               .arg(i, 2, 10, QLatin1Char('0'))));
    }
  }
}

}  // namespace
