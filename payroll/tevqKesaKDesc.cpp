/*
 * Shows one check message in a dialog and collects what the user wants done with it. Both
 * constructors store their context and hand over to initWidgets(), which tells an employee message
 * from a company message by whether pp_ is set. A click on a link in the message stores the link
 * and accepts; the close button accepts or rejects depending on maySuppress_. The suppression
 * queries read the widgets, so they need the dialog to be still alive after exec().
 */
#include "tevqKesaKDesc.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "ke_k_hint.h"
#include "ke_k_text.h"
#include "tevqKesaK.h"
#include "ke_xml_k.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevQTextBrowser.h"
#include "tev_mem.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaRadioButton.h"
#include "tevq_std.h"
#include "tevq_widgets.h"

namespace {
// The texts are ISO-8859-1 bytes, so the narrow literals with umlauts below must be compiled to
// that charset too; as UTF-8 each umlaut would show as two characters.
QString l1_KDesc(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

tevqKesaKDesc::tevqKesaKDesc(QWidget *parent, tevqKesaIf *kesa, const ke_xml_k_msg *msg,
                             const l_xml2_el_firma *pf, bool maySuppress, bool preAllowed)
    : tevqKesaDialog(parent, kesa, "k_desc", true), maySuppress_(maySuppress), pf_(pf) {
  TEV_ASSERT(msg);
  TEV_ASSERT(pf);
  valid_ = initWidgets(msg, preAllowed) == 0;
}

tevqKesaKDesc::tevqKesaKDesc(QWidget *parent, tevqKesaIf *kesa, const ke_xml_k_msg *msg,
                             const l_xml2_el_personal *pp, int kind, int mo, bool maySuppress,
                             bool preAllowed)
    : tevqKesaDialog(parent, kesa, "k_desc", true),
      maySuppress_(maySuppress),
      pp_(pp),
      kind_(kind),
      mo_(mo) {
  TEV_ASSERT(msg);
  TEV_ASSERT(pp);
  valid_ = initWidgets(msg, preAllowed) == 0;
}

int tevqKesaKDesc::initWidgets(const ke_xml_k_msg *msg, bool preAllowed) {
  // Height saved, taken off the window and the y of the lower widgets: 70 without a check box, 50
  // for a company message (box but no radio buttons), 0 for an employee message. With 50 the
  // window is 430 high and the line sits at 380, just below the box, which ends at 375.
  const int r = !maySuppress_ ? 70 : (pp_ ? 0 : 50);
  resize(450, 480 - r);
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Beschreibung der Meldung"));
  initOnlineHelp("k_desc");
  if (helpButton()) helpButton()->setGeometry(10, 445 - r, 70, 25);

  auto *l = new QLabel(QStringLiteral("Meldung:"), this);
  l->setGeometry(10, 5, 100, 15);
  tbMsg_ = new tevQTextBrowser(this);
  tbMsg_->setGeometry(10, 20, 430, 115);
  connect(static_cast<tevQTextBrowser *>(tbMsg_), &tevQTextBrowser::activated, this,
          &tevqKesaKDesc::on_tb_msg_activated);

  std::string text = "<qt>";
  if (pp_) {
    text += "<p><i>";
    text += ke_xml_k_esc(pp_->pnr);
    text += " ";
    text += ke_xml_k_esc(pp_->name);
    if (pp_->vname && *pp_->vname) {
      text += ", ";
      text += ke_xml_k_esc(pp_->vname);
    }
    // Kind 1 is the new calculation, any other non-zero kind the back calculation: kind 2 with
    // month 3 gives " Nachberechnung 03". The buffer holds the longer word with any int (16 + 11 +
    // 1 bytes).
    if (kind_) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%s%02d", kind_ == 1 ? " Neubrechnung " : " Nachberechnung ",
                    mo_);
      text += buf;
    }
    text += "</i></p>";
  }
  text += "<p>" + keKMsgRichText(msg) + "</p></qt>";
  tbMsg_->setHtml(l1_KDesc(text));

  l = new QLabel(QStringLiteral("Erläuterungen:"), this);
  l->setGeometry(10, 145, 100, 15);
  tbDesc_ = new tevQTextBrowser(this);
  tbDesc_->setGeometry(10, 160, 430, 190);
  std::string desc = "<qt>";
  // Any type other than the hint type is explained as an error. With preAllowed the wording
  // narrows to the final run, because a provisional one is still possible.
  if (ke_xml_same_text(msg->type, KE_K_TYPE_HINT)) {
    desc += "<p>Es handelt sich lediglich um einen Hinweis. Eine Abrechnung ist möglich.</p>";
    if (maySuppress_)
      desc += "<p>Der Hinweis kann für die Zukunft unterdrückt werden (s.u.). Soll der Hinweis "
              "wieder angezeigt werden, können Sie dies unter Menüpunkt <i>'Extras>Einstellungen "
              "Hinweise'</i> ändern.</p>";
  } else {
    desc += "<p>Es handelt sich um Fehler. Solange der Fehler nicht behoben wird, ist keine ";
    if (preAllowed) desc += "endgültige ";
    desc += "Abrechnung möglich.";
    if (preAllowed) desc += " Eine vorläufige Abrechnung kann aber erstellt werden.";
    desc += "</p>";
  }
  // The hint the message promises to a click on its code.
  if (const char *hint = keKMsgHint(msg->id)) desc += hint;
  desc += "<p>Durch Anklicken des unterstrichenen Textes in der Meldung gelangen Sie direkt in "
          "das entsprechende Eingabefeld.</p></qt>";
  tbDesc_->setHtml(l1_KDesc(desc));

  if (maySuppress_) {
    cbDisabled_ = new tevqKesaCheckBox(
        pp_ ? "in Zukunft diese Meldung  nicht mehr anzeigen:"
            : "in Zukunft diese Meldung nicht mehr anzeigen (bei dieser Firma)",
        this);
    cbDisabled_->setGeometry(10, 360, 430, 15);
    cbDisabled_->setChecked(false);
    // clicked comes from the user alone, so setChecked() does not trigger it; the direct call at
    // the end of this method sets the first state of the radio buttons.
    connect(cbDisabled_, &QAbstractButton::clicked, this, &tevqKesaKDesc::on_cb_disabled);
    if (pp_) {
      rbPersonal_ = new tevqKesaRadioButton("für diesen Mitarbeiter", this);
      rbPersonal_->setGeometry(25, 380, 415, 15);
      rbPersonal_->setHelp(":rb_personal");
      rbPersonal_->setChecked(true);
      rbFirma_ = new tevqKesaRadioButton("für die gesamte Firma", this);
      rbFirma_->setGeometry(25, 400, 415, 15);
      rbFirma_->setHelp(":rb_firma");
    }
  }
  auto *line = new QFrame(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(2, 430 - r, 446, 4);
  auto *close = new tevqKesaPushButton("&Schließen", this);
  close->setGeometry(365, 445 - r, 75, 25);
  close->setDefault(true);
  // F12 and F4 close as the button does: a suppression ticked is kept.
  close->setAccel(Qt::Key_F12);
  close->setAccel(Qt::Key_F4);
  // With suppression on offer, closing accepts, so that the caller can take over the tick.
  // Otherwise accept() is left to a clicked link.
  if (maySuppress_)
    connect(close, &QPushButton::clicked, this, &tevqKesaKDesc::accept);
  else
    connect(close, &QPushButton::clicked, this, &tevqKesaKDesc::reject);
  on_cb_disabled();
  return 0;
}

// A company message has no radio buttons, so the tick alone decides; for an employee message the
// company button must be chosen as well.
bool tevqKesaKDesc::isDisabledFirma() const {
  return maySuppress_ && cbDisabled_ && cbDisabled_->isChecked() &&
         (!rbFirma_ || rbFirma_->isChecked());
}

// False for a company message, as rbPersonal_ is null then. The tick is tested too, since this
// button is preselected.
bool tevqKesaKDesc::isDisabledPersonal() const {
  return maySuppress_ && cbDisabled_ && cbDisabled_->isChecked() && rbPersonal_ &&
         rbPersonal_->isChecked();
}

void tevqKesaKDesc::on_cb_disabled() {
  if (!rbFirma_ || !rbPersonal_) return;
  const int state = maySuppress_ && cbDisabled_ && cbDisabled_->isChecked() ? 2 : 3;
  tevq_v_setWidgetState(state, rbFirma_, rbPersonal_, static_cast<QWidget *>(nullptr));
}

// link_ is set before accept(), so it is ready when exec() returns. When read-only, the user gets
// the explanation instead and the dialog stays open.
void tevqKesaKDesc::on_tb_msg_activated(const QString &link) {
  if (readOnly()) {
    tevq_stdError("<qt><p>Die Abrechnung ist geschlossen.</p><p>Um Änderungen durchführen zu "
                  "können, öffnen Sie die Abrechnung bitte über den Menüpunkt <i>'Datei>Abrechnung "
                  "wieder öffnen'</i>.</p></qt>");
    return;
  }
  if (link.isEmpty()) return;
  link_ = tevqKesaK::linkText(link).toLatin1().toStdString();
  accept();
}
