/*
 * Turns the entries of three fields into navigate events and shows the selection reported back
 * through hdlNavChanged. Return leads from the number and month fields to the selection field,
 * where hdlReturn checks the text, resolves digits to a selection number and emits the event.
 * After the emit it reads taker to see whether a receiver accepted it. End goes the other way and
 * sends close commands; in check mode it may first ask for a data check through askPrf.
 */
#include "tevqKesaNav.h"

#include <QKeyEvent>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_nav_aw.h"
#include "tev_estack.h"
#include "tevq_err.h"
#include "tevq_widgets.h"
#include "tevqKesaAccel.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"

namespace {

bool equalsNoCase(const std::string &a, const char *b) {
  return strcasecmp(a.c_str(), b) == 0;
}

bool allDigits(const std::string &s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Value of a number field, 0 when empty.
int fieldNumber(const tevqKesaLineEdit *f) { return std::atoi(f->valLatin1().c_str()); }

}  // namespace

tevqKesaNav::tevqKesaNav(tevqKesaIf *kesa_, QWidget *parent)
    : tevqKesaDialog(parent, kesa_, "nav", false) {
  const bool check = checkMode();
  // The help button gets a row of its own below the fields.
  const int helpRow = kesa_ && kesa_->hasOnlineHelp() ? 35 : 0;
  // In check mode with online help the height is 85 + 35 = 120.
  setFixedSize(205, (check ? 85 : 60) + helpRow);
  setCaption(QStringLiteral("Navigation"));
  initOnlineHelp("nav", nullptr, true);
  const int keys = tevqKesaLineEdit::KeyReturn | tevqKesaLineEdit::KeyEnd;

  aw_ = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
  aw_->setGeometry(10, 25, 55, 25);
  aw_->setHelp(":le_aw");
  aw_->setLabel("&Auswahl:");
  aw_->setKeyOptions(keys);

  pnr_ = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::UInt);
  pnr_->setGeometry(75, 25, 45, 25);
  pnr_->setHelp(":le_pnr");
  pnr_->setLabel("&PNR:");
  pnr_->setMaxLength(4);
  pnr_->setPadChar('0');
  pnr_->setPadLeft();
  pnr_->setBlankIfZero(true);
  pnr_->setKeyOptions(keys);

  mo_ = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::UInt);
  mo_->setGeometry(130, 25, 40, 25);
  mo_->setHelp(":le_mo");
  mo_->setLabel("&Monat:");
  mo_->setMaxLength(2);
  mo_->setPadChar('0');
  mo_->setPadLeft();
  mo_->setBlankIfZero(true);
  mo_->setKeyOptions(keys);

  if (check) {
    autoCheck_ = new tevqKesaCheckBox("automatisches Prüfen [F3]", this);
    autoCheck_->setGeometry(10, 60, 175, 15);
    autoCheck_->setHelp(":cb_auto_p");
    autoCheck_->setChecked(true);
  }
  initAccel();

  if (kesa && kesa->currentPnr() != 0) {
    pnr_->setValf("%d", kesa->currentPnr());
    const int mo = kesa->currentPersMo();
    // The month is filled in only where it differs from the current one, so an empty field stands
    // for the current month; hdlNavChanged keeps to the same rule.
    if (mo != 0 && mo != kesa->currentMo()) mo_->setValf("%d", mo);
    aw_->setFocus();
  } else if (kesa && kesa->firmaWindow()) {
    aw_->setFocus();
  } else {
    pnr_->setFocus();
  }
  if (kesa) connect(kesa, &tevqKesaIf::navChanged, this, &tevqKesaNav::hdlNavChanged);
  if (check) {
    checkAccel_ = new tevqKesaAccel(this, [this](int id) { hdlAccel(id); });
    checkAccel_->insert(Qt::Key_F2, AccelPrf);
    checkAccel_->insert(Qt::Key_F3, AccelAutoCheck);
  }
}

bool tevqKesaNav::checkMode() const { return kesa && kesa->runMode() == TEVQ_KESA_RUN_P; }

void tevqKesaNav::focusAw() {
  aw_->clear();
  aw_->setFocus();
}

void tevqKesaNav::hdlNavChanged(const tevqKesaEventNav &e) {
  if (e.pnr != -1) {
    if (e.pnr > 0)
      pnr_->setValf("%d", e.pnr);
    else
      pnr_->clear();
  }
  // Unlike pnr and mo, the selection text has no value that keeps the field: an empty one clears
  // it.
  if (e.aw[0])
    aw_->setVal(e.aw);
  else
    aw_->clear();
  if (e.mo != -1) {
    if (kesa && e.mo == kesa->currentMo())
      mo_->clear();
    else
      mo_->setValf("%d", e.mo);
  }
}

void tevqKesaNav::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      hdlReturn();
      return;
    case Qt::Key_End:
      hdlEnd();
      return;
    default:
      tevQDialog::keyPressEvent(event);
  }
}

// The event lives in this stack frame, so receivers must be done with it when emit returns; a
// queued connection would be left with a dangling pointer.
void tevqKesaNav::sendCommand(const char *text) {
  tevqKesaEventNav e(text, 0, 0);
  emit navigate(&e);
}

void tevqKesaNav::hdlReturn() {
  QWidget *f = focusWidget();
  if (f == pnr_ || f == mo_) {
    aw_->setFocus();
    return;
  }
  if (f != aw_) return;
  std::string aw = aw_->valLatin1();
  if (aw.empty() && pnr_->val().isEmpty()) {
    pnr_->setFocus();
    return;
  }
  tevqKesaEventNav e;
  if (!aw.empty()) {
    // A text the event cannot carry whole is no selection: it is refused
    // like an unknown number instead of being sent cut short.
    if (aw.size() >= sizeof e.aw) {
      aw_->clear();
      tevq_beep();
      return;
    }
    if (equalsNoCase(aw, "k")) {
      aw_->clear();
      pnr_->clear();
      mo_->clear();
      if (kesa) kesa->on_k_check();
      return;
    }
    const bool noPnr = pnr_->val().isEmpty();
    if (aw == "99" && noPnr) {
      sendCommand("!open_pers");
      aw_->clear();
      pnr_->setFocus();
      return;
    }
    // These two only move the focus to the month and are still sent below; aw is a copy, so
    // clearing the field loses nothing.
    if (aw == "18" || aw == "19") {
      aw_->clear();
      mo_->setFocus();
    }
    // Here the entry waits instead: 95 stays in its field, Return in the month field leads back to
    // it, and the next Return sends it if a month was entered.
    if ((aw == "95" || aw == "96") && mo_->val().isEmpty()) {
      mo_->setFocus();
      return;
    }
    if (allDigits(aw)) {
      // More than four digits count as 0, which keeps atoi in range and refuses the entry just
      // like a typed 0. The personnel number field decides which lookup is asked, and a different
      // number returned by it replaces the typed one.
      const int n = aw.size() <= 4 ? std::atoi(aw.c_str()) : 0;
      const int found = n ? (noPnr ? firmaNavAw(n) : persNavAw(n)) : 0;
      if (!found) {
        aw_->clear();
        tevq_beep();
        return;
      }
      if (found != n) {
        aw = std::to_string(found);
        aw_->setVal(aw.c_str());
      }
    }
    e.setAw(aw.c_str());
  }
  e.pnr = fieldNumber(pnr_);
  e.mo = fieldNumber(mo_);
  e.taker = nullptr;
  emit navigate(&e);
  // Nobody took the event, so this window comes back to the front with an empty selection field.
  if (!e.taker) {
    activateWindow();
    aw_->clear();
  }
}

// reply[3] is cleared before the request and read right after it, so a receiver has to answer
// while the signal is being emitted.
bool tevqKesaNav::askPrf(unsigned char reply[4]) {
  reply[3] = 0;
  if (kesa) kesa->emitModInfo(TEVQ_KESA_MOD_INFO_PRF, nullptr, reply);
  return reply[3] != 0;
}

void tevqKesaNav::hdlEnd() {
  QWidget *f = focusWidget();
  if (f == pnr_) {
    sendCommand("!close_pers");
    activateWindow();
    raise();
    pnr_->clear();
    aw_->setFocus();
    return;
  }
  if (f != aw_) return;
  if (checkMode() && autoCheck_ && autoCheck_->isChecked()) {
    unsigned char reply[4] = {};
    // Once a window has answered, End goes on only with reply[1] set and reply[2] clear; without
    // an answer it goes on too.
    if (askPrf(reply) && (!reply[1] || reply[2])) return;
  }
  // With a number filled in, leaving from the selection field takes three End keys: the first
  // clears the number, the second sends !close_pers from the number field, the third sends
  // !close_firma.
  if (!pnr_->val().isEmpty()) {
    pnr_->clear();
    pnr_->setFocus();
    return;
  }
  sendCommand("!close_firma");
  activateWindow();
  raise();
  pnr_->setFocus();
}

void tevqKesaNav::hdlAccel(int id) {
  if (!checkMode()) return;
  if (id == AccelPrf) {
    unsigned char reply[4] = {};
    // prf() is the fallback for when no window took the request.
    if (askPrf(reply)) return;
    if (kesa->prf(nullptr) != 0) {
      tevq_err("%s: prf() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
  } else if (id == AccelAutoCheck) {
    if (autoCheck_) autoCheck_->setChecked(!autoCheck_->isChecked());
  }
}
