// Feeds arbitrary archives to the ZIP extraction, into a folder of a private
// scratch folder. Nothing may end the program, and nothing may be written
// outside the target folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <sys/stat.h>

#include "ke_fuzz_util.h"
#include "tev_zip.h"

namespace {

// Aborts when the folder holds anything but the expected names.
void expect_only(const std::string &dir, const char *a, const char *b) {
  DIR *d = opendir(dir.c_str());
  if (!d) abort();
  while (dirent *e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == ".." || n == a || (b && n == b)) continue;
    fprintf(stderr, "extraction wrote outside its target: %s/%s\n", dir.c_str(), n.c_str());
    abort();
  }
  closedir(d);
}

// Aborts on anything inside the tree that is neither a folder nor a regular file.
int check_entry(const char *path, const struct stat *st, int, struct FTW *) {
  if (!S_ISDIR(st->st_mode) && !S_ISREG(st->st_mode)) {
    fprintf(stderr, "extraction made a special file: %s\n", path);
    abort();
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string &root = ke_fuzz::scratch_dir();
  std::string archive = ke_fuzz::write_input("a.zip", data, size);
  std::string outer = root + "/out", target = outer + "/t";
  ke_fuzz::Stack st;
  tev_zip_extract(archive.c_str(), target.c_str(), st);
  expect_only(root, "a.zip", "out");
  struct stat s;
  if (stat(outer.c_str(), &s) == 0) {
    expect_only(outer, "t", nullptr);
    nftw(target.c_str(), check_entry, 16, FTW_PHYS);
  }
  ke_fuzz::remove_tree(outer);
  return 0;
}
