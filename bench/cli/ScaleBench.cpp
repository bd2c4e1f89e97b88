// karvelo-cli on a large nested tree of tiny pages: time per file at two
// sizes of the same tree (a tenth of it and all of it), so that a run that
// stops being linear shows as a rising us_per_file (wall time) and
// cpu_us_per_file (the child's processor time, user and system, which a
// loaded machine disturbs less), and the peak memory of the spawned
// karvelo-cli (its maximum resident set from wait4) as the counter
// peak_rss_MB.
//   BM_TreeDryRun/<files>  karvelo-cli --dry-run with all four edits
//   BM_TreeRun/<files>     karvelo-cli --rewrite-all --remove-font
//                          --remove-align, rewriting every file durably
//                          (once each, after the dry runs)
// The tree holds KARVELO_BENCH_TREE_FILES pages (default 100000; ask for
// 1000000 to check a million), in ten top folders of 100 folders each with
// the pages spread evenly over them; the tenth is one top folder. It is
// built once under KARVELO_BENCH_DIR (default the temporary folder) and
// removed at the end.
//   KARVELO_BENCH_TREE_FILES=1000000 ./cli_scale_bench
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

namespace {

namespace fs = std::filesystem;

const long kTreeFiles = bench_support::EnvNumber("KARVELO_BENCH_TREE_FILES", 100000);
constexpr long kTopFolders = 10;
constexpr long kSubFolders = 100;

// The tree, built on first use: top folders t0..t9, each with s00..s99.
const std::string& Tree() {
  static const std::string root = [] {
    const std::string tree = bench_support::BenchFolder() + "/tree";
    const std::string page =
        "<HTML><HEAD><TITLE>x</TITLE></HEAD><BODY><P ALIGN=center><FONT "
        "size=2>klein</FONT></P></BODY></HTML>\r\n";
    for (long i = 0; i < kTreeFiles; ++i) {
      const long folder = i % (kTopFolders * kSubFolders);
      const std::string dir = tree + "/t" + std::to_string(folder / kSubFolders) + "/s" +
                              std::to_string(folder % kSubFolders);
      if (i < kTopFolders * kSubFolders) fs::create_directories(dir);
      bench_support::WriteWhole(dir + "/seite" + std::to_string(i) + ".html", page);
    }
    ::sync();
    return tree;
  }();
  return root;
}

struct ChildResult {
  double seconds = 0;
  double cpu_seconds = 0;
  double peak_rss_mb = 0;
};

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
}

// Runs karvelo-cli with `args`, its output thrown away; aborts unless it
// ends with exit code 0.
ChildResult RunCli(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const test_support::ChildEnd end =
      bench_support::RunOrAbort(KARVELO_CLI, args, {.output = "/dev/null", .error = "/dev/null"});
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          Seconds(end.usage.ru_utime) + Seconds(end.usage.ru_stime),
          static_cast<double>(end.usage.ru_maxrss) / 1024.0};  // KiB on Linux
}

// The folder with `files` of the tree's pages: a top folder, or the tree.
std::string FolderWith(long files) { return files == kTreeFiles ? Tree() : Tree() + "/t0"; }

// Runs karvelo-cli with `args` once per iteration and reports its figures.
void TimeCli(benchmark::State& state, long files, const std::vector<std::string>& args) {
  double seconds = 0, cpu = 0, peak = 0;
  for (auto _ : state) {
    const ChildResult result = RunCli(args);
    state.SetIterationTime(result.seconds);
    seconds += result.seconds;
    cpu += result.cpu_seconds;
    peak = std::max(peak, result.peak_rss_mb);
  }
  const double per_file =
      1e6 / static_cast<double>(state.iterations()) / static_cast<double>(files);
  state.counters["files"] = static_cast<double>(files);
  state.counters["us_per_file"] = seconds * per_file;
  state.counters["cpu_us_per_file"] = cpu * per_file;
  state.counters["peak_rss_MB"] = peak;
}

void BM_TreeDryRun(benchmark::State& state) {
  const long files = state.range(0);
  const std::vector<std::string> args = {
      "--dry-run",        "--remove-font", "--remove-align", "--remove-stylesheet",
      "--add-stylesheet", "neu.css",       FolderWith(files)};
  TimeCli(state, files, args);
}

void BM_TreeRun(benchmark::State& state) {
  const long files = state.range(0);
  const std::vector<std::string> args = {"--rewrite-all", "--remove-font", "--remove-align",
                                         FolderWith(files)};
  TimeCli(state, files, args);
}

}  // namespace

BENCHMARK(BM_TreeDryRun)
    ->Arg(kTreeFiles / kTopFolders)
    ->Arg(kTreeFiles)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
// Every file rewritten, also those an earlier run changed.
BENCHMARK(BM_TreeRun)
    ->Arg(kTreeFiles / kTopFolders)
    ->Arg(kTreeFiles)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
