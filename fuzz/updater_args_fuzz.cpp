// Feeds arbitrary command lines to the updater's parser (process_arguments,
// which takes the quotes of the older command line off with keupd_unquote)
// and every argument to keupd_unquote alone. Nothing may end the program; a
// line the parser takes without complaint gives settings the jobs can use.
//
// Input: the arguments separated by NUL bytes (argv[0] is the program's name).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ke_update.h"
#include "tev_estack.h"
#include "tevq_err.h"
#include "tevQApplication.h"

namespace {

void updater_args_unquote(const std::string &arg) {
  const std::string out = keupd_unquote(arg.c_str());
  // Either the argument as it is or without its enclosing single quotes.
  if (out != arg && !(arg.size() >= 2 && arg.front() == '\'' && arg.back() == '\'' &&
                      out == arg.substr(1, arg.size() - 2)))
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  static bool once = [] {
    unsetenv("KE_PROXY_PASSWORD");
    return true;
  }();
  (void)once;
  std::vector<std::string> args{"ke_update25"};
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
  if (args.size() > 64) return 0;
  for (size_t i = 1; i < args.size(); ++i) updater_args_unquote(args[i]);

  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ke_update_settings &s = ke_update_run_settings();
  s = ke_update_settings();
  tev_err_clear(wd_err_anchor());
  const int errors = process_arguments(static_cast<int>(args.size()), argv.data());
  if (errors != tevq_errCount()) abort();
  if (errors == 0 && !s.usage_requested) {
    if (s.with_data_copy != 0 && s.with_data_copy != 1) abort();
    if (s.cleanup_requested && !s.move_requested && !s.has_ke_dat_home) abort();
    if (s.move_requested && !s.has_ke_dat_home) abort();
    if (s.found_head || s.found_tail) abort();
  }
  tev_err_clear(wd_err_anchor());
  return 0;
}
