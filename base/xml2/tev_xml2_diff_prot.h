#pragma once
// Change protocol: turns a diff record into an ordered list of printable lines
// (headline, identifying lines, one line per changed value with new and old
// value), each with a nesting level.

#include <cstdio>

#include "tev_xml2_desc.h"

struct tev_xml2_cel_main;

// One line.
struct tev_xml2_diff_prot_el {
  char *level;
  char *name;
  char *fl_key;
  char *fl_hd;
  char *val_new;
  char *val_old;
};

// The protocol: EL_LIST:EL of lines and an (empty) file header.
struct tev_xml2_diff_prot {
  xml2_list *el_list;
  tev_xml2_cel_main *main;
};

extern const tev_xml2_el_desc tev_xml2_diff_prot_desc[];
extern const tev_xml2_el_desc tev_xml2_diff_prot_el_desc[];
TEV_XML2_DECLARE_RECORD(tev_xml2_diff_prot);
TEV_XML2_DECLARE_RECORD(tev_xml2_diff_prot_el);

// Protocol flags.
enum : int {
  TEV_XML2_DIFF_PROT_FL_INS_VAL = 0x1,    // values of inserted records
  TEV_XML2_DIFF_PROT_FL_DEL_VAL = 0x2,    // values of deleted records
  TEV_XML2_DIFF_PROT_FL_NO_HD_FIELDS = 0x8,  // at level <= 0: no headline-field lines
  TEV_XML2_DIFF_PROT_FL_NO_KEYS = 0x10,      // at level <= 0: no primary-key lines
  TEV_XML2_DIFF_PROT_FL_NO_HEADLINE = 0x20,  // at level <= 0: no headline line
  I_TEV_XML2_DIFF_PROT_FL_DUMP_DEL_VAL = 0x100,  // internal: the record is deleted
};

// Adds the lines of one record (diff record pnew, old record porig) to the
// protocol; a null protocol makes a new one. Returns the protocol, or null on
// failure (a protocol made by the call is then freed).
struct tev_xml2_diff_prot *tev_xml2_diff_prot(struct tev_xml2_diff_prot *prot, const void *pnew,
                                              const void *porig, const char *headline,
                                              const tev_xml2_el_desc *table, int flags, int level,
                                              tev_el_estack *estack);
// Appends one line (texts copied, null stays null).
void tev_xml2_diff_prot_add(struct tev_xml2_diff_prot *prot, int level, const char *name,
                            const char *fl_key, const char *fl_hd, const char *val_new,
                            const char *val_old);
// Diagnostic dump of the lines.
void tev_xml2_diff_prot_main(FILE *out, xml2_list **el_list);
