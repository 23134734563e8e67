/*
 * Wraps the atomic file with an open flag and the path, so that commit without a successful open
 * fails with a message and discard can be called at any time.
 */
#include "pdfOutFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "tev_estack.h"

FILE *pdfOutFile::open(const char *path) {
  discard();
  // A new file gets the permissions a plain fopen would have given it.
  mode_t mask = umask(0);
  // umask can be read only by setting it, so the old value is put back at once. With 022 the file
  // gets 0644.
  umask(mask);
  FILE *fp = file_.open(path, 0666 & ~mask, nullptr);
  if (!fp) return nullptr;
  path_ = path;
  open_ = true;
  return fp;
}

int pdfOutFile::commit(tev_el_estack *estack) {
  if (!open_) {
    tev_err_push(estack, -1, "%s: no pdf open for writing", TEV_LOC);
    return -1;
  }
  open_ = false;
  if (file_.commit(estack) != 0) {
    tev_err_push(estack, -1, "%s: error could not write pdf '%s': %s", TEV_LOC, path_.c_str(),
                 strerror(errno));
    return -1;
  }
  return 0;
}

void pdfOutFile::discard() {
  file_.discard();
  open_ = false;
}
