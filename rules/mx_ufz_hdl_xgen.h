#pragma once
// Day-code strings of several months held for one computation (in memory
// only, never written to a file).

#include <cstdio>

// One month of day codes.
struct mx_ufz_hdl_el {
  int mo;              // 1..12
  int year;            // four digits
  char *days;          // one code per day of the month (owned)
  mx_ufz_hdl_el *next;
};

// The handle: the newest month added comes first.
struct mx_ufz_hdl {
  mx_ufz_hdl_el *el_list;  // owned
};

mx_ufz_hdl *mx_ufz_hdl_new();
void mx_ufz_hdl_clear(mx_ufz_hdl *hdl, int fl_init);
void mx_ufz_hdl_reset(mx_ufz_hdl *hdl);
void mx_ufz_hdl_free(mx_ufz_hdl *hdl);
void mx_ufz_hdl_dump(FILE *out, int indent, const mx_ufz_hdl *hdl, int fl_one_line);

mx_ufz_hdl_el *mx_ufz_hdl_el_new();
void mx_ufz_hdl_el_clear(mx_ufz_hdl_el *el, int fl_init);
void mx_ufz_hdl_el_reset(mx_ufz_hdl_el *el);
// Frees the element, its string and every element after it.
void mx_ufz_hdl_el_free(mx_ufz_hdl_el *el);
void mx_ufz_hdl_el_dump(FILE *out, int indent, const mx_ufz_hdl_el *el, int fl_one_line);
void mx_ufz_hdl_el_list_dump(FILE *out, int indent, const mx_ufz_hdl_el *first,
                             int fl_one_line);
