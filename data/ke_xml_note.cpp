#include "ke_xml_note.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common_xml.h"
#include "ke_xml_text_value.h"
#include "tev_mem.h"
#include "tev_xml2_wr.h"

const tev_xml2_el_desc ke_xml_note_desc[] = {
    TEV_XML2_ROW("ID", TEV_XML2_EL_STRING, ke_xml_note, id, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, nullptr, nullptr),
    TEV_XML2_ROW("YEAR", TEV_XML2_EL_STRING, ke_xml_note, year, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_SORT_NUM, nullptr, nullptr),
    TEV_XML2_ROW("MO", TEV_XML2_EL_STRING, ke_xml_note, mo, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_SORT_NUM, nullptr, nullptr),
    TEV_XML2_ROW("FL_COMPLETE", TEV_XML2_EL_STRING, ke_xml_note, fl_complete, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("TEXT", TEV_XML2_EL_STRING, ke_xml_note, text, nullptr, nullptr, nullptr, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_note", "note"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_note) == 5 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_note, ke_xml_note_desc)

const tev_xml2_el_desc ke_xml_note_firma_desc[] = {
    TEV_XML2_ROW("ID_SEQNR", TEV_XML2_EL_STRING, ke_xml_note_firma, id_seqnr, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_MANDATORY, nullptr, nullptr),
    TEV_XML2_ROW("NOTE_LIST:NOTE", TEV_XML2_EL_LIST, ke_xml_note_firma, note_list,
                 ke_xml_note_new, ke_xml_note_free, ke_xml_note_desc, 0, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_note_firma", "company notes"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_note_firma) == 2 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_note_firma, ke_xml_note_firma_desc)

const tev_xml2_el_desc ke_xml_note_personal_desc[] = {
    TEV_XML2_ROW("PNR", TEV_XML2_EL_STRING, ke_xml_note_personal, pnr, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY | TEV_XML2_FL_KEY, nullptr, nullptr),
    TEV_XML2_ROW("ID_SEQNR", TEV_XML2_EL_STRING, ke_xml_note_personal, id_seqnr, nullptr,
                 nullptr, nullptr, TEV_XML2_FL_MANDATORY, nullptr, nullptr),
    TEV_XML2_ROW("NOTE_LIST:NOTE", TEV_XML2_EL_LIST, ke_xml_note_personal, note_list,
                 ke_xml_note_new, ke_xml_note_free, ke_xml_note_desc, 0, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_note_personal", "notes on an employee"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_note_personal) == 3 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_note_personal, ke_xml_note_personal_desc)

const tev_xml2_el_desc ke_xml_note_box_desc[] = {
    TEV_XML2_ROW("NOTE_FIRMA", TEV_XML2_EL_RECORD, ke_xml_note_box, note_firma,
                 ke_xml_note_firma_new, ke_xml_note_firma_free, ke_xml_note_firma_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_ROW("NOTE_PERSONAL_LIST:NOTE_PERSONAL", TEV_XML2_EL_LIST, ke_xml_note_box,
                 note_personal_list, ke_xml_note_personal_new, ke_xml_note_personal_free,
                 ke_xml_note_personal_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_note_box, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_note_box", "notes file"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_note_box) == 3 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_note_box, ke_xml_note_box_desc)

ke_xml_note_box *loadNotes(const char *path, int fkn, tev_el_estack *estack,
                           tev_file_stamp *stamp) {
  TEV_ASSERT(estack);
  auto *notes = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, estack));
  const int rc = stamp ? commonParseXMLStamped(path, notes, ke_xml_note_box_desc, fkn, 0, stamp,
                                               estack)
                       : commonParseXML(path, notes, ke_xml_note_box_desc, fkn, estack);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
    ke_xml_note_box_free(notes);
    return nullptr;
  }
  return notes;
}

int ke_xml_note_next_id(const char *id_seqnr, const xml2_list *notes) {
  int high = ke_xml_dec_value(id_seqnr);
  for (const xml2_list *l = notes; l; l = l->next)
    if (auto *n = static_cast<const ke_xml_note *>(l->v); n && n->id)
      high = std::max(high, ke_xml_dec_value(n->id));
  return high + 1;
}

bool ke_xml_note_list_remove(xml2_list **notes, const ke_xml_note *note) {
  TEV_ASSERT(notes);
  for (xml2_list **link = notes; *link; link = &(*link)->next) {
    if ((*link)->v != note) continue;
    xml2_list *node = *link;
    *link = node->next;
    node->next = nullptr;
    tev_xml2_el_list_el_free(node, ke_xml_note_free);
    return true;
  }
  return false;
}

// A notes record must carry ID_SEQNR, or the file cannot be read again: a
// record without it gets the highest note number it holds.
static void fillIdSeqnr(char **idSeqnr, xml2_list *notes) {
  if (*idSeqnr && **idSeqnr) return;
  long high = 0;
  for (xml2_list *n = notes; n; n = n->next) {
    auto *note = static_cast<ke_xml_note *>(n->v);
    if (note && note->id) high = std::max(high, strtol(note->id, nullptr, 10));
  }
  tev_free(*idSeqnr);
  *idSeqnr = tev_strdup(std::to_string(high).c_str());
}

int saveNotes(const char *path, int fkn, const ke_xml_note_box *notes, tev_el_estack *estack,
              tev_file_stamp *stamp) {
  TEV_ASSERT(estack);
  TEV_ASSERT(notes);
  // A copy, ordered by year and month, so that the caller's lists stay as
  // they are.
  auto *copy = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, estack));
  tev_xml2_el_desc_el_copy(copy, notes, ke_xml_note_box_desc, 0);
  if (copy->note_firma) {
    tev_xml2_el_list_sort(copy->note_firma->note_list, 1, ke_xml_note_desc, 0);
    fillIdSeqnr(&copy->note_firma->id_seqnr, copy->note_firma->note_list);
  }
  for (xml2_list *n = copy->note_personal_list; n; n = n->next) {
    auto *p = static_cast<ke_xml_note_personal *>(n->v);
    if (!p) continue;
    tev_xml2_el_list_sort(p->note_list, 1, ke_xml_note_desc, 0);
    fillIdSeqnr(&p->id_seqnr, p->note_list);
  }
  int rc = 0;
  if (commonWriteXMLChecked(path, nullptr, copy, ke_xml_note_box_desc, fkn,
                            TEV_XML2_WR_FL_ENCRYPT_ALL, stamp, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    rc = 1;
  }
  ke_xml_note_box_free(copy);
  return rc;
}
