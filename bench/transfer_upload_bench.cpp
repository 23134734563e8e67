// A 200 MB raw upload (multipart field "file_content") through the transfer
// object over loopback, in MB/s, beside the curl command line sending the same
// file to the same server in the same run; while the object's worker sends,
// the GUI thread's event loop keeps turning (events per second).

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

#include "http_transfer.h"
#include "ke_bench_ratio.h"

namespace {

constexpr size_t kFileBytes = 200u << 20;

// The receiving end: reads every upload to its end and forgets it.
struct Sink {
  httplib::Server server;
  std::thread thread;
  int port = -1;
  std::atomic<size_t> received{0};

  Sink() {
    server.Post("/upload", [this](const httplib::Request &req, httplib::Response &res,
                                  const httplib::ContentReader &reader) {
      size_t n = 0;
      if (req.is_multipart_form_data())
        reader([](const httplib::MultipartFormData &) { return true; },
               [&](const char *, size_t len) {
                 n += len;
                 return true;
               });
      else
        reader([&](const char *, size_t len) {
          n += len;
          return true;
        });
      received = n;
      res.set_content("ok\n", "text/plain");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Sink() {
    server.stop();
    thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/upload"; }
};

struct Fixture {
  std::string root, file;
  Sink sink;
  Fixture() {
    char tmpl[] = "/tmp/ke-upload-bench-XXXXXX";
    if (!mkdtemp(tmpl)) abort();
    root = tmpl;
    file = root + "/run.zip";
    FILE *out = fopen(file.c_str(), "wb");
    if (!out) abort();
    std::string block(1 << 20, '\0');
    unsigned x = 4711;
    for (size_t done = 0; done < kFileBytes; done += block.size()) {
      for (char &c : block) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
      fwrite(block.data(), 1, block.size(), out);
    }
    fclose(out);
  }
  ~Fixture() {
    unlink(file.c_str());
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
    receiver.completed = -1;
    long count = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++count; });
    QElapsedTimer clock;
    clock.start();
    tick.start();
    if (!transfer.startNextRequest(&receiver)) state.SkipWithError("busy");
    if (receiver.completed < 0) receiver.loop.exec();
    tick.stop();
    seconds += clock.elapsed() / 1000.0;
    ticks += count;
    if (receiver.completed != 0 || transfer.internalError() || f.sink.received < kFileBytes)
      state.SkipWithError("upload failed");
  }
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(kFileBytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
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
  QCoreApplication app(argc, argv);
  ke_bench::initialize(&argc, argv);
  ke_bench::RatioReporter reporter(true);  // curl runs as a child process
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.faster("BM_UploadTransferObject", "BM_UploadCurlCommandLine", 0.8);
  benchmark::Shutdown();
  return 0;
}

#include "transfer_upload_bench.moc"
