// Windows placed at fixed positions grow with their texts.

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <map>

#include "gui_fixture.h"
#include "tevQDialog.h"
#include "tevQGroupBox.h"
#include "tevQLabel.h"
#include "tevQPushButton.h"
#include "tevQTabDialog.h"
#include "tevqAskDialog.h"
#include "tevqDesignLayout.h"

namespace {

class DesignLayoutTest : public GuiTest {};

// A window as the code draws it: a caption and its field in a row, a group
// box with a title and a check box, a button, all at fixed positions for a
// small font.
struct Form {
  tevQDialog dlg;
  tevQLabel *caption;
  QLineEdit *field;
  tevQGroupBox *box;
  tevQLabel *inBox;
  tevQPushButton *button;

  Form() {
    dlg.setGeometry(0, 0, 300, 150);
    caption = new tevQLabel("Versicherungsnummer:", &dlg);
    caption->setGeometry(10, 10, 90, 15);
    field = new QLineEdit(&dlg);
    field->setGeometry(105, 8, 180, 20);
    box = new tevQGroupBox(&dlg);
    box->setGeometry(10, 40, 280, 60);
    box->setLabel("Auszahlung");
    inBox = new tevQLabel("Bankverbindung des Arbeitnehmers", box);
    inBox->setGeometry(10, 20, 160, 15);
    button = new tevQPushButton("Abbrechen", &dlg);
    button->setGeometry(10, 115, 40, 20);
  }
};

int advance(const QWidget *w, const QString &text) {
  return QFontMetrics(w->font()).horizontalAdvance(text);
}

void expect_whole(Form &f) {
  EXPECT_GE(f.caption->contentsRect().width(), advance(f.caption, f.caption->text()));
  EXPECT_GE(f.caption->height(), QFontMetrics(f.caption->font()).height());
  EXPECT_GE(f.inBox->width(), advance(f.inBox, f.inBox->text()));
  EXPECT_GE(f.button->width(), advance(f.button, f.button->text()));
  EXPECT_LE(f.caption->geometry().right(), f.field->x()) << "caption runs into its field";
  EXPECT_FALSE(f.box->geometry().intersects(f.button->geometry()));
  EXPECT_LE(f.inBox->geometry().right(), f.box->width());
  // The title heads the box at its left edge, as wide as its text.
  EXPECT_EQ(f.box->label()->x(), f.box->x());
  EXPECT_GE(f.box->label()->width(), advance(f.box->label(), f.box->label()->text()));
}

TEST_F(DesignLayoutTest, TheWindowGrowsUntilEveryTextFits) {
  for (int points : {8, 11, 14}) {
    SCOPED_TRACE(points);
    Form f;
    QFont font = QApplication::font();
    font.setPointSize(points);
    f.dlg.setFont(font);
    f.dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.dlg));
    expect_whole(f);
    // The size the code gave is the least size.
    EXPECT_GE(f.dlg.width(), 300);
    EXPECT_GE(f.dlg.height(), 150);
    auto *layout = qobject_cast<tevqDesignLayout *>(f.dlg.layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->designSize(), QSize(300, 150));
  }
}

TEST_F(DesignLayoutTest, ALargerFontLaterGrowsTheShownWindow) {
  Form f;
  f.dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.dlg));
  const int before = f.dlg.width();
  QFont font = QApplication::font();
  font.setPointSize(14);
  f.dlg.setFont(font);
  QTest::qWait(50);
  QApplication::processEvents();
  EXPECT_GT(f.dlg.width(), before);
  expect_whole(f);
}

TEST_F(DesignLayoutTest, AWindowOfFixedSizeGrowsToo) {
  Form f;
  f.dlg.setFixedSize(300, 150);
  QFont font = QApplication::font();
  font.setPointSize(14);
  f.dlg.setFont(font);
  f.dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.dlg));
  expect_whole(f);
}

TEST_F(DesignLayoutTest, PlacesTheCodeGivesLaterAreKept) {
  Form f;
  // A field at the end of the button's row: the buttons stand in the form.
  auto *note = new QLineEdit(&f.dlg);
  note->setGeometry(250, 115, 40, 20);
  f.dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.dlg));
  // The code moves a widget after the window is shown and adds one, in the
  // coordinates it built the window with: both are placed as the design they
  // give, in the row and column order they give, each with its text's room.
  auto *layout = qobject_cast<tevqDesignLayout *>(f.dlg.layout());
  ASSERT_NE(layout, nullptr);
  f.button->move(200, 115);
  auto *late = new tevQPushButton("Hilfe", &f.dlg);
  late->setGeometry(100, 115, 60, 20);
  late->show();
  layout->invalidate();
  layout->activate();
  EXPECT_GE(f.button->x(), 200);
  EXPECT_GE(late->x(), 100);
  EXPECT_EQ(late->y(), f.button->y());
  EXPECT_GE(late->y(), f.box->geometry().bottom());
  EXPECT_LT(late->geometry().right(), f.button->x());
  EXPECT_GE(late->width(), advance(late, late->text()));
}

TEST_F(DesignLayoutTest, ButtonsPlacedBesideTheTabsJoinTheButtonRow) {
  tevQTabDialog dlg;
  auto *page = new tevQDialog;
  page->setGeometry(0, 0, 300, 200);
  (new tevQLabel("Seite", page))->setGeometry(10, 10, 100, 15);
  dlg.addTab(page, QStringLiteral("Eingabe"));
  dlg.setGeometry(0, 0, 320, 260);
  auto *help = new tevQPushButton("Hilfe", &dlg);
  help->setGeometry(8, 232, 80, 22);
  auto *late = new tevQPushButton("Abbrechen", &dlg);
  late->setGeometry(150, 232, 70, 22);
  QFont font = QApplication::font();
  font.setPointSize(14);
  dlg.setFont(font);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  auto *tabs = dlg.findChild<QTabWidget *>();
  ASSERT_NE(tabs, nullptr);
  for (QPushButton *b : {static_cast<QPushButton *>(help), static_cast<QPushButton *>(late)}) {
    EXPECT_FALSE(b->geometry().intersects(tabs->geometry())) << b->text().toStdString();
    EXPECT_GE(b->width(), advance(b, b->text()));
  }
  EXPECT_LT(help->x(), late->x());
}

TEST_F(DesignLayoutTest, AQuestionGivesLongButtonTextsAndAWrappedTextTheirRoom) {
  const char *text =
      "Die Lohnart ist in der Firma nicht vorhanden. Soll sie aus der Vorlage übernommen "
      "werden, soll der Satz manuell bearbeitet werden oder soll die Übernahme hier enden? "
      "Die Entscheidung gilt nur für diesen Satz.";
  for (int points : {8, 11}) {
    SCOPED_TRACE(points);
    tevqAskDialog ask("Ja, übernehmen", "Nein, manuell bearbeiten", "Abbrechen", 1, text);
    QFont font = QApplication::font();
    font.setPointSize(points);
    ask.setFont(font);
    ask.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ask));
    QList<QPushButton *> buttons = ask.findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 3);
    for (QPushButton *b : buttons) {
      EXPECT_GE(b->width(), advance(b, b->text())) << b->text().toStdString();
      for (QPushButton *o : buttons)
        if (o != b) EXPECT_FALSE(b->geometry().intersects(o->geometry()));
    }
    for (QLabel *l : ask.findChildren<QLabel *>())
      if (l->wordWrap()) EXPECT_GE(l->height(), l->heightForWidth(l->width()));
  }
}

// Two pages of one window whose fields start on one line in their designs:
// the long label of one page moves the fields of both on, so that the pages
// show one label column; a field column that only one page has is left as
// its page needs it.
TEST_F(DesignLayoutTest, PagesOfOneWindowShowOneLabelColumn) {
  for (int points : {8, 11}) {
    SCOPED_TRACE(points);
    tevQTabDialog dlg;
    auto page = [&](const char *caption, int fieldX, const QString &title) {
      auto *p = new tevQDialog;
      p->setGeometry(0, 0, 400, 120);
      (new tevQLabel(caption, p))->setGeometry(10, 10, 60, 15);
      auto *f = new QLineEdit(p);
      f->setGeometry(fieldX, 8, 150, 20);
      dlg.addTab(p, title);
      return f;
    };
    QLineEdit *shortOne = page("Ort:", 80, QStringLiteral("Adresse"));
    QLineEdit *longOne = page("Betriebsnummer der lohnverantwortlichen Stelle:", 80, QStringLiteral("Firma"));
    QLineEdit *alone = page("Ort:", 90, QStringLiteral("Sonstiges"));
    QFont font = QApplication::font();
    font.setPointSize(points);
    dlg.setFont(font);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Each page as a person opens its tab.
    std::map<QLineEdit *, int> at;
    for (QLineEdit *f : {shortOne, longOne, alone}) {
      dlg.showPage(f->parentWidget());
      QApplication::processEvents();
      at[f] = f->x();
    }
    auto *caption = longOne->parentWidget()->findChild<QLabel *>();
    ASSERT_NE(caption, nullptr);
    EXPECT_GT(at[longOne], caption->geometry().right());
    EXPECT_EQ(at[shortOne], at[longOne]);
    EXPECT_LT(at[alone], at[longOne]);
    EXPECT_GE(shortOne->width(), 150);
  }
}

}  // namespace
