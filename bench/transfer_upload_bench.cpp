// A 200 MB raw upload (multipart field "file_content") through the transfer
// object over loopback, in MB/s, beside the curl command line sending the same
// file to the same server in the same run; while the object's worker sends,
// the GUI thread's event loop keeps turning (events per second).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "http_transfer.h"
#include "ke_bench_files.h"
#include "ke_bench_http_sink.h"
#include "ke_bench_ratio.h"

namespace {

// Uploads a 200 MiB file to a local server through the transfer object, and with curl for
// comparison. The benchmark thread starts a request and then runs the receiver's event loop until
// the completion slot ends it. Meanwhile a zero-interval timer counts how often that loop gets
// round to it, which shows whether the thread stays responsive. Both benchmarks share the
// fixture's file and server and check the received byte count after each upload.
constexpr size_t kFileBytes = 200u << 20;

struct Fixture {
  std::string root, file;
  keBenchHttpSink sink;
  Fixture() {
    root = keBenchTempDir("/tmp/ke-upload-bench-XXXXXX");
    file = root + "/run.zip";
    keBenchWriteNoise(file, kFileBytes, 4711);
  }
  ~Fixture() {
    unlink(file.c_str());
    // Not created by the fixture itself, but rmdir fails on a folder that still holds a file.
    unlink((root + "/user.id").c_str());
    rmdir(root.c_str());
  }
};

Fixture &fixture() {
  static Fixture f;
  return f;
}

}  // namespace

class BenchReceiver : public QObject {
  Q_OBJECT
 public:
  QEventLoop loop;
  int completed = -1;
 public slots:
  void on_started() {}
  void on_completed(signed type) {
    // Stored before quit(), so the result is in place when exec() returns.
    completed = type;
    loop.quit();
  }
  void on_progressChanged(double, double) {}
};

namespace {

void BM_UploadTransferObject(benchmark::State &state) {
  Fixture &f = fixture();
  tevDocuments::HttpTransfer transfer(f.root, f.root, false, false);
  transfer.setUrl(f.sink.url().c_str());
  transfer.setTimeout(600000);
  BenchReceiver receiver;
  double ticks = 0, seconds = 0;
  for (auto _ : state) {
    transfer.resetResult();
    transfer.postRawFile(100, f.file, 6, "", "", "", "");
    // Back to "not finished"; otherwise the test before exec() would see the last upload's 0 and
    // not wait for this one.
    receiver.completed = -1;
    long count = 0;
    QTimer tick;
    // An interval of 0 fires whenever the loop has no other events waiting, so the count follows
    // the loop's turns.
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++count; });
    QElapsedTimer clock;
    clock.start();
    tick.start();
    if (!transfer.startNextRequest(&receiver)) state.SkipWithError("busy");
    // The request may already have completed inside startNextRequest. A quit() sent before exec()
    // has no effect, so entering the loop then would wait for a signal that has already come.
    if (receiver.completed < 0) receiver.loop.exec();
    tick.stop();
    seconds += clock.elapsed() / 1000.0;
    ticks += count;
    if (receiver.completed != 0 || transfer.internalError() || f.sink.received < kFileBytes)
      state.SkipWithError("upload failed");
  }
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(kFileBytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
  // Totals over all iterations: 30,000 ticks in 1.5 s give 20,000 events/s. The test avoids a
  // division by zero when no time was recorded.
  state.counters["GUI events/s"] = seconds > 0 ? ticks / seconds : 0;
}

void BM_UploadCurlCommandLine(benchmark::State &state) {
  Fixture &f = fixture();
  std::string command = "curl -s -o /dev/null -F 'file_content=@" + f.file + "' '" + f.sink.url() +
                        "?type=report&fkn=100&datalen=" + std::to_string(kFileBytes) + "'";
  for (auto _ : state) {
    if (system(command.c_str()) != 0 || f.sink.received < kFileBytes) state.SkipWithError("curl failed");
  }
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(kFileBytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

BENCHMARK(BM_UploadTransferObject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadCurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  // Has to exist before the benchmarks run, as their timer and event loop need an application
  // object.
  QCoreApplication app(argc, argv);
  // Wall-clock time: curl runs as a child process.
  return ke_bench::runWithRatios(argc, argv, true, [](const ke_bench::RatioReporter &r) {
    r.faster("BM_UploadTransferObject", "BM_UploadCurlCommandLine", 0.8);
  });
}

#include "transfer_upload_bench.moc"
