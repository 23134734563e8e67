// The tab dialog and wizard bases and the message and question boxes.

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "ke_scripted_answers.h"
#include "tevQCheckBox.h"
#include "tevQTextEdit.h"
#include "tevqKesaAskDialog.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaStdDialog.h"
#include "tevqKesaTabDialog.h"
#include "tevqKesaTextEdit.h"
#include "tevqKesaWizard.h"

namespace {

// A page with two groups of one line edit each: {base + 1}: first; {base + 2}: last.
class Page : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Group numbers come from base: base 20 gives groups 21 and 22. Navigation events name a group
  // by the same number as text, so "21" is the first field of the page built with base 20.
  Page(QWidget *container, tevqKesaIf *kesa, int base) : tevqKesaDialog(container, kesa) {
    resize(300, 200);
    first = field(new tevqKesaDialogNav(base + 1, this), 10);
    last = field(new tevqKesaDialogNav(base + 2, this), 40);
  }
  tevqKesaLineEdit *field(tevqKesaDialogNav *g, int y) {
    auto *le = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
    le->setGeometry(10, y, 100, 22);
    le->setNav(g, 0);
    return le;
  }
  tevqKesaLineEdit *first, *last;
  bool refuse = false;
  // Counts the checks addressed to this page, refused ones included, so a test can tell "asked and
  // refused" from "not asked".
  int validations = 0;

 public slots:
  // error is one flag shared by reference among the pages connected to the wizard's signal. A page
  // that finds it set returns without counting, so an earlier refusal stands, and a page that
  // agrees leaves the flag alone instead of writing false. A null page counts as addressed to this
  // one too.
  void onValidatePage(QWidget *page, bool &error) {
    if (error || (page && page != this)) return;
    ++validations;
    if (refuse) error = true;
  }
};

// focusWidget() and the key handling need an active window, so tests that rely on focus call this
// first. It returns false if the window does not become active within Qt's default wait, hence the
// ASSERT_TRUE around the calls.
bool activate(QWidget *w) {
  w->show();
  QApplication::setActiveWindow(w);
  return QTest::qWaitForWindowActive(w);
}

class ContainersTest : public DialogsTest {};

// --- tab dialog --------------------------------------------------------------------

struct ThreePages {
  tevqKesaTabDialog dlg;
  // Borrowed pointers: the pages are created as children of dlg and are destroyed with it.
  Page *p[3];
  explicit ThreePages(tevqKesaIf *kesa) : dlg(nullptr, kesa, "tabs") {
    for (int i = 0; i < 3; ++i) {
      // Bases 10, 20 and 30 give the pages the groups 11/12, 21/22 and 31/32, which the navigation
      // tests name as text.
      p[i] = new Page(&dlg, kesa, 10 * (i + 1));
      dlg.addTab(p[i], QStringLiteral("Seite %1").arg(i + 1));
    }
    dlg.resize(420, 320);
  }
};

TEST_F(ContainersTest, TabDialogReturnMovesBetweenPages) {
  ThreePages t(kesa);
  ASSERT_TRUE(activate(&t.dlg));
  // Created after activation, so that navigation caused by showing the window stays out of the
  // counts.
  QSignalSpy changed(kesa, &tevqKesaIf::navChanged);
  t.p[0]->last->setFocus();
  QTest::keyClick(t.p[0]->last, Qt::Key_Return);
  EXPECT_EQ(t.dlg.currentPage(), t.p[1]);
  EXPECT_EQ(QApplication::focusWidget(), t.p[1]->first);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_STREQ(changed.at(0).at(0).value<tevqKesaEventNav>().aw, "21");

  // Shift reverses the direction: going back lands on the last field of the previous page, group
  // 10 + 2 = "12", not on its first.
  QTest::keyClick(t.p[1]->first, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(t.dlg.currentPage(), t.p[0]);
  EXPECT_EQ(QApplication::focusWidget(), t.p[0]->last);
  EXPECT_STREQ(changed.at(1).at(0).value<tevqKesaEventNav>().aw, "12");

  // Before the first page and after the last one nothing happens.
  t.p[0]->first->setFocus();
  QTest::keyClick(t.p[0]->first, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(t.dlg.currentPage(), t.p[0]);
  t.dlg.showPage(t.p[2]);
  t.p[2]->last->setFocus();
  QTest::keyClick(t.p[2]->last, Qt::Key_Return);
  EXPECT_EQ(t.dlg.currentPage(), t.p[2]);
}

TEST_F(ContainersTest, TabDialogNavigationShowsThePageThatTookIt) {
  ThreePages t(kesa);
  t.dlg.show();
  tevqKesaEventNav e("32", -1, -1);
  // The event carries the target in and the answer out: after hdlNav, taker holds the page that
  // owns the group, and the dialog has brought that page to the front. "32" is base 30 plus 2, so
  // page three.
  t.dlg.hdlNav(&e);
  EXPECT_EQ(e.taker, t.p[2]);
  EXPECT_EQ(t.dlg.currentPage(), t.p[2]);
  tevqKesaEventNav none("99", -1, -1);
  // No page has group 99, so taker stays null and the dialog must keep the page it was showing.
  t.dlg.hdlNav(&none);
  EXPECT_EQ(none.taker, nullptr);
  EXPECT_EQ(t.dlg.currentPage(), t.p[2]);

  // The main window's request: only pages of this dialog.
  ThreePages other(kesa);
  // Both dialogs are built on the same kesa, so a request can name a page that belongs to the
  // other one. A dialog has to ignore a page it does not hold.
  kesa->emitShowPage(other.p[1]);
  EXPECT_EQ(t.dlg.currentPage(), t.p[2]);
  kesa->emitShowPage(t.p[0]);
  EXPECT_EQ(t.dlg.currentPage(), t.p[0]);

  // A check-result path taken by the second page.
  Page *taker = t.p[1];
  QObject::connect(&t.dlg, &tevqKesaTabDialog::kNavigateTo, taker,
                   [taker](tevqKesaKNav *k) { k->taker = taker; });
  tevqKesaKNav path{nullptr, nullptr};
  // path lives on the stack and the dialog needs taker before this call returns, so the slot has
  // to run directly inside the signal. A queued connection would answer too late.
  t.dlg.fireKNavigateTo(&path);
  EXPECT_EQ(t.dlg.currentPage(), t.p[1]);
  EXPECT_TRUE(t.dlg.isPage(t.p[2]));
  EXPECT_FALSE(t.dlg.isPage(other.p[2]));
}

TEST_F(ContainersTest, TabDialogF12ClosesOnlyWhenAllowedAndLogs) {
  struct Refusing : tevqKesaTabDialog {
    using tevqKesaTabDialog::tevqKesaTabDialog;
    bool allow = false;
    // F12 respects closeOk(). With allow first false and then true, the same window shows a
    // refused close and a real one.
    bool closeOk() override { return allow; }
  } dlg(nullptr, kesa, "firma");
  auto *page = new Page(&dlg, kesa, 0);
  dlg.addTab(page, QStringLiteral("Allgemein"));
  dlg.initAccel();
  ASSERT_TRUE(activate(&dlg));
  page->first->setFocus();
  QTest::keyClick(page->first, Qt::Key_F12);
  EXPECT_TRUE(dlg.isVisible());
  dlg.allow = true;
  QTest::keyClick(page->first, Qt::Key_F12);
  EXPECT_FALSE(dlg.isVisible());
  auto lines = kesa->log()->lines();
  int shown = 0, hidden = 0;
  for (const std::string &l : lines) {
    // rfind with position 0 can match only at the start of the line, so this is a prefix test, and
    // the bool adds 0 or 1. The refused F12 must add nothing: one shown and one hidden line are
    // expected for the whole run.
    shown += l.rfind("user >> TABDLG ", 0) == 0;
    hidden += l.rfind("user << TABDLG ", 0) == 0;
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
  QRect r;
  // The position is kept under the name given to the constructor, so another name would find
  // nothing here.
  EXPECT_TRUE(kesa->getWinPos("firma", &r));
}

TEST_F(ContainersTest, TwoAcceleratorsOnOneKeyActOnce) {
  // The tab dialog and its page both bind F12: exactly one closes.
  tevqKesaTabDialog dlg(nullptr, kesa, "clash");
  auto *page = new Page(&dlg, kesa, 0);
  dlg.addTab(page, QStringLiteral("Seite"));
  dlg.initAccel();
  page->initAccel();
  int pageCloses = 0;
  QObject::connect(page, &tevQDialog::closed, [&] { ++pageCloses; });
  ASSERT_TRUE(activate(&dlg));
  page->first->setFocus();
  // Ctrl+K has to come before F12, because F12 closes the page whose field receives the keys.
  QTest::keyClick(page->first, Qt::Key_K, Qt::ControlModifier);
  ASSERT_EQ(kesa->accels.size(), 1u) << "Ctrl+K of both reached the main window once";
  QTest::keyClick(page->first, Qt::Key_F12);
  EXPECT_EQ(pageCloses, 1) << "the page holding the focus acts";
  EXPECT_TRUE(dlg.isVisible());
}

// --- wizard ------------------------------------------------------------------------

struct Wizard3 {
  tevqKesaWizard wiz;
  Page *p[3];
  explicit Wizard3(tevqKesaIf *kesa) : wiz(nullptr, kesa, "wizard", false) {
    for (int i = 0; i < 3; ++i) {
      p[i] = new Page(&wiz, kesa, 10 * (i + 1));
      // Each page hears the same signal and Page::onValidatePage sorts out whether it is meant. A
      // step from page one therefore counts on p[0] and not on p[1].
      QObject::connect(&wiz, &tevqKesaWizard::validatePage, p[i], &Page::onValidatePage);
      wiz.addPage(p[i], QStringLiteral("Schritt %1").arg(i + 1));
    }
    wiz.setFinishEnabled(p[2], true);  // as a wizard does for its last page
    wiz.resize(450, 350);
  }
};

TEST_F(ContainersTest, WizardValidationBlocksTheNextStep) {
  Wizard3 w(kesa);
  EXPECT_EQ(w.wiz.finishPage(), w.p[2]);
  EXPECT_EQ(w.wiz.nextButton()->text(), QStringLiteral("&Weiter"));
  EXPECT_EQ(w.wiz.backButton()->text(), QStringLiteral("&Zurück"));
  EXPECT_EQ(w.wiz.finishButton()->text(), QStringLiteral("&Speichern"));
  EXPECT_EQ(w.wiz.cancelButton()->text(), QStringLiteral("&Abbrechen"));
  EXPECT_EQ(w.wiz.helpButton(), nullptr) << "no online help installed";
  ASSERT_TRUE(activate(&w.wiz));
  w.p[0]->refuse = true;
  w.wiz.nextButton()->click();
  EXPECT_EQ(w.wiz.currentPage(), w.p[0]);
  EXPECT_EQ(w.p[0]->validations, 1);
  EXPECT_EQ(w.p[1]->validations, 0) << "not its page";
  w.p[0]->refuse = false;
  // Return past the last field of a page moves on.
  w.p[0]->last->setFocus();
  QTest::keyClick(w.p[0]->last, Qt::Key_Return);
  EXPECT_EQ(w.wiz.currentPage(), w.p[1]);
  // F4 goes on as well (an animated click).
  w.p[1]->first->setFocus();
  QTest::keyClick(w.p[1]->first, Qt::Key_F4);
  // The animated click ends after the key event has returned, so the page change is polled for, up
  // to two seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.wiz.currentPage() == w.p[2]; }, 2000));
  // Shift+Return before the first field goes back.
  w.p[2]->first->setFocus();
  QTest::keyClick(w.p[2]->first, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(w.wiz.currentPage(), w.p[1]);
}

TEST_F(ContainersTest, WizardF4OnTheLastPageSavesAndF12OrEndCancel) {
  for (int key : {Qt::Key_F4, Qt::Key_F12, Qt::Key_End}) {
    Wizard3 w(kesa);
    ASSERT_TRUE(activate(&w.wiz));
    // On the last page F4 means finish; on an earlier one it presses the next button.
    w.wiz.showPage(w.p[2]);
    // End is the wizard's where no field takes it (here a button).
    QWidget *at = key == Qt::Key_End ? static_cast<QWidget *>(w.wiz.backButton()) : w.p[2]->first;
    at->setFocus();
    QSignalSpy done(&w.wiz, &QDialog::finished);
    QTest::keyClick(at, static_cast<Qt::Key>(key));
    // The count is tested first because wait() sees only signals emitted from then on. A key that
    // closed the dialog at once would otherwise run into the timeout.
    ASSERT_TRUE(done.count() == 1 || done.wait(2000)) << key;
    EXPECT_EQ(done.at(0).at(0).toInt(), key == Qt::Key_F4 ? QDialog::Accepted : QDialog::Rejected)
        << key;
  }
}

// A page with a field of every kind, each in its navigation group.
class FieldKindsPage : public tevqKesaDialog {
 public:
  FieldKindsPage(QWidget *container, tevqKesaIf *kesa) : tevqKesaDialog(container, kesa) {
    resize(400, 300);
    // Group 71 takes the line edits, the combo box, the text edit and the check box. The list is
    // given no group.
    auto *g = new tevqKesaDialogNav(71, this);
    name = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
    name->setGeometry(10, 10, 150, 22);
    name->setNav(g, 0);
    amount = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Amount);
    amount->setGeometry(10, 40, 150, 22);
    amount->setNav(g, 0);
    choice = new tevqKesaComboBox(false, this);
    choice->setGeometry(10, 70, 150, 22);
    for (const char *t : {"eins", "zwei", "drei"}) choice->insertItem(t);
    choice->setNav(g, 0);
    notes = new tevqKesaTextEdit(this);
    notes->setGeometry(10, 100, 150, 60);
    notes->setNav(g, 0);
    list = new tevqKesaListView(this);
    list->setGeometry(170, 10, 150, 150);
    list->setColumnCount(1);
    for (const char *t : {"a", "b", "c"}) new QTreeWidgetItem(list, {QString::fromLatin1(t)});
    box = new tevqKesaCheckBox("Merker", this);
    box->setGeometry(10, 170, 150, 22);
    box->setNav(g, 0);
  }
  // Puts the fields back to a middle state before each key: entry 1 of 0 to 2 in the combo box and
  // row 1 of 0 to 2 in the list, so that Home and End both have somewhere to move.
  void setValues() {
    name->setText(QStringLiteral("Huber"));
    amount->setText(QStringLiteral("950.00"));
    choice->setCurrentIndex(1);
    notes->setPlainText(QStringLiteral("eins\nzwei"));
    list->setCurrentItem(list->topLevelItem(1));
  }
  // The check box is left out because it does not take End, which the wizard round uses at its
  // close. The order gives the field numbers in the trace, 0 for name up to 4 for list.
  std::vector<QWidget *> fields() const { return {name, amount, choice, notes, list}; }
  tevqKesaLineEdit *name, *amount;
  tevqKesaComboBox *choice;
  tevqKesaTextEdit *notes;
  tevqKesaListView *list;
  tevqKesaCheckBox *box;
};

const int kFieldKeys[] = {Qt::Key_Home,  Qt::Key_End,  Qt::Key_Left,   Qt::Key_Right,
                          Qt::Key_Up,    Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};

TEST_F(ContainersTest, EveryFieldKeepsItsKeysInAWizardAndATabDialog) {
  // Keys x field kinds: the key acts in the field; the window stays on its
  // page, open, with the focus where it was.
  for (int window = 0; window < 2; ++window) {
    tevqKesaWizard wiz(nullptr, kesa, "wizard", false);
    tevqKesaTabDialog tabs(nullptr, kesa, "tabs");
    QDialog *dlg = window == 0 ? static_cast<QDialog *>(&wiz) : &tabs;
    FieldKindsPage *pages[2];
    // Two pages, so that a key leaking out of a field has another page to switch to.
    for (int i = 0; i < 2; ++i) {
      pages[i] = new FieldKindsPage(dlg, kesa);
      if (window == 0)
        wiz.addPage(pages[i], QStringLiteral("Seite %1").arg(i + 1));
      else
        tabs.addTab(pages[i], QStringLiteral("Seite %1").arg(i + 1));
    }
    dlg->resize(500, 400);
    ASSERT_TRUE(activate(dlg));
    // Lives through the loops over keys and fields, so a close that arrives late still fails one
    // of the later checks.
    QSignalSpy done(dlg, &QDialog::finished);
    FieldKindsPage *p = pages[0];
    for (int key : kFieldKeys) {
      for (size_t f = 0; f < p->fields().size(); ++f) {
        QWidget *field = p->fields()[f];
        SCOPED_TRACE("window " + std::to_string(window) + " field " + std::to_string(f) + " key " +
                     std::to_string(key));
        p->setValues();
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
        // Position 1 is neither end of "Huber": Home must move the cursor to 0 and End to 5.
        // Starting at an end, one of the two keys would prove nothing.
        if (auto *le = qobject_cast<QLineEdit *>(field)) le->setCursorPosition(1);
        QTest::keyClick(field, static_cast<Qt::Key>(key));
        QCoreApplication::processEvents();
        EXPECT_EQ(done.count(), 0);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(window == 0 ? wiz.currentPage() : tabs.currentPage(), p);
        EXPECT_EQ(QApplication::focusWidget(), field);
        // What the key did in the field.
        if (auto *le = qobject_cast<QLineEdit *>(field)) {
          // Exact results are checked only where setValues() fixes the outcome. For the other
          // keys, and for the text edit, it is enough that page, window and focus stay.
          if (key == Qt::Key_Home) EXPECT_EQ(le->cursorPosition(), 0);
          if (key == Qt::Key_End) EXPECT_EQ(le->cursorPosition(), le->text().size());
        } else if (field == p->choice) {
          if (key == Qt::Key_Home) EXPECT_EQ(p->choice->currentIndex(), 0);
          if (key == Qt::Key_End) EXPECT_EQ(p->choice->currentIndex(), 2);
          if (key == Qt::Key_Down || key == Qt::Key_Right)
            EXPECT_EQ(p->choice->currentIndex(), 2);
        } else if (field == p->list) {
          if (key == Qt::Key_Home) EXPECT_EQ(p->list->currentItem(), p->list->topLevelItem(0));
          if (key == Qt::Key_End) EXPECT_EQ(p->list->currentItem(), p->list->topLevelItem(2));
        }
      }
    }
    // Where no field takes the key, it is the wizard's: End cancels.
    if (window == 0) {
      // The check box lets End pass up to the wizard, in contrast to the fields above.
      p->box->setFocus();
      QTest::keyClick(p->box, Qt::Key_End);
      EXPECT_TRUE(done.count() == 1 || done.wait(2000));
    }
  }
}

TEST_F(ContainersTest, WizardF4OnALastPageThatMayNotFinishDoesNothing) {
  Wizard3 w(kesa);
  w.wiz.setFinishEnabled(w.p[2], false);  // the page lists problems
  ASSERT_TRUE(activate(&w.wiz));
  w.wiz.showPage(w.p[2]);
  w.p[2]->first->setFocus();
  QSignalSpy done(&w.wiz, &QDialog::finished);
  QTest::keyClick(w.p[2]->first, Qt::Key_F4);
  EXPECT_FALSE(w.wiz.finishButton()->isEnabled());
  // Looked at before events are processed: an animated click holds the button down from its start
  // and delivers the click later, so waiting first could miss it.
  EXPECT_FALSE(w.wiz.finishButton()->isDown()) << "no animated click started";
  QCoreApplication::processEvents();
  EXPECT_EQ(done.count(), 0);
  EXPECT_TRUE(w.wiz.isVisible());
}

TEST_F(ContainersTest, WizardWithOnlineHelpPlacesItsButton) {
  // Switched on before the wizard is built. With online help off helpButton() is null, as
  // WizardValidationBlocksTheNextStep expects.
  kesa->setOnlineHelp(true);
  Wizard3 w(kesa);
  w.p[0]->initOnlineHelp("wiz_start", nullptr, false);
  ASSERT_NE(w.wiz.helpButton(), nullptr);
  ASSERT_TRUE(activate(&w.wiz));
  QTest::qWait(10);
  // In the button row at its left end, before "Zurück", over no other
  // widget.
  auto inWizard = [&](const QWidget *b) {
    // The buttons may have different parents, and geometry() is relative to the parent. Mapped to
    // the wizard, the rectangles can be compared.
    return QRect(b->mapTo(&w.wiz, QPoint()), b->size());
  };
  const QRect c = inWizard(w.wiz.cancelButton());
  const QRect h = inWizard(w.wiz.helpButton());
  EXPECT_LT(h.right(), inWizard(w.wiz.backButton()).left());
  EXPECT_LT(h.right(), c.left());
  EXPECT_TRUE(h.top() <= c.center().y() && c.center().y() <= h.bottom());
  // Direct children already have wizard coordinates, so geometry() serves as it is. The help
  // button's parent is left out because it contains the button. The loop after this one takes push
  // buttons at greater depth too and so needs the mapping.
  for (QWidget *other : w.wiz.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    if (other != w.wiz.helpButton() && other != w.wiz.helpButton()->parentWidget() &&
        other->isVisible())
      EXPECT_FALSE(other->geometry().intersects(h)) << other->metaObject()->className();
  for (QPushButton *other : w.wiz.findChildren<QPushButton *>())
    if (other != w.wiz.helpButton() && other->isVisible())
      EXPECT_FALSE(inWizard(other).intersects(h)) << other->text().toStdString();
  w.wiz.helpButton()->click();
  ASSERT_EQ(kesa->helpCalls.size(), 1u);
  EXPECT_EQ(kesa->helpCalls[0], "wiz_start");
}

// The visible, enabled push button of w with the text (mnemonic left out).
QPushButton *shownButton(QWidget *w, const QString &text) {
  // text() returns a copy, so removing "&" leaves the button's label and mnemonic alone. A hidden
  // or disabled button counts as missing, and null is the answer if none fits.
  for (QPushButton *b : w->findChildren<QPushButton *>())
    if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')) == text) return b;
  return nullptr;
}

TEST_F(ContainersTest, WizardHelpOpensThePageKeyElseTheWizardKey) {
  kesa->setOnlineHelp(true);
  Wizard3 w(kesa);
  w.p[1]->initOnlineHelp("wiz_step2", nullptr, false);
  ASSERT_TRUE(activate(&w.wiz));
  QTest::qWait(10);
  // A page without a key of its own: the wizard's key, its name.
  QPushButton *help = shownButton(&w.wiz, QStringLiteral("Hilfe"));
  ASSERT_NE(help, nullptr);
  QTest::mouseClick(help, Qt::LeftButton);
  // A page with its key.
  QTest::mouseClick(shownButton(&w.wiz, QStringLiteral("Weiter")), Qt::LeftButton);
  ASSERT_EQ(w.wiz.currentPage(), w.p[1]);
  QTest::mouseClick(help, Qt::LeftButton);
  // A key set for the wizard.
  w.wiz.setHelpKey("wiz_key");
  QTest::mouseClick(shownButton(&w.wiz, QStringLiteral("Weiter")), Qt::LeftButton);
  QTest::mouseClick(help, Qt::LeftButton);
  // Compared as a whole, so order and number matter too: page one gives the constructor's name
  // "wizard", page two its own "wiz_step2", and page three, which has no key, the "wiz_key" set
  // just before.
  EXPECT_EQ(kesa->helpCalls, (std::vector<std::string>{"wizard", "wiz_step2", "wiz_key"}));
}

// --- message and question boxes ----------------------------------------------------

TEST_F(ContainersTest, StandardBoxSizes) {
  const std::string t99(99, 'x'), t100(100, 'x');
  // The small box has 99 characters and no check box, the large one 100 and a check box. The width
  // stays 400 while the height goes from 180 to 240.
  tevqKesaStdDialog small(nullptr, 3, t99.c_str(), false);
  EXPECT_EQ(small.size(), QSize(400, 180));
  EXPECT_TRUE(small.windowTitle().endsWith(QStringLiteral(" - Fehler")));
  EXPECT_EQ(small.textEdit()->geometry(), QRect(100, 10, 290, 115));
  EXPECT_TRUE(small.textEdit()->isReadOnly());
  tevqKesaStdDialog large(nullptr, 1, t100.c_str(), true);
  EXPECT_EQ(large.size(), QSize(400, 240));
  EXPECT_TRUE(large.windowTitle().endsWith(QStringLiteral(" - Warnung")));
  // Ten pixels from the right and bottom edges: 310 + 80 = 390 of 400, and 205 + 25 = 230 of 240.
  EXPECT_EQ(large.closeButton()->geometry(), QRect(310, 205, 80, 25));
  // isVisible() is false for a child of a hidden window, so both boxes are shown before their
  // check boxes are compared.
  large.show();
  EXPECT_TRUE(large.checkBox()->isVisible());
  small.show();
  EXPECT_FALSE(small.checkBox()->isVisible());
  tevqKesaStdDialog info(nullptr, 4, "Hinweis", false);
  EXPECT_TRUE(info.windowTitle().endsWith(QStringLiteral(" - Information")));
  // The threadsafe style starts the test program anew for the child process instead of going on
  // from a bare fork, which matters where a Qt application may have threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(tevqKesaStdDialog(nullptr, 5, "x", false), ::testing::ExitedWithCode(3),
              "Assertion failed");
}

TEST_F(ContainersTest, StandardBoxClosesWithF12AndF4) {
  for (int key : {Qt::Key_F12, Qt::Key_F4}) {
    KeScriptedAnswers answers;
    // Queued before execDialog, the callback acts as the user of the modal box: it has to show and
    // activate the dialog itself, press the key, and hand back the result.
    answers.run([key](QDialog *d) {
      d->show();
      QApplication::setActiveWindow(d);
      QTest::qWaitForWindowActive(d);
      QTest::keyClick(d, static_cast<Qt::Key>(key));
      QTest::qWaitFor([d] { return !d->isVisible(); }, 2000);
      return d->result();
    });
    tevqKesaStdDialog::execDialog(nullptr, 2, "<qt><p>Gespeichert.</p></qt>");
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaStdDialog"));
    EXPECT_EQ(answers.pending(), 0u);
  }
}

TEST_F(ContainersTest, QuestionBoxButtonsAndResults) {
  // With a null first label the remaining button keeps the number 2 and sits in the middle: 140 +
  // 120 / 2 = 200, half of 400.
  tevqKesaAskDialog only2(nullptr, nullptr, "&Ja", nullptr, 2, "Frage?", false);
  EXPECT_EQ(only2.size(), QSize(400, 230));
  EXPECT_EQ(only2.button(1), nullptr);
  ASSERT_NE(only2.button(2), nullptr);
  EXPECT_EQ(only2.button(2)->geometry(), QRect(140, 190, 120, 30));
  ASSERT_TRUE(activate(&only2));
  EXPECT_EQ(QApplication::focusWidget(), only2.button(2));
  QTest::keyClick(only2.button(2), Qt::Key_J, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return only2.result() == 11; }, 2000));

  // The "@" is not shown in the label; the button that carries it starts disabled.
  tevqKesaAskDialog weiter(nullptr, "@Weiter", "Abbrechen", nullptr, 2, "Weiter?", true);
  EXPECT_EQ(weiter.button(1)->text(), QStringLiteral("Weiter"));
  EXPECT_FALSE(weiter.button(1)->isEnabled());
  weiter.show();
  EXPECT_TRUE(weiter.checkBox()->isVisible());

  // F12 gives 0; Escape leaves the box open.
  KeScriptedAnswers answers;
  answers.run([](QDialog *d) {
    d->show();
    QApplication::setActiveWindow(d);
    QTest::qWaitForWindowActive(d);
    // QDialog closes on Escape by default, so the box has to hold that key back. F12 is the way
    // out without an answer and gives 0.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d, Qt::Key_F12);
    EXPECT_FALSE(d->isVisible());
    return d->result();
  });
  // Answers are used in the order they were queued, so this one serves the second box. Its button
  // 2 gives 11, like button 2 above.
  answers.press(QStringLiteral("&Nein"));
  EXPECT_EQ(tevqKesaAskDialog::execDialog(nullptr, "&Ja", "&Nein", "&Vielleicht", 1, "Sicher?"), 0);
  EXPECT_EQ(tevqKesaAskDialog::execDialog(nullptr, "&Ja", "&Nein", nullptr, 1, "Sicher?"), 11);
}

}  // namespace

#include "containers_test.moc"
