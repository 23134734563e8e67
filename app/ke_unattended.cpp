/*
 * Keeps a start that has no user from waiting on a dialog. An exec hook writes the text of the
 * dialog to the error stream and the log and answers it as rejected. The hook's settings live in
 * one shared state: ke_unattended_install() puts the hook in place, and ke_unattended_started()
 * takes it out again if it was meant for the start only.
 */
#include "ke_unattended.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QAbstractButton>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>

#include "tevq_execDialog.h"

namespace {

struct Unattended {
  bool active = false;
  bool untilStarted = false;
  std::function<void(const char *)> log;
};

Unattended &state() {
  static Unattended u;
  return u;
}

// The text a user would have read: title, labels and text fields.
QString dialog_text(QDialog *dialog) {
  QStringList parts;
  if (!dialog->windowTitle().isEmpty()) parts << dialog->windowTitle();
  for (QLabel *l : dialog->findChildren<QLabel *>()) {
    if (l->text().isEmpty()) continue;
    QTextDocument doc;
    doc.setHtml(l->text());
    // Only rich text goes through the document; read as HTML, plain text would lose its line
    // breaks.
    parts << (Qt::mightBeRichText(l->text()) ? doc.toPlainText() : l->text());
  }
  for (QTextEdit *t : dialog->findChildren<QTextEdit *>()) parts << t->toPlainText();
  for (QPlainTextEdit *t : dialog->findChildren<QPlainTextEdit *>()) parts << t->toPlainText();
  return parts.join(QLatin1Char('\n'));
}

int answer_unattended(QDialog *dialog) {
  const QByteArray text = dialog_text(dialog).toLocal8Bit();
  const QByteArray kind = dialog->metaObject()->className();
  fprintf(stderr, "kesa_online25: no user to answer %s:\n%s\n", kind.constData(),
          text.constData());
  fflush(stderr);
  if (state().log) {
    const std::string line = "box without user (" + kind.toStdString() + "): " +
                             text.toStdString();
    state().log(line.c_str());
  }
  return QDialog::Rejected;
}

}  // namespace

bool ke_unattended_no_display() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

// Follows the word rules of process_arguments() without storing anything: "-dm" asks for a run
// mode, but in "-om" and "-o -m" the m belongs to the value of -o.
bool ke_unattended_run_mode_requested(int argc, char **argv) {
  for (int i = 1; i < argc && argv[i]; ++i) {
    const char *a = argv[i];
    if (strcmp(a, "--") == 0) break;
    if (a[0] != '-' || a[1] == '\0') continue;
    // Walk a cluster of flags up to the first option that takes a value.
    for (const char *c = a + 1; *c; ++c) {
      if (*c == 'm') return true;
      // These letters must match the options with a value in ke_start_params.cpp, apart from m,
      // which has returned already.
      if (strchr("MXoOcrx", *c)) {
        if (!c[1]) ++i;
        break;
      }
    }
  }
  return false;
}

void ke_unattended_prefer_offscreen() {
  const char *platform = getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return;
  const char *x11 = getenv("DISPLAY");
  const char *wayland = getenv("WAYLAND_DISPLAY");
  if ((x11 && *x11) || (wayland && *wayland)) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void ke_unattended_install(bool untilStarted) {
  Unattended &u = state();
  if (u.active) {
    // The flag can only go from true to false, so a lasting request is not undone by a later
    // temporary one.
    u.untilStarted = u.untilStarted && untilStarted;
    return;
  }
  // active stays false here, so ke_unattended_started() does not remove the other hook.
  if (tevq_hasExecHook()) return;
  u.active = true;
  u.untilStarted = untilStarted;
  tevq_setExecHook(&answer_unattended);
}

void ke_unattended_set_log(std::function<void(const char *)> log) { state().log = std::move(log); }

void ke_unattended_started() {
  Unattended &u = state();
  if (!u.active || !u.untilStarted) return;
  tevq_setExecHook({});
  u.active = false;
}

bool ke_unattended_active() { return state().active; }
