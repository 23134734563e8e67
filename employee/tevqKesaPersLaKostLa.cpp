/*
 * Edits one cost-centre split through fields that binder_ ties to the tags of the record. The
 * constructor fills the combo boxes first and then loads the record into the fields, since stored
 * values need matching items. OK leads through complete to validateSplit, and the dialog is
 * accepted only if the pairs pass. The record stays unchanged until the list dialog calls
 * syncWidgets2XML after acceptance, so cancelling needs no undo. on_copy refills the same fields
 * from another split and keeps the wage type chosen here.
 */
#include "tevqKesaPersLaKostLa.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCancelOkButtons.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLaKostSelect.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersLaKost.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

namespace {

// Index i joins the parts of a pair: these tags, the percentage tags below, cbxKost_[i] and
// leP_[i] must stay in the same order.
const char *const kLaKostLaKostTags[5] = {"KOST1", "KOST2", "KOST3", "KOST4", "KOST5"};
const char *const kLaKostLaPTags[5] = {"P1", "P2", "P3", "P4", "P5"};

// Strips blanks at both ends, and a text of blanks alone becomes empty. For "  7 " the first and
// last other characters are both at index 2, so one character is taken.
std::string laKostLaTrim(const std::string &s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The wage-type number of a combo text ("200 Zulage"), -1 for an empty text.
int laKostLaNumber(const QString &text) {
  // The first three characters hold the key, in line with the key length of cbxLa_. "20 Zulage"
  // gives "20 ", trimmed to "20", and so the number 20.
  const std::string k = laKostLaTrim(tevq_std(text).substr(0, 3));
  return k.empty() ? -1 : atoi(k.c_str());
}


}  // namespace

tevqKesaPersLaKostLa::tevqKesaPersLaKostLa(tevqKesaPersLaKost *list,
                                           l_xml2_el_personal_la_kost *record)
    : tevqKesaDialog(list, list ? list->kesaIf() : nullptr, "pers_la_kost_la", true),
      list_(list) {
  setWindowTitle(record ? QStringLiteral("Lohnart Kostenstellenaufteilung")
                        : QStringLiteral("Lohnart Kostenstellenaufteilung (Neu)"));
  resize(360, 250);
  binder_ = new tevqKesaXml(l_xml2_el_personal_la_kost_desc);
  auto *outer = new QVBoxLayout(this);
  auto *grid = new QGridLayout();
  grid->addWidget(new QLabel(QStringLiteral("Lohnart:"), this), 0, 0);
  cbxLa_ = new tevqKesaComboBox(false, this, ":cbx_la");
  cbxLa_->setKeyLen(3);
  cbxLa_->setKeyMode(1);
  cbxLa_->setTypeAhead(true, false);
  cbxLa_->setInsertUnknown(true);
  cbxLa_->bindXml(binder_, "LA");
  grid->addWidget(cbxLa_, 0, 1);
  pbCopy_ = new tevqKesaPushButton("Kopieren...", this);
  pbCopy_->setObjectName(QStringLiteral(":pb_copy"));
  grid->addWidget(pbCopy_, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Kostenstelle:"), this), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("%:"), this), 1, 2);
  for (int i = 0; i < 5; ++i) {
    char name[32];
    snprintf(name, sizeof name, ":cbx_kost%d", i + 1);
    cbxKost_[i] = new tevqKesaComboBox(false, this, name);
    cbxKost_[i]->setKeyLen(10);
    cbxKost_[i]->setHideKey(true);
    cbxKost_[i]->setKeyMode(1);
    cbxKost_[i]->setTypeAhead(true, false);
    // Fills the box from the company's cost centres. It clears the box first, so keepUnknownKost
    // must run later or its items would be lost.
    initCbxKost(cbxKost_[i]);
    cbxKost_[i]->bindXml(binder_, kLaKostLaKostTags[i]);
    snprintf(name, sizeof name, ":le_p%d", i + 1);
    leP_[i] = new tevqKesaLineEdit(this, name, tevQLineEdit::UInt);
    leP_[i]->setMaxLength(3);
    leP_[i]->setBlankIfZero(true);
    leP_[i]->bindXml(binder_, kLaKostLaPTags[i]);
    grid->addWidget(cbxKost_[i], 2 + i, 1);
    grid->addWidget(leP_[i], 2 + i, 2);
  }
  outer->addLayout(grid);
  auto *buttons = new QHBoxLayout();
  auto *help = new tevqKesaPushButtonHelp(this);
  buttons->addWidget(help);
  buttons->addStretch();
  const tevqKesaCancelOkButtons pair = tevqKesaAddCancelOkButtons(buttons, this);
  pbCancel_ = pair.cancel;
  pbOk_ = pair.ok;
  outer->addLayout(buttons);
  initOnlineHelp("lakostla", help, false);
  connect(pbCopy_, &QPushButton::clicked, this, &tevqKesaPersLaKostLa::on_copy);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaPersLaKostLa::reject);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaPersLaKostLa::complete);
  connect(this, &tevqKesaDialog::navLeave, pbOk_, &QPushButton::click);

  // A new split is offered only wage types that have no row yet. When editing, that filter must
  // stay off, or the record's own wage type would be missing.
  initCbxLa(record == nullptr);
  // Locking the wage type of an existing split prevents a change to one that already has a row.
  if (record) cbxLa_->setInputEnabled(false);
  if (cbxLa_->count() == 0) {
    tevq_stdError("Keine weiteren Lohnarten für Kostenstellenaufteilung vorhanden!");
    // exec has not started yet, so a direct reject would have no effect on it. The timer fires
    // once the event loop runs, and ok_ is true so that the caller does run the dialog instead of
    // treating this as a failure.
    QTimer::singleShot(0, this, &tevqKesaPersLaKostLa::reject);
    ok_ = true;
    return;
  }
  // Must come before the load, so that a stored number without a company cost centre finds an item
  // to select.
  keepUnknownKost(record);
  if (binder_->syncXML2Widgets(record) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return;
  }
  if (record)
    cbxKost_[0]->setFocus();
  else
    cbxLa_->setFocus();
  ok_ = true;
}

tevqKesaPersLaKostLa::~tevqKesaPersLaKostLa() { delete binder_; }

void tevqKesaPersLaKostLa::initCbxLa(bool isNew) {
  TEVQ_ASSERT(kesa);
  l_xml2_el_firma *firma = kesa->currentFirma();
  TEVQ_ASSERT(firma);
  cbxLa_->clear();
  tevqKesaListView *lv = list_ ? list_->listView() : nullptr;
  for (xml2_list *l = firma->la_list; l; l = l->next) {
    auto *fla = static_cast<l_xml2_el_firma_la *>(l->v);
    TEVQ_ASSERT(fla && fla->la);
    // Inactive wage types are left out when editing too, so the record's own type may not be among
    // these items.
    if (ke_xml_same_text(fla->fl_inaktiv, "on")) continue;
    bool taken = false;
    // Looks through the rows of the list dialog, not stored data, so splits added there but not
    // yet taken over count as well. The loop is skipped when editing and ends at the first match.
    for (int i = 0; isNew && lv && i < lv->topLevelItemCount() && !taken; ++i) {
      l_xml2_el_personal_la_kost *r = tevqKesaPersLaKost::recordOf(lv->topLevelItem(i));
      TEVQ_ASSERT(r && r->la);
      // Numbers are compared, so a row with "020" also blocks the company's "20".
      taken = atoi(r->la) == atoi(fla->la);
    }
    if (!taken) cbxLa_->insertStrKeyItem(fla->la, tevq_l1(fla->name ? fla->name : ""));
  }
}

void tevqKesaPersLaKostLa::initCbxKost(tevqKesaComboBox *box) {
  TEVQ_ASSERT(kesa);
  l_xml2_el_firma *firma = kesa->currentFirma();
  TEVQ_ASSERT(firma);
  // The longest number decides the layout for the whole box, hence a first pass before any item is
  // made.
  size_t longest = 0;
  for (xml2_list *l = firma->kost_list; l; l = l->next) {
    auto *k = static_cast<l_xml2_el_firma_kost *>(l->v);
    TEVQ_ASSERT(k);
    longest = std::max(longest, k->kost ? strlen(k->kost) : 0);
  }
  box->clear();
  // The empty item lets the user clear a pair; validateSplit takes an empty text as no cost
  // centre.
  box->insertItem("");
  for (xml2_list *l = firma->kost_list; l; l = l->next) {
    auto *k = static_cast<l_xml2_el_firma_kost *>(l->v);
    TEVQ_ASSERT(k);
    const char *nr = k->kost ? k->kost : "";
    const char *text = k->text ? k->text : "";
    char buf[128];
    // Short numbers stand in front as an aligned column: with "10" and "4711" the width is 4, so
    // "10" is followed by three blanks before its text. One number of six or more characters turns
    // all items to text first, number in brackets.
    if (longest <= 5)
      snprintf(buf, sizeof buf, "%-*s %s", static_cast<int>(longest), nr, text);
    else
      snprintf(buf, sizeof buf, "%s (%s)", text, nr);
    box->insertStrKeyItem(nr, tevq_l1(buf));
  }
}

void tevqKesaPersLaKostLa::keepUnknownKost(const l_xml2_el_personal_la_kost *record) {
  if (!record) return;
  // A cost centre the company no longer has stays in the split and shows
  // as its number, so that saving does not lose it unseen.
  const char *const kosts[5] = {record->kost1, record->kost2, record->kost3, record->kost4,
                                record->kost5};
  for (int i = 0; i < 5; ++i) {
    const char *nr = kosts[i];
    if (!nr || !*nr) continue;
    // Each unknown number goes into all five boxes, so it can also be moved to another pair. Boxes
    // that already have the key are skipped, which avoids duplicates when on_copy calls this
    // again.
    for (tevqKesaComboBox *box : cbxKost_) {
      if (box->getKeyItem(nr)) continue;
      char buf[128];
      snprintf(buf, sizeof buf, "%s (unbekannte Kostenstelle)", nr);
      box->insertStrKeyItem(nr, tevq_l1(buf));
    }
  }
}

// Selects by number, so "7" finds "007". Without a match, for instance because the type is
// inactive or already has a split, selection and focus stay as they are.
void tevqKesaPersLaKostLa::setLa(const char *la) {
  TEVQ_ASSERT(la && *la);
  const int nr = atoi(la);
  for (int i = 0; i < cbxLa_->count(); ++i) {
    if (laKostLaNumber(cbxLa_->itemText(i)) == nr) {
      cbxLa_->setCurrentIndex(i);
      cbxKost_[0]->setFocus();
      return;
    }
  }
}

l_xml2_el_personal_la_kost *tevqKesaPersLaKostLa::syncWidgets2XML(
    l_xml2_el_personal_la_kost *record) {
  const bool created = record == nullptr;
  if (created)
    record = static_cast<l_xml2_el_personal_la_kost *>(
        l_xml2_el_personal_la_kost_new(nullptr, nullptr));
  if (binder_->syncWidgets2XML(record) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    // Only a record created here is freed on failure; one passed in still belongs to its row. A
    // record returned after creation belongs to the caller.
    if (created) l_xml2_el_personal_la_kost_free(record);
    return nullptr;
  }
  return record;
}

// Accepts 60 and 40 with two cost centres. Fully empty pairs are skipped wherever they stand, so
// the filled ones need not be the first.
bool tevqKesaPersLaKostLa::validateSplit() {
  // The percentages as typed: the field check empties a zero, which still
  // counts as a given (zero) percentage.
  QString typed[5];
  for (int i = 0; i < 5; ++i) typed[i] = leP_[i]->val();
  if (validateFails()) return true;
  int sum = 0;
  for (int i = 0; i < 5; ++i) {
    const bool kost = !cbxKost_[i]->currentText().isEmpty();
    const QString &p = typed[i];
    if (!kost && p.isEmpty()) continue;
    // One half of the pair is missing here. A typed "0" counts as given, so a cost centre with 0
    // percent passes this test and adds nothing.
    if (!kost || p.isEmpty()) {
      tevq_validate_err(cbxKost_[i],
                        "Es muss immer die Kostenstelle und ein Prozentwert zusammen angegeben "
                        "werden!");
      return true;
    }
    sum += p.toInt(nullptr, 10);
  }
  // Reached with no pair at all and also when the given percentages are all zero.
  if (sum == 0) {
    tevq_validate_err(cbxKost_[0],
                      "Es muss mindest ein Kostenstellen/Prozent Paar eingegeben werden!");
    return true;
  }
  // The inputs are unsigned, so a sum of 100 also rules out a single value above 100. With 50 and
  // 30 the message reports 80.
  if (sum != 100) {
    tevq_validate_err(leP_[0], "Die Summe der Prozentwerte muss 100 ergeben (aktuell: %d)!", sum);
    return true;
  }
  return false;
}

void tevqKesaPersLaKostLa::complete() {
  if (!validateSplit()) accept();
}

void tevqKesaPersLaKostLa::on_copy() {
  TEVQ_ASSERT(list_);
  // Is -1 while no wage type is chosen.
  const int nr = laKostLaNumber(cbxLa_->currentText());
  auto *dlg = new tevqKesaLaKostSelect(list_, nr);
  if (!dlg->isOk()) {
    tevq_errCode(-1, "%s: tevqKesaLaKostSelect constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    delete dlg;
    return;
  }
  if (tevq_execDialog(dlg) == QDialog::Accepted) {
    l_xml2_el_personal_la_kost *chosen = dlg->getSelected();
    TEVQ_ASSERT(chosen);
    auto *tmp = static_cast<l_xml2_el_personal_la_kost *>(
        l_xml2_el_personal_la_kost_new(nullptr, nullptr));
    // Works on a copy because the wage type is replaced below, which must not reach the split that
    // was picked.
    tev_xml2_el_desc_el_copy(tmp, chosen, l_xml2_el_personal_la_kost_desc, 0);
    const std::string la = laKostLaTrim(tevq_std(cbxLa_->currentText()).substr(0, 3));
    // The load below sets the bound wage-type box too. Without this the box would switch to the
    // wage type of the source, and the split would be saved under the wrong one.
    ke_xml_set_text(&tmp->la, la.empty() ? nullptr : la.c_str());
    // The source may hold cost centres that the company no longer has and that the boxes do not
    // know yet.
    keepUnknownKost(tmp);
    // Replaces all five pairs, including any typed before; the record being edited is still
    // untouched.
    const bool filled = binder_->syncXML2Widgets(tmp) == 0;
    if (!filled) tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    TEVQ_ASSERT(filled);
    l_xml2_el_personal_la_kost_free(tmp);
  }
  dlg->close();
  delete dlg;
  activateWindow();
}
