#pragma once
// The tree of the lists and documents window as plain rows, built from the
// archive folder and the documents folder: companies (or the grey row of a
// company whose lists the user may not see), below each its months (newest
// first), the invoice and delivery-note groups, below a month its runs and
// the contribution estimate (or, showing only the last run, that run's
// lists directly), below those the stored lists; and on top the documents.
// The rows come out in the order the window shows them; the window only
// turns them into list items.
//
// Labels are Latin-1 text as the files carry them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tevq_kesa_lv_data.h"

struct tev_el_estack;

struct keLvRow {
  enum Color { Normal = 0, Grey = 1, Magenta = 2 };

  keLvRow() = default;
  ~keLvRow();
  keLvRow(const keLvRow &) = delete;
  keLvRow &operator=(const keLvRow &) = delete;

  std::string label;
  bool check = false;                  // a check-box row
  Color color = Normal;
  tevq_kesa_lv_data *data = nullptr;   // owned (null: the grey no-access row)
  std::vector<std::unique_ptr<keLvRow>> rows;

  // Hands the record over to the caller.
  tevq_kesa_lv_data *take() {
    tevq_kesa_lv_data *d = data;
    data = nullptr;
    return d;
  }
  // The sort key: the label in upper case, with "ZZ" before it for a check row.
  std::string key() const;
};

struct keLvTreeEnv {
  std::string archiveDir;  // "<data>/archive"
  std::string docDir;      // "<data>/doc"
  bool lastOnly = true;    // only the lists of each month's last run
  int onlyFkn = 0;         // not 0: only this company
  // May the user see the lists of the company? (null: yes)
  std::function<bool(int fkn)> permitted;
  // The company's name for its row ("" for none; null: none).
  std::function<std::string(int fkn)> firmaName;
  // The label of an invoice row (null: "Rechnung"); failures go on estack.
  std::function<std::string(tevq_kesa_lv_data *entry, tev_el_estack *estack)> invoiceLabel;
};

// Builds the rows. Entries that cannot be described (a miscellaneous file
// without a readable USERDATA, an invoice that cannot be deciphered) are left
// out or keep their plain label, with their lines on estack; *failures counts
// them, so that the window shows one message after the build. Returns 0.
int ke_lv_tree_build(const keLvTreeEnv &env, std::vector<std::unique_ptr<keLvRow>> *top,
                     int *failures, tev_el_estack *estack);

// The documents row with its documents (null when the folder is missing or
// shows nothing).
std::unique_ptr<keLvRow> initLvDoc(const std::string &docDir);

// Compares two sort keys as the window sorts its rows (German collation).
bool ke_lv_key_less(const std::string &a, const std::string &b);
