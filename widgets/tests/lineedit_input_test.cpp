// What a field takes from the clerk, typed or pasted: no control character a
// data file cannot hold, no character beyond its length without a word, an
// IBAN in its printed form, and a date message that names its field.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <string>

#include "gui_fixture.h"
#include "ke_by_hand.h"
#include "ke_scripted_answers.h"
#include "tevQDialog.h"
#include "tevQLabel.h"
#include "tevQLineEdit.h"
#include "tevQMultiLineEdit.h"
#include "tevq_text.h"
#include "tevq_widgets.h"

namespace {

class FieldInput : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    page.resize(420, 260);
    first.setGeometry(10, 30, 300, 24);
    second.setGeometry(10, 90, 300, 24);
    notes.setGeometry(10, 130, 300, 100);
    first.setLabel("Stra\xdf" "e");
    second.setLabel("Eintrittsdatum");
  }
  // Pastes text with Ctrl+V into the field, clicked into first.
  static void paste(QWidget *field, const QString &text) {
    ASSERT_TRUE(ke_click_into(field));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  }

  // The application comes before the widgets.
  tevQApplication *guiApp = ke_gui_app();
  KeScriptedAnswers answers;
  tevQDialog page;
  tevQLineEdit first{&page, "le_first", tevQLineEdit::Text};
  tevQLineEdit second{&page, "le_second", tevQLineEdit::Date};
  tevQMultiLineEdit notes{&page, "ml_notes"};
};

TEST_F(FieldInput, PastedControlCharactersNeverReachTheField) {
  const struct {
    QString clip, single, multi;
  } cases[] = {
      {QStringLiteral(u"B\u00e4ckerei\fSommer KG"), QStringLiteral(u"B\u00e4ckerei Sommer KG"),
       QStringLiteral(u"B\u00e4ckerei Sommer KG")},
      {QStringLiteral("Hinterhaus\f2. OG"), QStringLiteral("Hinterhaus 2. OG"),
       QStringLiteral("Hinterhaus 2. OG")},
      {QStringLiteral("Backhaus\f\x1bTest GmbH\x07"), QStringLiteral("Backhaus Test GmbH"),
       QStringLiteral("Backhaus Test GmbH")},
      {QStringLiteral("\x0c Anfang"), QStringLiteral(" Anfang"), QStringLiteral(" Anfang")},
      {QStringLiteral("Am\tMarkt\x01 2"), QStringLiteral("Am Markt 2"), QStringLiteral("Am Markt 2")},
      {QStringLiteral("Zeile 1\r\nZeile 2\rZeile 3"), QStringLiteral("Zeile 1 Zeile 2 Zeile 3"),
       QStringLiteral("Zeile 1\nZeile 2\nZeile 3")},
      {QStringLiteral(u"Ende\u0085\u007f"), QStringLiteral("Ende"), QStringLiteral("Ende")},
  };
  ASSERT_TRUE(ke_show_window(&page));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.clip.toStdString());
    paste(&first, c.clip);
    EXPECT_EQ(first.text(), c.single);
    EXPECT_EQ(first.valLatin1(), tevq_std(c.single));
    paste(&notes, c.clip);
    EXPECT_EQ(notes.toPlainText(), c.multi);
  }
  // A tab typed into the text of a multi-line field is a blank there.
  ASSERT_TRUE(ke_click_into(&notes));
  QTest::keyClick(&notes, Qt::Key_A, Qt::ControlModifier);
  ke_type_text(&notes, QStringLiteral("a"));
  QTest::keyClick(&notes, Qt::Key_Tab);
  ke_type_text(&notes, QStringLiteral("b"));
  EXPECT_EQ(notes.toPlainText(), QStringLiteral("a b"));
}

TEST_F(FieldInput, AFieldThatTakesFewerCharactersSaysSoAtOnce) {
  first.setMaxLength(30);
  ASSERT_TRUE(ke_show_window(&page));
  // Typed: the 31st key beeps and the tool tip names the limit.
  const QString street = QStringLiteral("Hauptstrasse 1, Hinterhaus links");  // 32
  int beeps = tevq_beepCount();
  ASSERT_TRUE(ke_type_into(&first, street));
  EXPECT_EQ(first.text(), street.left(30));
  EXPECT_GE(tevq_beepCount(), beeps + 1);
  EXPECT_TRUE(QToolTip::text().contains(QStringLiteral(u"h\u00f6chstens 30 Zeichen")))
      << QToolTip::text().toStdString();
  EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("2 getippte Zeichen wurden weggelassen")))
      << QToolTip::text().toStdString();
  QToolTip::hideText();
  // Pasted: a message names the field and counts what was left out; the
  // field shows what is kept.
  const QString longStreet = QString(QLatin1Char('x')).repeated(199);
  beeps = tevq_beepCount();
  paste(&first, longStreet);
  EXPECT_EQ(first.text(), longStreet.left(30));
  EXPECT_EQ(first.valLatin1(), tevq_std(longStreet.left(30)));
  EXPECT_EQ(tevq_beepCount(), beeps + 1);
  ASSERT_EQ(answers.shown().size(), 1u);
  const QString said = answers.shown()[0].text;
  EXPECT_TRUE(said.contains(QStringLiteral(u"\u201eStra\u00dfe\u201c nimmt h\u00f6chstens 30 Zeichen")))
      << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("169 Zeichen sind weggelassen"))) << said.toStdString();
  // The limit stands in the field's tool tip before anything is typed.
  EXPECT_TRUE(first.toolTip().contains(QStringLiteral(u"h\u00f6chstens 30 Zeichen")))
      << first.toolTip().toStdString();
  // What fits is pasted without a word.
  QToolTip::hideText();
  beeps = tevq_beepCount();
  paste(&first, QStringLiteral("Am Markt 2"));
  EXPECT_EQ(first.text(), QStringLiteral("Am Markt 2"));
  EXPECT_EQ(tevq_beepCount(), beeps);
  EXPECT_EQ(answers.shown().size(), 1u);
}

TEST_F(FieldInput, ALookedUpValueLongerThanTheFieldSaysWhereItComesFrom) {
  first.setMaxLength(27);
  ASSERT_TRUE(ke_show_window(&page));
  first.setLookedUpVal("Volksbank Raiffeisenbank Regensburg-Schwandorf", "dem Bankverzeichnis");
  EXPECT_TRUE(first.keepsStoredValue());
  EXPECT_EQ(first.valLatin1(), "Volksbank Raiffeisenbank Regensburg-Schwandorf");
  EXPECT_TRUE(first.toolTip().contains(QStringLiteral("aus dem Bankverzeichnis")))
      << first.toolTip().toStdString();
  EXPECT_TRUE(first.toolTip().contains(QStringLiteral(u"h\u00f6chstens 27 Zeichen")));
  // Said at once, not only when the pointer rests on the field.
  EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("aus dem Bankverzeichnis")))
      << QToolTip::text().toStdString();
  QToolTip::hideText();
}

TEST_F(FieldInput, AnIbanTakesItsPrintedFormAndAWrongCheckDigitIsShownAtTheField) {
  first.setIban(true);
  first.setMaxLength(42);
  ASSERT_TRUE(ke_show_window(&page));
  const QColor normal = first.palette().color(QPalette::Inactive, QPalette::Base);
  ASSERT_TRUE(ke_type_into(&first, "de89 3704 0044 0532 0130 00"));
  ASSERT_TRUE(ke_press_key(&page, Qt::Key_Tab));
  EXPECT_EQ(first.text(), QStringLiteral("DE89370400440532013000"));
  EXPECT_EQ(first.valLatin1(), "DE89370400440532013000");
  EXPECT_TRUE(first.ibanFault().isEmpty());
  const struct {
    const char *typed, *fault;
  } bad[] = {{"DE88 3704 0044 0532 0130 00", "mit Ihrer Vorlage"},
             {"DE89 3704 0044 0532 0130", "22 Stellen"},
             {"3704 0044 0532 0130 00", "L\xe4" "nderkennzeichen"},
             // Check digits that fit, but a letter in a German account, a
             // length wrong for the country, a country no IBAN has.
             {"DE66 3704 0044 O532 0130 00", "An der 13. Stelle der IBAN steht"},
             {"AT38 1904 3002 3457 3201 2", "hat 20 Stellen, diese hat 21"},
             {"XX76 3704 0044 0532 0130 00", "kein L\xe4" "nderkennzeichen einer IBAN"}};
  for (const auto &c : bad) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(ke_type_into(&first, c.typed));
    ASSERT_TRUE(ke_press_key(&page, Qt::Key_Tab));
    EXPECT_FALSE(first.text().contains(QLatin1Char(' ')));
    EXPECT_TRUE(first.ibanFault().contains(QString::fromLatin1(c.fault)))
        << first.ibanFault().toStdString();
    EXPECT_TRUE(first.toolTip().startsWith(QStringLiteral(u"Ung\u00fcltige IBAN")));
    EXPECT_NE(first.palette().color(QPalette::Inactive, QPalette::Base), normal);
  }
  ASSERT_TRUE(ke_type_into(&first, "DE89 3704 0044 0532 0130 00"));
  ASSERT_TRUE(ke_press_key(&page, Qt::Key_Tab));
  EXPECT_TRUE(first.ibanFault().isEmpty());
  EXPECT_EQ(first.palette().color(QPalette::Inactive, QPalette::Base), normal);
  // A stored IBAN is shown without blanks, and marked at once when wrong.
  first.setVal("DE88 3704 0044 0532 0130 00");
  EXPECT_EQ(first.text(), QStringLiteral("DE88370400440532013000"));
  EXPECT_FALSE(first.ibanFault().isEmpty());
  first.setVal("DE89370400440532013000");
  EXPECT_TRUE(first.ibanFault().isEmpty());
  // Checked while the clerk is still in the field: the printed form counts.
  ASSERT_TRUE(ke_type_into(&first, "DE89 3704 0044 0532 0130 00"));
  EXPECT_FALSE(page.validateFails());
  EXPECT_EQ(first.valLatin1(), "DE89370400440532013000");
}

// A date that is none is marked when the field is left, as a wrong IBAN
// is: the base colour, and a tool tip naming the fault; a date that exists
// takes the mark away.
// A number of a printed form in groups ("46 970 121 850") is taken with
// its blanks and kept without them; a number whose form check finds a fault
// is marked when the field is left, as an IBAN is.
TEST_F(FieldInput, ANumberOfAFixedFormTakesItsPrintedFormAndIsMarkedWhenWrong) {
  tevQLineEdit id{&page, "le_id", tevQLineEdit::UInt};
  id.setGeometry(10, 200, 200, 24);
  id.setMaxLength(11);
  id.setPrintedForm(14);
  id.setFormCheck(
      [](const std::string &t) {
        return t.size() == 11 ? QString() : QStringLiteral("Sie hat 11 Ziffern.");
      },
      QStringLiteral("Falsche Nummer: "));
  id.show();
  ASSERT_TRUE(ke_show_window(&page));
  const QColor normal = id.palette().color(QPalette::Inactive, QPalette::Base);
  ASSERT_TRUE(ke_type_into(&id, "46 970 121 850"));
  EXPECT_EQ(id.text(), QStringLiteral("46 970 121 850")) << "the blanks are typed";
  ASSERT_TRUE(ke_press_key(&page, Qt::Key_Tab));
  EXPECT_EQ(id.text(), QStringLiteral("46970121850"));
  EXPECT_EQ(id.valLatin1(), "46970121850");
  EXPECT_TRUE(id.formFault().isEmpty());
  ASSERT_TRUE(ke_type_into(&id, "46 970 121 85"));
  ASSERT_TRUE(ke_press_key(&page, Qt::Key_Tab));
  EXPECT_EQ(id.formFault(), QStringLiteral("Sie hat 11 Ziffern."));
  EXPECT_EQ(id.toolTip(), QStringLiteral("Falsche Nummer: Sie hat 11 Ziffern."));
  EXPECT_NE(id.palette().color(QPalette::Inactive, QPalette::Base), normal);
  // Filled from the record: marked at once; a fitting number takes the mark away.
  id.setVal("4697012185");
  EXPECT_FALSE(id.formFault().isEmpty());
  id.setVal("46 970 121 850");
  EXPECT_EQ(id.text(), QStringLiteral("46970121850"));
  EXPECT_TRUE(id.formFault().isEmpty());
  EXPECT_EQ(id.palette().color(QPalette::Inactive, QPalette::Base), normal);
  // Checked while the clerk is still in the field: the printed form counts.
  ASSERT_TRUE(ke_type_into(&id, "46 970 121 850"));
  EXPECT_FALSE(page.validateFails());
  EXPECT_EQ(id.valLatin1(), "46970121850");
  EXPECT_TRUE(answers.shown().empty());
}

TEST_F(FieldInput, ADateThatIsNoneIsMarkedWhenTheFieldIsLeft) {
  second.setDateFormat("%d.%m.%Y");
  ASSERT_TRUE(ke_show_window(&page));
  const QColor normal = second.palette().color(QPalette::Inactive, QPalette::Base);
  const struct {
    const char *typed;
    const char *fault;  // part of the tool tip; null: a date
  } cases[] = {
      {"31.02.2025", "Den 31. Februar 2025 gibt es nicht: der Februar 2025 hat 28 Tage."},
      {"29.02.2024", nullptr},
      {"29.02.2025", "Den 29. Februar 2025 gibt es nicht"},
      {"14.13.1988", "Monat"},
      {"14.03.0000", "Jahr"},
      {"14.03.1988", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(ke_type_into(&second, c.typed));
    ASSERT_TRUE(ke_press_key(&page, Qt::Key_Tab));
    EXPECT_EQ(second.dateFault().isEmpty(), !c.fault) << second.dateFault().toStdString();
    if (c.fault) {
      EXPECT_TRUE(second.toolTip().startsWith(QStringLiteral(u"Ung\u00fcltiges Datum: ")));
      EXPECT_TRUE(second.toolTip().contains(QString::fromLatin1(c.fault)))
          << second.toolTip().toStdString();
      EXPECT_NE(second.palette().color(QPalette::Inactive, QPalette::Base), normal);
    } else {
      EXPECT_EQ(second.palette().color(QPalette::Inactive, QPalette::Base), normal);
    }
  }
  EXPECT_TRUE(answers.shown().empty()) << "leaving the field asks nothing";
}

// A whole number's field refuses what no whole number holds; a decimal
// takes every key as typed (it is read as a number when it is left), so
// that no character of what the clerk typed is dropped.
TEST_F(FieldInput, ARefusedKeyBeepsAndTheToolTipSaysWhatTheFieldTakes) {
  const struct {
    int type;
    const char *typed, *shown, *says;  // says null: taken without a beep
  } cases[] = {
      {tevQLineEdit::Amount, "neunhundertf\xfcnfzig", "neunhundertf\xfcnfzig", nullptr},
      {tevQLineEdit::Amount, "95O,OO", "95O,OO", nullptr},
      {tevQLineEdit::SAmount, "-1x", "-1x", nullptr},
      {tevQLineEdit::UInt, "12a", "12", "nur Ziffern"},
  };
  ASSERT_TRUE(ke_show_window(&page));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    tevQLineEdit field(&page, "le_amount", c.type);
    field.setGeometry(10, 200, 100, 24);
    field.show();
    QToolTip::hideText();
    const int beeps = tevq_beepCount();
    ASSERT_TRUE(ke_type_into(&field, c.typed));
    EXPECT_EQ(field.text(), QString::fromLatin1(c.shown));
    if (!c.says) {
      EXPECT_EQ(tevq_beepCount(), beeps);
      continue;
    }
    EXPECT_GT(tevq_beepCount(), beeps);
    EXPECT_TRUE(QToolTip::text().contains(QString::fromLatin1(c.says)))
        << QToolTip::text().toStdString();
  }
  // The context menu's paste takes the way of Ctrl+V: a long text is told
  // with the field's name and how much was left out.
  first.setMaxLength(30);
  ASSERT_TRUE(ke_click_into(&first));
  first.clear();
  QApplication::clipboard()->setText(QString(QLatin1Char('x')).repeated(200));
  QToolTip::hideText();
  QContextMenuEvent menuAt(QContextMenuEvent::Keyboard, QPoint(5, 5), first.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&first, &menuAt);
  QMenu *menu = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible()) menu = m;
  ASSERT_NE(menu, nullptr);
  QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  menu->close();
  EXPECT_EQ(first.text().size(), 30);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("170 Zeichen sind weggelassen")))
      << answers.shown()[0].text.toStdString();
}

// An amount left with a text that is no number it takes is marked (its
// base colour, a tool tip with the reason) and keeps its text; the page's
// check refuses it with the field's name; its value stays the one it had.
TEST_F(FieldInput, AnAmountThatIsNoNumberIsMarkedWhenLeftAndRefusedByName) {
  tevQLineEdit amount(&page, "le_betrag", tevQLineEdit::Amount);
  amount.setGeometry(10, 200, 120, 24);
  amount.setLabel("Betrag");
  ASSERT_TRUE(ke_show_window(&page));
  amount.setVal("50.00");
  const QColor normal = amount.palette().color(QPalette::Inactive, QPalette::Base);
  ASSERT_TRUE(ke_type_into(&amount, "95O,OO"));
  ASSERT_TRUE(ke_click_into(&first));  // leaves the amount
  EXPECT_EQ(amount.text(), QStringLiteral("95O,OO"));
  EXPECT_NE(amount.palette().color(QPalette::Inactive, QPalette::Base), normal);
  EXPECT_TRUE(amount.toolTip().contains(QStringLiteral(u"ung\u00fcltiges Zeichen 'O'")))
      << amount.toolTip().toStdString();
  EXPECT_EQ(amount.valLatin1(), "50.00") << "no other number";
  EXPECT_TRUE(answers.shown().empty()) << "leaving it asks nothing";
  EXPECT_TRUE(page.validateFails());
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral(u"Feld \u201eBetrag\u201c: Numerisches Feld")))
      << answers.shown()[0].text.toStdString();
  EXPECT_EQ(QApplication::focusWidget(), &amount);
  // Mended, it is read when it is left, and the mark goes.
  ASSERT_TRUE(ke_type_into(&amount, "1.250,5"));
  ASSERT_TRUE(ke_click_into(&first));
  EXPECT_EQ(amount.text(), QStringLiteral("1250,50"));
  EXPECT_EQ(amount.valLatin1(), "1250.50");
  EXPECT_EQ(amount.palette().color(QPalette::Inactive, QPalette::Base), normal);
  EXPECT_FALSE(page.validateFails());
}

// An amount beyond its bounds is refused by the page's check, and until it
// is mended the field's value stays the one it took last, left or not.
TEST_F(FieldInput, AnAmountBeyondItsBoundsKeepsTheValueTakenLast) {
  struct {
    double min, max;
    const char *typed, *says;
  } cases[] = {
      {1, 999999.99, "1.000.000,00", "nicht größer als 999999,99"},
      {1, 100, "100,01", "nicht größer als 100,00"},
      {1, 100, "0,50", "nicht kleiner als 1,00"},
  };
  ASSERT_TRUE(ke_show_window(&page));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t before = answers.shown().size();
    tevQLineEdit amount(&page, "le_betrag", tevQLineEdit::Amount);
    amount.setGeometry(10, 200, 120, 24);
    amount.setLabel("Betrag");
    amount.setMaxLength(12);
    amount.setMinValF(c.min);
    amount.setMaxValF(c.max);
    amount.show();
    ASSERT_TRUE(ke_type_into(&amount, "50,00"));
    ASSERT_TRUE(ke_click_into(&first));
    ASSERT_EQ(amount.valLatin1(), "50.00");
    ASSERT_TRUE(ke_type_into(&amount, c.typed));
    EXPECT_EQ(amount.valLatin1(), "50.00") << "while typed";
    ASSERT_TRUE(ke_click_into(&first));
    EXPECT_EQ(amount.valLatin1(), "50.00") << "once left";
    EXPECT_TRUE(page.validateFails());
    ASSERT_EQ(answers.shown().size(), before + 1);
    EXPECT_TRUE(answers.shown().back().text.contains(QString::fromLatin1(c.says)))
        << answers.shown().back().text.toStdString();
    EXPECT_EQ(amount.valLatin1(), "50.00") << "once refused";
  }
}

// A stored value an amount field cannot show as it takes one (three
// decimals, no number at all) is shown and kept as stored, said in the tool
// tip, not refused at the page's check, until the clerk changes it; the
// automatic decimal point reads typed amounts in cents, never stored ones.
TEST_F(FieldInput, AStoredAmountTheFieldCannotShowWholeStaysAsStored) {
  tevQLineEdit amount(&page, "le_betrag", tevQLineEdit::Amount);
  amount.setGeometry(10, 200, 120, 24);
  ASSERT_TRUE(ke_show_window(&page));
  for (const char *stored : {"0.875", "12,5 EUR"}) {
    SCOPED_TRACE(stored);
    amount.setVal(stored);
    EXPECT_EQ(amount.valLatin1(), stored);
    EXPECT_TRUE(amount.keepsStoredValue());
    EXPECT_TRUE(amount.toolTip().contains(QStringLiteral("bleibt gespeichert"))) << amount.toolTip().toStdString();
    EXPECT_FALSE(page.validateFails());
    EXPECT_EQ(amount.valLatin1(), stored) << "checked, not rounded";
  }
  EXPECT_EQ(amount.text(), QStringLiteral("12,5 EUR"));
  amount.setVal("0.875");
  EXPECT_EQ(amount.text(), QStringLiteral("0,875"));
  ASSERT_TRUE(ke_type_into(&amount, "0,88"));
  EXPECT_FALSE(amount.keepsStoredValue());
  EXPECT_EQ(amount.valLatin1(), "0.88");
  EXPECT_TRUE(answers.shown().empty());
  amount.setAutoDec(true);
  amount.setVal("950");
  EXPECT_EQ(amount.text(), QStringLiteral("950,00"));
  ASSERT_TRUE(ke_type_into(&amount, "1234"));
  ASSERT_TRUE(ke_click_into(&first));
  EXPECT_EQ(amount.valLatin1(), "12.34");
}

// An amount's bound is compared digit by digit: 999.999,99 is the bound
// itself; a paste longer than the field is refused whole (cut, it would be
// another number), with a message naming the field; thousands points do
// not count against the field's length.
TEST_F(FieldInput, AnAmountsBoundAndLengthTakeTheWholeNumber) {
  tevQLineEdit amount(&page, "le_betrag", tevQLineEdit::Amount);
  amount.setGeometry(10, 200, 120, 24);
  amount.setLabel("Betrag");
  amount.setMaxLength(9);
  amount.setMaxValF(999999.99);
  ASSERT_TRUE(ke_show_window(&page));
  ASSERT_TRUE(ke_type_into(&amount, "999.999,99"));
  EXPECT_EQ(amount.text(), QStringLiteral("999.999,99"));
  EXPECT_FALSE(page.validateFails());
  EXPECT_EQ(amount.valLatin1(), "999999.99");
  ASSERT_TRUE(ke_click_into(&amount));
  QTest::keyClick(&amount, Qt::Key_A, Qt::ControlModifier);
  QApplication::clipboard()->setText(QStringLiteral("1.000.000,00"));
  QTest::keyClick(&amount, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(amount.text(), QStringLiteral("999999,99")) << "refused whole";
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral(u"\u201eBetrag\u201c nimmt h\u00f6chstens 9 Zeichen")))
      << answers.shown()[0].text.toStdString();
}

// A decimal in a box of a page (not the page's own child) is read by the
// page's check too: what it cannot take is refused before it is stored.
TEST_F(FieldInput, ADecimalInABoxIsCheckedByItsPage) {
  auto *box = new QGroupBox(QStringLiteral("Umlagen"), &page);
  box->setGeometry(10, 150, 300, 80);
  auto *rate = new tevQLineEdit(box, "le_u2", tevQLineEdit::Dec);
  rate->setMaxDecimals(3);
  rate->setGeometry(10, 30, 100, 24);
  ASSERT_TRUE(ke_show_window(&page));
  ASSERT_TRUE(ke_type_into(rate, "0,2255"));
  EXPECT_TRUE(page.validateFails());
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("maximal 3Dezimalstellen")))
      << answers.shown()[0].text.toStdString();
  ASSERT_TRUE(ke_type_into(rate, "0,225"));
  EXPECT_FALSE(page.validateFails());
  EXPECT_EQ(rate->valLatin1(), "0.225");
}

TEST_F(FieldInput, TheDateMessageNamesItsField) {
  second.setDateFormat("%d.%m.%Y");
  ASSERT_TRUE(ke_show_window(&page));
  ASSERT_TRUE(ke_type_into(&second, "31.02.2025"));
  ASSERT_TRUE(ke_press_key(&page, Qt::Key_Tab));
  EXPECT_TRUE(page.validateFails());
  ASSERT_EQ(answers.shown().size(), 1u);
  const QString said = answers.shown()[0].text;
  // The form was right: what is wrong is said in plain German, with umlauts
  // and German quotation marks, and no format is asked for.
  EXPECT_TRUE(said.contains(QStringLiteral(u"Feld \u201eEintrittsdatum\u201c: Den 31. Februar "
                                           u"2025 gibt es nicht: der Februar 2025 hat 28 "
                                           u"Tage.")))
      << said.toStdString();
  for (const char *spelt : {"Datumsformat", "enthaelt", "ungueltig", "fuer"})
    EXPECT_FALSE(said.contains(QString::fromLatin1(spelt))) << spelt;
}

// A date of a wrong form asks for the form, and says what is wrong with it.
TEST_F(FieldInput, AWrongDateFormIsNamedInPlainWords) {
  second.setDateFormat("%d.%m.%Y");
  ASSERT_TRUE(ke_show_window(&page));
  ASSERT_TRUE(ke_type_into(&second, "31.05."));
  ASSERT_TRUE(ke_press_key(&page, Qt::Key_Tab));
  EXPECT_TRUE(page.validateFails());
  ASSERT_EQ(answers.shown().size(), 1u);
  const QString form = answers.shown()[0].text;
  EXPECT_TRUE(form.contains(QStringLiteral(u"Feld \u201eEintrittsdatum\u201c: Falsches "
                                           u"Datumsformat.")))
      << form.toStdString();
  EXPECT_TRUE(form.contains(QStringLiteral(
      u"(Fehler: Das Jahr fehlt.)")))
      << form.toStdString();
}

}  // namespace
