// The notes as well: a save after another program changed the notes file
// leaves that version, tells who changed it when, and no internal error.
//
// Windows that save the open employee window before they start (the wizard
// list of "Assistenten", the control check) after another program changed
// the shown employee: the question of the employee window is the only box,
// no internal error follows, nothing starts, and the clerk's entry stays in
// the form. The real main program on the sample data directory, in a child
// process; the other program is a process of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <string>

#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_err_messages.h"
#include "ke_sample_child.h"
#include "ke_scripted_answers.h"
#include "ke_xml_note.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tev_xml2_cel.h"
#include "tevqKesa.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace {

// Another program reads employee 1, gives a street and saves.
bool otherSavesStreet(const std::string &path, int fkn) {
  const pid_t pid = fork();
  if (pid == 0) {
    tev_el_estack *st = tev_err_new();
    tev_file_stamp stamp;
    ke_xml_personal *doc = personalParseStamped(path.c_str(), fkn, &stamp, st);
    if (!doc || !doc->personal || !doc->personal->adr) _exit(2);
    ke_xml_set_text(&doc->personal->adr->str, "Neue Str. 2");
    _exit(savePersonalXMLChecked(doc->personal, path.c_str(), fkn, nullptr, &stamp, st));
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

void conflictRun(tevqKesa *k) {
  tevqKesaState *s = k->state();
  auto *errs = new KeErrMessages(tevQApplication::instance());
  tevqKesaPersListTabListCurrent *cur = nullptr;
  tevqKesaPers *pers = ke_sample_child_pers1(k, &cur);
  auto *tab = static_cast<tevqKesaPersTab2Impl *>(pers->tabWidget());
  auto *tel = tab->sub(tevqKesaPersTab2Impl::kStamm)->findChild<QLineEdit *>(QStringLiteral(":le_tel"));
  if (!tel || !ke_open_tabs_of(tel) || !ke_type_into(tel, "089 1234")) _exit(5);
  const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, s->currentZrDir());
  if (!otherSavesStreet(path, s->currentFkn())) _exit(6);

  auto *answers = new KeScriptedAnswers;
  struct Step {
    const char *what;
    std::function<bool()> act;
  } steps[] = {
      {"wizards", [&] { return ke_click_in_tabs(tab->sub(tevqKesaPersTab2Impl::kStamm)->wizardButton()); }},
      {"check",
       [&] {
         QAction *a = k->findChild<QAction *>(QStringLiteral("on_k_check"));
         if (!a || !a->isEnabled()) return false;
         a->trigger();
         return true;
       }},
  };
  for (const Step &step : steps) {
    const size_t boxes = answers->shown().size();
    const size_t errors = errs->texts.size();
    answers->press(QStringLiteral("Zurück zum Formular"));
    const bool acted = step.act();
    for (int i = 0; i < 20; ++i) QTest::qWait(10);
    int conflicts = 0;
    for (size_t i = boxes; i < answers->shown().size(); ++i)
      if (answers->shown()[i].text.contains(
              QStringLiteral("in einem anderen Programm geändert, von Benutzer")))
        ++conflicts;
    fprintf(stderr, "%s: acted %d boxes %zu conflicts %d errors %zu tel %s\n", step.what, acted,
            answers->shown().size() - boxes, conflicts, errs->texts.size() - errors,
            tel->text().toLatin1().constData());
    for (size_t i = errors; i < errs->texts.size(); ++i)
      fprintf(stderr, "error: %s\n", errs->texts[i].c_str());
  }
  fflush(stderr);
  _exit(0);
}

TEST(SaveConflictCallers, OnlyTheConflictBoxAndTheEntryStays) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks(conflictRun);
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "wizards: acted 1 boxes 1 conflicts 1 errors 0 tel 089 1234\n.*"
              "check: acted 1 boxes 1 conflicts 1 errors 0 tel 089 1234\n");
}

// Adds a company note with that text.
void addNote(ke_xml_note_box *box, const char *id, const char *text) {
  if (!box->note_firma)
    box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  auto *n = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  ke_xml_set_text(&n->id, id);
  ke_xml_set_text(&n->text, text);
  ke_xml_set_text(&box->note_firma->id_seqnr, id);
  tev_xml2_el_list_append(&box->note_firma->note_list, n);
}

// The texts of the company notes in the file, joined by "|".
std::string storedNotes(const std::string &path, int fkn) {
  tev_el_estack *st = tev_err_new();
  ke_xml_note_box *box = loadNotes(path.c_str(), fkn, st);
  tev_err_free(st);
  if (!box) return "unreadable";
  std::string texts;
  for (const xml2_list *l = box->note_firma ? box->note_firma->note_list : nullptr; l; l = l->next)
    texts += std::string(texts.empty() ? "" : "|") + static_cast<const ke_xml_note *>(l->v)->text;
  ke_xml_note_box_free(box);
  return texts;
}

void notesRun(tevqKesa *k) {
  tevqKesaState *s = k->state();
  auto *errs = new KeErrMessages(tevQApplication::instance());
  auto *answers = new KeScriptedAnswers;
  const int fkn = s->currentFkn();
  const std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, s->spool()->dirName(fkn, 0, 0));
  addNote(s->ensureCurrentNotes(), "901", "mine");
  if (s->wrCurrentNotes() != 0) _exit(4);
  // The other program adds its note.
  const pid_t pid = fork();
  if (pid == 0) {
    tev_el_estack *st = tev_err_new();
    ke_xml_note_box *box = loadNotes(path.c_str(), fkn, st);
    if (!box) _exit(2);
    addNote(box, "902", "theirs");
    _exit(saveNotes(path.c_str(), fkn, box, st));
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) _exit(6);
  const std::string theirs = storedNotes(path, fkn);
  addNote(s->ensureCurrentNotes(), "902", "mine again");
  const struct {
    const char *button, *name;
  } answersGiven[] = {{"Zurück", "back"}, {"Verwerfen und neu laden", "reload"}};
  for (const auto &[button, name] : answersGiven) {
    const size_t boxes = answers->shown().size();
    answers->press(QString::fromLatin1(button));
    const int rc = s->wrCurrentNotes();
    const bool told = tevqKesaIf::saveToldClerk();
    const bool who = answers->shown().size() == boxes + 1 &&
                     answers->shown().back().text.contains(QStringLiteral(
                         "Die Notizen wurden nicht gespeichert: sie wurden inzwischen in einem "
                         "anderen Programm geändert, von Benutzer"));
    fprintf(stderr, "%s: rc %d told %d who %d kept %d notes %d errors %zu\n", name, rc, told,
            who, storedNotes(path, fkn) == theirs, s->noteCount(0), errs->texts.size());
  }
  // Reloaded: the next save writes over the other program's version.
  addNote(s->ensureCurrentNotes(), "903", "mine after");
  const int rc = s->wrCurrentNotes();
  fprintf(stderr, "after: rc %d stored %s\n", rc, storedNotes(path, fkn).c_str());
  fflush(stderr);
  _exit(0);
}

TEST(SaveConflictCallers, NotesOfAnotherProgramStay) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const ke_main_hooks h = ke_sample_child_hooks(notesRun);
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "back: rc 2 told 1 who 1 kept 1 notes 2 errors 0\n.*"
              "reload: rc 2 told 1 who 1 kept 1 notes 2 errors 0\n.*"
              "after: rc 0 stored mine.theirs.mine after\n");
}

}  // namespace
