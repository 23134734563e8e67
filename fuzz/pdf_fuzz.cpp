// One input as a PDF file given to the merger.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "tev_estack.h"
#include "tevqPdfDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string dir = [] {
    char tmpl[] = "/tmp/ke-fuzz-pdf-XXXXXX";
    return std::string(mkdtemp(tmpl));
  }();
  std::string in = dir + "/in.pdf", out = dir + "/out.pdf";
  FILE *fp = fopen(in.c_str(), "wb");
  if (!fp) return 0;
  fwrite(data, 1, size, fp);
  fclose(fp);
  tev_el_estack *st = tev_err_new();
  {
    tevqPdfDoc doc(out.c_str(), st);
    if (doc.addPDF(in.c_str(), 0) == 0) doc.exec();
  }
  tev_err_free(st);
  unlink(out.c_str());
  return 0;
}
