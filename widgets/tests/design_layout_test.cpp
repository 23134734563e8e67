// Windows placed at fixed positions grow with their texts.

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QValidator>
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
#include "tevqTextArea.h"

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

// Two group boxes of one page, one below the other, and a field on the page
// itself, whose fields start on one line of the page's design: the long
// label of one box moves the fields of all of them on, so that the page
// shows one label column; a column at another line is left as its box needs
// it.
TEST_F(DesignLayoutTest, GroupBoxesOfOnePageShowOneLabelColumn) {
  for (int points : {8, 11}) {
    SCOPED_TRACE(points);
    tevQDialog dlg;
    dlg.setGeometry(0, 0, 420, 250);
    auto row = [](QWidget *parent, const char *caption, int y, int fieldX) {
      (new tevQLabel(caption, parent))->setGeometry(10, y + 2, 60, 15);
      auto *f = new QLineEdit(parent);
      f->setGeometry(fieldX, y, 150, 20);
      return f;
    };
    QLineEdit *onPage = row(&dlg, "Firma:", 10, 90);
    auto *address = new tevQGroupBox(&dlg);
    address->setGeometry(10, 40, 400, 80);
    address->setLabel("Adresse");
    QLineEdit *town = row(address, "Ort:", 20, 80);
    auto *numbers = new tevQGroupBox(&dlg);
    numbers->setGeometry(10, 130, 400, 50);
    numbers->setLabel("Nummern");
    QLineEdit *number = row(numbers, "Betriebsnummer der lohnverantwortlichen Stelle:", 20, 80);
    auto *more = new tevQGroupBox(&dlg);
    more->setGeometry(10, 190, 400, 50);
    more->setLabel("Sonstiges");
    QLineEdit *other = row(more, "Land:", 20, 70);
    QFont font = QApplication::font();
    font.setPointSize(points);
    dlg.setFont(font);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::qWait(20);
    QApplication::processEvents();
    auto x = [&dlg](QLineEdit *f) { return f->mapTo(&dlg, QPoint()).x(); };
    auto *caption = numbers->findChild<QLabel *>();
    ASSERT_NE(caption, nullptr);
    EXPECT_GT(x(number), caption->mapTo(&dlg, QPoint(caption->width(), 0)).x());
    EXPECT_EQ(x(town), x(number));
    EXPECT_EQ(x(onPage), x(number));
    EXPECT_LT(x(other), x(number));
    EXPECT_LE(number->mapTo(&dlg, QPoint(number->width(), 0)).x(), dlg.width());
  }
}

// A postal-code field of five digits, known by its maximum length, its
// input mask or its validator, in a row whose columns move apart (a long
// label below starts a column inside its width) or below a name field that
// ends on its right edge and grows for its value: it keeps the width of
// five digits, and shows them whole.
TEST_F(DesignLayoutTest, APostalCodeFieldKeepsAShortWidth) {
  enum Form { MaxLength, Mask, Validator };
  for (Form form : {MaxLength, Mask, Validator})
    for (bool belowName : {false, true}) {
      SCOPED_TRACE(testing::Message() << "form " << form << (belowName ? ", below a name" : ""));
      tevQDialog dlg;
      dlg.setGeometry(0, 0, 400, 120);
      (new tevQLabel("PLZ, Ort:", &dlg))->setGeometry(10, 12, 55, 15);
      auto *code = new QLineEdit(&dlg);
      code->setGeometry(70, 10, 60, 20);
      if (form == MaxLength) code->setMaxLength(5);
      if (form == Mask) code->setInputMask(QStringLiteral("99999"));
      if (form == Validator)
        code->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{5}")), code));
      auto *town = new QLineEdit(&dlg);
      town->setGeometry(135, 10, 200, 20);
      if (belowName) {
        auto *name = new QLineEdit(QStringLiteral("Gemeinnützige Wohnungsbaugesellschaft"), &dlg);
        name->setGeometry(70, 40, 60, 20);
      } else {
        (new tevQLabel("Betriebsnummer der Stelle:", &dlg))->setGeometry(10, 42, 90, 15);
        (new QLineEdit(&dlg))->setGeometry(105, 40, 200, 20);
      }
      QFont font = QApplication::font();
      font.setPointSize(11);
      dlg.setFont(font);
      dlg.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
      const int digits = advance(code, QStringLiteral("00000"));
      const int around = code->width() - tevq_lineEditTextArea(code, code->rect()).width();
      EXPECT_GE(code->width() - around, digits);
      EXPECT_LE(code->width(), std::max(60, digits + 1 + around));
      EXPECT_LT(code->geometry().right(), town->x());
    }
}

// A selection placed at a fixed position: by default it grows with the
// entry chosen; given a room in characters it has the room of its entries
// (as far as that room reaches) from the start, and the window keeps its
// size whichever entry is chosen.
TEST_F(DesignLayoutTest, ASelectionGivenItsRoomInCharactersKeepsTheWindowOnChoice) {
  const QString longest = QStringLiteral("3 Entschädigung nach dem Infektionsschutzgesetz");
  struct Case {
    bool byLength;
    int characters;
  } cases[] = {{false, 0}, {true, 12}, {true, 200}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.characters);
    tevQDialog dlg;
    dlg.setGeometry(0, 0, 200, 60);
    auto *box = new QComboBox(&dlg);
    box->setGeometry(10, 10, 80, 22);
    box->addItems({QStringLiteral("1 kurz"), QStringLiteral("2 mittellang"), longest});
    if (c.byLength) {
      box->setMinimumContentsLength(c.characters);
      box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QSize before = dlg.size();
    const int room = advance(box, QStringLiteral("x")) * c.characters;
    box->setCurrentIndex(2);
    QTest::qWait(0);
    QApplication::processEvents();
    const bool grows = !c.byLength;
    EXPECT_EQ(dlg.size() != before, grows) << dlg.width() << " " << before.width();
    // The room of its entries up front, as far as the characters reach.
    if (c.byLength && room >= advance(box, longest))
      EXPECT_GE(box->width(), advance(box, longest));
    if (c.byLength && room < advance(box, longest)) EXPECT_LT(box->width(), advance(box, longest));
  }
}

}  // namespace
