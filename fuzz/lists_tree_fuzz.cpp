// Feeds arbitrary archive and documents folders to the lists window's tree:
// the folders and files the input names are made in a scratch data
// directory, and the rows are built from them (all runs and only the last
// one, with a company left grey and the invoice labels read from the files).
// Nothing may end the program; every row below a company holds its record,
// and the build neither writes nor removes anything.
//
// Input: records of a path length byte, the path ("doc/..." lies in the
// documents folder, any other below the archive folder; components that are
// empty, "." or ".." are dropped), a content length (2 bytes, little-endian)
// and the content. A path that ends with "/" is a folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ke_fuzz_util.h"
#include "ke_lv_export.h"
#include "ke_lv_tree.h"
#include "tevq_kesa_lv_data.h"

namespace fs = std::filesystem;

namespace {

// The path made safe: its components below the folder, or "" for none.
std::string listsTreePath(const std::string &raw) {
  std::string out, comp;
  auto flush = [&] {
    if (!comp.empty() && comp != "." && comp != "..") out += (out.empty() ? "" : "/") + comp;
    comp.clear();
  };
  for (char c : raw) {
    if (c == '/') {
      flush();
    } else if (c != '\0') {
      comp += c;
    }
  }
  flush();
  return out;
}

std::set<std::string> listsTreeSnapshot(const std::string &root) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    names.insert(it->path().string() + ":" +
                 std::to_string(it->is_regular_file() ? fs::file_size(it->path()) : 0));
  return names;
}

void listsTreeCheck(const std::vector<std::unique_ptr<keLvRow>> &rows, int depth) {
  for (const auto &r : rows) {
    if (!r) abort();
    // Only the grey row of a company the user may not see has no record.
    if (!r->data && (depth != 0 || r->color != keLvRow::Grey)) abort();
    r->key();
    listsTreeCheck(r->rows, depth + 1);
  }
  for (size_t i = 1; i < rows.size(); ++i) ke_lv_key_less(rows[i - 1]->key(), rows[i]->key());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 65536) return 0;
  const std::string root = ke_fuzz::scratch_dir() + "/kedat";
  ke_fuzz::remove_tree(root);
  const std::string archive = root + "/archive", doc = root + "/doc";
  fs::create_directories(archive);
  fs::create_directories(doc);
  size_t p = 0;
  int made = 0;
  while (p < size && made < 64) {
    size_t n = data[p++];
    if (p + n + 2 > size) break;
    std::string raw(reinterpret_cast<const char *>(data + p), n);
    p += n;
    size_t m = data[p] | size_t(data[p + 1]) << 8;
    p += 2;
    if (p + m > size) m = size - p;
    const bool folder = !raw.empty() && raw.back() == '/';
    const bool inDoc = raw.rfind("doc/", 0) == 0;
    const std::string rel = listsTreePath(inDoc ? raw.substr(4) : raw);
    if (rel.empty() || rel.size() > 200) {
      p += m;
      continue;
    }
    const fs::path target = fs::path(inDoc ? doc : archive) / rel;
    std::error_code ec;
    if (folder) {
      fs::create_directories(target, ec);
    } else {
      fs::create_directories(target.parent_path(), ec);
      std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char *>(data + p),
                                                    static_cast<std::streamsize>(m));
    }
    p += m;
    ++made;
  }

  const std::set<std::string> before = listsTreeSnapshot(root);
  for (bool lastOnly : {true, false}) {
    keLvTreeEnv env;
    env.archiveDir = archive;
    env.docDir = doc;
    env.lastOnly = lastOnly;
    env.permitted = [](int fkn) { return fkn % 7 != 3; };
    env.firmaName = [](int fkn) { return fkn % 2 ? std::string("Fuzz GmbH") : std::string(); };
    env.invoiceLabel = [](tevq_kesa_lv_data *entry, tev_el_estack *st) {
      std::string label = "Rechnung";
      if (entry && entry->fname) ke_lv_invoice_label(entry->fname, &label, st);
      return label;
    };
    std::vector<std::unique_ptr<keLvRow>> top;
    int failures = 0;
    ke_fuzz::Stack st;
    if (ke_lv_tree_build(env, &top, &failures, st) != 0) abort();
    if (failures < 0) abort();
    listsTreeCheck(top, 0);
  }
  if (listsTreeSnapshot(root) != before) abort();
  ke_fuzz::remove_tree(root);
  return 0;
}
