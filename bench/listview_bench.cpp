// Typing into the search field of a long page list: each keystroke runs the
// list's text search (lookup: grey the rows without the text, select the best
// one) or its marking (markMatches), and the window repaints. Beside it the
// floor: a plain case-insensitive substring scan of the same 30,000 texts that
// finds the best row and touches nothing.
//
//   ke_listview_bench [--benchmark_filter=...]
// Figure: time per keystroke (rows/s).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <vector>

#include "ke_bench_ratio.h"
#include "tevQListViewItem.h"
#include "tevqKesaListView.h"

namespace {

constexpr int kRows = 10000;
const char *const kKeys[] = {"z", "zu", "zus", "zusc", "zusch", "zuschl", "zusch", "zusc", "zus", "zu"};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

QStringList rowTexts(int i) {
  static const char *const names[] = {"Gehalt", "Zuschlag Nacht", "Urlaubsgeld", "Fahrtkosten",
                                      "Zuschuss Kantine", "Provision", "Sachbezug"};
  char n[16];
  std::snprintf(n, sizeof n, "%04d", i);
  return {QString::fromLatin1(n), QString::fromLatin1(names[i % 7]) + QStringLiteral(" %1").arg(i),
          QStringLiteral("Konto %1").arg(4000 + i % 97)};
}

struct Fixture {
  QWidget window;
  tevqKesaListView *lv;
  std::vector<QString> texts;  // the same texts, row by row
  Fixture() {
    window.resize(500, 400);
    lv = new tevqKesaListView(&window);
    lv->setGeometry(0, 0, 500, 400);
    lv->setColumnCount(3);
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < kRows; ++i) {
      const QStringList t = rowTexts(i);
      rows.append(new tevQListViewItem(static_cast<QTreeWidget *>(nullptr), t));
      for (const QString &s : t) texts.push_back(s);
    }
    lv->addTopLevelItems(rows);
    window.show();
    QApplication::processEvents();
  }
};

Fixture *g_fixture = nullptr;  // made on first use, freed before the application

Fixture &fixture() {
  if (!g_fixture) g_fixture = new Fixture;
  return *g_fixture;
}

void BM_ListLookup(benchmark::State &state) {
  Fixture &f = fixture();
  int k = 0;
  for (auto _ : state) {
    f.lv->lookup(QString::fromLatin1(kKeys[k++ % kKeyCount]));
    QApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ListLookup)->Unit(benchmark::kMillisecond);

void BM_ListMarkMatches(benchmark::State &state) {
  Fixture &f = fixture();
  int k = 0;
  for (auto _ : state) {
    f.lv->markMatches(QString::fromLatin1(kKeys[k++ % kKeyCount]));
    QApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ListMarkMatches)->Unit(benchmark::kMillisecond);

void BM_PlainSubstringScan(benchmark::State &state) {
  Fixture &f = fixture();
  int k = 0;
  for (auto _ : state) {
    const QString key = QString::fromLatin1(kKeys[k++ % kKeyCount]);
    int best = -1, bestPos = 9999;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < 3; ++c) {
        const int pos = f.texts[r * 3 + c].indexOf(key, 0, Qt::CaseInsensitive);
        if (pos < 0) continue;
        if (pos < bestPos) {
          bestPos = pos;
          best = r;
        }
        break;
      }
    }
    benchmark::DoNotOptimize(best);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainSubstringScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  ke_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.slower("BM_ListLookup", "BM_PlainSubstringScan", 4.0);
  reporter.slower("BM_ListMarkMatches", "BM_PlainSubstringScan", 4.0);
  std::fflush(stdout);
  delete g_fixture;
  benchmark::Shutdown();
  return 0;
}
