/*
 * Builds the master-data pages and decides for the optional ones whether they get a tab: from the
 * page's module field groups, from a module name or from the notes setting. A page without a tab
 * stays alive but hidden, so a later configuration change can bring the same widget back. Loading
 * an employee ends with the notes page, which is synchronised by employee number.
 */
#include "tevqKesaPersTab2SubStamm.h"

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "tev_estack.h"
#include "tevqKesaIf.h"
#include "tevqKesaPersBavFix.h"
#include "tevqKesaPersCommon.h"
#include "tevqKesaPersFix.h"
#include "tevqKesaPersLg.h"
#include "tevqKesaPersNote.h"
#include "tevqKesaPersStammExtra.h"
#include "tevqKesaPersStammExtra2.h"
#include "tevqKesaPersStammExtra3.h"
#include "tevqKesaPersSteuer.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaPersSv2.h"
#include "tevqKesaPersTab2SubTab.h"
#include "tevqKesaPersText.h"
#include "tevq_err.h"

tevqKesaPersTab2SubStamm::tevqKesaPersTab2SubStamm(tevqKesaPersTab2Impl *parent, tevqKesaIf *kesa)
    : tevqKesaPersTab2Sub(parent, kesa) {
  auto module = [kesa](const char *m) { return kesa && kesa->isModuleActivate(m); };
  common_ = new tevqKesaPersCommon(this, kesa, 0);
  addPage(common_, "Allgemein");
  steuer_ = new tevqKesaPersSteuer(this, kesa);
  addPage(steuer_, "Steuer");
  sv_ = new tevqKesaPersSv(this, kesa);
  addPage(sv_, "Sozialversicherung");
  sv2_ = new tevqKesaPersSv2(this, kesa, 0);
  addPage(sv2_, "SV 2");
  fix_ = new tevqKesaPersFix(this, kesa);
  addPage(fix_, "Lohnarten");
  text_ = new tevqKesaPersText(this, kesa, true);
  if (module("texte"))
    addPage(text_, "Text");
  else
    text_->hide();
  bav_ = new tevqKesaPersBavFix(this, kesa);
  if (module("bav"))
    addPage(bav_, "BAV");
  else
    bav_->hide();
  int optional = 0;
  extra_ = new tevqKesaPersStammExtra(this, kesa);
  extra2_ = new tevqKesaPersStammExtra2(this, kesa);
  extra3_ = new tevqKesaPersStammExtra3(this, kesa);
  const struct {
    tevqKesaDialog *page;
    const char *title;
  } extras[] = {{extra_, "Extras"}, {extra2_, "Extras 2"}, {extra3_, "Extras 3"}};
  for (const auto &e : extras) {
    if (e.page->anyModuleFieldGroupActive()) {
      addPage(e.page, e.title);
      ++optional;
    } else {
      e.page->hide();
    }
  }
  note_ = new tevqKesaPersNote(kesa, this);
  if (notesOn()) {
    addPage(note_, "Notiz");
    ++optional;
  } else {
    note_->hide();
  }
  // Two or more tabs among the extras and the notes take so much room that the long title is
  // shortened; the text and BAV tabs do not count. "Extras" plus "Notiz" makes 2, so the tab reads
  // "SV".
  if (optional >= 2) tabWidget()->setTabText(tabWidget()->indexOf(sv_), QStringLiteral("SV"));

  if (kesa)
    connect(kesa, &tevqKesaIf::configChanged, this, &tevqKesaPersTab2SubStamm::on_config_changed);
  // After the pages: the notes are refreshed once every page has its data.
  connect(this, qOverload<pers_userdata *, bool &>(&tevqKesaPersTab2Sub::syncXML2Widgets), this,
          &tevqKesaPersTab2SubStamm::syncXML2Widgets);
}

bool tevqKesaPersTab2SubStamm::notesOn() const {
  return kesa && kesa->config() && ke_xml_same_text(kesa->config()->fl_enb_notes, "1");
}

void tevqKesaPersTab2SubStamm::datWizard() { common_->datWizard(); }

void tevqKesaPersTab2SubStamm::linkFixPage(tevqKesaPersLg *lg) { lg->setFixPage(fix_); }

void tevqKesaPersTab2SubStamm::on_config_changed() {
  // Acts where the wanted state and the present tab differ, so a repeated signal changes nothing.
  // removeTab does not delete the page, which is why it can be added again later.
  auto follow = [this](QWidget *page, bool wanted, const char *title) {
    if (wanted && !hasPage(page)) {
      addPage(page, title);
    } else if (!wanted && hasPage(page)) {
      tabWidget()->removeTab(tabWidget()->indexOf(page));
      page->hide();
    }
  };
  follow(extra_, extra_->anyModuleFieldGroupActive(), "Extras");
  follow(extra2_, extra2_->anyModuleFieldGroupActive(), "Extras 2");
  follow(extra3_, extra3_->anyModuleFieldGroupActive(), "Extras 3");
  follow(bav_, kesa && kesa->isModuleActivate("bav"), "BAV");
  follow(note_, notesOn(), "Notiz");
}

void tevqKesaPersTab2SubStamm::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  if (fail) return;
  // Without a record the number is 0. A failed sync is reported here and leaves fail unset, so the
  // pages filled before still count as loaded.
  if (note_->sync(pu ? pu->pnr : 0) != 0) {
    tevq_err("%s: sync() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}
