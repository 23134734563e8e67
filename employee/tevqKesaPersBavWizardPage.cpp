/*
 * Shows a given set of contract elements as text fields and moves their values between widgets and
 * record through one binder. The constructor binds each field, and the slots then work on all of
 * them at once. Errors travel in a flag passed by reference: a slot that finds it set does
 * nothing, so the first failure stops the pages called after it.
 */
#include "tevqKesaPersBavWizardPage.h"

#include <QFormLayout>

#include "ke_xml_bav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersBavEdit.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_text.h"

namespace {

// The caption of an element of the contract table ("BAV_Iban" -> "Iban").
QString bavPageCaption(const char *tag) {
  // The table ends at a row without a name. A caption "BAV_Iban" comes out as "Iban:", while a tag
  // without a caption is shown as it stands, without a colon.
  for (const tev_xml2_el_desc *r = l_xml2_el_personal_bav_desc; r->name; ++r)
    if (r->type != TEV_XML2_EL_END && strcmp(r->name, tag) == 0 && r->caption) {
      QString c = tevq_l1(r->caption);
      if (c.startsWith(QStringLiteral("BAV_"))) c = c.mid(4);
      return c + QLatin1Char(':');
    }
  return tevq_l1(tag);
}

}  // namespace

tevqKesaPersBavWizardPage::tevqKesaPersBavWizardPage(QWidget *parent, tevqKesaIf *kesa,
                                                     const char *const *tags)
    : tevqKesaDialog(parent, kesa, nullptr, false) {
  binder_ = new tevqKesaXml(l_xml2_el_personal_bav_desc);
  auto *form = new QFormLayout(this);
  for (const char *const *t = tags; *t; ++t) {
    std::string name = std::string(":le_") + *t;
    auto *le = new tevqKesaLineEdit(this, name.c_str(), tevQLineEdit::Text);
    le->bindXml(binder_, *t);
    form->addRow(bavPageCaption(*t), le);
  }
}

tevqKesaPersBavWizardPage::~tevqKesaPersBavWizardPage() { delete binder_; }

void tevqKesaPersBavWizardPage::connectDialog(tevqKesaPersBavEdit *dialog) {
  connect(dialog, &tevqKesaPersBavEdit::syncXML2Widgets, this,
          &tevqKesaPersBavWizardPage::syncXML2Widgets);
  // The dialog has more than one syncWidgets2XML, so qOverload picks the one that takes a contract
  // record.
  connect(dialog, qOverload<l_xml2_el_personal_bav *, bool &>(&tevqKesaPersBavEdit::syncWidgets2XML),
          this, &tevqKesaPersBavWizardPage::syncWidgets2XML);
  connect(dialog, &tevqKesaPersBavEdit::validate, this, &tevqKesaPersBavWizardPage::on_validate);
}

tevqKesaLineEdit *tevqKesaPersBavWizardPage::field(const char *tag) const {
  return qobject_cast<tevqKesaLineEdit *>(binder_->lookupWidget(tag));
}

void tevqKesaPersBavWizardPage::syncXML2Widgets(l_xml2_el_personal_bav *bav, bool &err) {
  if (err) return;
  if (binder_->syncXML2Widgets(bav) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    err = true;
  }
}

void tevqKesaPersBavWizardPage::syncWidgets2XML(l_xml2_el_personal_bav *bav, bool &err) {
  if (err) return;
  if (binder_->syncWidgets2XML(bav) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    err = true;
  }
}

void tevqKesaPersBavWizardPage::on_validate(bool &err) {
  // Assigning without the test would let a valid page clear the failure of an earlier one.
  if (!err) err = validateFails();
}
