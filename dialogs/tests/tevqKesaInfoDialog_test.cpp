// The information dialog: picture by failure flag, plain text, object name,
// and which keys close it.

#include <QKeyEvent>
#include <QTest>

#include "dialogs_fixture.h"
#include "tevQLabel.h"
#include "tevQTextEdit.h"
#include "tevqKesaInfoDialog.h"
#include "tevqKesaPushButton.h"

namespace {

class InfoDialogTest : public DialogsTest {};

TEST_F(InfoDialogTest, PictureTextAndName) {
  struct Case {
    bool failure;
    bool redDisc;
  } cases[] = {{true, true}, {false, false}};
  for (const Case &c : cases) {
    // Markup in the notice stays text.
    const QString text = QStringLiteral("<b>Portal</b> & mehr\n\nZeile 2");
    tevqKesaInfoDialog dlg(nullptr, kesa, QStringLiteral("Portal-Benachrichtigungen"), text, c.failure);
    EXPECT_EQ(dlg.objectName(), QStringLiteral("Portal-Benachrichtigungen"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("t.e.v. KesaOnline - Informationen"));
    EXPECT_EQ(dlg.size(), QSize(400, 150));
    EXPECT_EQ(dlg.textView()->toPlainText(), text);
    EXPECT_TRUE(dlg.textView()->isReadOnly());
    EXPECT_EQ(dlg.okButton()->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(dlg.okButton()->objectName(), QStringLiteral(":pb_ok"));
    // Both pictures decode to 80 x 80 with a transparent corner and the disc
    // colour in the middle of a stroke-free area.
    EXPECT_FALSE(dlg.picture()->isHidden());
    const QImage img = dlg.picture()->pixmap().toImage();
    ASSERT_EQ(img.size(), QSize(80, 80));
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    const QRgb disc = img.pixel(40, 8);
    EXPECT_EQ(qRed(disc) > qGreen(disc), c.redDisc);
  }
}

TEST_F(InfoDialogTest, EscapeKeepsItOpenCloseButtonCloses) {
  tevqKesaInfoDialog dlg(nullptr, kesa, QStringLiteral("Portalanmeldung erfolgreich"),
                         QStringLiteral("ok"), false);
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  dlg.okButton()->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  dlg.show();
  EXPECT_TRUE(dlg.close());
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
