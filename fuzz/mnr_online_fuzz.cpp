// Feeds arbitrary answers of the online member-number service to the mapping
// that turns status and body into a verdict, and arbitrary files to the
// reader of its settings section. Nothing may end the program.
//
// Input: byte 0 chooses the settings file (odd) or an answer (even) whose
// status byte 1 chooses; the rest is the body or the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_fuzz_util.h"
#include "mx_mnrbg.h"
#include "mx_mnrbg_validate_online.h"

namespace {

const long kStatuses[] = {200, 404, 409, 0, 204, 301, 400, 403, 500, 503, -1, 4040};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  ke_fuzz::Stack st;
  if (data[0] % 2) {
    std::string in = ke_fuzz::write_input("kesa.ini", data + 1, size - 1);
    mx_mnrbg_online_settings_load(in.c_str(), st);
    mx_mnrbg_online_configure(nullptr);
    return 0;
  }
  const long status = kStatuses[data[1] % (sizeof kStatuses / sizeof kStatuses[0])];
  std::string body(reinterpret_cast<const char *>(data + 2), size - 2);
  mx_mnrbg_vd vd{};
  vd.code = -7;
  if (mx_mnrbg_validate_online_map(status, body.c_str(), &vd) == 0) {
    if (strlen(vd.text) >= sizeof vd.text) abort();
  } else if (vd.code != -7) {
    abort();  // no verdict, yet the record changed
  }
  return 0;
}
