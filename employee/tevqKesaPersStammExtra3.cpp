/*
 * Shows customer text fields, the working-time model and the individual levy marks, each group
 * belonging to an optional module, and binds them to a PERSONAL record. The master levy box has no
 * element of its own: loading ticks it when one of the three levy flags is on, and it then decides
 * whether those flags can be edited. The list of working-time models comes from the current
 * company, so a company change rebuilds it while a temporary record carries the choice across.
 * Both constructors run build() before connecting, since the handlers need its widgets.
 */
#include "tevqKesaPersStammExtra3.h"

#include <QKeyEvent>
#include <QLabel>

#include "ke_k_nav.h"
#include "ke_pers_page_fields.h"
#include "tevqPageScroll.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevQFrame.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaModuleFieldGroup.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaPersBinderPage.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_widgets.h"
#include "tevq_text.h"

namespace {

constexpr int kExtra3LabelX = 10;
constexpr int kExtra3FieldX = 200;
constexpr int kExtra3Row = 26;
// The order is shared with cbUml_ and levyFlag(): index 0 is U1, 1 is U2 and 2 is the insolvency
// levy.
const char *const kExtra3LevyTags[3] = {"FL_UML_BES_U1", "FL_UML_BES_U2", "FL_UML_BES_INSOLVENZ"};

}  // namespace

tevqKesaPersStammExtra3::tevqKesaPersStammExtra3(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, nullptr, false) {
  build();
  tevqKesaPersConnectSub(sub, this, &tevqKesaPersStammExtra3::on_validate);
  connectMainWindow();
  setModuleFields();
}

tevqKesaPersStammExtra3::tevqKesaPersStammExtra3(tevqKesaPersNew *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, nullptr, false), wizard_(true) {
  build();
  // The page can be built without a wizard and then just gets no load, save or validate requests.
  if (wizard) {
    connect(wizard, &tevqKesaPersNew::syncXML2Widgets, this,
            &tevqKesaPersStammExtra3::syncXML2Widgets);
    connect(wizard, &tevqKesaPersNew::syncWidgets2XML, this,
            &tevqKesaPersStammExtra3::syncWidgets2XML);
    connect(wizard, &tevqKesaPersNew::validatePage, this,
            &tevqKesaPersStammExtra3::onValidatePage);
  }
  connectMainWindow();
  setModuleFields();
}

// The binder has no Qt parent, unlike the widgets, so it is released here.
tevqKesaPersStammExtra3::~tevqKesaPersStammExtra3() { delete binder_; }

void tevqKesaPersStammExtra3::connectMainWindow() {
  if (!kesa) return;
  connect(kesa, &tevqKesaIf::firmaChanged, this, &tevqKesaPersStammExtra3::hdlFirmaChanged);
  connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersStammExtra3::on_mod_info);
}

QWidget *tevqKesaPersStammExtra3::widget(const char *helpKey) const {
  return findChild<QWidget *>(QString::fromLatin1(helpKey));
}

void tevqKesaPersStammExtra3::build() {
  initOnlineHelp("pers:stamm:extra3", nullptr, false);
  binder_ = new tevqKesaXml(l_xml2_el_personal_desc);
  absent_ = std::make_unique<tevqKesaPersAbsentFields>(binder_);
  kePersPageFields fields{this, binder_, absent_.get()};
  tevqKesaModuleFieldGroup *&group = fields.group;
  int y = 0;
  const int lw = kExtra3FieldX - kExtra3LabelX - 5;
  auto startGroup = [&](const char *module, const char *title) {
    // No navigation number is passed, so the group that wants a dialog navigation sets fields.nav
    // itself.
    fields.startGroup(module, false, 0);
    fields.frame(kExtra3LabelX, y, title);
    y += kExtra3Row;
  };
  auto label = [&](const char *text, QWidget *buddy) {
    fields.label(text, kExtra3LabelX, y, lw, buddy);
  };
  // Unlike label(), this helper moves y on by itself, so consecutive calls stack. A null tag
  // creates a box without a record element, as for the master levy box.
  auto check = [&](const char *text, const char *tag, int x) {
    auto *cb = new tevqKesaCheckBox("", this);
    static_cast<QAbstractButton *>(cb)->setText(tevq_l1(text));
    fields.check(cb, nullptr, tag, x, y, 300);
    y += kExtra3Row;
    return cb;
  };

  startGroup("sonder", "Sonderfelder");
  // Set before the loop, so that the four text fields are created with it.
  fields.nav = new tevqKesaDialogNav(74, this);
  group->add(fields.nav);
  const char *sonder[4][3] = {{":le_sonder1", "TX_SONDER1", "Sonderfeld 1:"},
                              {":le_sonder2", "TX_SONDER2", "Sonderfeld 2:"},
                              {":le_sonder3", "TX_SONDER3", "Sonderfeld 3:"},
                              {":le_sonder4", "TX_SONDER4", "Sonderfeld 4:"}};
  for (const auto &s : sonder) {
    tevqKesaLineEdit *le = fields.line(s[0], s[1], tevQLineEdit::Text, 50, kExtra3FieldX, y, 300);
    label(s[2], le);
    y += kExtra3Row;
  }

  startGroup("azm", "Arbeitszeit");
  cbxAzm_ = new tevqKesaComboBox(false, this, ":cbx_azm");
  cbxAzm_->setObjectName(QStringLiteral(":cbx_azm"));
  cbxAzm_->setGeometry(kExtra3FieldX, y, 280, 22);
  cbxAzm_->setKeyLen(4);
  cbxAzm_->setKeyMode(1);
  cbxAzm_->setHelp(":cbx_azm");
  cbxAzm_->setTypeAhead(true, false);
  // A stored model that the company's list does not contain stays visible instead of being lost.
  cbxAzm_->setInsertUnknown(true);
  cbxAzm_->bindXml(binder_, "AZM");
  // Routes the combo's key presses through eventFilter() of this page.
  cbxAzm_->installEventFilter(this);
  group->add(cbxAzm_);
  label("Arbeitszeitmodell:", cbxAzm_);
  y += kExtra3Row;
  // initCbxAzm() asserts a current company, so without one the combo gets just the empty entry.
  if (kesa && kesa->currentFirma())
    initCbxAzm();
  else
    cbxAzm_->insertStrKeyItem("", QString());

  startGroup("umlage_besonderheiten", nullptr);
  // Held outside the record: its state is worked out from the three flags below, which are the
  // stored values.
  cbUmlBes_ = check("individuelle Umlagepflicht", nullptr, kExtra3LabelX);
  cbUml_[0] = check("U1-pflichtig", kExtra3LevyTags[0], kExtra3LabelX + 20);
  cbUml_[1] = check("U2-pflichtig", kExtra3LevyTags[1], kExtra3LabelX + 20);
  cbUml_[2] = check("Insolvenzgeldumlagepflichtig", kExtra3LevyTags[2], kExtra3LabelX + 20);
  connect(cbUmlBes_, &QAbstractButton::clicked, this, &tevqKesaPersStammExtra3::on_cb_umlagebes);
  setMinimumSize(kExtra3FieldX + 360, 300);
  // Many modules on need more height than a window has: the page scrolls.
  tevqPageScroll::wrap(this);
}

// Placement first, then the refit, as the scroll area has to fit the resulting height.
void tevqKesaPersStammExtra3::setModuleFields() {
  placeModuleFieldGroups(10);
  tevqPageScroll::refit(this);
}

bool tevqKesaPersStammExtra3::eventFilter(QObject *watched, QEvent *event) {
  // Up and Down do not move the working-time-model choice.
  if (watched == cbxAzm_ && event->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent *>(event)->key();
    // Returning true swallows the key press; other keys and other widgets go on to the base class.
    if (k == Qt::Key_Up || k == Qt::Key_Down) return true;
  }
  return tevqKesaDialog::eventFilter(watched, event);
}

// Needs a current company. clear() also drops the selection, so a caller that must keep it has to
// save and restore it, as hdlFirmaChanged() does.
void tevqKesaPersStammExtra3::initCbxAzm() {
  const l_xml2_el_firma *firma = kesa ? kesa->currentFirma() : nullptr;
  TEVQ_ASSERT(firma);
  cbxAzm_->clear();
  cbxAzm_->insertStrKeyItem("", QString());
  for (const xml2_list *l = firma->azm_list; l; l = l->next) {
    auto *azm = static_cast<const l_xml2_el_firma_azm *>(l->v);
    // The number is the key under which the choice is stored, so an entry without one cannot be
    // offered. A missing text is merely shown empty.
    if (!azm || !azm->nr) continue;
    cbxAzm_->insertStrKeyItem(azm->nr, QString::fromLatin1(azm->text ? azm->text : ""));
  }
  cbxAzm_->sort();
}

// --- the page protocol ---------------------------------------------------------------

void tevqKesaPersStammExtra3::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  TEVQ_ASSERT(pu);
  if (fail) return;
  l_xml2_el_personal *p = pu->p;  // null: a row that cannot be shown, read-only
  // A failure is reported, but the page still takes on the enabled states that belong to this
  // record.
  if (binder_->syncXML2Widgets(p) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  absent_->filled(p);
  bool ro = tevqKesaPersReadOnlyRecord(kesa, p);
  setReadOnly(ro);
  // Records from outside the main personnel file are shown with their inputs disabled.
  if (!readOnly() && pu->type != SPOOL_FT_PERSONAL)
    setInputsEnabled(false);
  else
    setInputsEnabled(!readOnly());
  // One flag is enough: with U2 on and the other two off, the master is ticked and all three boxes
  // can be edited.
  if (p && (ke_xml_same_text(p->fl_uml_bes_u1, "on") || ke_xml_same_text(p->fl_uml_bes_u2, "on") ||
      ke_xml_same_text(p->fl_uml_bes_insolvenz, "on")))
    cbUmlBes_->setChecked(true);
  // After the general enabling above, which would otherwise open the three flags without regard to
  // the master.
  syncControls();
}

void tevqKesaPersStammExtra3::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  // The binder writes the three levy flags; the master box has no tag and leaves no trace of its
  // own.
  if (!tevqKesaPersWriteFields(binder_, absent_.get(), pu, fail)) return;
}

void tevqKesaPersStammExtra3::onValidatePage(QWidget *page, bool &fail) {
  if (page && page != this) return;
  on_validate(fail);
}

void tevqKesaPersStammExtra3::on_validate(bool &fail) {
  // An earlier page's failure stays set and is not replaced by this page's result.
  if (fail) return;
  fail = validateFails();
}

void tevqKesaPersStammExtra3::hdlKNavigateTo(tevqKesaKNav *nav) {
  tevqKesaPersNavigateField(binder_, this, nav);
}

// --- controls -------------------------------------------------------------------------

void tevqKesaPersStammExtra3::syncControls() {
  // State 2 goes with flags that may be edited, 3 with flags that may not; a read-only page gets 3
  // even with the master ticked.
  const bool on = !readOnly() && cbUmlBes_->isChecked();
  for (tevqKesaCheckBox *cb : cbUml_) tevq_setWidgetState(cb, on ? 2 : 3);
}

void tevqKesaPersStammExtra3::on_cb_umlagebes() {
  // Unticking the master clears all three flags, so that no levy mark stays on in a box that can
  // no longer be edited. Ticking it sets none of them.
  if (!cbUmlBes_->isChecked())
    for (tevqKesaCheckBox *cb : cbUml_) cb->setChecked(false);
  syncControls();
}

void tevqKesaPersStammExtra3::on_mod_info(tevq_kesa_mod_info, const QWidget *w, void *) {
  // The kind does not matter here: any notice for all pages or for this container refreshes the
  // states.
  if (!w || w == getContainer()) syncControls();
}

void tevqKesaPersStammExtra3::hdlFirmaChanged(int flags) {
  // The test looks at one bit: flags 3 returns here, flags 1 goes on.
  if (flags & 2) return;
  auto *fresh = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  // The choice is read before the list is rebuilt. If that fails, the old list stays, since
  // clearing it would lose the selection.
  if (binder_->syncWidgets2XML(fresh) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    l_xml2_el_personal_free(fresh);
    return;
  }
  initCbxAzm();
  // Just the combo is refilled from the snapshot; the other inputs were not touched by the
  // rebuild. A model unknown to the new company is kept through the insert-unknown setting.
  if (binder_->syncXML2Widgets(fresh, cbxAzm_) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  l_xml2_el_personal_free(fresh);
}
