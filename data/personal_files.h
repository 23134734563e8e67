#pragma once
// Employee files: one ke_xml_personal document per employee and period
// folder (or recalculation file), enciphered with the company's key.
// Reading, reading the name fields, writing and a new record with defaults;
// the copy into another period is copyPersonalXML (personal_copy.h).
//
// Results are 0 for success and 1 for failure (lines pushed); the error stack
// is the last argument and must be given.

#include "ke_xml_common.h"

struct ke_xml_personal;
struct l_xml2_el_personal;
struct tev_file_stamp;

// Document types of employee files.
#define KE_PERSONAL_TYPE "KE_PERSONAL"            // master file
#define KE_PERSONAL_NEU_TYPE "KE_PERSONAL_NEU"    // new calculation of a past month
#define KE_PERSONAL_NACH_TYPE "KE_PERSONAL_NACH"  // back calculation of a past month
#define KE_PERSONAL_LSUM_TYPE "KE_PERSONAL_LSUM"  // wage sums

// A new document read from path with the cipher of company fkn; null with
// lines pushed on failure.
ke_xml_personal *personalParse(const char *path, int fkn, tev_el_estack *estack);

// personalParse that also gives the stamp of the version read, for a record
// that is saved again with savePersonalXMLChecked.
ke_xml_personal *personalParseStamped(const char *path, int fkn, tev_file_stamp *stamp,
                                      tev_el_estack *estack);

// Reads an employee file and gives, for each out-argument that is not null,
// NAME and VNAME (name_len and first_len are the sizes of the buffers; an
// absent value gives an empty text), PNR as a number, whether IS_DEL and ADAT
// are set (1/0), and 0 for reserved.
int personalNameXML(const char *path, int fkn, char *name, int name_len, char *first_name,
                    int first_len, int *pnr, int *is_del, int *reserved, int *has_exit_date,
                    tev_el_estack *estack);

// Writes the record under a new header of type doc_type ("KE_PERSONAL" when
// null). The record stays the caller's.
int savePersonalXML(l_xml2_el_personal *personal, const char *path, int fkn, const char *doc_type,
                    tev_el_estack *estack);

// savePersonalXML that leaves a file which another program changed since
// stamp was taken as it is (a line of code TEV_ERR_FILE_CHANGED says who
// changed it when); on success stamp becomes that of the version written.
int savePersonalXMLChecked(l_xml2_el_personal *personal, const char *path, int fkn,
                           const char *doc_type, tev_file_stamp *stamp, tev_el_estack *estack);

// A new employee record with the defaults of a new employee: NATION "000"
// unless no_nation, UML "on" after 2005, PGRP "990" after 2023 when
// default_pgrp. The caller owns it.
l_xml2_el_personal *personalNewDefault(bool no_nation, int year, bool default_pgrp);
