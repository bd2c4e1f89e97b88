// The console's progress line: redrawn at most ten times a second on a clock
// the test moves, also after other output has cleared it; forced drawings and
// the last entry's reports always show; the line is cleared before any other
// output and at the end.
#include <chrono>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "CapturedStream.h"
#include "cli/CliOptions.h"
#include "cli/CliSeams.h"
#include "cli/Console.h"

namespace {

using std::chrono::milliseconds;

constexpr std::string_view kClear = "\r\x1b[K";

std::chrono::steady_clock::time_point fake_now{};

std::chrono::steady_clock::time_point FakeNow() { return fake_now; }

class ProgressLine : public testing::Test {
 protected:
  ProgressLine() { fake_now = {}; }
  // The error stream with each clearing sequence shown as '|'.
  std::string Err() {
    std::string text = err_.Text();
    for (std::size_t at; (at = text.find(kClear)) != std::string::npos;) {
      text.replace(at, kClear.size(), "|");
    }
    return text;
  }

  test_support::CapturedStream out_, err_;
};

TEST_F(ProgressLine, RedrawnAtMostEveryTenthOfASecondAlsoAfterClearing) {
  {
    cli::Console console(out_.file(), err_.file(), stdin, {.progress = true, .now = &FakeNow});
    console.Progress("a");  // the first report draws
    fake_now += milliseconds(50);
    EXPECT_FALSE(console.ProgressDue());
    console.Progress("b");  // too soon
    console.Out("line");    // clears the line...
    fake_now += milliseconds(10);
    console.Progress("c");  // ...which does not make the next report due
    fake_now += milliseconds(40);
    EXPECT_TRUE(console.ProgressDue());
    console.Progress("d");  // 100 ms after "a"
    fake_now += milliseconds(1);
    console.Progress("e", true);  // forced
    console.Progress("f");        // too soon after the forced one
  }                               // the end clears the line
  EXPECT_EQ(Err(), "|a||d|e|");
  EXPECT_EQ(out_.Text(), "line\n");
}

TEST_F(ProgressLine, NeitherDrawnNorDueWithoutProgress) {
  {
    cli::Console console(out_.file(), err_.file(), stdin, {.progress = false, .now = &FakeNow});
    EXPECT_FALSE(console.ProgressDue());
    console.Progress("a", true);
    console.Error("Fehler: x");
  }
  EXPECT_EQ(Err(), "Fehler: x\n");
}

// Three files reported at one instant: the first entry's first report draws,
// the rest of the first two entries are dropped, and every report of the last
// entry draws, so the line ends on the run's final state.
TEST_F(ProgressLine, WindowDrawsEveryReportOfTheLastEntry) {
  {
    cli::Console console(out_.file(), err_.file(), stdin, {.progress = true, .now = &FakeNow});
    cli::CliOptions options;
    cli::CliRunHost window({"a.htm", "b.htm", "c.htm"}, options, console);
    for (int i = 0; i < 3; ++i) {
      window.FileAt(i);
      window.ShowProgress(0, 0, "geladen");
      window.ShowProgress(0, 0, "geschrieben");
    }
    window.ShowProgress(0, 0, "Fertig.");
  }
  EXPECT_EQ(Err(), "|[1/3] geladen|[3/3] geladen|[3/3] geschrieben|[3/3] Fertig.|");
}

}  // namespace
