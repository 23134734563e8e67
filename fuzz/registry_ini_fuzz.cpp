// Feeds arbitrary files to the reader of the registry stand-in and of the
// installation settings file. Nothing may end the program; what was read is
// saved and must read back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ke_fuzz_util.h"
#include "win32_registry_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 18)) return 0;
  std::string in = ke_fuzz::write_input("registry.ini", data, size);
  Win32RegistryIni reg;
  ke_fuzz::Stack st;
  if (reg.load(in, st) != 0) return 0;
  reg.hasKey("HKEY_LOCAL_MACHINE\\SOFTWARE");
  reg.value("HKEY_LOCAL_MACHINE\\SOFTWARE", "@");
  std::string again = ke_fuzz::scratch_dir() + "/again.ini";
  ke_fuzz::Stack st2;
  if (reg.save(again, st2) == 0) {
    Win32RegistryIni back;
    ke_fuzz::Stack st3;
    if (back.load(again, st3) != 0) {
      fprintf(stderr, "saved registry does not read back\n");
      abort();
    }
  }
  remove(again.c_str());
  return 0;
}
