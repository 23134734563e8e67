// Fields shown as read-only values: drawn as text (enabled), while a person
// who clicks, types, turns the wheel or drops down the list changes nothing;
// lifting the mode gives the field back as it was. A setting that does not
// apply is greyed out and marked as such.

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWheelEvent>

#include "gui_fixture.h"
#include "ke_by_hand.h"
#include "ke_layout_check.h"
#include "tevQCheckBox.h"
#include "tevQComboBox.h"
#include "tevQLineEdit.h"
#include "tevQRadioButton.h"
#include "tevQTextEdit.h"
#include "tevqReadOnlyInput.h"

namespace {

class ReadOnlyInputTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window = new QDialog;
    window->resize(420, 260);
    name = new tevQLineEdit(window, ":le_name", tevQLineEdit::Text);
    name->setGeometry(10, 10, 200, 26);
    name->setText(QStringLiteral("Altmann"));
    box = new tevQComboBox(false, window, ":cbx_kind");
    box->setGeometry(10, 45, 200, 26);
    box->insertItem("0 keine");
    box->insertItem("1 ein Kind");
    box->setCurrentIndex(1);
    check = new tevQCheckBox("Saisonarbeiter", window, ":cb_saison");
    check->setGeometry(10, 80, 200, 24);
    check->setChecked(true);
    radio = new tevQRadioButton("privat versichert", window, ":rb_pkv");
    radio->setGeometry(10, 110, 200, 24);
    text = new tevQTextEdit(window, ":te_text");
    text->setGeometry(10, 140, 300, 80);
    text->setPlainText(QStringLiteral("ausgeschieden"));
    fields = {name, box, check, radio, text};
  }
  void TearDown() override {
    delete window;
    GuiTest::TearDown();
  }
  void readOnly(bool on) {
    for (QWidget *w : fields) tevqReadOnlyInput::set(w, on);
  }

  QDialog *window = nullptr;  // owned
  tevQLineEdit *name = nullptr;
  tevQComboBox *box = nullptr;
  tevQCheckBox *check = nullptr;
  tevQRadioButton *radio = nullptr;
  tevQTextEdit *text = nullptr;
  std::vector<QWidget *> fields;
};

TEST_F(ReadOnlyInputTest, APersonChangesNothingWhileTheValuesAreDrawnAsText) {
  readOnly(true);
  ASSERT_TRUE(ke_to_front(window));
  for (QWidget *w : fields) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_TRUE(w->isEnabled()) << "drawn greyed out";
    EXPECT_FALSE(ke_can_change(w));
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
  }
  // Clicked into and typed at: no focus, no text.
  EXPECT_FALSE(ke_click_into(name));
  ke_type_text(name, QStringLiteral("x"));
  QTest::keyClick(name, Qt::Key_Backspace);
  EXPECT_EQ(name->text(), QStringLiteral("Altmann"));
  EXPECT_FALSE(ke_click_into(text));
  ke_type_text(text, QStringLiteral("y"));
  EXPECT_EQ(text->toPlainText(), QStringLiteral("ausgeschieden"));
  // The list does not drop down, neither keys nor the wheel choose.
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
  EXPECT_FALSE(box->view()->isVisible());
  QTest::keyClick(box, Qt::Key_Up);
  QWheelEvent wheel(QPointF(box->rect().center()), QPointF(box->mapToGlobal(box->rect().center())),
                    QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(box, &wheel);
  EXPECT_EQ(box->currentIndex(), 1);
  // Boxes clicked on their indicator or pressed with the space bar.
  for (QAbstractButton *b : {static_cast<QAbstractButton *>(check),
                             static_cast<QAbstractButton *>(radio)}) {
    const bool was = b->isChecked();
    QStyleOptionButton opt;
    opt.initFrom(b);
    const auto element = qobject_cast<QRadioButton *>(b) ? QStyle::SE_RadioButtonIndicator
                                                         : QStyle::SE_CheckBoxIndicator;
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier,
                      b->style()->subElementRect(element, &opt, b).center());
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(b->isChecked(), was) << b->text().toStdString();
  }
  // The window's check sees values, none greyed out.
  for (const QString &f : ke_layout_check(window))
    EXPECT_FALSE(f.contains(QStringLiteral("disabled value"))) << f.toStdString();
}

TEST_F(ReadOnlyInputTest, LiftedTheFieldsTakeInputAgainAsBefore) {
  name->setEditable(false);  // a display-only field of its own stays one
  auto *city = new tevQLineEdit(window, ":le_ort", tevQLineEdit::Text);
  city->setGeometry(220, 10, 150, 26);
  fields.push_back(city);
  readOnly(true);
  readOnly(true);  // twice is once
  readOnly(false);
  EXPECT_FALSE(ke_can_change(name));
  EXPECT_EQ(name->focusPolicy(), Qt::NoFocus);
  ASSERT_TRUE(ke_type_into(city, QStringLiteral("Bonn")));
  EXPECT_EQ(city->text(), QStringLiteral("Bonn"));
  ASSERT_TRUE(ke_choose_in_combo(box, 0));
  EXPECT_EQ(box->currentIndex(), 0);
  ASSERT_TRUE(ke_click_button(check));
  EXPECT_FALSE(check->isChecked());
  ASSERT_TRUE(ke_type_into(text, QStringLiteral("neu")));
  EXPECT_EQ(text->toPlainText(), QStringLiteral("neu"));
}

// Greyed as not applying while marked; enabled again, by the page or by any
// other means, the field takes input again and the mark is gone; a read-only
// field stays read-only.
TEST_F(ReadOnlyInputTest, ASettingThatDoesNotApplyIsGreyedAndMarkedUntilEnabled) {
  tevqReadOnlyInput::setNotApplicable(box, true);
  EXPECT_FALSE(box->isEnabled());
  EXPECT_TRUE(tevqReadOnlyInput::isNotApplicable(box));
  EXPECT_FALSE(tevqReadOnlyInput::isNotApplicable(name));
  tevqReadOnlyInput::setNotApplicable(box, false);
  EXPECT_FALSE(tevqReadOnlyInput::isNotApplicable(box));
  ASSERT_TRUE(ke_choose_in_combo(box, 0));
  EXPECT_EQ(box->currentIndex(), 0);

  tevqReadOnlyInput::setNotApplicable(check, true);
  check->setEnabled(true);
  check->setEnabled(false);
  EXPECT_FALSE(tevqReadOnlyInput::isNotApplicable(check)) << "disabled later for another reason";

  tevqReadOnlyInput::set(name, true);
  tevqReadOnlyInput::setNotApplicable(name, true);
  EXPECT_TRUE(tevqReadOnlyInput::isNotApplicable(name));
  tevqReadOnlyInput::setNotApplicable(name, false);
  EXPECT_TRUE(name->isEnabled());
  EXPECT_FALSE(ke_can_change(name));
}

}  // namespace
