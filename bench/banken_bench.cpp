// Typing "Commerzbank, Köln" into the name field of the bank directory, key
// by key, over the whole Bundesbank directory (banken13.xml): each key runs
// the search (other fields, sort, grey rows, best row) and the window
// repaints; one iteration is the whole name typed into an empty field. Beside
// it the floor: a plain case-insensitive substring scan of the same texts for
// each of the name's prefixes, which finds the best row and touches nothing.
//
//   ke_banken_bench [--benchmark_filter=...]
// Figure: time per key (a person types about five keys a second; each key
// wants its answer within 100 ms).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "globals.h"
#include "ke_bench_gui.h"
#include "ke_bench_ratio.h"
#include "ke_fake_kesa.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_parse.h"
#include "tevqKesaBanken.h"
#include "tevqKesaLineEdit.h"

namespace {

const QString kName = QStringLiteral("Commerzbank, Köln");

struct BankBench {
  Globals *g = newGlobals();
  keFakeKesa kesa;
  tevqKesaBanken *dlg = nullptr;
  std::vector<QString> texts;  // code, BIC and name of every bank
  int banks = 0;
  BankBench() {
    g->banken = static_cast<tev_xml2_cel_banken *>(tev_xml2_cel_banken_new(nullptr, nullptr));
    tev_el_estack *st = tev_err_new();
    const std::string path = std::string(KE_REFERENCE_DIR) + "/etc/banken13.xml";
    if (tev_xml2_parse(path.c_str(), g->banken, tev_xml2_cel_banken_desc, 0, 0, st) != 0) {
      std::fprintf(stderr, "%s cannot be read\n", path.c_str());
      std::abort();
    }
    tev_err_free(st);
    for (xml2_list *l = g->banken->bank_list; l; l = l->next, ++banks) {
      auto *b = static_cast<tev_xml2_cel_bank *>(l->v);
      for (const char *t : {b->blz, b->bic, b->bank}) texts.push_back(QString::fromLatin1(t ? t : ""));
    }
    kesa.setGlobals(g);
    dlg = new tevqKesaBanken(&kesa, true);
    dlg->show();
    QApplication::processEvents();  // init() runs
  }
  ~BankBench() {
    delete dlg;
    freeGlobals(g);
  }
};

BankBench *g_bankBench = nullptr;  // made on first use, freed before the application

BankBench &bankBench() {
  if (!g_bankBench) g_bankBench = new BankBench;
  return *g_bankBench;
}

void BM_BankNameTyped(benchmark::State &state) {
  BankBench &b = bankBench();
  tevqKesaLineEdit *field = b.dlg->bankField();
  double total = 0, slowest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    field->clear();
    QApplication::processEvents();
    state.ResumeTiming();
    for (int n = 1; n <= kName.size(); ++n) {
      const auto t0 = std::chrono::steady_clock::now();
      field->setText(kName.left(n));
      QApplication::processEvents();
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      total += s;
      slowest = std::max(slowest, s);
    }
  }
  state.counters["banks"] = b.banks;
  state.counters["key_ms"] = total * 1000.0 / (static_cast<double>(state.iterations()) * kName.size());
  state.counters["slowest_key_ms"] = slowest * 1000.0;
}
BENCHMARK(BM_BankNameTyped)->Unit(benchmark::kMillisecond);

void BM_PlainBankScan(benchmark::State &state) {
  BankBench &b = bankBench();
  for (auto _ : state) {
    for (int n = 1; n <= kName.size(); ++n) {
      const QString key = kName.left(n);
      int best = -1, bestPos = 9999;
      for (int r = 0; r < b.banks; ++r)
        for (int c = 0; c < 3; ++c) {
          const int pos = b.texts[r * 3 + c].indexOf(key, 0, Qt::CaseInsensitive);
          if (pos < 0) continue;
          if (pos < bestPos) {
            bestPos = pos;
            best = r;
          }
          break;
        }
      benchmark::DoNotOptimize(best);
    }
  }
}
BENCHMARK(BM_PlainBankScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  keBenchGuiApp();
  return ke_bench::runWithRatios(argc, argv, false, [](const ke_bench::RatioReporter &r) {
    r.slower("BM_BankNameTyped", "BM_PlainBankScan", 4.0);
    std::fflush(stdout);
    delete g_bankBench;
    g_bankBench = nullptr;
  });
}
