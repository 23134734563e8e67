/*
 * Converts carriage returns while copying a file, and wraps text into an array of lines. The file
 * copy first scans for a bare CR and hands the work to tev_cp when there is none. Wrapping
 * collects lines in a vector and then turns them into the array layout of tev_strv, which is why
 * the free and count functions here simply pass on to that module.
 */
#include "tev_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_strv.h"

namespace {

// 1 when the file holds a CR that no LF follows; -1 when it cannot be read.
int has_bare_cr(const char *path) {
  FILE *in = tev_nofollow_fopen_read(path, nullptr);
  if (!in) return -1;
  // prev starts as EOF so that the first byte has no CR before it.
  int found = 0, prev = EOF, c;
  while ((c = getc(in)) != EOF) {
    if (prev == '\r' && c != '\n') {
      found = 1;
      break;
    }
    prev = c;
  }
  // A CR as the very last byte has no successor for the loop to test.
  if (!found && prev == '\r') found = 1;
  // Must be read before fclose; a read error outweighs whatever was found.
  int err = ferror(in);
  fclose(in);
  return err ? -1 : found;
}

}  // namespace

int tev_cr2crlf(const char *from, const char *to, int force, tev_el_estack *estack) {
  // An unreadable file gives -1 and goes on to the conversion below, whose own open then reports
  // the error.
  int bare = force ? 1 : has_bare_cr(from);
  if (bare == 0) {
    if (tev_cp(from, to, estack) == 0) return 0;
    if (estack)
      tev_err_push(estack, -1, "%s: tev_cp(%s, %s) fails: %s", TEV_LOC, from, to,
                   errno ? strerror(errno) : "-");
    return 1;
  }
  FILE *in = tev_nofollow_fopen_read(from, estack);
  if (!in) {
    if (estack) tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, from, tev_err_errno_text("fopen()"));
    return 1;
  }
  // Below a shared data directory no link is followed.
  FILE *out = tev_nofollow_fopen(to, "wb", nullptr);
  if (!out) {
    if (estack) tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, to, tev_err_errno_text("fopen()"));
    fclose(in);
    return 1;
  }
  int rc = 0, c;
  while ((c = getc(in)) != EOF) {
    bool ok;
    if (c == '\r')
      ok = putc('\n', out) != EOF;
    else if (force && c == 0xFC)
      ok = putc(0xC3, out) != EOF && putc(0xBC, out) != EOF;
    else
      ok = putc(c, out) != EOF;
    if (!ok) {
      if (estack) tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, to, tev_err_errno_text("fputc()"));
      rc = 1;
      break;
    }
  }
  // getc returns EOF for the end and for an error alike; ferror tells them apart.
  if (ferror(in) && !rc) {
    if (estack) tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, from, tev_err_errno_text("fgetc()"));
    rc = 1;
  }
  fclose(in);
  // Buffered bytes may be written only now, so a full disk can first show here. The !rc test keeps
  // a second message from following an earlier one.
  if (fclose(out) != 0 && !rc) {
    if (estack) tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, to, tev_err_errno_text("fclose()"));
    rc = 1;
  }
  return rc;
}

char **tev_str_wrap(const char *text, int width, int tolerance, unsigned flags) {
  if (!text) text = "";
  std::vector<std::string> lines;
  auto add = [&](const char *p, size_t n) {
    std::string line(p, n);
    if (!(flags & TEV_WRAP_NO_TRIM)) {
      tev_str_rtrim(line.data());
      tev_str_ltrim(line.data());
      // The trims move the NUL but not the string's size, so the length is brought back in step
      // here.
      line.resize(strlen(line.c_str()));
    }
    lines.push_back(std::move(line));
  };
  if (width < 1) {
    // Without a usable width the whole text is one line, line feeds included.
    add(text, strlen(text));
  } else {
    const size_t w = static_cast<size_t>(width);
    std::string line;    // characters of the current line (line feeds read as blanks)
    size_t start = 0;    // index in text of the line's first character
    long blank = -1;     // position of the line's last blank
    size_t i = 0;
    for (;;) {
      char c = text[i];
      // Tested before the width, so a line feed right after a full line ends that line and adds no
      // empty one.
      if (c == '\n' && !(flags & TEV_WRAP_NL_AS_BLANK)) {
        add(line.data(), line.size());
        line.clear();
        blank = -1;
        start = ++i;
        continue;
      }
      if (c == '\n') c = ' ';
      if (line.size() == w) {  // the character (or the end) does not fit
        // A blank just behind a full line leaves no character unused, so the line is kept whole
        // and the blank dropped.
        if (c == ' ') blank = static_cast<long>(w);
        // "one three" at width 7 fills up as "one thr" with its blank at 3, leaving 4 unused.
        // Tolerance 4 gives "one" and resumes at "three"; tolerance 3 cuts to "one thr" and "ee".
        // A blank at position 0 is no cut point, as the line would be empty.
        if (blank > 0 && static_cast<long>(w) - blank <= tolerance) {
          add(line.data(), static_cast<size_t>(blank));
          i = start + static_cast<size_t>(blank) + 1;
        } else {
          add(line.data(), line.size());
        }
        line.clear();
        blank = -1;
        start = i;
        continue;
      }
      if (!c) {
        add(line.data(), line.size());
        break;
      }
      if (c == ' ') blank = static_cast<long>(line.size());
      line.push_back(c);
      i++;
    }
  }
  char **out = static_cast<char **>(tev_calloc(lines.size() + 1, sizeof(char *)));
  for (size_t k = 0; k < lines.size(); k++) out[k] = tev_strdup(lines[k].c_str());
  return out;
}

void tev_strv_free2(char **lines) { tev_strv_free(lines); }

int tev_strv_count2(char *const *lines) { return tev_strv_count(lines); }
