// The lists window's hot paths on a large archive:
//  - BM_TreeBuild: the tree of 50 companies x 36 months x 2 runs x 15 stored
//    lists, 2,000 of them invoices whose labels come from their deciphered
//    PDFs; beside BM_TreeWalk, a plain walk of the same folders that only
//    lists the names (the floor).
//  - BM_MergeDeciphered: 200 stored PDFs deciphered into a merge folder as
//    the window does and merged with our merger, beside BM_MergeQpdf, qpdf
//    merging the same 200 plain PDFs.
//
//   ke_lists_bench [--benchmark_filter=...]
// Figures: files/s.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ke_bench_ratio.h"
#include "ke_lv_export.h"
#include "ke_lv_tree.h"
#include "ke_tempdir.h"
#include "ke_xml_listpack.h"
#include "pdf_fixture.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_wr.h"
#include "tevqPdfDoc.h"

namespace fs = std::filesystem;

namespace {

// Writes an archive of 50 x 36 x 2 x 15 = 54,000 enciphered files and 200 PDFs, each both plain
// and enciphered, into a temporary folder, once and outside the timing loops. One pair of
// benchmarks builds the window's tree from the archive and walks the same folders; the other
// merges the enciphered PDFs with our merger and the plain ones with qpdf. All four share the
// Archive and leave its input files as they are, writing only beside them. main compares the pairs
// by wall-clock time.
constexpr int kCompanies = 50, kMonths = 36, kRuns = 2, kFilesPerRun = 15, kInvoices = 2000;
constexpr int kMergeFiles = 200;
// encipher() and both deciphering benchmarks must use this same key.
const char kBenchKey[] = "00112233445566778899aabbccddeeff";

// One name for each of the first kFilesPerRun - 1 = 14 files of a run. The Archive constructor
// indexes this table up to 13, so a larger kFilesPerRun needs more names here.
const char *const kTypes[] = {"list_vab_pdf", "list_dfu",  "list_dfu2",  "list_dfu3",
                              "list_dfu4",    "list_sepa", "list_sepa2", "list_sepa3",
                              "list_sepa4",   "list_ret",  "list_dc_pdf", "list_zz1",
                              "list_zz2",     "list_zz3"};

// Goes through two files because the cipher call works on paths, and returns the bytes so that one
// result can be stored many times. The file names are fixed, so only one call at a time may use a
// folder.
std::string encipher(const std::string &dir, const std::string &content, const char *userdata) {
  std::string plain = dir + "/plain", out = dir + "/enc";
  ke_write_file(plain, content);
  // The cipher call takes a pointer to a char pointer, so the text is copied into a writable
  // buffer that lives until the return.
  std::string ud = userdata;
  char *u = ud.data();
  tev_el_estack *es = tev_err_new();
  tev_xml2_encrypt2(plain.c_str(), out.c_str(), kBenchKey, 1, TEV_CRYPT_STREAM_AES,
                    TEV_XML2_WR_FL_MAC_ALL, &u, 0, es);
  tev_err_free(es);
  std::string bytes = ke_read_file(out);
  fs::remove(plain);
  fs::remove(out);
  return bytes;
}

struct Archive {
  KeTempDir dir;
  // Must stay below dir: members are initialised in the order of their declaration, and this one
  // uses dir.
  std::string root = dir.file("archive");
  std::vector<std::string> pdfs;        // stored PDFs for the merge (enciphered)
  std::vector<std::string> plainPdfs;   // the same, plain (for qpdf)
  Archive() {
    // The list and the invoice are enciphered once each; the 54,000 files of the archive are
    // copies of these two.
    std::string list = encipher(dir.str(), "list content", "list_dfu;1;2025;1;1");
    std::string invoice =
        encipher(dir.str(), pdf_fixture_pages({"Rechnung"}),
                 ke_xml_listpack_encode_userdata3("misc_pdf", 1, 2025, 1, 1, "Rechnung", nullptr));
    int invoices = 0;
    for (int c = 1; c <= kCompanies; ++c) {
      for (int m = 0; m < kMonths; ++m) {
        for (int r = 1; r <= kRuns; ++r) {
          char d[64];
          // For c = 3, m = 14, r = 2 this gives /000003/202403/0002: 14 / 12 adds one year to
          // 2023, and 14 % 12 + 1 is March.
          snprintf(d, sizeof d, "/%06d/%04d%02d/%04d", c, 2023 + m / 12, m % 12 + 1, r);
          std::string run = root + d;
          fs::create_directories(run);
          for (int f = 0; f < kFilesPerRun - 1; ++f)
            ke_write_file(run + "/" + kTypes[f] + ".ke2", list);
          // There are 3,600 runs, and the first 2,000 get an invoice: all 72 runs of companies 1
          // to 27 (1,944) and the first 56 of company 28. The others get one more list, so every
          // run folder holds 15 files.
          if (invoices < kInvoices) {
            ke_write_file(run + "/misc_pdf_0.ke2", invoice);
            ++invoices;
          } else {
            ke_write_file(run + "/list_zz4.ke2", list);
          }
        }
      }
    }
    for (int i = 0; i < kMergeFiles; ++i) {
      std::string bytes = pdf_fixture_pages({"Lohnabrechnung " + std::to_string(i)});
      std::string plain = dir.file("plain" + std::to_string(i) + ".pdf");
      ke_write_file(plain, bytes);
      plainPdfs.push_back(plain);
      std::string stored = dir.file("stored" + std::to_string(i) + ".ke2");
      ke_write_file(stored, encipher(dir.str(), bytes, "list_vab_pdf;1;2025;1;1"));
      pdfs.push_back(stored);
    }
  }
};

Archive &archive() {
  static Archive a;
  return a;
}

void BM_TreeBuild(benchmark::State &state) {
  Archive &a = archive();
  std::string tmp = a.dir.file("label.pdf");
  keLvTreeEnv env;
  env.archiveDir = a.root;
  env.lastOnly = false;
  // Every invoice is deciphered over the same temporary file, so the calls must come one after the
  // other. The label stays "Rechnung" if deciphering fails.
  env.invoiceLabel = [&tmp](tevq_kesa_lv_data *e, tev_el_estack *es) {
    std::string label = "Rechnung";
    if (tev_xml2_decrypt2(e->fname, tmp.c_str(), kBenchKey, 1, 256, nullptr, 0, es) == 0)
      ke_lv_invoice_label(tmp.c_str(), &label, es);
    return label;
  };
  for (auto _ : state) {
    // Declared inside the loop, so freeing the rows is part of the measured time.
    std::vector<std::unique_ptr<keLvRow>> top;
    int failures = 0;
    tev_el_estack *es = tev_err_new();
    ke_lv_tree_build(env, &top, &failures, es);
    if (failures || top.size() != kCompanies) state.SkipWithError("tree incomplete");
    tev_err_free(es);
  }
  // The count is that of one iteration; the flag multiplies it by the iterations and divides by
  // the time. A build in 0.5 s shows 108,000 files/s.
  state.counters["files/s"] =
      benchmark::Counter(double(kCompanies) * kMonths * kRuns * kFilesPerRun,
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TreeBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TreeWalk(benchmark::State &state) {
  Archive &a = archive();
  for (auto _ : state) {
    size_t n = 0;
    // Adding up the name lengths gives the walk a result that DoNotOptimize can keep alive. No
    // file is opened.
    for (auto &e : fs::recursive_directory_iterator(a.root)) n += e.path().filename().native().size();
    benchmark::DoNotOptimize(n);
  }
  state.counters["files/s"] =
      benchmark::Counter(double(kCompanies) * kMonths * kRuns * kFilesPerRun,
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TreeWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MergeDeciphered(benchmark::State &state) {
  Archive &a = archive();
  std::string folder = a.dir.file("mrg"), out = a.dir.file("merged.pdf");
  for (auto _ : state) {
    fs::create_directories(folder);
    tev_el_estack *es = tev_err_new();
    tevqPdfDoc doc(out.c_str(), es);
    for (int i = 0; i < kMergeFiles; ++i) {
      std::string part = folder + "/" + std::to_string(i) + ".pdf";
      // A part that fails to decipher is not handed to the merger.
      if (ke_lv_export_part(a.pdfs[i].c_str(), part.c_str(), kBenchKey, es) != 0 ||
          doc.addPDF(part.c_str(), 0) != 0)
        state.SkipWithError("extraction fails");
    }
    if (doc.exec() != 0) state.SkipWithError("merge fails");
    tev_err_free(es);
    // The parts go only after exec(), so they are there however late the merger reads them. Making
    // and removing the folder counts in the time.
    fs::remove_all(folder);
  }
  state.counters["files/s"] =
      benchmark::Counter(kMergeFiles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MergeDeciphered)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MergeQpdf(benchmark::State &state) {
  Archive &a = archive();
  std::string cmd = "qpdf --empty --pages";
  for (const auto &f : a.plainPdfs) cmd += " " + f;
  cmd += " -- " + a.dir.file("qpdf.pdf");
  for (auto _ : state)
    if (system(cmd.c_str()) != 0) state.SkipWithError("qpdf fails");
  state.counters["files/s"] =
      benchmark::Counter(kMergeFiles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MergeQpdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  return ke_bench::runWithRatios(argc, argv, true, [](const ke_bench::RatioReporter &r) {
    // If the walk takes 50 ms, the build may take 1,000 ms.
    r.slower("BM_TreeBuild", "BM_TreeWalk", 20.0);
    // Our side also deciphers within its time, while qpdf reads plain files.
    r.slower("BM_MergeDeciphered", "BM_MergeQpdf", 1.5);
  });
}
