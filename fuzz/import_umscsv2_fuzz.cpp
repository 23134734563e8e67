// Feeds arbitrary files to the import filter of CSV layout 2.0 with header and absence records.
// Nothing may end the program; a recognised file gives a consistent import
// list (import_csv.h).

#include "import_csv.h"
#include "tevqKesaDataImpFilterUmsCSV2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return ke_fuzz::run_import_filter<tevqKesaDataImpFilterUmsCSV2>(data, size);
}
