// Whole runs with the recording window and platform over real files and the
// system's file services: what the user sees when the filesystem says no.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FileHelpers.h"
#include "RealRun.h"
#include "RecordingFakes.h"
#include "batch/BatchRun.h"
#include "files/FileService.h"
#include "files/posix/PosixFileService.h"
#include "texts/Texts.h"

namespace {

using test_support::kLink;
using test_support::ReadFile;
using test_support::RealRun;
using test_support::WriteFile;

TEST(RunOnRealFiles, FifoInTheListEndsTheRunWithoutWaiting) {
  RealRun r;
  WriteFile(r.dir / "a.html", "<HEAD>a");
  ASSERT_EQ(::mkfifo((r.dir / "p.html").c_str(), 0644), 0);
  WriteFile(r.dir / "c.html", "<HEAD>c");
  r.window.files = {r.dir / "a.html", r.dir / "p.html", r.dir / "c.html"};
  r.window.edits.Insert(markup::Edit::kInsertStylesheet);
  r.Run();

  EXPECT_EQ(
      r.log.back(),
      "ShowError(" + batch::ErrorDisplayText(texts::CannotOpenMessage(r.dir / "p.html")) + ")");
  EXPECT_EQ(r.window.status, texts::LoadingText("p.html"));
  EXPECT_EQ(ReadFile(r.dir / "a.html"), "<HEAD>" + kLink + "a");
  EXPECT_EQ(ReadFile(r.dir / "c.html"), "<HEAD>c");
}

TEST(RunOnRealFiles, SecondRunRefusesEveryBackupAndAsks) {
  RealRun r;
  test_support::ExpectSecondRunRefusesEveryBackup(r, {"a.html", "b.html"});
}

TEST(RunOnRealFiles, ImmutableFileEndsTheRunAtItsWriteUntouched) {
  RealRun r;
  WriteFile(r.dir / "a.html", "<HEAD>a");
  if (!test_support::SetImmutable(r.dir / "a.html", true))
    GTEST_SKIP() << (::geteuid() != 0 ? "setting the immutable attribute needs root"
                                      : "the filesystem has no immutable attribute");
  r.window.files = {r.dir / "a.html"};
  r.window.edits.Insert(markup::Edit::kInsertStylesheet);
  r.Run();
  test_support::SetImmutable(r.dir / "a.html", false);

  EXPECT_EQ(
      r.log.back(),
      "ShowError(" + batch::ErrorDisplayText(texts::CannotCreateMessage(r.dir / "a.html")) + ")");
  EXPECT_EQ(r.window.status, texts::WritingText("a.html"));
  EXPECT_EQ(ReadFile(r.dir / "a.html"), "<HEAD>a");
  EXPECT_TRUE(test_support::TemporaryFilesIn(r.dir.path()).empty());
}

}  // namespace

// Fails the sync of the temporary file of `victim` in its group (a write
// error on the disk: the filesystem's sync fails, then that file's fsync),
// or, with `other_program`, saves `victim` anew once the group is durable,
// before the group's renames.
class FailsInTheGroup : public files::SystemCalls {
 public:
  std::string victim;  // file name
  bool other_program = false;
  std::string folder;

  // The victim's temporary is the file its new content goes to, which ends
  // with its name.
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    const bool victims = std::string_view(static_cast<const char*>(data), size).ends_with(victim);
    std::lock_guard<std::mutex> hold(mutex_);
    victims_[fd] = victims;
    return SystemCalls::Write(fd, data, size);
  }
  int SyncWholeFilesystem(int fd) override {
    if (other_program) return AfterSync(SystemCalls::SyncWholeFilesystem(fd));
    errno = EIO;
    return -1;
  }
  int Fsync(int fd) override {
    std::unique_lock<std::mutex> hold(mutex_);
    const bool fails = !other_program && victims_[fd];
    hold.unlock();
    if (fails) {
      errno = EIO;
      return -1;
    }
    return AfterSync(SystemCalls::Fsync(fd));
  }

 private:
  // Helper threads sync while the run creates the next files.
  int AfterSync(int result) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (other_program && !saved_) {
      saved_ = true;
      WriteFile(folder + "/.save", "gespeichert");
      ::rename((folder + "/.save").c_str(), (folder + "/" + victim).c_str());
    }
    return result;
  }
  std::mutex mutex_;
  std::map<int, bool> victims_;
  bool saved_ = false;
};

struct GroupFailure {
  const char* name;
  bool other_program;
  // Groups of three files: the failing group is found out while the next
  // one is written, as that one fills up.
  bool small_groups;
  std::string (*message)(std::string_view c_path);  // the error shown
  std::string c_content;
};
void PrintTo(const GroupFailure& c, std::ostream* os) { *os << c.name; }

class FailureInTheMiddleOfAGroup : public testing::TestWithParam<GroupFailure> {
 protected:
  // Eighteen files a.html ... r.html with a link to insert: enough that
  // their filesystem is synced as a whole, where it can be. The service,
  // with `on_failure` where given, is made over `calls_`.
  void SetUp() override {
    const GroupFailure& c = GetParam();
    calls_.victim = "c.html";
    calls_.other_program = c.other_program;
    calls_.folder = r_.dir.path();
    for (char letter = 'a'; letter <= 'r'; ++letter)
      names_.push_back(letter + std::string(".html"));
    for (const auto& name : names_) {
      WriteFile(r_.dir / name, "<HEAD>" + name);
      r_.window.files.push_back(r_.dir / name);
    }
    r_.window.edits.Insert(markup::Edit::kInsertStylesheet);
  }
  void MakeService(files::CommitFailureHandler on_failure = {}) {
    if (GetParam().small_groups) {
      // The service sizes its groups by the limit of open files it starts under.
      struct rlimit old_limit {};
      ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old_limit), 0);
      struct rlimit limit = old_limit;
      limit.rlim_cur = 48;
      ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
      r_.files = files::MakePosixFileService(calls_, files::StaleTemporaries::Remove, on_failure);
      ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old_limit), 0);
    } else {
      r_.files = files::MakePosixFileService(calls_, files::StaleTemporaries::Remove, on_failure);
    }
  }

  FailsInTheGroup calls_;  // outlives the service in `r_`, which calls it
  RealRun r_;
  std::vector<std::string> names_;
};

TEST_P(FailureInTheMiddleOfAGroup, NamesThatFileAndReplacesTheFilesBefore) {
  const GroupFailure& c = GetParam();
  MakeService();
  r_.Run();

  EXPECT_EQ(r_.log.back(),
            "ShowError(" + batch::ErrorDisplayText(c.message(r_.dir / "c.html")) + ")");
  EXPECT_EQ(r_.window.status, texts::WritingText("c.html"));
  EXPECT_EQ(r_.window.gauge_position, 2);
  EXPECT_EQ(r_.Count(std::string(texts::kAllDone)), 0);
  EXPECT_EQ(ReadFile(r_.dir / "a.html"), "<HEAD>" + kLink + "a.html");
  EXPECT_EQ(ReadFile(r_.dir / "b.html"), "<HEAD>" + kLink + "b.html");
  EXPECT_EQ(ReadFile(r_.dir / "c.html"), c.c_content);
  for (std::size_t i = 3; i < names_.size(); ++i)
    EXPECT_EQ(ReadFile(r_.dir / names_[i]), "<HEAD>" + names_[i]);
  EXPECT_EQ(test_support::TemporaryFilesIn(r_.dir.path()), std::vector<std::string>{});
}

// A run that goes on past failed files (karvelo-cli --keep-going) commits in
// groups all the same: the failing file is handed over with its path and
// keeps its content, and every other file of its group and of the next is
// replaced.
TEST_P(FailureInTheMiddleOfAGroup, GoingOnOnlyThatFileFails) {
  const GroupFailure& c = GetParam();
  std::vector<std::pair<std::string, std::string>> failures;
  MakeService([&](const files::FileError& e) { failures.emplace_back(e.path(), e.what()); });
  r_.Run();

  EXPECT_EQ(r_.Count(std::string(texts::kAllDone)), 1) << testing::PrintToString(r_.log);
  EXPECT_EQ(failures, (std::vector<std::pair<std::string, std::string>>{
                          {r_.dir / "c.html", c.message(r_.dir / "c.html")}}));
  EXPECT_EQ(ReadFile(r_.dir / "c.html"), c.c_content);
  for (const auto& name : names_) {
    if (name == "c.html") continue;
    EXPECT_EQ(ReadFile(r_.dir / name), "<HEAD>" + kLink + name);
  }
  EXPECT_EQ(test_support::TemporaryFilesIn(r_.dir.path()), std::vector<std::string>{});
}

std::string WriteError(std::string_view) { return std::string(texts::kStreamWriteError); }

INSTANTIATE_TEST_SUITE_P(Grouped, FailureInTheMiddleOfAGroup,
                         testing::Values(GroupFailure{"WriteErrorFoundByItsFsync", false, false,
                                                      WriteError, "<HEAD>c.html"},
                                         GroupFailure{"WriteErrorFoundWhileTheNextGroupFills",
                                                      false, true, WriteError, "<HEAD>c.html"},
                                         GroupFailure{"SavedByAnotherProgramBeforeItsRename", true,
                                                      false,
                                                      [](std::string_view path) {
                                                        return texts::ChangedSinceLoadMessage(path);
                                                      },
                                                      "gespeichert"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A file listed twice, once through a link, while its first replacement is
// still pending in the group: the second edit reads the first one's result.
TEST(RunOnRealFiles, FileListedAgainReadsItsPendingNewContent) {
  RealRun r;
  WriteFile(r.dir / "a.html", "<HEAD>a");
  ASSERT_EQ(::symlink("a.html", (r.dir / "l.html").c_str()), 0);
  r.window.files = {r.dir / "a.html", r.dir / "a.html", r.dir / "l.html"};
  r.window.edits.Insert(markup::Edit::kInsertStylesheet);
  r.Run();
  EXPECT_EQ(r.Count(std::string(texts::kAllDone)), 1);
  EXPECT_EQ(ReadFile(r.dir / "a.html"), "<HEAD>" + kLink + kLink + kLink + "a");
}
