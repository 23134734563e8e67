#include "tevqKesaPersNote.h"

#include <QTreeWidgetItem>
#include <cstdlib>
#include <string>

#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevq_err.h"

tevqKesaPersNote::tevqKesaPersNote(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaNote(kesa, parent, true) {
  initOnlineHelp("pers:stamm:note", nullptr, false);
  // On the record screen the filter boxes get the list's width: the notes
  // window's 250 pixels cut "nur Notizen für laufende Abrechnung anzeigen".
  for (tevqKesaCheckBox *cb : {completedBox(), currentBox()})
    if (cb) cb->resize(400, cb->height());
  if (kesa) connect(kesa, &tevqKesaIf::notesChanged, this, &tevqKesaPersNote::onNotesChanged);
  sync(0);
}

int tevqKesaPersNote::sync(int pnr) {
  pnr_ = pnr;
  ke_xml_note_personal *pp = pnr && kesa ? kesa->lookupPersonalNote(pnr) : nullptr;
  tevqKesaNote::sync(pp ? pp->note_list : nullptr);
  if (newButton()) newButton()->setEnabled(pnr != 0);
  return 0;
}

void tevqKesaPersNote::reload() {
  if (sync(pnr_) != 0) {
    tevq_err("%s: sync() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaPersNote::onNotesChanged(int pnr) {
  // A change made here carries the personnel number; only changes made
  // elsewhere (0) are read again.
  if (pnr == 0) reload();
}

int tevqKesaPersNote::save() {
  if (tevqKesaNote::save() != 0) {
    tevq_err("%s: tevqKesaNote::save() fails", TEV_LOC);
    return 1;
  }
  if (kesa) kesa->emitNotesChanged(pnr_);
  return 0;
}

void tevqKesaPersNote::addNote(ke_xml_note *note) {
  TEVQ_ASSERT(note);
  TEVQ_ASSERT(pnr_);
  ke_xml_note_personal *pp = kesa->lookupPersonalNote(pnr_);
  if (!pp) {
    ke_xml_note_box *box = kesa->ensureCurrentNotes();
    TEVQ_ASSERT(box);
    pp = static_cast<ke_xml_note_personal *>(ke_xml_note_personal_new(nullptr, nullptr));
    ke_xml_set_text(&pp->pnr, std::to_string(pnr_).c_str());
    tev_xml2_el_list_append(&box->note_personal_list, pp);
  }
  const std::string id = std::to_string(ke_xml_note_next_id(pp->id_seqnr, pp->note_list));
  ke_xml_set_text(&pp->id_seqnr, id.c_str());
  auto *n = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  ke_xml_set_text(&n->id, id.c_str());
  ke_xml_set_text(&n->mo, note->mo);
  ke_xml_set_text(&n->year, note->year);
  ke_xml_set_text(&n->text, note->text);
  tev_xml2_el_list_append(&pp->note_list, n);

  QTreeWidgetItem *item = addListViewNote(n);
  list()->setCurrentItem(item);
  item->setSelected(true);
  showCurrentNote();
  if (save() != 0 && !tevqKesaIf::saveToldClerk()) {
    tevq_err("%s: tevqKesaPersNote::save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaPersNote::delNote(ke_xml_note *note) {
  ke_xml_note_personal *pp = kesa ? kesa->lookupPersonalNote(pnr_) : nullptr;
  if (!pp || !note) return;
  ke_xml_note_list_remove(&pp->note_list, note);
  if (pp->note_list) return;
  // The last note went: the employee's entry goes too.
  ke_xml_note_box *box = kesa->currentNotes();
  for (xml2_list **link = box ? &box->note_personal_list : nullptr; link && *link;
       link = &(*link)->next) {
    if ((*link)->v != pp) continue;
    xml2_list *node = *link;
    *link = node->next;
    node->next = nullptr;
    tev_xml2_el_list_el_free(node, ke_xml_note_personal_free);
    break;
  }
}
