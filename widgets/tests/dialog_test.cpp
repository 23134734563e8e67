// Dialog base, navigation rings, tab dialog and wizard containers.

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "ke_button_order_style.h"
#include "gui_fixture.h"
#include "ke_by_hand.h"
#include "ke_scripted_answers.h"
#include "tevQDialog.h"
#include "tevQTabDialog.h"
#include "tevQWizard.h"
#include "tevq_err.h"
#include "tevq_validate_err.h"
#include "tevqKbdNavigateSeq.h"

namespace {

class DialogTest : public GuiTest {
 protected:
  static bool activate(QWidget *w) {
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
  }
  // n fields one below the other, each in a ring of the dialog.
  static std::vector<QLineEdit *> fieldsInRing(tevQDialog *dlg, tevqKbdNavigateSeq *ring, int n) {
    std::vector<QLineEdit *> e;
    for (int i = 0; i < n; ++i) {
      e.push_back(new QLineEdit(dlg));
      e.back()->setGeometry(10, 10 + 30 * i, 100, 25);
      ring->add(e.back(), i);
    }
    return e;
  }
};

TEST_F(DialogTest, ReturnMovesAlongTheRingSkippingHiddenAndDisabledFields) {
  tevQDialog dlg;
  const std::vector<QLineEdit *> e = fieldsInRing(&dlg, dlg.newKbdNavigateSeq("main"), 5);
  e[1]->hide();
  e[2]->setEnabled(false);
  ASSERT_TRUE(activate(&dlg));
  e[0]->setFocus();

  auto press = [&](QWidget *from, Qt::KeyboardModifiers mod) {
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_Return, mod);
    return dlg.kbdNavigate(&ev, from);
  };
  EXPECT_TRUE(press(e[0], Qt::NoModifier));
  EXPECT_EQ(QApplication::focusWidget(), e[3]);
  EXPECT_TRUE(press(e[3], Qt::NoModifier));
  EXPECT_EQ(QApplication::focusWidget(), e[4]);
  EXPECT_TRUE(press(e[4], Qt::NoModifier));  // wraps
  EXPECT_EQ(QApplication::focusWidget(), e[0]);
  EXPECT_TRUE(press(e[0], Qt::ShiftModifier));  // backwards, wrapping
  EXPECT_EQ(QApplication::focusWidget(), e[4]);

  e[3]->setEnabled(false);
  e[4]->setFocusPolicy(Qt::NoFocus);
  e[0]->setFocus();
  EXPECT_FALSE(press(e[0], Qt::NoModifier));  // nothing else usable: focus stays
  EXPECT_EQ(QApplication::focusWidget(), e[0]);

  QSignalSpy next(&dlg, &tevQDialog::kbdNavNextBlock);
  QKeyEvent pgdn(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  EXPECT_FALSE(dlg.kbdNavigate(&pgdn, e[0]));
  EXPECT_EQ(next.count(), 1);
}

TEST_F(DialogTest, RingKeepsIdOrderAndSurvivesRemovals) {
  tevQDialog dlg;
  tevqKbdNavigateSeq ring("r");
  QWidget a(&dlg), b(&dlg), c(&dlg);
  ring.add(&a, 2);
  ring.add(&b, 1);
  ring.add(&c, 2);
  std::vector<QWidget *> order;
  for (I_tevqKbdNavigateSeqEl *el = ring.nextEl; el; el = el->nextEl) order.push_back(el->widget);
  EXPECT_EQ(order, (std::vector<QWidget *>{&b, &c, &a}));
  EXPECT_TRUE(ring.remove(&a));
  EXPECT_EQ(ring.prevEl->widget, &c);
  EXPECT_TRUE(ring.remove(&c));
  EXPECT_TRUE(ring.remove(&b));
  EXPECT_EQ(ring.count(), 0);
  EXPECT_EQ(ring.prevEl, nullptr);
  EXPECT_FALSE(ring.remove(&b));
  {
    QWidget gone;
    ring.add(&gone, 1);
  }
  EXPECT_EQ(ring.count(), 0);  // a destroyed widget leaves its ring
}

// The ring's first field is the first one a person can type into, from the
// start of the ring: fields before it that are disabled are passed over, and
// a ring of nothing usable gives no focus.
TEST_F(DialogTest, FirstOfARingIsItsFirstUsableField) {
  tevQDialog dlg;
  tevqKbdNavigateSeq *ring = dlg.newKbdNavigateSeq("main");
  const std::vector<QLineEdit *> e = fieldsInRing(&dlg, ring, 3);
  ASSERT_TRUE(activate(&dlg));
  e[2]->setFocus();
  e[0]->setEnabled(false);
  EXPECT_TRUE(dlg.kbdNavFirst(ring));
  EXPECT_EQ(QApplication::focusWidget(), e[1]);
  e[1]->setEnabled(false);
  EXPECT_TRUE(dlg.kbdNavFirst(ring));  // only the last one is left
  EXPECT_EQ(QApplication::focusWidget(), e[2]);

  tevqKbdNavigateSeq *lone = dlg.newKbdNavigateSeq("lone");
  lone->add(e[0], 0);
  EXPECT_FALSE(dlg.kbdNavFirst(lone));
  EXPECT_EQ(QApplication::focusWidget(), e[2]);
}

TEST_F(DialogTest, SixthRingIsRefusedAndNoRingMeansOrdinaryKeys) {
  tevQDialog dlg;
  EXPECT_FALSE(dlg.isKbdNavKey(Qt::Key_Return));
  for (int i = 0; i < 5; ++i) ASSERT_NE(dlg.newKbdNavigateSeq("r"), nullptr);
  EXPECT_EQ(dlg.newKbdNavigateSeq("sixth"), nullptr);
  EXPECT_EQ(tevq_errCount(), 1);
  EXPECT_TRUE(dlg.isKbdNavKey(Qt::Key_Return));
}

TEST_F(DialogTest, PlainEscapeIsIgnoredByDialogsButNotByTheWizard) {
  for (int kind = 0; kind < 2; ++kind) {
    std::unique_ptr<QDialog> dlg;
    if (kind == 0)
      dlg = std::make_unique<tevQDialog>();
    else
      dlg = std::make_unique<tevQTabDialog>();
    ASSERT_TRUE(activate(dlg.get()));
    QSignalSpy rejected(dlg.get(), &QDialog::rejected);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(rejected.count(), 0);
  }
  tevQWizard wiz;
  ASSERT_TRUE(activate(&wiz));
  QSignalSpy rejected(&wiz, &QDialog::rejected);
  QTest::keyClick(&wiz, Qt::Key_Escape);
  EXPECT_EQ(rejected.count(), 1);
}

// A wizard that deletes pages it no longer needs: their state goes with them,
// the buttons follow at once, and the wizard's own end is quiet.
TEST_F(DialogTest, WizardForgetsDeletedPages) {
  auto wiz = std::make_unique<tevQWizard>();
  auto *p1 = new QWidget, *p2 = new QWidget, *p3 = new QWidget;
  wiz->addPage(p1, QStringLiteral("eins"));
  wiz->addPage(p2, QStringLiteral("zwei"));
  wiz->addPage(p3, QStringLiteral("drei"));
  EXPECT_TRUE(wiz->nextButton()->isEnabled());
  wiz->setAppropriate(p2, false);
  delete p3;
  EXPECT_FALSE(wiz->appropriate(p3));
  EXPECT_TRUE(wiz->title(p3).isEmpty());
  EXPECT_FALSE(wiz->nextButton()->isEnabled());
  wiz->removePage(p2);
  delete p2;
  EXPECT_EQ(wiz->pageCount(), 1);
  EXPECT_TRUE(wiz->title(p1) == QStringLiteral("eins"));
  wiz.reset();
}

// A field that validates like the line edits: it checks only while nobody
// has refused yet and shows its message through the validation display.
struct Field : QLineEdit {
  int *messages;
  Field(tevQDialog *page, bool bad, int *m) : QLineEdit(page), messages(m) {
    setText(bad ? QStringLiteral("bad") : QStringLiteral("ok"));
    QObject::connect(page, &tevQDialog::validate, this, [this](bool *fail) {
      if (*fail || text() != QStringLiteral("bad")) return;
      *fail = true;
      ++*messages;
      tevq_validate_err(this, "Feld %s ist falsch", "x");
    });
  }
};

TEST_F(DialogTest, TabDialogValidationStopsAtTheFirstRefusingPage) {
  KeScriptedAnswers answers;
  int messages = 0;
  tevQTabDialog tabs;
  auto *p1 = new tevQDialog(&tabs), *p2 = new tevQDialog(&tabs), *p3 = new tevQDialog(&tabs);
  new Field(p1, false, &messages);
  auto *bad = new Field(p2, true, &messages);
  new Field(p3, true, &messages);
  tabs.addTab(p1, QStringLiteral("Eins"));
  tabs.addTab(p2, QStringLiteral("Zwei"));
  tabs.addTab(p3, QStringLiteral("Drei"));
  ASSERT_TRUE(activate(&tabs));
  EXPECT_EQ(tabs.currentPage(), p1);

  QColor baseWhileShown;
  answers.run([&](QDialog *box) {
    baseWhileShown = bad->palette().color(QPalette::Active, QPalette::Base);
    EXPECT_EQ(tabs.currentPage(), p2);  // the page came forward first
    EXPECT_TRUE(ke_click_shown(box, "Schließen"));
    return box->result();
  });
  EXPECT_TRUE(tabs.validateFails());
  EXPECT_EQ(messages, 1);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqStdDialog"));
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Feld x ist falsch")));
  EXPECT_EQ(baseWhileShown, QColor(255, 0, 0));
  EXPECT_NE(bad->palette().color(QPalette::Active, QPalette::Base), QColor(255, 0, 0));
  // The closed box gives the front back to the window, as the desktop does.
  ASSERT_TRUE(ke_to_front(&tabs));
  EXPECT_EQ(QApplication::focusWidget(), bad);
  EXPECT_FALSE(p2->isValidateError());

  tevQTabDialog empty;
  EXPECT_FALSE(empty.validateFails());
  tevQWizard wiz;
  auto *wp = new tevQDialog(&wiz);
  new Field(wp, true, &messages);
  wiz.addPage(wp, QStringLiteral("Seite"));
  EXPECT_TRUE(wiz.validateFails());
}

// The tab dialog's and the wizard's buttons stand in the order of the
// desktop's dialogs (the style's button layout), "Hilfe" at the row's left
// end in every order; they keep their texts and do what they say.

TEST_F(DialogTest, TabDialogButtonsStandInTheDesktopsOrder) {
  struct Case {
    QDialogButtonBox::ButtonLayout layout;
    std::vector<const char *> leftToRight;
  };
  const Case cases[] = {
      {QDialogButtonBox::WinLayout, {"Hilfe", "OK", "Schließen", "Übernehmen"}},
      {QDialogButtonBox::KdeLayout, {"Hilfe", "OK", "Übernehmen", "Schließen"}},
      {QDialogButtonBox::GnomeLayout, {"Hilfe", "Übernehmen", "Schließen", "OK"}},
      {QDialogButtonBox::MacLayout, {"Hilfe", "Übernehmen", "Schließen", "OK"}},
  };
  auto inOrder = [](QWidget *w, const std::vector<const char *> &texts) {
    int lastX = -1;
    for (const char *text : texts) {
      QAbstractButton *b = ke_shown_button(w, QString::fromLatin1(text));
      if (!b) return testing::AssertionFailure() << text << " not shown";
      const int x = b->mapTo(w, QPoint()).x();
      if (x <= lastX) return testing::AssertionFailure() << text << " out of order";
      lastX = x;
    }
    return testing::AssertionSuccess();
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.layout);
    KeButtonOrderStyle style(c.layout);  // outlives the dialogs that use it
    tevQTabDialog tabs;
    tabs.addTab(new tevQDialog(&tabs), QStringLiteral("Eins"));
    tabs.setCancelButton(QStringLiteral("Schließen"));
    tabs.setApplyButton();
    tabs.setHelpButton();
    tabs.buttonBox()->setStyle(&style);
    QSignalSpy applied(&tabs, &tevQTabDialog::applyButtonPressed);
    ASSERT_TRUE(activate(&tabs));
    EXPECT_TRUE(inOrder(&tabs, c.leftToRight));
    EXPECT_TRUE(ke_click_shown(&tabs, "Übernehmen"));
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(tabs.isVisible());
    EXPECT_TRUE(ke_click_shown(&tabs, "OK"));
    EXPECT_EQ(tabs.result(), QDialog::Accepted);

    tevQWizard wiz;
    wiz.addPage(new tevQDialog(&wiz), QStringLiteral("Eins"));
    wiz.addPage(new tevQDialog(&wiz), QStringLiteral("Zwei"));
    wiz.buttonBox()->setStyle(&style);
    QSignalSpy help(&wiz, &tevQWizard::helpClicked);
    ASSERT_TRUE(activate(&wiz));
    EXPECT_TRUE(inOrder(&wiz, {"Hilfe", "< Zurück", "Weiter >", "Abbrechen"}));
    EXPECT_TRUE(ke_click_shown(&wiz, "Hilfe"));
    EXPECT_EQ(help.count(), 1);
  }
}

// A help button the window's code gives the row after it was shown (the
// carry-forward values window adds its own once it is filled) goes to the
// left end too.
TEST_F(DialogTest, AHelpButtonGivenLaterStandsAtTheLeftEnd) {
  KeButtonOrderStyle style(QDialogButtonBox::WinLayout);
  tevQTabDialog tabs;
  tabs.addTab(new tevQDialog(&tabs), QStringLiteral("Eins"));
  tabs.buttonBox()->setStyle(&style);
  ASSERT_TRUE(activate(&tabs));
  auto *help = new QPushButton(QStringLiteral("Hilfe"));
  QSignalSpy clicked(help, &QPushButton::clicked);
  tabs.buttonBox()->addButton(help, QDialogButtonBox::HelpRole);
  QApplication::processEvents();
  QAbstractButton *ok = ke_shown_button(&tabs, QStringLiteral("OK"));
  ASSERT_TRUE(ok && ke_shown_button(&tabs, QStringLiteral("Hilfe")) == help);
  EXPECT_LT(help->mapTo(&tabs, QPoint()).x(), ok->mapTo(&tabs, QPoint()).x());
  EXPECT_LT(help->mapTo(&tabs, QPoint()).x(), tabs.width() / 4);
  EXPECT_TRUE(ke_click_shown(&tabs, "Hilfe"));
  EXPECT_EQ(clicked.count(), 1);
}

TEST_F(DialogTest, WizardKeepsThePageProtocol) {
  tevQWizard wiz;
  auto *a = new tevQDialog(&wiz), *b = new tevQDialog(&wiz), *c = new tevQDialog(&wiz);
  wiz.addPage(a, QStringLiteral("A"));
  wiz.addPage(b, QStringLiteral("B"));
  wiz.addPage(c, QStringLiteral("C"));
  wiz.setAppropriate(b, false);
  EXPECT_EQ(wiz.currentPage(), a);
  EXPECT_FALSE(wiz.backButton()->isEnabled());
  EXPECT_TRUE(wiz.nextButton()->isEnabled());
  wiz.nextButton()->click();
  EXPECT_EQ(wiz.currentPage(), c);  // b is not appropriate
  EXPECT_FALSE(wiz.nextButton()->isEnabled());
  EXPECT_FALSE(wiz.finishButton()->isEnabled()) << "finish is the page's own setting";
  wiz.setFinishEnabled(c, true);
  EXPECT_TRUE(wiz.finishButton()->isEnabled());
  wiz.backButton()->click();
  EXPECT_EQ(wiz.currentPage(), a);
  wiz.setNextEnabled(a, false);
  EXPECT_FALSE(wiz.nextButton()->isEnabled());
  EXPECT_TRUE(b->showPage());
  EXPECT_EQ(wiz.currentPage(), b);
}

TEST_F(DialogTest, WizardFinishFollowsThePagesFinishSetting) {
  // Per case: the pages whose finish setting is switched on, then those
  // switched off again; per page of three, in order, whether finish is shown
  // and enabled ("-" hidden, "o" shown but disabled, "x" shown and enabled).
  const struct {
    const char *what;
    std::vector<int> on, off;
    const char *expect;
  } cases[] = {
      {"no page may finish: the last step shows finish disabled", {}, {}, "--o"},
      {"the last page may finish", {2}, {}, "--x"},
      {"a result page that lists problems switches it off", {2}, {2}, "--o"},
      {"an early finish on the second page", {1, 2}, {}, "-xx"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    tevQWizard wiz;
    tevQDialog *p[3];
    for (int i = 0; i < 3; ++i) {
      p[i] = new tevQDialog(&wiz);
      wiz.addPage(p[i], QStringLiteral("Seite %1").arg(i));
    }
    for (int i : c.on) wiz.setFinishEnabled(p[i], true);
    for (int i : c.off) wiz.setFinishEnabled(p[i], false);
    std::string got;
    for (int i = 0; i < 3; ++i) {
      wiz.showPage(p[i]);
      got += !wiz.finishButton()->isVisibleTo(&wiz) ? '-'
             : wiz.finishButton()->isEnabled()      ? 'x'
                                                    : 'o';
    }
    EXPECT_EQ(got, c.expect);
  }
}

TEST_F(DialogTest, ChangesClosedShowsTheErrorBoxOnlyWhenPending) {
  KeScriptedAnswers answers;
  tevQDialog dlg;
  EXPECT_TRUE(dlg.changesClosed(false, "die "));
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_FALSE(dlg.changesClosed(true, "die "));
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(
      QString::fromLatin1("Bitte schließen Sie erst die Änderungen die ab!")));
}

TEST_F(DialogTest, CloseEmitsClosedAndNeedsAStoreForGeometry) {
  tevQDialog dlg;
  QSignalSpy closed(&dlg, &tevQDialog::closed);
  dlg.show();
  EXPECT_TRUE(dlg.close());
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(dlg.setGeometryHints("dlg"));  // the test application has no store
}

}  // namespace
