#pragma once
// Small helpers of the fuzz targets: a private scratch folder per process,
// writing the input to a file there, and emptying folders between inputs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <ftw.h>
#include <unistd.h>

#include "tev_estack.h"

namespace ke_fuzz {

// A folder made once per process below $TMPDIR (or /tmp), removed at exit.
inline int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
  return remove(path);
}

inline void remove_tree(const std::string &path) {
  nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

inline const std::string &scratch_dir() {
  static std::string dir = [] {
    const char *t = getenv("TMPDIR");
    std::string tmpl = std::string(t && *t ? t : "/tmp") + "/ke_fuzz.XXXXXX";
    if (!mkdtemp(tmpl.data())) abort();
    static std::string keep = tmpl;
    atexit([] { remove_tree(keep); });
    return tmpl;
  }();
  return dir;
}

// Writes the bytes to name inside the scratch folder and returns its path.
inline std::string write_input(const char *name, const uint8_t *data, size_t size) {
  std::string path = scratch_dir() + "/" + name;
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size && fwrite(data, 1, size, f) != size) abort();
  if (fclose(f) != 0) abort();
  return path;
}

// An error stack for one input.
struct Stack {
  tev_el_estack *s = tev_err_new();
  ~Stack() { tev_err_free(s); }
  operator tev_el_estack *() const { return s; }
};

}  // namespace ke_fuzz
