// Feeds arbitrary documents to the list-package reader (cipher "none") and
// unpacks what it accepts into a fresh folder below a fresh parent; the first
// byte chooses between the pack and a bare USERDATA text. Nothing may end the
// program, and nothing may be written outside the folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ke_fuzz_util.h"
#include "ke_xml_listpack.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_parse.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const char *text = reinterpret_cast<const char *>(data + 1);
  const int len = static_cast<int>(size - 1);
  tev_el_estack *st = tev_err_new();
  if (data[0] % 2 == 0) {
    std::string ud(text, static_cast<size_t>(len));
    char *type = nullptr, *t1 = nullptr, *t2 = nullptr;
    int fkn, year, mo, n;
    if (ud.find('\0') == std::string::npos &&
        ke_xml_listpack_decode_userdata3(ud.c_str(), &type, &fkn, &year, &mo, &n, &t1, &t2, st) ==
            0) {
      ke_xml_listpack_encode_userdata3(type, fkn, year, mo, n, t1, t2);
      if (type) ke_datafile_type_kind(type);
    }
    tev_free(type);
    tev_free(t1);
    tev_free(t2);
    tev_err_free(st);
    return 0;
  }
  tev_crypt_stream *cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_NONE, 0, st);
  tev_crypt_stream_init(cs, "key", 3);
  auto *pack = static_cast<ke_xml_listpack *>(ke_xml_listpack_new(nullptr, nullptr));
  if (tev_xml2_parse_buf_crypt(text, len, pack, ke_xml_listpack_desc, 0, cs, 0, st) == 0) {
    const std::string parent = ke_fuzz::scratch_dir() + "/unpack";
    const std::string dir = parent + "/out";
    fs::create_directories(dir);
    ke_xml_listpack_unpack_mp(pack, dir.c_str(), "key", false, TEV_CRYPT_STREAM_NONE, 0, st);
    for (const auto &e : fs::directory_iterator(parent))
      if (e.path().filename() != "out") abort();  // written outside the folder
    fs::remove_all(parent);
  }
  ke_xml_listpack_free(pack);
  tev_crypt_stream_free(cs);
  tev_err_free(st);
  return 0;
}
