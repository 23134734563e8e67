#pragma once
// Period info of a company period ("info.xml", document type "KE_INFO"): for
// which company and period the folder was made, when it was created and
// completed, whether its run was final, and the history of the actions on the
// period. The data directory reads and writes it with the period-info
// passphrase (selector -3); the plain reader and writer below serve the files
// that travel unenciphered.

#include "ke_xml_common.h"

// One action on the period (LOG_LIST:LOG).
struct ke_xml_info_log {
  char *action;     // ACTION
  char *seqnr;      // SEQNR
  char *timestamp;  // TIMESTAMP
};
extern const tev_xml2_el_desc ke_xml_info_log_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_info_log);

struct ke_xml_info {
  char *fkn;                         // FKN: company number
  char *zr_year;                     // ZR_YEAR: year of the period
  char *zr_mo;                       // ZR_MO: month of the period
  char *complete;                    // COMPLETE
  char *create;                      // CREATE
  char *ke_export;                   // KE_EXPORT
  char *reopen;                      // REOPEN
  char *seqnr_prev;                  // SEQNR_PREV
  char *seqnr;                       // SEQNR
  char *is_final;                    // IS_FINAL
  char *auto_run;                    // AUTO_RUN
  char *tev_msg;                     // TEV_MSG
  char *return_mail;                 // RETURN_MAIL
  char *fl_return_mail;              // FL_RETURN_MAIL
  char *fl_eil;                      // FL_EIL
  char *fl_pre_ba;                   // FL_PRE_BA
  xml2_list *log_list;               // LOG_LIST:LOG (ke_xml_info_log): history
  xml2_list *mod_list;               // MOD_LIST:MOD (texts, enciphered block): feature modules
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_info_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_info);

// Document type of the period info.
#define KE_XML_INFO_TYPE "KE_INFO"

// Reads an unenciphered period-info file. A missing file gives null with
// *nodatafound 1 and nothing pushed; any other failure null with lines pushed
// and *nodatafound 0. nodatafound must be given.
ke_xml_info *ke_xml_info_load(const char *path, int *nodatafound, tev_el_estack *estack);
// Writes the period info unenciphered with the writer flags (through a
// temporary file: a failed write leaves the old file as it was). The record
// gets a header when it has none; its TYPE becomes "KE_INFO". 0 or 1.
int ke_xml_info_wr(const char *path, ke_xml_info *info, unsigned flags, tev_el_estack *estack);
int ke_xml_info_wr0(const char *path, ke_xml_info *info, tev_el_estack *estack);

// Appends a history entry (ACTION, SEQNR, TIMESTAMP "%d.%m.%Y %H:%M:%S" of
// now) to the period info.
void ke_xml_info_log_add(ke_xml_info *info, const char *action, const char *seqnr);
