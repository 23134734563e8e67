#pragma once
// Helpers of the rules tests: the process-wide error stack as text, and the
// standard error stream captured around a call.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tev_estack.h"
#include "tev_mem.h"

// All lines of the process-wide error stack, newest first, joined by "\n";
// the stack is cleared.
inline std::string mx_test_take_errors() {
  tev_el_estack *st = wd_err_anchor();
  char *text = tev_err_join(st, "\n");
  std::string out = text ? text : "";
  tev_free(text);
  tev_err_clear(st);
  return out;
}

// What fn writes to a FILE*, as text.
template <class Fn>
std::string mx_test_print(Fn fn) {
  FILE *fp = tmpfile();
  fn(fp);
  fflush(fp);
  std::string out;
  rewind(fp);
  int c;
  while ((c = fgetc(fp)) != EOF) out.push_back(static_cast<char>(c));
  fclose(fp);
  return out;
}
