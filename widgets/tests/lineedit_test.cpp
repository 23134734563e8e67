// Line edit: formatting, validation per field type and the key filter.

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <string>

#include "gui_fixture.h"
#include "ke_scripted_answers.h"
#include "tevQDialog.h"
#include "tevQLabel.h"
#include "tevQLineEdit.h"
#include "tevq_text.h"
#include "tevq_widgets.h"
#include "tevqKbdNavigateSeq.h"

namespace {

using Setup = std::function<void(tevQLineEdit &)>;

class LineEditTest : public GuiTest {
 public:
  static bool activate(QWidget *w) {
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
  }
};

struct FmtCase {
  int type;
  Setup setup;
  const char *in;
  const char *out;  // null: no change
  bool clear;
};

TEST_F(LineEditTest, FormattingPerFieldType) {
  auto none = [](tevQLineEdit &) {};
  auto dmy = [](tevQLineEdit &e) { e.setDateFormat("%d.%m.%Y"); };
  const FmtCase cases[] = {
      {5, none, "12", "12.00", false},
      {5, none, "12.3", "12.30", false},
      // More decimals than the field shows: kept as stored, not rounded.
      {5, none, "1.005", nullptr, false},
      {5, none, "81044646.6", "81044646.60", false},
      {5, none, "12345678901234567.5", "12345678901234567.50", false},
      {5, none, ".5", "0.50", false},
      {5, none, "12.30", nullptr, false},
      {6, none, "-3", "-3.00", false},
      // A stored value is no typed one: the automatic decimal point leaves it.
      {5, [](tevQLineEdit &e) { e.setAutoDec(true); }, "1234", "1234.00", false},
      {5, [](tevQLineEdit &e) { e.setBlankIfZero(true); }, "0", nullptr, true},
      {6, [](tevQLineEdit &e) { e.setBlankIfZero(true); }, "-0.00", nullptr, true},
      // Malformed numbers are left for validation, not turned into other values.
      {5, none, "1.2.3", nullptr, false},
      {6, none, "5-", nullptr, false},
      {5, none, "12a", nullptr, false},
      {0, [](tevQLineEdit &e) { e.setBlankIfZero(true); }, "0", nullptr, true},
      {2, [](tevQLineEdit &e) { e.setBlankIfZero(true); }, "0.000", nullptr, true},
      {2, none, "1.5", nullptr, false},
      {0,
       [](tevQLineEdit &e) {
         e.setPadLeft();
         e.setPadChar('0');
         e.setMaxLength(6);
       },
       "42", "000042", false},
      {4,
       [](tevQLineEdit &e) {
         e.setPadMode(2);
         e.setMaxLength(5);
       },
       "ab", "ab   ", false},
      {4, none, "text", nullptr, false},
      {7, dmy, "1.1.25", "01.01.2025", false},
      {7, dmy, "010125", "01.01.2025", false},
      {7, dmy, "31.02.2024", nullptr, false},
      {7,
       [](tevQLineEdit &e) {
         e.setDateFormat("%d.%m.%Y");
         e.setDefaultYear(2024);
       },
       "15.3", "15.03.2024", false},
      {7,
       [](tevQLineEdit &e) {
         e.setDateFormat("%d.%m.%Y");
         e.setDefaultYear(2024);
         e.setDefaultMonth(3);
       },
       "15", "15.03.2024", false},
      {7, [](tevQLineEdit &e) { e.setDateFormat("%m.%Y|%m"); }, "3.2024", "03.2024", false},
      {7, [](tevQLineEdit &e) { e.setDateFormat("%m.%Y|%m"); }, "032024", "03.2024", false},
      {7, [](tevQLineEdit &e) { e.setDateFormat("%m.%Y|%m"); }, "3", "03", false},
      {7, [](tevQLineEdit &e) { e.setDateFormat("%m.%Y"); }, "13.2024", nullptr, false},
  };
  for (const FmtCase &c : cases) {
    tevQLineEdit e(nullptr, nullptr, c.type);
    c.setup(e);
    bool clear = false;
    const char *got = e.fmtFieldVal(c.in, &clear);
    SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " input " + c.in);
    if (c.out) {
      EXPECT_STREQ(got, c.out);
    } else {
      EXPECT_EQ(got, nullptr) << got;
    }
    EXPECT_EQ(clear, c.clear);
  }
}

struct ValCase {
  int type;
  Setup setup;
  const char *text;
  const char *message;  // null: passes
  const char *after;    // the field's text afterwards, null: unchanged
};

TEST_F(LineEditTest, ValidationPerFieldType) {
  auto none = [](tevQLineEdit &) {};
  auto dmy = [](tevQLineEdit &e) { e.setDateFormat("%d.%m.%Y"); };
  const ValCase cases[] = {
      {0, [](tevQLineEdit &e) { e.setMinVal(1); }, "0", "Feldwert darf nicht kleiner als 1 sein!", nullptr},
      {0, [](tevQLineEdit &e) { e.setMinVal(1); }, "12a", "Numerisches Feld enthält ungültiges Zeichen 'a'", nullptr},
      {1, [](tevQLineEdit &e) { e.setRange(-10, 10); }, "11", "Feldwert darf nicht größer als 10 sein!", nullptr},
      {5, [](tevQLineEdit &e) { e.setMaxValF(100); }, "100.01", "Feldwert darf nicht größer als 100,00 sein!", nullptr},
      {5, [](tevQLineEdit &e) { e.setMaxValF(100); }, "100", nullptr, "100.00"},
      {2, none, "1.123456", nullptr, nullptr},
      {2, none, "1.1234567", "Feld erlaubt maximal 6Dezimalstellen!", nullptr},
      {2, [](tevQLineEdit &e) { e.setMinValF(0.5); }, "0.1", "Feldwert darf nicht kleiner als 0,50 sein!", nullptr},
      {3, [](tevQLineEdit &e) { e.setMaxDecimals(3); e.setMinValF(0.5); }, "0.1", "kleiner als 0,500 sein!", nullptr},
      {0, none, "-5", "Vorzeichenfehler!", nullptr},
      {3, none, "5-", "Vorzeichenfehler!", nullptr},
      {3, none, "-5", nullptr, nullptr},
      {2, none, "1.2.3", "Kommafehler!", nullptr},
      {1, none, "1.5", "Feld erlaubt keine Dezimalstellen!", nullptr},
      {5, none, "1.2.3", "Kommafehler!", nullptr},
      {6, none, "5-", "Vorzeichenfehler!", nullptr},
      {6, none, "-5", nullptr, "-5.00"},
      {5, none, "1.234", "Feld erlaubt maximal 2Dezimalstellen!", nullptr},
      {4, none, "frei", nullptr, nullptr},
      {4, [](tevQLineEdit &e) { e.setAllowEmpty(false); }, "", "Das Feld darf nicht leer sein.", nullptr},
      {4, [](tevQLineEdit &e) { e.setAllowEmpty(false); e.setReadOnly(true); }, "", nullptr, nullptr},
      // A day no calendar has is said in plain words; a wrong form asks for
      // the form and says what is wrong with it.
      {7, dmy, "31.02.2024", "Den 31. Februar 2024 gibt es nicht: der Februar 2024 hat 29 Tage.", nullptr},
      {7, dmy, "31.O2.2024", "Falsches Datumsformat. Bitte geben Sie das Datum im Format Tag.Monat.Jahr (tt.mm.jjjj) an.", nullptr},
      {7, dmy, "31.O2.2024", "enthält andere Zeichen als Ziffern.)", nullptr},
      {7, dmy, "01..2024", "(Fehler: Zwischen zwei Punkten fehlt eine Zahl.)", nullptr},
      {7, dmy, "01.01.0000", "gibt es in einem Datum nicht: das Jahr hat vier Ziffern", nullptr},
      {7, [](tevQLineEdit &e) { e.setDateFormat("%m.%Y"); }, "13.2024", "gibt es nicht: die Monate zählen von 1 bis 12.", nullptr},
      {7, [](tevQLineEdit &e) { e.setDateFormat("%d.%m.%Y"); e.setDefaultYear(2024); }, "15.3", nullptr, "15.03.2024"},
      {7, none, "10:30:00 1.2.2025", nullptr, "10:30:00 01.02.2025"},
  };
  for (const ValCase &c : cases) {
    SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " text " + c.text);
    KeScriptedAnswers answers;
    tevQDialog page;
    tevQLineEdit e(&page, nullptr, c.type);
    c.setup(e);
    e.setText(tevq_l1(c.text));
    bool fail = page.validateFails();
    EXPECT_EQ(fail, c.message != nullptr);
    if (c.message) {
      ASSERT_EQ(answers.shown().size(), 1u);
      EXPECT_TRUE(answers.shown()[0].text.contains(tevq_l1(c.message)))
          << answers.shown()[0].text.toStdString();
    } else {
      EXPECT_TRUE(answers.shown().empty());
    }
    // A decimal is shown as German and keeps the record's form as its value.
    QString shown = tevq_l1(c.after ? c.after : c.text);
    const bool decimal = c.type == 2 || c.type == 3 || c.type == 5 || c.type == 6;
    if (decimal && shown.count(QLatin1Char('.')) == 1) {
      if (!c.message) EXPECT_EQ(e.valLatin1(), tevq_std(shown));
      shown.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    EXPECT_EQ(e.text(), shown);
  }
}

TEST_F(LineEditTest, EmptyAmountKeepsWhatTheClerkLeftAndOnlyTheFirstRefusalSpeaks) {
  KeScriptedAnswers answers;
  tevQDialog page;
  tevQLineEdit a(&page, nullptr, 5), b(&page, nullptr, 0);
  a.setBlankIfZero(true);
  a.setAllowEmpty(false);
  b.setMinVal(5);
  b.setFocus();
  a.setText(QStringLiteral("7.00"));
  ASSERT_TRUE(activate(&page));
  a.setFocus();
  b.setFocus();  // leaves a: its entry value 7.00 is remembered
  a.setText(QStringLiteral("0"));
  b.setText(QStringLiteral("1"));
  EXPECT_TRUE(page.validateFails());
  ASSERT_EQ(answers.shown().size(), 1u);  // b does not speak once a refused
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Das Feld darf nicht leer sein.")));
  // No value put back behind the clerk's back: the next key starts afresh.
  EXPECT_EQ(a.text(), QString());
  EXPECT_EQ(QApplication::focusWidget(), &a);
}

TEST_F(LineEditTest, LeavingAFieldFormatsOnlyWhenChanged) {
  tevQDialog page;
  tevQLineEdit a(&page, nullptr, 5), b(&page, nullptr, 4);
  ASSERT_TRUE(activate(&page));
  QSignalSpy changed(&a, qOverload<const char *, const char *>(&tevQLineEdit::leaveChanged));
  QSignalSpy unchanged(&a, &tevQLineEdit::leaveUnChanged);
  a.setFocus();
  b.setFocus();
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(unchanged.count(), 1);
  a.setFocus();
  QTest::keyClicks(&a, QStringLiteral("12"));
  b.setFocus();
  EXPECT_EQ(a.text(), QStringLiteral("12,00"));
  EXPECT_EQ(a.valLatin1(), "12.00");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_NE(a.palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 224));
  EXPECT_EQ(b.palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 224));
}

TEST_F(LineEditTest, KeyFilterPerFieldType) {
  tevQDialog page;
  tevQLineEdit amount(&page, nullptr, 5), sint(&page, nullptr, 1), text(&page, nullptr, 4),
      date(&page, nullptr, 7);
  date.setDateFormat("%d.%m.%Y");
  ASSERT_TRUE(activate(&page));
  int beeps = tevq_beepCount();

  // An amount takes every key as typed: it is read when it is left.
  QTest::keyClicks(&amount, QStringLiteral("12,5"));
  EXPECT_EQ(amount.val(), QStringLiteral("12.5"));
  QTest::keyClicks(&amount, QStringLiteral(",a"));
  EXPECT_EQ(amount.text(), QStringLiteral("12,5,a"));
  EXPECT_EQ(tevq_beepCount(), beeps);
  QTest::keyClick(&amount, Qt::Key_F5);
  EXPECT_EQ(amount.text(), QString());
  // A point stays a point ("1.250" is a thousand two hundred and fifty);
  // the decimal key of the number pad is the decimal comma.
  QTest::keyClicks(&amount, QStringLiteral("1.250"));
  EXPECT_EQ(amount.text(), QStringLiteral("1.250"));
  EXPECT_EQ(amount.valLatin1(), "1250");
  QTest::keyClick(&amount, Qt::Key_F5);
  QTest::keyClicks(&amount, QStringLiteral("3"));
  QTest::keyClick(&amount, Qt::Key_Period, Qt::KeypadModifier);
  QTest::keyClicks(&amount, QStringLiteral("5"));
  EXPECT_EQ(amount.text(), QStringLiteral("3,5"));
  QTest::keyClick(&amount, Qt::Key_F5);

  QTest::keyClicks(&sint, QStringLiteral("1-2"));
  EXPECT_EQ(sint.text(), QStringLiteral("1-2"));  // validation refuses it later

  text.setUpperCase(true);
  QTest::keyClicks(&text, QStringLiteral("ab1"));
  EXPECT_EQ(text.text(), QStringLiteral("AB1"));

  QTest::keyClicks(&date, QStringLiteral("1,2x"));
  EXPECT_EQ(date.text(), QStringLiteral("1.2"));  // x is no date character
}

// Every decimal field reads as German, not only amounts: a factor, hours, a
// rate show the decimal comma, the value keeps the record's point, and the
// stored value put back (the page opened again) and double-clicked shows
// the comma.
TEST_F(LineEditTest, EveryDecimalFieldShowsTheCommaAndStoresThePoint) {
  const struct {
    const char *kind;
    int type;
    const char *typed, *shown, *stored;
  } rows[] = {
      {"factor", tevQLineEdit::Dec, "0,875", "0,875", "0.875"},
      {"factor, comma typed", tevQLineEdit::Dec, "0,9", "0,9", "0.9"},
      {"hours", tevQLineEdit::Dec, "38,5", "38,5", "38.5"},
      {"signed rate", tevQLineEdit::SDec, "-1,25", "-1,25", "-1.25"},
      {"amount", tevQLineEdit::Amount, "950", "950,00", "950.00"},
      {"signed amount", tevQLineEdit::SAmount, "-3,5", "-3,50", "-3.50"},
      {"whole number", tevQLineEdit::Dec, "12", "12", "12"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.kind);
    KeScriptedAnswers answers;
    tevQDialog page;
    tevQLineEdit field(&page, nullptr, r.type), next(&page, nullptr, tevQLineEdit::Text);
    field.setMaxDecimals(3);
    ASSERT_TRUE(activate(&page));
    field.setFocus();
    QTest::keyClicks(&field, QString::fromLatin1(r.typed));
    next.setFocus();  // leaves the field
    EXPECT_EQ(field.text(), QString::fromLatin1(r.shown));
    EXPECT_EQ(field.valLatin1(), r.stored);
    EXPECT_FALSE(page.validateFails());
    // The stored value shown again, double-clicked as a clerk does to
    // change it.
    tevQLineEdit again(&page, nullptr, r.type);
    again.setMaxDecimals(3);
    again.show();
    again.setVal(r.stored);
    EXPECT_EQ(again.text(), QString::fromLatin1(r.shown));
    QTest::mouseDClick(&again, Qt::LeftButton, {}, again.rect().center());
    EXPECT_EQ(again.text(), QString::fromLatin1(r.shown));
    EXPECT_EQ(again.valLatin1(), r.stored);
    EXPECT_TRUE(answers.shown().empty());
  }
}

// The ink of a rendered widget: how much darker than its background its
// pixels are, summed (the background is the most frequent colour).
double ink(QWidget *w) {
  QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ++counts[img.pixel(x, y)];
  QRgb bg = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      bg = it.key();
    }
  double sum = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      sum += std::max(0, qGray(bg) - qGray(img.pixel(x, y)));
  return sum;
}

TEST_F(LineEditTest, FieldTextIsAsDarkAsLabelText) {
  struct Case {
    int design;
    QFont::Weight weight;
  } cases[] = {{0, QFont::Thin},     {25, QFont::Light},   {50, QFont::Normal},
               {63, QFont::DemiBold}, {75, QFont::Bold},    {87, QFont::Black},
               {99, QFont::Black},    {-5, QFont::Thin},    {52, QFont::Normal}};
  for (const Case &c : cases) EXPECT_EQ(tevq_fontWeight(c.design), c.weight) << c.design;
  EXPECT_EQ(app->editFont().weight(), QFont::Normal);

  // Field and label side by side, the same text in fonts of the same size.
  QWidget page;
  QLabel label(&page);
  label.setFont(app->defaultFont());
  tevQLineEdit edit(&page, nullptr, 4);
  edit.setFrame(false);
  const QString text = QStringLiteral("Müller Mustermann 12345 WWW");
  label.setText(text);
  edit.setText(text);
  label.setGeometry(0, 0, 300, 30);
  edit.setGeometry(0, 40, 300, 30);
  edit.setCursorPosition(0);
  page.resize(320, 80);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  const double field = ink(&edit), caption = ink(&label);
  ASSERT_GT(caption, 0);
  EXPECT_GT(field, 0.8 * caption) << "field " << field << ", label " << caption;
}

// Types text key by key, each character as the keyboard sends it.
void typeLatin1(QWidget *w, const QString &text) {
  for (QChar ch : text) {
    int key = ch.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

TEST_F(LineEditTest, UpperCaseFieldsTakeTheUmlautsToo) {
  tevQDialog page;
  tevQLineEdit text(&page, nullptr, 4);
  text.setUpperCase(true);
  ASSERT_TRUE(activate(&page));
  struct Case {
    QString in, out;
  } cases[] = {
      {QStringLiteral("müller"), QStringLiteral("MÜLLER")},
      {QStringLiteral("äöü éàç"), QStringLiteral("ÄÖÜ ÉÀÇ")},
      {QStringLiteral("straße 1"), QStringLiteral("STRAßE 1")},  // ß has no capital
      {QStringLiteral("ÄÖÜ"), QStringLiteral("ÄÖÜ")},
  };
  for (const Case &c : cases) {
    text.clear();
    text.setFocus();
    typeLatin1(&text, c.in);
    EXPECT_EQ(text.text(), c.out) << c.in.toStdString();
  }
}

// A field that turns letters to capitals and takes only capitals (a country
// mark) takes the small letters the clerk types or pastes, as capitals.
TEST_F(LineEditTest, ACapitalsOnlyFieldTakesSmallLettersAsCapitals) {
  tevQDialog page;
  tevQLineEdit lkz(&page, nullptr, tevQLineEdit::Text);
  lkz.setUpperCase(true);
  lkz.setValidChars("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  ASSERT_TRUE(activate(&page));
  lkz.setFocus();
  typeLatin1(&lkz, QStringLiteral("ch1"));
  EXPECT_EQ(lkz.text(), QStringLiteral("CH"));  // the digit is no letter of the set
  lkz.clear();
  QApplication::clipboard()->setText(QStringLiteral("dk"));
  QTest::keyClick(&lkz, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(lkz.text(), QStringLiteral("DK"));
}

void typeEuro(QWidget *w) {
  QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)));
  QApplication::sendEvent(w, &ev);
}

TEST_F(LineEditTest, EuroSignBecomesEURWhileThreePlacesAreFree) {
  tevQDialog page;
  tevQLineEdit e(&page, nullptr, 4);
  ASSERT_TRUE(activate(&page));
  e.setFocus();
  QTest::keyClicks(&e, QStringLiteral("5 "));
  typeEuro(&e);
  EXPECT_EQ(e.text(), QStringLiteral("5 EUR"));
  int beeps = tevq_beepCount();
  e.setMaxLength(7);
  typeEuro(&e);  // 5 of 7 used
  EXPECT_EQ(e.text(), QStringLiteral("5 EUR"));
  EXPECT_EQ(tevq_beepCount(), beeps);
}

// A password's "€" would become "EUR" unseen, and the password three letters
// the clerk never typed: it is refused there, and the field says why.
TEST_F(LineEditTest, APasswordFieldRefusesTheEuroSign) {
  tevQDialog page;
  tevQLineEdit e(&page, nullptr, 4);
  e.setEchoMode(QLineEdit::Password);
  ASSERT_TRUE(activate(&page));
  e.setFocus();
  QTest::keyClicks(&e, QStringLiteral("Lohn"));
  QToolTip::hideText();
  const int beeps = tevq_beepCount();
  typeEuro(&e);
  QTest::keyClicks(&e, QStringLiteral("2026"));
  EXPECT_EQ(e.text(), QStringLiteral("Lohn2026"));
  EXPECT_EQ(tevq_beepCount(), beeps + 1);
  EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("das Eurozeichen"))) << QToolTip::text().toStdString();
}

TEST_F(LineEditTest, PasteIsCheckedAgainstTheFieldType) {
  tevQDialog page;
  tevQLineEdit num(&page, nullptr, 0), amount(&page, nullptr, 5), text(&page, nullptr, 4);
  text.setInvalidChars("/");
  ASSERT_TRUE(activate(&page));
  QClipboard *cb = QApplication::clipboard();
  struct Case {
    tevQLineEdit *field;
    const char *clip;
    bool pasted;
    const char *after;  // what the field shows after a paste it took
    const char *says;   // the tool tip of a refused paste
  } cases[] = {
      {&num, "12a", false, nullptr, "nur Ziffern"},
      {&num, "123", true, "123", nullptr},
      // A number's characters are pasted as they stand (read when the
      // field is left); a letter refuses the paste whole.
      {&amount, "1.00", true, "1.00", nullptr},
      {&amount, "950,00", true, "950,00", nullptr},
      {&amount, " 1.250,00 ", true, "1.250,00", nullptr},
      {&amount, "95O,OO", false, nullptr, "nimmt eine Zahl auf"},
      {&amount, "neunhundertf\xfcnfzig", false, nullptr, "nimmt eine Zahl auf"},
      {&amount, "9,50,00", true, "9,50,00", nullptr},
      {&amount, "-5", true, "-5", nullptr},
      {&text, "a/b", false, nullptr, "nicht auf: /"},
      {&text, "a-b", true, "a-b", nullptr}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.clip);
    c.field->clear();
    QToolTip::hideText();
    cb->setText(tevq_l1(c.clip));
    int beeps = tevq_beepCount();
    c.field->setFocus();
    QTest::keyClick(c.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(c.field->text(), c.pasted ? tevq_l1(c.after) : QString());
    EXPECT_EQ(tevq_beepCount(), beeps + (c.pasted ? 0 : 1));
    if (c.says)
      EXPECT_TRUE(QToolTip::text().contains(tevq_l1(c.says))) << QToolTip::text().toStdString();
  }
}

TEST_F(LineEditTest, CharactersOutsideLatin1AreRefusedHoweverTheyCome) {
  // Record text is ISO-8859-1: what the field takes must survive as it was
  // typed, not turn into "?" in the record. Each way in: a key, Ctrl+V, and
  // the line edit's own insertion (the context menu's paste, a drop, an
  // input method).
  enum Way { Key, CtrlV, Insert };
  const struct {
    const char *what;
    Way way;
    QString in;
    QString kept;  // the field's text afterwards (it starts with "a")
    bool beep;
  } cases[] = {
      {"typed umlaut", Key, QStringLiteral(u"\u00fc"), QStringLiteral(u"a\u00fc"), false},
      {"typed Polish l", Key, QStringLiteral(u"\u0142"), QStringLiteral("a"), true},
      {"typed euro sign", Key, QStringLiteral(u"\u20ac"), QStringLiteral("aEUR"), false},
      {"typed emoji", Key, QStringLiteral(u"\U0001F600"), QStringLiteral("a"), true},
      {"typed typographic quote", Key, QStringLiteral(u"\u201e"), QStringLiteral("a"), true},
      {"pasted Latin-1 name", CtrlV, QStringLiteral(u"M\u00fcller"),
       QStringLiteral(u"aM\u00fcller"), false},
      {"pasted Polish town", CtrlV, QStringLiteral(u"\u0141\u00f3d\u017a"), QStringLiteral("a"),
       true},
      {"pasted dash", CtrlV, QStringLiteral(u"1\u20132"), QStringLiteral("a"), true},
      {"inserted Latin-1", Insert, QStringLiteral(u"\u00df"), QStringLiteral(u"a\u00df"), false},
      {"inserted Greek", Insert, QStringLiteral(u"\u03a9"), QStringLiteral("a"), true},
  };
  tevQDialog page;
  tevQLineEdit e(&page, nullptr, tevQLineEdit::Text);
  ASSERT_TRUE(activate(&page));
  e.setFocus();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    e.setText(QStringLiteral("a"));
    e.end(false);
    const int beeps = tevq_beepCount();
    switch (c.way) {
      case Key: {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.in);
        QApplication::sendEvent(&e, &ev);
        break;
      }
      case CtrlV:
        QApplication::clipboard()->setText(c.in);
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
        break;
      case Insert:
        e.insert(c.in);
        break;
    }
    EXPECT_EQ(e.text(), c.kept);
    EXPECT_EQ(e.valLatin1(), tevq_std(c.kept)) << "the record gets what the field shows";
    EXPECT_EQ(tevq_beepCount() - beeps, c.beep ? 1 : 0);
  }
}

TEST_F(LineEditTest, AStoredValueLongerThanTheFieldComesBackWholeUntilItIsChanged) {
  tevQDialog page;
  tevQLineEdit e(&page, nullptr, tevQLineEdit::Text);
  e.setMaxLength(10);
  e.setToolTip(QStringLiteral("Hilfe"));
  ASSERT_TRUE(activate(&page));
  const QColor normal = e.palette().color(QPalette::Disabled, QPalette::Text);
  e.setVal("Stra\xdf" "enbahnhaltestelle");  // 22 characters
  // Shown whole, as it is kept: what the field shows is what is stored.
  EXPECT_EQ(e.text(), QString::fromLatin1("Stra\xdf" "enbahnhaltestelle"));
  EXPECT_TRUE(e.keepsStoredValue());
  EXPECT_EQ(e.valLatin1(), "Stra\xdf" "enbahnhaltestelle") << "shown, not changed: as stored";
  EXPECT_TRUE(e.toolTip().contains(QString::fromLatin1("Stra\xdf" "enbahnhaltestelle")));
  EXPECT_TRUE(e.toolTip().contains(QStringLiteral("Hilfe")));
  // The user's change is the value from now on.
  e.setFocus();
  e.end(false);
  QTest::keyClick(&e, Qt::Key_Backspace);
  EXPECT_FALSE(e.keepsStoredValue());
  EXPECT_EQ(e.valLatin1(), "Stra\xdf" "enbahnhaltestell");
  EXPECT_EQ(e.toolTip(), QStringLiteral(u"Hilfe\nDas Feld nimmt h\u00f6chstens 10 Zeichen auf."));
  EXPECT_EQ(e.palette().color(QPalette::Disabled, QPalette::Text), normal);
  // Nothing more is typed into it.
  QTest::keyClick(&e, Qt::Key_X);
  EXPECT_EQ(e.valLatin1(), "Stra\xdf" "enbahnhaltestell");
  // A value that fits is the field's text as before.
  e.setVal("kurz");
  EXPECT_FALSE(e.keepsStoredValue());
  EXPECT_EQ(e.valLatin1(), "kurz");
}

TEST_F(LineEditTest, FullFieldSkipsToTheNextFieldOfTheRing) {
  tevQDialog page;
  tevQLineEdit a(&page, nullptr, 0), b(&page, nullptr, 4);
  a.setMaxLength(6, true);
  tevqKbdNavigateSeq *ring = page.newKbdNavigateSeq("r");
  ring->add(&a, 1);
  ring->add(&b, 2);
  ASSERT_TRUE(activate(&page));
  QSignalSpy full(&a, &tevQLineEdit::fieldFull);
  a.setFocus();
  QTest::keyClicks(&a, QStringLiteral("12345"));
  EXPECT_EQ(full.count(), 0);
  QTest::keyClicks(&a, QStringLiteral("6"));
  EXPECT_EQ(full.count(), 1);
  EXPECT_EQ(a.text(), QStringLiteral("123456"));
  EXPECT_EQ(QApplication::focusWidget(), &b);
  // Return moves along the ring too.
  QTest::keyClick(&b, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), &a);
}

TEST_F(LineEditTest, ReturnIsTheDialogsUnlessTheFieldTakesIt) {
  tevQDialog page;
  tevQLineEdit e(&page, nullptr, 4);
  ASSERT_TRUE(activate(&page));
  QSignalSpy pressed(&e, &QLineEdit::returnPressed);
  QSignalSpy validated(&e, &tevQLineEdit::returnPressedValidate);
  e.setFocus();
  QTest::keyClick(&e, Qt::Key_Return);
  EXPECT_EQ(pressed.count(), 0);
  e.setKeyReturnEnabled(true);
  QTest::keyClick(&e, Qt::Key_Return);
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_EQ(validated.count(), 1);
}

TEST_F(LineEditTest, DisplayOnlyFieldDropsItsAccelerator) {
  QWidget parent;
  tevQLineEdit e(&parent, nullptr, 4);
  e.move(20, 50);
  e.setLabel("&Name");
  ASSERT_NE(e.label(), nullptr);
  EXPECT_EQ(e.label()->buddy(), &e);
  EXPECT_EQ(e.label()->pos(), QPoint(20, 35));
  e.setEditable(false);
  EXPECT_EQ(e.label()->text(), QStringLiteral("Name"));
  EXPECT_TRUE(e.isReadOnly());
  EXPECT_EQ(e.focusPolicy(), Qt::NoFocus);
  e.setEditable(true);
  EXPECT_EQ(e.label()->text(), QStringLiteral("&Name"));
  delete e.label();
  EXPECT_EQ(e.label(), nullptr);
  e.hide();
  e.show();
}

}  // namespace

namespace {

TEST_F(LineEditTest, MessageDuringFocusOutHandsTheFocusBack) {
  KeScriptedAnswers answers;
  tevQDialog page;
  tevQLineEdit a(&page, nullptr, 0), b(&page, nullptr, 4);
  a.setMinVal(5);
  QObject::connect(&a, qOverload<>(&tevQLineEdit::leaveChanged), &a, [&] {
    bool fail = false;
    a.validateValue(&fail);
  });
  a.setFocus();
  ASSERT_TRUE(LineEditTest::activate(&page));
  QTest::keyClicks(&a, QStringLiteral("1"));
  b.setFocus();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("kleiner als 5")));
  EXPECT_EQ(QApplication::focusWidget(), &a);
  EXPECT_FALSE(page.isFocusOutBusy());
  EXPECT_FALSE(page.isValidateError());
}

}  // namespace
