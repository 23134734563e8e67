// The buttons a window's code places along its bottom stand in one button
// row in the desktop's order, "Hilfe" at its left end; buttons in the form
// stay where they are.

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cstring>
#include <functional>
#include <memory>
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

// The same window laid out by its code: the field row, a line, and a row of
// Hilfe, a space, Abbrechen and OK, as a layout of the window's or as a
// widget of its own.
class LaidOutWindow : public tevqKesaDialog {
 public:
  LaidOutWindow(tevqKesaIf *kesa, bool rowOfItsOwn)
      : tevqKesaDialog(nullptr, kesa, "button_row_laid_out", true) {
    auto *outer = new QVBoxLayout(this);
    auto *fields = new QHBoxLayout();
    fields->addWidget(new tevQLabel("Name:", this));
    field = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
    fields->addWidget(field);
    search = new tevqKesaPushButton("&Suchen", this);
    fields->addWidget(search);
    outer->addLayout(fields);
    line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    outer->addWidget(line);
    QWidget *holder = rowOfItsOwn ? new QWidget(this) : this;
    auto *buttons = new QHBoxLayout();
    initOnlineHelp("entry");
    helpButton()->setParent(holder);
    buttons->addWidget(helpButton());
    buttons->addStretch();
    cancel = new tevqKesaPushButton("&Abbrechen", holder);
    buttons->addWidget(cancel);
    ok = new tevqKesaPushButton("&OK", holder);
    buttons->addWidget(ok);
    if (rowOfItsOwn) {
      holder->setLayout(buttons);
      outer->addWidget(holder);
    } else {
      outer->addLayout(buttons);
    }
    connect(ok, &QPushButton::clicked, this, &tevqKesaDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &tevqKesaDialog::reject);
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
    bool withCancel = false;  // beside an Abbrechen that drops what was done
  };
  const Case cases[] = {
      {"&OK", false, false, QDialogButtonBox::AcceptRole},
      {"&Übernehmen", false, false, QDialogButtonBox::AcceptRole},
      {"&Übernehmen", true, false, QDialogButtonBox::ApplyRole},
      {"Speichern", false, false, QDialogButtonBox::AcceptRole},
      {"Schlie&ßen", false, false, QDialogButtonBox::RejectRole},
      {"Schlie&ßen", false, false, QDialogButtonBox::AcceptRole, true},
      {"Abbruch", false, false, QDialogButtonBox::RejectRole},
      {"&Abbrechen", false, false, QDialogButtonBox::RejectRole},
      {"&Ja", false, false, QDialogButtonBox::YesRole},
      {"Nein", false, false, QDialogButtonBox::NoRole},
      {"&Hilfe", false, false, QDialogButtonBox::HelpRole},
      {"Aus&werten", false, false, QDialogButtonBox::AcceptRole},
      {"Wiederholen", false, true, QDialogButtonBox::AcceptRole},
      {"Wiederholen", false, false, QDialogButtonBox::ActionRole},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    QPushButton b(tevq_l1(c.text));
    b.setDefault(c.isDefault);
    EXPECT_EQ(tevqButtonRowRole(&b, c.withOk, c.withCancel), c.role);
  }
}

TEST_F(ButtonRowTest, BottomButtonsStandInOneBoxInTheDesktopsOrder) {
  struct Case {
    QDialogButtonBox::ButtonLayout layout;
    std::vector<const char *> leftToRight;
  };
  const Case cases[] = {
      {QDialogButtonBox::WinLayout, {"Hilfe", "OK", "Abbrechen"}},
      {QDialogButtonBox::KdeLayout, {"Hilfe", "OK", "Abbrechen"}},
      {QDialogButtonBox::GnomeLayout, {"Hilfe", "Abbrechen", "OK"}},
      {QDialogButtonBox::MacLayout, {"Hilfe", "Abbrechen", "OK"}},
  };
  // The windows as their code builds them: at fixed positions, laid out,
  // the row a widget of its own.
  const std::vector<std::function<std::unique_ptr<tevqKesaDialog>(tevqKesaIf *)>> windows = {
      [](tevqKesaIf *k) { return std::make_unique<EntryWindow>(k); },
      [](tevqKesaIf *k) { return std::make_unique<LaidOutWindow>(k, false); },
      [](tevqKesaIf *k) { return std::make_unique<LaidOutWindow>(k, true); },
  };
  kesa->setOnlineHelp(true);
  for (size_t kind = 0; kind < windows.size(); ++kind) {
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "window " << kind << ", layout " << c.layout);
      KeButtonOrderStyle style(c.layout);  // outlives the window that uses it
      std::unique_ptr<tevqKesaDialog> w = windows[kind](kesa);
      w->ensurePolished();
      auto *box = w->findChild<QDialogButtonBox *>();
      ASSERT_NE(box, nullptr);
      box->setStyle(&style);
      ASSERT_TRUE(activate(w.get()));
      QApplication::processEvents();
      const QFrame *line = nullptr;
      for (const QFrame *f : w->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
        if (f->frameShape() == QFrame::HLine) line = f;
      const QWidget *field = w->findChild<tevqKesaLineEdit *>();
      ASSERT_TRUE(line && field);
      EXPECT_FALSE(line->isVisible()) << "no window draws a line above its buttons";
      int lastX = -1;
      for (const char *text : c.leftToRight) {
        QAbstractButton *b = ke_shown_button(w.get(), QString::fromLatin1(text));
        ASSERT_NE(b, nullptr) << text;
        // "Hilfe" at the row's left end, beside the box, in every order.
        if (std::strcmp(text, "Hilfe") == 0)
          EXPECT_EQ(b->parentWidget(), box->parentWidget()) << text;
        else
          EXPECT_EQ(b->parentWidget(), box) << text;
        const QRect at = inWindow(b);
        EXPECT_GT(at.x(), lastX) << text;
        EXPECT_TRUE(w->rect().contains(at)) << text;
        EXPECT_GT(at.y(), inWindow(field).bottom()) << text << " stands below the fields";
        EXPECT_GE(b->width(),
                  b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))));
        lastX = at.x();
      }
      // The search button stays beside its field, in the form.
      QAbstractButton *search = ke_shown_button(w.get(), QStringLiteral("Suchen"));
      ASSERT_NE(search, nullptr);
      EXPECT_EQ(search->parentWidget(), w.get());
      EXPECT_GE(inWindow(search).x(), inWindow(field).right());
      EXPECT_LT(inWindow(search).top(), inWindow(field).bottom());
      EXPECT_TRUE(ke_click_shown(w.get(), "OK"));
      EXPECT_EQ(w->result(), QDialog::Accepted);
    }
  }
}

// A window of fixed size whose code gives it another width once its list
// is filled keeps its row along the whole bottom: the buttons at its right
// end. Check boxes the code set beside the buttons stay at the left.
TEST_F(ButtonRowTest, TheRowReachesTheRightEdgeOfAWindowTheCodeWidens) {
  KeButtonOrderStyle style(QDialogButtonBox::KdeLayout);
  EntryWindow w(kesa);
  w.setFixedSize(400, 150);
  auto *beside = new QCheckBox(QStringLiteral("Brutto"), &w);
  beside->setGeometry(10, 110, 100, 20);
  w.ensurePolished();
  auto *box = w.findChild<QDialogButtonBox *>();
  ASSERT_NE(box, nullptr);
  box->setStyle(&style);
  ASSERT_TRUE(activate(&w));
  EXPECT_EQ(beside->parentWidget(), &w);
  w.setFixedSize(800, 150);
  w.ok->move(640, 115);
  w.cancel->move(720, 115);
  QApplication::processEvents();
  const QRect cancel = inWindow(w.cancel);
  EXPECT_GT(cancel.x(), w.width() * 3 / 4) << "the buttons stand at the right end";
  EXPECT_TRUE(w.rect().contains(cancel));
  EXPECT_GT(inWindow(w.ok).x(), inWindow(beside).right());
}

// A button the window's code hid stays hidden in the row, whatever stands
// beside it and after "Hilfe" went to the row's start; shown later, it takes
// its place in the row.
TEST_F(ButtonRowTest, AHiddenButtonStaysHiddenUntilTheCodeShowsIt) {
  kesa->setOnlineHelp(true);
  const std::vector<std::function<std::unique_ptr<tevqKesaDialog>(tevqKesaIf *)>> windows = {
      [](tevqKesaIf *k) { return std::make_unique<EntryWindow>(k); },
      [](tevqKesaIf *k) { return std::make_unique<LaidOutWindow>(k, false); },
  };
  for (size_t kind = 0; kind < windows.size(); ++kind) {
    SCOPED_TRACE(kind);
    std::unique_ptr<tevqKesaDialog> w = windows[kind](kesa);
    QPushButton *ok = nullptr;
    for (tevqKesaPushButton *b : w->findChildren<tevqKesaPushButton *>())
      if (b->text() == QStringLiteral("&OK")) ok = b;
    ASSERT_NE(ok, nullptr);
    ok->hide();
    ASSERT_TRUE(activate(w.get()));
    QApplication::processEvents();
    EXPECT_FALSE(ok->isVisible());
    EXPECT_TRUE(ke_shown_button(w.get(), QStringLiteral("Abbrechen")));
    EXPECT_TRUE(ke_shown_button(w.get(), QStringLiteral("Hilfe")));
    ok->show();
    QApplication::processEvents();
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(w->rect().contains(inWindow(ok)));
    EXPECT_TRUE(ke_click_shown(w.get(), "OK"));
    EXPECT_EQ(w->result(), QDialog::Accepted);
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
