#pragma once
// Reporting-record descriptions: the fifteen compiled-in layout versions and
// descriptions read from a file, with their record and field ids derived.

#include "mx_deuv_desc_fld_xgen.h"
#include "mx_deuv_desc_ids.h"
#include "mx_deuv_desc_rec_xgen.h"
#include "mx_deuv_desc_xgen.h"

// One compiled-in document: version, ISO-8859-1 text (zero byte after it),
// length in bytes. The table ends with version 0.
struct mx_deuv_desc_xml_entry {
  int version;
  const char *xml;
  const int *length;
};
extern const mx_deuv_desc_xml_entry mx_deuv_desc_xml_tab[];

// The compiled-in description of exactly that version; null with a line on
// the process-wide error stack when there is none or it does not load.
mx_deuv_desc *mx_deuv_desc_init_v(int version);
// A description read from a file (elements the tables do not know are
// skipped); null with lines on the process-wide error stack on failure.
mx_deuv_desc *mx_deuv_desc_init_file(const char *path);
// Sets ID and TYPE of every record and field from their names; 0.
int I_mx_deuv_desc_init(mx_deuv_desc *desc);
