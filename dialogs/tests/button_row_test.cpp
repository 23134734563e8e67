// The buttons a window's code places along its bottom stand in one button
// row in the desktop's order; buttons in the form stay where they are.

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <vector>

#include "dialogs_fixture.h"
#include "ke_button_order_style.h"
#include "ke_by_hand.h"
#include "tevQLabel.h"
#include "tevqButtonRow.h"
#include "tevqKesaDialog.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevq_text.h"

namespace {

// A window as its code draws it: a field with a search button beside it,
// a line, and Hilfe at the left, OK and Abbrechen at the right below it.
class EntryWindow : public tevqKesaDialog {
 public:
  explicit EntryWindow(tevqKesaIf *kesa) : tevqKesaDialog(nullptr, kesa, "button_row_entry", true) {
    resize(400, 150);
    auto *caption = new tevQLabel("Name:", this);
    caption->setGeometry(10, 10, 60, 20);
    field = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
    field->setGeometry(80, 10, 220, 22);
    search = new tevqKesaPushButton("&Suchen", this);
    search->setGeometry(310, 10, 80, 25);
    line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(2, 100, 396, 4);
    initOnlineHelp("entry");
    helpButton()->setGeometry(10, 115, 70, 25);
    ok = new tevqKesaPushButton("&OK", this);
    ok->setGeometry(240, 115, 70, 25);
    cancel = new tevqKesaPushButton("&Abbrechen", this);
    cancel->setGeometry(320, 115, 70, 25);
    connect(ok, &QPushButton::clicked, this, &tevqKesaDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &tevqKesaDialog::reject);
  }
  // The code shows a part below the fields and moves the row down.
  void showMore() {
    line->move(2, 200);
    for (QPushButton *b : {helpButton(), static_cast<QPushButton *>(ok),
                           static_cast<QPushButton *>(cancel)})
      b->move(b->x(), 215);
    resize(400, 250);
  }

  tevqKesaLineEdit *field;
  tevqKesaPushButton *search, *ok, *cancel;
  QFrame *line;
};

class ButtonRowTest : public DialogsTest {
 protected:
  static bool activate(QWidget *w) {
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
  }
  static QRect inWindow(const QWidget *w) {
    return QRect(w->mapTo(w->window(), QPoint()), w->size());
  }
};

// The role of a row's button by its text as the code gives it (mnemonics,
// umlauts, any case).
TEST_F(ButtonRowTest, ARowsButtonTakesItsRoleFromItsText) {
  struct Case {
    const char *text;
    bool withOk, isDefault;
    QDialogButtonBox::ButtonRole role;
  };
  const Case cases[] = {
      {"&OK", false, false, QDialogButtonBox::AcceptRole},
      {"&Übernehmen", false, false, QDialogButtonBox::AcceptRole},
      {"&Übernehmen", true, false, QDialogButtonBox::ApplyRole},
      {"Speichern", false, false, QDialogButtonBox::AcceptRole},
      {"Schlie&ßen", false, false, QDialogButtonBox::RejectRole},
      {"Abbruch", false, false, QDialogButtonBox::RejectRole},
      {"&Abbrechen", false, false, QDialogButtonBox::RejectRole},
      {"&Ja", false, false, QDialogButtonBox::YesRole},
      {"Nein", false, false, QDialogButtonBox::NoRole},
      {"&Hilfe", false, false, QDialogButtonBox::HelpRole},
      {"Auswerten", false, true, QDialogButtonBox::AcceptRole},
      {"Auswerten", false, false, QDialogButtonBox::ActionRole},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    QPushButton b(tevq_l1(c.text));
    b.setDefault(c.isDefault);
    EXPECT_EQ(tevqButtonRowRole(&b, c.withOk), c.role);
  }
}

TEST_F(ButtonRowTest, BottomButtonsStandInOneBoxInTheDesktopsOrder) {
  struct Case {
    QDialogButtonBox::ButtonLayout layout;
    std::vector<const char *> leftToRight;
  };
  const Case cases[] = {
      {QDialogButtonBox::WinLayout, {"OK", "Abbrechen", "Hilfe"}},
      {QDialogButtonBox::KdeLayout, {"Hilfe", "OK", "Abbrechen"}},
      {QDialogButtonBox::GnomeLayout, {"Hilfe", "Abbrechen", "OK"}},
      {QDialogButtonBox::MacLayout, {"Hilfe", "Abbrechen", "OK"}},
  };
  kesa->setOnlineHelp(true);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.layout);
    KeButtonOrderStyle style(c.layout);  // outlives the window that uses it
    EntryWindow w(kesa);
    w.ensurePolished();
    auto *box = w.findChild<QDialogButtonBox *>();
    ASSERT_NE(box, nullptr);
    box->setStyle(&style);
    ASSERT_TRUE(activate(&w));
    int lastX = -1;
    for (const char *text : c.leftToRight) {
      QAbstractButton *b = ke_shown_button(&w, QString::fromLatin1(text));
      ASSERT_NE(b, nullptr) << text;
      EXPECT_EQ(b->parentWidget(), box) << text;
      const QRect at = inWindow(b);
      EXPECT_GT(at.x(), lastX) << text;
      EXPECT_TRUE(w.rect().contains(at)) << text;
      EXPECT_GT(at.y(), inWindow(w.line).bottom()) << text << " stands below the line";
      EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))));
      lastX = at.x();
    }
    // The search button stays beside its field, in the form.
    QAbstractButton *search = ke_shown_button(&w, QStringLiteral("Suchen"));
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->parentWidget(), &w);
    EXPECT_GE(search->x(), w.field->geometry().right());
    EXPECT_LT(search->geometry().top(), w.field->geometry().bottom());
  }
}

TEST_F(ButtonRowTest, TheRowKeepsWhatItsButtonsDo) {
  EntryWindow w(kesa);
  w.cancel->setFocus();
  ASSERT_TRUE(activate(&w));
  EXPECT_EQ(QApplication::focusWidget(), w.cancel) << "the focus the code gave";
  for (QPushButton *b : w.findChildren<QPushButton *>())
    EXPECT_FALSE(b->isDefault()) << b->text().toStdString() << " made the default";
  QTest::keyClick(w.cancel, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible()) << "Escape closes no window of the program";
  QSignalSpy rejected(&w, &QDialog::rejected);
  EXPECT_TRUE(ke_click_shown(&w, "Abbrechen"));
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(ButtonRowTest, ButtonsTheCodeMovesLaterTakeTheRowAlong) {
  EntryWindow w(kesa);
  ASSERT_TRUE(activate(&w));
  const int before = inWindow(w.ok).y();
  w.showMore();
  QApplication::processEvents();
  for (QPushButton *b : {static_cast<QPushButton *>(w.ok), static_cast<QPushButton *>(w.cancel)}) {
    const QRect at = inWindow(b);
    EXPECT_GE(at.y(), before + 100) << b->text().toStdString();
    EXPECT_GT(at.y(), inWindow(w.line).bottom()) << b->text().toStdString();
    EXPECT_TRUE(w.rect().contains(at)) << b->text().toStdString();
  }
  EXPECT_TRUE(ke_click_shown(&w, "OK"));
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

}  // namespace
