#pragma once
// One value of the program's CSV exports as CSV writes it, so that a reader
// splitting at the separator sees the columns of the header, whatever the
// stored texts hold.

#include <string>

// With apostrophes on: enclosed in apostrophes, an apostrophe inside doubled.
// Otherwise as it stands, unless it holds the separator, a double quote or a
// line end: then enclosed in double quotes, a double quote inside doubled.
// Null is the empty value.
std::string tevq_kesa_csv_value(const char *value, char separator, bool apostrophes);
