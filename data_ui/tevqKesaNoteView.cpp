/*
 * Shows the notes of the current period in groups and carries changes back to the main window's
 * notes record. init() builds all rows anew from that record and drops a group at once when the
 * filter leaves it empty. The rows point straight into the record, so addNote rebuilds the list
 * after appending, and delNote relies on rmNote having removed the row before. Edits, additions
 * and removals are announced with emitNotesChanged, so that other windows can follow.
 */
#include "tevqKesaNoteView.h"

#include <QRect>

#include <string>
#include <sys/stat.h>

#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevQApplication.h"
#include "tevQFrame.h"
#include "tevQListViewItem.h"
#include "tevQPushButton.h"
#include "tevqKesaWinPos.h"
#include "tevq_err.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"

namespace {

// Any failure of stat counts as a missing file, not only a path that does not exist.
bool fileExists_NoteView(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

tevqKesaNoteView::tevqKesaNoteView(tevqKesaIf *kesa_, bool startView, QWidget *parent)
    : tevqKesaNote(kesa_, parent, false, true) {
  setObjectName(QStringLiteral("notes"));
  auto *line = new tevQFrame(this, nullptr);
  line->setGeometry(2, 500, 496, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  close_ = new tevQPushButton("&Schließen", this);
  close_->setGeometry(410, 515, 80, 25);
  close_->setFocus();
  close_->setAccel(Qt::Key_F12);
  close_->setAccel(Qt::Key_F4);
  connect(close_, &QPushButton::clicked, this, &tevqKesaNoteView::complete);
  // Replaces the presets the base constructor took from the configuration. The queued init() has
  // not run yet, so the first filling already uses these values.
  if (startView) {
    completedBox()->setChecked(false);
    currentBox()->setChecked(true);
  }
  // Only the position is restored; the size is fixed, so the current size() is put in place of the
  // stored one.
  QRect r;
  if (kesa && kesa->getWinPos("notes", &r)) tevqKesaSetInnerGeometry(this, QRect(r.topLeft(), size()));
}

void tevqKesaNoteView::complete() {
  if (kesa) {
    // The inner geometry is stored because the constructor sets the inner geometry again; mixing
    // it with the frame's position would shift the window at each opening.
    const QRect inner = tevqKesaInnerGeometry(this);
    kesa->saveWinPos("notes", inner.topLeft(), inner.size());
  }
  accept();
}

QString tevqKesaNoteView::personName(int pnr) const {
  if (!kesa || pnr < 1) return QString();
  const std::string path = std::string(kesa->currentZrDir()) + "/" +
                           tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, nullptr);
  // An employee without a master file is no error: the group keeps its number and an empty name. A
  // file that exists but cannot be read is reported below.
  if (!fileExists_NoteView(path)) return QString();
  char name[512] = {}, vname[512] = {};
  tevQApplication *app = tevQApplication::instance();
  if (personalNameXML(path.c_str(), kesa->currentFkn(), name, sizeof name, vname, sizeof vname,
                      nullptr, nullptr, nullptr, nullptr, app ? app->estack() : nullptr) != 0) {
    tevq_err("%s: personalNameXML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return QString();
  }
  if (kesa->log()) kesa->log()->fileLoaded(path.c_str());
  QString s = QString::fromLatin1(name);
  // "MUSTER" and "EVA" give "MUSTER, EVA". The buffers start zeroed, so an absent second part
  // leaves no trailing comma.
  if (vname[0]) s += QStringLiteral(", ") + QString::fromLatin1(vname);
  return s;
}

// The count lets init() decide whether the group is kept; 0 means that the filter hid all of its
// notes or that the list was empty.
int tevqKesaNoteView::addNotes(QTreeWidgetItem *group, xml2_list *notes) {
  int n = 0;
  for (xml2_list *p = notes; p; p = p->next) {
    auto *note = static_cast<ke_xml_note *>(p->v);
    TEVQ_ASSERT(note);
    if (matchesFilter(note)) continue;
    addListViewNote(note, group);
    ++n;
  }
  return n;
}

void tevqKesaNoteView::init() {
  list()->clear();
  tevqKesaNote::init();
  ke_xml_note_box *box = kesa ? kesa->currentNotes() : nullptr;
  if (!box) {
    showCurrentNote();
    return;
  }
  list()->setRootIsDecorated(true);
  QTreeWidgetItem *first = nullptr;
  // A group row has to exist before its notes, as they need a parent, so an empty one can only be
  // taken away afterwards. The first group kept is remembered for the selection below.
  auto keep = [&](QTreeWidgetItem *group, int added) {
    if (added == 0) {
      delete group;
      return;
    }
    group->setExpanded(true);
    if (!first) first = group;
  };
  for (xml2_list *p = box->note_personal_list; p; p = p->next) {
    auto *pp = static_cast<ke_xml_note_personal *>(p->v);
    TEVQ_ASSERT(pp);
    const int pnr = ke_xml_dec_value(pp->pnr);
    // The number is filled up to four digits: 7 becomes "0007".
    auto *group = new tevQListViewItem(
        list(), {QString::asprintf("%04d", pnr), personName(pnr), QString()});
    keep(group, addNotes(group, pp->note_list));
  }
  if (box->note_firma) {
    auto *group = new tevQListViewItem(list(), {QString(), QStringLiteral("Firma"), QString()});
    keep(group, addNotes(group, box->note_firma->note_list));
  }
  // The current row is a group, not a note, so the text stays empty and the change and delete
  // buttons stay off until the clerk picks a note.
  if (first) list()->setCurrentItem(first);
  showCurrentNote();
}

void tevqKesaNoteView::invokeEdit(QTreeWidgetItem *item) {
  tevqKesaNote::invokeEdit(item);
  // Goes out after a cancelled dialog too, because the base method does not return whether
  // anything changed.
  if (kesa) kesa->emitNotesChanged(0);
}

// The note passed in stays with the caller; a copy with its own ID goes into the record.
void tevqKesaNoteView::addNote(ke_xml_note *note) {
  // The company's first note makes its notes record.
  ke_xml_note_box *box = kesa ? kesa->ensureCurrentNotes() : nullptr;
  if (!box || !note) return;
  if (!box->note_firma)
    box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  ke_xml_note_firma *firma = box->note_firma;
  // The next number after the last one given and after every number in use.
  const int id = ke_xml_note_next_id(firma->id_seqnr, firma->note_list);
  const std::string idText = std::to_string(id);
  auto *copy = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(copy, note, ke_xml_note_desc, 0);
  // Set after the copy, which would otherwise overwrite the new ID with the absent one of the
  // source.
  ke_xml_set_text(&copy->id, idText.c_str());
  // Remembering the number here keeps the ID of a deleted note from being given out again.
  ke_xml_set_text(&firma->id_seqnr, idText.c_str());
  tev_xml2_el_list_append(&firma->note_list, copy);
  // The row of the new note exists only after the rebuild, so the search for it has to follow. If
  // the filter hides the note, the loop finds nothing and the selection stays as init() left it.
  init();
  for (QTreeWidgetItemIterator it(list()); *it; ++it)
    if (noteOf(*it) == copy) list()->selectItem(*it);
  showCurrentNote();
  if (save() != 0 && !tevqKesaIf::saveToldClerk()) {
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  kesa->emitNotesChanged(0);
}

void tevqKesaNoteView::delNote(ke_xml_note *note) {
  ke_xml_note_box *box = kesa ? kesa->currentNotes() : nullptr;
  if (!box) return;
  // The row's own note goes, and with an employee's last note that very
  // employee entry: others that share its ID or number stay.
  bool found = false;
  // link is the address of the pointer that leads to the node, so the first entry and later ones
  // are unlinked in the same way.
  for (xml2_list **link = &box->note_personal_list; *link && !found; link = &(*link)->next) {
    auto *pp = static_cast<ke_xml_note_personal *>((*link)->v);
    TEVQ_ASSERT(pp);
    found = ke_xml_note_list_remove(&pp->note_list, note);
    // An employee who still has notes keeps the entry; only an emptied list goes on to the removal
    // below.
    if (!found || pp->note_list) continue;
    xml2_list *node = *link;
    *link = node->next;
    // Detached from its successors before it is freed, so that only this one employee entry goes.
    node->next = nullptr;
    tev_xml2_el_list_el_free(node, ke_xml_note_personal_free);
    break;  // the link's node is freed: no step to its next
  }
  // The company's list is searched only when no employee had the note. Its record stays even when
  // the last note goes, and with it the last number given.
  if (!found && box->note_firma) found = ke_xml_note_list_remove(&box->note_firma->note_list, note);
  if (!found) {
    tevq_err("%s: cannot find %p", TEV_LOC, static_cast<void *>(note));
    tevq_internalError(TEV_LOC);
  }
  kesa->emitNotesChanged(0);
}
