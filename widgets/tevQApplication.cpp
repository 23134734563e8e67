/*
 * Sets up the Qt application, the fonts and the error stack that the windows share, and turns
 * messages and questions into either a dialog or a signal. The constructor registers the object in
 * g_instance, through which the widgets and tevqBusy reach it. Errors run from errMessagef to
 * showErrMessage, which empties the stack it shows. The handshake methods pass their receivers a
 * pointer to a local flag and read it after the emit, so those receivers must be connected
 * directly. Both exit and the destructor write the geometry store through finish.
 */
#include "tevQApplication.h"

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QTimer>
#include <QWidget>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "FailureDialog.h"
#include "tevQHelp.h"
#include "tevQPixmap.h"
#include "tev_estack.h"
#include "tevqAskDialog.h"
#include "tevqGeometryHints.h"
#include "tevqScreenFit.h"
#include "tevqStdDialog.h"
#include "tevqStyle.h"
#include "tevq_execDialog.h"
#include "tevq_format.h"
#include "tevq_text.h"
#include "tevq_widgets.h"

namespace {
// Top of a chain linked by previous_: a second object covers the first and uncovers it again in
// its destructor.
tevQApplication *g_instance = nullptr;
// Formatted messages keep at most this many bytes.
constexpr size_t kMessageLimit = 32768;
}  // namespace

tevQApplication *tevQApplication::instance() { return g_instance; }

// Compacts argv in place: i reads, out writes, and argv[0] is never touched. From "p -D txt a",
// argc 4, it leaves "p a", argc 2, and returns 2. A null output pointer drops the value but still
// removes the option.
int tevQApplication::stripOptions(int &argc, char **argv, std::string *debugString,
                                  int *debugLevel) {
  int out = 1, removed = 0;
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    bool isD = strcmp(a, "-D") == 0, isX = strcmp(a, "-x") == 0;
    // The next argument is taken as the value whatever it looks like: in "-D -x 3" the debug
    // string becomes "-x" and "3" stays.
    if ((isD || isX) && i + 1 < argc) {
      if (isD && debugString) *debugString = argv[i + 1];
      if (isX && debugLevel) *debugLevel = atoi(argv[i + 1]);
      ++i;
      removed += 2;
      continue;
    }
    argv[out++] = argv[i];
  }
  // With nothing removed, out equals argc and there is no slot to clear. With argc 0, out is still
  // 1, so the next line must not raise argc.
  if (out < argc) argv[out] = nullptr;
  argc = out < argc ? out : argc;
  return removed;
}

tevQApplication::tevQApplication(int &argc, char **argv) : QObject(nullptr) {
  estack_ = tev_err_new();
  const char *argv0 = argc > 0 && argv[0] ? argv[0] : "";
  tev_err_set_name(estack_, argv0);
  const char *slash = strrchr(argv0, '/');
  appName_ = slash ? slash + 1 : argv0;
  previous_ = g_instance;
  g_instance = this;
  if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance())) {
    application_ = existing;
  } else {
    // QApplication keeps the reference to argc and uses argv as long as it lives, so the caller's
    // variables must live as long.
    application_ = new QApplication(argc, argv);
    ownsApplication_ = true;
  }
  // Runs after Qt has taken its own options out of the same arguments.
  stripOptions(argc, argv, &debugString_, &debugLevel_);
  // The desktop's style, its frames drawn whole at a scale of the desktop's
  // font (tevqStyle).
  if (ownsApplication_) QApplication::setStyle(new tevqStyle(QApplication::style()->name()));
  // The desktop's own fonts: the windows grow with them (tevqDesignLayout).
  const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // pointSize() is -1 for a font sized in pixels; 9 stands in then.
  const int size = general.pointSize() > 0 ? general.pointSize() : 9;
  fonts_[0] = QFont(general.family(), size);
  // The edit font of the design has weight 50, normal on Qt 3's scale.
  fonts_[1] = QFont(general.family(), size, tevq_fontWeight(50));
  fonts_[2] = QFont(QFontDatabase::systemFont(QFontDatabase::FixedFont).family(), size);
  fonts_[2].setStyleHint(QFont::TypeWriter);
  for (QFont &f : fonts_) keepLetters(&f);
  // Copied after keepLetters, so the standard font has the same strategy as the three others.
  standard_ = fonts_[0];
  if (ownsApplication_) QApplication::setFont(fonts_[0]);
  // Every window opens within its screen's available area.
  tevq_fitWindowsOnScreen();
}

// The flag is added to the strategy the font already has, so other preferences such as
// antialiasing survive.
void tevQApplication::keepLetters(QFont *font) {
  font->setStyleStrategy(QFont::StyleStrategy(font->styleStrategy() | QFont::PreferNoShaping));
}

// Changes standard_ along with the three fonts, whereas setDisplayFont leaves it alone; that keeps
// the program's font apart from the user's choice.
void tevQApplication::setFontFamilies(const QString &family, const QString &fixedFamily,
                                      int pointSize) {
  fonts_[0].setFamily(family);
  fonts_[1].setFamily(family);
  fonts_[2].setFamily(fixedFamily);
  standard_.setFamily(family);
  if (pointSize > 0) {
    for (QFont &f : fonts_) f.setPointSize(pointSize);
    standard_.setPointSize(pointSize);
  }
  QApplication::setFont(fonts_[0]);
}

void tevQApplication::setDisplayFont(const QFont &font) {
  fonts_[0] = font;
  // The assignment replaced the whole font, strategy included, so the flag must be set again.
  keepLetters(&fonts_[0]);
  fonts_[1].setFamily(font.family());
  // A font sized in pixels gives -1 here; the edit and fixed fonts then keep their size.
  if (font.pointSize() > 0) fonts_[1].setPointSize(font.pointSize());
  fonts_[1].setStretch(font.stretch());
  if (font.pointSize() > 0) fonts_[2].setPointSize(font.pointSize());
  QApplication::setFont(fonts_[0]);
}

tevQApplication::~tevQApplication() {
  finish();
  delete help_;
  delete logo_;
  if (ownsEstack_) tev_err_free(estack_);
  while (busyDepth_ > 0) setBusy(false);
  if (g_instance == this) g_instance = previous_;
  // The Qt application outlives us: widgets may still be torn down after.
}

// Clearing the pointer makes a second call harmless, since both exit and the destructor come here.
void tevQApplication::finish() {
  if (geometryHints_) {
    geometryHints_->write();
    delete geometryHints_;
    geometryHints_ = nullptr;
  }
}

void tevQApplication::exit(int status) {
  // The geometry store reports its own failure when it is written. What the
  // stack holds is shown only when the process ends for a failure: the
  // failed start pushed its cause just before. A normal end reports nothing
  // that some earlier work left behind.
  finish();
  if (status != 0 && estack_ && estack_->count > 0)
    errMessagef("Ooops! interner fehler bei:\n%s",
                tev_err_location("tevQApplication::exit", __LINE__, __FILE_NAME__));
  else if (estack_ && estack_->count > 0)
    tev_err_print(estack_, stderr);  // left behind, not this end's failure: no box
  fflush(nullptr);
  ::exit(status);
}

// Null or the current stack changes nothing, not even the ownership flag. Otherwise an owned old
// stack is freed, so pointers taken earlier from estack() become invalid.
void tevQApplication::setEstack(tev_el_estack *stack, bool owned) {
  if (!stack || stack == estack_) return;
  if (ownsEstack_) tev_err_free(estack_);
  estack_ = stack;
  ownsEstack_ = owned;
}

void tevQApplication::errMessagef(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = tevq_vformat(kMessageLimit, fmt, ap);
  va_end(ap);
  showErrMessage(estack_, text.c_str());
}

void tevQApplication::showErrMessage(tev_el_estack *estack, const char *text) {
  // Works on a copy and clears the original first, so an error pushed to it while the dialog is
  // open starts on an empty stack and is not mixed with the one on display.
  tev_el_estack *copy = estack ? tev_err_copy(estack) : tev_err_new();
  if (estack) tev_err_clear(estack);
  if (beep_) QApplication::beep();
  if (emitErrMessage_) {
    // The copy is freed at the end of this method; a receiver that needs the stack longer must
    // copy it.
    emit errMessage(text, copy);
  } else {
    FailureDialog *dlg = new FailureDialog(text, copy);
    tevq_execDialog(dlg);
    delete dlg;
  }
  tev_err_free(copy);
}

int tevQApplication::showStdDialog(int kind, const char *text) {
  if (beep_) QApplication::beep();
  if (emitStdDialog_) {
    // A signal brings no answer back, so the caller gets 0 in this mode.
    emit stdDialog(kind, text);
    return 0;
  }
  tevqStdDialog *dlg = new tevqStdDialog(kind, text);
  int r = tevq_execDialog(dlg);
  delete dlg;
  return r;
}

int tevQApplication::showAskDialog(const char *button1, const char *button2, const char *button3,
                                   int def, const char *text) {
  if (beep_) QApplication::beep();
  if (emitAskDialog_) {
    // The receiver writes its answer here during the emit; without a receiver the result is 0.
    int answer = 0;
    emit askDialog(&answer, button1, button2, button3, def, text);
    return answer;
  }
  tevqAskDialog *dlg = new tevqAskDialog(button1, button2, button3, def, text);
  int r = tevq_execDialog(dlg);
  delete dlg;
  return r;
}

// One receiver setting the flag is enough to refuse; with no receiver the answer is yes.
// dbCommitOk works the same way.
bool tevQApplication::closeAllWindowsOk() {
  bool dont_close = false;
  emit closeAllWindowsOk(&dont_close);
  return !dont_close;
}

bool tevQApplication::dbCommitOk() {
  bool dont_commit = false;
  emit dbCommitOk(&dont_commit);
  return !dont_commit;
}

// Returns true on failure, the opposite sense of the two methods above.
bool tevQApplication::preDBCommit() {
  bool failure = false;
  emit preDBCommit(&failure);
  return failure;
}

// Puts I_terminated off until control is back in the event loop. Further calls before then restart
// the same timer, so they lead to one signal.
void tevQApplication::postTerminated() {
  if (!terminateTimer_) {
    terminateTimer_ = new QTimer(this);
    terminateTimer_->setSingleShot(true);
    connect(terminateTimer_, &QTimer::timeout, this, &tevQApplication::I_processTerminated);
  }
  terminateTimer_->start(0);
}

void tevQApplication::I_processTerminated() {
  // The timer is still emitting its timeout, so it may not be deleted directly. The pointer is
  // cleared before the emit so that a receiver can call postTerminated again.
  terminateTimer_->deleteLater();
  terminateTimer_ = nullptr;
  emit I_terminated();
}

void tevQApplication::initGeometryHints(const char *name) {
  delete geometryHints_;
  geometryHints_ = new tevqGeometryHints(name ? name : appName_.c_str());
  if (!geometryHints_->isValid()) {
    delete geometryHints_;
    geometryHints_ = nullptr;
  }
}

void tevQApplication::writeGeometryHints() {
  if (geometryHints_) geometryHints_->write();
}

// The old logo goes before the new one loads: after a failure there is none, and pointers from
// logo() are invalid either way.
bool tevQApplication::setLogo(const char *name) {
  delete logo_;
  logo_ = new tevQPixmap();
  if (!logo_->load(name)) {
    delete logo_;
    logo_ = nullptr;
    return false;
  }
  return true;
}

int tevQApplication::initHelp(const char *file) {
  if (!help_) help_ = new tevQHelp(nullptr);
  // load() returns nonzero on failure. The help object is kept then and used again by the next
  // call.
  if (help_->load(file)) {
    tev_err_push(estack_, -1, "%s: load() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

void tevQApplication::setWhatsThis(QWidget *widget, const QString &key) {
  if (!widget) return;
  if (key.isEmpty()) {
    widget->setWhatsThis(QString());
    return;
  }
  const char *text = help_ ? help_->lookup(tevq_latin1(key).constData()) : nullptr;
  // Without a help text the key itself is shown.
  widget->setWhatsThis(text ? tevq_l1(text) : key);
}

void tevQApplication::setName(const char *name) { appName_ = name ? name : ""; }

// Counts nested calls: two calls with true set the cursor once, and the second call with false
// restores it. A surplus false is ignored, so the depth never falls below 0.
void tevQApplication::setBusy(bool busy) {
  if (busy) {
    if (busyDepth_++ == 0) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else if (busyDepth_ > 0) {
    if (--busyDepth_ == 0) QApplication::restoreOverrideCursor();
  }
}

tevqBusy::tevqBusy() {
  if (auto *app = tevQApplication::instance()) app->setBusy(true);
}

tevqBusy::~tevqBusy() {
  if (auto *app = tevQApplication::instance()) app->setBusy(false);
}
