// Feeds arbitrary files to the import filter of LODAS movement data (both company profiles).
// Nothing may end the program; a recognised file gives a consistent import
// list (import_csv.h).

#include "import_csv.h"
#include "tevqKesaDataImpFilterLodas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ke_fuzz::run_import_filter<tevqKesaDataImpFilterLodas>(data, size, 202358);
  return ke_fuzz::run_import_filter<tevqKesaDataImpFilterLodas>(data, size, 312671);
}
