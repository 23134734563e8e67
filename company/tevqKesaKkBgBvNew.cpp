/*
 * Runs the dialog for a new Krankenkasse (KK) or Versorgungskasse (BV) of a company and builds the
 * record from the input. For a KK, fillTable() lists the insurers of the period, on_search()
 * narrows the list and on_table_current() puts the chosen one into the name and number fields.
 * After OK, exec() picks a free number with genNr(), fills kk_ or bv_ and returns 1;
 * takeTableData() adds address, bank and levy rates to a KK. The company record is read but not
 * changed here.
 */
#include "tevqKesaKkBgBvNew.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "globals.h"
#include "ke_xml_firma.h"
#include "mx_misc_kk2.h"
#include "mx_misc_kk2_main_xgen.h"
#include "mx_misc_kk2_uml_u1_xgen.h"
#include "mx_misc_kk2_uml_xgen.h"
#include "mx_misc_kk2_xgen.h"
#include "tevqKesaIf.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_cel.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqFormGrid.h"
#include "tevqKesaSearchHint.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"

namespace {

// Works for entry types with a text field nr. Numbers are compared by value, so "007" and "7" are
// the same one; entries without a number are passed over.
template <typename T>
void kkBgBvCollect(const xml2_list *l, std::set<int> *used) {
  for (; l; l = l->next) {
    auto *e = static_cast<const T *>(l->v);
    if (e && e->nr && *e->nr) used->insert(atoi(e->nr));
  }
}

// Fields that the chosen kind does not have are null and read as empty.
std::string kkBgBvText(const tevqKesaLineEdit *le) { return le ? le->valLatin1() : std::string(); }

// Gives two decimals, so 1.5 becomes "1.50".
std::string kkBgBvRate(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

// The three lists share one range of numbers: a number held by an entry of any of them is taken
// for all kinds. The kind decides where the search starts, not where it ends, so a KK could reach
// 700 and above once all lower numbers are in use. Without a company the starting number itself is
// returned.
int tevqKesaKkBgBvNew::genNr(const l_xml2_el_firma *firma, int kind) {
  int from;
  switch (kind) {
    case KK:
      // A health insurer's number starts at 1: 0 reads as no number in the
      // list and in the employee's selection.
      from = 1;
      break;
    case BG:
      from = 700;
      break;
    case BV:
      from = 900;
      break;
    default:
      return -1;
  }
  std::set<int> used;
  if (firma) {
    kkBgBvCollect<l_xml2_el_firma_kk>(firma->kk_list, &used);
    kkBgBvCollect<l_xml2_el_firma_bg2>(firma->bg2_list, &used);
    kkBgBvCollect<l_xml2_el_firma_bv>(firma->bv_list, &used);
  }
  // The lowest free number wins: with 1, 2 and 4 in use a KK gets 3. 800 is never given out, and
  // -1 means that nothing is free up to 999.
  for (int nr = from; nr <= 999; ++nr)
    if (nr != 800 && !used.count(nr)) return nr;
  return -1;
}

tevqKesaKkBgBvNew::tevqKesaKkBgBvNew(QWidget *parent, tevqKesaIf *kesa,
                                     const l_xml2_el_firma *firma, int kind)
    : tevqKesaDialog(parent, kesa, "kk_bg_bv_new", true), firma_(firma), kind_(kind) {
  // genNr() knows BG too, but there is no form for it: for that kind, or without a company, valid_
  // is not set and exec() returns 0 at once.
  if (!firma_ || (kind_ != KK && kind_ != BV)) return;
  setWindowTitle(kind_ == KK ? QStringLiteral("Neue Krankenkasse im Firmenstamm")
                             : QStringLiteral("Neue Versorgungskasse im Firmenstamm"));
  // The rows and the buttons are laid out, so that each text gets the room
  // its font needs; the design size (380 wide, 28 a row) is the least size.
  auto *outer = new QVBoxLayout(this);
  auto *form = new QFormLayout();
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  outer->addLayout(form);
  int rows = 0;
  // Adds one labelled field and counts it for the design height below. The help key serves as
  // object name as well.
  auto row = [this, form, &rows](const char *label, const char *help, int type, int maxLen) {
    auto *l = new QLabel(QString::fromLatin1(label), this);
    auto *le = new tevqKesaLineEdit(this, help, type);
    le->setObjectName(QString::fromLatin1(help));
    le->setMaxLength(maxLen);
    l->setBuddy(le);
    form->addRow(l, le);
    ++rows;
    return le;
  };
  if (kind_ == KK) {
    search_ = row("Suchen (Name oder Betriebsnummer):", ":le_search", tevQLineEdit::Text, 40);
    table_ = new QTreeWidget(this);
    table_->setObjectName(QStringLiteral(":lv_kk_table"));
    table_->setRootIsDecorated(false);
    table_->setHeaderLabels({QStringLiteral("Betriebsnummer"), QStringLiteral("Name")});
    table_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table_->setMinimumHeight(140);
    form->addRow(table_);
    hint_ = new tevqKesaSearchHint(this, QStringLiteral("Krankenkasse"), QStringLiteral("Krankenkassen"),
                                   QStringLiteral("keine Krankenkasse gefunden"));
    hint_->setMinimumHeight(hint_->fontMetrics().height() + 4);
    form->addRow(hint_);
    // Filled before the signals are connected: on_table_current() writes to name_ and bn_, which
    // are made further down.
    fillTable();
    connect(search_, &QLineEdit::textChanged, this, &tevqKesaKkBgBvNew::on_search);
    connect(table_, &QTreeWidget::currentItemChanged, this, &tevqKesaKkBgBvNew::on_table_current);
    // Return in the search takes the insurer it chose (the only one found,
    // or the row the clerk went to); nothing while none is chosen.
    connect(search_, &tevqKesaLineEdit::keyReturn, this, [this] {
      QTreeWidgetItem *it = table_->currentItem();
      if (it && !it->isHidden()) accept();
    });
    // The table and the hint line count as six rows of 28 in the design height.
    rows += 6;
  }
  name_ = row("Name:", ":le_name", tevQLineEdit::Text, 30);
  // Room for the longest name of the table: it is taken whole.
  QString longest;
  // Without a table (BV) the loop does not run and longest stays empty.
  for (int i = 0; table_ && i < table_->topLevelItemCount(); ++i) {
    const QString name = table_->topLevelItem(i)->text(1);
    if (name_->fontMetrics().horizontalAdvance(name) > name_->fontMetrics().horizontalAdvance(longest))
      longest = name;
  }
  tevqFormGrid::giveRoom(name_, longest);
  if (kind_ == KK) {
    bn_ = row("Betriebsnummer:", ":le_bn", tevQLineEdit::UInt, 8);
  } else {
    str_ = row("Straße:", ":le_str", tevQLineEdit::Text, 30);
    plz_ = row("PLZ:", ":le_plz", tevQLineEdit::Text, 10);
    ort_ = row("Ort:", ":le_ort", tevQLineEdit::Text, 30);
  }
  outer->addStretch();
  auto *buttons = new QHBoxLayout();
  buttons->addStretch();
  outer->addLayout(buttons);
  auto *cancel = new tevqKesaPushButton("&Abbrechen", this);
  cancel->setObjectName(QStringLiteral(":pb_cancel"));
  buttons->addWidget(cancel);
  auto *ok = new tevqKesaPushButton("&Übernehmen", this);
  ok->setObjectName(QStringLiteral(":pb_ok"));
  buttons->addWidget(ok);
  ok->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &tevqKesaKkBgBvNew::reject);
  connect(ok, &QPushButton::clicked, this, &tevqKesaKkBgBvNew::accept);
  // A KK form counts 9 rows (search, six for table and hint, name, number), which gives 15 + 252 +
  // 50 = 317; a BV form has 4 and gives 177. The layout's own minimum wins where it is larger.
  const QSize design(380, 15 + 28 * rows + 50);
  setMinimumSize(outer->minimumSize().expandedTo(design));
  resize(sizeHint().expandedTo(design));
  (search_ ? search_ : name_)->setFocus();
  valid_ = true;
}

void tevqKesaKkBgBvNew::fillTable() {
  Globals *g = kesa ? kesa->globals() : nullptr;
  std::set<int> shown;
  for (xml2_list *l = g && g->kk2_main ? g->kk2_main->kk_list : nullptr; l; l = l->next) {
    const auto *t = static_cast<const mx_misc_kk2 *>(l->v);
    // An insurer can stand in the list more than once; the set lets each number through the first
    // time and drops the repeats.
    if (!t || t->bn <= 0 || !shown.insert(t->bn).second) continue;
    // Only insurers that exist in the period.
    int code = 0;
    // The record found belongs to this function and is freed on both ways, also when it comes with
    // a code other than OK.
    mx_misc_kk2 *now = kesa->kkLookupCurrentSa(t->bn, &code, -1, -1);
    if (now && code != MX_MISC_KK2_LOOKUP_OK) {
      mx_misc_kk2_free(now);
      now = nullptr;
    }
    if (!now) continue;
    char bn[16];
    // Leading zeros are kept, 1234567 becoming "01234567", because missingInput() asks for exactly
    // eight characters.
    std::snprintf(bn, sizeof bn, "%08d", now->bn);
    const char *name = now->adr && now->adr->name ? now->adr->name : "";
    auto *item = new QTreeWidgetItem(table_, {QString::fromLatin1(bn), QString::fromLatin1(name)});
    item->setData(0, Qt::UserRole, now->bn);
    // Freed after the item is made, since name points into the record until QString has copied it.
    mx_misc_kk2_free(now);
  }
  table_->sortItems(1, Qt::AscendingOrder);
}

void tevqKesaKkBgBvNew::on_search(const QString &text) {
  const QString want = text.trimmed();
  QTreeWidgetItem *first = nullptr;
  for (int i = 0; i < table_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *it = table_->topLevelItem(i);
    // The number matches on any part of it, the name on any part regardless of case; an empty
    // search shows everything.
    const bool hit = want.isEmpty() || it->text(0).contains(want) ||
                     it->text(1).contains(want, Qt::CaseInsensitive);
    it->setHidden(!hit);
    if (hit && !first) first = it;
  }
  // A hidden row must not stay the choice. Clearing it runs on_table_current(), which also takes
  // back the values it had put into the fields.
  if (table_->currentItem() && table_->currentItem()->isHidden()) table_->setCurrentItem(nullptr);
  // One insurer found: it is the choice.
  int visible = 0;
  for (int i = 0; i < table_->topLevelItemCount(); ++i) visible += !table_->topLevelItem(i)->isHidden();
  // With a single row visible, first is that row. Several hits choose nothing new, but a current
  // row that is still visible stays chosen.
  if (visible == 1) table_->setCurrentItem(first);
  hint_->showResult(want, visible);
}

void tevqKesaKkBgBvNew::on_table_current() {
  QTreeWidgetItem *it = table_->currentItem();
  if (!it) {
    // The insurer taken from the list is no longer shown (the search left
    // it out): its name and number go with it, unless the user changed them.
    if (!takenBn_.empty() && kkBgBvText(bn_) == takenBn_ && kkBgBvText(name_) == takenName_) {
      name_->setVal("");
      bn_->setVal("");
    }
    takenName_.clear();
    takenBn_.clear();
    return;
  }
  // The insurer's name as the table writes it, whole even where it is
  // longer than a name typed here may be: the field shows it and says so.
  name_->setLookedUpVal(it->text(1).toLatin1().constData(), "der Krankenkassentabelle");
  bn_->setVal(it->text(0).toLatin1().constData());
  // Read back from the fields instead of from the row, because the later comparison is made with
  // what the fields return.
  takenName_ = kkBgBvText(name_);
  takenBn_ = kkBgBvText(bn_);
}

// Expects a fresh record whose adr and bank are unset, as both pointers are overwritten. If the
// lookup finds no valid insurer, the record keeps just what was typed.
void tevqKesaKkBgBvNew::takeTableData(l_xml2_el_firma_kk *kk) const {
  if (!kesa || !kk->bn) return;
  int code = 0;
  mx_misc_kk2 *t = kesa->kkLookupCurrentSa(atoi(kk->bn), &code, -1, -1);
  if (t && code != MX_MISC_KK2_LOOKUP_OK) {
    mx_misc_kk2_free(t);
    t = nullptr;
  }
  if (!t) return;
  if (t->adr) {
    kk->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    // Address and bank are copied in depth by their descriptions, because the looked-up record
    // they come from is freed at the end.
    tev_xml2_el_desc_el_copy(kk->adr, t->adr, tev_xml2_cel_adr_desc, 0);
  }
  if (t->bank) {
    kk->bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(kk->bank, t->bank, tev_xml2_cel_bank_desc, 0);
  }
  // The period's levy rates: the first entry is the one valid now.
  const auto *uml =
      t->uml_list ? static_cast<const mx_misc_kk2_uml *>(t->uml_list->v) : nullptr;
  if (uml) {
    const mx_misc_kk2_uml_u1 *u1 = nullptr;
    for (xml2_list *n = uml->u1_list; n; n = n->next) {
      const auto *e = static_cast<const mx_misc_kk2_uml_u1 *>(n->v);
      // Takes the first entry unless a later one is marked fl_common; among several marked ones
      // the first stays. For entries plain, common, common the second is used.
      if (e && (!u1 || (e->fl_common && !u1->fl_common))) u1 = e;
    }
    // Without a U1 entry u1_erst and u1 stay unset, while the U2 rate is still written.
    if (u1) {
      ke_xml_set_text(&kk->u1_erst, std::to_string(u1->erst).c_str());
      ke_xml_set_text(&kk->u1, kkBgBvRate(u1->p).c_str());
    }
    ke_xml_set_text(&kk->u2, kkBgBvRate(uml->u2).c_str());
  }
  mx_misc_kk2_free(t);
}

tevqKesaKkBgBvNew::~tevqKesaKkBgBvNew() {
  l_xml2_el_firma_kk_free(kk_);
  l_xml2_el_firma_bv_free(bv_);
}

const char *tevqKesaKkBgBvNew::missingInput() const {
  if (kkBgBvText(name_).empty()) return "den Namen";
  // The returned words are set into "Bitte geben Sie %s an.", so they carry their German article.
  // Null means that the input is complete.
  if (kind_ == KK && kkBgBvText(bn_).size() != 8) return "die achtstellige Betriebsnummer";
  return nullptr;
}

void tevqKesaKkBgBvNew::accept() {
  if (const char *missing = missingInput()) {
    tevq_stdError("<qt><p>Bitte geben Sie %s an.</p></qt>", missing);
    return;
  }
  tevqKesaDialog::accept();
}

int tevqKesaKkBgBvNew::exec() {
  // The modal run below calls exec again: that call is the dialog's own.
  if (running_) return tevqKesaDialog::exec();
  if (!valid_) return 0;
  // Results of an earlier run are dropped before the dialog shows, so a cancelled run leaves no
  // record behind.
  l_xml2_el_firma_kk_free(kk_);
  kk_ = nullptr;
  l_xml2_el_firma_bv_free(bv_);
  bv_ = nullptr;
  running_ = true;
  const int result = tevq_execDialog(this);
  running_ = false;
  // The input is tested once more, so that no record is made from incomplete fields even if the
  // dialog was accepted without passing through accept() above.
  if (result != QDialog::Accepted || missingInput()) return 0;
  // The number is looked up after the dialog has closed, so firma_ must live until then. The new
  // entry is not put into the company's lists here; a second run before that is done gets the same
  // number.
  const int nr = genNr(firma_, kind_);
  if (nr < 0) {
    tevq_stdError("<qt><p>Es ist keine freie Nummer für eine neue %s mehr vorhanden.</p></qt>",
                  kind_ == KK ? "Krankenkasse" : "Versorgungskasse");
    return 0;
  }
  char nrText[16];
  std::snprintf(nrText, sizeof nrText, "%d", nr);
  if (kind_ == KK) {
    kk_ = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
    ke_xml_set_text(&kk_->nr, nrText);
    ke_xml_set_text(&kk_->name, kkBgBvText(name_).c_str());
    ke_xml_set_text(&kk_->bn, kkBgBvText(bn_).c_str());
    // Comes after bn is set, since the lookup goes by that number.
    takeTableData(kk_);
  } else {
    bv_ = static_cast<l_xml2_el_firma_bv *>(l_xml2_el_firma_bv_new(nullptr, nullptr));
    ke_xml_set_text(&bv_->nr, nrText);
    bv_->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    ke_xml_set_text(&bv_->adr->name, kkBgBvText(name_).c_str());
    // Address parts left empty stay absent from the record; the name is certain to be there, as
    // missingInput() asks for it.
    auto setIf = [](char **field, const std::string &v) {
      if (!v.empty()) ke_xml_set_text(field, v.c_str());
    };
    setIf(&bv_->adr->str, kkBgBvText(str_));
    setIf(&bv_->adr->plz, kkBgBvText(plz_));
    setIf(&bv_->adr->ort, kkBgBvText(ort_));
  }
  return 1;
}
