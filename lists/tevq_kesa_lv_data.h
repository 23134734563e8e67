#pragma once
// The record behind a row of the lists and documents window: company,
// period and run of the row, the file or folder behind it, its key
// ("__fkn", "__zr", "__seqnr", "__kkpre", "__rn", "__doc" or the data-file
// type of a list), its descriptions and its kind (1: PDF that opens and
// merges, 2: exportable). The row owns it and frees it with itself.

struct tevq_kesa_lv_data {
  int fkn;        // company number; 0 for documents
  int year;       // year of the month folder
  int mo;         // month of the month folder
  int seqnr;      // run number; -1 for the contribution estimate and its lists
  char *fname;    // absolute path of the file or folder; null for group rows
  char *s_type;   // row key or data-file type
  char *s_desc;   // description of a list or document
  char *s_desc2;  // second description of a miscellaneous file (export suffix)
  int flags;      // kind bits of the data-file type; 0 for structure rows
};

// Kind bits of flags.
enum : int {
  TEVQ_KESA_LV_FL_PDF = 1,     // opens as PDF and takes part in the merge
  TEVQ_KESA_LV_FL_EXPORT = 2,  // can be exported
};

// A zero-filled record.
tevq_kesa_lv_data *tevq_kesa_lv_data_new();
// Frees the texts and the record; null allowed (the rows' free function).
void tevq_kesa_lv_data_free(void *data);
// Replaces a text field by a heap copy of value (null: none).
void tevq_kesa_lv_data_set(char **field, const char *value);
