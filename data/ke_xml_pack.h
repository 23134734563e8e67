#pragma once
// The run package that a payroll run sends to the computing service (document
// type "KE_PACK"): the program's identification, the period info, the company
// record, the employees, the recalculated employees, the change protocol, the
// ignored notices, the active feature modules and the notes.

#include "ke_xml_common.h"

struct ke_xml_info;
struct ke_xml_note_box;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct tev_xml2_diff_prot;

// A recalculated employee of the run (NB_LSUM_LIST:NB_LSUM, also read from
// the older NB_LIST:NB).
struct ke_xml_pack_nb_lsum {
  char *pnr;                     // PNR
  char *mo;                      // MO
  char *year;                    // YEAR
  char *type;                    // TYPE
  l_xml2_el_personal *personal;  // PERSONAL (enciphered block)
};
extern const tev_xml2_el_desc ke_xml_pack_nb_lsum_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_pack_nb_lsum);

struct ke_xml_pack {
  char *ke_version;                  // KE_VERSION
  char *ke_uuid;                     // KE_UUID
  char *ke_os;                       // KE_OS
  char *kk_release;                  // KK_RELEASE
  char *ke_build;                    // KE_BUILD
  char *ke_transfer;                 // KE_TRANSFER
  ke_xml_info *info;                 // INFO
  l_xml2_el_firma *firma;            // FIRMA (enciphered block)
  xml2_list *personal_list;          // PERSONAL_LIST:PERSONAL (enciphered block)
  xml2_list *nb_lsum_list;           // NB_LSUM_LIST:NB_LSUM, read also from NB_LIST:NB
  struct tev_xml2_diff_prot *diff_prot; // DIFF_PROT (enciphered block)
  xml2_list *k_ign_list;             // K_IGN_LIST:K_IGN (texts, enciphered block)
  ke_xml_note_box *note_box;         // NOTE_BOX (enciphered block)
  xml2_list *mod_list;               // MOD_LIST:MOD (texts, enciphered block)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_pack_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_pack);

#define KE_PACK_TYPE "KE_PACK"
