// The notes of the current company: which notes concern the current period,
// their count, and writing them back.

#include <cstdlib>
#include <string>

#include "ke_xml_config.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"

bool tevqKesaState::noteMatch(const ke_xml_note *np) const {
  TEVQ_ASSERT(np);
  if (np->fl_complete && !ke_xml_same_text(np->fl_complete, "0")) return false;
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
    if (pnr == 0 || (pp->pnr && atoi(pp->pnr) == pnr)) n += countMatching(pp->note_list);
  }
  if (pnr == 0 && notes_->note_firma) n += countMatching(notes_->note_firma->note_list);
  return n;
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
  std::string dir = spool_->dirName(currentFKN_, 0, 0);
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, dir.c_str());
  if (saveNotes(path.c_str(), currentFKN_, notes_, wd_err_anchor()) != 0) {
    tevq_err("%s: saveNotes() fails", TEV_LOC);
    return 1;
  }
  log_.fileSaved(path.c_str());
  return 0;
}

int tevqKesaState::delPersonalNotes(int pnr) {
  if (!notes_) return 0;
  xml2_list **link = &notes_->note_personal_list;
  while (*link) {
    auto *pp = static_cast<ke_xml_note_personal *>((*link)->v);
    if (pp && pp->pnr && atoi(pp->pnr) == pnr) break;
    link = &(*link)->next;
  }
  if (!*link) return 0;
  xml2_list *node = *link;
  *link = node->next;
  node->next = nullptr;
  tev_xml2_el_list_el_free(node, ke_xml_note_personal_free);
  if (wrCurrentNotes() != 0) {
    tevq_err("%s: wrCurrentNotes() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
