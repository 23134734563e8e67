// The layout check of the window walk: each kind of finding on a small
// window built for it, and the same window laid out well without finding.
// Widths are taken from the font in use, so no case depends on exact pixels.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

#include <cstdio>
#include <functional>
#include <memory>

#include "ke_gui_app.h"
#include "ke_layout_check.h"

namespace {

int lcAdvance(const QWidget *w, const char *text) {
  return w->fontMetrics().horizontalAdvance(QString::fromLatin1(text));
}

QLabel *lcLabel(QWidget *p, const char *text, int x, int y, int w, int h = 22) {
  auto *l = new QLabel(QString::fromLatin1(text), p);
  l->setGeometry(x, y, w, h);
  return l;
}

struct LcCase {
  const char *name;
  const char *kind;  // the kind every finding has; null: none expected
  std::function<void(QDialog *)> build;
};

const LcCase kLcCases[] = {
    {"label wide enough", nullptr,
     [](QDialog *d) { lcLabel(d, "Versicherungsnummer:", 10, 10, lcAdvance(d, "Versicherungsnummer:") + 2); }},
    {"label narrower than its text", "text cut",
     [](QDialog *d) { lcLabel(d, "Versicherungsnummer:", 10, 10, lcAdvance(d, "Versicherungsnummer:") - 8); }},
    {"label lower than its font", "text cut",
     [](QDialog *d) { lcLabel(d, "Name:", 10, 10, 100, d->fontMetrics().height() - 5); }},
    {"mnemonic of a label with buddy takes no room", nullptr,
     [](QDialog *d) {
       QLabel *l = lcLabel(d, "&Name:", 10, 10, lcAdvance(d, "Name:") + 1);
       l->setBuddy(new QLineEdit(d));
       l->buddy()->setGeometry(10, 40, 100, 22);
     }},
    {"rich text measured in its own format", "text cut",
     [](QDialog *d) { lcLabel(d, "<b>Fett gesetzter Titel</b>", 10, 10, lcAdvance(d, "Fett gesetzter Titel")); }},
    {"wrapped label whose text runs past its bottom", "text cut",
     [](QDialog *d) {
       QLabel *l = lcLabel(d, "Ein langer Hinweis, der in dieser Breite mehrere Zeilen braucht.", 10, 10,
                           120, d->fontMetrics().height() + 2);
       l->setWordWrap(true);
     }},
    {"wrapped label with room for its lines", nullptr,
     [](QDialog *d) {
       QLabel *l = lcLabel(d, "Ein langer Hinweis, der in dieser Breite mehrere Zeilen braucht.", 10, 10,
                           120, 10 * d->fontMetrics().lineSpacing());
       l->setWordWrap(true);
     }},
    {"check box without room for indicator and text", "text cut",
     [](QDialog *d) {
       auto *c = new QCheckBox(QStringLiteral("Kinder (kein PV Zuschlag)"), d);
       c->setGeometry(10, 10, lcAdvance(d, "Kinder (kein PV Zuschlag)") + 2, 22);
     }},
    {"radio button at its size hint", nullptr,
     [](QDialog *d) {
       auto *r = new QRadioButton(QStringLiteral("numerisch nach Lohnartennummer"), d);
       r->setGeometry(10, 10, r->sizeHint().width(), 22);
     }},
    {"push button whose frame cuts its text", "text cut",
     [](QDialog *d) {
       auto *b = new QPushButton(QStringLiteral("vorhandene Schl\xfc" "ssel probieren"), d);
       b->setGeometry(10, 10, lcAdvance(d, "vorhandene Schl\xfc" "ssel probieren") - 4, 24);
     }},
    {"push button at its size hint", nullptr,
     [](QDialog *d) {
       auto *b = new QPushButton(QStringLiteral("&Aktualisieren"), d);
       b->setGeometry(10, 10, b->sizeHint().width(), b->sizeHint().height());
     }},
    {"group box narrower than its title", "text cut",
     [](QDialog *d) {
       auto *g = new QGroupBox(QStringLiteral("Steuerberechnung"), d);
       g->setGeometry(10, 10, lcAdvance(d, "Steuerberechnung") - 8, 80);
     }},
    {"siblings that overlap", "overlap",
     [](QDialog *d) {
       lcLabel(d, "Stunden:", 10, 10, 80);
       lcLabel(d, "Betrag:", 80, 10, 80);
     }},
    {"siblings that touch by a pixel", nullptr,
     [](QDialog *d) {
       lcLabel(d, "Stunden:", 10, 10, 80);
       lcLabel(d, "Betrag:", 89, 10, 80);
     }},
    {"widgets placed on a frame behind them", nullptr,
     [](QDialog *d) {
       auto *f = new QFrame(d);
       f->setFrameShape(QFrame::StyledPanel);
       f->setGeometry(5, 5, 300, 200);
       lcLabel(d, "Name:", 10, 10, 100)->raise();
     }},
    {"a line through a label", "overlap",
     [](QDialog *d) {
       lcLabel(d, " SV-Berechnung", 10, 10, 150);
       auto *line = new QFrame(d);
       line->setFrameShape(QFrame::HLine);
       line->setGeometry(5, 18, 300, 4);
     }},
    {"a frame's caption that covers its line", nullptr,
     [](QDialog *d) {
       auto *line = new QFrame(d);
       line->setFrameShape(QFrame::HLine);
       line->setGeometry(5, 18, 300, 4);
       QLabel *caption = lcLabel(d, " SV-Berechnung", 10, 12, 150, 15);
       caption->setAutoFillBackground(true);
     }},
    {"a caption that leaves the line showing through", "overlap",
     [](QDialog *d) {
       auto *line = new QFrame(d);
       line->setFrameShape(QFrame::HLine);
       line->setGeometry(5, 18, 300, 4);
       lcLabel(d, " SV-Berechnung", 10, 12, 150, 15);
     }},
    {"a sibling over a group box's title", "overlap",
     [](QDialog *d) {
       new QGroupBox(QStringLiteral("Auszahlung"), d);
       d->findChild<QGroupBox *>()->setGeometry(5, 5, 300, 150);
       lcLabel(d, "Allgemeines", 10, 5, 100)->raise();
     }},
    {"a sibling inside a group box below its title", nullptr,
     [](QDialog *d) {
       new QGroupBox(QStringLiteral("Auszahlung"), d);
       d->findChild<QGroupBox *>()->setGeometry(5, 5, 300, 150);
       lcLabel(d, "IBAN:", 15, 60, 100)->raise();
     }},
    {"a child that reaches past its parent", "outside",
     [](QDialog *d) { lcLabel(d, "archiviert", d->width() - 30, 10, 60); }},
    {"Qt's composite widgets keep their insides", nullptr,
     [](QDialog *d) {
       auto *c = new QComboBox(d);
       c->addItem(QStringLiteral("1 allgemeiner Beitrag"));
       c->setGeometry(10, 10, 60, 22);
       (new QSpinBox(d))->setGeometry(10, 40, 40, 22);
       (new QTextEdit(d))->setGeometry(10, 70, 100, 60);
     }},
    {"a hidden widget is not looked at", nullptr,
     [](QDialog *d) { lcLabel(d, "Versicherungsnummer:", 10, 10, 20)->hide(); }},
    {"two buttons of one text in one row", "doubled",
     [](QDialog *d) {
       (new QPushButton(QStringLiteral("&Weiter"), d))->setGeometry(100, 200, 80, 24);
       (new QPushButton(QStringLiteral("Weiter"), d))->setGeometry(190, 200, 80, 24);
     }},
    {"buttons of one text for two fields", nullptr,
     [](QDialog *d) {
       (new QPushButton(QStringLiteral("..."), d))->setGeometry(300, 10, 24, 22);
       (new QPushButton(QStringLiteral("..."), d))->setGeometry(300, 40, 24, 22);
     }},
    {"a window larger than the screen", "too large",
     [](QDialog *d) { d->resize(ke_layout_max_window.width() + 100, 600); }},
    {"a window as large as the screen", nullptr,
     [](QDialog *d) { d->resize(ke_layout_max_window); }},
};

// Runs every case; prints what went wrong and ends the process with the
// number of failed cases.
[[noreturn]] void lcRunCases() {
  ke_gui_app();
  int failed = 0;
  for (const LcCase &c : kLcCases) {
    auto d = std::make_unique<QDialog>();
    d->setWindowTitle(QStringLiteral("Test"));
    d->resize(400, 300);
    c.build(d.get());
    d->show();
    QApplication::processEvents();
    const QStringList found = ke_layout_check(d.get());
    bool ok = c.kind ? !found.isEmpty() : found.isEmpty();
    const QString kind = QStringLiteral(": ") + QString::fromLatin1(c.kind ? c.kind : "");
    for (const QString &f : found)
      ok = ok && c.kind && f.startsWith(QStringLiteral("'Test' [QDialog]")) && f.contains(kind);
    if (!ok) {
      ++failed;
      fprintf(stderr, "case '%s': expected %s, found:\n%s\n", c.name, c.kind ? c.kind : "nothing",
              found.join(QLatin1Char('\n')).toUtf8().constData());
    }
  }
  fflush(stderr);
  _exit(failed);
}

// In a child process: a window shown starts threads of the platform, and the
// tests after this one fork the main program.
TEST(LayoutCheck, FindsEachKindAndNothingOnAWellLaidOutWindow) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(lcRunCases(), ::testing::ExitedWithCode(0), "");
}

TEST(LayoutCheck, ShownTextDropsTheMnemonicMarks) {
  EXPECT_EQ(ke_layout_shown_text(QStringLiteral("&Weiter")), QStringLiteral("Weiter"));
  EXPECT_EQ(ke_layout_shown_text(QStringLiteral("Lohn && Gehalt")), QStringLiteral("Lohn & Gehalt"));
  EXPECT_EQ(ke_layout_shown_text(QStringLiteral("B&eenden&")), QStringLiteral("Beenden"));
}

}  // namespace
