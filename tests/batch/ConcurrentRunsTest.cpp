// Runs of the POSIX file service in child processes while something else
// works on the same files: a second run with another edit, or a program that
// saves the files at random moments. Nothing either of them did may be lost:
// each run applies its edit to a file or leaves the file with a message that
// names it, and every save of the other program is still in its file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FileHelpers.h"
#include "markup/MarkupEdits.h"
#include "texts/Texts.h"

namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;

std::string EntryName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "f%04d.html", index);
  return name;
}

// A child run of `edit` over `count` files in `dir`, its report going to
// `report` (one "<path>\t<message>" line per file it left).
pid_t StartRun(const TempFolder& dir, int count, const char* edit, const std::string& report,
               bool swaps = true) {
  std::vector<std::string> arguments = {dir.path(), std::to_string(count), edit};
  if (!swaps) arguments.push_back("no-swap");
  return test_support::StartProgram(KARVELO_EDIT_CHILD, arguments, {.output = report});
}

bool FinishedCleanly(pid_t pid) { return test_support::WaitForChild(pid).ExitCode() == 0; }

// The files a run left, by path, with the message it gave.
std::map<std::string, std::string> LeftFiles(const std::string& report) {
  std::map<std::string, std::string> left;
  std::istringstream lines(ReadFile(report));
  for (std::string line; std::getline(lines, line);) {
    const auto tab = line.find('\t');
    left[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
  }
  return left;
}

// Whether `message` is one of the two a run gives for a file it must not
// overwrite, naming `path`.
bool IsRefusal(const std::string& message, const std::string& path) {
  return message == texts::ChangedSinceLoadMessage(path) ||
         message == texts::InUseByAnotherRunMessage(path);
}

// Two runs at once over the same files, one removing FONT tags, the other
// ALIGN attributes: for 40 rounds, every file either has a run's edit or
// that run left it with its message; also where the filesystem cannot swap
// names and the runs' hold on their files alone keeps them apart.
class TwoRuns : public testing::TestWithParam<bool> {};

TEST_P(TwoRuns, WithDifferentEditsLoseNoEdit) {
  const bool swaps = GetParam();
  constexpr int kFiles = 300;  // more than one group of held-back files
  constexpr int kRounds = 40;
  const std::string page = "<HTML><FONT face=x><P ALIGN=center>x</P></FONT></HTML>\n";
  // What a file may hold: the page with none, one or both of the edits.
  std::string without_font = page, without_align = page, without_both = page;
  markup::RemoveFontTags(without_font);
  markup::RemoveAlignAttributes(without_align);
  markup::RemoveFontTags(without_both);
  markup::RemoveAlignAttributes(without_both);
  const std::set<std::string> whole = {page, without_font, without_align, without_both};
  int lost = 0, refused = 0, both = 0;
  for (int round = 0; round < kRounds; ++round) {
    TempFolder dir(test_support::FastTempBase());
    for (int i = 0; i < kFiles; ++i) WriteFile(dir / EntryName(i), page);
    const std::string font_report = dir / "font.txt", align_report = dir / "align.txt";
    const pid_t font = StartRun(dir, kFiles, "font", font_report, swaps);
    const pid_t align = StartRun(dir, kFiles, "align", align_report, swaps);
    ASSERT_GT(font, 0);
    ASSERT_GT(align, 0);
    ASSERT_TRUE(FinishedCleanly(font));
    ASSERT_TRUE(FinishedCleanly(align));
    const auto font_left = LeftFiles(font_report), align_left = LeftFiles(align_report);
    for (const auto& [path, message] : font_left)
      EXPECT_TRUE(IsRefusal(message, path)) << path << ": " << message;
    for (const auto& [path, message] : align_left)
      EXPECT_TRUE(IsRefusal(message, path)) << path << ": " << message;
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = dir / EntryName(i);
      const std::string now = ReadFile(path);
      const bool font_done = now.find("FONT") == std::string::npos;
      const bool align_done = now.find("ALIGN") == std::string::npos;
      if (!font_done && !font_left.count(path)) ++lost;
      if (!align_done && !align_left.count(path)) ++lost;
      if (font_done && align_done) ++both;
      EXPECT_TRUE(whole.count(now)) << path << " holds " << now;
    }
    refused += static_cast<int>(font_left.size() + align_left.size());
  }
  EXPECT_EQ(lost, 0);
  std::fprintf(stderr, "%d rounds of %d files: %d edits lost, %d files left, %d with both edits\n",
               kRounds, kFiles, lost, refused, both);
}

INSTANTIATE_TEST_SUITE_P(ConcurrentRuns, TwoRuns, testing::Values(true, false),
                         [](const auto& row) { return row.param ? "Swapping" : "WithoutSwaps"; });

// Another program saves the files while runs edit them, at random moments:
// by appending in place and by writing a new file that it renames over the
// old one, each save adding a line of its own. Every save is still in its
// file afterwards, over at least 3,000 saves.
TEST(ConcurrentRuns, SavesOfAnotherProgramDuringRunsAreKept) {
  constexpr int kFiles = 30;
  constexpr int kSaves = 3000;
  const std::string page = "<HTML><FONT face=x><P ALIGN=center>x</P></FONT></HTML>\n";
  TempFolder dir(test_support::FastTempBase());
  for (int i = 0; i < kFiles; ++i) WriteFile(dir / EntryName(i), page);

  std::atomic<bool> stop{false};
  std::atomic<int> saves{0};
  int after_rename = 0;                           // appends that went to a file just renamed over
  std::map<int, std::vector<std::string>> saved;  // per file, the lines saved
  std::thread writer([&] {
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> file(0, kFiles - 1), pause(0, 100);
    for (int n = 0; !stop; ++n) {
      const int i = file(random);
      const std::string path = dir / EntryName(i);
      const std::string line = "<!-- save " + std::to_string(n) + " -->\n";
      if (n % 2 == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        // An append is the file's once it is written there under its name;
        // one that went to the file a run had just renamed over (opened
        // before the rename, written after it) is what replacing by rename
        // gives up, and is not counted.
        struct stat written {
        }, named{};
        const bool in_place = ::fstat(fd, &written) == 0 && ::stat(path.c_str(), &named) == 0 &&
                              written.st_ino == named.st_ino;
        ::close(fd);
        if (!in_place) {
          ++after_rename;
          continue;
        }
      } else {
        const std::string temp = dir / (".save-" + EntryName(i));
        WriteFile(temp, ReadFile(path) + line);
        ASSERT_EQ(::rename(temp.c_str(), path.c_str()), 0);
      }
      saved[i].push_back(line);
      ++saves;
      std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    }
  });
  int runs = 0, refused = 0;
  for (; saves < kSaves || runs < 10; ++runs) {
    const std::string report = dir / "report.txt";
    const pid_t run = StartRun(dir, kFiles, runs % 2 == 0 ? "font" : "align", report);
    ASSERT_GT(run, 0);
    ASSERT_TRUE(FinishedCleanly(run));
    for (const auto& [path, message] : LeftFiles(report)) {
      // A file that grew while it was read is left too.
      EXPECT_TRUE(IsRefusal(message, path) || message == texts::kStreamReadError)
          << path << ": " << message;
      ++refused;
    }
  }
  stop = true;
  writer.join();

  int lost = 0;
  for (const auto& [i, lines] : saved) {
    const std::string now = ReadFile(dir / EntryName(i));
    for (const std::string& line : lines) {
      if (now.find(line) == std::string::npos) {
        ++lost;
        ADD_FAILURE() << EntryName(i) << " lost " << line;
      }
    }
  }
  EXPECT_EQ(lost, 0);
  std::fprintf(stderr,
               "%d saves during %d runs: %d lost, %d files left by a run, %d appends written to a "
               "file already renamed over\n",
               saves.load(), runs, lost, refused, after_rename);
}

}  // namespace
