/*
 * Runs the dialog that turns the fields of four tabbed pages into one more contract in the
 * employee's file. Control starts in on_finish: the pages are checked, the open windows are saved,
 * and appendContract then reads the file, adds the record and writes it back. The dialog accepts
 * only after that write has succeeded; every earlier failure leaves it open with its entries.
 */
#include "tevqKesaPersBavWizard.h"

#include <cstdlib>
#include <string>

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ke_xml_bav.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaPersBavWizardSeiten.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"

tevqKesaPersBavWizard::tevqKesaPersBavWizard(tevqKesaIf *kesa, int pnr, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "pers_bav_wizard", true),
      pnr_(pnr > 0 ? pnr : (kesa ? kesa->currentPnr() : 0)) {
  setWindowTitle(QStringLiteral("BAV - Assistent"));
  auto *outer = new QVBoxLayout(this);
  auto *tabs = new QTabWidget(this);
  pages_[0] = new tevqKesaPersBavWizardSeite1(tabs, kesa);
  pages_[1] = new tevqKesaPersBavWizardSeite2(tabs, kesa);
  pages_[2] = new tevqKesaPersBavWizardSeite3(tabs, kesa);
  pages_[3] = new tevqKesaPersBavWizardSeite4(tabs, kesa);
  for (int i = 0; i < 4; ++i) tabs->addTab(pages_[i], QStringLiteral("Seite %1").arg(i + 1));
  outer->addWidget(tabs);
  auto *buttons = new QHBoxLayout();
  buttons->addStretch();
  auto *cancel = new tevqKesaPushButton("&Abbrechen", this);
  pbFinish_ = new tevqKesaPushButton("&Fertigstellen", this);
  buttons->addWidget(cancel);
  buttons->addWidget(pbFinish_);
  outer->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, &tevqKesaPersBavWizard::reject);
  connect(pbFinish_, &QPushButton::clicked, this, &tevqKesaPersBavWizard::on_finish);
  ok_ = kesa != nullptr;
}

void tevqKesaPersBavWizard::on_finish() {
  bool err = false;
  // One flag runs through all pages. A page skips its own check once the flag is set, so only the
  // first failing page is validated to an error.
  for (tevqKesaPersBavWizardPage *p : pages_) p->on_validate(err);
  if (err) return;
  // Has to come before appendContract, which works on the file and not on the open windows: it
  // reads, extends and rewrites what this save has stored.
  if (kesa->save(false, true, nullptr) != 0) {
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (appendContract() != 0) {
    tevq_internalError(TEV_LOC);
    return;
  }
  accept();
}

int tevqKesaPersBavWizard::appendContract() {
  const std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr_, 0, 0, kesa->currentZrDir());
  tev_el_estack *st = tev_err_new();
  int rc = 1;
  if (ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), st)) {
    l_xml2_el_personal *p = doc->personal;
    auto *bav = static_cast<l_xml2_el_personal_bav *>(l_xml2_el_personal_bav_new(nullptr, nullptr));
    bool err = false;
    for (tevqKesaPersBavWizardPage *pg : pages_) pg->syncWidgets2XML(bav, err);
    // Sequence numbers 1 and 4 give a maximum of 4, so the new contract gets 5 and the gap stays.
    // An empty list gives 1.
    int max = 0;
    for (xml2_list *l = p ? p->bav_list : nullptr; l; l = l->next) {
      auto *b = static_cast<l_xml2_el_personal_bav *>(l->v);
      if (b && b->seqnr) max = std::max(max, atoi(b->seqnr));
    }
    ke_xml_set_text(&bav->seqnr, std::to_string(max + 1).c_str());
    // Until it is in the list, the record belongs to this method and is freed here. After the
    // append the list holds it.
    if (!p || err) {
      l_xml2_el_personal_bav_free(bav);
    } else {
      tev_xml2_el_list_append(&p->bav_list, bav);
      rc = savePersonalXML(p, path.c_str(), kesa->currentFkn(), KE_PERSONAL_TYPE, st);
    }
    ke_xml_personal_free(doc);
  }
  if (rc != 0) tevq_err("%s: the new contract could not be stored in '%s'", TEV_LOC, path.c_str());
  tev_err_free(st);
  return rc;
}
