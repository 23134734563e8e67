#pragma once
// The global reference data: what every window needs beside the current
// company. The main window creates the record at start-up with loadGlobals,
// keeps it for the whole run and publishes it through the process-wide
// pointer glob; the login hangs the key ring and the user file into it.
// Created and changed on the GUI thread only.

#include "ke_xml_common.h"

struct tev_crypt_stream;
struct tev_xml2_cel_banken;
struct tev_xml2_cel_skr_konten;
struct ke_xml_keyring;
struct ke_xml_user;
struct ke_xml_angtt;
struct ke_xml_plz;
struct mx_misc_kk2_main;
struct mx_misc_bg_main;
struct mx_misc_bv_main;

// Tax office (F_LIST:F of the tax-office table).
struct ke_xml_famt_el {
  char *nr;                // NR: tax-office number (key)
  tev_xml2_cel_adr *adr;   // ADR: Adresse
  tev_xml2_cel_bank *bank; // BANK: Bankverbindung
};
extern const tev_xml2_el_desc ke_xml_famt_el_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_famt_el);

// Tax-office table "famt16.xml" (etc folder of the program directory).
struct ke_xml_famt {
  xml2_list *f_list;                 // F_LIST:F (ke_xml_famt_el)
  char *version;                     // VERSION
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_famt_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_famt);

// Bits of Globals::flags.
enum : unsigned {
  KE_GLOBALS_FL_PLAIN = 0x2,   // company files written plain, read without MAC flag
  KE_GLOBALS_FL_NO_MAC = 0x8,  // company files read without the MAC flag
};

struct Globals {
  tev_crypt_stream *cs;              // RC4 with key-generation pool (second chance of reads)
  tev_crypt_stream *cs_wr;           // AES-128-CBC, enciphering (every keyed write)
  tev_crypt_stream *cs_rd;           // AES-128-CBC, deciphering (every keyed read)
  ke_xml_keyring *keyring;           // key ring of the logged-in user, null before login
  ke_xml_user *user;                 // user file of the logged-in user, null before login
  tev_xml2_cel_banken *banken;       // bank directory "banken13.xml"
  tev_xml2_cel_skr_konten *skr03;    // chart of accounts SKR03
  tev_xml2_cel_skr_konten *skr04;    // chart of accounts SKR04
  ke_xml_angtt *angtt;               // activity keys, loaded on first use
  ke_xml_famt *famt;                 // tax offices, loaded on first use
  mx_misc_kk2_main *kk2_main;        // health insurers "kk15.xml"
  mx_misc_bg_main *bg_main;          // accident insurers "bg11.xml"
  mx_misc_bv_main *bv_main;          // pension institutions "bv13.xml"
  ke_xml_plz *plz;                   // postal codes "plzagsort.xml"
  unsigned flags;                    // KE_GLOBALS_FL_*
  xml2_list *def_la;                 // default wage types (ke_xml_def_la per year)
};

// The process-wide pointer to the global reference data (null until the main
// window has loaded them). Its link name differs from the C library's glob().
extern Globals *glob __asm__("ke_globals_glob");

// Reference files and their folders.
#define KE_GLOBALS_BANKEN "banken13.xml"  // data directory etc
#define KE_GLOBALS_SKR03 "skr03.xml"      // data directory etc
#define KE_GLOBALS_SKR04 "skr04.xml"      // data directory etc
#define KE_GLOBALS_PLZ "plzagsort.xml"    // program directory etc
#define KE_GLOBALS_KK "kk15.xml"          // data directory etc
#define KE_GLOBALS_BG "bg11.xml"          // data directory etc
#define KE_GLOBALS_BV "bv13.xml"          // data directory etc
#define KE_GLOBALS_FAMT "famt16.xml"      // program directory etc

Globals *newGlobals();
// Creates and fills the record (streams, bank directory, charts of accounts,
// postal codes, insurer tables, default wage types); the two reserved
// arguments have no effect. Null with lines pushed on the first failure.
Globals *loadGlobals(const char *program_dir, const char *data_dir, tev_el_estack *estack,
                     int reserved, bool reserved2);
// Frees the record with everything it holds; null accepted. Returns 0.
int freeGlobals(Globals *g);
// Reads the tax-office table "<program_dir>/etc/famt16.xml" into g->famt on
// first use. 0 or 1.
int globalsLoadFamt(Globals *g, const char *program_dir, tev_el_estack *estack);

struct tev_profile;
// Profiler that receives the timing marks of loadGlobals (null: none).
void globalsSetProfile(tev_profile *profile);

// Navigation codes of the employee pages (commonCodeLookup over their table).
int globalsNavCode(int code);
