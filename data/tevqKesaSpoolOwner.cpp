/*
 * Joins the lines of an error stack and prints them to stderr; a null stack prints nothing.
 */
#include "tevqKesaSpoolOwner.h"

#include <cstdio>

#include "tev_estack.h"
#include "tev_mem.h"

void tevqKesaSpoolOwner::errMessage(const tev_el_estack *stack) {
  if (!stack) return;
  char *text = tev_err_join(stack, "\n");
  fprintf(stderr, "Ooops! interner fehler bei:\n%s\n", text ? text : "");
  tev_free(text);
}
