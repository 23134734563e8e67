/*
 * Builds and runs the page of extra monthly data: report reason, vacation, garnishment, payout,
 * second employment and pension fields. build() creates the widgets and binds them to record
 * elements through binder_; syncXML2Widgets fills them and decides which are open, and
 * syncWidgets2XML writes them back. The vacation figures gather in url_ from the record, from
 * notifications and from the manual field, and showUrlaub turns them into texts. A non-zero flag
 * selects the correction layout, which has other groups and fewer vacation labels.
 */
#include "tevqKesaPersMoExtra.h"

#include <cstring>
#include <vector>

#include <QLabel>

#include "ke_pers_dialog_steps.h"
#include "ke_k_nav.h"
#include "ke_pers_page_fields.h"
#include "tevqPageScroll.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_ufz.h"
#include "pers_ufz_tage.h"
#include "tev_num.h"
#include "tevQFrame.h"
#include "tevqKesaCheckBox.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaModuleFieldGroup.h"
#include "tevqKesaPersAbsentFields.h"
#include "tevqKesaPersBinderPage.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaRet.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_text.h"

namespace {

constexpr int kMoExtraLabelX = 10;
constexpr int kMoExtraFieldX = 200;
constexpr int kMoExtraRow = 26;

// The key is the text stored in the record, and the order here is the order in the box. Entries
// marked insolvency depend on the module, as initCbxReason decides.
const struct {
  const char *key, *text;
  bool insolvency;
} kMoExtraReasons[] = {
    {"49", "Abmeldung wegen Tod", false},
    {"36", "Abmeldung wegen Systemwechsel", false},
    {"48", "Altersrentenbezug / Ruhestand", false},
    {"33", "Insolvenz Austritt bisherige BN", true},
    {"71", "Insolvenz Freistellung", true},
    {"72", "Insolvenz rechtliches Ende der Beschäftigung", true},
    {"13", "Insolvenz Eintritt bisherige BN", true},
};

}  // namespace

tevqKesaPersMoExtra::tevqKesaPersMoExtra(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa, int flag)
    : tevqKesaDialog(sub, kesa, nullptr, false), flag_(flag), correction_(flag != 0) {
  // Comes first, because the handlers connected below and setModuleFields work on the widgets and
  // the binder made there.
  build();
  tevqKesaPersConnectSub(sub, this, &tevqKesaPersMoExtra::on_validate);
  if (kesa) connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersMoExtra::hdlModInfo);
  setModuleFields();
}

tevqKesaPersMoExtra::~tevqKesaPersMoExtra() { delete binder_; }

QWidget *tevqKesaPersMoExtra::widget(const char *helpKey) const {
  // Finds a field by its object name and returns null if this layout lacks it, as with the payout
  // box outside a correction.
  return findChild<QWidget *>(QString::fromLatin1(helpKey));
}

QString tevqKesaPersMoExtra::urlText(int i) const {
  // Valid for 0 to 4. In a correction only label 0 exists, and the others give an empty text.
  return lblUrl_[i] ? lblUrl_[i]->text() : QString();
}

void tevqKesaPersMoExtra::build() {
  initOnlineHelp("pers:mo:extra", nullptr, false);
  binder_ = new tevqKesaXml(l_xml2_el_personal_desc);
  absent_ = std::make_unique<tevqKesaPersAbsentFields>(binder_);
  const bool autoDec = kePersAutoDec(kesa);
  kePersPageFields fields{this, binder_, absent_.get()};
  // An alias of the group inside fields: the lambdas below and fields see the same current group,
  // and setting it to null here closes it for both.
  tevqKesaModuleFieldGroup *&group = fields.group;
  // Top of the next row. frame, date and check move it on themselves; after label, line, amount or
  // show the caller must add kMoExtraRow, which lets several widgets share a row.
  int y = 10;
  // 200 - 10 - 5 = 185 pixels, so a label ends 5 pixels before its field.
  const int lw = kMoExtraFieldX - kMoExtraLabelX - 5;
  auto frame = [&](const char *title) {
    fields.frame(kMoExtraLabelX, y, title);
    y += kMoExtraRow;
  };
  auto startGroup = [&](const char *module, const char *title) {
    fields.startGroup(module, false, 0);
    frame(title);
  };
  // The buddy is more than a keyboard aid: syncXML2Widgets finds the label of a reopened field
  // through it. Display rows pass null.
  auto label = [&](const char *text, QWidget *buddy) {
    return fields.label(text, kMoExtraLabelX, y, lw, buddy);
  };
  auto show = [&](int x) {
    auto *l = new QLabel(this);
    l->setGeometry(x, y, 70, 22);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label has to join the open module group to be handled together with the fields of that
    // group.
    if (group) group->add(l);
    return l;
  };
  auto line = [&](const char *help, const char *tag, int type, int maxLen, int w) {
    return fields.line(help, tag, type, maxLen, kMoExtraFieldX, y, w);
  };
  auto amount = [&](const char *help, const char *tag, int type) {
    tevqKesaLineEdit *le = line(help, tag, type, 10, 90);
    le->setAlignment(Qt::AlignRight);
    le->setBlankIfZero(true);
    le->setAutoDec(autoDec);
    return le;
  };
  auto date = [&](const char *help, const char *tag, const char *text) {
    tevqKesaLineEdit *le = line(help, tag, tevQLineEdit::Date, 10, 90);
    le->setDateFormat("%d.%m.%Y");
    // Supplies the current period's year as the default for date input.
    if (kesa) le->setDefaultYear(kesa->currentYear());
    label(text, le);
    y += kMoExtraRow;
  };
  auto check = [&](const char *text, const char *help, const char *tag) {
    auto *cb = new tevqKesaCheckBox("", this);
    // The cast picks the setText of QAbstractButton, whatever the derived class declares under
    // that name.
    static_cast<QAbstractButton *>(cb)->setText(tevq_l1(text));
    fields.check(cb, help, tag, kMoExtraLabelX, y, 540);
    y += kMoExtraRow;
  };

  // The report-reason block is always there; the module groups follow below it.
  frame("Sozialversicherungsmeldungen (DEÜV)");
  cbxReason_ = new tevqKesaComboBox(false, this, ":cbx_deuv_reason");
  cbxReason_->setObjectName(QStringLiteral(":cbx_deuv_reason"));
  cbxReason_->setGeometry(kMoExtraFieldX, y, 320, 22);
  cbxReason_->setKeyLen(2);
  cbxReason_->setKeyMode(1);
  cbxReason_->setHelp(":cbx_deuv_reason");
  cbxReason_->setTypeAhead(true, false);
  cbxReason_->setNav(new tevqKesaDialogNav(44, this), 0);
  cbxReason_->bindXml(binder_, "DEUV_REASON");
  label("Sondermeldegrund:", cbxReason_);
  // A first fill without a stored reason; syncXML2Widgets fills the box again for each record.
  initCbxReason(nullptr);
  y += kMoExtraRow;

  if (!correction_) {
    startGroup("pf", "Gehaltspfändung");
    label("nicht pfändbarer Betrag:", amount(":le_pf_excl", "PF_EXCL", tevQLineEdit::Amount));
    y += kMoExtraRow;
  }

  startGroup("url", "Urlaub");
  leUgen_ = line(":le_u_ugen", "U_GEN", tevQLineEdit::SAmount, 6, 70);
  leUgen_->setAlignment(Qt::AlignRight);
  leUgen_->setBlankIfZero(true);
  leUgen_->setAutoDec(autoDec);
  // Days can be taken back as well as added, hence the negative lower limit.
  leUgen_->setMinValF(-100.00);
  leUgen_->setMaxValF(100.00);
  label("im lfd. Monat manuell:", leUgen_);
  y += kMoExtraRow;
  label("im Kalender eingetragen:", nullptr);
  lblUrl_[0] = show(kMoExtraFieldX);
  y += kMoExtraRow;
  // The overview of entitlement, days taken and rest exists only outside a correction, so
  // lblUrl_[1] to lblUrl_[4] must be tested for null.
  if (!correction_) {
    frame("Urlaubsinformation (aus Stammdaten und ggf. Vormonaten)");
    label("Jahresanspruch:", nullptr);
    lblUrl_[1] = show(kMoExtraFieldX);
    y += kMoExtraRow;
    label("genommen bisher, laufend:", nullptr);
    lblUrl_[2] = show(kMoExtraFieldX);
    lblUrl_[3] = show(kMoExtraFieldX + 80);
    y += kMoExtraRow;
    label("Rest:", nullptr);
    lblUrl_[4] = show(kMoExtraFieldX);
    y += kMoExtraRow;
  }

  if (correction_) {
    startGroup("_nop_", "Auszahlung");
    auto *za = new tevqKesaComboBox(false, this, ":cbx_ausz_za");
    za->setObjectName(QStringLiteral(":cbx_ausz_za"));
    za->setGeometry(kMoExtraFieldX, y, 200, 22);
    za->setTypeAhead(true, false);
    za->setKeyLen(1);
    za->setKeyMode(2);
    // The numeric keys 1 and 2 stand for transfer and cash, and the box is bound to ZA.
    za->insertKeyItem(1, QStringLiteral("Überweisung"));
    za->insertKeyItem(2, QStringLiteral("Kasse"));
    za->bindXml(binder_, "ZA");
    absent_->add(za, "ZA");
    group->add(za);
    label("Zahlungsart:", za);
    y += kMoExtraRow;
  }

  startGroup("_nop_", "Mehrfachbeschäftigung");
  tevqKesaLineEdit *ega = amount(":le_mfb_le_fremd_ega", "FREMD_EGA", tevQLineEdit::Amount);
  // Undoes the right alignment that amount() has just set.
  ega->setAlignment(Qt::AlignLeft);
  label("Einmalig gez. Entgelt:", ega);
  y += kMoExtraRow;

  startGroup("vbez", "Zahlstellenmeldeverfahren (Versorgungsbezug)");
  date(":le_zmv_k_dat_ausz", "ZMV_K_DAT_AUSZ", "Kapitalisierung am:");
  date(":le_zmv_k_dat_beginn", "ZMV_K_DAT_BEGINN", "Beginn:");
  date(":le_zmv_k_dat_ende", "ZMV_K_DAT_ENDE", "Ende:");
  if (correction_) {
    label("KV-Freibetrag:", line(":le_zmv_kv_frei", "ZVM_KV_FREI", tevQLineEdit::Amount, 10, 90));
    y += kMoExtraRow;
    check("1/20stel der Bezugsgröße", ":cb_zmv_fl_kv_frei_auto", "ZVM_FL_KV_FREI_AUTO");
    label("VB-Max:", line(":le_zmv_vb_max", "ZVM_VB_MAX", tevQLineEdit::Amount, 10, 90));
    y += kMoExtraRow;
  }

  startGroup("_nop_", "Lohnkonto");
  check("Buchstabe M (Mahlzeiten bei Verpflegungspauschale / doppelter Haushaltsführung)",
        ":cb_lkonto_fl_lkonto_buchstabe_m", "FL_LKONTO_BUCHSTABE_M");

  if (correction_) {
    // Passes the stored value through unchanged.
    group = nullptr;
    // Hidden but bound, so the element takes part in filling and writing like the visible fields.
    // It is created with no group open.
    line(":le_redat", "REDAT", tevQLineEdit::Date, 10, 90)->hide();
  }

  // Signals on leaving the field after a change, so the rest is not recalculated at every
  // keystroke.
  connect(leUgen_, qOverload<>(&tevQLineEdit::leaveChanged), this,
          &tevqKesaPersMoExtra::on_le_u_ugen);
  setMinimumSize(kMoExtraFieldX + 360, 400);
  // Many modules on need more height than a window has: the page scrolls.
  tevqPageScroll::wrap(this);
}

// The module groups follow the report-reason row (36 to 58).
void tevqKesaPersMoExtra::setModuleFields() {
  // The groups start at 62: the first row is at 10, its heading takes 26, the reason row at 36
  // takes another 26. A change to that block in build() has to be carried over here.
  placeModuleFieldGroups(62);
  tevqPageScroll::refit(this);
}

void tevqKesaPersMoExtra::initCbxReason(const char *stored) {
  const bool insolvency = kesa && kesa->isModuleActivate("insolvenz");
  // The box is rebuilt from scratch, so repeated calls add no duplicates.
  cbxReason_->clear();
  cbxReason_->insertStrKeyItem("", QString());
  for (const auto &r : kMoExtraReasons) {
    // A stored insolvency reason stays shown (and is written back unchanged)
    // while the module is off.
    const bool storedHere = stored && strcmp(stored, r.key) == 0;
    // With the module off, a record holding "33" still lists that reason, but not "71" or "72";
    // without the entry the box could not show the stored key.
    if (!r.insolvency || insolvency || storedHere)
      cbxReason_->insertStrKeyItem(r.key, tevq_l1(r.text));
  }
}

// --- the page protocol ---------------------------------------------------------------

void tevqKesaPersMoExtra::syncXML2Widgets(pers_userdata *pu, bool &fail) {
  // The flag is shared along a chain of pages: after an earlier failure this page does nothing.
  if (fail) return;
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  // Must precede the binder, which selects the stored key and needs its entry in the box.
  initCbxReason(p ? p->deuv_reason : nullptr);
  if (binder_->syncXML2Widgets(p) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    fail = true;
  }
  absent_->filled(p);
  // A missing record or one marked as left is read-only; the mere presence of is_del counts, not
  // its text.
  bool ro = !p || p->is_del;
  if (!ro && kesa->isPlenk() && !kesa->userIsRoot() &&
      kesa->isPermitted(TEVQ_KESA_PERM_RESTRICTED))
    ro = true;
  setReadOnly(ro);
  // On a recalculation everything is locked first, and then the few fields that may differ there
  // are opened one by one. A new field therefore stays locked until it is added to the list.
  if (!readOnly() && pu && pu->type != SPOOL_FT_PERSONAL) {
    setInputsEnabled(false);
    std::vector<const char *> keep = {":cbx_deuv_reason", ":le_u_ugen", ":le_mfb_le_fremd_ega",
                                      ":cb_lkonto_fl_lkonto_buchstabe_m"};
    if (correction_)
      for (const char *k : {":le_zmv_kv_frei", ":cb_zmv_fl_kv_frei_auto", ":le_zmv_vb_max",
                            ":cbx_ausz_za"})
        keep.push_back(k);
    for (const char *k : keep)
      if (QWidget *w = widget(k)) {
        openInput(w);
        // Locking the inputs also greys their labels, so the label whose buddy is the field is
        // enabled again.
        for (QLabel *l : findChildren<QLabel *>())
          if (l->buddy() == w) l->setEnabled(true);
      }
  } else {
    setInputsEnabled(!readOnly());
  }
  if (p) {
    url_.entitlement = tevqKesaPersMoUrlaub::entitlementOf(p->u_vj, p->u_lj, p->u_lj_abw);
    const int year = kesa->currentYear();
    // A main record uses the current month, a recalculation the month it was made for.
    const int mo = pu->type == SPOOL_FT_PERSONAL ? kesa->currentMo() : pu->month;
    // Reset first, so a month without a calendar entry shows zero and not the days of the employee
    // shown before.
    url_.calendar = 0;
    if (const l_xml2_el_personal_ufz *ufz = l_xml2_el_personal_ufz_find(p->ufz_list, year, mo)) {
      double days = 0;
      // A stack of its own collects the cause, which is then logged ahead of this page's line.
      tev_el_estack *es = tev_err_new();
      if (mx_ufz_url_tage(kesa->currentConst(), ufz->days ? ufz->days : "", &days, es) != 0) {
        // The cause first, then this page's line.
        char *cause = tev_err_join(es, "\n");
        if (cause && *cause) tevq_err("%s", cause);
        tev_free(cause);
        tevq_err("%s: mx_ufz_url_tage() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
        // Drops a partly computed value; the page goes on with zero days.
        days = 0;
      }
      tev_err_free(es);
      url_.calendar = days;
    }
    const tevqKesaRet *ret = kesa->currentRet();
    const bool loaded = ret && ret->isLoaded();
    // The return data is asked for vacation days only when it is loaded; otherwise 0 is passed
    // along with loaded set to false.
    url_.returned = tevqKesaPersMoUrlaub::returnedOf(
        loaded, kesa->currentMo(), loaded ? ret->ugen(pu->pnr, true) : 0);
  }
  // Comes after the binder has filled the fields, since the manual days are read back from
  // leUgen_.
  showUrlaub();
}

void tevqKesaPersMoExtra::syncWidgets2XML(pers_userdata *pu, bool &fail) {
  if (!tevqKesaPersWriteFields(binder_, absent_.get(), pu, fail)) return;
}

void tevqKesaPersMoExtra::on_validate(bool &fail) {
  if (fail) return;
  // Runs only while no earlier check has failed, so a failure found before is never overwritten.
  fail = validateFails();
}

void tevqKesaPersMoExtra::hdlKNavigateTo(tevqKesaKNav *nav) {
  tevqKesaPersNavigateField(binder_, this, nav);
}

// --- vacation -------------------------------------------------------------------------

void tevqKesaPersMoExtra::hdlModInfo(tevq_kesa_mod_info kind, const QWidget *, void *data) {
  if (kind == TEVQ_KESA_MOD_INFO_UFZ_TAGE) {
    TEVQ_ASSERT(data);
    // Follows changes in the calendar without a new load; the new value lives in url_ and is not
    // written to the record here.
    url_.calendar = static_cast<const pers_ufz_tage *>(data)->url_tage;
  } else if (kind == TEVQ_KESA_MOD_INFO_URLAUB) {
    TEVQ_ASSERT(data);
    // Here the entitlement arrives as an array of numbers, where syncXML2Widgets computes it from
    // three record texts.
    url_.entitlement = tevqKesaPersMoUrlaub::entitlementOf(static_cast<const double *>(data));
  } else {
    return;
  }
  showUrlaub();
}

void tevqKesaPersMoExtra::on_le_u_ugen() { showUrlaub(); }

void tevqKesaPersMoExtra::showUrlaub() {
  // The manual days are taken from the field each time, so url_ needs no separate update when the
  // user types.
  url_.manual = tevqKesaPersMoUrlaub::number(leUgen_->valLatin1().c_str());
  const tevqKesaPersMoUrlaub::Texts t = url_.texts(!correction_);
  // Writes the number back in its formatted form, so the field and the labels show the same value.
  leUgen_->setVal(t.manual.c_str());
  // The order must match the indices given out in build(): calendar, entitlement, taken so far,
  // running month, rest.
  const std::string *texts[5] = {&t.calendar, &t.entitlement, &t.returned, &t.running, &t.rest};
  for (int i = 0; i < 5; ++i)
    if (lblUrl_[i])  // the days read as German ("33,50")
      lblUrl_[i]->setText(QString::fromLatin1(tev_str_decimal_comma(texts[i]->c_str())));
}
