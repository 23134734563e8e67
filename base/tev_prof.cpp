/*
 * Writes one line per event, with the time elapsed since each open mark. Each operation reads the
 * clock, has write_line build and flush the line, and then, for add and del, changes the list of
 * marks. Times are microseconds from a common start second, so only their differences appear in
 * the output.
 */
#include "tev_prof.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_time.h"

namespace {

struct Mark {
  std::string name;
  long long start_us;  // since the profiler's start second
};

}  // namespace

struct tev_profile {
  FILE *out = nullptr;
  tev_el_estack *estack = nullptr;
  long long start_sec = 0;
  std::list<Mark> marks;  // in creation order
};

namespace {

// Microseconds since the start second; false when the clock fails.
bool now_us(const tev_profile *p, long long *us) {
  tev_timeval tv;
  if (tev_gettimeofday(&tv) != 0) {
    fprintf(stderr, "Warning: %s; %s\n", TEV_LOC, tev_err_errno_text("tev_gettimeofday()"));
    return false;
  }
  *us = (tv.tv_sec - p->start_sec) * 1000000LL + tv.tv_usec;
  return true;
}

bool write_line(tev_profile *p, long long now, const std::string &text) {
  std::string line;
  // A tag text that itself begins with "add " or "del " gets no prefix either.
  if (tev_str_ncmp_nocase(text.c_str(), "add ", 4) != 0 &&
      tev_str_ncmp_nocase(text.c_str(), "del ", 4) != 0)
    line = "tag ";
  line += text;
  if (!p->marks.empty()) {
    line += " [";
    const char *sep = "";
    for (const Mark &m : p->marks) {
      long long d = now - m.start_us;
      char buf[64];
      // The six-digit padding keeps the fraction right: 1000050 microseconds print as 1.000050.
      snprintf(buf, sizeof buf, "%lld.%06lld", d / 1000000, d % 1000000);
      line += sep;
      line += "'" + m.name + "': " + buf;
      sep = ", ";
    }
    line += "]";
  }
  line += "\n";
  fputs(line.c_str(), p->out);
  // Flushed per line, so that lines already written survive an abrupt end of the program.
  fflush(p->out);
  return true;
}

std::string vformat(const char *fmt, va_list ap) {
  // The first vsnprintf only measures and uses up its argument list; the second one needs the
  // original untouched.
  va_list copy;
  va_copy(copy, ap);
  int n = vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) return {};
  // One byte more for the terminator, which the resize below cuts off again.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  vsnprintf(s.data(), s.size(), fmt, ap);
  s.resize(static_cast<size_t>(n));
  return s;
}

}  // namespace

tev_profile *tev_profile_new(const char *path, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  tev_timeval tv;
  if (tev_gettimeofday(&tv) != 0) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("tev_gettimeofday()"));
    return nullptr;
  }
  FILE *out = stderr;
  if (path && strcmp(path, "-") != 0) {
    // The module's profile lies in the data directory, where a clerk may
    // have put a link at its name.
    out = tev_nofollow_fopen(path, "w", estack);  // a failure is pushed
    if (!out) return nullptr;
  }
  auto *p = new tev_profile;
  p->out = out;
  p->estack = estack;
  // The fraction of the start second can be dropped, because marks and events are measured from
  // the same base and it cancels out.
  p->start_sec = tv.tv_sec;
  return p;
}

void tev_profile_free(tev_profile *profile) {
  if (!profile) return;
  // Standard error belongs to the whole process and stays open.
  if (profile->out && profile->out != stderr) fclose(profile->out);
  delete profile;
}

void tev_profile_add_mark(tev_profile *profile, const char *name) {
  if (!profile) return;
  long long now;
  if (!now_us(profile, &now)) return;
  // Written before the mark is added, so the line lists only the marks opened earlier. When the
  // clock fails, neither line nor mark is made.
  write_line(profile, now, std::string("add ") + (name ? name : ""));
  profile->marks.push_back({name ? name : "", now});
}

void tev_profile_del_mark(tev_profile *profile, const char *name) {
  if (!profile) return;
  long long now;
  if (!now_us(profile, &now)) return;
  // Written before the mark is removed, so this line still shows its final elapsed time. The line
  // appears even when no mark has the name.
  write_line(profile, now, std::string("del ") + (name ? name : ""));
  for (auto it = profile->marks.begin(); it != profile->marks.end(); ++it) {
    if (tev_str_coll(it->name.c_str(), name ? name : "") == 0) {
      profile->marks.erase(it);
      // The iterator is invalid after erase, so the loop must end here; further marks of the same
      // name stay open.
      break;
    }
  }
}

void tev_profile_tag(tev_profile *profile, const char *fmt, ...) {
  if (!profile) return;
  long long now;
  if (!now_us(profile, &now)) return;
  va_list ap;
  va_start(ap, fmt);
  std::string text = vformat(fmt, ap);
  va_end(ap);
  write_line(profile, now, text);
}
