#pragma once
// The output file of the PDF writers: written to a fresh temporary file beside
// the target and renamed over it only when complete, so a failed write leaves
// neither a partial file nor a temporary behind (tev_file_atomic).

#include <cstdio>
#include <string>

#include "tev_file_atomic.h"

struct tev_el_estack;

class pdfOutFile {
 public:
  pdfOutFile() = default;
  ~pdfOutFile() = default;
  pdfOutFile(const pdfOutFile &) = delete;
  pdfOutFile &operator=(const pdfOutFile &) = delete;

  // Creates the temporary file for path; null with errno set on failure.
  FILE *open(const char *path);
  // Flushes, syncs and renames the temporary file to the target; 0 or -1.
  int commit(tev_el_estack *estack);
  // Closes and removes the temporary file (nothing when none is open).
  void discard();

 private:
  tev_file_atomic file_;
  std::string path_;
  bool open_ = false;
};
