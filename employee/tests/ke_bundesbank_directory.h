#pragma once
// The Bundesbank's bank-code file the system's bank-check package installs,
// as the program's bank directory for the life of the object (the rows in
// the file's order, as the generated directory holds them).

#include "dc2_iban.h"
#include "dc2_iban_banks.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"

class KeBundesbankDirectory {
 public:
  KeBundesbankDirectory() {
    const char *path = dc2_banks_bundesbank_path();
    if (!path || !*path) return;
    tev_el_estack *st = tev_err_new();
    const int rc = dc2_banks_load_bundesbank(path, &rows_, st);
    tev_err_free(st);
    if (rc != 0) return;
    list_ = dc2_banks_directory(rows_);
    dc2_banken_list_set(list_);
  }
  ~KeBundesbankDirectory() {
    if (list_) dc2_banken_list_set(nullptr);
    tev_xml2_el_list_free(list_, tev_xml2_cel_bank_free);
    dc2_banks_free(rows_);
  }
  KeBundesbankDirectory(const KeBundesbankDirectory &) = delete;
  KeBundesbankDirectory &operator=(const KeBundesbankDirectory &) = delete;

  // False where no file is installed (or it cannot be read).
  bool loaded() const { return list_ != nullptr; }
  // The directory's rows (tev_xml2_cel_bank), for a page that asks the
  // main window's bank lookups too.
  xml2_list *list() const { return list_; }

 private:
  xml2_list *rows_ = nullptr;  // the file's rows, owned
  xml2_list *list_ = nullptr;  // the directory made of them, owned
};
