// Feeds arbitrary files to the import filter of the Zorvat time-recording export.
// Nothing may end the program; a recognised file gives a consistent import
// list (import_csv.h).

#include "import_csv.h"
#include "tevqKesaDataImpFilterZorv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return ke_fuzz::run_import_filter<tevqKesaDataImpFilterZorv>(data, size);
}
