#pragma once
// String helpers for ISO-8859-1 text: trimming, case mapping (with the German
// umlauts), case-insensitive compares and searches, padding, replacing, and the
// token encoding of single characters.
//
// Functions that return a static buffer keep one buffer per thread; the next
// call of the same function in the same thread overwrites it.

#include <cstdint>

struct tev_el_estack;

// White space is the C locale's (blank, \t, \n, \v, \f, \r), whatever the
// process locale is.
int tev_char_is_space(int c);
// Latin-1 case mapping: ASCII letters, the umlauts and the other accented
// letters of ISO-8859-1; ß and ÿ have no single-byte counterpart and stay.
int tev_char_upper_de(int c);
int tev_char_lower_de(int c);
// Latin-1 letters: the ASCII letters and the letters of ISO-8859-1 that the
// case mapping above knows (umlauts, accented letters), with ß and ÿ; the
// multiplication and division signs are none.
int tev_char_is_letter_de(int c);
// ASCII only.
int tev_char_upper_ascii(int c);
int tev_char_lower_ascii(int c);

char *tev_str_ltrim(char *text);
char *tev_str_rtrim(char *text);
char *tev_str_trim(char *text);
// Removes every CR and LF.
char *tev_str_strip_crlf(char *text);

using tev_char_map_fn = int (*)(int);
// Applies fn to each character in place.
char *tev_str_map_case(char *text, tev_char_map_fn fn);
// As tev_str_map_case; kept as the core of the German upper/lower helpers.
char *tev_str_map_case_de(char *text, tev_char_map_fn fn);
char *tev_str_upper(char *text);
char *tev_str_lower(char *text);
char *tev_str_upper_ascii(char *text);
char *tev_str_reverse(char *text);

// Case-insensitive compares: -1, 0 or 1; null sorts first, two nulls are equal.
int tev_str_cmp_nocase(const char *a, const char *b);
int tev_str_ncmp_nocase(const char *a, const char *b, unsigned n);
// Like strchr/strstr, the results point into the (const) argument.
// First position of c ignoring case, null when absent.
char *tev_str_chr_nocase(const char *text, int c);
// First case-insensitive occurrence of needle; an empty needle gives haystack.
char *tev_str_str_nocase(const char *haystack, const char *needle);
char *tev_str_find_nocase(const char *haystack, const char *needle);

int tev_str_ends_with(const char *text, const char *end);
// 1 when the text is non-empty and holds the digits 0-9 only.
int tev_str_is_digits(const char *text);

// Decimal text of v in a static buffer.
const char *tev_itoa(int v);
// An optional "-" followed by digits; further characters count as their code
// minus '0' (no validation). Null gives 0.
int64_t tev_atoll(const char *text);
// Copies up to n characters, stopping after a NUL; after n characters without
// NUL a terminator follows (dest holds n + 1 bytes).
char *tev_str_ncopy(char *dest, const char *src, unsigned n);
// The part after the last "/"; backslashes are no separators.
char *tev_basename(const char *path);

// Writes text padded with fill to n characters into *buffer (grown as needed,
// owned by the caller); a longer text is copied whole. A null text frees
// *buffer and gives null.
char *tev_str_pad(const char *text, char **buffer, int n, int fill, int left_aligned);
// Left-aligned / right-aligned (leading fill) into a per-thread buffer of each.
const char *tev_str_pad_right(const char *text, int n, int fill);
const char *tev_str_pad_left(const char *text, int n, int fill);

// New text with every non-overlapping occurrence of pattern replaced; null text
// gives null. The pattern must not be empty.
char *tev_strrep(const char *text, const char *pattern, const char *replacement);
char *tev_str_replace(const char *text, const char *pattern, const char *replacement);
// New text with tabs expanded to the next multiple of width.
char *tev_str_expand_tabs(const char *text, int width);

// Replaces each character of the set (null: the single quote) by "@@<code>@@"
// (signed code). Null with a pushed line when the text cannot be encoded.
char *tev_str_encode(const char *characters, const char *text, tev_el_estack *estack);
char *tev_str_decode(const char *characters, const char *text);
