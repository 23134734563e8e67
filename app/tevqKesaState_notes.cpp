// The notes of the current company: which notes concern the current period,
// their count, and writing them back.

#include <cstdlib>
#include <string>

#include "ke_xml_config.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tevq_std.h"

// Filters the current company's notes by period, counts them, looks up or removes one employee's
// notes and writes the rest back. The methods share notes_, and a null notes_ means no notes:
// counts give 0, a look-up gives null, and saving or deleting succeeds without doing anything.
// Both counting methods rest on noteMatch. A save compares against notesStamp_, and a file changed
// by another program leads to a question to the clerk and the result kSaveConflict.
bool tevqKesaState::noteMatch(const ke_xml_note *np) const {
  TEVQ_ASSERT(np);
  if (np->fl_complete && !ke_xml_same_text(np->fl_complete, "0")) return false;
  // With both parts set, a note for 3/2024 counts in March 2024 only. A year alone covers all its
  // months, and a note without a year matches every period, even if it names a month.
  if (np->year && np->mo) return atoi(np->year) == currentYear_ && atoi(np->mo) == currentMonth_;
  if (np->year) return atoi(np->year) == currentYear_;
  return true;
}

int tevqKesaState::countMatching(const xml2_list *notes) const {
  int n = 0;
  for (const xml2_list *l = notes; l; l = l->next) {
    TEVQ_ASSERT(l->v);
    if (noteMatch(static_cast<const ke_xml_note *>(l->v))) ++n;
  }
  return n;
}

int tevqKesaState::noteCount(int pnr) const {
  if (!notes_) return 0;
  int n = 0;
  for (const xml2_list *l = notes_->note_personal_list; l; l = l->next) {
    auto *pp = static_cast<const ke_xml_note_personal *>(l->v);
    TEVQ_ASSERT(pp);
    // pnr 0 stands for the whole company: every employee's notes count here, and the company's own
    // are added after the loop.
    if (pnr == 0 || (pp->pnr && atoi(pp->pnr) == pnr)) n += countMatching(pp->note_list);
  }
  if (pnr == 0 && notes_->note_firma) n += countMatching(notes_->note_firma->note_list);
  return n;
}

void tevqKesaState::showStartNotes() {
  if (!config_ || !ke_xml_same_text(config_->fl_disp_notes_start, "1") || noteCount(0) <= 0)
    return;
  tevqKesaWindowArgs args;
  args.startView = true;
  tevqKesaWindowResult r;
  runWindow(tevqKesaWindow::NoteView, args, &r);
}

ke_xml_note_personal *tevqKesaState::lookupPersonalNote(int pnr) const {
  if (!notes_) return nullptr;
  for (xml2_list *l = notes_->note_personal_list; l; l = l->next) {
    auto *pp = static_cast<ke_xml_note_personal *>(l->v);
    if (pp && pp->pnr && atoi(pp->pnr) == pnr) return pp;
  }
  return nullptr;
}

int tevqKesaState::wrCurrentNotes() {
  if (!notes_ || currentFKN_ <= 0 || !spool_) return 0;
  // Year and month are 0 here, so the path does not depend on the current period.
  std::string dir = spool_->dirName(currentFKN_, 0, 0);
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, dir.c_str());
  if (saveNotes(path.c_str(), currentFKN_, notes_, wd_err_anchor(), &notesStamp_) != 0) {
    if (tev_err_has_code(wd_err_anchor(), TEV_ERR_FILE_CHANGED)) return notesChangedElsewhere(path);
    tevq_err("%s: saveNotes() fails", TEV_LOC);
    return 1;
  }
  log_.fileSaved(path.c_str());
  return 0;
}

int tevqKesaState::notesChangedElsewhere(const std::string &path) {
  tev_el_estack *st = wd_err_anchor();
  // The conflict entries are cleared first, and again after the stamp is read, so that a failed
  // read leaves nothing behind; the text then just speaks of another user.
  tev_err_clear(st);
  tev_file_stamp now;
  const std::string who = tev_file_stamp_take(path.c_str(), false, &now, st) == 0
                              ? tev_file_stamp_change_text(now)
                              : std::string("von einem anderen Benutzer");
  tev_err_clear(st);
  const int choice = tevq_ask(
      nullptr, "Verwerfen und neu laden", "Zurück", 3,
      "<qt>Die Notizen wurden nicht gespeichert: sie wurden inzwischen in einem anderen Programm "
      "geändert, %s.<br>Die Notizen des anderen Programms bleiben gespeichert. Sie können "
      "Ihre Änderung verwerfen und die Notizen neu laden (und sie dann erneut eingeben), oder "
      "zurückkehren: Ihre Notizen bleiben dann angezeigt, aber ungespeichert.</qt>",
      who.c_str());
  // Only this answer replaces the notes in memory; otherwise they stay as typed, still unsaved.
  if (choice == 11) {
    if (loadCurrentNotes() != 0) {
      tevq_err("%s: loadCurrentNotes() fails", TEV_LOC);
      return 1;
    }
    emitNotesChanged(0);
  }
  // The clerk has been told: callers stop quietly (saveToldClerk).
  tevq_errCode(TEV_ERR_FILE_CHANGED, "%s: notes changed by another program", TEV_LOC);
  // Also returned after a successful reload, because the clerk's own change was not written.
  return kSaveConflict;
}

int tevqKesaState::delPersonalNotes(int pnr) {
  if (!notes_) return 0;
  // link holds the address of the pointer that leads to the node, so the first entry is unhooked
  // in the same way as a later one.
  xml2_list **link = &notes_->note_personal_list;
  while (*link) {
    auto *pp = static_cast<ke_xml_note_personal *>((*link)->v);
    if (pp && pp->pnr && atoi(pp->pnr) == pnr) break;
    link = &(*link)->next;
  }
  if (!*link) return 0;
  xml2_list *node = *link;
  *link = node->next;
  // Cut off from its followers before it is freed, as those remain in the list.
  node->next = nullptr;
  tev_xml2_el_list_el_free(node, ke_xml_note_personal_free);
  if (wrCurrentNotes() != 0) {
    tevq_err("%s: wrCurrentNotes() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
