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
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <memory>

#include "ke_gui_app.h"
#include "ke_layout_check.h"
#include "tevQComboBox.h"
#include "tevQLineEdit.h"
#include "tevqReadOnlyInput.h"

namespace {

// Width in pixels of the bare text in w's font, without margin, indent or frame. Cases add or
// subtract a few pixels from it, so they stay on the intended side of the limit with another font.
// An "&" in the text would be measured as a letter.
int lcAdvance(const QWidget *w, const char *text) {
  return w->fontMetrics().horizontalAdvance(QString::fromLatin1(text));
}

// Places the label by hand, without a layout, so the geometry a case asks for is what gets
// checked. The parent owns the label and shows it along with itself.
QLabel *lcLabel(QWidget *p, const char *text, int x, int y, int w, int h = 22) {
  auto *l = new QLabel(QString::fromLatin1(text), p);
  l->setGeometry(x, y, w, h);
  return l;
}

QLineEdit *lcField(QWidget *p, const char *text, int w) {
  auto *e = new QLineEdit(QString::fromLatin1(text), p);
  e->setGeometry(10, 10, w, 22);
  // A new line edit has its cursor behind the text and scrolls to keep it in view; at position 0 a
  // narrow field shows the start of its value and cuts the end.
  e->setCursorPosition(0);
  return e;
}

// A list of two columns whose second cell is long.
QTreeWidget *lcList(QWidget *p) {
  auto *t = new QTreeWidget(p);
  t->setGeometry(10, 10, 380, 200);
  t->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Betrag")});
  // A stretched last section would take up the rest of the list and override the width that cases
  // set for column 1.
  t->header()->setStretchLastSection(false);
  new QTreeWidgetItem(t, {QStringLiteral("Lohn"), QStringLiteral("Monatsbez\u00fcge Gehalt 3.500,00")});
  return t;
}

// A text box whose viewport lies over the right line of its frame, as a
// style's line drawn a device pixel inside the box ends under it.
class LcOpenBox : public QTextEdit {
 public:
  // The margin of -1 on the right widens the viewport by one pixel, so the text area paints over
  // the frame's right line while the other three sides stay visible.
  explicit LcOpenBox(QWidget *p) : QTextEdit(p) { setViewportMargins(0, 0, -1, 0); }
};

// A choice of font sizes whose first entry stands for the size in force
// where none is chosen, shown as first.
tevQComboBox *lcSizes(QWidget *p, const char *first) {
  auto *c = new tevQComboBox(false, p);
  for (const char *e : {first, "9", "10"}) c->insertItem(e);
  // This mark is what sets the box apart from a plain one: a blank current entry counts as an
  // empty value here, while the plain box with a chosen blank entry passes.
  c->setShowsValueInForce(true);
  c->setGeometry(10, 10, 150, 22);
  return c;
}

QPixmap lcPicture() {
  QPixmap pm(18, 18);
  pm.fill(Qt::darkBlue);
  return pm;
}

// A button that draws a picture at its left edge over the face Qt draws
// with the text centred.
class LcPictureButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent *e) override {
    // The base class paints first, so the picture lands on top of the finished text. In the
    // reverse order the button's face would cover the picture.
    QPushButton::paintEvent(e);
    QPainter p(this);
    p.drawPixmap(4, (height() - 18) / 2, lcPicture());
  }
};

// One layout to judge. build receives a hidden, empty dialog of 400 x 300 and fills it; it may
// also change the dialog's size, position or window flags, since the dialog is shown afterwards.
struct LcCase {
  const char *name;
  const char *kind;  // the kind every finding has; null: none expected
  std::function<void(QDialog *)> build;
};

// Many cases come as a faulty layout and a sound twin that differs in one measure or property. As
// a finding of another kind fails a case too, whatever else is on the window has to be laid out
// well.
const LcCase kLcCases[] = {
    {"label wide enough", nullptr,
     [](QDialog *d) { lcLabel(d, "Versicherungsnummer:", 10, 10, lcAdvance(d, "Versicherungsnummer:") + 2); }},
    {"label narrower than its text", "text cut",
     [](QDialog *d) { lcLabel(d, "Versicherungsnummer:", 10, 10, lcAdvance(d, "Versicherungsnummer:") - 8); }},
    {"label lower than its font", "text cut",
     [](QDialog *d) { lcLabel(d, "Name:", 10, 10, 100, d->fontMetrics().height() - 5); }},
    {"mnemonic of a label with buddy takes no room", nullptr,
     [](QDialog *d) {
       // The width is measured without the "&": with a buddy set the mark becomes an underline and
       // takes no room, so one spare pixel is enough. Without a buddy QLabel would show the "&"
       // itself.
       QLabel *l = lcLabel(d, "&Name:", 10, 10, lcAdvance(d, "Name:") + 1);
       l->setBuddy(new QLineEdit(d));
       l->buddy()->setGeometry(10, 40, 100, 22);
     }},
    {"rich text measured in its own format", "text cut",
     [](QDialog *d) { lcLabel(d, "<b>Fett gesetzter Titel</b>", 10, 10, lcAdvance(d, "Fett gesetzter Titel")); }},
    {"wrapped label whose text runs past its bottom", "text cut",
     [](QDialog *d) {
       // At 120 pixels the sentence wraps into several lines, but the height holds one line plus
       // two pixels. The next case keeps text and width and gives ten line spacings.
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
       // The width covers the text plus two pixels, which leaves nothing for the indicator drawn
       // in front of it.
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
       // The first label covers x 10 to 89 and the second starts at 80, so they share ten pixel
       // columns.
       lcLabel(d, "Stunden:", 10, 10, 80);
       lcLabel(d, "Betrag:", 80, 10, 80);
     }},
    {"siblings that touch by a pixel", nullptr,
     [](QDialog *d) {
       lcLabel(d, "Stunden:", 10, 10, 80);
       // The first label ends at x 89 (10 + 80 - 1), so the two share exactly one column, which
       // the check tolerates.
       lcLabel(d, "Betrag:", 89, 10, 80);
     }},
    {"widgets placed on a frame behind them", nullptr,
     [](QDialog *d) {
       auto *f = new QFrame(d);
       f->setFrameShape(QFrame::StyledPanel);
       f->setGeometry(5, 5, 300, 200);
       // The label lies wholly inside the frame and above it in stacking order, so the frame
       // counts as its background and not as an overlapping sibling.
       lcLabel(d, "Name:", 10, 10, 100)->raise();
     }},
    {"a line through a label", "overlap",
     [](QDialog *d) {
       lcLabel(d, " SV-Berechnung", 10, 10, 150);
       auto *line = new QFrame(d);
       line->setFrameShape(QFrame::HLine);
       // The line takes y 18 to 21 and the label y 10 to 31, so it runs through the middle of the
       // text. Being created later, it is also drawn on top.
       line->setGeometry(5, 18, 300, 4);
     }},
    {"a frame's caption that covers its line", nullptr,
     [](QDialog *d) {
       auto *line = new QFrame(d);
       line->setFrameShape(QFrame::HLine);
       line->setGeometry(5, 18, 300, 4);
       QLabel *caption = lcLabel(d, " SV-Berechnung", 10, 12, 150, 15);
       // The filled background hides the line (y 18 to 21) behind the caption (y 12 to 26). The
       // next case has the same geometry without this call and is reported, because the line shows
       // through the text.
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
       // At y 5 the label starts level with the top of the box, where the title stands. In the
       // next case it sits at y 60, below the title, and passes.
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
       // These widgets are built from inner children such as line edits, viewports and scroll
       // bars, whose placement is Qt's business and must not give findings.
       auto *c = new QComboBox(d);
       c->addItem(QStringLiteral("1 allgemeiner Beitrag"));
       c->setGeometry(10, 10, c->sizeHint().width(), 22);
       (new QSpinBox(d))->setGeometry(10, 40, 40, 22);
       (new QTextEdit(d))->setGeometry(10, 70, 100, 60);
     }},
    {"a field narrower than its value", "text cut (value)",
     [](QDialog *d) { lcField(d, "12 150680 M 016", lcAdvance(d, "12 150680 M 016") - 6); }},
    {"a field with room for its value", nullptr,
     [](QDialog *d) { lcField(d, "12 150680 M 016", lcAdvance(d, "12 150680 M 016") + 16); }},
    {"a field lower than its font", "text cut (value)",
     [](QDialog *d) { lcField(d, "Muster", 100)->resize(100, d->fontMetrics().height() - 4); }},
    {"a field of ours that marks its value as cut", nullptr,
     [](QDialog *d) {
       auto *e = new tevQLineEdit(d, nullptr, tevQLineEdit::Text);
       e->setMaxLength(5);
       e->setVal("Musterstadt an der Weser");
       // The field is as wide as "Muste", the five letters that setMaxLength(5) lets it show of
       // the longer value. keepsStoredValue() confirms that the field knows its display is
       // shortened, and then the cut is no finding.
       e->setGeometry(10, 10, lcAdvance(d, "Muste"), 22);
       EXPECT_TRUE(e->keepsStoredValue());
     }},
    {"a combo box narrower than its entry", "text cut (value)",
     [](QDialog *d) {
       auto *c = new QComboBox(d);
       c->addItem(QStringLiteral("101 svpfl. Besch\u00e4ftigte ohne bes. Merkmale"));
       c->setGeometry(10, 10, 150, 22);
     }},
    {"an editable combo box narrower than its text", "text cut (value)",
     [](QDialog *d) {
       auto *c = new QComboBox(d);
       c->setEditable(true);
       c->addItem(QStringLiteral("1 Arbeitslosenversicherung"));
       // The full text width is given to the whole box, so the frame and the drop-down arrow take
       // their room from the text.
       c->setGeometry(10, 10, lcAdvance(d, "1 Arbeitslosenversicherung"), 22);
     }},
    {"a spin box narrower than its value", "text cut (value)",
     [](QDialog *d) {
       auto *s = new QSpinBox(d);
       // The range has to come before the value: a new spin box ends at 99 and would clamp
       // 350000000 to that.
       s->setRange(0, 999999999);
       s->setValue(350000000);
       s->setGeometry(10, 10, lcAdvance(d, "350000000"), 22);
     }},
    {"a list column narrower than its title", "text cut (header)",
     [](QDialog *d) {
       QTreeWidget *t = lcList(d);
       // Ten pixels are missing for the title, yet the short cell "Lohn" still fits, and column 1
       // is sized to its contents. That leaves the header as the one thing to report.
       t->setColumnWidth(0, lcAdvance(d, "Bezeichnung") - 10);
       t->resizeColumnToContents(1);
     }},
    {"a list column narrower than a cell", "text cut (cell)",
     [](QDialog *d) {
       QTreeWidget *t = lcList(d);
       t->resizeColumnToContents(0);
       // The size hint of the section is what the title "Betrag" needs, so the header is whole and
       // the cut falls on the longer cell below it.
       t->setColumnWidth(1, t->header()->sectionSizeHint(1));
     }},
    {"a list whose columns are sized to contents and title", nullptr,
     [](QDialog *d) {
       QTreeWidget *t = lcList(d);
       t->resizeColumnToContents(0);
       t->resizeColumnToContents(1);
     }},
    {"a cell beyond the list's edge without a bar to scroll", "text cut (cell)",
     [](QDialog *d) {
       QTreeWidget *t = lcList(d);
       t->resize(160, 200);
       // Both columns have their full width but the list has 160 pixels, and without a scroll bar
       // the user has no bar to reach the rest. The cell is therefore reported although its column
       // is wide enough.
       t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
       t->resizeColumnToContents(0);
       t->resizeColumnToContents(1);
     }},
    {"a table column narrower than a cell", "text cut (cell)",
     [](QDialog *d) {
       auto *t = new QTableWidget(2, 2, d);
       t->setGeometry(10, 10, 380, 200);
       t->setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Betrag")});
       t->setItem(0, 1, new QTableWidgetItem(QStringLiteral("3.500,00")));
       // Two pixels beyond the bare text are less than the margins a cell keeps around it, so the
       // amount is shortened.
       t->setColumnWidth(1, lcAdvance(d, "3.500,00") + 2);
     }},
    {"a button that paints its picture over its text", "overlap",
     [](QDialog *d) {
       auto *b = new LcPictureButton(QStringLiteral("Kontrolle"), d);
       // The text is centred with 16 pixels to spare and so starts about 8 pixels in, while the
       // picture covers x 4 to 21 and hides the first letters. The next case gives the same
       // picture as an icon, which Qt places beside the text.
       b->setGeometry(10, 10, lcAdvance(d, "Kontrolle") + 16, 26);
     }},
    {"a button with its picture beside its text", nullptr,
     [](QDialog *d) {
       auto *b = new QPushButton(QStringLiteral("Kontrolle"), d);
       b->setIcon(QIcon(lcPicture()));
       b->setIconSize(QSize(18, 18));
       b->setGeometry(10, 10, b->sizeHint().width(), b->sizeHint().height());
     }},
    {"a form that scrolls sideways", "outside",
     [](QDialog *d) {
       auto *sa = new QScrollArea(d);
       sa->setGeometry(10, 10, 200, 150);
       auto *form = new QWidget;
       // The form cannot shrink below 400 pixels, so inside a scroll area of 200 it needs a
       // horizontal bar.
       form->setMinimumSize(400, 100);
       sa->setWidget(form);
     }},
    {"a tab bar that scrolls its tabs", "text cut (tabs)",
     [](QDialog *d) {
       auto *t = new QTabWidget(d);
       t->setGeometry(10, 10, 200, 150);
       for (const char *title : {"Firma", "Steuer", "Bank", "Abrechnung", "Krankenkassen"})
         t->addTab(new QWidget, QString::fromLatin1(title));
     }},
    {"a tab bar with room for its tabs", nullptr,
     [](QDialog *d) {
       auto *t = new QTabWidget(d);
       for (const char *title : {"Firma", "Steuer"}) t->addTab(new QWidget, QString::fromLatin1(title));
       // The size hint depends on the tabs, so the width can be set only after they have been
       // added.
       t->setGeometry(10, 10, t->tabBar()->sizeHint().width() + 10, 150);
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
    {"a list cut at its right edge in a window that could be wider", "text cut (edge)",
     [](QDialog *d) {
       QTreeWidget *t = lcList(d);
       // The list has its scroll bar but lies in a dialog of 400 pixels with free room beside it,
       // so scrolling is avoidable and gets reported. In the next case a column is wider than the
       // largest window, no width would help, and scrolling is accepted.
       t->resize(200, 200);
       t->resizeColumnToContents(0);
       t->resizeColumnToContents(1);
     }},
    {"a list wider than the largest window scrolls sideways", nullptr,
     [](QDialog *d) {
       QTreeWidget *t = lcList(d);
       t->resize(200, 200);
       t->resizeColumnToContents(0);
       t->setColumnWidth(1, ke_layout_max_window.width() + 100);
     }},
    {"a table squeezed to one row", "squeezed",
     [](QDialog *d) {
       auto *t = new QTableWidget(3, 1, d);
       // The height is the header, one row and six pixels, while the table has three rows.
       t->setGeometry(10, 10, 200, t->horizontalHeader()->sizeHint().height() +
                                       t->verticalHeader()->defaultSectionSize() + 6);
     }},
    {"a row of totals that shows its one row", nullptr,
     [](QDialog *d) {
       auto *t = new QTableWidget(1, 2, d);
       t->horizontalHeader()->hide();
       t->verticalHeader()->hide();
       t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
       t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
       // With headers and bars hidden, one row plus four pixels shows the whole content. A small
       // height alone is therefore no finding; rows have to be missing.
       t->setGeometry(10, 10, 250, t->verticalHeader()->defaultSectionSize() + 4);
       lcField(d, "3.500,00", 100)->move(10, 10 + t->height() + 4);
     }},
    {"a table that scrolls its rows above free room", "squeezed",
     [](QDialog *d) {
       auto *t = new QTableWidget(12, 1, d);
       // About four of twelve rows fit, and the dialog below the table is empty, so the table
       // could have been taller.
       t->setGeometry(10, 10, 200, 4 * t->verticalHeader()->defaultSectionSize() + 40);
     }},
    {"a table that scrolls its rows with a field right below it", nullptr,
     [](QDialog *d) {
       auto *t = new QTableWidget(12, 1, d);
       // The table is 240 high and ends at y 250; the field below it starts at 265. With 15 pixels
       // between them the table has no room to grow, so its scrolling is accepted.
       t->setGeometry(10, 10, 200, 280 - 10 - 30);
       lcField(d, "3.500,00", 100)->move(10, 265);
     }},
    {"a field that shows its value disabled", "disabled value",
     [](QDialog *d) { lcField(d, "Mustermann", 120)->setEnabled(false); }},
    {"a read-only field", nullptr,
     [](QDialog *d) { lcField(d, "Mustermann", 120)->setReadOnly(true); }},
    {"a setting that does not apply", nullptr,
     [](QDialog *d) { tevqReadOnlyInput::setNotApplicable(lcField(d, "1 Minute", 120), true); }},
    {"a selection in a frame marked as not applying", nullptr,
     [](QDialog *d) {
       auto *f = new QFrame(d);
       f->setGeometry(5, 5, 300, 100);
       auto *c = new QComboBox(f);
       c->addItems({QStringLiteral("1 Minute"), QStringLiteral("2 Minuten")});
       c->setGeometry(10, 10, 120, 22);
       // The mark is set on the frame and has to hold for the selection inside it as well, which
       // is not marked itself.
       tevqReadOnlyInput::setNotApplicable(f, true);
     }},
    {"a setting enabled again, then disabled without the mark", "disabled value",
     [](QDialog *d) {
       QLineEdit *e = lcField(d, "1 Minute", 120);
       tevqReadOnlyInput::setNotApplicable(e, true);
       // Enabling the field ends the mark set before it. The plain disabling that follows is then
       // judged like that of an unmarked field, so an old mark cannot hide a value disabled later.
       e->setEnabled(true);
       e->setEnabled(false);
     }},
    {"fields of a group box switched off", nullptr,
     [](QDialog *d) {
       auto *g = new QGroupBox(QStringLiteral("Proxy"), d);
       g->setCheckable(true);
       g->setGeometry(5, 5, 300, 100);
       lcField(g, "proxy.example", 150)->move(10, 40);
       // Unchecking a checkable group box makes Qt disable its children. The switch in the title
       // shows why the field is off, so its disabled value is accepted without a mark.
       g->setChecked(false);
     }},
    {"a selection that shows none of its entries", "empty value",
     [](QDialog *d) {
       auto *c = new QComboBox(d);
       c->addItems({QStringLiteral("30 s"), QStringLiteral("60 s")});
       // Adding entries to an empty box selects the first one, so the selection has to be cleared
       // after addItems.
       c->setCurrentIndex(-1);
       c->setGeometry(10, 10, 80, 22);
     }},
    {"a selection whose blank entry is chosen", nullptr,
     [](QDialog *d) {
       auto *c = new QComboBox(d);
       // Entry 0, the blank one, becomes current when the entries are added. An empty display
       // passes here because it is a chosen entry, unlike the index -1 of the case before.
       c->addItems({QString(), QStringLiteral("von"), QStringLiteral("zu")});
       c->setGeometry(10, 10, 80, 22);
     }},
    {"a selection whose blank entry stands for the value in force", "empty value",
     [](QDialog *d) { lcSizes(d, ""); }},
    {"a selection whose entry names the value in force", nullptr,
     [](QDialog *d) { lcSizes(d, "Standard (8)"); }},
    {"a selection without entries", nullptr,
     [](QDialog *d) { (new QComboBox(d))->setGeometry(10, 10, 80, 22); }},
    {"two labels whose texts run together", "touching",
     [](QDialog *d) {
       lcLabel(d, "Größe:", 10, 10, lcAdvance(d, "Größ" "e:"));
       // The second label starts at the pixel where the first one's text ends, so there is no
       // overlap, but the two texts read as one.
       lcLabel(d, "Art:", 10 + lcAdvance(d, "Größ" "e:"), 10, 60);
     }},
    {"a label that touches its field", "touching",
     [](QDialog *d) {
       QLabel *l = lcLabel(d, "Name:", 10, 10, 80);
       // The label ends at x 90, where the field starts, and right alignment pushes its text to
       // that edge. The next case starts the field at 96 and has a gap.
       l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
       lcField(d, "Muster", 100)->move(90, 10);
     }},
    {"a label with a gap before its field", nullptr,
     [](QDialog *d) {
       lcLabel(d, "Name:", 10, 10, 80);
       lcField(d, "Muster", 100)->move(96, 10);
     }},
    {"a text drawn with a ligature", "ligature",
     [](QDialog *d) {
       QLabel *l = lcLabel(d, "Pers.Nr.", 10, 10, 150);
       QFont f(QString::fromLatin1(ke_test_family_name(KeTestFamily::NimbusSans)));
       // PreferDefault leaves shaping on, so the font may join letters into one glyph. The twin
       // case sets PreferNoShaping with the same font and text. Both need the family that
       // lcRunCases loads beforehand.
       f.setStyleStrategy(QFont::PreferDefault);
       l->setFont(f);
     }},
    {"a text without shaping keeps its letters", nullptr,
     [](QDialog *d) {
       QLabel *l = lcLabel(d, "Pers.Nr.", 10, 10, 150);
       QFont f(QString::fromLatin1(ke_test_family_name(KeTestFamily::NimbusSans)));
       f.setStyleStrategy(QFont::PreferNoShaping);
       l->setFont(f);
     }},
    // The application fits its windows onto the screen (tevqScreenFit.h);
    // a splash screen it leaves as it is, so the check sees one that is not.
    {"a window larger than the screen", "too large",
     [](QDialog *d) {
       d->setWindowFlags(Qt::SplashScreen);
       d->resize(ke_layout_max_window.width() + 100, 600);
     }},
    {"a window partly off the screen", "outside",
     [](QDialog *d) {
       d->setWindowFlags(Qt::SplashScreen);
       d->move(-40, 300);
     }},
    {"a window as large as the screen", nullptr,
     [](QDialog *d) { d->resize(ke_layout_max_window); }},
    {"a window whose design is larger than the screen opens at its size and scrolls", nullptr,
     [](QDialog *d) {
       // No finding is expected although the design exceeds the screen. That the window really
       // opens no wider than the screen is tested by the separate width check in lcRunCases.
       d->setFixedSize(ke_layout_max_window.width() + 200, ke_layout_max_window.height() + 100);
       lcField(d, "Muster", 100)->move(ke_layout_max_window.width() + 50, 10);
     }},
    {"a list that runs past the page of a stack", "outside",
     [](QDialog *d) {
       auto *stack = new QStackedWidget(d);
       stack->setGeometry(10, 10, 200, 100);
       auto *page = new QWidget;
       page->setMinimumSize(300, 200);
       auto *list = new QListWidget(page);
       // The list fits its page of 300 x 200, but the stack shows 200 x 100 of it. The cut is
       // visible only when the list is compared with the stack and not just with its direct
       // parent.
       list->setGeometry(0, 0, 280, 180);
       stack->addWidget(page);
     }},
    {"a text box whose frame has no right line", "frame cut",
     [](QDialog *d) { (new LcOpenBox(d))->setGeometry(10, 10, 200, 100); }},
    {"frames drawn whole", nullptr,
     [](QDialog *d) {
       auto *list = new QListWidget(d);
       list->addItem(QStringLiteral("Lohn"));
       list->setGeometry(10, 10, 180, 80);
       (new QTextEdit(d))->setGeometry(200, 10, 180, 80);
       lcField(d, "Muster", 100)->move(10, 100);
       auto *panel = new QLabel(QStringLiteral("Soll die Auswertung laufen?"), d);
       panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
       panel->setGeometry(10, 130, 250, 40);
       auto *box = new QFrame(d);
       box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
       box->setGeometry(10, 180, 250, 60);
     }},
    {"a list within the page of a stack", nullptr,
     [](QDialog *d) {
       auto *stack = new QStackedWidget(d);
       stack->setGeometry(10, 10, 300, 200);
       auto *page = new QWidget;
       auto *list = new QListWidget(page);
       list->setGeometry(0, 0, 280, 180);
       stack->addWidget(page);
     }},
};

// Runs every case; prints what went wrong and ends the process with the
// number of failed cases.
[[noreturn]] void lcRunCases() {
  // Nimbus Sans loaded by file for the ligature's cases, the test font kept.
  ke_gui_use_test_fonts(ke_gui_app(), kTestFontPointSize, KeTestFamily::NimbusSans);
  // This call has to come last, as it makes the usual test font the one in force again for all
  // cases that set no font of their own.
  ke_gui_use_test_fonts(ke_gui_app());
  int failed = 0;
  for (const LcCase &c : kLcCases) {
    auto d = std::make_unique<QDialog>();
    d->setWindowTitle(QStringLiteral("Test"));
    d->resize(400, 300);
    c.build(d.get());
    // Building comes before showing, so that window flags and sizes are in place, and the events
    // are processed before the check, so that it sees the final geometry.
    d->show();
    QApplication::processEvents();
    const QStringList found = ke_layout_check(d.get());
    // A window that opens too wide fails a case expecting no findings even if the check itself
    // reports nothing.
    if (c.kind == nullptr && d->width() > ke_layout_max_window.width()) {
      ++failed;
      fprintf(stderr, "case '%s': the window opens at %dx%d\n", c.name, d->width(), d->height());
    }
    // A case with a kind needs at least one finding, one without needs none. The loop then demands
    // that every finding names this dialog, by the title set above, and contains the kind, as in
    // ": overlap". The kind "text cut" also accepts a longer form such as "text cut (value)".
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
  // _exit() runs no exit handlers or static destructors and does not flush stdio, so the messages
  // are flushed by hand first.
  fflush(stderr);
  _exit(failed);
}

// In a child process: a window shown starts threads of the platform, and the
// tests after this one fork the main program.
TEST(LayoutCheck, FindsEachKindAndNothingOnAWellLaidOutWindow) {
  // In the "fast" style the child is forked and runs the cases at once, without starting the test
  // program anew. GoogleTest restores its flags after a test, so the setting ends with this one.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The empty pattern accepts any stderr output; the verdict lies in the exit code, which is 0
  // when no case failed.
  EXPECT_EXIT(lcRunCases(), ::testing::ExitedWithCode(0), "");
}

TEST(LayoutCheck, ShownTextDropsTheMnemonicMarks) {
  EXPECT_EQ(ke_layout_shown_text(QStringLiteral("&Weiter")), QStringLiteral("Weiter"));
  // A doubled "&" stands for a literal one and must survive as a single character, while a lone
  // mark is dropped, even at the very end of the text as in "B&eenden&".
  EXPECT_EQ(ke_layout_shown_text(QStringLiteral("Lohn && Gehalt")), QStringLiteral("Lohn & Gehalt"));
  EXPECT_EQ(ke_layout_shown_text(QStringLiteral("B&eenden&")), QStringLiteral("Beenden"));
}

}  // namespace
