// Feeds arbitrary files to the import filter of the simple CSV layout of turnovers and day counts.
// Nothing may end the program; a recognised file gives a consistent import
// list (import_csv.h).

#include "import_csv.h"
#include "tevqKesaDataImpFilterUmsCSV.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return ke_fuzz::run_import_filter<tevqKesaDataImpFilterUmsCSV>(data, size);
}
