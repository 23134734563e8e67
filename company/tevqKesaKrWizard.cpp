/*
 * Assigns ledger accounts to a company's wage types and insurers in four steps: choose the chart,
 * edit the wage-type accounts, edit the insurer accounts, look over the summary. Between the steps
 * the two tables hold the working state: fillStored loads them from the company record,
 * fillProposals overwrites them from the chart, and the summary and apply read them back.
 * onValidatePage decides on leaving the first page whether the tables are refilled, with
 * filledFor_ remembering what they were last filled from. The company record itself stays
 * untouched until accept has written a changed copy to disk.
 */
#include "tevqKesaKrWizard.h"

#include <cstdlib>
#include <string>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "firma_files.h"
#include "globals.h"
#include "ke_la_attr_bits.h"
#include "ke_xml_firma.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tev_str.h"
#include "tev_xml2_cel.h"
#include "tevqColumnFit.h"
#include "tevqKesaDialog.h"
#include "tevqKesaFirma.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"

namespace {

// Columns of the wage-type table and of the insurer table.
enum { KR_COL_NR = 0, KR_COL_NAME = 1, KR_COL_KIND = 2, KR_COL_KONTO = 3, KR_COL_VERB = 4 };
// Tells which list of the company record a row of the insurer table came from, so that apply
// writes its accounts back to the same list.
enum { KR_LIST_KK = 1, KR_LIST_BV = 2 };

// UNCLEAR falls to the default and leaves the kind cell blank.
const char *krKindText(int kind) {
  switch (kind) {
    case tevqKesaKrWizard::GROSS:
      return "Bruttobezug";
    case tevqKesaKrWizard::NET_DEDUCTION:
      return "Nettoabzug";
    case tevqKesaKrWizard::BENEFIT_IN_KIND:
      return "Sachbezug";
    default:
      return "";
  }
}

// Fallback row for wage types the chart does not list itself. Null when the chart is null or none
// of its rows has a wage type.
const tev_xml2_cel_konto *krChartGeneral(const tev_xml2_cel_skr_konten *chart) {
  // The chart's row of the lowest wage type: the standard wages account and
  // the liability for wages and salaries.
  const tev_xml2_cel_konto *best = nullptr;
  for (const xml2_list *n = chart ? chart->konto_list : nullptr; n; n = n->next) {
    auto *k = static_cast<const tev_xml2_cel_konto *>(n->v);
    if (!k || !k->la) continue;
    // Compared as numbers, because as texts "100" would sort before "20". Of two rows with the
    // same lowest wage type the first one stays.
    if (!best || atoi(k->la) < atoi(best->la)) best = k;
  }
  return best;
}

// A std::string must not be built from a null pointer, and the record's text fields may be null.
std::string krText(const char *s) { return s ? s : ""; }

// The flags are set as a whole, so a cell that is not editable can still be selected and copied
// from but not typed into.
QTableWidgetItem *krCell(const std::string &text, bool editable) {
  auto *it = new QTableWidgetItem(QString::fromLatin1(text.c_str()));
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) f |= Qt::ItemIsEditable;
  it->setFlags(f);
  return it;
}

// A cell without an item reads as empty. Outer blanks are cut here, so an account typed as " 1200
// " is checked, summarised and saved as "1200".
std::string krCellText(const QTableWidget *t, int row, int col) {
  const QTableWidgetItem *it = t->item(row, col);
  return it ? it->text().trimmed().toLatin1().toStdString() : std::string();
}

// Empty is valid and means no account. "123456789" passes with nine digits, a tenth digit or
// "12-34" does not. The digits stay text, so leading zeros are kept.
bool krIsAccount(const std::string &s) {
  if (s.empty()) return true;
  if (s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// An emptied cell is handed on as null and not as an empty text.
void krSetAccount(char **field, const std::string &v) {
  ke_xml_set_text(field, v.empty() ? nullptr : v.c_str());
}

// Creates the table as a child of parent with its titles but no rows; the fill methods add those.
QTableWidget *krTable(QWidget *parent, const char *name, const QStringList &headers) {
  auto *t = new QTableWidget(0, headers.size(), parent);
  t->setObjectName(QString::fromLatin1(name));
  t->setHorizontalHeaderLabels(headers);
  t->verticalHeader()->setVisible(false);
  t->horizontalHeader()->setStretchLastSection(true);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Each column as wide as its title and values; the window grows with them.
  tevq_growWindowWithColumns(t);
  return t;
}

// True as soon as one wage type, health insurer or pension institution has a non-empty account.
// The chart name stored in skr does not count. The constructor uses the result to preset the
// proposal box and to know whether a proposal would replace existing accounts.
bool krHasAssignments(const l_xml2_el_firma *f) {
  auto set = [](const char *s) { return s && *s; };
  for (const xml2_list *l = f ? f->la_list : nullptr; l; l = l->next) {
    auto *e = static_cast<const l_xml2_el_firma_la *>(l->v);
    if (e && (set(e->konto) || set(e->konto_verb))) return true;
  }
  for (const xml2_list *l = f ? f->kk_list : nullptr; l; l = l->next) {
    auto *e = static_cast<const l_xml2_el_firma_kk *>(l->v);
    if (e && (set(e->agkonto) || set(e->bb_konto))) return true;
  }
  for (const xml2_list *l = f ? f->bv_list : nullptr; l; l = l->next) {
    auto *e = static_cast<const l_xml2_el_firma_bv *>(l->v);
    if (e && set(e->bb_konto)) return true;
  }
  return false;
}

}  // namespace

// Origin of one row of the insurer table: the list and the entry's number. agRows_[i] belongs to
// table row i, so both have to be filled together and the rows must not be re-sorted.
struct tevqKesaKrWizard::AgRow {
  int list;
  std::string nr;
};

// Sorts a wage type by its attribute bits. The order matters: one of the special bits makes it
// UNCLEAR whatever else is set, and so do the net-deduction and benefit-in-kind bits together.
// With neither of these two it counts as GROSS, so attr = 0 gives GROSS too.
int tevqKesaKrWizard::kindOf(long long attr) {
  const auto a = static_cast<uint64_t>(attr);
  if (a &
      (LA_ATTR_INTERN | LA_ATTR_BRUTTOABZUG_BASIS | LA_ATTR_DIREKTVERSICHERUNG | LA_ATTR_STFR_3_63))
    return UNCLEAR;
  const bool net = a & LA_ATTR_NETTOABZUG;
  const bool kind = a & LA_ATTR_SACHBEZUG;
  if (net && kind) return UNCLEAR;
  if (net) return NET_DEDUCTION;
  if (kind) return BENEFIT_IN_KIND;
  return GROSS;
}

// Finds the accounts in falling order of precision: the chart's own row for the wage type, then
// the row of its base wage type, then the chart's general row. Without a chart, or without a
// usable row, the accounts stay empty and only the kind is set.
tevqKesaKrWizard::Proposal tevqKesaKrWizard::propose(const tev_xml2_cel_skr_konten *chart, int la,
                                                     long long attr, int base) {
  Proposal p;
  p.kind = kindOf(attr);
  if (!chart) return p;
  // An own row is taken over complete, whatever the kind, so even an UNCLEAR wage type gets
  // accounts when the chart lists it.
  if (const tev_xml2_cel_konto *own = tev_xml2_cel_skr_konten_lookup(chart, la)) {
    p.konto = krText(own->konto);
    p.kontoVerb = krText(own->konto_verbindlichkeit);
    return p;
  }
  const tev_xml2_cel_konto *general = krChartGeneral(chart);
  if (!general) return p;
  // Say wage type 250 has no row but its base 20 has one: as GROSS it gets both accounts of row
  // 20, as BENEFIT_IN_KIND only the first. As NET_DEDUCTION it ignores row 20 and takes the
  // general row's liability account. A base of 0 means there is none.
  const tev_xml2_cel_konto *byBase =
      base > 0 ? tev_xml2_cel_skr_konten_lookup(chart, base) : nullptr;
  const tev_xml2_cel_konto *expense = byBase ? byBase : general;
  switch (p.kind) {
    case GROSS:
      p.konto = krText(expense->konto);
      p.kontoVerb = krText(expense->konto_verbindlichkeit);
      break;
    case BENEFIT_IN_KIND:
      // Booked as wages; nothing is paid out, so no liability arises.
      p.konto = krText(expense->konto);
      break;
    case NET_DEDUCTION:
      // Withheld from the pay and owed to a third party: a liability only.
      p.kontoVerb = krText(general->konto_verbindlichkeit);
      break;
    // UNCLEAR gets no proposal; the user has to enter the accounts.
    default:
      break;
  }
  return p;
}

// This name is shown to the user and also stored in the record's skr field. The constructor finds
// the chart again by the "04" in it, so that part has to stay.
const char *tevqKesaKrWizard::chartName(int skr) { return skr == 4 ? "SKR04" : "SKR03"; }

// Precondition for starting the wizard: a company is loaded and may be changed. In both refusals
// the user has been told when this returns false, so the caller needs no message of its own.
bool tevqKesaKrWizard::mayOpen(tevqKesaIf *kesa) {
  if (!kesa || !kesa->currentFirma()) {
    tevq_stdError("<qt><p>Es ist keine Firma geöffnet.</p></qt>");
    return false;
  }
  if (kesa->isReadOnly()) {
    kesa->showReadOnlyInfo();
    return false;
  }
  return true;
}

// Builds the four pages first and loads the company's data last, since setChart, fillStored and
// the check box need the finished widgets.
tevqKesaKrWizard::tevqKesaKrWizard(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaWizard(parent, kesa, "kr_wizard", true) {
  setWindowTitle(QStringLiteral("Kontierungsassistent"));

  pageSkr_ = new tevqKesaDialog(this, kesa, "kr_skr");
  auto *v1 = new QVBoxLayout(pageSkr_);
  auto *intro = new QLabel(
      QStringLiteral("<qt><p>Der Assistent ordnet den Lohnarten und den Arbeitgeberanteilen der "
                     "Firma die Konten des Buchungsbelegs zu.</p><p>Bitte wählen Sie den "
                     "Kontenrahmen der Finanzbuchhaltung.</p></qt>"),
      pageSkr_);
  intro->setWordWrap(true);
  v1->addWidget(intro);
  auto *box = new QGroupBox(QStringLiteral("Kontenrahmen"), pageSkr_);
  auto *vb = new QVBoxLayout(box);
  const Globals *g = kesa ? kesa->globals() : nullptr;
  // Without a loaded chart the button shows the short name alone. It can still be chosen;
  // onValidatePage refuses the step then.
  auto label = [](const char *shortName, const tev_xml2_cel_skr_konten *c) {
    QString t = QString::fromLatin1(shortName);
    if (c && c->name) t += QStringLiteral(" - ") + QString::fromLatin1(c->name);
    return t;
  };
  rb03_ = new QRadioButton(label("SKR03", g ? g->skr03 : nullptr), box);
  rb03_->setObjectName(QStringLiteral(":rb_skr03"));
  rb04_ = new QRadioButton(label("SKR04", g ? g->skr04 : nullptr), box);
  rb04_->setObjectName(QStringLiteral(":rb_skr04"));
  auto *group = new QButtonGroup(box);
  group->addButton(rb03_, 3);
  group->addButton(rb04_, 4);
  vb->addWidget(rb03_);
  vb->addWidget(rb04_);
  v1->addWidget(box);
  cbPropose_ =
      new QCheckBox(QStringLiteral("Konten aus dem Kontenrahmen neu &vorschlagen"), pageSkr_);
  cbPropose_->setObjectName(QStringLiteral(":cb_propose"));
  v1->addWidget(cbPropose_);
  v1->addStretch();
  addPage(pageSkr_, QStringLiteral("Schritt 1: Kontenrahmen"));

  pageLa_ = new tevqKesaDialog(this, kesa, "kr_la");
  auto *v2 = new QVBoxLayout(pageLa_);
  twLa_ = krTable(pageLa_, ":tw_la",
                  {QStringLiteral("Lohnart"), QStringLiteral("Bezeichnung"), QStringLiteral("Art"),
                   QStringLiteral("Konto"), QStringLiteral("Konto Verbindlichkeit")});
  v2->addWidget(twLa_);
  addPage(pageLa_, QStringLiteral("Schritt 2: Konten der Lohnarten"));

  pageAg_ = new tevqKesaDialog(this, kesa, "kr_ag");
  auto *v3 = new QVBoxLayout(pageAg_);
  twAg_ = krTable(pageAg_, ":tw_ag",
                  {QStringLiteral("Nr"), QStringLiteral("Name"), QStringLiteral("Art"),
                   QStringLiteral("Arbeitgeberkonto"), QStringLiteral("Konto Buchungsbeleg")});
  v3->addWidget(twAg_);
  addPage(pageAg_, QStringLiteral("Schritt 3: Konten der Arbeitgeberanteile"));

  pageSum_ = new tevqKesaDialog(this, kesa, "kr_sum");
  auto *v4 = new QVBoxLayout(pageSum_);
  lbSum_ = new QLabel(pageSum_);
  lbSum_->setObjectName(QStringLiteral(":lb_sum"));
  v4->addWidget(lbSum_);
  twSum_ = krTable(pageSum_, ":tw_sum",
                   {QStringLiteral("Zuordnung"), QStringLiteral("Konto"),
                    QStringLiteral("Konto Verbindlichkeit")});
  // The first column is filled with plain items, which Qt makes editable by default, so editing is
  // switched off for the whole table.
  twSum_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v4->addWidget(twSum_);
  addPage(pageSum_, QStringLiteral("Schritt 4: Zusammenfassung"));
  setFinishEnabled(pageSum_, true);
  finishButton()->setText(QStringLiteral("&Fertigstellen"));

  // onValidatePage answers through its bool reference, so it has to run directly within the emit;
  // a queued connection could not return the result.
  connect(this, &tevqKesaWizard::validatePage, this, &tevqKesaKrWizard::onValidatePage);
  resize(640, 460);

  const l_xml2_el_firma *f = kesa ? kesa->currentFirma() : nullptr;
  // Leaves before ok_ is set. accept does nothing while ok_ is false.
  if (!f) {
    tevq_err("%s: no company record is loaded", TEV_LOC);
    return;
  }
  // "SKR04" selects 4; a missing name or one without "04" selects 3.
  setChart(f->skr && strstr(f->skr, "04") ? 4 : 3);
  hadAssignments_ = krHasAssignments(f);
  // With accounts already stored the box starts unchecked, so simply stepping through the pages
  // keeps them.
  cbPropose_->setChecked(!hadAssignments_);
  fillStored();
  ok_ = true;
}

tevqKesaKrWizard::~tevqKesaKrWizard() = default;

int tevqKesaKrWizard::chart() const { return rb04_->isChecked() ? 4 : 3; }

void tevqKesaKrWizard::setChart(int skr) { (skr == 4 ? rb04_ : rb03_)->setChecked(true); }

// Null when the globals or the chart are not loaded. propose accepts that, while onValidatePage
// stops the user at the first page.
const tev_xml2_cel_skr_konten *tevqKesaKrWizard::chartOf(int skr) const {
  const Globals *g = kesa ? kesa->globals() : nullptr;
  if (!g) return nullptr;
  return skr == 4 ? g->skr04 : g->skr03;
}

// Rebuilds both tables from the company record and drops whatever was typed into them. It needs a
// loaded company; the constructor calls it only after checking that. Entries without a number are
// skipped because apply could not find them again.
void tevqKesaKrWizard::fillStored() {
  const l_xml2_el_firma *f = kesa->currentFirma();
  twLa_->setRowCount(0);
  for (const xml2_list *l = f->la_list; l; l = l->next) {
    auto *e = static_cast<const l_xml2_el_firma_la *>(l->v);
    if (!e || !e->la) continue;
    int64_t attr = 0;
    int base = 0;
    // The program's own data on the wage type comes first; the attributes stored in the company's
    // entry serve only when it has none. base is required by the call but not used here.
    if (!kesa->getLaVal(atoi(e->la), &attr, &base, nullptr)) attr = tev_atoll(e->attr_val);
    const int row = twLa_->rowCount();
    twLa_->insertRow(row);
    twLa_->setItem(row, KR_COL_NR, krCell(e->la, false));
    twLa_->setItem(row, KR_COL_NAME, krCell(krText(e->name), false));
    twLa_->setItem(row, KR_COL_KIND, krCell(krKindText(kindOf(attr)), false));
    twLa_->setItem(row, KR_COL_KONTO, krCell(krText(e->konto), true));
    twLa_->setItem(row, KR_COL_VERB, krCell(krText(e->konto_verb), true));
  }
  twAg_->setRowCount(0);
  agRows_.clear();
  // Adds the table row and its agRows_ entry in one step, which keeps the two in line.
  auto addAg = [this](int list, const char *nr, const char *name, const char *kind, const char *ag,
                      bool agField, const char *bb) {
    const int row = twAg_->rowCount();
    twAg_->insertRow(row);
    twAg_->setItem(row, KR_COL_NR, krCell(krText(nr), false));
    twAg_->setItem(row, KR_COL_NAME, krCell(krText(name), false));
    twAg_->setItem(row, KR_COL_KIND, krCell(kind, false));
    // A pension institution's record has no employer account.
    twAg_->setItem(row, KR_COL_KONTO, krCell(agField ? krText(ag) : std::string(), agField));
    twAg_->setItem(row, KR_COL_VERB, krCell(krText(bb), true));
    agRows_.push_back({list, krText(nr)});
  };
  for (const xml2_list *l = f->kk_list; l; l = l->next) {
    auto *e = static_cast<const l_xml2_el_firma_kk *>(l->v);
    if (e && e->nr)
      addAg(KR_LIST_KK, e->nr, e->name, "Krankenkasse", e->agkonto, true, e->bb_konto);
  }
  for (const xml2_list *l = f->bv_list; l; l = l->next) {
    auto *e = static_cast<const l_xml2_el_firma_bv *>(l->v);
    // The institution's name sits in its address, which may be missing; the name cell is blank
    // then.
    if (e && e->nr)
      addAg(KR_LIST_BV, e->nr, e->adr ? e->adr->name : nullptr, "Versorgungswerk", nullptr, false,
            e->bb_konto);
  }
  twLa_->resizeColumnsToContents();
  twAg_->resizeColumnsToContents();
}

void tevqKesaKrWizard::fillProposals() {
  // The tables start from the stored record; then every account shown is
  // replaced by the chart's proposal (or cleared where there is none).
  fillStored();
  const tev_xml2_cel_skr_konten *c = chartOf(chart());
  for (int row = 0; row < twLa_->rowCount(); ++row) {
    const int la = atoi(krCellText(twLa_, row, KR_COL_NR).c_str());
    int64_t attr = 0;
    int base = 0;
    // Same fallback as in fillStored, but the base wage type is needed here too. If the company
    // has no entry either, attr and base become 0, which propose treats as GROSS without a base.
    if (!kesa->getLaVal(la, &attr, &base, nullptr)) {
      const l_xml2_el_firma_la *e = kesa->getFirmaLa(la);
      attr = e ? tev_atoll(e->attr_val) : 0;
      base = e && e->base_la ? atoi(e->base_la) : 0;
    }
    const Proposal p = propose(c, la, attr, base);
    twLa_->item(row, KR_COL_KONTO)->setText(QString::fromLatin1(p.konto.c_str()));
    twLa_->item(row, KR_COL_VERB)->setText(QString::fromLatin1(p.kontoVerb.c_str()));
  }
  // The chart holds no accounts for the insurers: they are left for the user.
  for (int row = 0; row < twAg_->rowCount(); ++row) {
    twAg_->item(row, KR_COL_KONTO)->setText(QString());
    twAg_->item(row, KR_COL_VERB)->setText(QString());
  }
}

// Built from the table cells and not from the record, so it shows what apply is going to write,
// typed changes included.
void tevqKesaKrWizard::fillSummary() {
  const tev_xml2_cel_skr_konten *c = chartOf(chart());
  QString head = QStringLiteral("Kontenrahmen: ") + QString::fromLatin1(chartName(chart()));
  if (c && c->name) head += QStringLiteral(" (") + QString::fromLatin1(c->name) + QLatin1Char(')');
  lbSum_->setText(head);
  twSum_->setRowCount(0);
  auto add = [this](const QString &what, const std::string &konto, const std::string &verb) {
    // Rows without an account are left out, so the summary can be shorter than the two tables.
    if (konto.empty() && verb.empty()) return;
    const int row = twSum_->rowCount();
    twSum_->insertRow(row);
    twSum_->setItem(row, 0, new QTableWidgetItem(what));
    twSum_->setItem(row, 1, krCell(konto, false));
    twSum_->setItem(row, 2, krCell(verb, false));
  };
  for (int row = 0; row < twLa_->rowCount(); ++row)
    add(QStringLiteral("Lohnart %1 %2")
            .arg(twLa_->item(row, KR_COL_NR)->text(), twLa_->item(row, KR_COL_NAME)->text()),
        krCellText(twLa_, row, KR_COL_KONTO), krCellText(twLa_, row, KR_COL_VERB));
  for (int row = 0; row < twAg_->rowCount(); ++row)
    add(QStringLiteral("%1 %2 %3")
            .arg(twAg_->item(row, KR_COL_KIND)->text(), twAg_->item(row, KR_COL_NR)->text(),
                 twAg_->item(row, KR_COL_NAME)->text()),
        krCellText(twAg_, row, KR_COL_KONTO), krCellText(twAg_, row, KR_COL_VERB));
  twSum_->resizeColumnsToContents();
}

// Checks the cells from firstCol on, row by row, and stops at the first invalid one. That cell
// becomes current so the user can correct it at once. A pension institution's locked employer cell
// is empty and passes.
bool tevqKesaKrWizard::checkTable(QTableWidget *table, int firstCol) {
  for (int row = 0; row < table->rowCount(); ++row)
    for (int col = firstCol; col < table->columnCount(); ++col) {
      const std::string v = krCellText(table, row, col);
      if (krIsAccount(v)) continue;
      // The message is rich text, so the typed value is escaped; a "<" in it would otherwise be
      // read as markup.
      tevq_stdError(
          "<qt><p>'%s' ist keine gültige Kontonummer (nur Ziffern, höchstens 9 "
          "Stellen).</p></qt>",
          QString::fromLatin1(v.c_str()).toHtmlEscaped().toLatin1().constData());
      table->setCurrentCell(row, col);
      table->setFocus();
      return false;
    }
  return true;
}

// Called when a page is left and again by accept for the first three pages. Setting error keeps
// the user on the page; an error that is already set is passed on without further checks.
void tevqKesaKrWizard::onValidatePage(QWidget *page, bool &error) {
  if (error) return;
  if (page == pageSkr_) {
    if (!chartOf(chart())) {
      tevq_stdError("<qt><p>Der Kontenrahmen %s ist nicht geladen.</p></qt>", chartName(chart()));
      error = true;
      return;
    }
    // 0 stands for the stored accounts, 3 or 4 for proposals from that chart, the same scale as
    // filledFor_.
    const int want = cbPropose_->isChecked() ? chart() : 0;
    // An unchanged choice must not refill the tables, or going back and forth would lose typed
    // accounts. After proposals from SKR04 filledFor_ is 4: leaving the page again with 4 returns
    // here, while switching to SKR03 gives 3 and refills.
    if (want == filledFor_) return;
    if (want == 0) {
      fillStored();
    } else {
      // Asks only on the way from stored accounts to proposals. A change from one chart to the
      // other replaces proposals and needs no question. Any answer but 11 keeps the page, with the
      // tables and filledFor_ as they were.
      if (hadAssignments_ && filledFor_ == 0 &&
          kesa->AskDialogConditional(TEVQ_KESA_CINFO_BB_WIZARD, "Nein", "Ja, fortsetzen", nullptr,
                                     1, 11,
                                     "<qt>Alle bestehenden Kontierungen werden gelöscht. "
                                     "Sicher?</qt>") != 11) {
        error = true;
        return;
      }
      fillProposals();
    }
    // Set only after the tables were filled, so a refused or failed step is tried again in full.
    filledFor_ = want;
  } else if (page == pageLa_) {
    if (!checkTable(twLa_, KR_COL_KONTO)) error = true;
  } else if (page == pageAg_) {
    if (!checkTable(twAg_, KR_COL_KONTO)) error = true;
  }
}

void tevqKesaKrWizard::showPage(QWidget *page) {
  // Filled anew each time before the page appears, since the accounts may have changed on the
  // earlier pages.
  if (page == pageSum_) fillSummary();
  tevqKesaWizard::showPage(page);
}

// Writes the chart name and the accounts of all table rows into rec, which must be a copy of the
// record the tables came from. Rows are matched by number and not by position; a row without a
// counterpart is passed over. Cells are not checked here, so checkTable has to have accepted them.
void tevqKesaKrWizard::apply(l_xml2_el_firma *rec) const {
  ke_xml_set_text(&rec->skr, chartName(chart()));
  for (int row = 0; row < twLa_->rowCount(); ++row) {
    const std::string la = krCellText(twLa_, row, KR_COL_NR);
    for (xml2_list *l = rec->la_list; l; l = l->next) {
      auto *e = static_cast<l_xml2_el_firma_la *>(l->v);
      if (!e || !e->la || la != e->la) continue;
      krSetAccount(&e->konto, krCellText(twLa_, row, KR_COL_KONTO));
      krSetAccount(&e->konto_verb, krCellText(twLa_, row, KR_COL_VERB));
      break;
    }
  }
  // Row i of the table and agRows_[i] describe the same insurer. The list is needed besides the
  // number to pick the right record type.
  for (size_t i = 0; i < agRows_.size(); ++i) {
    const int row = static_cast<int>(i);
    const AgRow &r = agRows_[i];
    if (r.list == KR_LIST_KK) {
      for (xml2_list *l = rec->kk_list; l; l = l->next) {
        auto *e = static_cast<l_xml2_el_firma_kk *>(l->v);
        if (!e || !e->nr || r.nr != e->nr) continue;
        krSetAccount(&e->agkonto, krCellText(twAg_, row, KR_COL_KONTO));
        krSetAccount(&e->bb_konto, krCellText(twAg_, row, KR_COL_VERB));
        break;
      }
    } else {
      // Only the posting account is written, as a pension institution has no employer account.
      for (xml2_list *l = rec->bv_list; l; l = l->next) {
        auto *e = static_cast<l_xml2_el_firma_bv *>(l->v);
        if (!e || !e->nr || r.nr != e->nr) continue;
        krSetAccount(&e->bb_konto, krCellText(twAg_, row, KR_COL_VERB));
        break;
      }
    }
  }
}

// Checks, saves, then updates the program, in that order. Each early return leaves the wizard open
// with the tables as typed, so the user can correct the input or try again.
void tevqKesaKrWizard::accept() {
  if (!ok_) return;
  bool error = false;
  // The first page returns early when its choice is unchanged, so this neither refills the tables
  // nor asks again. On an error the page concerned is brought up, because the message came while
  // another page was showing.
  for (QWidget *p : {static_cast<QWidget *>(pageSkr_), static_cast<QWidget *>(pageLa_),
                     static_cast<QWidget *>(pageAg_)}) {
    onValidatePage(p, error);
    if (error) {
      showPage(p);
      return;
    }
  }
  l_xml2_el_firma *stored = kesa->currentFirma();
  TEVQ_ASSERT(stored);
  // The accounts go into a copy that is written first: a failed write
  // leaves the file and the main window's record as they were.
  auto *fresh = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  // The whole record is copied, so the fields the wizard does not show are written back unchanged.
  tev_xml2_el_desc_el_copy(fresh, stored, l_xml2_el_firma_desc, 0);
  apply(fresh);
  const std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, kesa->currentZrDir());
  // Only over the version the main window read: another program's change
  // stays, and the clerk is told who made it when.
  if (saveFirmaXMLChecked(fresh, path.c_str(), kesa->currentFkn(), kesa->currentFirmaStamp(),
                          wd_err_anchor()) != 0) {
    l_xml2_el_firma_free(fresh);
    // A changed file is an expected case with its own message, so its error is cleared from the
    // shared stack; other failures stay there and are reported as internal errors.
    if (tev_err_has_code(wd_err_anchor(), TEV_ERR_FILE_CHANGED)) {
      tev_err_clear(wd_err_anchor());
      // The stamp is taken only to word the message. It gets a stack of its own, so a problem
      // while reading it does not mix with the shared one.
      tev_el_estack *st = tev_err_new();
      tev_file_stamp now;
      tev_file_stamp_take(path.c_str(), false, &now, st);
      tev_err_free(st);
      tevq_stdError("<qt>Die Kontenzuordnung wurde nicht gespeichert: die Firmenstammdaten "
                    "wurden inzwischen in einem anderen Programm %s, %s.<br>Die Daten des "
                    "anderen Programms bleiben gespeichert; Ihre Zuordnung steht weiter im "
                    "Assistenten. Wechseln Sie die Firma, um die Firmenstammdaten neu zu "
                    "laden.</qt>",
                    now.exists ? "geändert" : "gelöscht", tev_file_stamp_change_text(now).c_str());
      return;
    }
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (tevqKesaLog *log = kesa->log()) log->fileSaved(path.c_str());
  // The main window's record is refilled in place and not exchanged, so pointers to it remain
  // valid. Its old contents are released and the struct initialised before the copy; fresh is
  // freed afterwards, as the record now has its own copy.
  tev_xml2_el_desc_el_free(stored, l_xml2_el_firma_desc);
  tev_xml2_el_desc_el_init(stored, l_xml2_el_firma_desc);
  tev_xml2_el_desc_el_copy(stored, fresh, l_xml2_el_firma_desc, 0);
  l_xml2_el_firma_free(fresh);
  // Sent only now that the record in memory holds the new accounts, so receivers that read it see
  // the saved state.
  emit kesa->firmaChanged(kesa->currentFkn());
  // An open company window shows the record as it is stored now (the
  // wizard list saved it before the wizard started).
  if (auto *w = dynamic_cast<tevqKesaFirma *>(kesa->firmaWindow())) w->reload();
  tevqKesaWizard::accept();
}
