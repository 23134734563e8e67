/*
 * Creates, empties, frees and prints a handle that owns a singly linked list of months. New memory
 * is zeroed and then passed to the clear function with fl_init set, so one function serves both
 * fresh and used records. Freeing goes from the handle down the list and releases each day string
 * with its element. The printers take the same way and only read.
 */
#include "mx_ufz_hdl_xgen.h"

#include "tev_mem.h"

namespace {

void print_indent_mx_ufz_hdl_xgen(FILE *out, int n) {
  for (int i = 0; i < n; i++) fputc('\t', out);
}

const char *sep(int fl_one_line) { return fl_one_line ? ", " : "\n"; }

}  // namespace

mx_ufz_hdl_el *mx_ufz_hdl_el_new() {
  auto *el = static_cast<mx_ufz_hdl_el *>(tev_calloc(1, sizeof(mx_ufz_hdl_el)));
  mx_ufz_hdl_el_clear(el, 1);
  return el;
}

// With fl_init set the pointers are overwritten without being freed, which fits new memory but
// would leak on a used element. With 0 the string and all elements behind this one are freed
// first; the element itself stays allocated, so its owner must still free it.
void mx_ufz_hdl_el_clear(mx_ufz_hdl_el *el, int fl_init) {
  TEV_ASSERT(el);
  if (!fl_init) {
    tev_free(el->days);
    mx_ufz_hdl_el_free(el->next);
  }
  el->mo = 0;
  el->year = 0;
  el->days = nullptr;
  el->next = nullptr;
}

void mx_ufz_hdl_el_reset(mx_ufz_hdl_el *el) { mx_ufz_hdl_el_clear(el, 0); }

void mx_ufz_hdl_el_free(mx_ufz_hdl_el *el) {
  while (el) {
    // The successor is saved first, because el must not be read once it is freed.
    mx_ufz_hdl_el *next = el->next;
    tev_free(el->days);
    tev_free(el);
    el = next;
  }
}

mx_ufz_hdl *mx_ufz_hdl_new() {
  auto *hdl = static_cast<mx_ufz_hdl *>(tev_calloc(1, sizeof(mx_ufz_hdl)));
  mx_ufz_hdl_clear(hdl, 1);
  return hdl;
}

// The handle stays allocated and can be filled again; only mx_ufz_hdl_free releases it too.
void mx_ufz_hdl_clear(mx_ufz_hdl *hdl, int fl_init) {
  TEV_ASSERT(hdl);
  if (!fl_init) mx_ufz_hdl_el_free(hdl->el_list);
  hdl->el_list = nullptr;
}

void mx_ufz_hdl_reset(mx_ufz_hdl *hdl) { mx_ufz_hdl_clear(hdl, 0); }

void mx_ufz_hdl_free(mx_ufz_hdl *hdl) {
  // A null handle is accepted here, whereas clear and reset assert on it.
  if (!hdl) return;
  mx_ufz_hdl_el_free(hdl->el_list);
  tev_free(hdl);
}

void mx_ufz_hdl_el_dump(FILE *out, int indent, const mx_ufz_hdl_el *el, int fl_one_line) {
  print_indent_mx_ufz_hdl_xgen(out, indent);
  if (!el) {
    fprintf(out, "struct mx_ufz_hdl_el *: null\n");
    return;
  }
  fprintf(out, "struct mx_ufz_hdl_el *: %p%s", static_cast<const void *>(el),
          fl_one_line ? " {" : "\n");
  int in = fl_one_line ? 0 : indent + 1;
  print_indent_mx_ufz_hdl_xgen(out, in);
  fprintf(out, "mo: %d%s", el->mo, sep(fl_one_line));
  print_indent_mx_ufz_hdl_xgen(out, in);
  fprintf(out, "year: %d%s", el->year, sep(fl_one_line));
  print_indent_mx_ufz_hdl_xgen(out, in);
  if (el->days)
    fprintf(out, "days: '%s'%s", el->days, sep(fl_one_line));
  else
    fprintf(out, "days: NULL%s", sep(fl_one_line));
  print_indent_mx_ufz_hdl_xgen(out, in);
  // Only the address of the successor is printed. Walking on is left to mx_ufz_hdl_el_list_dump,
  // otherwise later elements would appear repeatedly.
  fprintf(out, "next: %p%s", static_cast<const void *>(el->next), sep(fl_one_line));
  if (fl_one_line) fprintf(out, " }\n");
}

void mx_ufz_hdl_el_list_dump(FILE *out, int indent, const mx_ufz_hdl_el *first,
                             int fl_one_line) {
  print_indent_mx_ufz_hdl_xgen(out, indent);
  fprintf(out, "list struct mx_ufz_hdl_el *: %p%s", static_cast<const void *>(first),
          fl_one_line ? " {" : "\n");
  for (const mx_ufz_hdl_el *el = first; el; el = el->next)
    mx_ufz_hdl_el_dump(out, indent + 1, el, fl_one_line);
  if (fl_one_line) fprintf(out, " }\n");
}

void mx_ufz_hdl_dump(FILE *out, int indent, const mx_ufz_hdl *hdl, int fl_one_line) {
  print_indent_mx_ufz_hdl_xgen(out, indent);
  if (!hdl) {
    fprintf(out, "struct mx_ufz_hdl *: null\n");
    return;
  }
  fprintf(out, "struct mx_ufz_hdl *: %p%s", static_cast<const void *>(hdl),
          fl_one_line ? " {" : "\n");
  if (!fl_one_line) print_indent_mx_ufz_hdl_xgen(out, indent + 1);
  fprintf(out, "el_list: %p%s", static_cast<const void *>(hdl->el_list),
          fl_one_line ? " { " : "\n");
  if (hdl->el_list) mx_ufz_hdl_el_list_dump(out, indent + 2, hdl->el_list, fl_one_line);
  if (fl_one_line)
    fprintf(out, " }, }\n");
}
