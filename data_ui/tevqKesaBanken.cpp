/*
 * Shows the bank directory from the shared globals as a list of code, BIC and name with a search
 * field below each column, for choosing a bank or only for viewing. The constructor builds the
 * widgets and queues init(), which fills the list, fits the window to it and applies a search text
 * preset before that. Typing leads to search(), which empties the other fields, sorts by its
 * column and keeps the hits for the next keystroke. The rows only point to the bank records of the
 * globals, so these must outlive the list and any result of currentBank().
 */
#include "tevqKesaBanken.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <QTimer>

#include "globals.h"
#include "tevQApplication.h"
#include "tevQFrame.h"
#include "tevQLabel.h"
#include "tevQListViewItem.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaMoveOnScreen.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSearchHint.h"
#include "tevqKesaSearchPixmap.h"
#include "tevqTextArea.h"

namespace {
// Field types of the search fields.
constexpr int kTypeUnsigned = 0;
constexpr int kTypeText = 4;
// Height of the line that says what a search found, and what it adds below the fields.
constexpr int kHintH = 20;
// The hint takes y 344 to 364, so the line that stood at 345 moves to 369 and the buttons follow.
constexpr int kHintDy = 24;
}  // namespace

// The positions here are only a start for a width of 410; fitColumns() lays everything out again
// once the rows are known. Without choosing, ueb_ stays null, and later code must check it.
tevqKesaBanken::tevqKesaBanken(tevqKesaIf *kesa, bool choosing)
    : tevqKesaDialog(nullptr, kesa, "banken", true), choosing_(choosing) {
  setFixedSize(410, 395 + kHintDy);
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Bankenverzeichnis"));
  initOnlineHelp("banken");

  icon_ = new tevQLabel(this, nullptr);
  icon_->setGeometry(380, 320, 20, 20);
  icon_->setPixmap(tevqKesaSearchPixmap());

  leBlz_ = new tevqKesaLineEdit(this, ":le_blz_suche", kTypeUnsigned);
  leBlz_->setGeometry(10, 320, 70, 20);
  leBlz_->setHelp(":le_blz_suche");
  // A German bank code has 8 digits, a BIC at most 11 characters.
  leBlz_->setMaxLength(8);
  leBic_ = new tevqKesaLineEdit(this, ":le_bic_suche", kTypeText);
  leBic_->setGeometry(85, 320, 95, 20);
  leBic_->setHelp(":le_bic_suche");
  leBic_->setMaxLength(11);
  leBank_ = new tevqKesaLineEdit(this, ":le_bank_suche", kTypeText);
  leBank_->setGeometry(185, 320, 190, 20);
  leBank_->setHelp(":le_bank_suche");
  leBank_->setMaxLength(27);

  lv_ = new tevqKesaListView(this);
  lv_->setGeometry(10, 12, 390, 302);
  lv_->setHeaderLabels({QStringLiteral("BLZ"), QStringLiteral("BIC"), QStringLiteral("Bank")});
  lv_->setColumnWidth(0, 70);
  lv_->setColumnWidth(1, 95);
  lv_->setAutoResizeColumn(1);
  lv_->setColumnLines(true, 0);
  lv_->setAllColumnsShowFocus(true);
  lv_->setRootIsDecorated(false);

  connect(leBlz_, &QLineEdit::textChanged, this, &tevqKesaBanken::on_blz_text_changed);
  connect(leBic_, &QLineEdit::textChanged, this, &tevqKesaBanken::on_bic_text_changed);
  connect(leBank_, &QLineEdit::textChanged, this, &tevqKesaBanken::on_bank_text_changed);
  for (tevqKesaLineEdit *le : {leBlz_, leBic_, leBank_}) {
    // The arrow keys move through the list while the focus stays in the search field.
    connect(le, &tevqKesaLineEdit::keyDown, lv_, &tevqKesaListView::down);
    connect(le, &tevqKesaLineEdit::keyUp, lv_, &tevqKesaListView::up);
  }
  connect(lv_, &QTreeWidget::itemDoubleClicked, this, &tevqKesaBanken::on_ueb);
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaBanken::on_ueb);
  connect(lv_, &tevqKesaListView::currentChanged, this, &tevqKesaBanken::lvCurrentChanged);
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *item) { lvCurrentChanged(item); });

  if (choosing_) {
    ueb_ = new tevqKesaPushButton("&Übernehmen", this);
    ueb_->setGeometry(240, 360 + kHintDy, 80, 25);
    ueb_->setHelp(":pb_ueb");
    ueb_->setAccel(Qt::Key_F4);
    connect(ueb_, &QPushButton::clicked, this, &tevqKesaBanken::on_ueb);
  }
  hint_ = new tevqKesaSearchHint(this, QStringLiteral("Bank"), QStringLiteral("Banken"),
                                 QStringLiteral("keine Bank gefunden"));
  hint_->setGeometry(10, 344, 390, kHintH);
  line_ = new tevQFrame(this, nullptr);
  line_->setGeometry(2, 345 + kHintDy, 406, 4);
  line_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  auto *close = close_ = new tevqKesaPushButton("&Schließen", this);
  close->setGeometry(325, 360 + kHintDy, 75, 25);
  close->setHelp(":pb_cancel");
  close->setAccel(Qt::Key_F12);
  connect(close, &QPushButton::clicked, this, &tevqKesaBanken::reject);
  connect(this, &tevqKesaDialog::navLeave, close, &tevqKesaPushButton::fire);

  leBank_->setFocus();
  // Runs from the event loop, so a caller can still preset a search text after construction. If
  // the caller runs init() itself, this second run simply fills the list anew.
  QTimer::singleShot(0, this, &tevqKesaBanken::init);
}

void tevqKesaBanken::init() {
  tevqBusy busy;
  // Deletes the rows that hits_ may still point to; hitsValid_ is reset below so that no search
  // reads them.
  lv_->clear();
  Globals *g = kesaIf() ? kesaIf()->globals() : nullptr;
  if (g && g->banken) {
    for (xml2_list *l = g->banken->bank_list; l; l = l->next) {
      auto *bp = static_cast<tev_xml2_cel_bank *>(l->v);
      TEV_ASSERT(bp);
      // Missing values become empty cells. The row carries the pointer that currentBank() later
      // returns.
      auto *it = new tevQListViewItem(
          lv_, {QString::fromLatin1(bp->blz ? bp->blz : ""), QString::fromLatin1(bp->bic ? bp->bic : ""),
                QString::fromLatin1(bp->bank ? bp->bank : "")});
      it->setUserData(bp, nullptr);
    }
  }
  lv_->sortItems(2, Qt::AscendingOrder);
  sortedColumn_ = 2;
  hitsValid_ = false;
  // Needs the filled list, since it measures every row.
  fitColumns();
  // A bank tab names its bank by code and BIC: the code decides (a BIC is
  // shared by many codes), the BIC only picks among the rows of the code
  // or stands in when the directory lacks the code.
  const QString blz = leBlz_->text(), bic = leBic_->text();
  if (!blz.isEmpty()) {
    {
      // The BIC waits: its own search would only sort the list once more.
      const QSignalBlocker quiet(leBic_);
      // The BIC was copied above, so it can still be used after the field is emptied.
      leBic_->clear();
    }
    // The preset text is already in the field and will not signal a change, so the search is
    // started by hand. It also fills hits_, which selectCode() reads.
    on_blz_text_changed(blz);
    // For an unknown code the BIC is set with signals on, so its search runs and empties the code
    // field.
    if (!selectCode(blz, bic) && !bic.isEmpty()) leBic_->setText(bic);
  } else if (!bic.isEmpty()) {
    on_bic_text_changed(bic);
  }
  // Sets the button even if no row ever became current, as with an empty directory.
  lvCurrentChanged(lv_->currentItem());
}

// Looks only through the hits of the last search, so the search for the code must come first. The
// row with the given BIC wins, then the first row with any BIC, then the first row of the code;
// false means the code is not there.
bool tevqKesaBanken::selectCode(const QString &blz, const QString &bic) {
  QTreeWidgetItem *withBic = nullptr, *main = nullptr, *first = nullptr;
  for (QTreeWidgetItem *it : hits_) {
    // A hit need only contain the text, so the code is compared in full.
    if (it->text(0) != blz) continue;
    if (!first) first = it;
    if (!main && !it->text(1).isEmpty()) main = it;
    if (!withBic && !bic.isEmpty() && it->text(1).compare(bic, Qt::CaseInsensitive) == 0) withBic = it;
  }
  QTreeWidgetItem *row = withBic ? withBic : main ? main : first;
  if (!row) return false;
  lv_->selectItem(row);
  return true;
}

tev_xml2_cel_bank *tevqKesaBanken::currentBank() const {
  auto *it = dynamic_cast<tevQListViewItem *>(lv_->currentItem());
  return it ? static_cast<tev_xml2_cel_bank *>(it->userData()) : nullptr;
}

// Only puts the text into the field, with its signal blocked; init() does the search, so this must
// be called before it.
void tevqKesaBanken::setBlzSearch(const char *text) {
  QSignalBlocker block(leBlz_);
  leBlz_->setVal(text);
}

void tevqKesaBanken::setBicSearch(const char *text) {
  QSignalBlocker block(leBic_);
  leBic_->setVal(text);
}

void tevqKesaBanken::search(int column, const QString &text) {
  if (!text.isEmpty()) {
    // The other fields are emptied first (their searches run with nothing).
    tevqKesaLineEdit *fields[] = {leBlz_, leBic_, leBank_};
    // Each clear() calls search() again for that field with an empty text. That inner call skips
    // this block, so it goes no deeper, but it may sort by its own column; the sort check
    // therefore comes afterwards.
    for (int c = 0; c < 3; ++c)
      if (c != column && !fields[c]->text().isEmpty()) fields[c]->clear();
  }
  if (column != sortedColumn_) {
    lv_->sortItems(column, Qt::AscendingOrder);
    sortedColumn_ = column;
    // A new order can change which of several equal hits comes first, so the old hits cannot be
    // reused.
    hitsValid_ = false;
  }
  // A row with the new text also has the old one if the new text contains it: from "Comm" to
  // "Commerz" only the old hits are looked through, while a backspace searches all rows.
  const bool narrower = hitsValid_ && text.contains(lastText_, Qt::CaseInsensitive);
  std::vector<QTreeWidgetItem *> hits;
  // Fills a separate vector, because hits_ may be the input of the same call.
  lv_->lookupRows(text, narrower ? &hits_ : nullptr, &hits);
  hits_.swap(hits);
  lastText_ = text;
  hitsValid_ = true;
  hint_->showResult(text, lv_->lastHits());
}

void tevqKesaBanken::fitColumns() {
  const QFontMetrics fm = lv_->fontMetrics();
  // The widest text of each column, the header included, with the cell's margins.
  int widths[3] = {0, 0, 0};
  for (int c = 0; c < 3; ++c)
    widths[c] = fm.horizontalAdvance(lv_->headerItem()->text(c));
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *it = lv_->topLevelItem(i);
    for (int c = 0; c < 3; ++c) widths[c] = std::max(widths[c], fm.horizontalAdvance(it->text(c)));
  }
  const int margin = 2 * lv_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lv_) + 12;
  for (int c = 0; c < 3; ++c) widths[c] += margin;
  // Never narrower than the columns of the initial layout.
  widths[0] = std::max(widths[0], 70);
  widths[1] = std::max(widths[1], 95);
  widths[2] = std::max(widths[2], 190);
  // The name column takes what the window has over.
  lv_->setAutoResizeColumn(2);
  for (int c = 0; c < 3; ++c) lv_->setColumnWidth(c, widths[c]);
  const int scroll = lv_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lv_);
  // For example, columns of 80, 110 and 230 with a scroll bar of 16 and a frame of 1 give 440, and
  // so a window of at least 460.
  const int listWidth = widths[0] + widths[1] + widths[2] + scroll + 2 * lv_->frameWidth() + 2;
  // The buttons' own width at this font: "Übernehmen", "Schließen", the help button.
  auto fitButton = [](QPushButton *b, int least) {
    // The button is null in a viewer or without help.
    if (b) b->resize(std::max(least, b->sizeHint().width()), 25);
  };
  fitButton(ueb_, 80);
  fitButton(close_, 75);
  fitButton(helpButton(), 70);
  int buttons = 10 + (ueb_ ? ueb_->width() + 5 : 0) + close_->width() + 10;
  if (helpButton() && !helpButton()->isHidden()) buttons += helpButton()->width() + 10;
  const int w = std::max({410, listWidth + 20, buttons});
  const int listW = w - 20;
  // The search fields as high as their font needs; what lies below them
  // moves down by what they grow.
  const int around = 20 - tevq_lineEditTextArea(leBic_, QRect(0, 0, 100, 20)).height();
  const int fieldH = std::max(20, leBic_->fontMetrics().height() + around);
  const int down = fieldH - 20;
  // A shown window grows to both sides: it stays where it was opened.
  const int grown = w - width();
  setFixedSize(w, 395 + kHintDy + down);
  if (isVisible() && grown != 0) {
    // From 410 to 510 the window moves 50 to the left.
    move(x() - grown / 2, y());
    tevqKesaMoveOnScreen(this);
  }
  lv_->setGeometry(10, 12, listW, 302);
  // The search fields below their columns; the last one takes the rest
  // beside the picture.
  const int frame = lv_->frameWidth();
  // Ends 5 pixels before the BIC column, whose left edge includes the list's frame.
  leBlz_->setGeometry(10, 320, frame + widths[0] - 5, fieldH);
  leBic_->setGeometry(10 + frame + widths[0], 320, widths[1] - 5, fieldH);
  const int nameX = 10 + frame + widths[0] + widths[1];
  icon_->move(w - 30, 320 + down / 2);
  // Ends 5 pixels before the picture, which stands at w - 30.
  leBank_->setGeometry(nameX, 320, w - 35 - nameX, fieldH);
  hint_->setGeometry(10, 344 + down, w - 20, kHintH);
  line_->setGeometry(2, 345 + kHintDy + down, w - 4, 4);
  close_->move(w - 10 - close_->width(), 360 + kHintDy + down);
  // Placed from the close button's left edge, so that one must be moved first.
  if (ueb_) ueb_->move(close_->x() - 5 - ueb_->width(), 360 + kHintDy + down);
  if (QPushButton *help = helpButton()) help->move(10, 360 + kHintDy + down);
}

void tevqKesaBanken::on_blz_text_changed(const QString &text) { search(0, text); }
void tevqKesaBanken::on_bic_text_changed(const QString &text) { search(1, text); }
void tevqKesaBanken::on_bank_text_changed(const QString &text) { search(2, text); }

// Ignores its argument and asks the list, so every signal and init() can share it and repeated
// calls change nothing.
void tevqKesaBanken::lvCurrentChanged(QTreeWidgetItem *) {
  if (ueb_) ueb_->setEnabled(lv_->currentItem() != nullptr);
}

// Reached by the button, a double click and Return; in a viewer the last two do nothing.
void tevqKesaBanken::on_ueb() {
  // Only the highlighted bank is taken.
  if (!choosing_ || !lv_->currentItem()) return;
  if (!validateFails()) accept();
}

void tevqKesaBanken::closeEvent(QCloseEvent *event) { event->accept(); }
