/*
 * Runs the payroll check for the scope in the combo box, shows its messages as text with links and
 * leads from a message to the data it concerns. start() calls run(), which saves the open windows,
 * fills a keKRunEnv and lets keKRun() fill list_; status line, text, print and export work from
 * that list. A clicked link goes through tbActivated() to kNav(), which opens the message's
 * explanation or navigates there. A standalone window also compares the period folder with the
 * stamp taken after the last check, to mark or repeat an outdated one. A start() before init() is
 * remembered and made up for there.
 */
#include "tevqKesaK.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QFile>
#include <QFrame>
#include <QPalette>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QUrl>

#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "globals_company.h"
#include "ke_k_export.h"
#include "ke_k_nav.h"
#include "ke_k_print.h"
#include "ke_k_run.h"
#include "ke_k_stamp.h"
#include "ke_k_text.h"
#include "ke_ret_held.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tevQComboBox.h"
#include "tevQLineEdit.h"
#include "tevQTextBrowser.h"
#include "tevqKesaZR.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tev_mem.h"
#include "tevqKesaAccel.h"
#include "tevqKesaIf.h"
#include "tevqKesaKDesc.h"
#include "tevqKesaLog.h"
#include "tevqDesignLayout.h"
#include "tevqKesaPushButton.h"
#include "tevqReadOnlyInput.h"
#include "tevqKesaSpool.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_print.h"

namespace {

QString l1_K(const std::string &s) {
  // Each byte becomes one character as Latin-1. Passing the size avoids a second search for the
  // end and keeps text behind a zero byte.
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

const char kClosedText[] =
    "<qt><p>Die Abrechnung ist geschlossen.</p><p>Um Änderungen durchführen zu können, öffnen "
    "Sie die Abrechnung bitte über den Menüpunkt <i>'Datei>Abrechnung wieder öffnen'</i>.</p>"
    "</qt>";

constexpr int kAccelEnd = 5;
constexpr int kAccelClose = 6;
// How often a shown list looks whether its period folder changed.
constexpr int kStaleCheckMs = 1500;

const char kStaleText[] = "Daten geändert: bitte Kontrolle neu starten";
// The run's check while an open window refuses to store what it holds.
const char kNotSavedText[] =
    "<qt><p>Die Kontrolle wurde nicht ausgeführt: die Eingaben eines geöffneten Fensters sind "
    "nicht gespeichert.</p><p>Bitte berichtigen Sie sie dort und wiederholen Sie die "
    "Kontrolle.</p></qt>";
const char kRecheckedText[] =
    "<p><i>Die Daten wurden seit der letzten Prüfung geändert: erneut geprüft.</i></p>";

// Frees an error stack at the end of a scope.
struct Stack {
  // Owned by this object, so a Stack is to stay a local and be handed on as the pointer: a copy
  // would free the same stack a second time.
  tev_el_estack *s = tev_err_new();
  ~Stack() { tev_err_free(s); }
  operator tev_el_estack *() const { return s; }
  std::string text() const {
    // The joined text is memory of its own that must be freed, so it is copied into a string
    // first; a null result gives an empty text.
    char *t = tev_err_join(s, "\n");
    std::string out = t ? t : "";
    tev_free(t);
    return out;
  }
};

}  // namespace

tevqKesaK::tevqKesaK(QWidget *parent, tevqKesaIf *kesa, bool embedded)
    : tevqKesaDialog(parent, kesa, "k", embedded), embedded_(embedded) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Kontrolle"));
  resize(500, 470);
  tb_ = new tevQTextBrowser(this);
  tb_->setGeometry(10, 10, 480, 335);
  connect(tb_, &tevQTextBrowser::activated, this, &tevqKesaK::tbActivated);
  leStatus_ = new tevQLineEdit(this, "le_status", tevQLineEdit::Text);
  leStatus_->setGeometry(10, 355, 480, 25);
  leStatus_->setReadOnly(true);
  // The check's result is a message, not a field: drawn on the window's
  // background without a field's frame, and it takes no focus.
  leStatus_->setFrame(false);
  leStatus_->setFocusPolicy(Qt::NoFocus);
  {
    QPalette pal = leStatus_->palette();
    // Set for each colour group, so the line blends into the window also while it is inactive or
    // disabled.
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
      const auto group = static_cast<QPalette::ColorGroup>(g);
      pal.setColor(group, QPalette::Base, pal.color(group, QPalette::Window));
    }
    leStatus_->setPalette(pal);
  }
  cbScope_ = new tevQComboBox(false, this, "cb_scope");
  cbScope_->setGeometry(10, 390, 480, 25);
  line_ = new QFrame(this);
  line_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line_->setGeometry(2, 425, 496, 4);
  pbExport_ = new tevqKesaPushButton("Fehlerprotokoll exportieren", this);
  pbExport_->setGeometry(10, 435, 170, 25);
  pbPrint_ = new tevqKesaPushButton("&Drucken", this);
  pbPrint_->setGeometry(10, 435, 70, 25);
  pbRestart_ = new tevqKesaPushButton("&Kontrolle neu starten", this);
  pbRestart_->setGeometry(255, 435, 150, 25);
  pbRestart_->setShortcut(QKeySequence(Qt::Key_F4));
  pbClose_ = new tevqKesaPushButton("&Schließen", this);
  pbClose_->setGeometry(415, 435, 75, 25);
  connect(pbRestart_, &QPushButton::clicked, this, &tevqKesaK::start);
  // A scope the clerk chooses is checked at once: the list must not stay
  // that of the scope before.
  connect(cbScope_, qOverload<int>(&QComboBox::activated), this, [this] {
    // Qt sends activated() for a choice made by the user and not for setCurrentIndex(), so
    // setMode() starts no check through this.
    if (initialized_ && !embedded_) start();
  });
  connect(pbClose_, &QPushButton::clicked, this, &tevqKesaK::complete);
  connect(pbExport_, &QPushButton::clicked, this, &tevqKesaK::doExport);
  connect(pbPrint_, &QPushButton::clicked, this, &tevqKesaK::doPrint);
  // With the export button shown the print button moves beside it.
  const bool exportOn = kesa && kesa->isModuleActivate("kunde_quellmark");
  // Set explicitly in both cases, because place() later asks isHidden() whether to leave room for
  // this button.
  pbExport_->setVisible(exportOn);
  if (exportOn) pbPrint_->move(185, 435);
  // The list and what stands below it are placed here, for the window's
  // size: the list takes what a larger (a maximised) window gains.
  for (QWidget *w : {static_cast<QWidget *>(tb_), static_cast<QWidget *>(leStatus_),
                     static_cast<QWidget *>(cbScope_), static_cast<QWidget *>(line_),
                     static_cast<QWidget *>(pbExport_), static_cast<QWidget *>(pbPrint_),
                     static_cast<QWidget *>(pbRestart_), static_cast<QWidget *>(pbClose_)})
    tevqDesignLayout::setLeftAlone(w);
  auto *accel = new tevqKesaAccel(this, [this](int id) { hdlAccel(id); });
  accel->insert(Qt::Key_End, kAccelEnd);
  // Escape closes the list as "Schließen" does (the run dialog's embedded
  // list closes with the run dialog).
  if (!embedded_) accel->insert(Qt::Key_Escape, kAccelClose);
  // start() turns the controls on after a check. In an embedded instance it does so for the print
  // button alone; restart, scope and export stay off.
  pbRestart_->setEnabled(false);
  // The scope shows what is checked, read-only until a check has run; an
  // embedded instance keeps its one scope.
  tevqReadOnlyInput::set(cbScope_, true);
  pbExport_->setEnabled(false);
  pbPrint_->setEnabled(false);
  setMode(KModeAll, 0, 0);
  initAccel();
  // An embedded instance is ready when the constructor returns, so its owner may call start() at
  // once. It gets no timer and no change signals, and recheck() turns it away as well.
  if (embedded_) {
    init();
    return;
  }
  QTimer::singleShot(0, this, &tevqKesaK::init);
  // A list left open while the clerk mends the data in other windows is not
  // shown as if it were current: a saved change marks it, and coming back
  // to the window checks again.
  staleTimer_ = new QTimer(this);
  staleTimer_->setInterval(kStaleCheckMs);
  // The timer asks for the shallow comparison and no new run: it can mark the list as outdated but
  // never starts a check.
  connect(staleTimer_, &QTimer::timeout, this, [this] { recheck(false, false); });
  staleTimer_->start();
  if (kesa) {
    // A saved change is compared with the full stamp, yet still only marks the list; the new check
    // waits until the window is activated.
    connect(kesa, &tevqKesaIf::firmaChanged, this, [this] { recheck(true, false); });
    connect(kesa, &tevqKesaIf::persChanged, this, [this] { recheck(true, false); });
  }
}

bool tevqKesaK::event(QEvent *e) {
  // Queued: the activation finishes before a check may open boxes.
  if (e->type() == QEvent::WindowActivate && !embedded_)
    QTimer::singleShot(0, this, [this] { recheck(true, true); });
  return tevqKesaDialog::event(e);
}

// Marks the list when the period folder no longer matches the stamp of the last check, and with
// again set also repeats the check. deep selects the full comparison. Nothing happens before the
// first list, while hidden or after a refused check. Once stale_ is set the comparison is skipped,
// so the mark stays until start() clears it, even if the folder returns to its former state.
void tevqKesaK::recheck(bool deep, bool again) {
  if (embedded_ || !initialized_ || !list_ || !refused_.empty() || !isVisible() || !kesa) return;
  if (!stale_) {
    const std::string now = keKPeriodStamp(kesa->currentZrDir(), deep);
    // A shallow call is compared with the first line of the kept stamp: of "A\nB" that is "A".
    // Without a line break find() gives npos and substr() takes the whole text.
    const std::string then = deep ? stamp_ : stamp_.substr(0, stamp_.find('\n'));
    if (now == then) return;
    markStale();
  }
  // With a company or employee window open the check would save what the
  // clerk is typing there: the clerk starts it.
  if (!again || !isActiveWindow() || kesa->firmaWindow() || kesa->persWindow()) return;
  // start() reads this to put the notice of a repeated check above the text. It is reset right
  // after, so a check the clerk starts next carries no such notice.
  rechecked_ = true;
  start();
  rechecked_ = false;
}

void tevqKesaK::markStale() {
  stale_ = true;
  leStatus_->setText(QString::fromLatin1(kStaleText));
  // As the default button it answers to Enter, which offers the new check; start() takes this
  // back.
  pbRestart_->setDefault(true);
}

// list_ is owned by this object alone; the widgets and the timer are children and go with the
// window.
tevqKesaK::~tevqKesaK() { ke_xml_k_free(list_); }

void tevqKesaK::resizeEvent(QResizeEvent *event) {
  // The constructor calls resize() before the child widgets exist. Qt holds back the resize event
  // of a widget that is not visible yet, so place() first runs when they are all there.
  tevqKesaDialog::resizeEvent(event);
  place();
}

void tevqKesaK::place() {
  // The designed window is 500 x 470; each row as high and each button as
  // wide as its font asks, the list over all that is left.
  auto high = [](QWidget *w) { return std::max(25, w->sizeHint().height()); };
  auto wide = [](QWidget *w, int least) { return std::max(least, w->sizeHint().width()); };
  const int btnH = std::max({high(pbClose_), high(pbRestart_), high(pbPrint_)});
  const int rowH = high(leStatus_), comboH = high(cbScope_);
  const int exportW = wide(pbExport_, 170), printW = wide(pbPrint_, 70);
  const int restartW = wide(pbRestart_, 150), closeW = wide(pbClose_, 75);
  // isVisible() would not do here: it is also false while the window itself is not shown yet, and
  // the export button would then get no room.
  const bool exportOn = !pbExport_->isHidden();
  const int leftW = (exportOn ? exportW + 5 : 0) + printW;
  // With the least widths and the export button shown the row needs 10 + 245 + 20 + 150 + 10 + 75
  // + 10 = 520, more than the designed 500. Rows taller than 25 add their excess to the minimum
  // height.
  setMinimumSize(std::max(500, 10 + leftW + 20 + restartW + 10 + closeW + 10),
                 470 + (btnH - 25) + (rowH - 25) + (comboH - 25));
  // Read after setMinimumSize(), which may just have enlarged the window.
  const int w = width(), h = height();
  // Reckoned from the bottom up. For a height of 470 and rows of 25 this gives 435 for the
  // buttons, 425 for the line, 390 for the scope and 355 for the status, which leaves the list
  // 335.
  const int by = h - 10 - btnH, ly = by - 10, sy = ly - 10 - comboH, ty = sy - 10 - rowH;
  tb_->setGeometry(10, 10, w - 20, std::max(0, ty - 20));
  leStatus_->setGeometry(10, ty, w - 20, rowH);
  cbScope_->setGeometry(10, sy, w - 20, comboH);
  line_->setGeometry(2, ly, w - 4, 4);
  pbExport_->setGeometry(10, by, exportW, btnH);
  pbPrint_->setGeometry(exportOn ? 10 + exportW + 5 : 10, by, printW, btnH);
  pbClose_->setGeometry(w - 10 - closeW, by, closeW, btnH);
  pbRestart_->setGeometry(w - 10 - closeW - 10 - restartW, by, restartW, btnH);
}

void tevqKesaK::setMode(int mode, int pnr, int month) {
  cbScope_->clear();
  cbScope_->insertItem("gesamte Abrechnung");
  cbScope_->insertItem("Firma");
  if (mode == KModeAll || mode == KModeFirma) {
    // The mode serves directly as the index, so KModeAll must stay 0 and KModeFirma 1, in the
    // order of the two entries above; mode() relies on the same.
    cbScope_->setCurrentIndex(mode);
    return;
  }
  // A mode outside the range adds no third entry and leaves pnrMode_, pnr_ and month_ as they
  // were.
  if (mode > KModePnrNach || mode < 0) return;
  TEV_ASSERT(pnr > 0);
  TEV_ASSERT(mode == KModePnr || month > 0);
  char buf[64];
  // Number 42 with KModePnrNeu gives "Personalnummer 0042 Neuberechnung". The month is not shown
  // but is kept for keKRun().
  std::snprintf(buf, sizeof buf, "Personalnummer %04d%s", pnr,
                mode == KModePnrNeu    ? " Neuberechnung"
                : mode == KModePnrNach ? " Nachberechnung"
                                       : "");
  cbScope_->insertItem(buf);
  cbScope_->setCurrentIndex(2);
  pnrMode_ = mode;
  pnr_ = pnr;
  month_ = month;
}

int tevqKesaK::mode() const {
  // The third entry can stand for several modes, so the index alone does not tell which; pnrMode_
  // holds the one setMode() put there.
  switch (cbScope_->currentIndex()) {
    case 0: return KModeAll;
    case 1: return KModeFirma;
    default: return pnrMode_;
  }
}

void tevqKesaK::init() {
  initialized_ = true;
  // Makes up for a start() that came before the window was ready. The flag is cleared first, so
  // the request is served once.
  if (!embedded_ && startPending_) {
    startPending_ = false;
    start();
  }
}

void tevqKesaK::complete() { close(); }

void tevqKesaK::hdlAccel(int id) {
  if (id == kAccelClose) {
    // Going through the button keeps Escape bound to its state: when it is hidden or disabled the
    // key does nothing.
    if (pbClose_->isVisible() && pbClose_->isEnabled()) pbClose_->click();
    return;
  }
  if (id != kAccelEnd) return;
  if (QWidget *nav = kesa->navWindow()) nav->setFocus();
}

// Adds what to the stack, keeps the joined text in lastError_ and then shows the message. The text
// is taken first, so it is in place while the message is open.
void tevqKesaK::report(const char *what, tev_el_estack *st) {
  tev_err_push(st, -1, "%s: %s", TEV_LOC, what);
  char *t = tev_err_join(st, "\n");
  lastError_ = t ? t : "";
  tev_free(t);
  kesa->errMessage((std::string("Ooops! interner fehler bei:\n") + TEV_LOC).c_str(), st);
}

// --- run -----------------------------------------------------------------------------

unsigned tevqKesaK::checkFlags() const {
  // These three apply to each check; the flags below are added by module, run mode and company.
  // The two "dis" modules work the other way round: activating one sets a flag that disables
  // something.
  unsigned flags = KE_K_FL_MX | KE_K_FL_KE8_BANK | KE_K_FL_CURRENT;
  if (kesa->isModuleActivate("dis_elster")) flags |= KE_K_FL_DIS_ELSTER;
  if (kesa->runMode() != TEVQ_KESA_RUN_INTERACTIVE) flags |= KE_K_FL_RUN_MODE;
  if (kesa->isModuleActivate("dis_insolvenz")) flags |= KE_K_FL_DIS_INSOLVENZ;
  // A company converted to IBAN and BIC is checked as one: no conversion
  // notice, and its bank data checked by IBAN and BIC.
  if (kesa->isSepa()) flags |= KE_K_FL_SEPA;
  return flags;
}

void tevqKesaK::fillEnv(keKRunEnv *env) const {
  env->base = keRunEnvOf(kesa);
  env->flags = checkFlags();
  env->constants = kesa->currentConst();
  if (Globals *g = kesa->globals()) {
    env->kk2 = g->kk2_main;
    env->bv = g->bv_main;
    env->bg = g->bg_main;
    env->banken = g->banken;
    // Needs base.year, so keRunEnvOf() must have filled base before this.
    env->base.defLa = defLaForYear(g->def_la, env->base.year);
    // The tax offices are read on first use: the check compares the office
    // number with the office's name and address.
    if (Globals *offices = kesa->ldFinanzamt()) env->famt = offices->famt;
  }
  env->elstam = keRetElstamSource(kesa);
}

// Returns 0 after a check and nonzero otherwise, but start() needs more than that. saveRefused_
// means the clerk has been told and nothing was checked; refused_ holds a text to show in place of
// a list. Both are cleared first, so a former refusal does not outlive the next attempt.
int tevqKesaK::run() {
  Stack st;
  int rc = 0;
  refused_.clear();
  saveRefused_ = false;
  if (kesa->save(true, true, nullptr) != 0) {
    // Told already (another program's change, a refused input): no check.
    if (tevqKesaIf::saveToldClerk()) {
      saveRefused_ = true;
      // The run's check clears nothing for the run then.
      if (embedded_) {
        refused_ = kNotSavedText;
        refusedStatus_ = "Prüfung nicht möglich: Eingaben nicht gespeichert";
      }
      return 1;
    }
    tev_err_push(st, -1, "%s: tevqKesa::save() fails", TEV_LOC);
    rc = 1;
  } else {
    const int m = mode();
    if (m == KModeAll) TEV_ASSERT(kesa->isPermitted(TEVQ_KESA_PERM_K_ALL));
    // From here on, message pointers taken from the former list are no longer valid. It is
    // replaced only after the save went through, so a refused save leaves the old list whole.
    ke_xml_k_free(list_);
    list_ = ke_xml_k_new();
    keKRunEnv env;
    fillEnv(&env);
    if (!env.constants || env.constants->year != env.base.year) {
      // A year this version has no constants for: said, and no check with
      // another year's figures.
      refused_ = tevqKesaZR::noConstantsText(env.base.mo, env.base.year);
      refusedStatus_ = "Prüfung nicht möglich: keine Abrechnungskonstanten";
      lastError_ = refused_;
      tevq_stdError("%s", refused_.c_str());
      return 1;
    } else {
      rc = keKRun(env, m, pnr_, month_, list_, nullptr, st);
    }
  }
  if (rc != 0) report("run() fails", st);
  return rc;
}

void tevqKesaK::start() {
  if (!initialized_) {
    startPending_ = true;
    return;
  }
  // The first entry covers the whole payroll and needs the wider permission. It is tested here
  // with a message for the clerk, ahead of the assertion on the same permission in run().
  if (cbScope_->currentIndex() == 0 && !kesa->isPermitted(TEVQ_KESA_PERM_K_ALL)) {
    tevq_stdError("Prüfen aller Daten ist nur bei uneingeschränktem Zugriff auf die Firma erlaubt.");
    return;
  }
  lastError_.clear();
  // Set and restored around the call because run() has several returns; each override needs its
  // own restore, or the wait cursor would stay.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  run();
  QApplication::restoreOverrideCursor();
  // run() can end before it has created a list, while the texts and counts below require one.
  if (!list_) list_ = ke_xml_k_new();
  // Nothing was checked: the list, and what it says of its data, stay.
  if (saveRefused_ && !embedded_) return;
  // What this run read (the open windows were saved before it).
  stamp_ = kesa ? keKPeriodStamp(kesa->currentZrDir(), true) : std::string();
  stale_ = false;
  pbRestart_->setDefault(false);
  leStatus_->setText(statusText());
  QString html = fmtText();
  // "<qt>" has four characters, so position 4 puts the notice just inside the tag; a text without
  // the tag gets it at the front.
  if (rechecked_) html.insert(html.startsWith(QStringLiteral("<qt>")) ? 4 : 0,
                              QString::fromLatin1(kRecheckedText));
  tb_->setHtml(html);
  if (!embedded_) {
    pbRestart_->setEnabled(true);
    tevqReadOnlyInput::set(cbScope_, false);
    pbExport_->setEnabled(true);
  }
  int h = 0, e = 0, p = 0;
  cnt(&h, &e, &p);
  // There is something to print as soon as one of the three counts is not zero; this applies to an
  // embedded instance too.
  pbPrint_->setEnabled(h || e || p);
}

// Changes list_ alone: the browser and the status line keep their text until it is built again.
void tevqKesaK::removeHign(const tevq_kesa_hign_list *hign) {
  TEV_ASSERT(list_);
  keKRemoveHign(list_, hign);
}

// --- texts ---------------------------------------------------------------------------

void tevqKesaK::cnt(int *hints, int *errors, int *preAllowed) const {
  TEV_ASSERT(list_);
  ke_xml_k_cnt(list_, kesa->currentConst(), hints, errors, preAllowed);
}

QString tevqKesaK::statusText() const {
  // A refusal comes before the counts, since an empty list would otherwise read like a check
  // without findings.
  if (!refused_.empty()) return QString::fromLatin1(refusedStatus_.c_str());
  int h = 0, e = 0, p = 0;
  cnt(&h, &e, &p);
  return l1_K(keKStatusText(h, e, p));
}

QString tevqKesaK::fmtText() {
  TEV_ASSERT(list_);
  if (!refused_.empty()) return QString::fromLatin1(refused_.c_str());
  const bool musterOnly =
      kesa->currentFkn() == 299998 && !kesa->isModuleActivate("muster", kesa->currentFkn());
  // The counter is a member passed by address, so numbering the links is why this method is not
  // const. codeLink() later finds a message by its link_id.
  return l1_K(keKFmtText(list_, kesa->currentConst(), embedded_, musterOnly, &linkCounter_));
}

QString tevqKesaK::msgCodeLink(ke_xml_k_msg *msg) { return l1_K(keKMsgCodeLink(msg, &linkCounter_)); }

QString tevqKesaK::msgRichText(const ke_xml_k_msg *msg) { return l1_K(keKMsgRichText(msg)); }

const ke_xml_k_msg *tevqKesaK::msgDesc(const char *locator) const {
  // Null before the first check and for a null locator, so callers must test the result.
  return list_ && locator ? ke_xml_k_heading(list_, locator) : nullptr;
}

// --- links ---------------------------------------------------------------------------

tevqKesaKNav *tevqKesaK::href2KNav(const char *text) {
  Stack st;
  // The leading :: reaches the free function of the same name; without it this method would call
  // itself. The caller frees the path with tevqKesaKNavFree(), and a null result has its cause on
  // stderr.
  tevqKesaKNav *path = ::href2KNav(text, st);
  if (!path) std::fprintf(stderr, "%s: %s\n", TEV_LOC, st.text().c_str());
  return path;
}

// "a%3Eb" comes back as "a>b"; a link without escapes is returned unchanged.
QString tevqKesaK::linkText(const QString &href) {
  // Text browsers hand links over as URLs: '#', '>' and the like may come
  // percent-encoded (as UTF-8).
  return QUrl::fromPercentEncoding(href.toUtf8());
}

void tevqKesaK::tbActivated(const QString &href) {
  Stack st;
  if (kNav(href, nullptr) != 0) {
    // kNav() leaves its cause in lastError_ only. It is carried into this stack before report()
    // overwrites that member.
    tev_err_push_text(st, -1, lastError_.c_str());
    report("kNav() fails", st);
  }
}

int tevqKesaK::kNav(const QString &href, QWidget **target) {
  // An empty link counts as done and leaves *target untouched; for any other link *target is null
  // unless a navigation sets it.
  if (href.isEmpty()) return 0;
  if (target) *target = nullptr;
  const std::string mapped = locator_map_char(linkText(href).toLatin1().constData(), '(', ':');
  Stack st;
  int rc;
  static const char kWhatsThis[] = "whatsthis:";
  if (mapped.compare(0, sizeof kWhatsThis - 1, kWhatsThis) == 0) {
    // The number behind the first semicolon is the link id: "whatsthis:x;17" gives 17. Without a
    // semicolon the id is 0, which codeLink() refuses.
    const size_t semi = mapped.find(';');
    const int id = semi == std::string::npos ? 0 : std::atoi(mapped.c_str() + semi + 1);
    rc = codeLink(id, mapped.c_str(), target, st);
  } else if (readOnly()) {
    // A closed payroll blocks the jump to the data, while the explanations handled above still
    // open. The clerk has been told, so this is no error for the caller.
    tevq_stdError("%s", kClosedText);
    rc = 0;
  } else {
    rc = navigate(mapped.c_str(), target, st);
  }
  if (rc != 0) {
    lastError_ = st.text();
    if (tevqKesaLog *log = kesa->log()) log->error("%s", lastError_.c_str());
  }
  return rc;
}

int tevqKesaK::navigate(const char *href, QWidget **target, tev_el_estack *st) {
  tevqKesaKNav *path = ::href2KNav(href, st);
  if (!path) {
    tev_err_push(st, -1, "%s: href2KNav() fails", TEV_LOC);
    return 1;
  }
  kesa->navigateTo(path);
  // The taker is read after navigateTo() has worked on the path and before the path is freed in
  // the next step.
  if (target) *target = path->taker;
  tevqKesaKNavFree(path);
  return 0;
}

// Opens the explanation of the message with this link id and carries out the choice made there:
// follow a link, or switch the hint off for the company or the employee. Returns 1 with the cause
// on st when something fails. A save turned down because another program changed the file is told
// here and counts as handled, so the result stays 0.
int tevqKesaK::codeLink(int linkId, const char *href, QWidget **target, tev_el_estack *st) {
  ke_xml_k_msg *msg = nullptr;
  for (xml2_list *lp = list_ ? list_->msg_list : nullptr; lp && !msg; lp = lp->next) {
    auto *m = static_cast<ke_xml_k_msg *>(lp->v);
    // A heading is passed over even if its link_id matches, and the search ends at the first hit.
    if (m && m->link_id == linkId && !ke_xml_same_text(m->type, KE_K_TYPE_HEADING)) msg = m;
  }
  if (!msg || linkId <= 0) {
    tev_err_push(st, -1, "%s: cannot find msg '%d' (href: '%s')", TEV_LOC, linkId, href);
    return 1;
  }
  TEV_ASSERT(msg->id && msg->locator);
  const int code = std::atoi(msg->id);
  const mx_const *pc = kesa->currentConst();
  // Both must hold: the message is a hint and its code may be ignored under the current constants.
  // An error can therefore not be switched off, whatever its code.
  const bool maySuppress =
      ke_xml_same_text(msg->type, KE_K_TYPE_HINT) && ke_xml_k_is_ignorable(pc, code);
  const bool preAllowed = ke_xml_k_is_pre_allowed(pc, code);
  const std::string dir = kesa->currentZrDir();
  const int fkn = kesa->currentFkn();

  tevqKesaKDesc *desc = nullptr;
  ke_xml_personal *doc = nullptr;
  tev_file_stamp persStamp;  // the version of doc, which the suppression's save checks
  std::string persPath;
  int pnr = 0, kind = 0, mo = 0;
  // Messages on the company use the record already in memory. For the others the locator must
  // yield a personnel number above 0, and the employee's file is read afresh into doc, which
  // belongs to this method.
  if (std::strncmp(msg->locator, "FIRMA", 5) == 0) {
    if (!kesa->currentFirma()) {
      tev_err_push(st, -1, "%s: no company record loaded", TEV_LOC);
      return 1;
    }
    desc = new tevqKesaKDesc(this, kesa, msg, kesa->currentFirma(), maySuppress, preAllowed);
  } else {
    if (!locatorExtractPnrInfo(msg->locator, &pnr, &kind, &mo) || pnr <= 0) {
      tev_err_push(st, -1, "%s: locatorExtractPnrInfo('%s') NULL", TEV_LOC, msg->locator);
      return 1;
    }
    persPath = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir.c_str());
    doc = personalParseStamped(persPath.c_str(), fkn, &persStamp, st);
    if (!doc || !doc->personal) {
      ke_xml_personal_free(doc);
      tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
      return 1;
    }
    if (tevqKesaLog *log = kesa->log()) log->fileLoaded(persPath.c_str());
    desc = new tevqKesaKDesc(this, kesa, msg, doc->personal, kind, mo, maySuppress, preAllowed);
  }
  int rc = 0;
  if (!desc->isValid()) {
    tev_err_push(st, -1, "%s: tevqKesaKDesc constructor fails", TEV_LOC);
    rc = 1;
  } else if (tevq_execDialog(desc) == QDialog::Accepted) {
    // A link chosen in the dialog comes first; the two ways of switching the hint off are looked
    // at only without one.
    if (desc->link()) {
      const std::string link = locator_map_char(desc->link(), '(', ':');
      if (navigate(link.c_str(), target, st) != 0) rc = 1;
    } else if (desc->isDisabledFirma()) {
      l_xml2_el_firma *pf = kesa->currentFirma();
      // If the company already has an entry for this code, nothing is added and nothing is saved.
      if (pf && !l_xml2_el_hign_find(pf->hign_list, code)) {
        auto *h = static_cast<l_xml2_el_hign *>(l_xml2_el_hign_new(nullptr, nullptr));
        h->id = tev_strdup(msg->id);
        // Added before the save because the save writes pf as it stands in memory; on failure the
        // entry has to come out again.
        tev_xml2_el_list_append(&pf->hign_list, h);
        // Over the version the main window read only: another program's
        // version of the company stays, and the clerk is told who changed it
        // when.
        const std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
        if (saveFirmaXMLChecked(pf, path.c_str(), fkn, kesa->currentFirmaStamp(), st) != 0) {
          // The record in memory as it was.
          for (xml2_list **pp = &pf->hign_list; *pp; pp = &(*pp)->next) {
            // The loop holds the address of the link that leads to each node, so removing the
            // first entry works just like removing a later one.
            if ((*pp)->v != h) continue;
            xml2_list *dead = *pp;
            *pp = dead->next;
            // Cut off from its successors first; otherwise freeing this node as a list would take
            // the remaining entries with it.
            dead->next = nullptr;
            tev_xml2_el_list_free(dead, l_xml2_el_hign_free);
            break;
          }
          if (tev_err_has_code(st, TEV_ERR_FILE_CHANGED)) {
            // The conflict is told below, so it is cleared from the stack and rc stays 0, which
            // keeps the caller from reporting it a second time.
            tev_err_clear(st);
            tev_file_stamp now;
            tev_file_stamp_take(path.c_str(), false, &now, st);
            // The stamp serves only the wording of the message; a failure to take it must not
            // remain on the caller's stack.
            tev_err_clear(st);
            tevq_stdError("<qt>Der Hinweis wurde für die Firma nicht abgeschaltet: die "
                          "Firmenstammdaten wurden inzwischen in einem anderen Programm %s, "
                          "%s.<br>Die Daten des anderen Programms bleiben gespeichert; wechseln "
                          "Sie die Firma, um sie neu zu laden.</qt>",
                          now.exists ? "geändert" : "gelöscht",
                          tev_file_stamp_change_text(now).c_str());
          } else {
            tev_err_push(st, -1, "%s: kesa->saveFirmaXML() fails", TEV_LOC);
            rc = 1;
          }
        } else if (tevqKesaLog *log = kesa->log()) {
          log->fileSaved(path.c_str());
        }
      }
    } else if (desc->isDisabledPersonal() && doc) {
      l_xml2_el_personal *pp = doc->personal;
      if (!l_xml2_el_hign_find(pp->hign_list, code)) {
        auto *h = static_cast<l_xml2_el_hign *>(l_xml2_el_hign_new(nullptr, nullptr));
        h->id = tev_strdup(msg->id);
        tev_xml2_el_list_append(&pp->hign_list, h);
        // The stamp taken when doc was read guards this save. No undo is needed as for the
        // company: doc is a private copy that is dropped below in either case.
        if (commonWriteXMLChecked(persPath.c_str(), nullptr, doc, ke_xml_personal_desc, fkn, 0,
                                  &persStamp, st) != 0) {
          if (tev_err_has_code(st, TEV_ERR_FILE_CHANGED)) {
            // Another program's version stays; nothing was written.
            tev_err_clear(st);
            tev_file_stamp now;
            tev_file_stamp_take(persPath.c_str(), false, &now, st);
            tev_err_clear(st);
            tevq_stdError("<qt>Der Hinweis wurde für %06d nicht abgeschaltet: die Daten des "
                          "Mitarbeiters wurden inzwischen in einem anderen Programm %s, %s.<br>Die "
                          "Daten des anderen Programms bleiben gespeichert; führen Sie die Prüfung "
                          "erneut aus.</qt>",
                          pnr, now.exists ? "geändert" : "gelöscht",
                          tev_file_stamp_change_text(now).c_str());
          } else {
            tev_err_push(st, -1, "%s: commonWriteXML() fails", TEV_LOC);
            rc = 1;
          }
        } else {
          if (tevqKesaLog *log = kesa->log()) log->fileSaved(persPath.c_str());
          // The list in info belongs to doc, which is freed further down, so a receiver may use it
          // during the signal but must not keep the pointer.
          tevq_kesa_mod_info_hign info{pnr, pp->hign_list};
          kesa->emitModInfo(TEVQ_KESA_MOD_INFO_HIGN, this, &info);
        }
      }
    }
  }
  // The dialog was given doc->personal, so it has to go before doc does.
  delete desc;
  ke_xml_personal_free(doc);
  // A hidden instance is not brought forward. Where this activates a standalone window, event()
  // queues a recheck(), so a hint switched off above can lead to a new check.
  if (isVisible()) {
    raise();
    activateWindow();
  }
  return rc;
}

// --- print and export ----------------------------------------------------------------

bool tevqKesaK::preparePrint(const QString &text, int width, QStringList &lines) {
  return keKPreparePrint(text, width, lines);
}

int tevqKesaK::printKProt(QPainter *painter, QPrinter *printer, struct ke_xml_k *list) {
  // Company number, period and constants come from kesa at the time of printing; the list given
  // supplies the messages.
  keKPrintProt(painter, printer, list, kesa->currentFkn(), kesa->currentMo(), kesa->currentYear(),
               kesa->currentConst());
  return 0;
}

void tevqKesaK::doPrint() {
  TEV_ASSERT(list_);
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (tevq_execDialog(&dialog) != QDialog::Accepted) return;
  // The printer writes its file itself; it is never opened again here, so a
  // protocol printed into a file stays as painted.
  QPainter painter;
  Stack st;
  // If printing cannot begin there is no open job to end, so this leaves without tevqPrintEnd().
  if (!tevqPrintBegin(&painter, &printer)) return;
  const int rc = printKProt(&painter, &printer, list_);
  // The job is ended before a failure is reported, so the painter is not left active while a
  // message is open.
  tevqPrintEnd(&painter, &printer);
  if (rc != 0) report("printKProt() fails", st);
}

void tevqKesaK::doExport() {
  TEV_ASSERT(list_);
  Stack st;
  // Comes first because the loop below picks and groups the messages by exp_pnr.
  keKExportPnr(list_);
  if (kesa->isModuleActivate("kunde_quellmark")) {
    const std::string dir = kesa->currentZrDir();
    std::map<std::string, std::string> dorvin;  // personnel number -> its number there
    for (xml2_list *lp = list_->msg_list; lp; lp = lp->next) {
      auto *m = static_cast<ke_xml_k_msg *>(lp->v);
      if (!m || !m->exp_pnr || !*m->exp_pnr) continue;
      // Each employee's file is read once: with three messages for one number the first parses the
      // file and the other two take the value from the map. A missing value is kept as an empty
      // text and so is not looked up again either.
      auto it = dorvin.find(m->exp_pnr);
      if (it == dorvin.end()) {
        const std::string path =
            tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, std::atoi(m->exp_pnr), 0, 0, dir.c_str());
        ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), st);
        // One employee file that cannot be read ends the whole export, before a file name is asked
        // for.
        if (!doc || !doc->personal) {
          ke_xml_personal_free(doc);
          tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
          report("doExport() fails", st);
          return;
        }
        if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
        const char *v = doc->personal->kunde_quellmark_dorvin_pnr;
        it = dorvin.emplace(m->exp_pnr, v ? v : "").first;
        ke_xml_personal_free(doc);
      }
      // An empty text in the map means the employee has no such number; the field is then set to
      // null instead of an empty string.
      ke_xml_set_text(&m->exp_kunde_quellmark_dorvin_pnr,
                      it->second.empty() ? nullptr : it->second.c_str());
    }
  }
  const ke_xml_config *c = kesa->config();
  std::string folder = kesa->mailDir();
  // The configured folder counts only if its default switch is not "1" and the path is not empty.
  // With the switch "0" and "/data/out" the proposal is "/data/out/ke_fehler.xml"; otherwise it
  // lies in mailDir().
  if (c && !ke_xml_same_text(c->fl_dta_dir_expimp_default, "1") && c->fl_dta_dir &&
      *c->fl_dta_dir)
    folder = c->fl_dta_dir;
  // The path is in the file system's 8-bit encoding, so it is decoded for the dialog, and the
  // chosen name is encoded again for keKExport().
  const QString proposal = QFile::decodeName(QByteArray((folder + "/ke_fehler.xml").c_str()));
  const QString name = tevq_getSaveFileName(
      this, QStringLiteral("t.e.v. KesaOnline - Dateinamen wählen"), proposal,
      QStringLiteral("*.xml"));
  // An empty name means the dialog was cancelled: no file is written, though the export fields
  // filled above stay in the list.
  if (name.isEmpty()) return;
  if (keKExport(list_, QFile::encodeName(name).constData(), st) != 0)
    report("doExport() fails", st);
}
