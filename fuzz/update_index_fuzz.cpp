// Feeds arbitrary files to the reader of the downloaded update index and
// arbitrary texts to the name check and the local path of an entry. Nothing
// may end the program; an accepted name must yield a path below its folder,
// and a read index written again must read back.
//
// Input: byte 0 chooses the index file (even) or a bare name (odd); the rest
// is the file or the name.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ke_fuzz_util.h"
#include "ke_xml_ke_update.h"
#include "tev_xml2_wr.h"

namespace {

const char kProgramDir[] = "/opt/kesa";
const char kDataDir[] = "/srv/kesa-data";

// The local path of an accepted entry stays below one of the two folders.
void check_local(const ke_xml_ke_update_file *f, tev_el_estack *st) {
  const char *local = ke_xml_ke_update_file_local_fname(f, kProgramDir, kDataDir, st);
  if (!ke_xml_ke_update_fname_valid(f->fname)) return;
  if (!local) {
    fprintf(stderr, "accepted name without local path: %s\n", f->fname);
    abort();
  }
  std::string p = local;
  bool below = p.compare(0, sizeof kProgramDir, std::string(kProgramDir) + "/") == 0 ||
               p.compare(0, sizeof kDataDir, std::string(kDataDir) + "/") == 0;
  if (!below || p.find("/../") != std::string::npos || p.size() < 3 ||
      p.compare(p.size() - 3, 3, "/..") == 0) {
    fprintf(stderr, "local path leaves its folder: %s\n", local);
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  ke_fuzz::Stack st;
  if (data[0] % 2) {
    std::string name(reinterpret_cast<const char *>(data + 1), size - 1);
    ke_xml_ke_update_file f{};
    f.fname = name.data();
    check_local(&f, st);
    return 0;
  }
  std::string in = ke_fuzz::write_input("index.xml", data + 1, size - 1);
  ke_xml_ke_update *idx = ke_xml_ke_update_load(in.c_str(), st);
  if (!idx) return 0;
  for (const xml2_list *l = idx->file_list; l; l = l->next)
    check_local(static_cast<const ke_xml_ke_update_file *>(l->v), st);
  std::string again = ke_fuzz::scratch_dir() + "/again.xml";
  ke_fuzz::Stack wst;
  if (tev_xml2_wr(again.c_str(), idx, ke_xml_ke_update_desc, 0, wst) == 0) {
    ke_fuzz::Stack rst;
    ke_xml_ke_update *back = ke_xml_ke_update_load(again.c_str(), rst);
    if (!back) {
      char *why = tev_err_join(rst, "\n");
      fprintf(stderr, "written index does not read back:\n%s\n", why ? why : "");
      abort();
    }
    ke_xml_ke_update_free(back);
  }
  remove(again.c_str());
  ke_xml_ke_update_free(idx);
  return 0;
}
