// ke_clerk: the main program as one clerk of a payroll office runs it on a
// shared data directory, for the tests of several clerks: the program's own
// start (ke_main with the options given), then commands on the standard
// input, one a line, each answered by one line on the standard output.
//
//   ke_clerk <options of the main program>
//
//   state              "pid=<process> fkn=<company> locked=<lock state> holder=<process
//                      in the company's lock file> readonly=<0|1> name=<company name>
//                      caption=<window title>"
//   enabled <entry>    "1" or "0": whether the menu entry (its object name) is enabled
//   press <entry> [<button>]
//                      clicks the menu entry as a person does (only an enabled one),
//                      answering its question with the button of that text:
//                      "done", or "disabled"
//   rename <text>      gives the company that name and saves it through the
//                      working state, as the company's windows do: "saved" or
//                      "refused"
//   reopen             reads the company record again from its file: "name=<name>"
//   period <mm/yyyy>   makes that period of the current company current:
//                      "period=<mm/yyyy>"
//   new-period <mm/yyyy>
//                      creates that period from the current one, as "Neue
//                      Abrechnung" does, and makes it current: "made", or
//                      "refused: <error lines>"
//   employee <pnr>     the name in the employee's master file of the current
//                      period: "name=<name>", or "refused: <error lines>"
//   save-employee <pnr> <name> [<from pnr>]
//                      saves the employee with that name (a new one as a copy
//                      of the employee <from pnr>, made as a new record that
//                      never replaces one made meanwhile) through the employee
//                      file writer: "saved", or "refused: <error lines>"
//   answer <button>    the next box is answered with the button of that text: "ok"
//   pers-select <pnr>  clicks the employee's row in the employee window (opened by
//                      "press on_edit_personal"), as a person changes employee:
//                      "pnr=<employee shown> box=<text of the box shown meanwhile, or ->"
//   pers-type <field> <text>
//                      types the text into the field (object name) of the master-data
//                      pages as a person does: "typed", or "disabled"
//   pers-field <field> "text=<the field's text>"
//   pers-stored <pnr>  street and telephone in the employee's master file:
//                      "str=<street> tel=<number>", or "refused: <error lines>"
//   quit               closes the employee and company windows with their
//                      "Schließen" and clicks "Beenden": "bye", or "refused: <why>"
//                      when a window stays open
//
// A box is written to the standard error stream ("box: <text>") and
// answered with the button named by the last press, else cancelled; with
// KE_CLERK_GRAB set, its picture goes into that folder ("box<n>.png"). Before
// the first command the program prints "ready" once its window is shown.

#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>

#include "ke_by_hand.h"
#include "ke_main.h"
#include "ke_new_zr.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_file_stamp.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tevqKesa.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_execDialog.h"

namespace {

QString clerk_button;  // the answer of the next box
std::string clerk_box;  // the text of the last box

int clerk_answer(QDialog *d) {
  QStringList parts;
  for (QLabel *l : d->findChildren<QLabel *>())
    if (!l->text().isEmpty()) parts << l->text();
  for (QTextEdit *t : d->findChildren<QTextEdit *>())
    if (!t->toPlainText().isEmpty()) parts << t->toPlainText();
  // One line of the protocol: the line breaks of a box's text become blanks.
  clerk_box = parts.join(QLatin1Char(' ')).simplified().toLatin1().toStdString();
  fprintf(stderr, "box: %s: %s\n", d->metaObject()->className(), clerk_box.c_str());
  fflush(stderr);
  // For a look at the box: KE_CLERK_GRAB names a folder for its picture.
  if (const char *grab = getenv("KE_CLERK_GRAB")) {
    static int n = 0;
    d->show();
    QApplication::processEvents();
    d->grab().save(QString::fromLocal8Bit(grab) + QStringLiteral("/box%1.png").arg(++n));
  }
  d->setResult(0);
  if (!clerk_button.isEmpty() && ke_press_button(d, clerk_button)) {
    clerk_button.clear();
    return d->result();
  }
  d->done(0);
  return 0;
}

// The lines of a stack on one line.
std::string clerk_errors(tev_el_estack *st) {
  char *t = tev_err_join(st, " | ");
  std::string text = t ? t : "";
  tev_free(t);
  return text;
}

void answer(const std::string &line) {
  fprintf(stdout, "%s\n", line.c_str());
  fflush(stdout);
}

QAction *entry(tevqKesa *k, const std::string &name) {
  return k->findChild<QAction *>(QString::fromStdString(name));
}

std::string state_line(tevqKesa *k) {
  tevqKesaState *s = k->state();
  int holder = -1;
  if (s->currentFkn() > 0) s->isFirmaLocked(s->currentFkn(), &holder);
  const l_xml2_el_firma *f = s->currentFirma();
  std::string line = "pid=" + std::to_string(getpid()) + " fkn=" + std::to_string(s->currentFkn()) +
                     " locked=" + std::to_string(s->fknLocked()) +
                     " holder=" + std::to_string(holder) +
                     " readonly=" + (s->isReadOnly() ? "1" : "0") +
                     " name=" + (f && f->firma ? f->firma : "") +
                     " caption=" + k->windowTitle().toLatin1().toStdString();
  return line;
}

tevqKesaPers *pers_window(tevqKesa *k) {
  return qobject_cast<tevqKesaPers *>(k->state()->persWindow());
}

// A field of the employee window's master-data pages, its page in front.
QLineEdit *pers_field(tevqKesaPers *w, const std::string &name) {
  if (!w) return nullptr;
  auto *tab = static_cast<tevqKesaPersTab2Impl *>(w->tabWidget());
  tevqKesaPersTab2Sub *stamm = tab->sub(tevqKesaPersTab2Impl::kStamm);
  auto *f = stamm ? stamm->findChild<QLineEdit *>(QString::fromStdString(name)) : nullptr;
  if (f) ke_open_tabs_of(f);
  return f;
}

std::string pers_command(tevqKesa *k, const std::string &cmd, const std::string &arg) {
  tevqKesaPers *w = pers_window(k);
  if (cmd == "pers-stored") {
    tevqKesaState *s = k->state();
    const char *dir = s->spool()->dirName(s->currentFkn(), s->currentYear(), s->currentMo());
    const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, atoi(arg.c_str()), 0, 0, dir);
    tev_el_estack *st = tev_err_new();
    ke_xml_personal *p = personalParse(path.c_str(), s->currentFkn(), st);
    std::string result = "refused: " + clerk_errors(st);
    if (p && p->personal && p->personal->adr) {
      const tev_xml2_cel_adr *a = p->personal->adr;
      result = std::string("str=") + (a->str ? a->str : "") + " tel=" + (a->tel ? a->tel : "");
    }
    ke_xml_personal_free(p);
    tev_err_free(st);
    return result;
  }
  if (!w) return "no employee window";
  if (cmd == "pers-select") {
    auto *list = static_cast<tevqKesaPersListTabImpl *>(w->listTab());
    tevqKesaListView *lv = list->currentList()->listView();
    QTreeWidgetItem *item = list->currentList()->findPnr(atoi(arg.c_str()));
    if (!item) return "no such employee";
    clerk_box.clear();
    ke_click_row(lv, lv->indexFromItem(item));
    return "pnr=" + std::to_string(w->currentPnr()) + " box=" + (clerk_box.empty() ? "-" : clerk_box);
  }
  const size_t sp = arg.find(' ');
  QLineEdit *f = pers_field(w, arg.substr(0, sp));
  if (!f) return "no such field";
  if (cmd == "pers-field") return "text=" + f->text().toLatin1().toStdString();
  if (!f->isEnabled() || f->isReadOnly()) return "disabled";
  const std::string text = sp == std::string::npos ? "" : arg.substr(sp + 1);
  return ke_type_into(f, text.c_str()) ? "typed" : "disabled";
}

void run_command(tevqKesa *k, const std::string &line) {
  const size_t sp = line.find(' ');
  const std::string cmd = line.substr(0, sp);
  const std::string arg = sp == std::string::npos ? "" : line.substr(sp + 1);
  tevqKesaState *s = k->state();
  if (cmd == "state") {
    answer(state_line(k));
  } else if (cmd == "enabled") {
    QAction *a = entry(k, arg);
    answer(a && a->isEnabled() ? "1" : "0");
  } else if (cmd == "press") {
    const size_t sp2 = arg.find(' ');
    QAction *a = entry(k, arg.substr(0, sp2));
    if (!a || !a->isEnabled()) {
      answer("disabled");
      return;
    }
    clerk_button = sp2 == std::string::npos ? QString() : QString::fromLatin1(arg.substr(sp2 + 1));
    a->trigger();
    clerk_button.clear();
    answer("done");
  } else if (cmd == "rename") {
    l_xml2_el_firma *f = s->currentFirma();
    if (!f) {
      answer("refused");
      return;
    }
    ke_xml_set_text(&f->firma, arg.c_str());
    answer(s->saveFirmaXML(0) == 0 ? "saved" : "refused");
  } else if (cmd == "reopen") {
    s->loadFirma(false);
    const l_xml2_el_firma *f = s->currentFirma();
    answer(std::string("name=") + (f && f->firma ? f->firma : ""));
  } else if (cmd == "period" || cmd == "new-period") {
    int mo = 0, year = 0;
    if (sscanf(arg.c_str(), "%d/%d", &mo, &year) != 2) {
      answer("refused: no period");
      return;
    }
    if (cmd == "new-period") {
      keNewZrArgs a;
      a.year = year;
      a.mo = mo;
      tev_el_estack *st = tev_err_new();
      const int rc = keCreateNewZr(s, a, st);
      const std::string why = clerk_errors(st);
      tev_err_free(st);
      if (rc != 0) {
        answer("refused: " + why);
        return;
      }
    }
    s->setCurrent(s->currentFkn(), year, mo);
    s->syncCurrent(true);
    char text[32];
    snprintf(text, sizeof text, "%02d/%04d", s->currentMo(), s->currentYear());
    answer(cmd == "period" ? std::string("period=") + text : std::string("made"));
  } else if (cmd == "employee" || cmd == "save-employee") {
    std::istringstream in(arg);
    int pnr = 0, from = 0;
    std::string name;
    in >> pnr >> name >> from;
    const int fkn = s->currentFkn();
    const char *dir = s->spool()->dirName(fkn, s->currentYear(), s->currentMo());
    const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir);
    const std::string source =
        from > 0 ? tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, from, 0, 0, dir) : path;
    tev_el_estack *st = tev_err_new();
    ke_xml_personal *p = personalParse(source.c_str(), fkn, st);
    std::string result;
    if (!p || !p->personal) {
      result = "refused: " + clerk_errors(st);
    } else if (cmd == "employee") {
      result = std::string("name=") + (p->personal->name ? p->personal->name : "");
    } else {
      ke_xml_set_text(&p->personal->name, name.c_str());
      ke_xml_set_text(&p->personal->pnr, std::to_string(pnr).c_str());
      // A new employee is made as the new-employee wizard makes it: never
      // over one that another program made with that number meanwhile.
      tev_file_stamp none;
      none.taken = from > 0;
      result = savePersonalXMLChecked(p->personal, path.c_str(), fkn, KE_PERSONAL_TYPE, &none,
                                      st) == 0
                   ? "saved"
                   : "refused: " + clerk_errors(st);
    }
    ke_xml_personal_free(p);
    tev_err_free(st);
    answer(result);
  } else if (cmd == "answer") {
    clerk_button = QString::fromLatin1(arg);
    answer("ok");
  } else if (cmd.compare(0, 5, "pers-") == 0) {
    answer(pers_command(k, cmd, arg));
  } else if (cmd == "quit") {
    // "Beenden" is open only while no company or employee window is: the
    // clerk closes them first, with their "Schließen".
    std::string refused;
    tevqKesaState *s = k->state();
    for (QWidget *w : {s->persWindow(), s->firmaWindow()}) {
      if (!w) continue;
      if (!ke_click_shown(w, QStringLiteral("Schließen"))) refused = "no close button";
      QApplication::processEvents();
    }
    QAction *a = entry(k, "complete");
    if (refused.empty() && (!a || !a->isEnabled())) refused = "a window stays open";
    if (!refused.empty()) {
      answer("refused: " + refused);
      return;
    }
    answer("bye");
    a->trigger();
  } else {
    answer("unknown command");
  }
}

}  // namespace

int main(int argc, char **argv) {
  // Every box of the run goes through the answerer above (the program's own
  // answerer for starts without a display stays out).
  tevq_setExecHook(&clerk_answer);
  ke_main_hooks hooks;
  hooks.shown = [](tevqKesa *k) {
    auto *in = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, k);
    QObject::connect(in, &QSocketNotifier::activated, k, [k, in] {
      static std::string pending;
      char buf[512];
      const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n <= 0) {
        in->setEnabled(false);
        return;
      }
      pending.append(buf, static_cast<size_t>(n));
      size_t nl;
      while ((nl = pending.find('\n')) != std::string::npos) {
        const std::string line = pending.substr(0, nl);
        pending.erase(0, nl + 1);
        run_command(k, line);
      }
    });
    QTimer::singleShot(0, k, [] { answer("ready"); });
  };
  ke_main(argc, argv, &hooks);
}
