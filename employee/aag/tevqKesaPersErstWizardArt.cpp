/*
 * Offers the three kinds of application as radio buttons and writes the chosen kind number into
 * the wizard's shared answers. The constructor disables the kinds that the company's levy scheme
 * excludes and then preselects one that is left, so the wizard has a valid kind before the first
 * click.
 */
#include "tevqKesaPersErstWizardArt.h"

#include <QButtonGroup>

#include "ke_xml_firma.h"
#include "ke_xml_text_value.h"
#include "tevqKesaIf.h"
#include "tevqKesaPersErstWizard.h"
#include "tevqKesaRadioButton.h"
#include "tevq_err.h"

tevqKesaPersErstWizardArt::tevqKesaPersErstWizardArt(tevqKesaPersErstWizard *wizard)
    : tevqKesaDialog(wizard, wizard->kesaIf(), "erst_wizard_art", false), wizard_(wizard) {
  resize(400, 300);
  initOnlineHelp("erst_wizard", nullptr, false);
  group_ = new QButtonGroup(this);
  group_->setExclusive(true);
  auto radio = [this](const char *text, const char *help, int id, int y, int w) {
    auto *rb = new tevqKesaRadioButton(text, this);
    rb->setObjectName(QString::fromLatin1(help));
    rb->setGeometry(10, y, w, 15);
    rb->setHelp(help);
    // The button id is the kind number itself, which lets rb_clicked store it unchanged. On screen
    // the order is 1, 3, 2.
    group_->addButton(rb, id);
    return rb;
  };
  rbKrank_ = radio("Krankheitsfall/Lohnfortzahlung", ":rb_krank", 1, 10, 350);
  rbMs_ = radio("Zuschuss zum Mutterschaftsgeld", ":rb_ms", 3, 30, 200);
  rbBv_ = radio("Beschäftigungsverbot", ":rb_bv", 2, 50, 200);
  connect(group_, &QButtonGroup::idClicked, this, &tevqKesaPersErstWizardArt::rb_clicked);

  // The levy scheme is read from the saved company.
  if (kesa && kesa->save(true, false, nullptr) != 0) {
    if (!tevqKesaIf::saveToldClerk()) {
      tevq_err("%s: save() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
  } else {
    const l_xml2_el_firma *f = kesa ? kesa->currentFirma() : nullptr;
    const char *uml = f ? f->kz_uml : nullptr;
    if (ke_xml_same_text(uml, "2")) {
      rbKrank_->setEnabled(false);
      rbKrank_->setText(QStringLiteral(
          "Krankheitsfall/Lohnfortzahlung (nur bei U1 pflichtigen Unternehmen)"));
    }
    if (!ke_xml_same_text(uml, "1") && !ke_xml_same_text(uml, "2")) {
      rbMs_->setEnabled(false);
      rbBv_->setEnabled(false);
    }
  }
  // setChecked does not emit idClicked, so the kind is stored by hand. With "2" illness is
  // disabled and kind 3 is chosen; with "1" it is kind 1. Illness is disabled only for "2", which
  // leaves maternity enabled, so one branch always applies.
  if (rbKrank_->isEnabled()) {
    rbKrank_->setChecked(true);
    wizard_->data().kind = 1;
  } else if (rbMs_->isEnabled()) {
    rbMs_->setChecked(true);
    wizard_->data().kind = 3;
  }
}

tevqKesaRadioButton *tevqKesaPersErstWizardArt::button(int kind) const {
  return kind == 1 ? rbKrank_ : kind == 2 ? rbBv_ : kind == 3 ? rbMs_ : nullptr;
}

void tevqKesaPersErstWizardArt::rb_clicked(int id) { wizard_->data().kind = id; }
