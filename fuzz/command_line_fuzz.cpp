// Feeds arbitrary command lines to the start-up parser (process_arguments,
// with set_run_mode for -m) and arbitrary names to the file-name readers of
// the data directory (tevqKesaSpool::fileType, parseFileName). Nothing may end
// the program; a name that parses as a file of the data directory must give a
// name again through fileName.
//
// Input: the arguments separated by NUL bytes (argv[0] is the program's
// name); each argument is also read as a -m value and as a file name.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QString>

#include "ke_fuzz_util.h"
#include "ke_start_params.h"
#include "tevqKesaSpool.h"

namespace {

// A registry naming the scratch folder as the program directory, so that
// the parser goes on to the icon and the data directory.
void command_line_registry() {
  static bool done = [] {
    const std::string reg = ke_fuzz::scratch_dir() + "/registry.ini";
    const std::string text = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\t.e.v. Kontorix GmbH\\KesaOnline]\n"
                             "KE_HOME=" + ke_fuzz::scratch_dir() + "\n";
    ke_fuzz::write_input("registry.ini", reinterpret_cast<const uint8_t *>(text.data()),
                         text.size());
    setenv("KE_REGISTRY_FILE", reg.c_str(), 1);
    return true;
  }();
  (void)done;
}

void read_file_name(const std::string &name) {
  (void)tevqKesaSpool::fileType(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  int pnr = -1, mo = -1, year = -1, kind = -1;
  tevqKesaSpool::parseFileName(name.c_str(), &pnr, &mo, &year, &kind);
  if (pnr < 0 || mo < 0 || year < 0) abort();  // outputs not set
  const bool employee = kind == SPOOL_FT_PERSONAL && pnr >= 1;
  const bool recalc = kind >= SPOOL_FT_PERSONAL_NEU && kind <= SPOOL_FT_PERSONAL_LSUM && pnr >= 1 &&
                      mo >= 1;
  const bool fixed = kind == SPOOL_FT_FIRMA || kind == SPOOL_FT_INFO || kind == SPOOL_FT_NOTES;
  if (employee || recalc || fixed) {
    const char *again = tevqKesaSpool::fileName(kind, pnr, mo, year, nullptr);
    if (tevqKesaSpool::fileType(QString::fromLatin1(again)) != kind) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  command_line_registry();
  std::vector<std::string> args{"kesa_online25"};
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(data[i]);
    }
  }
  if (size) args.push_back(cur);
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  {
    ke_fuzz::Stack st;
    ke_start_params p;
    process_arguments(static_cast<int>(args.size()), argv.data(), &p, st, nullptr);
    // A start the parser did not complain about can use the run mode's
    // company and period as folder names.
    if (st.s->count == 0 && p.run_mode != RUN_MODE_NONE &&
        (p.run_fkn < 1 || p.run_fkn > 999999 || p.run_month < 1 || p.run_month > 30 ||
         p.run_year < 1900 || p.run_year > 9999))
      abort();  // a run mode with a company or period no folder can hold
  }
  FILE *out = fopen("/dev/null", "w");
  if (out) {
    print_usage(out, args[0].c_str());
    fclose(out);
  }
  for (size_t i = 1; i < args.size(); ++i) {
    ke_fuzz::Stack st;
    ke_start_params p;
    set_run_mode(args[i].c_str(), &p, st);
    read_file_name(args[i]);
  }
  return 0;
}
