// Feeds arbitrary files to loadGlobals as the reference files of an
// installation: a program folder and a data folder hold the small reference
// files of the source tree and a bank directory of two rows; the input takes
// the place of one of them (or of the installation settings file) for one
// load. Nothing may end the program.
//
// Input: byte 0 chooses the file replaced; the rest is its content.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common_settings.h"
#include "globals.h"
#include "ke_fuzz_util.h"

namespace fs = std::filesystem;

namespace {

const char kBanks[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<TEV_XML2_MAIN TEV_XML_RELEASE=\"3.0\">\n<BANKEN_LIST>\n"
    "<BANK><BLZ>10000000</BLZ><BIC>MARKDEF1100</BIC><BANK>Bundesbank, Berlin</BANK>"
    "<BERECHNMTD>09</BERECHNMTD></BANK>\n"
    "<BANK><BLZ>10010010</BLZ><BIC>PBNKDEFFXXX</BIC><BANK>Postbank, Berlin</BANK>"
    "<BERECHNMTD>24</BERECHNMTD></BANK>\n"
    "</BANKEN_LIST>\n</TEV_XML2_MAIN>\n";

struct Slot {
  const char *name;
  bool in_program_dir;
};
// The files loadGlobals reads, the settings file it reads first and the
// tax-office table read on first use.
const Slot kSlots[] = {
    {"banken13.xml", false}, {"skr03.xml", false}, {"skr04.xml", false},
    {"plzagsort.xml", true}, {"kk15.xml", false},  {"bg11.xml", false},
    {"bv13.xml", false},     {"def_la.xml", true}, {"kesa.ini", true},
    {"famt16.xml", true},
};

std::string program_dir() { return ke_fuzz::scratch_dir() + "/program"; }
std::string data_dir() { return ke_fuzz::scratch_dir() + "/data"; }
std::string slot_path(const Slot &s) {
  return (s.in_program_dir ? program_dir() : data_dir()) + "/etc/" + s.name;
}

void write(const std::string &path, const void *bytes, size_t size) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f || (size && fwrite(bytes, 1, size, f) != size) || fclose(f) != 0) abort();
}

// The installation the inputs go into, made once.
void make_installation() {
  static bool made = false;
  if (made) return;
  made = true;
  fs::create_directories(program_dir() + "/etc");
  fs::create_directories(data_dir() + "/etc");
  const fs::path ref = fs::path(KE_SOURCE_DIR) / "data/reference/etc";
  for (const Slot &s : kSlots) {
    if (fs::exists(ref / s.name)) fs::copy_file(ref / s.name, slot_path(s));
  }
  write(slot_path(kSlots[0]), kBanks, sizeof kBanks - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  make_installation();
  const Slot &s = kSlots[data[0] % (sizeof kSlots / sizeof kSlots[0])];
  const std::string path = slot_path(s), keep = path + ".keep";
  const bool had = fs::exists(path);
  if (had) fs::rename(path, keep);
  write(path, data + 1, size - 1);
  ke_fuzz::Stack st;
  if (Globals *g = loadGlobals(program_dir().c_str(), data_dir().c_str(), st, 0, false)) {
    globalsLoadFamt(g, program_dir().c_str(), st);
    freeGlobals(g);
  }
  commonSettingsReset();
  if (had)
    fs::rename(keep, path);
  else
    fs::remove(path);
  return 0;
}
