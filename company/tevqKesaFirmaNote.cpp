/*
 * Keeps the list of the company's own notes in step with the notes record and writes new notes
 * into it. init() rebuilds the list from the record's note_list; it runs at construction, on a
 * change reported for number 0 and after a note is added. addNote() copies a note into the record,
 * saves, reports the change and selects the new entry, while delNote() takes a note out of the
 * same list.
 */
#include "tevqKesaFirmaNote.h"

#include <algorithm>
#include <string>

#include <QTreeWidgetItemIterator>

#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevq_err.h"
#include "tevq_std.h"

namespace {

// Null stands for no interface, no loaded notes or no company note yet; init() then shows an empty
// list and delNote() does nothing.
ke_xml_note_firma *firmaNotes(tevqKesaIf *kesa) {
  ke_xml_note_box *box = kesa ? kesa->currentNotes() : nullptr;
  return box ? box->note_firma : nullptr;
}

}  // namespace

tevqKesaFirmaNote::tevqKesaFirmaNote(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaNote(kesa, parent, true) {
  setObjectName(QStringLiteral("firma_note"));
  if (kesa)
    connect(kesa, &tevqKesaIf::notesChanged, this, [this](int pnr) {
      // 0 is the number addNote() reports for the company's own notes; a change under another
      // number leaves this list as it is.
      if (pnr == 0) init();
    });
  init();
}

void tevqKesaFirmaNote::init() {
  list()->clear();
  tevqKesaNote::init();
  if (ke_xml_note_firma *f = firmaNotes(kesa)) {
    for (xml2_list *l = f->note_list; l; l = l->next) {
      auto *note = static_cast<ke_xml_note *>(l->v);
      if (note && !matchesFilter(note)) addListViewNote(note);
    }
  }
  if (list()->topLevelItemCount()) list()->setCurrentItem(list()->topLevelItem(0));
  showCurrentNote();
}

int tevqKesaFirmaNote::save() {
  if (tevqKesaNote::save() != 0) {
    tevq_err("%s: tevqKesaNote::save() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

void tevqKesaFirmaNote::addNote(ke_xml_note *note) {
  // The company's first note makes its notes record.
  ke_xml_note_box *box = kesa ? kesa->ensureCurrentNotes() : nullptr;
  if (!box || !note) {
    tevq_stdError("<qt><p>Für diese Firma sind keine Notizen geladen.</p></qt>");
    return;
  }
  if (!box->note_firma)
    box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  ke_xml_note_firma *f = box->note_firma;
  const int id = ke_xml_note_next_id(f->id_seqnr, f->note_list);
  const std::string idText = std::to_string(id);
  auto *copy = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(copy, note, ke_xml_note_desc, 0);
  // Set after the copy, which would otherwise bring the id of the note passed in; that note itself
  // is not appended.
  ke_xml_set_text(&copy->id, idText.c_str());
  ke_xml_set_text(&f->id_seqnr, idText.c_str());
  tev_xml2_el_list_append(&f->note_list, copy);
  if (save() != 0 && !tevqKesaIf::saveToldClerk()) {
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  if (kesa) kesa->emitNotesChanged(0);
  init();
  // init() has rebuilt the items, so the new one is found by the note it stands for.
  for (QTreeWidgetItemIterator it(list()); *it; ++it)
    if (noteOf(*it) == copy) list()->selectItem(*it);
  showCurrentNote();
}

void tevqKesaFirmaNote::delNote(ke_xml_note *note) {
  ke_xml_note_firma *f = firmaNotes(kesa);
  if (!f || !note) return;
  ke_xml_note_list_remove(&f->note_list, note);
}
