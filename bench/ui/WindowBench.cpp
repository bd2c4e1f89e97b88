// The run through the real main window beside the core's run alone, on the
// same files, side by side in one process (offscreen platform).
//
//   BM_WindowVsCore/files:N/bytes:B  per iteration, in alternating order:
//       the window: THaupt with the four edits ticked, the clock running from
//       the click on "&Ausführen" until "Alles erledigt." shows;
//       the core: RunBatch with a window side that shows nothing.
//     Before the first iteration the open dialog is shown on the files'
//     folder and one file is chosen in it, as a user does; the other files
//     are then put into the list. Counters: window_s, core_s and their ratio,
//     and the processor time of each run (window_cpu_s, core_cpu_s).
//   BM_ShowProgress/text:0|1  one ShowProgress call as the run makes it
//     (text:1 a new status text, text:0 only the gauge), window shown.
//   BM_ProgressOfOneFile  the six ShowProgress calls of one file with all
//     four edits, as the run makes them.
//   BM_ReportFloor  the least a window can do for one file's reports: events
//     processed at the top of the file, then six times the status line
//     repainted (same text) and events processed. The summary turns it into
//     the lowest window / core ratio that such reports allow.
//   BM_AddFolder/files:100000  a folder of that many (empty) files dropped
//     onto the list: the clock runs from the drop until the list has been
//     laid out and painted. Counters: the longest the window then takes to
//     answer (scrolling to the end and painting, one event-loop round),
//     removing one entry with the remove button, and the folder's walk alone.
//
// The files live in a fresh folder under KARVELO_BENCH_DIR (default the
// temporary folder), removed at the end. Each iteration starts from freshly
// written files, flushed to disk, and from a window with no events pending.
// KARVELO_BENCH_ITERATIONS (default 3) sets the pairs per size.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListWidget>
#include <QTest>
#include <benchmark/benchmark.h>

#include "ModalAnswerer.h"
#include "UnattendedRun.h"
#include "WindowTestSupport.h"
#include "batch/BatchRun.h"
#include "batch/FileCollection.h"
#include "bench/BenchSupport.h"
#include "files/FileService.h"
#include "ui/UHaupt.h"

using test_support::ChooseFiles;
using test_support::FindControl;
using test_support::ModalAnswerer;

namespace {

namespace fs = std::filesystem;
using bench_support::BenchFolder;
using bench_support::WriteWhole;
using Clock = std::chrono::steady_clock;

// A legacy page of about `bytes` bytes in which every edit finds something.
std::string Page(long index, long bytes) {
  std::string text = "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"alt.css\"><TITLE>Seite " +
                     std::to_string(index) + "</TITLE></HEAD>\r\n<BODY>\r\n";
  for (int row = 0; static_cast<long>(text.size()) < bytes - 100; ++row)
    text += "<TR><TD ALIGN=left><FONT face=\"Arial\" size=2>Zeile " + std::to_string(row) +
            " mit etwas Text</FONT></TD></TR>\r\n";
  return text + "</BODY></HTML>\r\n";
}

std::string EntryName(long index) {
  char name[32];
  std::snprintf(name, sizeof name, "seite%05ld.html", index);
  return name;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Old contents in every file of `folder` (made when missing), all on disk,
// no temporary or backup file left.
void PrepareFiles(const std::string& folder, long files, long bytes) {
  fs::create_directories(folder);
  for (long i = 0; i < files; ++i) WriteWhole(folder + "/" + EntryName(i), Page(i, bytes));
  ::sync();
}

// Lets the window handle what is pending (such as a file-system model's
// reaction to the files just written) before a clock starts.
void Settle() {
  for (int round = 0; round < 5; ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QTest::qWait(60);
  }
}

// The one main window of the program, shown, with the four edits ticked.
ui::THaupt& Window() {
  static ui::THaupt* const window = [] {
    auto* w = new ui::THaupt;
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) std::abort();
    for (const char* name : {"CheckFONT", "CheckALIGN", "CheckDelCSS", "CheckAddCSS"})
      FindControl<QCheckBox>(w, name)->setChecked(true);
    FindControl<QLineEdit>(w, "EdLinkHref")->setText(QStringLiteral("neu.css"));
    return w;
  }();
  return *window;
}

// Empties the list, then adds the files as a user does: the open dialog
// shows their folder (until it lists them all), the first is chosen there,
// then the folder is dropped onto the list, which adds the others.
void ListFilesAsAUserDoes(const std::string& folder, long files) {
  ui::THaupt& window = Window();
  auto* list = FindControl<QListWidget>(&window, "BoxFiles");
  list->clear();
  const QString dir = QString::fromStdString(folder);
  ModalAnswerer answers;
  answers.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) std::abort();
    dialog->setDirectory(dir);
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (model)
      (void)QTest::qWaitFor([&] { return model->rowCount(model->index(dir)) >= files; }, 60000);
    ChooseFiles(dialog, dir, {QString::fromStdString(EntryName(0))});
  });
  window.BtnAddItemClick();
  if (!answers.AllAnswered() || list->count() != 1) std::abort();
  // The rest as a drop of the folder adds them (the first is listed already).
  window.AddPaths({QByteArray::fromStdString(folder)});
  if (list->count() != files) std::abort();
}

// Stops the clock when a modal box is shown, and answers it once its own
// event loop runs. No timer runs beside the run, and the time does not
// include the latency of polling for the box.
class BoxAtShow : public QObject {
 public:
  BoxAtShow() { qApp->installEventFilter(this); }
  ~BoxAtShow() override { qApp->removeEventFilter(this); }
  Clock::time_point shown{};
  int boxes = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QDialog*>(watched);
    if (event->type() == QEvent::Show && box && box->isModal()) {
      shown = Clock::now();
      ++boxes;
      QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
    }
    return false;
  }
};

// Seconds from the click on "&Ausführen" until "Alles erledigt." shows.
double WindowRun() {
  ui::THaupt& window = Window();
  BoxAtShow box;
  const Clock::time_point start = Clock::now();
  QTest::mouseClick(FindControl<QAbstractButton>(&window, "BtnExec"), Qt::LeftButton);
  if (box.boxes != 1) {
    std::fprintf(stderr, "the window's run did not end with one message\n");
    std::abort();
  }
  return std::chrono::duration<double>(box.shown - start).count();
}

double CoreRun(const std::string& folder, long files) {
  test_support::UnattendedWindow window([&folder](int i) { return folder + "/" + EntryName(i); },
                                        static_cast<int>(files), false);
  test_support::UnattendedPlatform platform;
  const auto service = files::MakeSystemFileService();
  const Clock::time_point start = Clock::now();
  batch::RunBatch(window, platform, *service);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!platform.error.empty()) {
    std::fprintf(stderr, "core run failed: %s\n", platform.error.c_str());
    std::abort();
  }
  return seconds;
}

// Processor time of this process so far, user and system, in seconds.
double CpuSeconds() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Pair {
  double window = 0;
  double core = 0;
  double window_cpu = 0;
  double core_cpu = 0;
  long iterations = 0;
  long files = 0;
};
std::map<std::string, Pair>& Pairs() {
  static std::map<std::string, Pair> pairs;
  return pairs;
}

// KARVELO_BENCH_ITERATIONS, default 3.
int Iterations() {
  const char* value = std::getenv("KARVELO_BENCH_ITERATIONS");
  return value && *value ? std::max(1, std::atoi(value)) : 3;
}

void BM_WindowVsCore(benchmark::State& state) {
  const long files = state.range(0);
  const long bytes = state.range(1);
  const std::string folder = BenchFolder() + "/site-" + std::to_string(files);
  PrepareFiles(folder, files, bytes);
  ListFilesAsAUserDoes(folder, files);
  Pair& pair = Pairs()[std::to_string(files) + " files of " + std::to_string(bytes) + " B"];
  pair.files = files;
  bool window_first = true;
  for (auto _ : state) {
    double window_s = 0;
    double core_s = 0;
    std::string window_result;
    for (int turn = 0; turn < 2; ++turn) {
      PrepareFiles(folder, files, bytes);
      Settle();
      const double cpu = CpuSeconds();
      if ((turn == 0) == window_first) {
        window_s = WindowRun();
        pair.window_cpu += CpuSeconds() - cpu;
        window_result = ReadWhole(folder + "/" + EntryName(files - 1));
      } else {
        core_s = CoreRun(folder, files);
        pair.core_cpu += CpuSeconds() - cpu;
      }
    }
    // Both runs did the same work: the last file edited alike.
    if (window_result != ReadWhole(folder + "/" + EntryName(files - 1))) {
      state.SkipWithError("the window's run and the core's run differ");
      break;
    }
    state.SetIterationTime(window_s);
    pair.window += window_s;
    pair.core += core_s;
    ++pair.iterations;
    window_first = !window_first;
  }
  FindControl<QListWidget>(&Window(), "BoxFiles")->clear();
  fs::remove_all(folder);
  state.counters["window_s"] = pair.window / static_cast<double>(pair.iterations);
  state.counters["core_s"] = pair.core / static_cast<double>(pair.iterations);
  state.counters["window_per_core"] = pair.window / pair.core;
  state.counters["window_cpu_s"] = pair.window_cpu / static_cast<double>(pair.iterations);
  state.counters["core_cpu_s"] = pair.core_cpu / static_cast<double>(pair.iterations);
}

void BM_ShowProgress(benchmark::State& state) {
  const bool new_text = state.range(0) != 0;
  ui::THaupt& window = Window();
  window.ShowProgress(0, 999, "Vorbereiten...");
  Settle();
  std::string texts[2] = {"seite00001.html: wird geladen...",
                          "seite00001.html: FONT-Tags werden entfernt..."};
  int i = 0;
  for (auto _ : state) {
    window.ShowProgress(i % 1000, -1, new_text ? texts[i % 2] : std::string());
    ++i;
  }
  window.ResetStatus();
  state.SetItemsProcessed(state.iterations());
}

// Seconds per file of the least that a window can do for one file's reports
// as the run makes them: pending events processed at the top of the file,
// then for each of its six reports the status line repainted at once and
// pending events processed, with nothing new to draw (same text, gauge as
// it was). 0 until BM_ReportFloor has run.
double& ReportFloorPerFile() {
  static double seconds = 0;
  return seconds;
}

void BM_ReportFloor(benchmark::State& state) {
  ui::THaupt& window = Window();
  window.ShowProgress(0, 1999, "seite00001.html: wird geladen...");
  Settle();
  QWidget* status = FindControl<QWidget>(&window, "LblStatus");
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    QCoreApplication::processEvents();
    for (int report = 0; report < 6; ++report) {
      status->repaint();
      QCoreApplication::processEvents();
    }
  }
  ReportFloorPerFile() = std::chrono::duration<double>(Clock::now() - start).count() /
                         static_cast<double>(state.iterations());
  window.ResetStatus();
  state.SetItemsProcessed(state.iterations());
}

// Events pending for the window handled and the window painted.
void PaintNow(ui::THaupt& window) {
  QCoreApplication::processEvents();
  window.repaint();
}

void BM_AddFolder(benchmark::State& state) {
  const long files = state.range(0);
  ui::THaupt& window = Window();
  auto* list = FindControl<QListWidget>(&window, "BoxFiles");
  const std::string folder = BenchFolder() + "/many";
  fs::create_directories(folder);
  for (long i = 0; i < files; ++i) WriteWhole(folder + "/" + EntryName(i), "");
  double answer_s = 0;
  double remove_s = 0;
  double collect_s = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The folder's walk alone, for scale.
    const Clock::time_point walk = Clock::now();
    if (static_cast<long>(batch::CollectFiles(folder, batch::DefaultFilePatterns()).files.size()) !=
        files)
      std::abort();
    collect_s = std::max(collect_s, std::chrono::duration<double>(Clock::now() - walk).count());
    list->clear();
    Settle();
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    window.AddPaths({QByteArray::fromStdString(folder)});
    PaintNow(window);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (list->count() != files) {
      state.SkipWithError("not every file listed");
      break;
    }
    Clock::time_point step = Clock::now();
    list->scrollToBottom();
    PaintNow(window);
    answer_s = std::max(answer_s, std::chrono::duration<double>(Clock::now() - step).count());
    list->setCurrentRow(static_cast<int>(files / 2));
    PaintNow(window);
    step = Clock::now();
    QTest::mouseClick(FindControl<QAbstractButton>(&window, "BtnRemoveItem"), Qt::LeftButton);
    PaintNow(window);
    remove_s = std::max(remove_s, std::chrono::duration<double>(Clock::now() - step).count());
    if (list->count() != files - 1) state.SkipWithError("the entry was not removed");
  }
  list->clear();
  fs::remove_all(folder);
  state.counters["collect_ms"] = collect_s * 1e3;
  state.counters["answer_ms"] = answer_s * 1e3;
  state.counters["remove_ms"] = remove_s * 1e3;
}

// The six progress reports of one file with all four edits, as the run
// makes them, for files 0, 1, 2, ... of 2000.
void BM_ProgressOfOneFile(benchmark::State& state) {
  ui::THaupt& window = Window();
  window.ShowProgress(0, 1999, "Vorbereiten...");
  Settle();
  int index = 0;
  for (auto _ : state) {
    const std::string name = EntryName(index);
    window.ShowProgress(index, -1, name + ": wird geladen...");
    window.ShowProgress(-1, -1, name + ": FONT-Tags werden entfernt...");
    window.ShowProgress(-1, -1, name + ": ALGIN-Attribute werden entfernt...");
    window.ShowProgress(-1, -1, name + ": Stylesheet-Verknüpfung wird entfernt...");
    window.ShowProgress(-1, -1, name + ": Stylesheet-Verknüpfung wird eingefügt...");
    window.ShowProgress(-1, -1, name + ": wird geschrieben...");
    index = (index + 1) % 2000;
  }
  window.ResetStatus();
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_WindowVsCore)
    ->ArgNames({"files", "bytes"})
    ->Args({2000, 40000})
    ->Args({10000, 10240})
    ->Iterations(Iterations())
    ->Unit(benchmark::kSecond)
    ->UseManualTime();
BENCHMARK(BM_ShowProgress)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressOfOneFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddFolder)
    ->ArgName("files")
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("The window's run beside the core's run (mean over the iterations):\n");
  for (const auto& [name, pair] : Pairs())
    if (pair.core > 0)
      std::printf("  %-24s window %.2f s, core %.2f s, window / core = %.3f\n", name.c_str(),
                  pair.window / static_cast<double>(pair.iterations),
                  pair.core / static_cast<double>(pair.iterations), pair.window / pair.core);
  const double floor = ReportFloorPerFile();
  if (floor > 0) {
    std::printf("The least the window can add per file (BM_ReportFloor): %.1f us, so at best:\n",
                floor * 1e6);
    for (const auto& [name, pair] : Pairs())
      if (pair.core > 0) {
        const double core = pair.core / static_cast<double>(pair.iterations);
        std::printf("  %-24s window / core >= %.3f\n", name.c_str(),
                    (core + floor * static_cast<double>(pair.files)) / core);
      }
  }
  return 0;
}
