/*
 * Turns the argument list into a ke_start_params and fills in the directories that the arguments
 * leave open. process_arguments() walks the words and passes each option to handle_option(), which
 * stores it or, for -m, calls set_run_mode(). Problems do not stop the walk; they collect on the
 * error stack, whose count is the result. The directories are settled after the walk, the program
 * directory before the data directory, since the default of the second is built from the first.
 */
#include "ke_start_params.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_split.h"
#include "win32_registry.h"

namespace {

// Options that take a value.
constexpr const char *kOptions = "tM:DX:CPpdo:O:m:c:r:x:";

bool takes_value(char c) {
  const char *o = strchr(kOptions, c);
  return o && o[1] == ':';
}

// One option with its value (null for a flag).
void handle_option(char c, const char *value, ke_start_params *p, tev_el_estack *estack) {
  // The string members are assigned straight from value, which must not be null for an option that
  // takes one; process_arguments() sees to that.
  switch (c) {
    case 'o': p->ke_home = value; break;
    case 'O': p->ke_dat_home = value; break;
    // The result of set_run_mode() can be dropped here, since its failures are on estack and so in
    // the count returned at the end.
    case 'm': set_run_mode(value, p, estack); break;
    case 'c': p->config_fname = value; break;
    case 'C': p->start_flags |= KE_START_FL_CLEANUP; break;
    case 'p': break;  // obsolete
    case 'P': tev_err_push(estack, -1, "%s: -P not supported on this OS", TEV_LOC); break;
    case 'r': p->ret_fname = value; break;
    case 'd': p->debug = 1; break;
    case 'X': p->profile_fname = value; break;
    case 'x':
      // Text that is no number counts as 0, and level 0 leaves a debug set by an earlier -d alone.
      p->debug_level = atoi(value);
      if (p->debug_level != 0) p->debug = 1;
      break;
    case 'D': p->open_docs = true; break;
    case 'M': p->start_message = value; break;
    case 't': p->start_flags |= KE_START_FL_MX_TS; break;
    default: tev_err_push(estack, -1, "flag error"); break;
  }
}

// The number in text when it is min_digits to max_digits decimal digits
// and lies in [lo, hi]; else -1.
int number_in(const char *text, size_t min_digits, size_t max_digits, int lo, int hi) {
  size_t len = strlen(text);
  // The digit limit also keeps the sum below within an int. The callers pass a lo of at least 1,
  // so -1 cannot be mistaken for a number.
  if (len < min_digits || len > max_digits) return -1;
  int v = 0;
  for (size_t i = 0; i < len; ++i) {
    // Signs and blanks are refused too, while leading zeros pass: "01" gives 1.
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v >= lo && v <= hi ? v : -1;
}

}  // namespace

// Splits for example "e;100;01/2025" into three fields and gives RUN_MODE_E, company 100, month 1
// and year 2025; a fourth field becomes run_fname.
int set_run_mode(const char *spec, ke_start_params *p, tev_el_estack *estack) {
  char buffer[1024];
  char *fields[5] = {};
  if (!spec || strlen(spec) >= sizeof buffer) {
    tev_err_push(estack, -1, "%s: mode argument wrong formated (%d parts)", TEV_LOC, 0);
    return 1;
  }
  int n = tev_split(spec, buffer, ";", fields, 4, 3, estack);
  if (n < 0) {
    tev_err_push(estack, -1, "%s: tev_split() fails", TEV_LOC);
    return 1;
  }
  if (n != 3 && n != 4) {
    tev_err_push(estack, -1, "%s: mode argument wrong formated (%d parts)", TEV_LOC, n);
    return 1;
  }
  // Only the first letter counts, in either case, so "erfass" and "E" are the same mode.
  switch (toupper(static_cast<unsigned char>(fields[0][0]))) {
    case 'A': p->run_mode = RUN_MODE_A; break;
    case 'E': p->run_mode = RUN_MODE_E; break;
    case 'P': p->run_mode = RUN_MODE_P; break;
    case 'R': p->run_mode = RUN_MODE_R; break;
    default:
      tev_err_push(estack, -1, "%s: unknown run_mode '%s'", TEV_LOC, fields[0]);
      return 1;
  }
  const char *slash = strchr(fields[2], '/');
  if (!slash) {
    tev_err_push(estack, -1, "%s: mode argument wrong formated (missing '/' in zraum)", TEV_LOC);
    return 1;
  }
  // Company, month and year name folders: anything else than a real company
  // number and period is refused before a folder is made for it.
  const std::string month(fields[2], static_cast<size_t>(slash - fields[2]));
  const int fkn = number_in(fields[1], 1, 6, 1, 999999);
  const int mo = number_in(month.c_str(), 1, 2, 1, 30);
  // The rest after the first slash must be exactly four digits, so "01/2025/1" is refused.
  const int year = number_in(slash + 1, 4, 4, 1900, 9999);
  if (fkn < 0)
    tev_err_push(estack, -1, "%s: mode argument: company number '%s' (1 to 999999 expected)",
                 TEV_LOC, fields[1]);
  if (mo < 0)
    tev_err_push(estack, -1, "%s: mode argument: month '%s' (1 to 30 expected)", TEV_LOC,
                 month.c_str());
  if (year < 0)
    tev_err_push(estack, -1, "%s: mode argument: year '%s' (four digits, 1900 to 9999 expected)",
                 TEV_LOC, slash + 1);
  if (fkn < 0 || mo < 0 || year < 0) return 1;
  // Stored only after all three have passed, so a refused period leaves these fields as they were.
  p->run_fkn = fkn;
  p->run_month = mo;
  p->run_year = year;
  if (n == 4) p->run_fname = fields[3];
  return 0;
}

int process_arguments(int argc, char **argv, ke_start_params *p, tev_el_estack *estack,
                      tevQApplication *app) {
  if (argc > 0 && argv[0]) p->prog_name = argv[0];
  // The getopt loop, with the positional arguments collected in their order
  // wherever they stand; "--" ends the options.
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    if (!a) break;
    // A lone "-" is taken as a file name, not as an option.
    if (options_done || a[0] != '-' || a[1] == '\0') {
      // Joined with ";", each name quoted where it holds one (or a quote):
      // the import splits the list back into the whole names.
      if (!p->import_list.empty()) p->import_list += ";";
      p->import_list += tev_split_quote(a, ";");
      p->import_files.emplace_back(a);
      continue;
    }
    if (strcmp(a, "--") == 0) {
      options_done = true;
      continue;
    }
    // Flags can share a word, and the first option with a value ends it: "-dx3" sets debug and
    // then reads level 3.
    for (const char *c = a + 1; *c; ++c) {
      // The colon is refused by name because strchr() would find it in the option string.
      if (!strchr(kOptions, *c) || *c == ':') {
        handle_option('?', nullptr, p, estack);
        continue;
      }
      if (!takes_value(*c)) {
        handle_option(*c, nullptr, p, estack);
        continue;
      }
      // The value is the rest of the word or else the whole next word, even one that begins with
      // '-'. Advancing i keeps that word from being read again as an option or file.
      const char *value = c[1] ? c + 1 : (i + 1 < argc ? argv[++i] : nullptr);
      if (!value) {
        tev_err_push(estack, -1, "flag error");
        break;
      }
      handle_option(*c, value, p, estack);
      break;
    }
  }

  if (p->ke_home.empty()) {
    if (const char *h = win32RegGetKeHome(estack)) p->ke_home = h;
  }
  if (!p->ke_home.empty()) {
    std::string icon = p->ke_home + "/KesaOnline.png";
    bool loaded = app ? app->setLogo(icon.c_str()) : access(icon.c_str(), R_OK) == 0;
    if (!loaded)
      tev_err_push(estack, -1, "failed to load the KesaOnline application icon from path: %s",
                   icon.c_str());
  } else {
    tev_err_push(estack, -1, "KE_HOME not set");
  }
  if (p->ke_dat_home.empty()) {
    if (const char *d = win32RegGetKeDatHome(estack)) p->ke_dat_home = d;
  }
  if (p->ke_dat_home.empty() && !p->ke_home.empty()) {
    p->ke_dat_home = p->ke_home + "/data";
    p->dat_home_default = true;
  }
  if (p->ke_dat_home.empty()) tev_err_push(estack, -1, "KE_DAT_HOME not set");
  // Checked after the walk because -r may stand before -m.
  if (!p->ret_fname.empty() && p->run_mode == RUN_MODE_NONE)
    tev_err_push(estack, -1, "\"-r retfile\" is only valid in EPA mode");
  // Entries that were on estack before the call count too.
  return estack->count;
}

void print_usage(FILE *out, const char *prog_name) {
  fprintf(out, "Usage: %s [options] [import-filename]\n", prog_name ? prog_name : "");
  fprintf(out, "Options:\n\t-o programmm-directory ($KE_HOME)\n");
  fprintf(out, "\t-O data-directory ($KE_DAT_HOME or  $KE_HOME/dat)\n");
  fprintf(out, "\t-m run-mode;fkn;mm/yyyy[;fname]\n");
  fprintf(out, "\t-c config-fname\n");
  fprintf(out, "\t-C (cleanup - remove files from older KE Installations)\n");
  fprintf(out, "\t-p (obsolete)\n");
  fprintf(out, "\t-P (plain mode - disable encrypt on XML write)\n");
  fprintf(out, "\t-r retfile (epa-mode only)\n");
  fprintf(out, "\t-d (debug mode)\n");
  fprintf(out, "\t-X filename (tev_profile_* output)\n");
  fprintf(out, "\t-x debug_level\n");
  fprintf(out, "\t-D (open lv:doc)\n");
  fprintf(out, "\t-M nachricht (Nachricht beim Start anzeigen)\n");
  fprintf(out, "\t-t (Start aus MX_TS (MX-1604))\n");
  fprintf(out, "run-mode:\n\te (erfass)\n\tp (pruefen)\n\ta (abstimm)\n");
}
