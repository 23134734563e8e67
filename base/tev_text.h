#pragma once
// Text conversions: carriage-return line ends and word wrap.

struct tev_el_estack;

// Copies a text file; when it holds a bare carriage return (one not followed by
// a line feed), or force is set, every CR is written as LF. With force the
// byte 0xFC (ü) is also written as its UTF-8 form. 0 success, 1 failure.
int tev_cr2crlf(const char *from, const char *to, int force, tev_el_estack *estack);

enum {
  TEV_WRAP_NL_AS_BLANK = 0x1,  // a line feed is read as a blank
  TEV_WRAP_NO_TRIM = 0x2,      // lines keep their outer white space
};
// Cuts text into lines of at most width characters. A line that would
// overflow ends at its last blank when that leaves at most tolerance
// characters unused, else it is cut at width. Returns a new array of new
// texts ended by null (free with tev_strv_free2).
char **tev_str_wrap(const char *text, int width, int tolerance, unsigned flags);
void tev_strv_free2(char **lines);
int tev_strv_count2(char *const *lines);
