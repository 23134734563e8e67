#pragma once
// A timing profiler: writes tagged lines with the time elapsed since each open
// mark. Every operation accepts a null profiler and then does nothing.

struct tev_el_estack;
struct tev_profile;

// Output to path, or to standard error for null or "-". Null on failure with a
// line pushed; the error stack is required.
tev_profile *tev_profile_new(const char *path, tev_el_estack *estack);
void tev_profile_free(tev_profile *profile);
// Writes "add <name>" and opens a mark.
void tev_profile_add_mark(tev_profile *profile, const char *name);
// Writes "del <name>" and closes the first mark of that name.
void tev_profile_del_mark(tev_profile *profile, const char *name);
// Writes "tag <text> ['mark': s.micro, ...]".
void tev_profile_tag(tev_profile *profile, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));
