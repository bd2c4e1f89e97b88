// karvelo-cli against the floors of its work, side by side in one run. The
// real program is spawned on a folder of many small files
// (KARVELO_BENCH_FILES, default 10000, of about 10 KiB, in which every file
// has something for each edit):
//   BM_CliRun           karvelo-cli with all four edits (process start, folder
//                       walk, run, summary included)
//   BM_DurableFloor     read each file, write a new file, fsync it, rename it
//                       over the original: the least any run that never loses
//                       a file must do (the same floor as batch_bench)
//   BM_CliDryRun        karvelo-cli --dry-run with all four edits
//   BM_CliDryRunDiff    karvelo-cli --dry-run --diff with all four edits, the
//                       diffs written to a file: every line of these pages
//                       changes, the most diff a page can give; to be set
//                       beside BM_CliRun (at most 1.5 times its time)
//   BM_CliDryRunClean   the same on files the edits no longer change (a site
//                       cleaned before), where every text is compared in full
//   BM_ReadFloor        open, read whole and close each file: just reading
//   BM_WalkReadFloor    the same after finding the files in the folder (as a
//                       command given the folder must), for scale
//   BM_CliRunMixed      karvelo-cli --remove-font --remove-align on a site of
//                       which one page in four still has something to change
//                       (the others cleaned before): no backups
//   BM_CliBackupMixed   the same with --backup: a first pass in memory finds
//                       the changed pages, and only they are copied
//   BM_CliBackupAllMixed the same with --backup --rewrite-all: every page is
//                       copied and written, as the window does
//   BM_CoreDryRun       for attribution: the same dry run inside this process
//                       (RunBatch through the dry-run decorators over the
//                       system's file service), without process start, folder
//                       walk and the list's identity checks
//   BM_CoreDryRunWarnings the same with the warnings scan of every page, as
//                       the command makes it (at most 1.2 times the dry run)
// The files live in a fresh folder under KARVELO_BENCH_DIR (default the
// temporary folder), removed at the end; before each timed run of the
// durable pair they are written afresh and flushed to disk. The ratios of
// the means are printed after the table.
//
// Run it with --benchmark_repetitions=3 --benchmark_enable_random_interleaving
// (as `make bench` does): deleting thousands of files slows the creation of
// files after it, so a fixed order would favour whichever comes first.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "batch/BatchRun.h"
#include "bench/BenchSupport.h"
#include "cli/CliFileServices.h"
#include "cli/CliOptions.h"
#include "cli/CliSeams.h"
#include "cli/Console.h"
#include "files/FileService.h"

namespace {

namespace fs = std::filesystem;
using bench_support::BenchFolder;
using bench_support::EntryPath;
using bench_support::EnvNumber;
using bench_support::SmallPage;
using bench_support::Totals;
using bench_support::WriteWhole;

const long kFiles = EnvNumber("KARVELO_BENCH_FILES", 10000);

// A page as a run with all four edits leaves it: nothing left to change but
// the insertion, which a clean run does not ask for.
std::string CleanPage(long index) {
  std::string text = "<HTML><HEAD>\n\r<link rel=\"stylesheet\" href=\"neu.css\">\n\r<TITLE>Seite " +
                     std::to_string(index) + "</TITLE></HEAD>\r\n<BODY>\r\n";
  for (int row = 0; text.size() < 10 * 1024 - 200; ++row)
    text +=
        "<TR><TD >Zeile " + std::to_string(row) + " mit etwas Text und etwas mehr</TD></TR>\r\n";
  return text + "</BODY></HTML>\r\n";
}

void PrepareFiles(const std::string& folder, std::string (*page)(long)) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (long i = 0; i < kFiles; ++i) WriteWhole(EntryPath(folder, i), page(i));
  ::sync();
}

// Processor time of this process and its finished children (the spawned
// karvelo-cli), which a loaded machine distorts less than wall time.
double CpuSeconds() {
  double total = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    struct rusage usage {};
    ::getrusage(who, &usage);
    total += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  }
  return total;
}
// Times `body` per iteration; `prepare` runs outside the clock before each.
template <typename Prepare, typename Body>
void Time(benchmark::State& state, const std::string& key, Prepare prepare, Body body) {
  double total = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    const double cpu_start = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += CpuSeconds() - cpu_start;
  }
  Totals()[key].Add(total, static_cast<long>(state.iterations()), cpu);
  state.counters["files"] = static_cast<double>(kFiles);
  state.counters["us_per_file"] = benchmark::Counter(
      1e6 * total / static_cast<double>(state.iterations()) / static_cast<double>(kFiles));
}

// Runs karvelo-cli with `args`, its output thrown away (or written to
// `out`); aborts unless it ends with exit code 0.
void RunCli(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
  bench_support::RunOrAbort(KARVELO_CLI, args, {.output = out, .error = "/dev/null"});
}

const std::vector<std::string> kAllEdits = {"--remove-font", "--remove-align",
                                            "--remove-stylesheet", "--add-stylesheet", "neu.css"};

std::vector<std::string> With(std::vector<std::string> args, const std::string& folder) {
  args.push_back(folder);
  return args;
}

// ---- the durable pair ----

// batch_bench's floor: read whole, write a new file, fsync, rename over the original.
void DurableRewrite(const std::string& path, const std::string& temp) {
  bench_support::RewriteFile(path, temp, true);
}

void BM_DurableFloor(benchmark::State& state) {
  const std::string folder = BenchFolder() + "/durable";
  Time(
      state, "floor", [&] { PrepareFiles(folder, SmallPage); },
      [&] {
        for (long i = 0; i < kFiles; ++i)
          DurableRewrite(EntryPath(folder, i), folder + "/.floor-tmp");
      });
}

void BM_CliRun(benchmark::State& state) {
  const std::string folder = BenchFolder() + "/durable";
  Time(
      state, "cli run", [&] { PrepareFiles(folder, SmallPage); },
      [&] { RunCli(With(kAllEdits, folder)); });
}

// ---- backups of the changed pages only ----

// One page in four with FONT tags and ALIGN attributes, the others clean.
std::string MixedPage(long index) { return index % 4 == 0 ? SmallPage(index) : CleanPage(index); }

const std::vector<std::string> kFontAndAlign = {"--quiet", "--remove-font", "--remove-align"};

std::vector<std::string> Plus(std::vector<std::string> args, std::vector<std::string> more,
                              const std::string& folder) {
  args.insert(args.end(), more.begin(), more.end());
  args.push_back(folder);
  return args;
}

void BM_CliRunMixed(benchmark::State& state) {
  const std::string folder = BenchFolder() + "/mixed";
  Time(
      state, "mixed run", [&] { PrepareFiles(folder, MixedPage); },
      [&] { RunCli(Plus(kFontAndAlign, {}, folder)); });
}

void BM_CliBackupMixed(benchmark::State& state) {
  const std::string folder = BenchFolder() + "/mixed";
  Time(
      state, "mixed backup", [&] { PrepareFiles(folder, MixedPage); },
      [&] { RunCli(Plus(kFontAndAlign, {"--backup"}, folder)); });
  const long copies =
      std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                    [](const fs::directory_entry& entry) {
                      return entry.path().filename().string().starts_with("backup_");
                    });
  if (copies != (kFiles + 3) / 4) std::abort();
  state.counters["copies"] = static_cast<double>(copies);
}

void BM_CliBackupAllMixed(benchmark::State& state) {
  const std::string folder = BenchFolder() + "/mixed";
  Time(
      state, "mixed backup all", [&] { PrepareFiles(folder, MixedPage); },
      [&] {
        RunCli(Plus(kFontAndAlign, {"--backup", "--rewrite-all"}, folder));
      });
}

// ---- the reading pair: files written once, read again and again ----

const std::string& ReadFolder(std::string (*page)(long), const char* name) {
  static std::map<std::string, std::string> made;
  auto found = made.find(name);
  if (found == made.end()) {
    const std::string folder = BenchFolder() + "/" + name;
    PrepareFiles(folder, page);
    found = made.emplace(name, folder).first;
  }
  return found->second;
}

void ReadWhole(const std::string& path, std::string& buffer) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (in < 0 || ::fstat(in, &st) != 0) std::abort();
  buffer.resize(static_cast<std::size_t>(st.st_size));
  if (::read(in, buffer.data(), buffer.size()) != st.st_size) std::abort();
  ::close(in);
}

void BM_ReadFloor(benchmark::State& state) {
  const std::string& folder = ReadFolder(SmallPage, "read");
  std::string buffer;
  Time(
      state, "read", [] {},
      [&] {
        for (long i = 0; i < kFiles; ++i) ReadWhole(EntryPath(folder, i), buffer);
        benchmark::DoNotOptimize(buffer.data());
      });
}

void BM_WalkReadFloor(benchmark::State& state) {
  const std::string& folder = ReadFolder(SmallPage, "read");
  std::string buffer;
  Time(
      state, "walk + read", [] {},
      [&] {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
          if (entry.is_regular_file()) ReadWhole(entry.path().string(), buffer);
        benchmark::DoNotOptimize(buffer.data());
      });
}

void BM_CliDryRun(benchmark::State& state) {
  const std::string& folder = ReadFolder(SmallPage, "read");
  std::vector<std::string> args = With(kAllEdits, folder);
  args.insert(args.begin(), "--dry-run");
  args.insert(args.begin(), "--quiet");
  Time(
      state, "cli dry run", [] {}, [&] { RunCli(args); });
}

void BM_CliDryRunDiff(benchmark::State& state) {
  const std::string& folder = ReadFolder(SmallPage, "read");
  std::vector<std::string> args = With(kAllEdits, folder);
  args.insert(args.begin(), {"--quiet", "--dry-run", "--diff"});
  const std::string out = BenchFolder() + "/diff.out";
  Time(
      state, "cli dry run diff", [] {}, [&] { RunCli(args, out); });
  state.counters["diff_MiB"] = static_cast<double>(fs::file_size(out)) / (1 << 20);
  fs::remove(out);
}

void BM_CliDryRunClean(benchmark::State& state) {
  const std::string& folder = ReadFolder(CleanPage, "clean");
  const std::vector<std::string> args = {"--quiet", "--dry-run", "--remove-font", "--remove-align",
                                         folder};
  Time(
      state, "cli dry run clean", [] {}, [&] { RunCli(args); });
}

// The dry run inside this process; with `warnings`, the warnings scan of
// every loaded page as the command makes it (WarningFileService).
void CoreDryRun(benchmark::State& state, const char* key, bool warnings) {
  const std::string& folder = ReadFolder(SmallPage, "read");
  std::vector<std::string> files;
  for (long i = 0; i < kFiles; ++i) files.push_back(EntryPath(folder, i));
  cli::CliOptions options;
  options.edits = markup::EditSet::All();
  options.href = "neu.css";
  std::FILE* null = std::fopen("/dev/null", "w");
  Time(
      state, key, [] {},
      [&] {
        cli::Console console(null, null, stdin, {});
        cli::RunTally tally;
        const std::unique_ptr<files::FileService> system = files::MakeSystemFileService();
        cli::DryRunFileService dry(*system);
        cli::ChangeFilterFileService filter(dry, {.skip_unchanged = true, .dry_run = true}, console,
                                            tally);
        cli::WarningFileService warned(filter, options.edits, /*quiet=*/true, console, tally);
        cli::CliRunHost window(files, options, console);
        cli::CliPlatform platform(cli::BackupErrorAnswer::Stop, console);
        batch::RunBatch(window, platform,
                        warnings ? static_cast<files::FileService&>(warned) : filter);
        if (tally.changed != kFiles) std::abort();
      });
  std::fclose(null);
}

void BM_CoreDryRun(benchmark::State& state) { CoreDryRun(state, "core dry run", false); }
void BM_CoreDryRunWarnings(benchmark::State& state) {
  CoreDryRun(state, "core dry run warned", true);
}

BENCHMARK(BM_DurableFloor)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CliRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ReadFloor)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalkReadFloor)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliDryRun)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliDryRunDiff)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CliDryRunClean)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreDryRun)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreDryRunWarnings)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliRunMixed)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CliBackupMixed)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CliBackupAllMixed)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  auto& t = Totals();
  auto ratio = [&](const char* a, const char* b) {
    if (t[a].Mean() > 0 && t[b].Mean() > 0 && t[b].CpuMean() > 0)
      std::printf("  %-18s / %-12s = %5.2f   %5.2f\n", a, b, t[a].Mean() / t[b].Mean(),
                  t[a].CpuMean() / t[b].CpuMean());
  };
  std::printf("Ratios of the mean times over all repetitions (%ld small files):\n", kFiles);
  std::printf("  %-33s   wall    cpu\n", "");
  ratio("cli run", "floor");
  ratio("mixed backup", "mixed run");
  ratio("mixed backup all", "mixed run");
  ratio("mixed backup", "mixed backup all");
  ratio("cli dry run diff", "cli run");
  ratio("cli dry run", "read");
  ratio("cli dry run clean", "read");
  ratio("cli dry run", "walk + read");
  ratio("core dry run", "read");
  ratio("cli dry run", "core dry run");
  ratio("core dry run warned", "core dry run");
  return 0;
}
