#pragma once
// String arrays: a heap array of heap strings ended by a null pointer; the
// array owns its strings.

// New text of the strings joined by line feeds; null array gives null.
char *tev_strv_join(char **array);
// New array of the lines of text (without line feeds); a last piece after the
// final line feed is added only when non-empty. Null gives null.
char **tev_strv_split_lines(const char *text);
void tev_strv_free(char **array);
int tev_strv_count(char *const *array);
// New array with a copy of text appended; the old array (not its strings) is freed.
char **tev_strv_append(char **array, const char *text);
// 0 when both arrays hold equal strings in the same number, else 1.
int tev_strv_cmp(char *const *a, char *const *b);
char **tev_strv_dup(char *const *array);
