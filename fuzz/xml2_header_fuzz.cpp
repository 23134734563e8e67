// Feeds arbitrary files to the header-only reader (TYPE and USERDATA of any
// document, enciphered or not), as the program does for files it is about to
// open or import. Nothing may end the program.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ke_fuzz_util.h"
#include "tev_xml2_cel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  FILE *f = size ? fmemopen(const_cast<uint8_t *>(data), size, "rb") : fopen("/dev/null", "rb");
  if (!f) abort();
  char type[64], userdata[128];
  ke_fuzz::Stack st;
  if (tev_xml2_cel_main_get_info_f(f, 0, type, sizeof type, userdata, sizeof userdata, st) == 0) {
    if (!memchr(type, 0, sizeof type) || !memchr(userdata, 0, sizeof userdata)) abort();
  }
  rewind(f);
  ke_fuzz::Stack st2;
  tev_xml2_cel_main_get_type_f(f, 0, st2);
  fclose(f);
  return 0;
}
