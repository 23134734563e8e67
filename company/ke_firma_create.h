#pragma once
// Creation of a new company in the data directory: the company's key in the
// user's key ring first (so that every file of the company is enciphered
// from its first write), then the company folder with its first period, the
// company file with the defaults of a new company and the period info.
// All or nothing: a failure after the key leaves neither folder nor
// key-ring entry behind.

#include <string>

class tevqKesaIf;
struct tev_el_estack;

struct keFirmaNewArgs {
  int fkn = 0;
  int year = 0, mo = 0;       // the first period
  std::string name;           // FIRMA
  std::string str, plz, ort;  // ADR
  std::string bula;           // BULA
  std::string btnr;           // BTNR
};

// Why a company number cannot be given to a new company (Latin-1 text), or
// empty when it can: out of range, a company folder, a key-ring entry or an
// archive of that number exists.
std::string keFirmaNumberRefused(tevqKesaIf *kesa, int fkn);

// Creates the company. 0, or 1 with lines on estack.
int keFirmaCreate(tevqKesaIf *kesa, const keFirmaNewArgs &args, tev_el_estack *estack);
