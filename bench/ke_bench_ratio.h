#pragma once
// Ratio lines of the benchmarks: a console reporter that keeps the time per
// iteration of every run, and prints, after the runs, how two of them compare
// with the goal each ratio has.
//
//   ke_bench::RatioReporter reporter;              // CPU time of this process
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//   reporter.faster("BM_Ours", "BM_Floor", 0.8);   // ours runs at >= 0.8 of the floor's speed
//   reporter.shown("BM_Ours", "BM_Other");         // the same ratio, without a goal
//   reporter.slower("BM_Ours", "BM_Floor", 2.0);   // ours takes <= 2 times the floor's time
//   reporter.fasterPer("BM_Get/1000/51200", 51.2e6, "BM_Get/1/5242880", 5.24e6, 0.5);
//                                                  // MB/s of one case >= 0.5 of another's
//
// or, as the whole of main() after the application's set-up:
//
//   return ke_bench::runWithRatios(argc, argv, false, [](const ke_bench::RatioReporter &r) {
//     r.faster("BM_Ours", "BM_Floor", 0.8);
//   });
//
// CPU time is the measure where both sides run in this process: on a shared
// machine it does not count the time other processes hold the cores. Where one
// side runs a tool as a child process (its CPU time is not ours), wall-clock
// time is the measure (RatioReporter(true)). With --benchmark_repetitions the
// best repetition counts; ke_bench::initialize makes that five repetitions
// (or as many as the benchmark asks for) in shuffled order unless the command
// line says otherwise, so that a slow spell of the machine falls on both sides
// of a ratio alike.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ke_bench {

// benchmark::Initialize with five (or repetitions) shuffled repetitions of
// each benchmark unless the command line asks for repetitions or an order
// itself.
inline void initialize(int *argc, char **argv, int repetitions = 5) {
  static std::vector<char *> args;
  static char reps[48];
  snprintf(reps, sizeof reps, "--benchmark_repetitions=%d", repetitions);
  static char shuffle[] = "--benchmark_enable_random_interleaving=true";
  bool has_reps = false, has_order = false;
  for (int i = 1; i < *argc; ++i) {
    has_reps = has_reps || strstr(argv[i], "--benchmark_repetitions") == argv[i];
    has_order = has_order || strstr(argv[i], "--benchmark_enable_random_interleaving") == argv[i];
  }
  args.assign(argv, argv + *argc);
  if (!has_reps) args.push_back(reps);
  if (!has_order) args.push_back(shuffle);
  int n = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  *argc = n;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(bool wall_clock = false) : wall_clock_(wall_clock) {}

  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &r : runs) {
      if (r.iterations <= 0 || r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      const double t = (wall_clock_ ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime()) /
                       benchmark::GetTimeUnitMultiplier(r.time_unit);
      keep(r.run_name.function_name, t);
      // A benchmark with arguments is also found by its name with them,
      // e.g. "BM_Get/1000/51200".
      if (!r.run_name.args.empty()) keep(r.run_name.function_name + "/" + r.run_name.args, t);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Speed of a relative to b (b's time over a's time), with its lower bound.
  void faster(const char *a, const char *b, double goal) const {
    line(a, b, "speed", true, goal);
  }
  // Speed of a relative to b, shown without a goal.
  void shown(const char *a, const char *b) const {
    auto ia = seconds_.find(a), ib = seconds_.find(b);
    if (ia == seconds_.end() || ib == seconds_.end() || ia->second <= 0 || ib->second <= 0)
      return;
    printf("ratio speed of %s to %s: %.3f (%s time; shown for comparison)\n", a, b,
           ib->second / ia->second, wall_clock_ ? "wall-clock" : "CPU");
  }
  // Time of a relative to b, with its upper bound.
  void slower(const char *a, const char *b, double goal) const {
    line(a, b, "time", false, goal);
  }
  // Speed of a relative to b where an iteration of each does a different
  // amount of work (units_a, units_b: bytes, files, ...): units per second of
  // a over units per second of b, with its lower bound.
  void fasterPer(const char *a, double units_a, const char *b, double units_b,
                 double goal) const {
    auto ia = seconds_.find(a), ib = seconds_.find(b);
    if (ia == seconds_.end() || ib == seconds_.end() || ia->second <= 0 || ib->second <= 0 ||
        units_a <= 0 || units_b <= 0)
      return;
    const double r = (units_a / ia->second) / (units_b / ib->second);
    printf("ratio speed per unit of %s to %s: %.3f (%s time; goal >= %.2f: %s)\n", a, b, r,
           wall_clock_ ? "wall-clock" : "CPU", goal, r >= goal ? "met" : "NOT met");
  }

 private:
  void keep(const std::string &name, double t) {
    auto it = seconds_.find(name);
    if (it == seconds_.end() || t < it->second) seconds_[name] = t;
  }

  void line(const char *a, const char *b, const char *what, bool speed, double goal) const {
    auto ia = seconds_.find(a), ib = seconds_.find(b);
    if (ia == seconds_.end() || ib == seconds_.end() || ia->second <= 0 || ib->second <= 0)
      return;
    const double r = speed ? ib->second / ia->second : ia->second / ib->second;
    const bool met = speed ? r >= goal : r <= goal;
    printf("ratio %s of %s to %s: %.3f (%s time; goal %s %.2f: %s)\n", what, a, b, r,
           wall_clock_ ? "wall-clock" : "CPU", speed ? ">=" : "<=", goal, met ? "met" : "NOT met");
  }

  bool wall_clock_;
  std::map<std::string, double> seconds_;
};

// initialize (with repetitions), the runs with a RatioReporter (wall-clock
// time if wall_clock), then the ratio lines that ratios(reporter) prints.
template <class Ratios>
int runWithRatios(int &argc, char **argv, bool wall_clock, Ratios ratios, int repetitions = 5) {
  initialize(&argc, argv, repetitions);
  RatioReporter reporter(wall_clock);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  ratios(static_cast<const RatioReporter &>(reporter));
  benchmark::Shutdown();
  return 0;
}

}  // namespace ke_bench
