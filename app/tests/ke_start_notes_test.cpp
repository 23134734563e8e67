// The notes of the period at the start of the built program: a clerk who
// left an open note for the period finds the notes window open by itself
// at the next start, on the open notes of the period only.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <QDialog>

#include "ke_app_env.h"
#include "ke_main.h"
#include "ke_sample_child.h"
#include "ke_scripted_answers.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_desc.h"
#include "tevqKesa.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaNoteView.h"
#include "tevqKesaState.h"

namespace {

// The check boxes of a window, "text: an/aus" a line.
std::string startNotesBoxes(QDialog *d) {
  std::string seen;
  for (auto *cb : d->findChildren<tevqKesaCheckBox *>())
    seen += cb->text().toLatin1().toStdString() + (cb->isChecked() ? ": an\n" : ": aus\n");
  return seen;
}

}  // namespace

TEST(StartNotes, AnOpenNoteOfThePeriodOpensTheNotesWindowAtTheNextStart) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  const std::vector<std::string> args = {"-o", KeAppEnv::programDir(), "-O", env.dataDir()};

  // The first day: no notes, so nothing opens; the clerk leaves a company
  // note for the period (the program writes it with the company's key).
  EXPECT_EXIT(
      {
        auto *answers = new KeScriptedAnswers;  // lives as long as the child
        const ke_main_hooks h = ke_sample_child_hooks([answers](tevqKesa *k) {
          if (!answers->shown().empty()) _exit(3);
          tevqKesaState *s = k->state();
          auto *box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
          box->note_firma =
              static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
          auto *n = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
          ke_xml_set_text(&n->id, "1");
          ke_xml_set_text(&n->year, "2025");
          ke_xml_set_text(&n->mo, "1");
          ke_xml_set_text(&n->text, "Urlaubsliste prüfen");
          tev_xml2_el_list_append(&box->note_firma->note_list, n);
          s->setCurrentNotes(box);
          _exit(s->wrCurrentNotes() == 0 ? 0 : 4);
        });
        ke_app_run_main(args, &h);
      },
      ::testing::ExitedWithCode(0), "");

  // The next start: the notes window comes by itself, completed notes
  // hidden and only those of the period shown; "Schließen" ends it.
  EXPECT_EXIT(
      {
        auto *answers = new KeScriptedAnswers;
        answers->run([](QDialog *d) {
          fprintf(stderr, "first window: %s\n%s", d->metaObject()->className(),
                  startNotesBoxes(d).c_str());
          if (!ke_press_button(d, QStringLiteral("Schließen"))) _exit(5);
          return d->result();
        });
        const ke_main_hooks h = ke_sample_child_hooks([answers](tevqKesa *) {
          _exit(answers->shown().size() == 1 ? 0 : 6);
        });
        ke_app_run_main(args, &h);
      },
      ::testing::ExitedWithCode(0),
      "first window: tevqKesaNoteView\n"
      "&erledigte Notizen anzeigen: aus\n"
      "nur Notizen f.*r laufende Abrechnung anzeigen: an\n");
}
