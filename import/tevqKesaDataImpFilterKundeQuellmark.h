#pragma once
// Employee master data from the customer's personnel system Dor-vin (feature
// module "kunde_quellmark"): a CSV export with one row per employee creates
// or updates the employee main files of the current period. The filter keeps
// the rows itself and replaces process; its import list stays empty.
// Every employee it touches is marked as imported, so that the import can be
// undone (undoImport) and the employee pages can lock the delivered fields.

#include <map>
#include <string>
#include <vector>

#include "tevqKesaDataImpFilter.h"

struct ke_xml_personal;
struct l_xml2_el_personal;

// One column of the customer export: its CSV name, the employee element it
// fills (null: none) and the sub-record of that element ("ADR") or null.
struct dorvinElDescRow {
  const char *csv;
  const char *tag;
  const char *sub;
};

class tevqKesaDataImpFilterKundeQuellmark : public tevqKesaDataImpFilter {
 public:
  tevqKesaDataImpFilterKundeQuellmark(tevqKesaIf *kesa, tev_el_estack *estack, const char *fname);
  ~tevqKesaDataImpFilterKundeQuellmark() override;

  int match(FILE *fp, bool &found) override;
  QString description() const override;
  QString formatName() const override;
  int process(int &changed, int &created, int &imported) override;
  using tevqKesaDataImpFilter::match;

  // The column table (rows up to a row with csv null) and its row by CSV
  // name (case-insensitive), null when none.
  static const dorvinElDescRow *dorvinElDesc();
  static const dorvinElDescRow *dorvinElDescLookup(const char *name);
  static int dorvinElDescCount();

  // The employee of the customer number among the period's main files:
  // first by customer number, then by personnel number (an employee not
  // linked to a customer number yet). Null with notFound
  // true when none; null with notFound false when a file cannot be read.
  l_xml2_el_personal *getPers(int kpnr, bool &notFound);
  // The number has an employee file in the company's recent periods.
  bool isPnrUsed(int pnr);
  int processData(l_xml2_el_personal *p, const std::vector<std::string> &row);
  int mapSVS(l_xml2_el_personal *p, const char *key);
  int syncBankSepa(l_xml2_el_personal *p, const std::vector<std::string> &row);
  static void mapOnOff(char **element, const char *value);

  // Undo of the last import of the current period: importRollback, then
  // postImport. 0, or 1 with lines on the application's error stack.
  static int undoImport(tevqKesaIf *kesa);
  static int importRollback(tevqKesaIf *kesa);
  static int postImport(tevqKesaIf *kesa);

  int rowCount() const { return static_cast<int>(rows_.size()); }
  bool version2() const { return version2_; }
  bool bavExists() const { return bavExists_; }

 private:
  // The CSV value of a column of the row ("" when the header lacks it).
  std::string value(const std::vector<std::string> &row, const char *csv) const;
  int position(const char *csv) const;
  int loadPeriod();
  void dropPeriod();

  std::vector<std::vector<std::string>> rows_;
  std::vector<int> pos_;  // per table row: column of the current file, -1 none
  size_t headerFields_ = 0;
  bool version2_ = false;
  bool bavExists_ = false;
  std::vector<unsigned char> used_;  // by personnel number; empty until first need
  // The period's employee main files, each read once: by personnel number.
  std::map<int, ke_xml_personal *> period_;
  std::map<int, std::string> periodPath_;
  bool periodLoaded_ = false;
};
