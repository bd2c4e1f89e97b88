// Speed of the markup edits side by side with memcpy of the same number of
// bytes: on a FONT-rich legacy page and a typical legacy page (64 MiB and
// 4 MiB), on inputs where nearly every byte is a candidate of an edit's probe
// that the whole pattern then rejects (`<F<F<F...`, `N=N=...`, 64 MiB), and
// on inputs dense with real matches; and the literal repeat-from-the-start
// scheme (the tests' reference) on growing sizes, whose time grows with the
// square of the length.
//
// The restore's check (IsEditResultOf) on the same pages after a typical
// run and after two runs that replace the stylesheet, and on a page changed
// by hand after the run (one byte near the end), each beside a memcpy of
// the current text, in MiB and, for the growth with the size, in KiB.
//
// The warnings scan of all four edits on the legacy and the typical page and
// on the HTML pages of this machine's documentation (skipped where there are
// none), each beside a memcpy and beside the four edits of the same page
// (x_memcpy, x_edits).
//
// Every iteration restores the input by copying it into the working string
// (keeping its capacity) with the timer paused, so only the edit is timed.
// Each iteration also copies the input with memcpy just before the edit and
// times both on the thread's CPU clock; the counter x_memcpy is the ratio of
// the two sums, which a shared, loaded machine disturbs far less than a
// comparison with a separate memcpy benchmark run minutes earlier.
#include <time.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "ReferenceEdits.h"
#include "markup/EditCounts.h"
#include "markup/EditWarnings.h"
#include "markup/MarkupEdits.h"
#include "markup/RestoreCheck.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// A legacy page: a head with a stylesheet link, then a body of tables and
// paragraphs full of FONT tags and ALIGN attributes, with CR LF line ends.
std::string MakeHtml(std::size_t size) {
  std::mt19937 rng(42);
  static constexpr std::string_view kLines[] = {
      "<p align=\"center\"><font face=\"Arial, Helvetica\" size=\"2\">Willkommen auf unserer "
      "Seite</font></p>\r\n",
      "<table border=0 cellpadding=2 align=center width=\"90%\">\r\n",
      "<tr><td valign=top align=left width=120><FONT SIZE=1 "
      "COLOR=\"#003366\">Produkte</FONT></td>\r\n",
      "<td ALIGN=RIGHT><font color=red><b>12,50 EUR</b></font></td></tr>\r\n",
      "</table>\r\n",
      "Ein ganz gew\xf6hnlicher Absatz mit Text, der keine Tags enth\xe4lt und nur erz\xe4hlt.\r\n",
      "<a href=\"seite2.htm\" title=\"weiter &gt;\">weiter</a> | <a href=\"index.htm\">zur\xfc"
      "ck</a><br>\r\n",
      "<img src=\"bilder/logo.gif\" width=\"88\" height=\"31\" align=\"left\" alt=\"Logo\">\r\n",
      "<div align=justify><font face=Verdana size=2>Lorem ipsum dolor sit amet, "
      "consectetur.</font></div>\r\n",
      "<!-- <font size=+1> alte Schrift </font> -->\r\n",
      "<h2 align=center>Kapitel</h2>\r\n",
  };
  std::string html =
      "<html>\r\n<head>\r\n<title>Alte Seite</title>\r\n"
      "<link rel=\"stylesheet\" href=\"alt.css\" type=\"text/css\">\r\n</head>\r\n<body "
      "bgcolor=white>\r\n";
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kLines) - 1);
  while (html.size() < size) html += kLines[pick(rng)];
  html.resize(size);
  return html;
}

const std::string& Html(std::size_t size) {
  static std::map<std::size_t, std::string> cache;
  auto it = cache.find(size);
  if (it == cache.end()) it = cache.emplace(size, MakeHtml(size)).first;
  return it->second;
}

// A typical legacy page: mostly running text in paragraphs and table cells,
// with a FONT tag or ALIGN attribute every few hundred bytes, LF line ends.
std::string MakeTypicalHtml(std::size_t size) {
  std::mt19937 rng(43);
  static constexpr std::string_view kLines[] = {
      "<p>Die Firma wurde 1987 gegr\xfcndet und liefert seitdem Ersatzteile f\xfcr Landmaschinen "
      "in "
      "ganz Europa. Unsere Mitarbeiter beraten Sie gern am Telefon oder per E-Mail.</p>\n",
      "<p>Bitte beachten Sie, dass sich Preise und Lieferzeiten \xe4ndern k\xf6nnen. Alle Angaben "
      "ohne Gew\xe4hr; es gelten unsere allgemeinen Gesch\xe4"
      "ftsbedingungen.</p>\n",
      "<tr><td>Keilriemen 13x1250</td><td>Art.-Nr. 40-1250</td><td>12,50 EUR</td></tr>\n",
      "<p align=center><font size=2>Stand: M\xe4rz 2003</font></p>\n",
      "<h3><font face=\"Arial\">Neuheiten im Sortiment</font></h3>\n",
      "<a href=\"produkte.htm\">Produkte</a> | <a href=\"kontakt.htm\">Kontakt</a> | "
      "<a href=\"impressum.htm\">Impressum</a><br>\n",
      "<td valign=top>Lieferung innerhalb von drei Werktagen nach Zahlungseingang.</td>\n",
  };
  static constexpr int kWeights[] = {5, 5, 6, 1, 1, 2, 2};
  std::string html =
      "<html>\n<head>\n<title>Ersatzteile</title>\n"
      "<link rel=\"stylesheet\" href=\"alt.css\">\n</head>\n<body>\n";
  std::discrete_distribution<std::size_t> pick(std::begin(kWeights), std::end(kWeights));
  while (html.size() < size) html += kLines[pick(rng)];
  html.resize(size);
  return html;
}

// `unit` repeated to `size` bytes.
std::string Repeat(std::string_view unit, std::size_t size) {
  std::string text;
  text.reserve(size + unit.size());
  while (text.size() < size) text += unit;
  text.resize(size);
  return text;
}

// The inputs by name; the argument of each benchmark is the size in MiB.
std::string MakeInput(std::string_view name, std::size_t size) {
  if (name == "LegacyPage") return MakeHtml(size);
  if (name == "TypicalPage") return MakeTypicalHtml(size);
  // Candidates that the whole pattern rejects, at every second or third byte.
  if (name == "FontOpenCandidates") return Repeat("<F", size);    // "<FONT"
  if (name == "FontCloseCandidates") return Repeat("</F", size);  // "</FONT>"
  if (name == "AlignCandidates") return Repeat("N=", size);       // "ALIGN="
  if (name == "LinkCandidates") return Repeat("<L", size);        // "<LINK"
  if (name == "HeadCandidates") return Repeat("<H>", size);       // "<HEAD>"
  if (name == "StylesheetCandidates") {                           // rel="stylesheet"
    std::string text = "<LINK " + Repeat("R=", size - 7) + ">";
    return text;
  }
  // Real matches packed together.
  if (name == "FontTags") return Repeat("<font size=2>x</font>", size);
  if (name == "AlignAttributes") return Repeat("<td align=left>", size);
  return {};
}

const std::string& Input(std::string_view name, std::size_t size) {
  static std::map<std::pair<std::string, std::size_t>, std::string> cache;
  const auto key = std::make_pair(std::string(name), size);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, MakeInput(name, size)).first;
  return it->second;
}

void AllFour(std::string& text) {
  markup::RemoveFontTags(text);
  markup::RemoveAlignAttributes(text);
  markup::RemoveStylesheetLink(text);
  markup::InsertStylesheetLink(text, "stylesheet.css");
}

void Insert(std::string& text) { markup::InsertStylesheetLink(text, "stylesheet.css"); }

void BM_Memcpy(benchmark::State& state) {
  const std::string& input = Html(static_cast<std::size_t>(state.range(0)) * kMiB);
  std::string copy = input;  // touched once, so no page faults are timed
  for (auto _ : state) {
    std::memcpy(copy.data(), input.data(), input.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

// The argument is the size in units of kUnit bytes.
// CPU time of the calling thread, in seconds.
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Times `edit` on copies of `input`, with a memcpy of the input beside every
// edit (see the top of the file).
void RunEdit(benchmark::State& state, void (*edit)(std::string&), const std::string& input) {
  std::string text;
  text.reserve(input.size() + 64);
  std::string scratch = input;  // touched once, so no page faults are timed
  double edit_seconds = 0;
  double memcpy_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    text.assign(input);
    const double t0 = ThreadSeconds();
    std::memcpy(scratch.data(), input.data(), input.size());
    benchmark::DoNotOptimize(scratch.data());
    benchmark::ClobberMemory();
    const double t1 = ThreadSeconds();
    state.ResumeTiming();
    edit(text);
    benchmark::DoNotOptimize(text.data());
    benchmark::ClobberMemory();
    edit_seconds += ThreadSeconds() - t1;
    memcpy_seconds += t1 - t0;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  if (memcpy_seconds > 0) state.counters["x_memcpy"] = edit_seconds / memcpy_seconds;
}

template <void (*Edit)(std::string&), std::size_t kUnit = kMiB>
void BM_Edit(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) * kUnit;
  RunEdit(state, Edit, Html(size));
  state.SetComplexityN(static_cast<int64_t>(size));
}

// One edit on a named input, one benchmark per input.
void BM_EditOn(benchmark::State& state, void (*edit)(std::string&), std::string_view name) {
  RunEdit(state, edit, Input(name, static_cast<std::size_t>(state.range(0)) * kMiB));
}

// Insertion into a string of exactly the text's size, as a file is read:
// the string grows once, which copies the text into a new buffer.
void BM_InsertGrowing(benchmark::State& state) {
  const std::string& input = Html(static_cast<std::size_t>(state.range(0)) * kMiB);
  for (auto _ : state) {
    state.PauseTiming();
    std::string text(input);
    state.ResumeTiming();
    Insert(text);
    benchmark::DoNotOptimize(text.data());
    state.PauseTiming();
    text = std::string();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

// Hostile input for the joined-tag handling: one chain of opening tags that
// each removal joins anew, "<F<F...<F<FONT>ONT>...ONT>", then closing tags
// joined the same way. Every removal reaches back into the kept text.
void BM_RemoveFontTagsJoinedChain(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) * kMiB;
  const std::size_t links = size / 12;
  std::string input;
  input.reserve(size + 32);
  for (std::size_t i = 0; i < links; ++i) input += "<F";
  input += "<FONT>";
  for (std::size_t i = 0; i < links; ++i) input += "ONT>";
  for (std::size_t i = 0; i < links / 3; ++i) input += "</F";
  input += "</FONT>";
  for (std::size_t i = 0; i < links / 3; ++i) input += "ONT>";
  std::string text;
  text.reserve(input.size());
  for (auto _ : state) {
    state.PauseTiming();
    text.assign(input);
    state.ResumeTiming();
    markup::RemoveFontTags(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void ReferenceAllFour(std::string& text) {
  test_support::ReferenceRemoveFontTags(text);
  test_support::ReferenceRemoveAlignAttributes(text);
  test_support::ReferenceRemoveStylesheetLink(text);
  test_support::ReferenceInsertStylesheetLink(text, "stylesheet.css");
}

// The four edits as a run with a report makes them: the counting pass, one
// edit at a time, and the warnings scan of the loaded text first.
void CountedAllFour(std::string& text) {
  using markup::Edit;
  benchmark::DoNotOptimize(markup::CountEditWarnings(text, markup::EditSet::All()).Total());
  benchmark::DoNotOptimize(markup::CountEdits(text, {Edit::kRemoveFont}, {})[Edit::kRemoveFont]);
  benchmark::DoNotOptimize(markup::CountEdits(text, {Edit::kRemoveAlign}, {})[Edit::kRemoveAlign]);
  benchmark::DoNotOptimize(
      markup::CountEdits(text, {Edit::kRemoveStylesheet}, {})[Edit::kRemoveStylesheet]);
  markup::InsertStylesheetLink(text, "stylesheet.css");
}

// The warnings scan alone (it only reads).
void WarningsScan(std::string& text) {
  benchmark::DoNotOptimize(markup::FindEditWarnings(text, markup::EditSet::All()).size());
}

// The warnings scan of all four edits on `pages`, timed beside a memcpy of
// each page and beside the four edits on a copy of it (x_memcpy, x_edits:
// the scan's time over theirs, on the thread's CPU clock).
void RunScanBeside(benchmark::State& state, const std::vector<std::string>& pages) {
  std::string text;
  std::string scratch;
  double scan_seconds = 0, memcpy_seconds = 0, edit_seconds = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& page : pages) {
      state.PauseTiming();
      scratch.assign(page.size(), '\0');
      text.assign(page);
      const double t0 = ThreadSeconds();
      std::memcpy(scratch.data(), page.data(), page.size());
      benchmark::DoNotOptimize(scratch.data());
      benchmark::ClobberMemory();
      const double t1 = ThreadSeconds();
      state.ResumeTiming();
      WarningsScan(text);
      const double t2 = ThreadSeconds();
      state.PauseTiming();
      const double t3 = ThreadSeconds();
      AllFour(text);
      benchmark::DoNotOptimize(text.data());
      const double t4 = ThreadSeconds();
      state.ResumeTiming();
      memcpy_seconds += t1 - t0;
      scan_seconds += t2 - t1;
      edit_seconds += t4 - t3;
      bytes += page.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  if (memcpy_seconds > 0) state.counters["x_memcpy"] = scan_seconds / memcpy_seconds;
  if (edit_seconds > 0) state.counters["x_edits"] = scan_seconds / edit_seconds;
}

void BM_WarningsScanBeside(benchmark::State& state, std::string_view name) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) * kMiB;
  RunScanBeside(state, {name == "LegacyPage" ? Html(size) : Input(name, size)});
}

// The HTML pages of this machine's documentation, as real pages are: a few
// kilobytes each, FONT tags and ALIGN attributes rare, VALIGN common.
const std::vector<std::string>& MachinePages() {
  static const std::vector<std::string> pages = [] {
    std::vector<std::string> found;
    std::error_code error;
    for (const char* root : {"/usr/share/doc", "/usr/share/qt6"}) {
      for (auto it = std::filesystem::recursive_directory_iterator(
               root, std::filesystem::directory_options::skip_permission_denied, error);
           it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file(error) || (!name.ends_with(".html") && !name.ends_with(".htm")))
          continue;
        std::ifstream in(it->path(), std::ios::binary);
        found.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }
    return found;
  }();
  return pages;
}

void BM_WarningsScanMachinePages(benchmark::State& state) {
  if (MachinePages().empty()) {
    state.SkipWithError("no HTML pages under /usr/share/doc or /usr/share/qt6");
    return;
  }
  RunScanBeside(state, MachinePages());
}

// What a file holds when the restore asks, made of `backup`.
std::string AfterTypicalRun(const std::string& backup) {
  std::string text = backup;
  AllFour(text);
  return text;
}
std::string AfterReplacingTwice(const std::string& backup) {
  std::string text = backup;
  for (std::string_view href : {"a.css", "b.css"}) {
    markup::RemoveStylesheetLink(text);
    markup::InsertStylesheetLink(text, href);
  }
  return text;
}
std::string ChangedByHand(const std::string& backup) {
  std::string text = AfterTypicalRun(backup);
  text[text.size() - 100] = '#';
  return text;
}

// Times IsEditResultOf(backup, current) with a memcpy of current beside it.
template <std::string (*Make)(const std::string&), bool kExpected, std::size_t kUnit = kMiB>
void BM_RestoreCheck(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) * kUnit;
  const std::string& backup = Html(size);
  const std::string current = Make(backup);
  std::string scratch = current;  // touched once, so no page faults are timed
  double check_seconds = 0;
  double memcpy_seconds = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    std::memcpy(scratch.data(), current.data(), current.size());
    benchmark::DoNotOptimize(scratch.data());
    benchmark::ClobberMemory();
    const double t1 = ThreadSeconds();
    const bool result = markup::IsEditResultOf(backup, current);
    benchmark::DoNotOptimize(result);
    if (result != kExpected) state.SkipWithError("wrong answer");
    const double t2 = ThreadSeconds();
    check_seconds += t2 - t1;
    memcpy_seconds += t1 - t0;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * current.size()));
  state.SetComplexityN(static_cast<int64_t>(size));
  if (memcpy_seconds > 0) state.counters["x_memcpy"] = check_seconds / memcpy_seconds;
}

}  // namespace

#define KARVELO_SIZES ->Arg(64)->Arg(4)->Unit(benchmark::kMillisecond)
#define KARVELO_64MIB ->Arg(64)->Unit(benchmark::kMillisecond)

BENCHMARK(BM_Memcpy) KARVELO_SIZES;
BENCHMARK(BM_Edit<markup::RemoveFontTags>)->Name("BM_RemoveFontTags") KARVELO_SIZES;
BENCHMARK(BM_Edit<markup::RemoveAlignAttributes>)->Name("BM_RemoveAlignAttributes") KARVELO_SIZES;
BENCHMARK(BM_Edit<markup::RemoveStylesheetLink>)->Name("BM_RemoveStylesheetLink") KARVELO_SIZES;
BENCHMARK(BM_Edit<Insert>)->Name("BM_InsertStylesheetLink") KARVELO_SIZES;
BENCHMARK(BM_InsertGrowing) KARVELO_SIZES;
BENCHMARK(BM_Edit<AllFour>)->Name("BM_AllFour") KARVELO_SIZES;
BENCHMARK(BM_Edit<CountedAllFour>)->Name("BM_AllFourCountedWithWarnings") KARVELO_SIZES;
BENCHMARK(BM_Edit<WarningsScan>)->Name("BM_WarningsScan") KARVELO_SIZES;
BENCHMARK_CAPTURE(BM_WarningsScanBeside, LegacyPage, "LegacyPage") KARVELO_SIZES;
BENCHMARK_CAPTURE(BM_WarningsScanBeside, TypicalPage, "TypicalPage") KARVELO_SIZES;
BENCHMARK(BM_WarningsScanMachinePages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveFontTagsJoinedChain) KARVELO_SIZES;

// The typical page, and the candidate-dense inputs with the edit whose probe
// each floods; every input also with all four edits.
#define KARVELO_ON(Edit, EditName, Input) \
  BENCHMARK_CAPTURE(BM_EditOn, Input, Edit, #Input)->Name("BM_" EditName "/" #Input) KARVELO_64MIB

KARVELO_ON(markup::RemoveFontTags, "RemoveFontTags", TypicalPage);
KARVELO_ON(markup::RemoveAlignAttributes, "RemoveAlignAttributes", TypicalPage);
KARVELO_ON(markup::RemoveStylesheetLink, "RemoveStylesheetLink", TypicalPage);
KARVELO_ON(Insert, "InsertStylesheetLink", TypicalPage);
KARVELO_ON(AllFour, "AllFour", TypicalPage);
KARVELO_ON(markup::RemoveFontTags, "RemoveFontTags", FontOpenCandidates);
KARVELO_ON(AllFour, "AllFour", FontOpenCandidates);
KARVELO_ON(markup::RemoveFontTags, "RemoveFontTags", FontCloseCandidates);
KARVELO_ON(AllFour, "AllFour", FontCloseCandidates);
KARVELO_ON(markup::RemoveAlignAttributes, "RemoveAlignAttributes", AlignCandidates);
KARVELO_ON(AllFour, "AllFour", AlignCandidates);
KARVELO_ON(markup::RemoveStylesheetLink, "RemoveStylesheetLink", LinkCandidates);
KARVELO_ON(AllFour, "AllFour", LinkCandidates);
KARVELO_ON(markup::RemoveStylesheetLink, "RemoveStylesheetLink", StylesheetCandidates);
KARVELO_ON(AllFour, "AllFour", StylesheetCandidates);
KARVELO_ON(Insert, "InsertStylesheetLink", HeadCandidates);
KARVELO_ON(AllFour, "AllFour", HeadCandidates);
KARVELO_ON(markup::RemoveFontTags, "RemoveFontTags", FontTags);
KARVELO_ON(AllFour, "AllFour", FontTags);
KARVELO_ON(markup::RemoveAlignAttributes, "RemoveAlignAttributes", AlignAttributes);
KARVELO_ON(AllFour, "AllFour", AlignAttributes);

// Sizes in KiB: the literal scheme against the real edits on small texts.
BENCHMARK(BM_Edit<ReferenceAllFour, 1024>)
    ->Name("BM_ReferenceAllFour_KiB")
    ->RangeMultiplier(2)
    ->Range(16, 256)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);
BENCHMARK(BM_Edit<AllFour, 1024>)
    ->Name("BM_AllFour_KiB")
    ->RangeMultiplier(2)
    ->Range(16, 256)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_RestoreCheck<AfterTypicalRun, true>)->Name("BM_RestoreCheck/TypicalRun") KARVELO_SIZES;
BENCHMARK(BM_RestoreCheck<AfterReplacingTwice, true>)
    ->Name("BM_RestoreCheck/ReplacedTwice") KARVELO_SIZES;
BENCHMARK(BM_RestoreCheck<ChangedByHand, false>)
    ->Name("BM_RestoreCheck/ChangedByHand") KARVELO_SIZES;
BENCHMARK(BM_RestoreCheck<AfterTypicalRun, true, 1024>)
    ->Name("BM_RestoreCheck_KiB/TypicalRun")
    ->RangeMultiplier(4)
    ->Range(16, 4096)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
