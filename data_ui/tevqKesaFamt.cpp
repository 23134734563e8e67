/*
 * Lets the user pick a tax office from the globally loaded table. The constructor only builds the
 * widgets and queues init(), which fills the list once the event loop runs; so setSearch() can
 * still be called in between. Typing in the filter goes through on_text_changed(), which sorts,
 * looks up, and reports the hits. The choice is held by the list's current item alone: updateUeb()
 * enables the button from it, on_ueb() accepts only with it, and currentFamt() returns its record.
 */
#include "tevqKesaFamt.h"

#include <cstring>
#include <strings.h>

#include <QLabel>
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
#include "tevqKesaPushButton.h"
#include "tevqKesaSearchHint.h"
#include "tevqKesaSearchPixmap.h"

namespace {
constexpr int kTypeTextFamt = 4;

// Looks for either word anywhere in the text, whatever its case. A null text counts as no mention,
// so callers can pass optional fields directly.
bool famtMentionsStandIn(const char *text) {
  return text && (strcasestr(text, "stand-in") || strcasestr(text, "platzhalter"));
}

// The shipped table may be a stand-in (marked so in its identification):
// the search says so, since its offices are not the real ones.
bool famtIsStandIn(tevqKesaIf *kesa) {
  // Without a main window or a loaded table the answer is false, and the dialog opens without the
  // note. Otherwise a mention in either the version or the creator is enough.
  Globals *g = kesa ? kesa->ldFinanzamt() : nullptr;
  const ke_xml_famt *t = g ? g->famt : nullptr;
  if (!t) return false;
  return famtMentionsStandIn(t->version) ||
         (t->tev_xml2_main && famtMentionsStandIn(t->tev_xml2_main->creator));
}
}  // namespace

tevqKesaFamt::tevqKesaFamt(tevqKesaIf *kesa, const char *preset)
    : tevqKesaDialog(nullptr, kesa, "famt", true) {
  if (preset) {
    // Copied because init() reads it only after the constructor has returned, when the caller's
    // buffer may be gone. hasPreset_ keeps a null preset apart from an empty one.
    preset_ = preset;
    hasPreset_ = true;
  }
  const bool standIn = famtIsStandIn(kesa);
  // All widgets below the list are shifted by dy, and those below the hint line by hy as well.
  // With the note the window is 350 + 38 + 24 = 412 high, without it 374. A new row has to be
  // added to these offsets and to the fixed size alike.
  const int dy = standIn ? 38 : 0;
  // A line below the filter says what the search found.
  const int hy = 24;
  setFixedSize(400, 350 + dy + hy);
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Finanzämter"));
  initOnlineHelp("famt");

  lv_ = new tevqKesaListView(this);
  lv_->setGeometry(10, 10, 380, 253);
  // The office's town is shown and searched too: the clerk knows the town
  // of the office, not always its name.
  lv_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("BUFA-Nr"), QStringLiteral("Ort")});
  lv_->setColumnWidth(1, 60);
  lv_->setColumnWidth(2, 100);
  lv_->setAutoResizeColumn(0);
  lv_->setColumnLines(true, 0);
  lv_->setAllColumnsShowFocus(true);
  lv_->setRootIsDecorated(false);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this, &tevqKesaFamt::on_select);
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaFamt::on_select);
  connect(lv_, &QTreeWidget::currentItemChanged, this, &tevqKesaFamt::updateUeb);

  if (standIn) {
    standIn_ = new QLabel(QStringLiteral("Beispieltabelle (Platzhalter): nicht das amtliche "
                                         "Verzeichnis der Finanzämter."),
                          this);
    standIn_->setObjectName(QStringLiteral(":lb_famt_stand_in"));
    standIn_->setWordWrap(true);
    standIn_->setGeometry(10, 266, 380, 36);
  }
  auto *icon = new tevQLabel(this, nullptr);
  icon->setGeometry(10, 270 + dy, 20, 20);
  icon->setPixmap(tevqKesaSearchPixmap());

  leFilter_ = new tevqKesaLineEdit(this, ":le_famt", kTypeTextFamt);
  leFilter_->setGeometry(35, 270 + dy, 355, 20);
  leFilter_->setHelp(":le_famt");
  leFilter_->setMaxLength(20);
  connect(leFilter_, &QLineEdit::textChanged, this, &tevqKesaFamt::on_text_changed);
  // Return takes the highlighted office, and nothing when none is.
  connect(leFilter_, &tevqKesaLineEdit::keyReturn, this, &tevqKesaFamt::on_ueb);
  connect(leFilter_, &tevqKesaLineEdit::keyDown, lv_, &tevqKesaListView::down);
  connect(leFilter_, &tevqKesaLineEdit::keyUp, lv_, &tevqKesaListView::up);

  hint_ = new tevqKesaSearchHint(this, QStringLiteral("Finanzamt"), QStringLiteral("Finanzämter"),
                                 QStringLiteral("kein Finanzamt gefunden"));
  hint_->setGeometry(35, 293 + dy, 355, 20);

  auto *line = new tevQFrame(this, nullptr);
  line->setGeometry(2, 300 + dy + hy, 396, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  ueb_ = new tevqKesaPushButton("&Übernehmen", this);
  ueb_->setGeometry(220, 315 + dy + hy, 80, 25);
  ueb_->setHelp(":pb_ueb");
  ueb_->setAccel(Qt::Key_F4);
  ueb_->setEnabled(false);
  connect(ueb_, &QPushButton::clicked, this, &tevqKesaFamt::on_ueb);
  auto *close = new tevqKesaPushButton("&Schließen", this);
  close->setGeometry(310, 315 + dy + hy, 80, 25);
  close->setHelp(":pb_cancel");
  close->setAccel(Qt::Key_F12);
  connect(close, &QPushButton::clicked, this, &tevqKesaFamt::reject);

  leFilter_->setFocus();
  // A zero timer fires only when control is back in the event loop, so the list is still empty
  // right after construction. Code that needs the rows earlier has to call init() itself; the rows
  // are cleared there first, so a second run does not double them.
  QTimer::singleShot(0, this, &tevqKesaFamt::init);
  ok_ = true;
}

// A table that could not be loaded leaves the list empty and the button disabled. Missing name,
// number or town of a record become empty cells, so the record is still listed.
void tevqKesaFamt::init() {
  Globals *g = kesaIf() ? kesaIf()->ldFinanzamt() : nullptr;
  tevqBusy busy;
  lv_->clear();
  QTreeWidgetItem *presetItem = nullptr;
  if (g && g->famt) {
    for (xml2_list *l = g->famt->f_list; l; l = l->next) {
      auto *pfa = static_cast<ke_xml_famt_el *>(l->v);
      TEV_ASSERT(pfa);
      const char *name = pfa->adr && pfa->adr->name ? pfa->adr->name : "";
      const char *nr = pfa->nr ? pfa->nr : "";
      const char *ort = pfa->adr && pfa->adr->ort ? pfa->adr->ort : "";
      auto *it = new tevQListViewItem(
          lv_, {QString::fromLatin1(name), QString::fromLatin1(nr), QString::fromLatin1(ort)});
      // The row carries a pointer to the record of the global table, not a copy. What
      // currentFamt() returns is therefore valid only as long as that table is.
      it->setUserData(pfa, nullptr);
      // Compares just the length of the preset: "28" matches "2801" as well as "2899". The first
      // match in table order wins, which need not be the topmost row after the sort below.
      if (hasPreset_ && !presetItem && strncmp(nr, preset_.c_str(), preset_.size()) == 0)
        presetItem = it;
    }
  }
  // The rows are sorted once, after all are in, instead of at each insertion. The item pointer
  // kept in presetItem survives the sort, which a row number would not.
  lv_->setSortingEnabled(false);
  lv_->sortItems(0, Qt::AscendingOrder);
  if (presetItem) {
    lv_->setCurrentItem(presetItem);
    lv_->scrollToItem(presetItem);
    presetItem->setSelected(true);
  }
  // Makes up for the signal that setSearch() held back. It has to come after the rows exist, and
  // it runs after the preset selection, so a preset search has the last word.
  if (!leFilter_->text().isEmpty()) leFilter_->emitTextChanged();
  updateUeb();
}

ke_xml_famt_el *tevqKesaFamt::currentFamt() const {
  auto *it = dynamic_cast<tevQListViewItem *>(lv_->currentItem());
  return it ? static_cast<ke_xml_famt_el *>(it->userData()) : nullptr;
}

// The change signal is blocked because a search in the still empty list would report no hits.
// init() starts the search later from the field's text.
void tevqKesaFamt::setSearch(const char *text) {
  QSignalBlocker block(leFilter_);
  leFilter_->setVal(text);
}

void tevqKesaFamt::on_text_changed(const QString &text) {
  // Up to four digits are taken for an office number: "2831" sorts by the number column, while
  // "28315" or "Köln" leave the order as it is. The empty text passes this test too.
  bool digits = text.size() <= 4;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) digits = false;
  if (digits) lv_->sortItems(1, Qt::AscendingOrder);
  lv_->lookup(text);
  if (text.isEmpty()) {
    // A search cleared chooses nothing: every office holds the empty text,
    // and Return must not take the first of them.
    lv_->clearSelection();
    lv_->setCurrentItem(nullptr);
  }
  // The count comes from the lookup() just made, so this must not move above it.
  hint_->showResult(text, lv_->lastHits());
  updateUeb();
}

void tevqKesaFamt::on_select(QTreeWidgetItem *) { on_ueb(); }

void tevqKesaFamt::on_ueb() {
  // The test is needed although the button is disabled without a current item, since Return in the
  // filter field comes here directly.
  if (lv_->currentItem()) accept();
}

void tevqKesaFamt::updateUeb() { ueb_->setEnabled(lv_->currentItem() != nullptr); }
