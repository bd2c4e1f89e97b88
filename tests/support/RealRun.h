// Whole runs over real files in a temporary folder, with the recording window
// and platform and the system's file services, on every system; and the case
// of a second run whose backups are all there already.
//   RealRun r;
//   WriteFile(r.dir / "a.html", "<HEAD>a");
//   r.window.files = {r.dir / "a.html"};
//   r.window.edits.Insert(markup::Edit::kInsertStylesheet);
//   r.Run();  // r.log: what the user saw; ReadFile(r.dir / "a.html") == "<HEAD>" + kLink + "a"
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PortableFileHelpers.h"
#include "RecordingFakes.h"
#include "batch/BatchRun.h"
#include "files/FileService.h"
#include "texts/Texts.h"

namespace test_support {

// What adding the stylesheet with the default href inserts after "<HEAD>".
inline const std::string kLink = "\n\r<link rel=\"stylesheet\" href=\"stylesheet.css\">\n\r";

struct RealRun {
  TempFolder dir;
  Log log;
  RecordingWindow window{log};
  RecordingPlatform platform{log};
  std::unique_ptr<files::FileService> files = files::MakeSystemFileService();

  // One run over window.files; the log then holds that run alone.
  void Run() {
    log.clear();
    batch::RunBatch(window, platform, *files);
  }
  // How many lines of the log hold `part`.
  std::ptrdiff_t Count(const std::string& part) const {
    return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  }
};

// Two runs adding the stylesheet with backups over the files `names` in the
// run's folder (the first holding "<HEAD>a", the second "<HEAD>b", ...). The
// first makes every backup. The second finds each backup there and refuses
// it with an error of its own naming it, asks once whether to go on without
// them, and on "No" changes nothing: each file keeps the first run's edit,
// each backup its original, and no temporary file is left.
inline void ExpectSecondRunRefusesEveryBackup(RealRun& r, const std::vector<std::string>& names) {
  r.window.files.clear();
  auto letter = [](std::size_t i) { return std::string(1, static_cast<char>('a' + i)); };
  for (std::size_t i = 0; i < names.size(); ++i) {
    WriteFile(r.dir / names[i], "<HEAD>" + letter(i));
    r.window.files.push_back(r.dir / names[i]);
  }
  r.window.edits.Insert(markup::Edit::kInsertStylesheet);
  r.window.backup = true;
  r.Run();
  ASSERT_EQ(r.log.back(), "BusyCursor(false)");
  ASSERT_EQ(r.Count(std::string(texts::kBackupFailedPrefix)), 0);

  r.platform.answers = {batch::MessageAnswer::No};
  r.Run();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string backup = r.dir / (r.window.prefix + names[i]);
    EXPECT_EQ(r.Count("Message(Error, Ok, " + texts::BackupFailedMessage(backup) + ")"), 1)
        << names[i];
    EXPECT_EQ(ReadFile(r.dir / names[i]), "<HEAD>" + kLink + letter(i)) << names[i];
    EXPECT_EQ(ReadFile(backup), "<HEAD>" + letter(i)) << names[i];
  }
  EXPECT_EQ(r.Count(std::string(texts::kBackupErrorsContinue)), 1);
  EXPECT_TRUE(TemporaryFilesIn(r.dir.path()).empty());
}

}  // namespace test_support
