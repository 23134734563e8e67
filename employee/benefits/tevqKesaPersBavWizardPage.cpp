/*
 * Gives the wizard's pages one way to build widgets and to move their values to and from a
 * contract element. The derived page calls the builders in its constructor; they bind widgets to
 * element tags through the shared binder. Later the wizard or the tab dialog emits its sync
 * signals, and the slots here pass the contract to the binder. A shared error flag runs through
 * these slots, so that once one page has failed the following pages do nothing.
 */
#include "tevqKesaPersBavWizardPage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>

#include <string>

#include "ke_xml_bav.h"
#include "tevqKesaButtonGroup.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersBavEdit.h"
#include "tevqKesaPersBavWizard.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_text.h"

// The sync signals carry bool &err, so the slots must run directly within the emit for the sender
// to see the result. The wizard has no validate signal, so on_validate() is connected only for the
// tab dialog. The location is kept as a pointer and must outlive the page, as a string literal
// does.
tevqKesaPersBavWizardPage::tevqKesaPersBavWizardPage(tevqKesaPersBavWizard *wizard,
                                                     tevqKesaPersBavEdit *host,
                                                     const char *location)
    : tevqKesaDialog(wizard ? static_cast<QWidget *>(wizard) : host,
                     wizard ? wizard->kesaIf() : (host ? host->kesaIf() : nullptr), nullptr,
                     false),
      binder_(new tevqKesaXml(l_xml2_el_personal_bav_desc)),
      nav_(new tevqKesaDialogNav(1, this)),
      wizard_(wizard),
      location_(location) {
  resize(600, 500);
  if (wizard) {
    connect(wizard, &tevqKesaPersBavWizard::syncXML2Widgets, this,
            &tevqKesaPersBavWizardPage::syncXML2Widgets);
    connect(wizard, &tevqKesaPersBavWizard::syncWidgets2XML, this,
            &tevqKesaPersBavWizardPage::syncWidgets2XML);
  } else if (host) {
    connect(host, &tevqKesaPersBavEdit::syncXML2Widgets, this,
            &tevqKesaPersBavWizardPage::syncXML2Widgets);
    connect(host,
            qOverload<l_xml2_el_personal_bav *, bool &>(&tevqKesaPersBavEdit::syncWidgets2XML),
            this, &tevqKesaPersBavWizardPage::syncWidgets2XML);
    connect(host, &tevqKesaPersBavEdit::validate, this, &tevqKesaPersBavWizardPage::on_validate);
  }
}

// The binder goes before the bound widgets, which are children of the page and are deleted only in
// the base class destructor.
tevqKesaPersBavWizardPage::~tevqKesaPersBavWizardPage() { delete binder_; }

pers_bav_wizard_data *tevqKesaPersBavWizardPage::wizardData() const {
  return wizard_ ? wizard_->data() : nullptr;
}

QWidget *tevqKesaPersBavWizardPage::lookup(const char *tag) const {
  return binder_->lookupWidget(tag);
}

// A widget of another kind bound to the tag, such as a check box, also gives null, because
// qobject_cast checks the type.
tevqKesaLineEdit *tevqKesaPersBavWizardPage::field(const char *tag) const {
  return qobject_cast<tevqKesaLineEdit *>(binder_->lookupWidget(tag));
}

// The flag is only ever raised here, never cleared, so the caller must start with false.
void tevqKesaPersBavWizardPage::syncWidgets2XML(l_xml2_el_personal_bav *bav, bool &err) {
  if (err) return;
  TEVQ_ASSERT(bav);
  if (binder_->syncWidgets2XML(bav) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", (std::string(location_) + "::syncWidgets2XML()").c_str());
    err = true;
  }
}

// Fills the widgets, then supplies missing group choices, then refreshes. After a failure neither
// of the last two steps runs.
void tevqKesaPersBavWizardPage::syncXML2Widgets(l_xml2_el_personal_bav *bav, bool &err) {
  if (err) return;
  TEVQ_ASSERT(bav);
  if (binder_->syncXML2Widgets(bav) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", (std::string(location_) + "::syncXML2Widgets()").c_str());
    err = true;
    return;
  }
  // A contract without a choice of a group keeps the group's first button,
  // so that the page can write the contract back.
  for (tevqKesaButtonGroup *g : findChildren<tevqKesaButtonGroup *>())
    if (!g->group()->checkedButton() && g->find(0)) g->find(0)->setChecked(true);
  // This must come last, because page 2 derives its enabling from the selected buttons and ticked
  // boxes.
  refreshState();
}

QWidget *tevqKesaPersBavWizardPage::label(const char *text, int x, int y, int w, int h,
                                          bool section) {
  auto *l = new QLabel(tevq_l1(text), this);
  l->setGeometry(x, y, w, h);
  l->setAlignment(section ? (Qt::AlignLeft | Qt::AlignTop) : (Qt::AlignLeft | Qt::AlignVCenter));
  return l;
}

// The group box is only a hidden holder for the choice and its binding. The radio buttons are
// children of the page instead; as children of the hidden box they would be invisible too.
tevqKesaButtonGroup *tevqKesaPersBavWizardPage::group(const char *tag) {
  auto *g = new tevqKesaButtonGroup(this, tag);
  g->setGeometry(0, 0, 0, 0);
  g->setFlat(true);
  g->hide();
  g->bindXml(binder_, tag);
  return g;
}

// The id is the value the pages compare and store, so it must match their tests: page 2 enables
// the manual percentage for id 2.
void tevqKesaPersBavWizardPage::radio(tevqKesaButtonGroup *g, int id, const char *text,
                                      const char *help, int x, int y, int w, int h) {
  auto *rb = new tevqKesaRadioButton(text, this);
  rb->setObjectName(tevq_l1(help));
  rb->setGeometry(x, y, w, h);
  rb->setHelp(help);
  rb->setNav(nav_, 0);
  g->insert(rb, id);
}

// Without a tag the field stays unbound: the binder neither fills nor writes it.
tevqKesaLineEdit *tevqKesaPersBavWizardPage::lineEdit(const char *help, const char *tag, int type,
                                                      int maxLen, int x, int y, int w, int h) {
  auto *le = new tevqKesaLineEdit(this, help, type);
  le->setObjectName(tevq_l1(help));
  le->setGeometry(x, y, w, h);
  le->setMaxLength(maxLen);
  le->setHelp(help);
  le->setNav(nav_, 0);
  if (tag) le->bindXml(binder_, tag);
  return le;
}

tevqKesaCheckBox *tevqKesaPersBavWizardPage::check(const char *text, const char *tag, int x, int y,
                                                   int w, int h) {
  auto *cb = new tevqKesaCheckBox(text, this);
  cb->setObjectName(tevq_l1(tag));
  cb->setGeometry(x, y, w, h);
  cb->setNav(nav_, 0);
  cb->bindXml(binder_, tag);
  return cb;
}
