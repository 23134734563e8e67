/*
 * Reads the fixed-width rows of a bank file into a linked list and turns that list into the
 * directory records the IBAN lookups search. The loader appends to the caller's list, and
 * dc2_banks_directory copies the texts, so both lists are freed separately. A missing rule column
 * travels as a null ibanrule from the loader to the conversion, which then supplies a named rule
 * or the unknown mark.
 */
#include "dc2_iban_banks.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_str.h"

namespace {

// Columns of a row of the Bundesbank file (1-based start, width).
struct Column {
  int start, width;
};
constexpr Column kBlz{1, 8}, kName{10, 58}, kPlz{68, 5}, kOrt{73, 35}, kBic{140, 11},
    kMethod{151, 2}, kIbanRule{169, 4};
// The rule column starts at 169, so a row longer than 168 bytes has at least part of it, and one
// of exactly 168 is complete without it.
constexpr int kMinRow = 168;  // rows without the IBAN rule column end after the successor

// The banks the IBAN rules themselves name by bank code, and their rule:
// all that a directory made from a file without the rule column can know.
struct NamedRule {
  const char *blz, *rule;
};
// The rules are written with four digits as in the file, so both sources read the same later:
// "0049" becomes 49.
constexpr NamedRule kNamedRules[] = {
    {"30060010", "0049"}, {"40060000", "0049"}, {"43060967", "0022"}, {"50050201", "0010"},
    {"55050000", "0053"}, {"57060000", "0049"}, {"60020030", "0053"}, {"60050000", "0053"},
    {"60651070", "0043"}, {"66020020", "0053"}, {"66050000", "0053"}, {"70020270", "0033"},
    {"86050000", "0053"},
};

char *field(const std::string &row, Column c) {
  // substr would throw for a start beyond the end of the row, so a short row yields an empty field
  // here. The caller owns the returned text.
  if (static_cast<int>(row.size()) < c.start - 1) return tev_strdup("");
  std::string v = row.substr(c.start - 1, c.width);
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return tev_strdup(v.c_str());
}

void free_record(dc2_bank_record *r) {
  if (!r) return;
  for (char *p : {r->blz, r->bic, r->bank, r->plz, r->ort, r->berechnmtd, r->ibanrule}) tev_free(p);
  tev_free(r);
}

}  // namespace

const char *dc2_banks_bundesbank_path() {
  // Keeps the returned pointer valid until the next call in the same thread.
  thread_local std::string path;
  path.clear();
  std::error_code ec;
  // With ec, a directory that cannot be opened gives an empty loop instead of an exception, and
  // the result is the empty text.
  for (const auto &e : std::filesystem::directory_iterator("/usr/share/ktoblzcheck", ec)) {
    std::string name = e.path().filename().string();
    // "blz_.txt" has exactly eight characters, so something must stand between prefix and suffix.
    // The greatest path in text order wins, which is the newest file only as long as the names
    // sort by age.
    if (name.rfind("blz_", 0) == 0 && name.size() > 8 && name.substr(name.size() - 4) == ".txt" &&
        e.path().string() > path)
      path = e.path().string();
  }
  return path.c_str();
}

int dc2_banks_load_bundesbank(const char *path, xml2_list **head, tev_el_estack *estack) {
  TEV_ASSERT(path && head);
  FILE *fp = tev_nofollow_fopen_read(path, nullptr);
  if (!fp) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    return -1;
  }
  // New rows go behind whatever *head already holds, so it must be null or a valid list. After an
  // error the rows read so far stay in it, and the caller has to free them.
  xml2_list **tail = head;
  while (*tail) tail = &(*tail)->next;
  char buf[512];
  int line = 0;
  int rc = 0;
  while (fgets(buf, sizeof buf, fp)) {
    line++;
    std::string row(buf);
    while (!row.empty() && (row.back() == '\n' || row.back() == '\r')) row.pop_back();
    if (row.empty()) continue;
    auto *r = static_cast<dc2_bank_record *>(tev_calloc(1, sizeof(dc2_bank_record)));
    r->blz = field(row, kBlz);
    r->bank = field(row, kName);
    r->plz = field(row, kPlz);
    r->ort = field(row, kOrt);
    r->bic = field(row, kBic);
    r->berechnmtd = field(row, kMethod);
    // An edition without the rule column ends its rows after the successor.
    r->ibanrule = static_cast<int>(row.size()) > kMinRow ? field(row, kIbanRule) : nullptr;
    // Tested only after all fields are filled, so a bad row can be released as a whole with
    // free_record.
    if (static_cast<int>(row.size()) < kMinRow || strlen(r->blz) != 8 ||
        !tev_str_is_digits(r->blz) ||
        (r->ibanrule && *r->ibanrule && !tev_str_is_digits(r->ibanrule))) {
      tev_err_push(estack, -1, "%s: %s: line %d is not a row of the Bundesbank file", TEV_LOC, path,
                   line);
      free_record(r);
      rc = -1;
      break;
    }
    // "0000" is the standard rule; the empty field means the same.
    if (r->ibanrule && strcmp(r->ibanrule, "0000") == 0) r->ibanrule[0] = '\0';
    auto *node = static_cast<xml2_list *>(tev_calloc(1, sizeof(xml2_list)));
    node->v = r;
    *tail = node;
    tail = &node->next;
  }
  // fgets returns null both at the end and on a read error; only ferror tells them apart.
  if (rc == 0 && ferror(fp)) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fgets()"));
    rc = -1;
  }
  fclose(fp);
  return rc;
}

void dc2_banks_free(xml2_list *head) {
  while (head) {
    // The successor must be read before the node is freed.
    xml2_list *n = head->next;
    free_record(static_cast<dc2_bank_record *>(head->v));
    tev_free(head);
    head = n;
  }
}

xml2_list *dc2_banks_directory(const xml2_list *rows) {
  xml2_list *head = nullptr;
  xml2_list **tail = &head;
  // Empty texts become null, which the lookups treat the same as empty.
  auto text = [](const char *s) { return s && *s ? tev_strdup(s) : nullptr; };
  for (const xml2_list *n = rows; n; n = n->next) {
    const dc2_bank_record *r = dc2_bank_record_of(n);
    auto *b = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
    std::string name = r->bank ? r->bank : "";
    if (r->ort && *r->ort) name += std::string(", ") + r->ort;
    b->blz = text(r->blz);
    b->bic = text(r->bic);
    b->bank = text(name.c_str());
    b->berechnmtd = text(r->berechnmtd);
    // Null and empty differ here: an empty rule means rule 0, null that the file had no such
    // column. In the second case 60651070 gets "0043" and a bank that is not named gets "?", which
    // dc2_bank_ibanrule reports as -1.
    if (r->ibanrule) {
      b->ibanrule = text(r->ibanrule);
    } else {
      const char *named = dc2_banks_named_rule(r->blz);
      b->ibanrule = tev_strdup(named ? named : DC2_BANK_IBANRULE_UNKNOWN);
    }
    *tail = tev_xml2_el_list_new();
    (*tail)->v = b;
    tail = &(*tail)->next;
  }
  return head;
}

const char *dc2_banks_named_rule(const char *blz) {
  if (!blz) return nullptr;
  for (const NamedRule &n : kNamedRules)
    if (strcmp(n.blz, blz) == 0) return n.rule;
  return nullptr;
}
