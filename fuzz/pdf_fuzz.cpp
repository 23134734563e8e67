// One input as a PDF file given to the merger, in the private scratch folder
// below $TMPDIR (removed at exit).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ke_fuzz_util.h"
#include "tevqPdfDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string in = ke_fuzz::write_input("in.pdf", data, size);
  std::string out = ke_fuzz::scratch_dir() + "/out.pdf";
  ke_fuzz::Stack st;
  {
    tevqPdfDoc doc(out.c_str(), st);
    if (doc.addPDF(in.c_str(), 0) == 0) doc.exec();
  }
  remove(out.c_str());
  return 0;
}
