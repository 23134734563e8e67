#pragma once
// The program's text for the user's terminal and for text files read by
// people. Inside the program, record text and the narrow literals are
// ISO-8859-1, while file names are the file system's bytes (UTF-8): a text
// made of both is turned into UTF-8 by keeping every well-formed UTF-8
// sequence and taking every other byte as ISO-8859-1 (German text in
// ISO-8859-1 never forms a UTF-8 sequence: an umlaut is followed by a
// letter).
//
// The standard error stream follows the character set of the user's locale
// (LC_CTYPE, nl_langinfo(CODESET)): tev_stderr_locale_install puts a stream
// in place of stderr that converts what is written to it. The C locale
// ("ANSI_X3.4-1968") names no character set for the bytes beyond ASCII: it
// gets UTF-8, as the toolkit's own messages are there.

#include <cstddef>
#include <string>

// The bytes as UTF-8 (see above).
std::string tev_text_utf8(const char *text, size_t size);
std::string tev_text_utf8(const std::string &text);

// Whether the bytes are well-formed UTF-8 throughout.
bool tev_text_is_utf8(const char *text, size_t size);

// Replaces stderr by a stream in the character set codeset (a name iconv
// knows, as nl_langinfo(CODESET) gives it; ASCII gives UTF-8). Nothing
// happens for a set iconv does not know, or when it was done already.
// Returns whether stderr now converts.
bool tev_stderr_locale_install(const char *codeset);

// The same for the character set of the user's own LC_CTYPE (the
// environment's), read without changing the locale in force; numbers are
// then those of the C locale (LC_NUMERIC "C"). Both programs call it once
// after the toolkit has set its locale.
bool tev_stderr_user_locale_install();
