#pragma once
// The suppressed notices of the current company and period: company notices
// (the company record's HIGN_LIST), employee notices (each employee's
// HIGN_LIST) and program notices (the configuration's CINFO_LIST). This is
// the one reader of those lists: the control check and the notice dialog
// both take their codes from here.

#include <cstdio>

class tevqKesaIf;
struct keRunEnv;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct tev_el_estack;
struct xml2_list;

struct tevq_kesa_hign_list_id {
  int id;
  tevq_kesa_hign_list_id *next;
};

struct tevq_kesa_hign_list_pnr {
  int pnr;
  char *name;  // "NAME, VNAME" (owned)
  tevq_kesa_hign_list_id *id_list;
  tevq_kesa_hign_list_pnr *next;
};

struct tevq_kesa_hign_list {
  tevq_kesa_hign_list_id *id_list;    // company notices
  tevq_kesa_hign_list_pnr *pnr_list;  // one entry per employee with a suppressed notice
  tevq_kesa_hign_list_id *ke_list;    // program notices
  tevq_kesa_hign_list *next;
};

// --- records --------------------------------------------------------------------------
tevq_kesa_hign_list *tevq_kesa_hign_list_new();
void tevq_kesa_hign_list_free(tevq_kesa_hign_list *p);
void tevq_kesa_hign_list_free_fields(tevq_kesa_hign_list *p);
void tevq_kesa_hign_list_reset(tevq_kesa_hign_list *p);
int tevq_kesa_hign_list_list_count(const tevq_kesa_hign_list *p);
void tevq_kesa_hign_list_sort_name_desc(tevq_kesa_hign_list **p);
void tevq_kesa_hign_list_sort_pnr_asc(tevq_kesa_hign_list **p);
void tevq_kesa_hign_list_sort_pnr_desc(tevq_kesa_hign_list **p);
void tevq_kesa_hign_list_sort_name_asc(tevq_kesa_hign_list **p);
void tevq_kesa_hign_list_dump(const tevq_kesa_hign_list *p, FILE *f, int indent);

tevq_kesa_hign_list_id *tevq_kesa_hign_list_id_new();
void tevq_kesa_hign_list_id_free(tevq_kesa_hign_list_id *p);
void tevq_kesa_hign_list_id_reset(tevq_kesa_hign_list_id *p);
void tevq_kesa_hign_list_id_list_free(tevq_kesa_hign_list_id *p);
int tevq_kesa_hign_list_id_list_count(const tevq_kesa_hign_list_id *p);
tevq_kesa_hign_list_id *tevq_kesa_hign_list_id_find(tevq_kesa_hign_list_id *list, int id);
void tevq_kesa_hign_list_id_sort_asc(tevq_kesa_hign_list_id **list);
void tevq_kesa_hign_list_id_sort_desc(tevq_kesa_hign_list_id **list);
void tevq_kesa_hign_list_id_dump(const tevq_kesa_hign_list_id *p, FILE *f, int indent);
void tevq_kesa_hign_list_id_list_dump(const tevq_kesa_hign_list_id *p, FILE *f, int indent);

tevq_kesa_hign_list_pnr *tevq_kesa_hign_list_pnr_new();
void tevq_kesa_hign_list_pnr_free(tevq_kesa_hign_list_pnr *p);
void tevq_kesa_hign_list_pnr_free_fields(tevq_kesa_hign_list_pnr *p);
void tevq_kesa_hign_list_pnr_reset(tevq_kesa_hign_list_pnr *p);
void tevq_kesa_hign_list_pnr_list_free(tevq_kesa_hign_list_pnr *p);
int tevq_kesa_hign_list_pnr_list_count(const tevq_kesa_hign_list_pnr *p);
tevq_kesa_hign_list_pnr *tevq_kesa_hign_list_pnr_find(tevq_kesa_hign_list_pnr *list, int pnr);
void tevq_kesa_hign_list_pnr_sort_pnr_asc(tevq_kesa_hign_list_pnr **list);
void tevq_kesa_hign_list_pnr_sort_pnr_desc(tevq_kesa_hign_list_pnr **list);
void tevq_kesa_hign_list_pnr_sort_name_asc(tevq_kesa_hign_list_pnr **list);
void tevq_kesa_hign_list_pnr_sort_name_desc(tevq_kesa_hign_list_pnr **list);
void tevq_kesa_hign_list_pnr_dump(const tevq_kesa_hign_list_pnr *p, FILE *f, int indent);
void tevq_kesa_hign_list_pnr_list_dump(const tevq_kesa_hign_list_pnr *p, FILE *f, int indent);

// --- reading ----------------------------------------------------------------------------
// Puts the ids of a company record's HIGN_LIST at the front of id_list.
void tevq_kesa_hign_list_add_firma(tevq_kesa_hign_list *list, const l_xml2_el_firma *pf);
// Puts the ids of an employee's HIGN_LIST at the front of that employee's
// entry (made at the front of pnr_list on the first id; none for an empty
// HIGN_LIST). A record read again adds nothing twice.
void tevq_kesa_hign_list_add_pnr(tevq_kesa_hign_list *list, const l_xml2_el_personal *pp);
// Puts the ids of a CINFO_LIST at the front of ke_list.
void tevq_kesa_hign_list_add_cinfo(tevq_kesa_hign_list *list, const xml2_list *cinfo_list);

// The suppressed notices of a period folder (company file and employee main
// files; cinfo_list may be null). Owned by the caller; null with lines pushed
// when a file cannot be read.
tevq_kesa_hign_list *tevq_kesa_hign_list_load_dir(const keRunEnv &env, const xml2_list *cinfo_list,
                                                  tev_el_estack *estack);
// The same for the main window's current company and period and its
// configuration.
tevq_kesa_hign_list *tevq_kesa_hign_list_load(tevqKesaIf *kesa, tev_el_estack *estack);

// Company notice id suppressed (list may be null: nothing is).
bool tevq_kesa_hign_list_has(const tevq_kesa_hign_list *list, int id);
// Employee notice id suppressed for pnr.
bool tevq_kesa_hign_list_has_pnr(const tevq_kesa_hign_list *list, int pnr, int id);
