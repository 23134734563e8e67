/*
 * Shows the company and employees of a DLS export and gathers the user's choices: ticked rows,
 * text encoding and wage-type list. Construction only builds the widgets; init() runs from a zero
 * timer and reads the employer numbers first, then both visible tables, then the wage types. A
 * change of encoding reloads the company and employee tables but leaves the wage types alone,
 * because those are read as Latin-1 whatever the box says. The mapping dialog edits the wage-type
 * list, and the import button accepts only after checkValues() has passed it. Nothing is written
 * to the company or employee records here.
 */
#include "tevqKesaDLSImportDialog.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "ke_xml_firma.h"
#include "tevQApplication.h"
#include "tevQPushButton.h"
#include "tevQTextBrowser.h"
#include "tev_estack.h"
#include "tevqKesaDLSLAMapping.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

// Placeholder that dlsDlgDate() treats like an empty field.
const char kDlsDlgNoDate[] = "00.00.0000";

struct DlsDlgEncoding {
  const char *label;
  tevqKesaDLSCodec codec;
};
// The combo box is filled in this order and on_enc_changed() uses its index to look up the codec
// here, so the array order is the mapping. The first entry also has to match the dialog's initial
// codec, Latin1, because nothing sets the box explicitly.
const DlsDlgEncoding kDlsDlgEncodings[] = {
    {"ISO8859-1 - Westeuropa", tevqKesaDLSCodec::Latin1},
    {"UTF-8 - Unicode, 8-bit", tevqKesaDLSCodec::Utf8},
};

// yyyymmdd of "dd.mm.yyyy"; null for an empty text.
QString dlsDlgDateKey(const QString &d) {
  // Puts the year first so that plain text order is date order: "31.12.2023" becomes "20231231"
  // and sorts before "20240115", which the text as displayed would not do.
  if (d.isEmpty()) return QString();
  return d.right(4) + d.mid(3, 2) + d.left(2);
}

// Code-unit order with a null text after every other.
int dlsDlgCompareText(const QString &a, const QString &b) {
  // Two null texts are equal, and a single null one is the greater. An undated row against
  // "20240131" gives 1, so it follows in ascending order; a descending sort turns this round and
  // puts undated rows first.
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : a.isNull() ? 1 : -1;
  return QString::compare(a, b, Qt::CaseSensitive);
}

// The date shown (and stored): the first of the fields that is set.
QString dlsDlgDate(const tevqKesaDLSTable &t, int row, std::initializer_list<int> cols) {
  // The order of cols is the order of preference: a later column counts only when all earlier ones
  // are empty or hold the zero date. A null result means no date at all, which loadPersonal()
  // takes as "has not left".
  for (int c : cols) {
    const QString v = t.field(row, c);
    if (!v.isEmpty() && v != QLatin1String(kDlsDlgNoDate)) return v;
  }
  return QString();
}

// RAII wait cursor that can be ended early (before a message box).
class DlsDlgBusy {
 public:
  DlsDlgBusy() {
    // on_ is set only when an application object took the request, so end() never releases a busy
    // state that was not requested.
    if (tevQApplication *a = tevQApplication::instance()) a->setBusy(true), on_ = true;
  }
  ~DlsDlgBusy() { end(); }
  void end() {
    // Makes end() harmless when repeated: callers end the cursor before a message box and the
    // destructor then calls it again.
    if (!on_) return;
    on_ = false;
    if (tevQApplication *a = tevQApplication::instance()) a->setBusy(false);
  }

 private:
  bool on_ = false;
};

// Reads the lines of a table file. A file that cannot be read is reported,
// after the wait cursor (when one is given) has ended, and gives false.
bool dlsDlgReadTable(const QString &path, tevqKesaDLSCodec codec, bool joinBackslash,
                     QStringList *lines, DlsDlgBusy *busy = nullptr) {
  QString err;
  // The reader's error text goes only into the message; callers learn just success or failure.
  // Path and error are HTML-escaped before they are put into the message.
  if (tevqKesaDLSReadLines(path, codec, joinBackslash, lines, &err)) return true;
  if (busy) busy->end();
  tevq_stdError("Datei %s nicht lessbar: %s", tevq_html_text(path).c_str(),
                tevq_html_text(err).c_str());
  return false;
}

// Loads the company and then the employee table of the dialog. On a failure
// ends the wait cursor, reports an internal error located in `caller` and
// returns false.
bool dlsDlgLoadTables(tevqKesaDLSImportDialog &dlg, DlsDlgBusy &busy, const char *caller) {
  // The company comes first, and if it fails the employee table is not touched. The caller's name
  // is passed in so that the log entry points at the slot that started the load rather than at
  // this helper.
  if (dlg.loadFirma() != 0) {
    busy.end();
    tevq_err("%s: loadFirma() fails", tev_err_location(caller, __LINE__, __FILE_NAME__));
    tevq_internalError(tev_err_location(caller, __LINE__, __FILE_NAME__));
    return false;
  }
  if (dlg.loadPersonal() != 0) {
    busy.end();
    tevq_err("%s: loadPersonal() fails", tev_err_location(caller, __LINE__, __FILE_NAME__));
    tevq_internalError(tev_err_location(caller, __LINE__, __FILE_NAME__));
    return false;
  }
  return true;
}

}  // namespace

// --- the employee rows ----------------------------------------------------------

tevQDLSCheckListItem::tevQDLSCheckListItem(QTreeWidget *list) : QTreeWidgetItem(list) {
  // Qt draws a check box only for a column that has a check state, so the state is set explicitly
  // even though it is the unchecked one.
  setFlags(flags() | Qt::ItemIsUserCheckable);
  setCheckState(0, Qt::Unchecked);
}

int tevQDLSCheckListItem::compare(const QTreeWidgetItem *other, int column) const {
  // Only the two date columns need a sort key. The personnel number is zero-padded to six digits
  // by loadPersonal(), so text order is also numeric order there: "000042" comes before "000100".
  if (column == 4 || column == 5)
    return dlsDlgCompareText(dlsDlgDateKey(text(column)), dlsDlgDateKey(other->text(column)));
  return dlsDlgCompareText(text(column), other->text(column));
}

bool tevQDLSCheckListItem::operator<(const QTreeWidgetItem &other) const {
  const QTreeWidget *tw = treeWidget();
  // Qt calls this operator while sorting and passes no column, so it is taken from the list. A row
  // outside any list compares by personnel number.
  return compare(&other, tw ? tw->sortColumn() : 1) < 0;
}

// --- the dialog -------------------------------------------------------------------

tevqKesaDLSImportDialog::tevqKesaDLSImportDialog(tevqKesaIf *kesa, const tevqKesaDLSIndex *index,
                                                 const QStringList &latestLa,
                                                 const QStringList &pnrMap,
                                                 const QStringList &laMap)
    : tevQDialog(nullptr, "tevqKesaDLSImportDialog", true),
      kesa_(kesa),
      index_(index),
      latestLa_(latestLa),
      pnrMap_(pnrMap),
      laMap_(laMap) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - DLS Datenimport"));
  resize(600, 550);
  auto *vbox = new QVBoxLayout(this);
  vbox->setContentsMargins(10, 10, 10, 10);
  vbox->setSpacing(5);
  auto label = [this](const char *text) {
    auto *lb = new QLabel(QString::fromLatin1(text), this);
    lb->setFixedSize(100, 20);
    return lb;
  };
  auto *r1 = new QHBoxLayout;
  r1->addWidget(label(" Firma:"));
  r1->addStretch();
  vbox->addLayout(r1);
  browser_ = new tevQTextBrowser(this);
  browser_->resize(600, 110);
  browser_->setMaximumHeight(110);
  vbox->addWidget(browser_);
  auto *r3 = new QHBoxLayout;
  r3->addWidget(label(" Personal:"));
  r3->addStretch();
  vbox->addLayout(r3);

  list_ = new tevqKesaListView(this, "personal");
  list_->resize(600, 300);
  list_->setMinimumSize(600, 300);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setAllColumnsShowFocus(true);
  list_->setColumnCount(6);
  list_->setHeaderLabels({QString(), QStringLiteral("PNR"), QStringLiteral("Name"),
                          QStringLiteral("Vorname"), QStringLiteral("Eintritt"),
                          QStringLiteral("Austritt")});
  const int widths[6] = {30, 50, 150, 150, 100, 100};
  for (int c = 0; c < 6; ++c) list_->setColumnWidth(c, widths[c]);
  list_->header()->setSectionsMovable(false);
  list_->header()->setSectionResizeMode(QHeaderView::Fixed);
  list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  list_->header()->setSectionsClickable(true);
  list_->header()->setSortIndicatorShown(true);
  // Sorting is driven by this connection and not by the view's own sorting, so rows stay where
  // they are while loadPersonal() fills them cell by cell.
  connect(list_->header(), &QHeaderView::sectionClicked, this,
          &tevqKesaDLSImportDialog::sortByHeader);
  vbox->addWidget(list_);

  auto *r5 = new QHBoxLayout;
  r5->addWidget(label(" Zeichensatz:"));
  cbEnc_ = new QComboBox(this);
  cbEnc_->setFixedSize(200, 22);
  for (const DlsDlgEncoding &e : kDlsDlgEncodings) cbEnc_->addItem(QString::fromLatin1(e.label));
  r5->addWidget(cbEnc_);
  r5->addStretch();
  vbox->addLayout(r5);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  vbox->addWidget(line);
  auto *r7 = new QHBoxLayout;
  pbLa_ = new tevQPushButton("LA zuordnen", this);
  pbLa_->setFixedSize(100, 25);
  pbCancel_ = new tevQPushButton("Abbrechen", this);
  pbCancel_->setFixedSize(80, 25);
  pbImp_ = new tevQPushButton("Importieren", this);
  pbImp_->setFixedSize(80, 25);
  r7->addWidget(pbLa_);
  r7->addStretch();
  r7->addWidget(pbCancel_);
  r7->addWidget(pbImp_);
  vbox->addLayout(r7);

  connect(cbEnc_, QOverload<int>::of(&QComboBox::activated), this,
          &tevqKesaDLSImportDialog::on_enc_changed);
  connect(pbLa_, &QPushButton::clicked, this, &tevqKesaDLSImportDialog::la_mapping);
  connect(pbCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(pbImp_, &QPushButton::clicked, this, &tevqKesaDLSImportDialog::checkValues);
  // Runs once control is back in the event loop, so errors found while reading appear after
  // construction is complete. Until then the list, the company text and the wage types are empty.
  QTimer::singleShot(0, this, &tevqKesaDLSImportDialog::init);
  valid_ = true;
}

tevqKesaDLSImportDialog::~tevqKesaDLSImportDialog() = default;

void tevqKesaDLSImportDialog::sortByHeader(int column) {
  // Column 0 holds only check boxes and is not sortable. Qt has already moved the sort arrow by
  // the time of the click signal, so it is put back to the column really in use.
  if (column < 1) {
    list_->header()->setSortIndicator(sortColumn_, sortOrder_);
    return;
  }
  // A second click on the same column reverses the order; a new column starts ascending. After a
  // click on "Name", another on "Name" gives descending and one on "Eintritt" ascending again.
  if (column == sortColumn_)
    sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  else
    sortOrder_ = Qt::AscendingOrder;
  sortColumn_ = column;
  list_->sortItems(sortColumn_, sortOrder_);
  list_->header()->setSortIndicator(sortColumn_, sortOrder_);
}

void tevqKesaDLSImportDialog::init() {
  // init() is a public slot, and a second run would rebuild laList_ and discard what la_mapping()
  // stored. The flag is set before any reading, so a failed run is not repeated either.
  if (initDone_) return;
  initDone_ = true;
  DlsDlgBusy busy;
  // The employer numbers: lines that raise the latest period so far.
  QStringList lines;
  if (!dlsDlgReadTable(index_->path[DLS_T_SV], tevqKesaDLSCodec::Latin1, false, &lines, &busy))
    return;
  const std::vector<int> &svCols = index_->cols[DLS_T_SV];
  auto svField = [&svCols](const QStringList &f, int col) {
    const int pos = svCols[col];
    // A column absent from the index (negative position) and a line too short to reach it both
    // give a null text. With position 7 and a line of five fields, f[7] would be out of range.
    return pos >= 0 && pos < f.size() ? f[pos] : QString();
  };
  int maxPeriod = 0;
  for (const QString &l : lines) {
    const QStringList f = tevqKesaDLSSplit(l);
    const int p = tevqKesaDLSPeriod(svField(f, DLS_SV_ABR_JAHR), svField(f, DLS_SV_ABR_MON));
    if (p <= maxPeriod) continue;
    maxPeriod = p;
    const QString ag = svField(f, DLS_SV_BETR_NR_AG);
    if (!ag.isEmpty() && !btnrs_.contains(ag)) btnrs_.append(ag);
  }
  // Must follow the loop above, because loadFirma() prints btnrs_ into the company text.
  if (!dlsDlgLoadTables(*this, busy, __func__)) return;
  // The wage types the latest period uses, preset from "la.map".
  if (!dlsDlgReadTable(index_->path[DLS_T_LA], tevqKesaDLSCodec::Latin1, false, &lines, &busy))
    return;
  const std::vector<int> &laCols = index_->cols[DLS_T_LA];
  laList_.clear();
  for (const QString &l : lines) {
    const QStringList f = tevqKesaDLSSplit(l);
    auto at = [&f, &laCols](int col) {
      const int pos = laCols[col];
      return pos >= 0 && pos < f.size() ? f[pos] : QString();
    };
    const QString nr = at(DLS_LA_NR);
    // Wage types that the latest period does not use are left out, so the mapping dialog never
    // offers them. This test compares the number as text, whereas the match against "la.map" below
    // compares integers.
    if (!latestLa_.contains(nr)) continue;
    tevqKesaDLSLa e;
    e.dlsNr = nr;
    e.name = at(DLS_LA_BEZ);
    // The first matching line wins. A line "100;120" gives export wage type 100 the number 120 and
    // ticks both its import and its PLA box; a wage type with no line stays unticked.
    for (const QString &m : laMap_) {
      const QStringList mf = m.split(QLatin1Char(';'), Qt::KeepEmptyParts);
      if (tevqKesaDLSInt(mf.value(0)) == tevqKesaDLSInt(nr)) {
        e.laNr = tevqKesaDLSInt(mf.value(1));
        e.selected = e.pla = true;
        break;
      }
    }
    laList_.push_back(e);
  }
  // Ended by hand because the warning below may wait for the user.
  busy.end();
  const l_xml2_el_firma *firma = kesa_ ? kesa_->currentFirma() : nullptr;
  const QString btnr = firma && firma->btnr ? QString::fromLatin1(firma->btnr) : QString();
  // btnrs_ never holds an empty entry, so a current company without a number, or no current
  // company, also brings up the warning. It is only a notice: the dialog stays usable, and raise()
  // brings it back to the front.
  if (!btnrs_.contains(btnr)) {
    tevq_stdWarning("%s",
                    "Betriebsnummer aus DLS ist nicht identisch mit Betriebsnummer aus Firmenstamm");
    raise();
  }
}

int tevqKesaDLSImportDialog::loadFirma() {
  QStringList lines;
  if (!dlsDlgReadTable(index_->path[DLS_T_AG], codec, true, &lines)) return 1;
  tevqKesaDLSTable t;
  // Only the last line of the company table is shown. The table is built from that one line, which
  // is why the fields below are read from row 0.
  if (!lines.isEmpty()) t.set({lines.last()}, index_->cols[DLS_T_AG], -1, -1, -1);
  // The values go into an HTML text, so each is escaped; a company name with "&" or "<" would
  // otherwise be read as markup.
  auto f = [&t](int col) { return t.field(0, col).toHtmlEscaped(); };
  QString html = QStringLiteral("<qt><p><table>");
  html += QStringLiteral("<tr><td>Name: </td><td><b>") + f(DLS_AG_NAME) +
          QStringLiteral("</b><td></tr>");
  html += QStringLiteral("<tr><td>Adresse: </td><td><b>") + f(DLS_AG_STRASSE_NR) +
          QStringLiteral("</b><td></tr>");
  html += QStringLiteral("<tr><td></td><td><b>") + f(DLS_AG_PLZ) + QLatin1Char(' ') +
          f(DLS_AG_ORT) + QStringLiteral("</b><td></tr>");
  html += QStringLiteral("<tr><td>Betriebsnummer: </td><td><b>") +
          btnrs_.join(QLatin1Char(' ')).toHtmlEscaped() + QStringLiteral("</b><td></tr>");
  html += QStringLiteral("</table></qt>");
  browser_->setHtml(html);
  return 0;
}

int tevqKesaDLSImportDialog::loadPersonal() {
  QStringList lines;
  if (!dlsDlgReadTable(index_->path[DLS_T_AN], codec, true, &lines)) return 1;
  tevqKesaDLSTable t;
  t.set(lines, index_->cols[DLS_T_AN], DLS_AN_PERS_NR, DLS_AN_ABR_JAHR, DLS_AN_ABR_MON);
  // Reloading drops the old rows together with the ticks the user had set; each new row gets its
  // tick from the exit date again.
  list_->clear();
  const int year = kesa_ ? kesa_->currentYear() : 0;
  const int mo = kesa_ ? kesa_->currentMo() : 0;
  // First day of the current period, the limit for the preselection. A month outside 1 to 12 falls
  // back to January. Without a company interface the year is 0, which QDate does not accept, so
  // only rows without an exit date get ticked.
  const QDate periodStart(year, mo >= 1 && mo <= 12 ? mo : 1, 1);
  const tevqKesaDLSPnrMap pnrMap(pnrMap_);
  for (int nr : t.pnrs()) {
    // When no best row is reported, the employee's first row is used, so every number in the table
    // still appears in the list.
    int row = t.bestRow(nr);
    if (row < 0) row = t.rowsOf(nr).front();
    auto *it = new tevQDLSCheckListItem(list_);
    it->setText(1, QString::asprintf("%06d", pnrMap.shown(nr)));
    // The export number itself: two rows may show the same number.
    it->setData(1, Qt::UserRole, nr);
    it->setText(2, t.field(row, DLS_AN_NACHNAME));
    it->setText(3, t.field(row, DLS_AN_VORNAME));
    it->setText(4, dlsDlgDate(t, row, {DLS_AN_EINTRITT2, DLS_AN_EINTRITT_L, DLS_AN_EINTRITT}));
    const QString exit =
        dlsDlgDate(t, row, {DLS_AN_AUSTRITT2, DLS_AN_AUSTRITT_L, DLS_AN_AUSTRITT});
    it->setText(5, exit);
    // Employees without an exit date are ticked. Otherwise the exit must lie after the first of
    // the period: for March 2024, "15.03.2024" is ticked, while "01.03.2024" and "29.02.2024" are
    // not. Text that does not form a valid date leaves the row unticked.
    bool on = exit.isEmpty();
    if (!on) {
      const QDate d(exit.right(4).toInt(), exit.mid(3, 2).toInt(), exit.left(2).toInt());
      on = d.isValid() && periodStart.isValid() && d > periodStart;
    }
    it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
  // The sort state is reset together with the actual sort, so the next header click in
  // sortByHeader() starts from what the list shows.
  sortColumn_ = 1;
  sortOrder_ = Qt::AscendingOrder;
  list_->sortItems(1, Qt::AscendingOrder);
  list_->header()->setSortIndicator(1, Qt::AscendingOrder);
  return 0;
}

void tevqKesaDLSImportDialog::on_enc_changed(int index) {
  // The codec has to change before the reload, since loadFirma() and loadPersonal() read it from
  // the member. An index outside the table keeps the previous codec.
  if (index >= 0 && index < static_cast<int>(std::size(kDlsDlgEncodings)))
    codec = kDlsDlgEncodings[index].codec;
  DlsDlgBusy busy;
  dlsDlgLoadTables(*this, busy, __func__);
}

void tevqKesaDLSImportDialog::la_mapping() {
  auto dlg = std::make_unique<tevqKesaDLSLAMapping>(this, laList_);
  if (!dlg->isValid()) {
    tevq_err("%s: new tevqKesaDLSLAMapping() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // Anything but a save leaves laList_ as it was.
  if (tevq_execDialog(dlg.get()) != 1) return;
  // The table belongs to the dialog, so its cells are copied into laList_ while dlg is still
  // alive.
  QTableWidget *t = dlg->table();
  laList_.clear();
  int count = 0;
  for (int r = 0; r < t->rowCount(); ++r) {
    tevqKesaDLSLa e;
    // Unticked rows are stored too, with selected false, so the next call offers the full list
    // again. A cell without an item reads as unticked, empty or 0.
    e.selected = t->item(r, 0) && t->item(r, 0)->checkState() == Qt::Checked;
    e.dlsNr = t->item(r, 1) ? t->item(r, 1)->text() : QString();
    e.name = t->item(r, 2) ? t->item(r, 2)->text() : QString();
    e.laNr = t->item(r, 3) ? tevqKesaDLSInt(t->item(r, 3)->text()) : 0;
    e.pla = t->item(r, 4) && t->item(r, 4)->checkState() == Qt::Checked;
    if (e.selected) ++count;
    laList_.push_back(e);
  }
  tevq_stdInfo("%d Lohnart%s zum Importieren ausgewählt.", count, count > 1 ? "en" : "");
}

void tevqKesaDLSImportDialog::checkValues() {
  for (const tevqKesaDLSLa &e : laList_) {
    // The presets from "la.map" get here even if the mapping dialog was never opened, so the range
    // 1 to 999 is tested again. Wage types that are not selected may have any number, including 0.
    // The first bad entry keeps the dialog open.
    if (e.selected && (e.laNr < 1 || e.laNr > 999)) {
      tevq_stdError("%s", "Ungültige Lohnart gefunden. Bitte Lohnarten bearbeiten.");
      return;
    }
  }
  accept();
}
