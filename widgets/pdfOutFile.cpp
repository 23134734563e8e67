#include "pdfOutFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tev_estack.h"

pdfOutFile::~pdfOutFile() { discard(); }

FILE *pdfOutFile::open(const char *path) {
  discard();
  if (!path || !*path) {
    errno = EINVAL;
    return nullptr;
  }
  path_ = path;
  std::string dir = ".";
  std::string base = path_;
  size_t slash = path_.rfind('/');
  if (slash != std::string::npos) {
    dir = slash == 0 ? "/" : path_.substr(0, slash);
    base = path_.substr(slash + 1);
  }
  std::string tmpl = dir + "/." + base + ".XXXXXX";
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return nullptr;
  // The finished file gets the permissions a plain fopen would have given it.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  fp_ = fdopen(fd, "wb");
  if (!fp_) {
    int e = errno;
    close(fd);
    unlink(tmpl.c_str());
    errno = e;
    return nullptr;
  }
  tmp_ = tmpl;
  return fp_;
}

int pdfOutFile::commit(tev_el_estack *estack) {
  if (!fp_) {
    tev_err_push(estack, -1, "%s: no pdf open for writing", TEV_LOC);
    return -1;
  }
  bool ok = fflush(fp_) == 0 && fsync(fileno(fp_)) == 0;
  int e = errno;
  if (fclose(fp_) != 0 && ok) {
    ok = false;
    e = errno;
  }
  fp_ = nullptr;
  if (ok && rename(tmp_.c_str(), path_.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    tev_err_push(estack, -1, "%s: error could not write pdf '%s': %s", TEV_LOC, path_.c_str(),
                 strerror(e));
    unlink(tmp_.c_str());
    tmp_.clear();
    return -1;
  }
  tmp_.clear();
  return 0;
}

void pdfOutFile::discard() {
  if (fp_) {
    fclose(fp_);
    fp_ = nullptr;
  }
  if (!tmp_.empty()) {
    unlink(tmp_.c_str());
    tmp_.clear();
  }
}
