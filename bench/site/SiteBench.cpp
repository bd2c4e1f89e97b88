// karvelo-cli on a tree shaped like a real site, beside the floors of its
// work, on a quiet and on a busy disk, side by side in one run.
//
// The tree is generated, never downloaded, from a fixed seed: folders of 1 to
// 500 files up to four levels deep, sizes spread log-normally from 100 bytes
// to 5 MB (median about 6 KB), legacy pages with FONT and ALIGN at varying
// density, pages and stylesheets the edits leave unchanged (about a third),
// links to files in other folders and read-only files (only for root, to
// whom they are writable; for anyone else they would fail). Its size is
// KARVELO_BENCH_SITE_FILES (default 2000 files). Every run removes FONT tags
// and ALIGN attributes:
//   BM_Changed          karvelo-cli: only the files the edits change are written
//   BM_RewriteAll       karvelo-cli --rewrite-all: every file is written
//   BM_KeepGoing        karvelo-cli --keep-going
//   BM_KeepGoingFailing the same on the tree with failing files in it (dangling
//                       links, hard-linked files), each reported on its own
//   BM_CoreRun          the core's run (as the window runs it) in this process
//                       over every file, with the file service as built, or
//                       with each file fsynced (eight at a time) in place of one
//                       syncfs per group: the two sync strategies
//   BM_DurableFloor     read each file, write a new file, fsync it, rename it
//                       over the original (the per-file-fsync floor)
//   BM_PlainRewrite     the same without fsync, for every file or only for the
//                       files the edits change
// Each with busy:1 runs while another thread writes steadily to the same
// filesystem (KARVELO_BENCH_BUSY_MIBS, default 32 MiB a second, into one file
// that is rewritten from its start every 512 MiB), as a download or a backup
// would; a sync of the whole filesystem then waits for its data too.
//
// KARVELO_BENCH_SITE_ONLY=/some/folder only writes the site there (with the
// failing files when KARVELO_BENCH_SITE_FAILING is set) and ends, for strace
// or perf; KARVELO_BENCH_VERBOSE=1 lets karvelo-cli's messages through.
//
// The tree lives in a fresh folder under KARVELO_BENCH_DIR (default the
// temporary folder), written afresh and flushed to disk before each timed
// run. Run it with --benchmark_repetitions=2
// --benchmark_enable_random_interleaving (as `make bench` does); the ratios
// of the means are printed after the table.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "batch/BatchRun.h"
#include "bench/BenchSupport.h"
#include "cli/CliOptions.h"
#include "cli/CliSeams.h"
#include "cli/Console.h"
#include "files/FileService.h"
#include "files/posix/PosixFileService.h"
#include "files/posix/SystemCalls.h"

namespace {

namespace fs = std::filesystem;
using bench_support::BenchFolder;
using bench_support::EnvNumber;
using bench_support::Totals;
using bench_support::WriteWhole;

const long kFiles = EnvNumber("KARVELO_BENCH_SITE_FILES", 2000);
const long kBusyMiBs = EnvNumber("KARVELO_BENCH_BUSY_MIBS", 32);
const bool kRoot = ::geteuid() == 0;

// ---- The generated site ----

struct SiteFile {
  std::string path;  // relative to the site's root
  std::string text;
  bool changes = false;  // the edits change it
  bool read_only = false;
};

struct Site {
  std::vector<std::string> folders;  // relative, parents first
  std::vector<SiteFile> files;
  std::vector<std::pair<std::string, std::string>> links;  // link, target (both relative)
  std::size_t bytes = 0;
  std::size_t changed_bytes = 0;
  long changed = 0;
};

std::string Words(std::mt19937_64& random, std::size_t length) {
  static const char* const kWords[] = {"Seite",  "mit",   "etwas",  "Text", "und",  "dem",
                                       "Archiv", "alter", "Inhalt", "hier", "dort", "Zeile"};
  std::string text;
  while (text.size() < length) {
    if (!text.empty()) text += ' ';
    text += kWords[random() % std::size(kWords)];
  }
  return text;
}

// A page of about `size` bytes. With `legacy`, one line in `every` has a FONT
// tag and an ALIGN attribute; otherwise the edits find nothing in it.
std::string Page(std::mt19937_64& random, std::size_t size, bool legacy, int every) {
  std::string text = "<HTML><HEAD><TITLE>" + Words(random, 20) + "</TITLE></HEAD>\r\n<BODY>\r\n";
  for (long line = 0; text.size() + 20 < size; ++line) {
    const std::size_t length = 20 + random() % 100;
    if (legacy && line % every == 0) {
      text += "<P ALIGN=center><FONT face=\"Arial\" size=2>" + Words(random, length) +
              "</FONT></P>\r\n";
    } else {
      text += "<P>" + Words(random, length) + "</P>\r\n";
    }
  }
  return text + "</BODY></HTML>\r\n";
}

std::string Stylesheet(std::mt19937_64& random, std::size_t size) {
  std::string text;
  for (long rule = 0; text.size() + 20 < size; ++rule)
    text += ".k" + std::to_string(rule) + " { text-align: left; color: #" +
            std::to_string(100000 + random() % 899999) + "; }\r\n";
  return text;
}

// The site of kFiles files, the same on every call.
const Site& MakeSite() {
  static const Site site = [] {
    Site s;
    std::mt19937_64 random(23);
    std::lognormal_distribution<double> size(std::log(6000.0), 1.5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Folders of 1 to 500 files (log-uniform: many small, a few large).
    std::vector<std::pair<std::string, int>> folders = {{"", 0}};  // path, depth
    long made = 0;
    for (int index = 0; made < kFiles; ++index) {
      // Under a random folder less than four levels deep, else at the top.
      auto [parent, depth] = folders[random() % folders.size()];
      if (depth >= 4) parent.clear(), depth = 0;
      const std::string folder = parent + "d" + std::to_string(index) + "/";
      folders.emplace_back(folder, depth + 1);
      s.folders.push_back(folder);
      const long count =
          std::min(kFiles - made, std::lround(std::exp(unit(random) * std::log(500.0))));
      for (long i = 0; i < count; ++i, ++made) {
        SiteFile file;
        const auto bytes =
            static_cast<std::size_t>(std::clamp(size(random), 100.0, 5.0 * 1000 * 1000));
        const double kind = unit(random);
        char name[32];
        if (kind < 0.1) {
          std::snprintf(name, sizeof name, "stil%04ld.css", made);
          file.text = Stylesheet(random, bytes);
        } else {
          std::snprintf(name, sizeof name, "seite%04ld.%s", made, kind < 0.3 ? "htm" : "html");
          file.changes = kind >= 0.35;
          file.text = Page(random, bytes, file.changes, 1 + static_cast<int>(random() % 30));
        }
        file.path = folder + name;
        file.read_only = kRoot && unit(random) < 0.05;
        s.bytes += file.text.size();
        if (file.changes) {
          s.changed_bytes += file.text.size();
          ++s.changed;
        }
        s.files.push_back(std::move(file));
      }
    }
    // Links to pages in other folders, about 3 in 100 files.
    for (long i = 0; i < kFiles / 33; ++i) {
      const SiteFile& target = s.files[random() % s.files.size()];
      const std::string& folder = s.folders[random() % s.folders.size()];
      s.links.emplace_back(folder + "verweis" + std::to_string(i) + ".html", target.path);
    }
    return s;
  }();
  return site;
}

// Writes the site under `root`, with `failing` files among it (a dangling
// link and a hard-linked file in every tenth folder), and flushes it to disk.
void WriteSite(const std::string& root, bool failing) {
  const Site& site = MakeSite();
  fs::remove_all(root);
  fs::create_directories(root);
  for (const std::string& folder : site.folders) fs::create_directories(root + "/" + folder);
  for (const SiteFile& file : site.files) {
    WriteWhole(root + "/" + file.path, file.text);
    if (file.read_only) ::chmod((root + "/" + file.path).c_str(), 0444);
  }
  for (const auto& [link, target] : site.links) {
    if (::symlink((root + "/" + target).c_str(), (root + "/" + link).c_str()) != 0) std::abort();
  }
  if (failing) {
    for (std::size_t i = 0; i < site.folders.size(); i += 10) {
      const std::string folder = root + "/" + site.folders[i];
      if (::symlink("fehlt.html", (folder + "kaputt.html").c_str()) != 0) std::abort();
      WriteWhole(folder + "zwilling1.html", "<P ALIGN=left>eins");
      if (::link((folder + "zwilling1.html").c_str(), (folder + "zwilling2.html").c_str()) != 0)
        std::abort();
    }
  }
  ::sync();
}

// ---- Timing ----

// Another program writing steadily to the filesystem of the bench folder,
// while it lives.
class BusyDisk {
 public:
  explicit BusyDisk(bool on) {
    if (!on) return;
    writer_ = std::thread([this] {
      const std::string path = BenchFolder() + "/busy.data";
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) std::abort();
      const std::string chunk(1 << 20, 'b');
      const auto start = std::chrono::steady_clock::now();
      long written = 0;
      while (!stop_) {
        if (written % 512 == 0 && ::lseek(fd, 0, SEEK_SET) != 0) std::abort();
        if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size()))
          std::abort();
        ++written;
        std::this_thread::sleep_until(
            start + std::chrono::microseconds(1000000 * written / std::max(kBusyMiBs, 1L)));
      }
      ::close(fd);
      ::unlink(path.c_str());
    });
    // Long enough for the writer's data to pile up as with a program that
    // has been writing for a while.
    std::this_thread::sleep_for(std::chrono::seconds(2));
  }
  ~BusyDisk() {
    stop_ = true;
    if (writer_.joinable()) writer_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread writer_;
};

// Times `body` once per iteration on a freshly written site (outside the
// clock), the disk busy when the benchmark's argument says so.
template <typename Body>
void Time(benchmark::State& state, const std::string& key, bool failing, Body body) {
  const bool busy = state.range(0) != 0;
  const std::string root = BenchFolder() + "/site";
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    WriteSite(root, failing);
    {
      BusyDisk disk(busy);
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      body(root);
      total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  Totals()[key + (busy ? " busy" : "")].Add(total, static_cast<long>(state.iterations()));
  const Site& site = MakeSite();
  state.counters["files"] = static_cast<double>(site.files.size());
  state.counters["MB"] = static_cast<double>(site.bytes) / 1e6;
  state.counters["changed"] = static_cast<double>(site.changed);
}

// Runs karvelo-cli with `args`, its output thrown away (its errors too,
// unless KARVELO_BENCH_VERBOSE is set); aborts unless it ends with
// `expected_exit`.
void RunCli(const std::vector<std::string>& args, int expected_exit = 0) {
  const char* errors = std::getenv("KARVELO_BENCH_VERBOSE") ? "" : "/dev/null";
  bench_support::RunOrAbort(KARVELO_CLI, args, {.output = "/dev/null", .error = errors},
                            expected_exit);
}

std::vector<std::string> Edits(const std::string& root, std::vector<std::string> more = {}) {
  more.insert(more.begin(), {"--remove-font", "--remove-align"});
  if (!std::getenv("KARVELO_BENCH_VERBOSE")) more.insert(more.begin(), "--quiet");
  more.push_back(root);
  return more;
}

void BM_Changed(benchmark::State& state) {
  Time(state, "changed", false, [](const std::string& root) { RunCli(Edits(root)); });
}

void BM_RewriteAll(benchmark::State& state) {
  Time(state, "rewrite-all", false,
       [](const std::string& root) { RunCli(Edits(root, {"--rewrite-all"})); });
}

void BM_KeepGoing(benchmark::State& state) {
  Time(state, "keep-going", false,
       [](const std::string& root) { RunCli(Edits(root, {"--keep-going"})); });
}

void BM_KeepGoingFailing(benchmark::State& state) {
  Time(state, "keep-going failing", true,
       [](const std::string& root) { RunCli(Edits(root, {"--keep-going"}), 1); });
}

// Syncs each file on its own: the file service's other strategy.
class EachFileSynced : public files::SystemCalls {
 public:
  int SyncWholeFilesystem(int) override {
    errno = ENOTSUP;
    return -1;
  }
};

void BM_CoreRun(benchmark::State& state) {
  const bool each = state.range(1) != 0;
  cli::CliOptions options;
  options.edits = {markup::Edit::kRemoveFont, markup::Edit::kRemoveAlign};
  std::FILE* null = std::fopen("/dev/null", "w");
  Time(state, each ? "core fsync each" : "core", false, [&](const std::string& root) {
    std::vector<std::string> files;
    for (const SiteFile& file : MakeSite().files) files.push_back(root + "/" + file.path);
    cli::Console console(null, null, stdin, {});
    cli::CliRunHost window(std::move(files), options, console);
    cli::CliPlatform platform(cli::BackupErrorAnswer::Stop, console);
    EachFileSynced each_file;
    const auto service = each ? files::MakePosixFileService(each_file)
                              : files::MakePosixFileService(files::RealSystemCalls());
    batch::RunBatch(window, platform, *service);
    if (!platform.error().empty()) std::abort();
  });
  std::fclose(null);
}

void Rewrite(const std::string& root, bool durable, bool changed_only) {
  for (const SiteFile& file : MakeSite().files) {
    if (changed_only && !file.changes) continue;
    const std::string path = root + "/" + file.path;
    bench_support::RewriteFile(path, path.substr(0, path.rfind('/')) + "/.floor-tmp", durable);
  }
}

void BM_DurableFloor(benchmark::State& state) {
  Time(state, "floor", false, [](const std::string& root) { Rewrite(root, true, false); });
}

void BM_PlainRewrite(benchmark::State& state) {
  const bool changed_only = state.range(1) != 0;
  Time(state, changed_only ? "no fsync changed" : "no fsync", false,
       [&](const std::string& root) { Rewrite(root, false, changed_only); });
}

void Busy(benchmark::internal::Benchmark* b) {
  b->ArgName("busy")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

void BusyAnd(benchmark::internal::Benchmark* b, const char* name) {
  b->ArgNames({"busy", name});
  for (int busy : {0, 1})
    for (int other : {0, 1}) b->Args({busy, other});
  b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

BENCHMARK(BM_Changed)->Apply(Busy);
BENCHMARK(BM_RewriteAll)->Apply(Busy);
BENCHMARK(BM_KeepGoing)->Apply(Busy);
BENCHMARK(BM_KeepGoingFailing)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CoreRun)->Apply([](benchmark::internal::Benchmark* b) { BusyAnd(b, "fsync_each"); });
BENCHMARK(BM_DurableFloor)->Apply(Busy);
BENCHMARK(BM_PlainRewrite)->Apply([](benchmark::internal::Benchmark* b) {
  BusyAnd(b, "changed_only");
});

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (const char* only = std::getenv("KARVELO_BENCH_SITE_ONLY"); only && *only) {
    WriteSite(only, std::getenv("KARVELO_BENCH_SITE_FAILING") != nullptr);
    return 0;
  }
  const Site& site = MakeSite();
  std::printf(
      "Site: %zu files (%ld changed by the edits), %zu links, %zu folders, %.1f MB "
      "(%.1f MB changed)%s\n",
      site.files.size(), site.changed, site.links.size(), site.folders.size(),
      static_cast<double>(site.bytes) / 1e6, static_cast<double>(site.changed_bytes) / 1e6,
      kRoot ? "" : "; no read-only files: not root");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  auto& t = Totals();
  std::printf("Ratios of the mean times over all repetitions (target in brackets):\n");
  for (const char* disk : {"", " busy"}) {
    const auto ratio = [&](const std::string& a, const std::string& b, const char* target) {
      const auto& ta = t[a + disk];
      const auto& tb = t[b + disk];
      if (ta.Mean() > 0 && tb.Mean() > 0)
        std::printf("  %-24s / %-18s = %5.2f  %s\n", (a + disk).c_str(), (b + disk).c_str(),
                    ta.Mean() / tb.Mean(), target);
    };
    ratio("rewrite-all", "floor", "(<= 0.5)");
    ratio("rewrite-all", "no fsync", "(<= 1.5)");
    ratio("changed", "no fsync changed", "(<= 1.2)");
    ratio("keep-going", "changed", "(<= 1.1)");
    ratio("keep-going failing", "changed", "(<= 1.1)");
    ratio("core", "rewrite-all", "");
    ratio("core", "no fsync", "");
    ratio("core fsync each", "core", "(the other sync strategy)");
    ratio("no fsync", "floor", "");
  }
  return 0;
}
