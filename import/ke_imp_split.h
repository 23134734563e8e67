#pragma once
// The field splitter of the import files: fields separated by any of the
// separator characters; a double quote encloses a field (the separator is
// then part of it) and two double quotes inside stand for one, as CSV
// writers such as python's csv module write them; a backslash takes the
// next character literally; unquoted fields are stripped of surrounding
// white space.

#include <string>
#include <vector>

struct tev_el_estack;

// Strips surrounding white space (blank, tab, line ends, vertical tab, form
// feed) from s.
void keImpTrim(std::string &s);

// The fields of line, at most max of them; -1 with a line pushed for an
// unterminated quote or too many fields.
// quote is the enclosing character ('"' unless a format names another).
int keImpSplit(const std::string &line, const char *separators, int max,
               std::vector<std::string> &fields, tev_el_estack *estack, char quote = '"');
