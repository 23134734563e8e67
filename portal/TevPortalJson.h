#pragma once
// Helpers that read members of the portal's JSON answers and convert texts.
// They report absence through their found flags and null results, never
// through a log. The object arguments may be null; found may be null.

#include <cstdint>
#include <string>
#include <vector>

#include <jansson.h>

// The member's string; the empty text for a missing member or one that holds
// no string. *found: the member exists.
std::string jsonGetString(const json_t *object, const std::string &key, bool *found);
// The member's integer cut to 32 bits (0 when it holds no integer).
int32_t jsonGetInt(const json_t *object, const std::string &key, bool *found);
// True only when the member is JSON true.
bool jsonGetBool(const json_t *object, const std::string &key, bool *found);
// The node reached by following the keys of path, split at separator (two
// separators in a row give an empty key, a final one none); the object itself
// for an empty path; null when a step is missing.
json_t *jsonGetPath(json_t *object, const std::string &path, char separator);

// The texts read as decimal numbers like strtol; texts without leading
// digits or outside the 32-bit range are left out.
std::vector<int32_t> stringsToInts(const std::vector<std::string> &texts);
// Every byte through the C library's tolower.
void toLowerInPlace(std::string &text);
// A NUL-terminated copy, owned by the caller (delete[]).
char *newCString(const std::string &text);
