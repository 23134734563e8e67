#pragma once
// The field splitter of command-line values and import lines.

#include <string>

struct tev_el_estack;

// Splits text at any of the separator characters into at most max fields.
// With a buffer (other than text) the text is copied there and split in the
// copy, otherwise text itself is split in place. A backslash takes the next
// character literally; the quote character (0: none) encloses text that is
// kept verbatim, two quote characters inside it standing for one, as in CSV
// ('a''b' gives a'b, "x""y" gives x"y). Trim mode 1, 2 or 3 strips leading,
// trailing or both kinds of white space from unquoted fields. Returns the number of fields (fields[count] is null when
// count < max), or -1 with code 104 pushed for an unterminated quote or too
// many fields.
int tev_split2(const char *text, char *buffer, const char *separators, char **fields, int max,
               int trim, int quote, tev_el_estack *estack);
// tev_split2 with the single quote as quote character.
int tev_split(const char *text, char *buffer, const char *separators, char **fields, int max,
              int trim, tev_el_estack *estack);
// The field written so that tev_split (any trim mode) gives it back whole:
// a text without separator, quote, backslash and white space at its ends
// stays as it is, any other is enclosed in single quotes (a quote doubled, a
// backslash escaped). For joining fields with one of the separators.
std::string tev_split_quote(const char *field, const char *separators);
