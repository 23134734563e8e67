/*
 * Builds the tree of the lists and documents window from the folders on disk: documents first,
 * then company, month, run and list. ke_lv_tree_build walks the company folders, lvTreeCompany
 * their months and runs, and lvTreeFiles turns the files of a run into rows. Invoices and delivery
 * notes are also gathered in two group rows that exist from the start of a company and are
 * attached at its end. Folder names decide what counts, and branches without rows are dropped.
 * Each row owns its children and its data; a file that cannot be read is counted in *failures and
 * does not stop the build.
 */
#include "ke_lv_tree.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <system_error>

#include <QString>

#include "ke_listpack_userdata.h"
#include "ke_xml_listpack.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"

namespace fs = std::filesystem;

namespace {

// Names of the entries of a folder of one kind (folders or plain files),
// ascending by byte value; empty when the folder cannot be read.
std::vector<std::string> lvTreeList(const std::string &dir, bool dirs) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms are used so that an unreadable folder does not throw; an error during the
  // walk ends it with the names found so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code tec;
    bool isDir = it->is_directory(tec);
    if (tec) continue;
    if (dirs ? isDir : (it->is_regular_file(tec) && !tec)) names.push_back(it->path().filename());
  }
  // Directory order is arbitrary. For names of fixed width with leading zeros byte order is also
  // number order, which the callers rely on for newest first.
  std::sort(names.begin(), names.end());
  return names;
}

// Exactly n ASCII digits; callers test this before std::stoi, which would otherwise throw on
// foreign folder names.
bool lvTreeDigits(const std::string &s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool lvTreeStartsCi(const std::string &s, const char *prefix) {
  return strncasecmp(s.c_str(), prefix, strlen(prefix)) == 0;
}

// The name must be longer than the suffix, so a file named just ".dl" does not count as a match.
bool lvTreeEndsCi(const std::string &s, const char *suffix) {
  size_t n = strlen(suffix);
  return s.size() > n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// Creates a row together with its data record, which the row's destructor frees. The types
// starting with "__" mark rows of the tree itself, as opposed to the types of stored lists.
std::unique_ptr<keLvRow> lvTreeRow(const std::string &label, bool check, int fkn,
                                   const char *type) {
  auto row = std::make_unique<keLvRow>();
  row->label = label;
  row->check = check;
  row->data = tevq_kesa_lv_data_new();
  row->data->fkn = fkn;
  tevq_kesa_lv_data_set(&row->data->s_type, type);
  return row;
}

// Stable, so rows with equal keys keep the order in which they were added.
void lvTreeSort(std::vector<std::unique_ptr<keLvRow>> &rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const std::unique_ptr<keLvRow> &a, const std::unique_ptr<keLvRow> &b) {
                     return ke_lv_key_less(a->key(), b->key());
                   });
}

// Formats that need one number get a second argument all the same; printf functions ignore surplus
// arguments.
std::string lvTreeFmt(const char *fmt, int a, int b) {
  char buf[64];
  snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}

// The lists of one run folder (or "kkpre") go below parent; invoices and
// delivery notes also below their group rows.
void lvTreeFiles(const keLvTreeEnv &env, const std::string &dir, int fkn, int year, int mo,
                 int seqnr, keLvRow *parent, keLvRow *invoices, keLvRow *notes, int *failures,
                 tev_el_estack *estack) {
  for (const std::string &name : lvTreeList(dir, false)) {
    // The extension is taken to be four characters long, here and where the type is cut from the
    // name.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, KE_LISTPACK_EXT) != 0) continue;
    std::string path = dir + "/" + name;
    std::string type, desc, desc2;
    // For these files the name does not tell what they hold, so type and descriptions are read
    // from the file itself. For all others the name without extension is the type: "list_sepa"
    // plus extension gives "list_sepa".
    if (name.compare(0, 8, "misc_pdf") == 0 || name.compare(0, 9, "misc_data") == 0 ||
        name.compare(0, 8, "misc_csv") == 0) {
      char *t = nullptr, *x = nullptr, *x2 = nullptr;
      if (ke_listpack_file_userdata(path.c_str(), &t, &x, &x2, estack) != 0) {
        tev_err_push(estack, -1, "%s: getMiscTypeDesc() fails", TEV_LOC);
        // The file is left out, but the caller learns through the counter that the tree has gaps.
        ++*failures;
        continue;
      }
      type = t ? t : "";
      desc = x ? x : "";
      desc2 = x2 ? x2 : "";
      tev_free(t);
      tev_free(x);
      tev_free(x2);
    } else {
      type = name.substr(0, name.size() - 4);
      const char *d = ke_datafile_type_desc(type.c_str());
      // A type without a description is unknown to the program and gets no row; this does not
      // count as a failure.
      if (!d) continue;
      desc = d;
    }
    auto entry = std::make_unique<keLvRow>();
    tevq_kesa_lv_data *e = entry->data = tevq_kesa_lv_data_new();
    e->fkn = fkn;
    e->year = year;
    e->mo = mo;
    e->seqnr = seqnr;
    tevq_kesa_lv_data_set(&e->fname, path.c_str());
    tevq_kesa_lv_data_set(&e->s_type, type.c_str());
    tevq_kesa_lv_data_set(&e->s_desc, desc.c_str());
    if (!desc2.empty()) tevq_kesa_lv_data_set(&e->s_desc2, desc2.c_str());
    e->flags = ke_datafile_type_kind(type.c_str());
    // PDFs are preselected except for those whose description starts with one of these two words.
    // The flag also affects the sorting, see key().
    entry->check = (e->flags & TEVQ_KESA_LV_FL_PDF) && !lvTreeStartsCi(desc, "Lohnvorgabe") &&
                   !lvTreeStartsCi(desc, "Abrechnungsliste");
    entry->label = desc;

    // An invoice gets a second row with its own data record for the same file; the row below the
    // run is still added at the end of the loop.
    if (lvTreeStartsCi(desc, "Rechnung")) {
      auto inv = lvTreeRow("Rechnung", false, fkn, "__rn");
      tevq_kesa_lv_data_set(&inv->data->fname, path.c_str());
      inv->data->flags = e->flags;
      if (env.invoiceLabel) {
        // The callback returns only a label, so a failure is noticed by the growth of the error
        // stack. File name and flags must be set before the call, because the callback gets
        // nothing but this record.
        int before = estack->count;
        inv->label = env.invoiceLabel(inv->data, estack);
        if (estack->count != before) ++*failures;
      }
      tevq_kesa_lv_data_set(&inv->data->s_desc, inv->label.c_str());
      invoices->rows.push_back(std::move(inv));
    } else if (lvTreeStartsCi(desc, "Lieferschein")) {
      std::string label = desc;
      // Delivery notes for wages get their month, as in " 03/2024", to tell them apart in the
      // group that spans all months.
      if (desc.find("Lohn") != std::string::npos) {
        char buf[32];
        snprintf(buf, sizeof buf, " %02d/%04d", mo, year);
        label += buf;
      }
      auto note = lvTreeRow(label, false, fkn, "__rn");
      tevq_kesa_lv_data_set(&note->data->fname, path.c_str());
      tevq_kesa_lv_data_set(&note->data->s_desc, label.c_str());
      note->data->flags = e->flags;
      notes->rows.push_back(std::move(note));
    }
    parent->rows.push_back(std::move(entry));
  }
}

std::unique_ptr<keLvRow> lvTreeCompany(const keLvTreeEnv &env, const std::string &fdir,
                                       const std::string &fname, int fkn, int *failures,
                                       tev_el_estack *estack) {
  std::string label = fname;
  std::string firma = env.firmaName ? env.firmaName(fkn) : std::string();
  if (!firma.empty()) label += " " + firma;
  auto company = lvTreeRow(label, false, fkn, "__fkn");
  tevq_kesa_lv_data_set(&company->data->fname, fdir.c_str());
  // Created before the months are walked, since lvTreeFiles adds to them from each run; they join
  // the company only if they have received rows.
  auto notes = lvTreeRow("Lieferscheine", false, fkn, "__rn");
  auto invoices = lvTreeRow("Rechnungen", false, fkn, "__rn");

  std::vector<std::unique_ptr<keLvRow>> months;
  for (const std::string &mname : lvTreeList(fdir, true)) {
    if (!lvTreeDigits(mname, 6)) continue;
    // The folder "202403" gives year 2024 and month 3 and is shown as "03.2024".
    int year = std::stoi(mname.substr(0, 4));
    int mo = std::stoi(mname.substr(4, 2));
    std::string mdir = fdir + "/" + mname;
    auto month = lvTreeRow(lvTreeFmt("%02d.%04d", mo, year), true, fkn, "__zr");
    month->data->year = year;
    month->data->mo = mo;
    tevq_kesa_lv_data_set(&month->data->fname, mdir.c_str());

    std::vector<std::string> runs = lvTreeList(mdir, true);
    // Letters sort after digits, so reversing puts "kkpre" first and then the highest run number.
    if (env.lastOnly) std::reverse(runs.begin(), runs.end());
    for (const std::string &rname : runs) {
      std::string rdir = mdir + "/" + rname;
      bool kkpre = rname == "kkpre";
      if (!kkpre && !lvTreeDigits(rname, 4)) continue;
      // The advance run has no number; -1 keeps it apart from the four-digit runs.
      int seqnr = kkpre ? -1 : std::stoi(rname);
      std::unique_ptr<keLvRow> run;
      if (kkpre) {
        run = lvTreeRow("Kassenvorlauf/Beitragsschätzung", true, fkn, "__kkpre");
      } else if (!env.lastOnly) {
        // With lastOnly a numbered run gets no row of its own, so run stays null and its lists go
        // directly below the month.
        run = lvTreeRow(lvTreeFmt("Abrechnung %d", seqnr, 0), true, fkn, "__seqnr");
      }
      if (run) {
        run->data->year = year;
        run->data->mo = mo;
        run->data->seqnr = seqnr;
        tevq_kesa_lv_data_set(&run->data->fname, rdir.c_str());
      }
      // A raw pointer is enough: run and month stay alive during the call, and run is moved into
      // the month only afterwards.
      keLvRow *target = run ? run.get() : month.get();
      lvTreeFiles(env, rdir, fkn, year, mo, seqnr, target, invoices.get(), notes.get(), failures,
                  estack);
      if (run && !run->rows.empty()) month->rows.push_back(std::move(run));
      // The advance run does not end the search. With 0001, 0002 and kkpre the order is kkpre,
      // 0002, then stop; if the month still has no row after 0002, 0001 is tried.
      if (env.lastOnly && !kkpre && !month->rows.empty()) break;
    }
    if (!month->rows.empty()) months.push_back(std::move(month));
  }
  // Newest month first, then the invoices, then the delivery notes.
  std::reverse(months.begin(), months.end());
  for (auto &m : months) company->rows.push_back(std::move(m));
  if (!invoices->rows.empty()) company->rows.push_back(std::move(invoices));
  if (!notes->rows.empty()) company->rows.push_back(std::move(notes));
  // A company without a single list does not appear at all; the caller has to expect null.
  if (company->rows.empty()) return nullptr;

  // Ordering: the rows below each month or group, and below those once more.
  for (auto &child : company->rows) {
    // Only the rows below are sorted; the months themselves keep the newest-first order set above.
    lvTreeSort(child->rows);
    // Invoices and delivery notes have no rows of their own below them, so the second level is
    // left out for these groups.
    if (child->label.find("Rechnung") != std::string::npos ||
        child->label.find("Liefer") != std::string::npos)
      continue;
    for (auto &grand : child->rows) lvTreeSort(grand->rows);
  }
  return company;
}

}  // namespace

keLvRow::~keLvRow() { tevq_kesa_lv_data_free(data); }

// Upper case makes the order independent of case; the detour through QString is needed so that
// Latin-1 umlauts are converted too. The prefix "ZZ" moves preselected rows towards the end of
// their group.
std::string keLvRow::key() const {
  std::string up = QString::fromLatin1(label.c_str()).toUpper().toLatin1().toStdString();
  return check ? "ZZ" + up : up;
}

// Works on keys from keLvRow::key(), not on labels, and leaves the order of umlauts to the
// collation function.
bool ke_lv_key_less(const std::string &a, const std::string &b) {
  return tev_str_coll(a.c_str(), b.c_str()) < 0;
}

// Returns null when the folder is missing or holds nothing to show, so that no empty heading
// appears.
std::unique_ptr<keLvRow> initLvDoc(const std::string &docDir) {
  std::error_code ec;
  if (docDir.empty() || !fs::is_directory(docDir, ec)) return nullptr;
  auto docs = lvTreeRow("KesaOnline Dokumente", false, 0, "__doc");
  docs->color = keLvRow::Magenta;
  std::vector<std::string> names = lvTreeList(docDir, false);
  // Newest names first.
  std::reverse(names.begin(), names.end());
  for (const std::string &name : names) {
    // Hidden files and companion files are not documents; the ".kedesc" files are read below as
    // the description of the file they belong to.
    if (name[0] == '.' || lvTreeEndsCi(name, ".dl") || lvTreeEndsCi(name, ".dlgz") ||
        lvTreeEndsCi(name, ".dlbk") || lvTreeEndsCi(name, ".kedesc"))
      continue;
    std::string path = docDir + "/" + name;
    auto doc = lvTreeRow("", false, 0, "__doc");
    tevq_kesa_lv_data_set(&doc->data->fname, path.c_str());
    tevq_kesa_lv_data_set(&doc->data->s_desc, name.c_str());
    doc->data->flags = TEVQ_KESA_LV_FL_EXPORT;
    std::string desc = path + ".kedesc";
    // The label is the first line of "<name>.kedesc". If that is missing or empty, a PDF is shown
    // as "PDF: " with its name, any other file by its name.
    if (FILE *f = tev_nofollow_fopen_read(desc.c_str(), nullptr)) {
      char line[1024];
      if (fgets(line, sizeof line, f)) {
        size_t n = strlen(line);
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
        doc->label = line;
      }
      fclose(f);
    }
    if (name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".pdf") == 0) {
      doc->data->flags |= TEVQ_KESA_LV_FL_PDF;
      if (doc->label.empty()) doc->label = "PDF: " + name;
    }
    if (doc->label.empty()) doc->label = name;
    docs->rows.push_back(std::move(doc));
  }
  if (docs->rows.empty()) return nullptr;
  return docs;
}

// The return value is 0 even when files could not be read, so the caller has to look at *failures
// and the error stack. Old content of *top is discarded first.
int ke_lv_tree_build(const keLvTreeEnv &env, std::vector<std::unique_ptr<keLvRow>> *top,
                     int *failures, tev_el_estack *estack) {
  TEV_ASSERT(top && failures && estack);
  top->clear();
  *failures = 0;
  if (auto docs = initLvDoc(env.docDir)) top->push_back(std::move(docs));
  for (const std::string &fname : lvTreeList(env.archiveDir, true)) {
    if (!lvTreeDigits(fname, 6)) continue;
    int fkn = std::stoi(fname);
    // onlyFkn 0 means all companies; a missing permitted callback means that none is barred.
    if (env.onlyFkn != 0 && fkn != env.onlyFkn) continue;
    if (env.permitted && !env.permitted(fkn)) {
      // A barred company stays visible as a grey row, but its folder is not opened, so neither its
      // name nor its lists are shown.
      auto grey = std::make_unique<keLvRow>();
      grey->label = fname + " keine Zugriffsberechtigung";
      grey->color = keLvRow::Grey;
      top->push_back(std::move(grey));
      continue;
    }
    if (auto company =
            lvTreeCompany(env, env.archiveDir + "/" + fname, fname, fkn, failures, estack))
      top->push_back(std::move(company));
  }
  return 0;
}
