// The SEPA conversion in files per second: the company file and 1,000
// employee files of one period, each with account number and bank code,
// turned into IBAN and BIC with the bank directory read from the Bundesbank
// file (a ".bak" copy of every file, then its removal, included). Beside it
// the same files only read and written back. Before every run the folder is
// put back to its unconverted state outside the timed part.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "common_xml.h"
#include "dc2_iban.h"
#include "dc2_iban_banks.h"
#include "ke_bench_gui.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tevqKesaSepaWizard.h"
#include "tevqKesaSepaWizardDo.h"

namespace {

// Times the wizard page's conversion of a folder of company and employee files beside a plain
// parse and rewrite of the same files. One static object, shared by both benchmarks, prepares
// everything once: the bank directory, the current period, the files, a copy of their bytes in
// memory, and last the wizard. Since a conversion changes the files on disk, restore() writes
// those bytes back before each timed conversion and once before the comparison loop. Setup
// failures end the program, while a failed conversion marks just its benchmark.
constexpr int kSepaBenchEmployees = 1000;
constexpr int kSepaBenchFiles = kSepaBenchEmployees + 1;  // with the company file
constexpr int kSepaBenchFkn = 4711;

// Sets bank code and account number and nothing else, which leaves the record in the unconverted
// state the wizard starts from. The strings are duplicated, so literals can be passed.
tev_xml2_cel_bank *sepaBenchBank(const char *blz, const char *konto) {
  auto *b = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  b->blz = tev_strdup(blz);
  b->konto = tev_strdup(konto);
  return b;
}

std::string sepaBenchSlurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The order of the members matters: they are destroyed in reverse, so the wizard goes before kesa,
// whose address it was given, and kesa goes before globals.
struct SepaBenchData {
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  xml2_list *rows = nullptr, *list = nullptr;
  std::string dir;
  std::map<std::string, std::string> originals;  // file name -> unconverted content
  std::unique_ptr<tevqKesaSepaWizard> wizard;

  SepaBenchData() {
    kesa.setGlobals(globals.globals());
    const char *bundesbank = dc2_banks_bundesbank_path();
    KeFixtureStack st;
    // The tests run left to right, so the loader never gets a null or empty path. All three
    // failures end here with exit code 1, before anything is timed.
    if (!bundesbank || !*bundesbank || dc2_banks_load_bundesbank(bundesbank, &rows, st) != 0) {
      std::fprintf(stderr, "no Bundesbank file installed\n");
      std::exit(1);
    }
    list = dc2_banks_directory(rows);
    dc2_banken_list_set(list);
    kesa.setCurrent(kSepaBenchFkn, 2014, 1);
    dir = kesa.currentZrDir();
    if (!QDir().mkpath(QString::fromLocal8Bit(dir.c_str()))) abort();

    auto *fdoc = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
    fdoc->firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
    // The same number as kSepaBenchFkn, padded to six digits; change both together.
    fdoc->firma->fkn = tev_strdup("004711");
    fdoc->firma->firma = tev_strdup("Bench GmbH");
    fdoc->firma->bank = sepaBenchBank("37040044", "532013000");
    if (commonWriteXML((dir + "/000000f.xml").c_str(), fdoc, ke_xml_firma_desc, kSepaBenchFkn, 0, st) != 0)
      abort();
    ke_xml_firma_free(fdoc);

    for (int pnr = 1; pnr <= kSepaBenchEmployees; ++pnr) {
      auto *pdoc = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, nullptr));
      pdoc->personal = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
      l_xml2_el_personal *p = pdoc->personal;
      p->pnr = tev_strdup(std::to_string(pnr).c_str());
      p->name = tev_strdup("Muster");
      p->vname = tev_strdup("Max");
      // Odd numbers get the first bank and even ones the second, 500 employees each, so the
      // conversion has to look up more than one bank code.
      p->ausz_bank = pnr % 2 ? sepaBenchBank("37040044", "532013000") : sepaBenchBank("10070000", "1234566");
      char name[32];
      // Six digits of the number, then four zeros: employee 7 becomes "/0000070000p.xml". The
      // leading slash joins the name to dir.
      std::snprintf(name, sizeof name, "/%06d0000p.xml", pnr);
      if (commonWriteXML((dir + name).c_str(), pdoc, ke_xml_personal_desc, kSepaBenchFkn, 0, st) != 0) abort();
      ke_xml_personal_free(pdoc);
    }
    for (const QString &f : QDir(QString::fromLocal8Bit(dir.c_str())).entryList(QDir::Files))
      originals[f.toStdString()] = sepaBenchSlurp(dir + "/" + f.toStdString());
    // Catches stray files in the folder as well as missing ones. An extra file would otherwise be
    // restored with the rest and parsed as an employee by the comparison benchmark.
    if (static_cast<int>(originals.size()) != kSepaBenchFiles) abort();
    wizard = std::make_unique<tevqKesaSepaWizard>(&kesa);
  }

  // Rewrites the files known from the setup and removes no others. Truncating matters because a
  // converted file may be longer than its original, and the old tail would remain.
  void restore() const {
    for (const auto &[name, content] : originals) {
      std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
      out << content;
      if (!out) abort();
    }
  }
};

SepaBenchData &sepaBenchData() {
  static SepaBenchData d;
  return d;
}

void BM_SepaConversion(benchmark::State &state) {
  SepaBenchData &d = sepaBenchData();
  tevqKesaSepaWizardDo *page = d.wizard->doPage();
  for (auto _ : state) {
    state.PauseTiming();
    d.restore();
    state.ResumeTiming();
    // A return value of 0 is not enough: the page must also report no problems, or the figure
    // would cover files left unconverted.
    if (page->do_conversion(nullptr) != 0 || !page->problems().isEmpty()) {
      state.SkipWithError("conversion");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kSepaBenchFiles);
}

void BM_SepaReadAndWriteFiles(benchmark::State &state) {
  SepaBenchData &d = sepaBenchData();
  // The conversion benchmark may have run before and left converted files. Once is enough here,
  // since the loop writes back what it has just read.
  d.restore();
  KeFixtureStack st;
  for (auto _ : state) {
    for (const auto &entry : d.originals) {
      const std::string path = d.dir + "/" + entry.first;
      // The company file is told from the employee files by its name alone, so this literal must
      // match the name the setup writes. Creation, description and release below all follow this
      // one choice.
      const bool firma = entry.first == "000000f.xml";
      const tev_xml2_el_desc *desc = firma ? ke_xml_firma_desc : ke_xml_personal_desc;
      void *doc = firma ? ke_xml_firma_new(nullptr, nullptr) : ke_xml_personal_new(nullptr, nullptr);
      if (commonParseXML(path.c_str(), doc, desc, kSepaBenchFkn, st) != 0 ||
          commonWriteXML(path.c_str(), doc, desc, kSepaBenchFkn, 0, st) != 0)
        abort();
      firma ? ke_xml_firma_free(doc) : ke_xml_personal_free(doc);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSepaBenchFiles);
}

BENCHMARK(BM_SepaConversion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SepaReadAndWriteFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return keBenchGuiMain(argc, argv); }
