/*
 * Lays out rows of day, gross and levy fields and ties each one to an XML element through a
 * binder. The constructor makes the binder and the navigation first, because the form takes both;
 * a subclass then calls buildCommon and adds its own fields below the returned row. Filling and
 * writing back go through the binder, while the copy slots work on the widgets, found by help key.
 * A copied value reaches the record when syncWidgets2XML runs.
 */
#include "tevqKesaPersVwSvPage.h"

#include <QKeyEvent>

#include "ke_xml_vw.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersVwForm.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"

namespace {

// Help keys that receive the KV days; KV is the source and so is not listed. The closing nullptr
// ends the loop in copyField, which skips a key the current tab has no field for.
const char *const kVwSvCopyTage[] = {":le_rv_tage",  ":le_av_tage", ":le_pv_tage",
                                     ":le_uml_tage", ":le_iv_tage", nullptr};
// The accident-insurance gross exists on the running-year tab only.
const char *const kVwSvCopyBrutto[] = {":le_rv_br", ":le_av_br", ":le_pv_br", ":le_uml_br",
                                       ":le_bg_br", ":le_iv_br", nullptr};

}  // namespace

tevqKesaPersVwSvPage::tevqKesaPersVwSvPage(QWidget *container, tevqKesaIf *kesa, const char *name,
                                           const char *helpKey, const char *prefix)
    : tevqKesaDialog(container, kesa, name, false), prefix_(prefix) {
  initOnlineHelp(helpKey, nullptr, false);
  binder_ = new tevqKesaXml(l_xml2_el_personal_vw_desc);
  nav_ = new tevqKesaDialogNav(1, this);
  form_ = new tevqKesaPersVwForm(this, binder_, nav_);
  setMinimumSize(700, 650);
}

// The form goes before the binder it was given. The navigation object has this page as parent and
// is not deleted here.
tevqKesaPersVwSvPage::~tevqKesaPersVwSvPage() {
  delete form_;
  delete binder_;
}

// The result points into tagBuf_ and holds only until the next call, so use it at once and never
// keep two results. With prefix "LJ_", "KV_TAGE" gives "LJ_KV_TAGE".
const char *tevqKesaPersVwSvPage::tag(const char *name) {
  tagBuf_ = prefix_ + name;
  return tagBuf_.c_str();
}

QWidget *tevqKesaPersVwSvPage::widget(const char *helpKey) const {
  return findChild<QWidget *>(QString::fromLatin1(helpKey));
}

int tevqKesaPersVwSvPage::buildCommon(int y) {
  static const char *const names[4] = {"KV", "RV", "AV", "PV"};
  static const char *const tageHelp[4] = {":le_kv_tage", ":le_rv_tage", ":le_av_tage",
                                          ":le_pv_tage"};
  static const char *const brHelp[4] = {":le_kv_br", ":le_rv_br", ":le_av_br", ":le_pv_br"};
  const int x0 = 10;

  form_->group("Sozialversicherungstage", y);
  y += 25;
  for (int i = 0; i < 4; ++i) {
    // KV gets 60 extra pixels for its copy button: the columns start at 10, 235, 400 and 565, and
    // the wider button of the gross row ends at 225.
    const int x = x0 + i * 165 + (i ? 60 : 0);
    tevqKesaLineEdit *le =
        form_->days(tageHelp[i], tag((std::string(names[i]) + "_TAGE").c_str()), x + 35, y);
    form_->label((std::string(names[i]) + ":").c_str(), x, y, 30, le);
    if (i == 0)
      connect(form_->button("Übernehmen", ":pb_tage_copy", x + 80, y, 85), &QPushButton::clicked,
              this, &tevqKesaPersVwSvPage::onCopyTage);
  }
  y += 30;
  form_->group("Sozialversicherungsbrutto-Werte", y);
  y += 25;
  for (int i = 0; i < 4; ++i) {
    const int x = x0 + i * 165 + (i ? 60 : 0);
    tevqKesaLineEdit *le =
        form_->amount(brHelp[i], tag((std::string(names[i]) + "_BR").c_str()), x + 35, y);
    form_->label((std::string(names[i]) + ":").c_str(), x, y, 30, le);
    if (i == 0)
      connect(form_->button("Übernehmen", ":pb_brutto_copy", x + 130, y, 85), &QPushButton::clicked,
              this, &tevqKesaPersVwSvPage::onCopyBrutto);
  }
  y += 30;
  form_->group(prefix_.empty() ? "Umlage" : "Umlage:", y);
  y += 25;
  tevqKesaLineEdit *umlTage = form_->days(":le_uml_tage", tag("UML_TAGE"), x0 + 60, y);
  form_->label("Tage:", x0, y, 55, umlTage);
  tevqKesaLineEdit *umlBr = form_->amount(":le_uml_br", tag("UML_BR"), x0 + 230, y);
  form_->label("Brutto:", x0 + 170, y, 55, umlBr);
  return y + 30;
}

int tevqKesaPersVwSvPage::syncXML2Widgets(const l_xml2_el_personal_vw *vw) {
  if (binder_->syncXML2Widgets(const_cast<l_xml2_el_personal_vw *>(vw)) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// Returns vw itself, not a new record, so a caller has nothing extra to free.
l_xml2_el_personal_vw *tevqKesaPersVwSvPage::syncWidgets2XML(l_xml2_el_personal_vw *vw) {
  TEVQ_ASSERT(vw);
  if (binder_->syncWidgets2XML(vw) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return nullptr;
  }
  return vw;
}

// A failure already set by an earlier check stays set, and this page is then not validated.
void tevqKesaPersVwSvPage::onValidate(bool &fail) {
  if (!fail) fail = validateFails();
}

// The source must exist, while missing targets are skipped. An empty source is passed on as well,
// so it overwrites what the targets held.
void tevqKesaPersVwSvPage::copyField(const char *from, const char *const *to) {
  auto *src = qobject_cast<tevQLineEdit *>(widget(from));
  TEVQ_ASSERT(src);
  const std::string text = src->valLatin1();
  for (; *to; ++to)
    if (auto *dst = qobject_cast<tevQLineEdit *>(widget(*to))) dst->setVal(text.c_str());
}

void tevqKesaPersVwSvPage::onCopyTage() { copyField(":le_kv_tage", kVwSvCopyTage); }

void tevqKesaPersVwSvPage::onCopyBrutto() { copyField(":le_kv_br", kVwSvCopyBrutto); }

bool tevqKesaPersVwSvPage::eventFilter(QObject *watched, QEvent *event) {
  // Only widgets carrying the vwNoUpDown property are affected; returning true swallows the key
  // before the widget sees it.
  if (event->type() == QEvent::KeyPress && watched->property("vwNoUpDown").toBool()) {
    const int k = static_cast<QKeyEvent *>(event)->key();
    if (k == Qt::Key_Up || k == Qt::Key_Down) return true;
  }
  return tevqKesaDialog::eventFilter(watched, event);
}
