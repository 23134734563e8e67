#pragma once
// Program version texts "n.n.n[bN]": build 0 is a release, a positive build a
// pre-release.

struct ke_version {
  int major;
  int minor;
  int patch;
  int build;
};

struct ke_version *ke_version_parse(const char *text, struct ke_version *out);
// Result in a per-thread static record.
struct ke_version *ke_version_parse_static(const char *text);
// 1 when version a is older than version b.
int ke_version_less(const char *a, const char *b);
