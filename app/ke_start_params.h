#pragma once
// The command line of the main program: its start-up parameters, the option
// parser and the usage text. The parser only collects; the main window reads
// the parameters once when it is built.
//
//   kesa_online25 [-o dir] [-O dir] [-m mode;fkn;mm/yyyy[;file]] [-c config]
//                 [-C] [-p] [-r file] [-d] [-X file] [-x n] [-D] [-M text] [-t]
//                 [files to import...]
//
// The application object has taken -u, -A, -H, "-D text" and "-x n" out
// before (an -x joined to its number, and a -D given last, reach this parser).

#include <cstdio>
#include <string>
#include <vector>

struct tev_el_estack;
class tevQApplication;

// Run modes of -m.
enum run_mode {
  RUN_MODE_NONE = 0,  // interactive work
  RUN_MODE_E = 1,     // "erfass": entry of a period for the sibling payroll program
  RUN_MODE_P = 2,     // "pruefen": check of a period
  RUN_MODE_A = 3,     // "abstimm": reconciliation of a period
  RUN_MODE_R = 4,     // run: like E, then the run's transfer package is written
};

// Bits of start_flags.
enum : int {
  KE_START_FL_CLEANUP = 0x4,   // -C: remove files of older installations
  KE_START_FL_RUN_MODE = 0x8,  // added by the main window in a run mode
  KE_START_FL_MX_TS = 0x10,    // -t: started from the sibling payroll program
};

struct ke_start_params {
  std::string prog_name;     // argv[0]
  std::string ke_home;       // -o, else registry KE_HOME
  std::string ke_dat_home;   // -O, else registry KE_DAT_HOME, else ke_home + "/data"
  // Neither -O nor the registry named the data directory: ke_dat_home is
  // the default of the program directory (a fresh installation has none).
  bool dat_home_default = false;
  std::string import_list;   // remaining arguments joined with ";" (tev_split_quote)
  std::vector<std::string> import_files;  // the same, one entry each
  std::string config_fname;  // -c
  std::string ret_fname;     // -r (run modes only)
  int run_mode = RUN_MODE_NONE;
  int run_fkn = 0;
  int run_month = 0;
  int run_year = 0;
  std::string run_fname;     // fourth field of -m
  std::string profile_fname; // -X
  std::string start_message; // -M
  bool open_docs = false;    // -D
  int start_flags = 0;       // KE_START_FL_*
  int debug = 0;             // -d, or -x with a non-zero level
  int debug_level = 0;       // -x
};

// Parses the options (string "tM:DX:CPpdo:O:m:c:r:x:") and the positional
// arguments into p, settles the program and data directories (registry for
// what is not given) and loads the application icon "<ke_home>/KesaOnline.png"
// into app (without app its presence is checked). Every complaint is pushed
// on estack and parsing goes on. Returns the number of entries on estack.
int process_arguments(int argc, char **argv, ke_start_params *p, tev_el_estack *estack,
                      tevQApplication *app);
// Parses a -m argument "mode;fkn;mm/yyyy[;file]" into p. 0, or 1 with a line
// pushed.
int set_run_mode(const char *spec, ke_start_params *p, tev_el_estack *estack);
// The usage text, after a failed process_arguments.
void print_usage(FILE *out, const char *prog_name);
