/*
 * Edits a split over four rows, each pairing a tariff box with a percentage field. The constructor
 * fills the widgets from the given record, complete checks the rows before accepting, and
 * syncWidgets2XML copies them into a record when called. Percentages go through the binder,
 * whereas tariffs are carried by helpers of tevqKesaPersSv2, so loading and writing back each take
 * two steps.
 */
#include "tevqKesaPersBgGtsSplit.h"

#include <QLabel>

#include <cstdlib>

#include "ke_xml_personal.h"
#include "tev_mem.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevqKesaAccel.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersSv2.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"

namespace {

enum { kGtsSplitKeyF4 = 4, kGtsSplitKeyF12 = 12 };

const char *const kGtsSplitPercentTags[tevqKesaPersBgGtsSplit::kRows] = {
    "BG_GTS_SPLIT1_P", "BG_GTS_SPLIT2_P", "BG_GTS_SPLIT3_P", "BG_GTS_SPLIT4_P"};

// Returns the address of the record's pointer, not the text, so that the write-back can replace
// the value. Rows run from 0 to 3, and the default branch serves row 3.
char **gtsSplitTariffSlot(l_xml2_el_personal *p, int row) {
  switch (row) {
    case 0: return &p->bg_gts_split1_gts;
    case 1: return &p->bg_gts_split2_gts;
    case 2: return &p->bg_gts_split3_gts;
    default: return &p->bg_gts_split4_gts;
  }
}

}  // namespace

// ok_ becomes true only in the last line. When loading a tariff or the percentages fails, the
// constructor returns early with isOk() false and the buttons still null.
tevqKesaPersBgGtsSplit::tevqKesaPersBgGtsSplit(QWidget *parent, tevqKesaIf *kesa,
                                               const l_xml2_el_personal *split)
    : tevqKesaDialog(parent, kesa, "pers_bg_gts_split", true),
      binder_(new tevqKesaXml(l_xml2_el_personal_desc)) {
  TEVQ_ASSERT(split);
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Gefahrtarifstellenaufteilung"));
  setFixedSize(450, 180);
  auto *nav = new tevqKesaDialogNav(0, this);
  nav->hideHint();

  auto *h1 = new QLabel(QStringLiteral("Gefahrtarifstelle:"), this);
  h1->setGeometry(10, 5, 300, 18);
  auto *h2 = new QLabel(QStringLiteral("Prozent:"), this);
  h2->setGeometry(370, 5, 70, 18);
  // The tariff slots and the binder take a non-const record, although the constructor only loads
  // from it.
  auto *self = const_cast<l_xml2_el_personal *>(split);
  for (int i = 0; i < kRows; ++i) {
    const int y = 25 + i * 25;
    auto *c = new tevqKesaComboBox(false, this, ":cbx_gts");
    c->setObjectName(QStringLiteral(":cbx_gts"));
    c->setGeometry(10, y, 350, 20);
    c->setHelp(":cbx_gts");
    c->setNav(nav, 0);
    cbxGts_[i] = c;
    auto *le = new tevqKesaLineEdit(this, ":le_p", tevQLineEdit::UInt);
    le->setObjectName(QStringLiteral(":le_p"));
    le->setGeometry(370, y, 70, 20);
    le->setMaxLength(3);
    le->setValidChars("0123456789");
    le->setHelp(":le_p");
    le->setNav(nav, 0);
    le->bindXml(binder_, kGtsSplitPercentTags[i]);
    leP_[i] = le;
    // Without a current company the tariff list is not filled, and the box gets just the empty
    // entry.
    if (kesa && kesa->currentFirma())
      tevqKesaPersSv2::initCbxGts(kesa, c, nullptr, nullptr, true);
    else
      c->insertItem("");
    if (tevqKesaPersSv2::syncGtsXML2Widget(c, *gtsSplitTariffSlot(self, i), true) != 0) {
      tevq_err("%s: syncGtsXML2Widget() fails", TEV_LOC);
      return;
    }
  }
  if (binder_->syncXML2Widgets(self) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return;
  }

  const bool ro = readOnly();
  pbOk_ = new tevqKesaPushButton("Übernehmen", this);
  pbOk_->setObjectName(QStringLiteral(":pb_ok"));
  pbOk_->setGeometry(355, 145, 85, 25);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaPersBgGtsSplit::complete);
  keys_ = new tevqKesaAccel(this, [this](int id) { hdlSplitAccel(id); });
  keys_->insert(Qt::Key_F12, kGtsSplitKeyF12);
  if (!ro) {
    pbCancel_ = new tevqKesaPushButton("Abbrechen", this);
    pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
    pbCancel_->setGeometry(260, 145, 85, 25);
    connect(pbCancel_, &QPushButton::clicked, this, &QDialog::reject);
    keys_->insert(Qt::Key_F4, kGtsSplitKeyF4);
  } else {
    // In read-only mode OK is enabled again after the inputs are switched off, since it is the
    // only button created and serves to close the dialog. F4 is not registered either.
    setInputsEnabled(false);
    pbOk_->setEnabled(true);
  }
  initOnlineHelp("pers:bg_gts_split");
  ok_ = true;
}

tevqKesaPersBgGtsSplit::~tevqKesaPersBgGtsSplit() { delete binder_; }

// F4 does the same as OK while the split can be edited; F12 closes without accepting.
void tevqKesaPersBgGtsSplit::hdlSplitAccel(int id) {
  if (id == kGtsSplitKeyF4 && !readOnly())
    complete();
  else
    reject();
}

bool tevqKesaPersBgGtsSplit::checkSplit() {
  if (validateFails()) return false;
  long sum = 0;
  for (int i = 0; i < kRows; ++i) {
    const std::string p = leP_[i]->valLatin1();
    const bool hasTariff = !cbxGts_[i]->currentText().isEmpty();
    // An empty field adds nothing. Three digits per field keep the sum at 3996 or below, so it
    // cannot overflow.
    if (!p.empty()) sum += std::strtol(p.c_str(), nullptr, 10);
    if (!p.empty() && !hasTariff) {
      tevq_validate_err(cbxGts_[i],
                        "Wenn ein Prozentwert angegeben wird, muss auch eine "
                        "Gefahrtarifstelle angegeben werden.");
      return false;
    }
    if (p.empty() && hasTariff) {
      tevq_validate_err(leP_[i],
                        "Wenn eine Gefahrtarifstelle angegeben wird, muss auch ein "
                        "Prozentwert angegeben werden.");
      return false;
    }
  }
  // Shares of 50, 30 and 20 with one row left empty pass, 50 and 30 alone stop at 80. Four empty
  // rows give 0 and are refused too.
  if (sum != 100) {
    tevq_validate_err(leP_[0], "Die Summe der Prozentwerte muss immer 100%% ergeben.");
    return false;
  }
  // Runs after the pairing check, so an empty tariff here means an unused row and may repeat. If
  // rows 0 and 2 hold the same tariff, the message goes to the box of row 2.
  for (int i = 0; i < kRows; ++i) {
    const QString a = cbxGts_[i]->currentText();
    if (a.isEmpty()) continue;
    for (int j = 0; j < kRows; ++j) {
      if (j == i || cbxGts_[j]->currentText() != a) continue;
      tevq_validate_err(cbxGts_[j], "Die Gefahrtarifstelle '%s' darf nur einmal verwendet werden.",
                        a.toLatin1().constData());
      return false;
    }
  }
  return true;
}

void tevqKesaPersBgGtsSplit::complete() {
  // A read-only split only closes: nothing goes back to the page.
  if (readOnly()) {
    reject();
    return;
  }
  if (checkSplit()) accept();
}

int tevqKesaPersBgGtsSplit::syncWidgets2XML(l_xml2_el_personal *split) {
  TEVQ_ASSERT(split);
  if (binder_->syncWidgets2XML(split) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  for (int i = 0; i < kRows; ++i) {
    if (tevqKesaPersSv2::syncGtsWidget2XML(cbxGts_[i], gtsSplitTariffSlot(split, i)) != 0) {
      tevq_err("%s: syncGtsWidget2XML() fails", TEV_LOC);
      return 1;
    }
  }
  return 0;
}
