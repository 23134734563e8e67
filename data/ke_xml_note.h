#pragma once
// Notes of a company ("notes.xml" in the company folder, one file per company
// for all its periods): the company's notes and the notes on each employee.
// Line breaks inside a note text are stored as the entity "&tev_nl;".

#include "ke_xml_common.h"

struct tev_file_stamp;

// One note (NOTE_LIST:NOTE, key ID); YEAR and MO are the sort keys of the list.
struct ke_xml_note {
  char *id;           // ID
  char *mo;           // MO
  char *year;         // YEAR
  char *fl_complete;  // FL_COMPLETE
  char *text;         // TEXT
};
extern const tev_xml2_el_desc ke_xml_note_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_note);

// Company notes; ID_SEQNR is the last number given to a note.
struct ke_xml_note_firma {
  char *id_seqnr;       // ID_SEQNR
  xml2_list *note_list;  // NOTE_LIST:NOTE (ke_xml_note)
};
extern const tev_xml2_el_desc ke_xml_note_firma_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_note_firma);

// Notes on one employee (NOTE_PERSONAL_LIST:NOTE_PERSONAL, key PNR).
struct ke_xml_note_personal {
  char *pnr;             // PNR
  char *id_seqnr;        // ID_SEQNR
  xml2_list *note_list;  // NOTE_LIST:NOTE (ke_xml_note)
};
extern const tev_xml2_el_desc ke_xml_note_personal_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_note_personal);

// The notes file.
struct ke_xml_note_box {
  ke_xml_note_firma *note_firma;     // NOTE_FIRMA
  xml2_list *note_personal_list;     // NOTE_PERSONAL_LIST:NOTE_PERSONAL (ke_xml_note_personal)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_note_box_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_note_box);

// The number of a new note of a list whose last given number is id_seqnr:
// one above that and above every note's ID, so that a record whose ID_SEQNR
// lags behind its notes never gives a number twice.
int ke_xml_note_next_id(const char *id_seqnr, const xml2_list *notes);

// Removes that very note (not every note of its ID: a file from elsewhere may
// give two notes one ID) from the list and frees it; false when the list does
// not hold it.
bool ke_xml_note_list_remove(xml2_list **notes, const ke_xml_note *note);

// Reads the notes file of company fkn (cipher of the company); stamp (may
// be null) gets the version read (tev_file_stamp.h). Null with lines pushed
// on failure.
ke_xml_note_box *loadNotes(const char *path, int fkn, tev_el_estack *estack,
                           tev_file_stamp *stamp = nullptr);
// Writes the notes file of company fkn; with a company key the whole content
// is one enciphered block. Each note list is written ordered by YEAR and MO
// (the caller's record is not changed). With stamp, a file that another
// program changed since stamp was taken is left as it is (a line of code
// TEV_ERR_FILE_CHANGED says who changed it when), and on success stamp
// becomes that of the version written. 0 or 1.
int saveNotes(const char *path, int fkn, const ke_xml_note_box *notes, tev_el_estack *estack,
              tev_file_stamp *stamp = nullptr);
