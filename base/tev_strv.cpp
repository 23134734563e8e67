/*
 * Builds, copies, compares and frees null-terminated arrays of heap strings. New arrays are
 * allocated with one zeroed slot more than they have strings, and that slot is the terminator on
 * which the counting and freeing loops stop.
 */
#include "tev_strv.h"

#include <cstring>
#include <string>
#include <vector>

#include "tev_mem.h"

char *tev_strv_join(char **array) {
  if (!array) return nullptr;
  std::string out;
  for (char **p = array; *p; p++) {
    if (!out.empty()) out.push_back('\n');
    out.append(*p);
  }
  return tev_strdup(out.c_str());
}

char **tev_strv_split_lines(const char *text) {
  if (!text) return nullptr;
  std::vector<std::string> lines;
  const char *p = text;
  for (const char *nl; (nl = strchr(p, '\n')) != nullptr; p = nl + 1)
    lines.emplace_back(p, static_cast<size_t>(nl - p));
  if (*p) lines.emplace_back(p);
  // An empty text gives an array holding only the terminator, not null; "a\n\nb" gives three
  // strings, the middle one empty.
  char **array = static_cast<char **>(tev_calloc(lines.size() + 1, sizeof(char *)));
  for (size_t i = 0; i < lines.size(); i++) array[i] = tev_strdup(lines[i].c_str());
  return array;
}

void tev_strv_free(char **array) {
  if (!array) return;
  for (char **p = array; *p; p++) tev_free(*p);
  tev_free(array);
}

int tev_strv_count(char *const *array) {
  int n = 0;
  if (array)
    while (array[n]) n++;
  return n;
}

char **tev_strv_append(char **array, const char *text) {
  int n = tev_strv_count(array);
  char **out = static_cast<char **>(tev_calloc(static_cast<size_t>(n) + 2, sizeof(char *)));
  // The string pointers move to the new array, so the caller must drop the old array pointer. A
  // null array counts as empty.
  for (int i = 0; i < n; i++) out[i] = array[i];
  out[n] = tev_strdup(text ? text : "");
  tev_free(array);
  return out;
}

int tev_strv_cmp(char *const *a, char *const *b) {
  int n = tev_strv_count(a);
  // A null array and an empty one both count 0 and so compare equal.
  if (n != tev_strv_count(b)) return 1;
  for (int i = 0; i < n; i++)
    if (strcmp(a[i], b[i]) != 0) return 1;
  return 0;
}

char **tev_strv_dup(char *const *array) {
  if (!array) return nullptr;
  int n = tev_strv_count(array);
  char **out = static_cast<char **>(tev_calloc(static_cast<size_t>(n) + 1, sizeof(char *)));
  for (int i = 0; i < n; i++) out[i] = tev_strdup(array[i]);
  return out;
}
