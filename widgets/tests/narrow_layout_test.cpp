// Pages narrower than their design: fields placed at fixed positions give
// way down to the room of their values, a second column goes below the
// first, a row of several fields goes on in the next line, and a page taller
// than its window scrolls up and down in its tab, never sideways.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <vector>

#include "gui_fixture.h"
#include "tevQDialog.h"
#include "tevqDesignLayout.h"
#include "tevqPageScroll.h"
#include "tevqWrapRow.h"

namespace {

class NarrowLayoutTest : public GuiTest {};

int narrowAdvance(const QWidget *w, const QString &text) {
  return QFontMetrics(w->font()).horizontalAdvance(text);
}

QRect narrowIn(const QWidget *w, const QWidget *page) { return {w->mapTo(page, QPoint()), w->size()}; }

// A page as the code draws it for a small font: captions at the left, their
// fields in one column, and from x 330 on a second column of the same kind;
// below both a check box across the page.
struct TwoColumns {
  tevQDialog page;
  std::vector<QLabel *> captions;
  std::vector<QLineEdit *> fields;
  QCheckBox *below;

  TwoColumns() {
    page.setGeometry(0, 0, 640, 140);
    const char *texts[] = {"Name:", "Ort:", "Krankenkasse:", "Beitrag:"};
    for (int i = 0; i < 4; ++i) {
      const int x = i < 2 ? 10 : 330, y = 10 + (i % 2) * 30;
      auto *c = new QLabel(QString::fromLatin1(texts[i]), &page);
      c->setGeometry(x, y, 100, 22);
      auto *f = new QLineEdit(QStringLiteral("Wert %1").arg(i), &page);
      f->setGeometry(x + 110, y, 190, 22);
      captions.push_back(c);
      fields.push_back(f);
    }
    below = new QCheckBox(QStringLiteral("keine Sofortmeldung"), &page);
    below->setGeometry(10, 100, 620, 22);
  }
  tevqDesignLayout *layout() const { return qobject_cast<tevqDesignLayout *>(page.layout()); }
  void showAt(int width) {
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_NE(layout(), nullptr);
    page.resize(width, layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : page.height());
    QApplication::processEvents();
  }
  // Every caption and value whole, nothing over anything else, all within
  // the page's width.
  void expectReadable() const {
    std::vector<QWidget *> all(captions.begin(), captions.end());
    all.insert(all.end(), fields.begin(), fields.end());
    all.push_back(below);
    for (QWidget *w : all) {
      EXPECT_LE(w->geometry().right(), page.width() - 1) << w->metaObject()->className();
      for (QWidget *o : all)
        if (o != w) EXPECT_FALSE(w->geometry().intersects(o->geometry()));
    }
    for (QLabel *c : captions) EXPECT_GE(c->width(), narrowAdvance(c, c->text()));
    for (QLineEdit *f : fields) EXPECT_GT(f->width(), narrowAdvance(f, f->text()));
  }
};

// Between its design and the least width its children let it have, the page
// takes the width there is: the columns close up, the fields give way down to
// their values, every text stays whole.
TEST_F(NarrowLayoutTest, FieldsGiveWayDownToTheirValues) {
  TwoColumns t;
  t.showAt(640);
  const int design = t.fields[0]->width();
  const int least = t.layout()->minimumSize().width();
  EXPECT_LT(least, 640);
  for (int width : {640, (640 + least) / 2, least}) {
    SCOPED_TRACE(width);
    t.showAt(width);
    t.expectReadable();
    // Side by side still: the second column right of the first.
    EXPECT_GT(t.captions[2]->x(), t.fields[0]->geometry().right());
    EXPECT_EQ(t.captions[2]->y(), t.captions[0]->y());
    if (width < 640) EXPECT_LT(t.fields[0]->width(), design);
  }
}

// Narrower than both columns side by side: the second column stands below
// the first, its fields on the first one's field line; what stood below both
// stands below it; the page is taller there.
TEST_F(NarrowLayoutTest, ASecondColumnGoesBelowTheFirst) {
  TwoColumns t;
  tevqDesignLayout::setSecondColumn(&t.page, 330);
  t.showAt(640);
  const int wide = t.layout()->heightForWidth(640);
  const int sideBySide = t.captions[2]->x();
  // As narrow as the page lets: one column.
  const int narrow = t.layout()->minimumSize().width();
  t.showAt(narrow);
  EXPECT_EQ(t.page.width(), narrow);
  t.expectReadable();
  EXPECT_LT(t.captions[2]->x(), sideBySide);
  EXPECT_EQ(t.captions[2]->x(), t.captions[0]->x());
  EXPECT_EQ(t.fields[2]->x(), t.fields[0]->x());
  EXPECT_GT(t.captions[2]->y(), t.fields[1]->geometry().bottom());
  EXPECT_GT(t.below->y(), t.fields[3]->geometry().bottom());
  EXPECT_GT(t.layout()->heightForWidth(narrow), wide);
}

// A row of a field and two captions with their fields: on one line where
// the width holds it, else each caption with its field in a line below,
// starting at the row's left edge.
TEST_F(NarrowLayoutTest, ARowOfFieldsGoesOnInTheNextLine) {
  QWidget page;
  auto *grid = new QGridLayout(&page);
  grid->addWidget(new QLabel(QStringLiteral("Faktor:"), &page), 0, 0);
  auto *row = new tevqWrapRow();
  auto *first = new QLineEdit(QStringLiteral("0,125"), &page);
  auto *kidsCaption = new QLabel(QStringLiteral("Kinderfreibeträge:"), &page);
  auto *kids = new QComboBox(&page);
  kids->addItem(QStringLiteral("0,5"));
  auto *stateCaption = new QLabel(QStringLiteral("Familienstand:"), &page);
  auto *state = new QComboBox(&page);
  state->addItem(QStringLiteral("1 Verheiratet"));
  row->addGroup({first});
  row->addGroup({kidsCaption, kids});
  row->addGroup({stateCaption, state});
  grid->addLayout(row, 0, 1);
  const int wide = grid->sizeHint().width() + 40;
  const int narrow = grid->minimumSize().width();
  EXPECT_LT(narrow, grid->sizeHint().width());
  for (int width : {wide, narrow}) {
    SCOPED_TRACE(width);
    page.resize(width, grid->heightForWidth(width));
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QApplication::processEvents();
    const bool oneLine = width == wide;
    EXPECT_EQ(state->y() == first->y(), oneLine);
    // A caption stays beside its field, a further line starts at the row's
    // edge.
    for (auto [caption, field] : {std::pair<QLabel *, QComboBox *>{kidsCaption, kids}, {stateCaption, state}}) {
      EXPECT_EQ(caption->geometry().center().y(), field->geometry().center().y());
      EXPECT_LT(caption->geometry().right(), field->x());
      if (caption->y() > first->geometry().bottom()) EXPECT_EQ(caption->x(), first->x());
    }
    EXPECT_GE(first->width(), narrowAdvance(first, first->text()));
    for (QWidget *w : std::vector<QWidget *>{first, kidsCaption, kids, stateCaption, state})
      EXPECT_LE(w->geometry().right(), page.width() - 1);
    EXPECT_GE(kidsCaption->width(), narrowAdvance(kidsCaption, kidsCaption->text()));
  }
  EXPECT_GT(grid->heightForWidth(narrow), grid->heightForWidth(wide));
}

// A page taller than its tab widget: it stays the tab widget's page, scrolls
// up and down within the tab (never sideways), asks for the width of its
// fields, and the field that takes the focus comes into view.
TEST_F(NarrowLayoutTest, APageScrollsUpAndDownInItsTab) {
  QTabWidget tabs;
  auto *page = new QWidget;
  auto *rows = new QGridLayout(page);
  std::vector<QLineEdit *> fields;
  for (int i = 0; i < 30; ++i) {
    rows->addWidget(new QLabel(QStringLiteral("Feld %1:").arg(i), page), i, 0);
    fields.push_back(new QLineEdit(page));
    fields.back()->setMinimumWidth(200);
    rows->addWidget(fields.back(), i, 1);
  }
  QWidget *body = tevqPageScroll::wrap(page);
  EXPECT_EQ(tevqPageScroll::wrap(page), body);
  EXPECT_EQ(tevqPageScroll::pageOf(body), page);
  EXPECT_EQ(tevqPageScroll::content(page), body);
  EXPECT_TRUE(body->isAncestorOf(fields.back()));
  tabs.addTab(page, QStringLiteral("Seite"));
  EXPECT_EQ(tabs.indexOf(page), 0);
  tabs.resize(400, 250);
  tabs.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
  QApplication::processEvents();
  auto *area = page->findChild<QScrollArea *>();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->verticalScrollBar()->isVisible());
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  EXPECT_LE(body->width(), area->viewport()->width());
  EXPECT_GE(page->minimumSizeHint().width(), body->minimumSizeHint().width());
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);
  fields.back()->setFocus();
  QApplication::processEvents();
  EXPECT_GT(area->verticalScrollBar()->value(), 0);
  const QRect shown(fields.back()->mapTo(area->viewport(), QPoint()), fields.back()->size());
  EXPECT_TRUE(area->viewport()->rect().contains(shown));
}

}  // namespace
