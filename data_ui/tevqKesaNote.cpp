/*
 * Builds the notes list with its text field, filter boxes and buttons, and carries out what they
 * ask for. A row holds a bare pointer to its note record; selecting the row shows that note's
 * text, and an edit is compared with the record and written back into it. An accepted change goes
 * into the record first, then to the row, and then to disk through save(). The constructor only
 * queues init(), so that the filling runs once the subclass is complete. Where notes are kept is
 * left to addNote, delNote and reload.
 */
#include "tevqKesaNote.h"

#include <QHeaderView>
#include <QTimer>

#include <cstring>

#include "tevqColumnFit.h"
#include "ke_xml_config.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_xml2_diff.h"
#include "tevQApplication.h"
#include "tevQListViewItem.h"
#include "tevQMultiLineEdit.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_widgets.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaNoteEdit.h"
#include "tevqKesaPushButton.h"

namespace {

// Stored form of a line break. The note editor writes the same literal in getNote, so both places
// must change together or the marker shows up in the displayed text.
constexpr const char *kNl = "&tev_nl;";

// Only the exact text "1" counts as set; null, "" and "0" are all false.
bool flagOne(const char *v) { return v && std::strcmp(v, "1") == 0; }

// Both texts are set, are numbers and have the same value.
bool samePeriodValue(const char *a, const char *b) {
  // A missing or empty value equals nothing, so clearing a period, or filling an empty one, stays
  // a change.
  if (!a || !b || !*a || !*b) return false;
  // Only plain digits are compared as numbers: "3" and "03" match, while a text such as "3a" is
  // left as a difference.
  for (const char *p : {a, b})
    for (; *p; ++p)
      if (*p < '0' || *p > '9') return false;
  return ke_xml_dec_value(a) == ke_xml_dec_value(b);
}

}  // namespace

// Turns the stored marker into "\n": "a&tev_nl;b" becomes two lines. Null gives a null string, and
// if the replacement yields nothing the stored text is shown as it is.
QString tevqKesaNoteDisplayText(const char *stored) {
  if (!stored) return QString();
  char *t = tev_strrep(stored, kNl, "\n");
  QString s = tevq_l1(t ? t : stored);
  tev_free(t);
  return s;
}

// The parameter carries an underscore to keep it apart from the inherited kesa, which the body
// uses and which may be null.
tevqKesaNote::tevqKesaNote(tevqKesaIf *kesa_, QWidget *parent, bool embedded, bool withNew)
    : tevqKesaDialog(parent, kesa_, nullptr, !embedded), embedded_(embedded) {
  const bool page = embedded;
  if (!page) {
    setFixedSize(500, 550);
    setCaption(QStringLiteral("t.e.v. KesaOnline - Notizen anzeigen"));
    initOnlineHelp("note", nullptr, false);
  }
  lv_ = new tevqKesaListView(this);
  lv_->setColumnCount(3);
  if (page) {
    lv_->setGeometry(10, 20, 480, 155);
    lv_->setHeaderLabels({QStringLiteral("Abrechnung"), QStringLiteral("Text..."),
                          QStringLiteral("Erledigt")});
    lv_->setColumnWidth(0, 70);
  } else {
    lv_->setGeometry(10, 10, 480, 180);
    lv_->setHeaderLabels({QStringLiteral("PNR/Abrechnung"), QStringLiteral("Mitarbeiter/Text..."),
                          QStringLiteral("Erledigt")});
    lv_->setColumnWidth(0, 120);
  }
  lv_->setColumnWidth(2, 45);
  // The text takes the width left over; the titles whole.
  lv_->setAutoResizeColumn(1);
  // Otherwise the last column would stretch to the edge and take the spare width meant for the
  // text column.
  lv_->header()->setStretchLastSection(false);
  tevq_fitColumns(lv_, lv_->header());
  lv_->setRootIsDecorated(false);
  // The lambdas call the virtual methods, so a subclass's override is reached from the list's
  // signals.
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *cur, QTreeWidgetItem *) { lvCurrentChanged(cur); });
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it, int) { invokeEdit(it); });
  connect(lv_, &tevqKesaListView::returnPressed, this, [this](QTreeWidgetItem *it) { invokeEdit(it); });
  connect(lv_, &tevqKesaListView::navLeave, this, &tevqKesaDialog::hdlNavLeave);
  connect(lv_, &tevqKesaListView::navJump, this, &tevqKesaDialog::hdlNavJump);

  cbComplete_ = new tevqKesaCheckBox("&erledigte Notizen anzeigen", this);
  cbCurrent_ = new tevqKesaCheckBox("nur Notizen für laufende Abrechnung anzeigen", this);
  if (page) {
    cbComplete_->setGeometry(10, 325, 200, 25);
    cbCurrent_->setGeometry(10, 350, 250, 25);
  } else {
    cbComplete_->setGeometry(10, 450, 200, 15);
    cbCurrent_->setGeometry(10, 475, 250, 15);
  }
  cbComplete_->setHelp(":cb_complete");
  cbCurrent_->setHelp(":cb_current");
  presetFilter();
  // clicked is not emitted by setChecked, so presetting the boxes, here and in configChanged,
  // starts no reload by itself.
  connect(cbComplete_, &QCheckBox::clicked, this, [this] { cbClicked(); });
  connect(cbCurrent_, &QCheckBox::clicked, this, [this] { cbClicked(); });

  const int y = page ? 290 : 410;
  // Without this branch pbNew_ stays null and the list's keyNew has no receiver here; users of
  // newButton() must allow for null.
  if (page || withNew) {
    pbNew_ = new tevqKesaPushButton("Neu", this);
    pbNew_->setGeometry(10, y, 60, 25);
    pbNew_->setHelp(":pb_new");
    connect(pbNew_, &QPushButton::clicked, this, [this] { newNote(); });
    connect(lv_, &tevqKesaListView::keyNew, pbNew_, &QPushButton::click);
  }
  pbChange_ = new tevqKesaPushButton("Ändern", this);
  pbChange_->setGeometry(75, y, 60, 25);
  pbChange_->setHelp(":pb_change");
  // Stays off until showCurrentNote finds a note in the current row; the delete button follows the
  // same rule.
  pbChange_->setEnabled(false);
  connect(pbChange_, &QPushButton::clicked, this, [this] { editNote(); });
  pbDel_ = new tevqKesaPushButton("Löschen", this);
  pbDel_->setGeometry(140, y, 60, 25);
  pbDel_->setHelp(":pb_del");
  pbDel_->setEnabled(false);
  connect(pbDel_, &QPushButton::clicked, this, [this] { rmNote(); });
  // The key goes through the button's click(), which does nothing while the button is disabled, so
  // no second check for a selected note is needed.
  connect(lv_, &tevqKesaListView::keyDel, pbDel_, &QPushButton::click);

  text_ = new tevQMultiLineEdit(this);
  if (page)
    text_->setGeometry(10, 195, 480, 85);
  else
    text_->setGeometry(10, 215, 480, 185);
  text_->setLabel("Text:");
  text_->setReadOnly(true);

  // The qualified name calls this class's configChanged, not an override; a subclass takes part
  // through the virtual reload().
  if (kesa)
    connect(kesa, &tevqKesaIf::configChanged, this, [this] { tevqKesaNote::configChanged(); });
  // The timer fires from the event loop, after all constructors are done. A direct call here would
  // reach the empty init() of this class instead of the subclass's. With this as context the call
  // is dropped if the window is gone by then.
  QTimer::singleShot(0, this, [this] { init(); });
}

// Without a configuration both boxes are unchecked: completed notes are hidden and notes of all
// periods are shown.
void tevqKesaNote::presetFilter() {
  ke_xml_config *c = kesa ? kesa->config() : nullptr;
  cbComplete_->setChecked(c && flagOne(c->fl_disp_notes_complete));
  cbCurrent_->setChecked(c && flagOne(c->fl_disp_notes_current));
}

ke_xml_note *tevqKesaNote::noteOf(QTreeWidgetItem *item) {
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  return row ? static_cast<ke_xml_note *>(row->userData()) : nullptr;
}

// The rows point into the list passed in, so its notes must stay alive until the next sync or
// clear. The first note that passes the filter becomes the selected one.
void tevqKesaNote::sync(xml2_list *notes) {
  lv_->clear();
  if (!notes) {
    lvCurrentChanged(nullptr);
    return;
  }
  QTreeWidgetItem *first = nullptr;
  for (xml2_list *p = notes; p; p = p->next) {
    auto *note = static_cast<ke_xml_note *>(p->v);
    TEVQ_ASSERT(note);
    if (matchesFilter(note)) continue;
    QTreeWidgetItem *it = addListViewNote(note);
    if (!first) first = it;
  }
  tevq_fitColumns(lv_, lv_->header(), {0, 2});
  if (first) lv_->selectItem(first);
  // Needed even when the filter let nothing through: the text of the earlier note has to go and
  // the buttons have to be switched off.
  showCurrentNote();
}

QTreeWidgetItem *tevqKesaNote::addListViewNote(ke_xml_note *note, QTreeWidgetItem *parent) {
  TEVQ_ASSERT(note);
  QString period, text, done;
  fmtNote(note, &period, &text, &done);
  const QStringList cols{period, text, done};
  tevQListViewItem *row = parent ? new tevQListViewItem(parent, cols) : new tevQListViewItem(lv_, cols);
  row->setUserData(note, nullptr);
  return row;
}

// Each output may be null if it is not wanted. Month "03" and year "2024" give "03.2024", a month
// alone gives "03.", a year alone "2024".
void tevqKesaNote::fmtNote(const ke_xml_note *note, QString *period, QString *text, QString *done) {
  QString p;
  if (note->mo || note->year) {
    if (note->mo) p = tevq_l1(note->mo) + QLatin1Char('.');
    if (note->year) p += tevq_l1(note->year);
  }
  if (period) *period = p;
  if (text) {
    text->clear();
    if (note->text) {
      // Only the first line goes into the column: "Bonus&tev_nl;klären" shows "Bonus". A text that
      // starts with the marker is not cut, as the column would be empty.
      const char *nl = std::strstr(note->text, kNl);
      if (nl && nl != note->text)
        *text = tevq_l1(std::string(note->text, static_cast<size_t>(nl - note->text)));
      else
        *text = tevq_l1(note->text);
    }
  }
  if (done) *done = note->fl_complete ? QStringLiteral("Ja") : QString();
}

bool tevqKesaNote::matchesFilter(const ke_xml_note *note) const {
  // The value "0" counts as not completed, just like a missing flag.
  if (!cbComplete_->isChecked() && note->fl_complete && std::strcmp(note->fl_complete, "0") != 0)
    return true;
  // A note without a year belongs to no period and passes this filter. With 05/2024 running,
  // 04.2024 is hidden, while 2024 without a month is shown.
  if (!cbCurrent_->isChecked() || !note->year || !kesa) return false;
  if (ke_xml_dec_value(note->year) != kesa->currentYear()) return true;
  return note->mo && ke_xml_dec_value(note->mo) != kesa->currentMo();
}

void tevqKesaNote::showCurrentNote() {
  ke_xml_note *note = noteOf(lv_->currentItem());
  if (note && note->text)
    text_->setVal(tevqKesaNoteDisplayText(note->text).toLatin1().constData());
  else
    text_->clear();
  tevq_setWidgetState(pbChange_, note ? 2 : 3);
  tevq_setWidgetState(pbDel_, note ? 2 : 3);
}

void tevqKesaNote::lvCurrentChanged(QTreeWidgetItem *) { showCurrentNote(); }

void tevqKesaNote::editNote() { invokeEdit(lv_->currentItem()); }

void tevqKesaNote::cbClicked() { reload(); }

void tevqKesaNote::configChanged() {
  // The boxes go first because the filter reads their state while the list is filled again. Clicks
  // made since the last preset are overwritten.
  presetFilter();
  reload();
}

// Also fails without a main window. The callers show an internal error only if saveToldClerk()
// says that the clerk has not been told yet.
int tevqKesaNote::save() {
  if (!kesa || kesa->wrCurrentNotes() != 0) {
    tevq_err("%s: tevqKesa::wrCurrentNotes() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

void tevqKesaNote::newNote() {
  auto *edit = new tevqKesaNoteEdit(this, nullptr);
  if (tevq_execDialog(edit) == QDialog::Accepted) {
    // The record must be fetched while the dialog still exists. addNote stores a copy, so this one
    // is freed here.
    ke_xml_note *note = edit->getNote();
    TEVQ_ASSERT(note);
    addNote(note);
    ke_xml_note_free(note);
  }
  delete edit;
  raise();
  activateWindow();
}

void tevqKesaNote::invokeEdit(QTreeWidgetItem *item) {
  ke_xml_note *stored = noteOf(item);
  if (!stored) return;
  auto *edit = new tevqKesaNoteEdit(this, stored);
  if (tevq_execDialog(edit) == QDialog::Accepted) {
    ke_xml_note *changed = edit->getNote();
    TEVQ_ASSERT(changed);
    // The editor leaves the ID absent; without this line the comparison would find a difference in
    // each note that has an ID.
    ke_xml_set_text(&changed->id, stored->id);
    // The period field shows the month with two digits: a month or year that
    // only changed its form ("3" shown as "03") is no change.
    if (samePeriodValue(stored->mo, changed->mo)) ke_xml_set_text(&changed->mo, stored->mo);
    if (samePeriodValue(stored->year, changed->year)) ke_xml_set_text(&changed->year, stored->year);
    int differs = 0;
    // Only a container for the result of the comparison; what counts here is differs.
    void *diff = ke_xml_note_new(nullptr, nullptr);
    tevQApplication *app = tevQApplication::instance();
    if (tev_xml2_diff2(diff, &differs, stored, changed, ke_xml_note_desc, nullptr, 0,
                       app ? app->estack() : nullptr) != 0) {
      tevq_err("%s: tev_xml2_diff() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      // If the comparison fails the note is treated as changed, so that the clerk's entries are
      // still stored.
      differs = 1;
    }
    ke_xml_note_free(diff);
    if (differs) {
      // The fields are replaced inside the existing record, not the record itself: the row's
      // pointer and the note list stay valid, and the ID is untouched.
      ke_xml_set_text(&stored->mo, changed->mo);
      ke_xml_set_text(&stored->year, changed->year);
      ke_xml_set_text(&stored->text, changed->text);
      ke_xml_set_text(&stored->fl_complete, changed->fl_complete);
      QString period, text, done;
      fmtNote(stored, &period, &text, &done);
      item->setText(0, period);
      item->setText(1, text);
      item->setText(2, done);
      if (stored->text)
        text_->setVal(tevqKesaNoteDisplayText(stored->text).toLatin1().constData());
      else
        text_->clear();
      if (save() != 0 && !tevqKesaIf::saveToldClerk()) {
        tevq_err("%s: save() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
      }
    }
    ke_xml_note_free(changed);
  }
  delete edit;
  raise();
  activateWindow();
}

void tevqKesaNote::rmNote() {
  QTreeWidgetItem *item = lv_->currentItem();
  ke_xml_note *note = noteOf(item);
  if (!note) return;
  ke_xml_config *c = kesa ? kesa->config() : nullptr;
  // The configuration can switch the question off. The answer 11 stands for the second button
  // text, here "&Ja, löschen"; the first is null.
  if (!(c && flagOne(c->fl_in_no_ask_del)) &&
      tevq_ask(nullptr, "&Ja, löschen", "&Nein, Abbruch", 3, "Notiz löschen - Sicher?") != 11)
    return;
  // The row goes first: it points at the note that delNote frees.
  QTreeWidgetItem *parent = item->parent();
  // With its last note the group row goes too; deleting the parent also deletes the note's row.
  if (parent && parent->childCount() == 1)
    delete parent;
  else
    delete item;
  delNote(note);
  if (save() != 0 && !tevqKesaIf::saveToldClerk()) {
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  // The current row is another one now, or none, so the text and the buttons are set again.
  showCurrentNote();
}
