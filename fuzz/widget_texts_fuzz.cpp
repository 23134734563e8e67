// Feeds arbitrary files to the readers of the widget library's texts: the
// help documents of the what's-this help (with their references between
// items) and the geometry-hint store of the windows. Nothing may end the
// program; a hint store that was read and written again must read back.
//
// Input: byte 0 chooses the help document (even) or the hint store (odd);
// the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QSize>

#include "ke_fuzz_util.h"
#include "tevQHelp.h"
#include "tevq_help_doc.h"
#include "tevqGeometryHints.h"

namespace {

// The hint store lives below $XDG_CONFIG_HOME: point it into the scratch folder.
const std::string &hints_file() {
  static const std::string path = [] {
    setenv("XDG_CONFIG_HOME", ke_fuzz::scratch_dir().c_str(), 1);
    tevqGeometryHints probe("fuzz", QSize(1024, 768));  // makes the folders
    return std::string(probe.path());
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 18)) return 0;
  if (data[0] % 2 == 0) {
    std::string in = ke_fuzz::write_input("help.xml", data + 1, size - 1);
    tevQHelp help(nullptr);
    if (help.load(in.c_str()) == 0) {
      for (const xml2_list *n = help.items(); n; n = n->next) {
        auto *it = static_cast<const tevq_help_item *>(n->v);
        if (it && it->id) help.lookup(it->id);
        if (it && it->href) help.lookup(it->href);
      }
      help.lookup("");
    }
  } else {
    const std::string &path = hints_file();
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size > 1 && fwrite(data + 1, 1, size - 1, f) != size - 1) abort();
    fclose(f);
    tevqGeometryHints store("fuzz", QSize(1024, 768));
    if (store.isValid()) {
      store.entry("dlg")->setRect(QRect(1, 2, 3, 4));
      if (store.write() == 0 && !tevqGeometryHints("fuzz", QSize(1024, 768)).isValid()) {
        fprintf(stderr, "written hint store does not read back\n");
        abort();
      }
    }
  }
  tev_err_clear(wd_err_anchor());
  return 0;
}
