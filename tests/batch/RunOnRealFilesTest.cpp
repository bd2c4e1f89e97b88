// Whole runs with the recording window and platform over real files and the
// system's file services: what the user sees when the filesystem says no.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "FileHelpers.h"
#include "RecordingFakes.h"
#include "batch/BatchRun.h"
#include "batch/FileService.h"
#include "batch/Texts.h"

namespace {

using batch_test::ReadFile;
using batch_test::TempFolder;
using batch_test::WriteFile;
namespace texts = batch::texts;

const std::string kLink = "\n\r<link rel=\"stylesheet\" href=\"stylesheet.css\">\n\r";

struct RealRun {
  TempFolder dir;
  batch_test::Log log;
  batch_test::RecordingWindow window{log};
  batch_test::RecordingPlatform platform{log};
  std::unique_ptr<batch::FileService> files = batch::MakeSystemFileService();

  void Run() {
    log.clear();
    batch::RunBatch(window, platform, *files);
  }
  long Count(const std::string& part) const {
    return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  }
};

TEST(RunOnRealFiles, FifoInTheListEndsTheRunWithoutWaiting) {
  RealRun r;
  WriteFile(r.dir / "a.html", "<HEAD>a");
  ASSERT_EQ(::mkfifo((r.dir / "p.html").c_str(), 0644), 0);
  WriteFile(r.dir / "c.html", "<HEAD>c");
  r.window.files = {r.dir / "a.html", r.dir / "p.html", r.dir / "c.html"};
  r.window.add_css = true;
  r.Run();

  EXPECT_EQ(r.log.back(),
            "ShowError(" + batch::ErrorDisplayText(texts::CannotOpenMessage(r.dir / "p.html")) +
                ")");
  EXPECT_EQ(r.window.status, texts::LoadingText("p.html"));
  EXPECT_EQ(ReadFile(r.dir / "a.html"), "<HEAD>" + kLink + "a");
  EXPECT_EQ(ReadFile(r.dir / "c.html"), "<HEAD>c");
}

TEST(RunOnRealFiles, SecondRunRefusesEveryBackupAndAsks) {
  RealRun r;
  WriteFile(r.dir / "a.html", "<HEAD>a");
  WriteFile(r.dir / "b.html", "<HEAD>b");
  r.window.files = {r.dir / "a.html", r.dir / "b.html"};
  r.window.add_css = r.window.backup = true;
  r.Run();
  ASSERT_EQ(r.log.back(), "BusyCursor(false)");
  ASSERT_EQ(r.Count(std::string(texts::kBackupFailedPrefix)), 0);

  r.platform.answers = {batch::MessageAnswer::No};
  r.Run();
  EXPECT_EQ(r.Count("Message(Error, Ok, " + std::string(texts::kBackupFailedPrefix) +
                    r.dir.path() + "/backup_"),
            2);
  EXPECT_EQ(r.Count(std::string(texts::kBackupErrorsContinue)), 1);
  EXPECT_EQ(r.Count("Replace("), 0);
  EXPECT_EQ(ReadFile(r.dir / "a.html"), "<HEAD>" + kLink + "a");
  EXPECT_EQ(ReadFile(r.dir / "backup_a.html"), "<HEAD>a");
  EXPECT_EQ(ReadFile(r.dir / "backup_b.html"), "<HEAD>b");
}

TEST(RunOnRealFiles, ImmutableFileEndsTheRunAtItsWriteUntouched) {
  RealRun r;
  WriteFile(r.dir / "a.html", "<HEAD>a");
  if (!batch_test::SetImmutable(r.dir / "a.html", true))
    GTEST_SKIP() << "the filesystem has no immutable attribute";
  r.window.files = {r.dir / "a.html"};
  r.window.add_css = true;
  r.Run();
  batch_test::SetImmutable(r.dir / "a.html", false);

  EXPECT_EQ(r.log.back(),
            "ShowError(" + batch::ErrorDisplayText(texts::CannotCreateMessage(r.dir / "a.html")) +
                ")");
  EXPECT_EQ(r.window.status, texts::WritingText("a.html"));
  EXPECT_EQ(ReadFile(r.dir / "a.html"), "<HEAD>a");
  EXPECT_TRUE(batch_test::TemporaryFilesIn(r.dir.path()).empty());
}

}  // namespace
