#pragma once
// What the data-directory benchmarks share: a data-layer owner for one
// company and period, its globals, and the small helpers around fixture
// records.

#include <openssl/rand.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "common_xml.h"
#include "globals.h"
#include "ke_xml_firma.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "personal_files.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"

class keBenchOwner : public tevqKesaSpoolOwner {
 public:
  keBenchOwner(std::string home, int fkn, int year, int mo)
      : home_(std::move(home)), spool_dir_(home_ + "/spool25"), fkn_(fkn), year_(year), mo_(mo) {}
  const char *datHome() const override { return home_.c_str(); }
  const char *spoolDir() const override { return spool_dir_.c_str(); }
  long processId() const override { return static_cast<long>(getpid()); }
  int currentFkn() const override { return fkn_; }
  int currentYear() const override { return year_; }
  int currentMo() const override { return mo_; }
  tevqKesaSpool *spool() const override { return spool_; }
  tevqKesaSpool *spool_ = nullptr;

 private:
  std::string home_, spool_dir_;
  int fkn_, year_, mo_;
};

// Replaces a record's text field.
inline void keBenchSet(char **field, const char *value) {
  tev_free(*field);
  *field = tev_strdup(value);
}

// A failing setup ends the benchmark with the error stack.
[[noreturn]] inline void keBenchFail(tev_el_estack *st) {
  tev_err_print(st, stderr);
  abort();
}

// Parses every file of the list, the company file as such and the others as
// employee files; a file that does not read ends the benchmark.
inline void keBenchReadFiles(const std::vector<std::string> &files, int fkn, tev_el_estack *st) {
  for (const std::string &path : files) {
    bool firma = tevqKesaSpool::fileType(QString::fromStdString(path)) == SPOOL_FT_FIRMA;
    void *doc = firma ? ke_xml_firma_new(nullptr, st) : ke_xml_personal_new(nullptr, st);
    if (commonParseXML(path.c_str(), doc, firma ? ke_xml_firma_desc : ke_xml_personal_desc, fkn,
                       st) != 0)
      keBenchFail(st);
    firma ? ke_xml_firma_free(doc) : ke_xml_personal_free(doc);
  }
}

// A random key as the key ring keeps it (32 hex digits).
inline std::string keBenchRandomKey() {
  unsigned char b[16];
  RAND_bytes(b, sizeof b);
  return tev_crypt_stream_md5_hex(b);
}

// New globals, set as glob: the program's cipher streams and a key ring that
// holds a random key for the company fkn ("Bench GmbH").
inline Globals *keBenchGlobals(int fkn, tev_el_estack *st) {
  Globals *g = newGlobals();
  g->cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN, st);
  g->cs_wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES,
                                  TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st);
  g->cs_rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
  g->keyring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  keyringAddFirma(g->keyring, fkn, keBenchRandomKey().c_str(), "Bench GmbH");
  glob = g;
  return g;
}

// Employee pnr, Erika Mustermann in health insurance 1, with the wage types
// 100, 200 and 300 at 1,000.00 each.
inline l_xml2_el_personal *keBenchEmployee(int pnr) {
  l_xml2_el_personal *p = personalNewDefault(false, 2025, true);
  char num[16];
  snprintf(num, sizeof num, "%d", pnr);
  keBenchSet(&p->pnr, num);
  keBenchSet(&p->name, "Mustermann");
  keBenchSet(&p->vname, "Erika");
  keBenchSet(&p->kk, "1");
  int seqnr = 0;
  for (const char *la : {"100", "200", "300"}) {
    auto *fx = static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
    snprintf(num, sizeof num, "%d", ++seqnr);
    keBenchSet(&fx->seqnr, num);
    keBenchSet(&fx->la, la);
    keBenchSet(&fx->betrag, "1000.00");
    tev_xml2_el_list_append(&p->la2_list, fx);
  }
  return p;
}
