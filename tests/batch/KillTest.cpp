// Ends a real batch run in a child process with SIGKILL at random moments and
// checks that every file holds its old or its new content whole, every backup
// is whole or absent, and at most one named temporary file remains in the
// folder (the one about to be renamed), which the next run over the same
// files removes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FileHelpers.h"

namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 500;

std::string EntryName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "f%04d.html", index);
  return name;
}

std::string OldContent(int index) {
  std::string text = "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"alt.css\"><TITLE>" +
                     std::to_string(index) + "</TITLE></HEAD><BODY>\r\n";
  for (int line = 0; line < 40; ++line)
    text += "<P ALIGN=center><FONT face=\"Arial\" size=2>Zeile " + std::to_string(line) +
            "</FONT></P>\r\n";
  return text + "</BODY></HTML>\r\n";
}

void WriteOldFiles(const TempFolder& dir) {
  for (int i = 0; i < kFiles; ++i) WriteFile(dir / EntryName(i), OldContent(i));
}

pid_t StartChild(const TempFolder& dir, const char* backups = "1", const char* mode = nullptr) {
  std::vector<std::string> arguments = {dir.path(), std::to_string(kFiles), backups};
  if (mode) arguments.push_back(mode);
  return test_support::StartProgram(KARVELO_KILL_CHILD, arguments);
}

int WaitChild(pid_t pid) { return test_support::WaitForChild(pid).status; }

TEST(KillDuringRun, EveryFileOldOrNewAndNextRunLeavesNoTemporaryFile) {
  // A whole run first: the new contents and how long a run lasts.
  std::vector<std::string> new_content(kFiles);
  Clock::duration run_time;
  {
    TempFolder dir(test_support::FastTempBase());
    WriteOldFiles(dir);
    const auto start = Clock::now();
    const pid_t pid = StartChild(dir);
    ASSERT_GT(pid, 0);
    const int status = WaitChild(pid);
    run_time = Clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int i = 0; i < kFiles; ++i) {
      new_content[i] = ReadFile(dir / EntryName(i));
      ASSERT_NE(new_content[i], OldContent(i));
      ASSERT_EQ(ReadFile(dir / ("backup_" + EntryName(i))), OldContent(i));
    }
  }

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(run_time).count());
  // 80 kills at least, and on until one has caught the run mid-way (a loaded
  // machine stretches the run unevenly); bounded so that a run that can never
  // be caught mid-way fails below instead of looping.
  int kills = 0, caught_mid_run = 0;
  std::size_t most_left = 0;
  while ((kills < 80 || caught_mid_run == 0) && kills < 1000) {
    TempFolder dir(test_support::FastTempBase());
    WriteOldFiles(dir);
    const long after = moment(random);
    SCOPED_TRACE("killed after " + std::to_string(after) + " us");
    const pid_t pid = StartChild(dir);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(after));
    ::kill(pid, SIGKILL);
    WaitChild(pid);
    ++kills;

    int old_files = 0, new_files = 0, backups = 0;
    for (int i = 0; i < kFiles; ++i) {
      const std::string now = ReadFile(dir / EntryName(i));
      if (now == OldContent(i)) {
        ++old_files;
      } else if (now == new_content[i]) {
        ++new_files;
      } else {
        ADD_FAILURE() << EntryName(i) << " is neither old nor new: " << now.size() << " bytes";
      }
      const std::string backup = ReadFile(dir / ("backup_" + EntryName(i)));
      if (backup != "<missing>") {
        ++backups;
        EXPECT_EQ(backup, OldContent(i)) << "backup of " << EntryName(i);
      }
    }
    // Right after the kill: the temporaries being written and synced have
    // no name yet, so at most the one about to be renamed is in the folder.
    const std::vector<std::string> left = test_support::TemporaryFilesIn(dir.path());
    EXPECT_LE(left.size(), 1u) << testing::PrintToString(left);
    most_left = std::max(most_left, left.size());
    if ((backups > 0 && backups < kFiles) || (new_files > 0 && old_files > 0)) ++caught_mid_run;

    // The next run over the same files removes what the killed one left.
    const pid_t next = StartChild(dir);
    ASSERT_GT(next, 0);
    const int status = WaitChild(next);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(test_support::TemporaryFilesIn(dir.path()), std::vector<std::string>{});
  }
  // The random moments must have hit the run while it worked, not only
  // before or after it.
  EXPECT_GT(caught_mid_run, 0) << kills << " kills";
  std::fprintf(stderr,
               "%d kills, %d during the run, at most %zu temporary left; a whole run takes "
               "%lld us\n",
               kills, caught_mid_run, most_left,
               static_cast<long long>(
                   std::chrono::duration_cast<std::chrono::microseconds>(run_time).count()));
}

// Killed after the first group of replacements is durable and before any of
// them is renamed: every file keeps its old content, only the temporary about
// to be renamed has a name (the rest of the group had none and is gone with
// the process), and the next run removes it and replaces every file.
TEST(KillDuringRun, BetweenAGroupsSyncAndItsRenames) {
  TempFolder dir(test_support::FastTempBase());
  WriteOldFiles(dir);
  const pid_t pid = StartChild(dir, "0", "kill-before-rename");
  ASSERT_GT(pid, 0);
  const int status = WaitChild(pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  for (int i = 0; i < kFiles; ++i) EXPECT_EQ(ReadFile(dir / EntryName(i)), OldContent(i));
  EXPECT_EQ(test_support::TemporaryFilesIn(dir.path()).size(), 1u);

  const pid_t next = StartChild(dir, "0");
  ASSERT_GT(next, 0);
  const int next_status = WaitChild(next);
  ASSERT_TRUE(WIFEXITED(next_status) && WEXITSTATUS(next_status) == 0) << next_status;
  for (int i = 0; i < kFiles; ++i) EXPECT_NE(ReadFile(dir / EntryName(i)), OldContent(i));
  EXPECT_EQ(test_support::TemporaryFilesIn(dir.path()), std::vector<std::string>{});
}

// Killed in the backup phase, right before the tenth backup copy gets its
// name: the nine before it are whole, the tenth is whole under its temporary
// name, and no file is changed. The next run over the folder (here one
// without backups, which never touches a backup's name) or a restore over it
// removes that temporary.
struct AfterKilledBackup {
  const char* name;
  const char* backups;
  const char* mode;  // of the next child: nullptr for a run
};
void PrintTo(const AfterKilledBackup& c, std::ostream* os) { *os << c.name; }

class KillDuringBackups : public testing::TestWithParam<AfterKilledBackup> {};

TEST_P(KillDuringBackups, NextRunOrRestoreRemovesTheCopysTemporary) {
  TempFolder dir(test_support::FastTempBase());
  WriteOldFiles(dir);
  const pid_t pid = StartChild(dir, "1", "kill-in-backup-10");
  ASSERT_GT(pid, 0);
  const int status = WaitChild(pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  for (int i = 0; i < kFiles; ++i) {
    EXPECT_EQ(ReadFile(dir / EntryName(i)), OldContent(i));
    EXPECT_EQ(ReadFile(dir / ("backup_" + EntryName(i))), i < 9 ? OldContent(i) : "<missing>");
  }
  const std::vector<std::string> left = test_support::TemporaryFilesIn(dir.path());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left.front().starts_with(".backup_" + EntryName(9))) << left.front();

  const AfterKilledBackup& next = GetParam();
  const pid_t after = StartChild(dir, next.backups, next.mode);
  ASSERT_GT(after, 0);
  const int after_status = WaitChild(after);
  ASSERT_TRUE(WIFEXITED(after_status) && WEXITSTATUS(after_status) == 0) << after_status;
  EXPECT_EQ(test_support::TemporaryFilesIn(dir.path()), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(dir / ("backup_" + EntryName(9))), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Posix, KillDuringBackups,
                         testing::Values(AfterKilledBackup{"RunWithoutBackups", "0", nullptr},
                                         AfterKilledBackup{"Restore", "0", "restore"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
