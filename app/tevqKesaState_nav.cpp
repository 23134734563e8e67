// The working windows seen from the main window: opening, raising and
// closing the company and employee windows, the navigation requests and the
// shared accelerators, the check-result paths, the save and validation of the
// open windows that other work demands first, and the control-check entry.

#include <cstring>
#include <strings.h>
#include <string>

#include <QTimer>
#include <QWidget>

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "tevQApplication.h"
#include "tevQDialog.h"
#include "tev_file_stamp.h"
#include "tev_mem.h"
#include "tevqKesaAzmSteps.h"
#include "tevqKesaFirma.h"
#include "tevqKesaK.h"
#include "tevqKesaKNav.h"
#include "tevqKesaNav.h"
#include "tevqKesaPers.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevqKesaTabDialog.h"
#include "tevqKesaWorkWindow.h"
#include "tevqKesaZR.h"
#include "tevq_err.h"
#include "tevq_format.h"
#include "tevq_std.h"
#include "tevq_widgets.h"

namespace {

tevqKesaState::WindowFactory g_firmaFactory = nullptr;
tevqKesaState::WindowFactory g_persFactory = nullptr;

tevqKesaWorkWindow *work(QWidget *w) { return dynamic_cast<tevqKesaWorkWindow *>(w); }

// The answers of the control check's SEPA link while the wizard cannot run.
constexpr const char *kSepaWaitText =
    "<qt>Der SEPA-Umstellungs-Assistent kann nur gestartet werden, wenn die Fenster der Firmen- "
    "und Personalstammdaten geschlossen sind und der Abrechnungszeitraum weder abgeschlossen "
    "noch exportiert ist.<br>Bitte schließen Sie die Fenster und wählen Sie dann unter "
    "<i>'Extras'</i> den <i>'SEPA-Umstellungs-Assistent'</i>.</qt>";
constexpr const char *kSepaDoneText =
    "<qt>Die Firma arbeitet bereits mit IBAN und BIC: eine SEPA-Umstellung ist nicht mehr "
    "notwendig.</qt>";

void raise(QWidget *w) {
  if (!w) return;
  w->show();
  w->raise();
  w->activateWindow();
}

bool allDigits(const char *s) {
  if (!*s) return false;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

// Closes a window; a dialog of ours tells the main window through closed().
void closeWindow(QWidget *w) {
  if (auto *d = qobject_cast<tevQDialog *>(w))
    d->close();
  else if (w)
    w->close();
}

// Whether a working window agrees to close (it may save or ask first).
bool closeOk(QWidget *w) {
  if (auto *d = qobject_cast<tevQDialog *>(w)) return d->closeOk();
  if (auto *t = qobject_cast<tevqKesaTabDialog *>(w)) return t->closeOk();
  return true;
}

// Closes a working window when it allows it; true when it closed.
bool closeIfOk(QWidget *w) {
  if (!w || !closeOk(w)) return false;
  if (auto *d = qobject_cast<tevQDialog *>(w)) return d->close();
  return w->close();
}

}  // namespace

void tevqKesaState::setFirmaWindowFactory(WindowFactory f) { g_firmaFactory = f; }
void tevqKesaState::setPersWindowFactory(WindowFactory f) { g_persFactory = f; }

int tevqKesaState::currentPnr() const {
  auto *p = qobject_cast<tevqKesaPers *>(persWin_.data());
  return p ? p->currentPnr() : 0;
}

int tevqKesaState::currentPersMo() const {
  auto *p = qobject_cast<tevqKesaPers *>(persWin_.data());
  return p ? p->currentMo() : 0;
}

bool tevqKesaState::refuseWindowWithoutConstants(const char *window) {
  if (currentFKN_ <= 0) return false;
  if (!(mxConst_ && mxConst_->year == currentYear_)) (void)initMxConst();
  if (mxConst_ && mxConst_->year == currentYear_) return false;
  // The window's choices, defaults and checks come from the year's constants:
  // another year's would show and store what does not hold for the period.
  std::string text = tevqKesaZR::noConstantsText(currentMonth_, currentYear_);
  const std::string end = "</qt>";
  if (text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0)
    text.erase(text.size() - end.size());
  text += tevq_format(256, "<br/><br/>Das Fenster &#8222;%s&#8220; wird für diesen "
                           "Abrechnungszeitraum nicht geöffnet.</qt>",
                      window);
  tevq_stdError("%s", text.c_str());
  return true;
}

void tevqKesaState::on_edit_personal() {
  if (QWidget *w = persWin_.data()) {
    raise(w);
    return;
  }
  if (refuseWindowWithoutConstants("Personal")) return;
  QWidget *w = g_persFactory ? g_persFactory(windowParent_.data(), this)
                             : new tevqKesaPers(windowParent_.data(), this);
  if (!w) return;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  persWin_ = w;
  if (auto *d = qobject_cast<tevQDialog *>(w))
    connect(d, &tevQDialog::closed, this, &tevqKesaState::persClosed, Qt::QueuedConnection);
  w->show();
  syncCurrent(false);
}

void tevqKesaState::on_new_pnr() {
  on_edit_personal();
  if (auto *p = qobject_cast<tevqKesaPers *>(persWin_.data())) p->newPers(0);
}

void tevqKesaState::persClosed() {
  if (QWidget *w = persWin_.data()) {
    persWin_ = nullptr;
    w->deleteLater();
  }
  syncCurrent(false);
}

void tevqKesaState::openFirmaWindow() {
  if (QWidget *w = firmaWin_.data()) {
    raise(w);
    return;
  }
  if (refuseWindowWithoutConstants("Firma")) return;
  tevqKesaAzmInstallEditor();
  QWidget *w = g_firmaFactory ? g_firmaFactory(windowParent_.data(), this)
                              : tevqKesaFirma::create(windowParent_.data(), this);
  if (!w) return;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  firmaWin_ = w;
  if (auto *d = qobject_cast<tevQDialog *>(w))
    connect(d, &tevQDialog::closed, this, &tevqKesaState::firmaClosed, Qt::QueuedConnection);
  if (auto *f = qobject_cast<tevqKesaFirma *>(w))
    connect(f, &tevqKesaFirma::closed, this, &tevqKesaState::firmaClosed, Qt::QueuedConnection);
  w->show();
  syncCurrent(false);
}

void tevqKesaState::firmaClosed() {
  if (QWidget *w = firmaWin_.data()) {
    firmaWin_ = nullptr;
    w->deleteLater();
  }
  syncCurrent(false);
}

void tevqKesaState::hdlAccel(int id) {
  switch (id) {
    case TEVQ_KESA_ACCEL_NAV: {
      QWidget *nav = navWin_.data();
      if (nav && nav->isActiveWindow()) {
        nav->raise();
        return;
      }
      if (!config_) return;
      ke_xml_set_text(&config_->fl_in_nav, "1");
      // The change makes the main window create the navigation window.
      if (wrConfig(true) != 0) {
        tevq_err("%s: wrConfig() fails", TEV_LOC);
        tevq_internalError(TEV_LOC);
        return;
      }
      raise(navWin_.data());
      return;
    }
    case TEVQ_KESA_ACCEL_PERS:
      if (persWin_)
        raise(persWin_.data());
      else
        on_edit_personal();
      return;
    case TEVQ_KESA_ACCEL_FIRMA:
      if (firmaWin_)
        raise(firmaWin_.data());
      else
        openFirmaWindow();
      return;
    case TEVQ_KESA_ACCEL_NAV_SHOW:
      raise(navWin_.data());
      return;
    case TEVQ_KESA_ACCEL_CHECK:
      on_k_check(0);
      return;
    default:
      return;
  }
}

void tevqKesaState::hdlNav(tevqKesaEventNav *e) {
  if (!e) return;
  const char *aw = e->aw;
  bool navigation = *aw ? (allDigits(aw) || strcmp(aw, "*") == 0) : e->pnr > 0;
  if (navigation) {
    QWidget *target = nullptr;
    if (e->pnr > 0) {
      if (!persWin_) {
        on_edit_personal();
        if (auto *p = qobject_cast<tevqKesaPers *>(persWin_.data())) {
          int rc;
          {
            tevqBusy busy;
            rc = p->initPersList(0);
          }
          if (rc != 0) {
            tevq_err("%s: ::initLv() fails", TEV_LOC);
            tevq_internalError(TEV_LOC);
            closeWindow(p);
            return;
          }
        }
      }
      target = persWin_.data();
      emit navigateToPnr(e);
    } else {
      if (!firmaWin_) openFirmaWindow();
      target = firmaWin_.data();
      emit navigateToFirma(e);
    }
    if (e->taker) {
      raise(target);
      return;
    }
    // A jump that no page takes leaves a window opened for it open at its
    // first page (closing it again only flashed it on the screen); the
    // navigation window keeps the keyboard.
    raise(navWin_.data());
    if (strcmp(aw, "*") == 0 && navWin_) {
      QPointer<QWidget> nav = navWin_;
      QTimer::singleShot(0, this, [nav] {
        if (nav) nav->setFocus();
      });
    }
    return;
  }

  if ((!strcasecmp(aw, "p") || !strcasecmp(aw, "ps")) && runMode_ != RUN_MODE_A) {
    if (isWindowOpen()) {
      tevq_stdError("<qt><p>Bitte schließen Sie erst alle offenen Fenster.</p></qt>");
      return;
    }
    emit pauseRequested();
    return;
  }
  if (!strcasecmp(aw, "e") || !strcasecmp(aw, "ende") || !strcasecmp(aw, "p") ||
      !strcasecmp(aw, "ps")) {
    emit completeRequested();
    return;
  }
  if (!strcmp(aw, "!open_pers")) {
    if (!persWin_) on_edit_personal();
  } else if (!strcmp(aw, "!close_pers")) {
    closeIfOk(persWin_.data());
  } else if (!strcmp(aw, "!close_firma")) {
    closeIfOk(firmaWin_.data());
  }
}

void tevqKesaState::navigateTo(tevqKesaKNav *path) {
  TEVQ_ASSERT(path && path->first);
  // The first step names the record ("FIRMA", or "PERSONAL" before the
  // employee's own step); the window gets the rest.
  tevqKesaKNavEl *el = path->first;
  path->first = el->next;
  el->next = nullptr;
  const char *tag = el->tag ? el->tag : "";
  if (!strcmp(tag, "FIRMA")) {
    bool sepa = false;
    for (const tevqKesaKNavEl *s = path->first; s; s = s->next)
      if ((s->tag && strstr(s->tag, "!sepawizard!")) || (s->key && strstr(s->key, "!sepawizard!")))
        sepa = true;
    if (sepa) {
      // The SEPA conversion wizard starts only while its entry is enabled;
      // otherwise the link says why instead of doing nothing.
      if (cmdEnabled(KE_CMD_SEPA_WIZARD))
        emit commandRequested(KE_CMD_SEPA_WIZARD);
      else
        tevq_stdInfo("%s", isSepa() ? kSepaDoneText : kSepaWaitText);
    } else {
      openFirmaWindow();
      if (tevqKesaWorkWindow *w = work(firmaWin_.data())) w->fireKNavigateTo(path);
      if (!path->taker) path->taker = firmaWin_.data();
    }
  } else if (!strcmp(tag, "PERSONAL")) {
    on_edit_personal();
    if (tevqKesaWorkWindow *w = work(persWin_.data())) w->fireKNavigateTo(path);
    if (!path->taker) path->taker = persWin_.data();
  } else {
    tevq_err("%s: don't know howto handle '%s'", TEV_LOC, tag);
    tevq_internalError(TEV_LOC);
  }
  tev_free(el->tag);
  tev_free(el->key);
  tev_free(el);
}

bool tevqKesaState::closeWorkWindows() {
  for (QPointer<QWidget> *win : {&firmaWin_, &persWin_}) {
    QWidget *w = win->data();
    if (!closeIfOk(w)) continue;
    // Forgotten at once: the caller decides now whether the program may end
    // (the queued closed() finds nothing left to forget).
    *win = nullptr;
    w->deleteLater();
  }
  tevqKesaWindowResult lists;
  runWindow(tevqKesaWindow::CloseLists, {}, &lists, false);
  tevqKesaWindowResult abst;
  runWindow(tevqKesaWindow::CloseAbst, {}, &abst, false);
  return firmaWin_.isNull() && persWin_.isNull();
}

bool tevqKesaState::validateWindows() {
  if (tevqKesaWorkWindow *w = work(firmaWin_.data()); w && w->hasInputError()) return true;
  if (tevqKesaWorkWindow *w = work(persWin_.data()); w && w->hasInputError()) return true;
  return false;
}

int tevqKesaState::saveFailed(int saved, const char *call) {
  // Another program changed the record: the window has told the clerk, who
  // chose what becomes of the form.
  if (saved == tevqKesaPers::kSaveConflict || saved == tevqKesaFirma::kSaveConflict) {
    tevq_errCode(TEV_ERR_FILE_CHANGED, "%s: %s refused: changed by another program", TEV_LOC,
                 call);
    return kSaveConflict;
  }
  tevq_err("%s: %s fails", TEV_LOC, call);
  return 1;
}

int tevqKesaState::save(bool firma, bool pers, void *record) {
  if (firma) {
    if (tevqKesaWorkWindow *w = work(firmaWin_.data())) {
      if (w->hasInputError()) {
        tevq_errCode(200, "%s: frm validation error", TEV_LOC);
        return 1;
      }
      if (const int saved = w->save(false, nullptr); saved != 0)
        return saveFailed(saved, "tevqKesaFirma::save()");
    }
  }
  if (pers) {
    if (tevqKesaWorkWindow *w = work(persWin_.data())) {
      if (w->hasInputError()) {
        tevq_errCode(200, "%s: pers validation error", TEV_LOC);
        return 1;
      }
      if (const int saved = w->save(false, record); saved != 0)
        return saveFailed(saved, "tevqKesaPers::save()");
    }
  }
  return 0;
}

void tevqKesaState::on_k_check(int scope) {
  // Asked again here: the entry may be reached by its key or another window.
  // The tool button's rule (the right and a company) is the one that counts:
  // the check only reads, so it runs again in a period already sent too
  // (where the menu entry is greyed), instead of leaving the old list shown.
  if (scope == 0 && !cmdEnabled(KE_CMD_TB_CHECK)) {
    tevq_beep();
    return;
  }
  if (validateWindows()) return;
  auto *k = qobject_cast<tevqKesaK *>(kWin_.data());
  if (k) {
    raise(k);
  } else {
    k = new tevqKesaK(windowParent_.data(), this, false);
    k->setAttribute(Qt::WA_DeleteOnClose, false);
    kWin_ = k;
    connect(k, &tevQDialog::closed, this, &tevqKesaState::dk_closed, Qt::QueuedConnection);
  }
  int pnr = 0, month = 0;
  if (scope == 2) {
    auto *p = qobject_cast<tevqKesaPers *>(persWin_.data());
    TEVQ_ASSERT(p);
    pnr = p->currentPnr();
    switch (p->currentType()) {
      case SPOOL_FT_PERSONAL_NEU:
        scope = 3;
        month = p->currentMo();
        break;
      case SPOOL_FT_PERSONAL_NACH:
        scope = 4;
        month = p->currentMo();
        break;
      case SPOOL_FT_PERSONAL:
      case SPOOL_FT_PERSONAL_LSUM:
        break;
      default:
        // No employee file selected (none, or a recalculation base): the
        // check of the company instead of an employee without number.
        scope = 1;
        pnr = 0;
        break;
    }
  }
  k->setMode(scope, pnr, month);
  k->show();
  emit checkStarted(scope, pnr, month);
  k->start();
  syncCurrent(false);
}

void tevqKesaState::dk_closed() {
  if (QWidget *w = kWin_.data()) {
    kWin_ = nullptr;
    w->deleteLater();
  }
}
