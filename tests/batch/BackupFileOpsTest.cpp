// The system file service's two operations for backups, on real files on
// every system: RemoveFile (one unlink of a regular file, a link or a folder
// refused and never followed) and CreateWithoutOverwrite (a new file whole or
// not at all, never over anything, with the model's permission bits); and,
// where the service checks a file against its load, a restore that another
// program's save overtakes.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PortableFileHelpers.h"
#include "RecordingFakes.h"
#include "batch/Restore.h"
#include "files/FileService.h"
#include "files/ForwardingFileService.h"
#include "texts/Texts.h"

namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;
namespace fs = std::filesystem;

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names = test_support::NamesIn(folder);
  std::sort(names.begin(), names.end());
  return names;
}

class BackupFileOps : public testing::Test {
 protected:
  TempFolder dir;
  std::unique_ptr<files::FileService> files = files::MakeSystemFileService();

  // The FileError's message of `step`, empty when it throws none.
  template <typename Step>
  static std::string ErrorOf(Step step) {
    try {
      step();
    } catch (const files::FileError& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(BackupFileOps, RemoveFileUnlinksOnlyThatName) {
  WriteFile(dir / "backup_a.html", "alt");
  WriteFile(dir / "a.html", "neu");
  files->RemoveFile(dir / "backup_a.html");
  EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"a.html"}));
  EXPECT_EQ(ReadFile(dir / "a.html"), "neu");
}

TEST_F(BackupFileOps, RemoveFileRefusesAFolderAndAMissingName) {
  fs::create_directory(test_support::NativePath(dir / "backup_a.html"));
  WriteFile(dir / "backup_a.html" + std::string(1, files::kPathSeparator) + "drin.html", "x");
  EXPECT_EQ(ErrorOf([&] { files->RemoveFile(dir / "backup_a.html"); }),
            texts::CannotDeleteMessage(dir / "backup_a.html"));
  EXPECT_TRUE(fs::is_directory(test_support::NativePath(dir / "backup_a.html")));
  EXPECT_EQ(ErrorOf([&] { files->RemoveFile(dir / "fehlt.html"); }),
            texts::CannotDeleteMessage(dir / "fehlt.html"));
}

#ifndef _WIN32
// A link is removed never, and what it points to is never touched.
TEST_F(BackupFileOps, RemoveFileRefusesALinkAndLeavesItsTarget) {
  WriteFile(dir / "ziel.html", "ziel");
  fs::create_symlink("ziel.html", test_support::NativePath(dir / "backup_a.html"));
  EXPECT_EQ(ErrorOf([&] { files->RemoveFile(dir / "backup_a.html"); }),
            texts::CannotDeleteMessage(dir / "backup_a.html"));
  EXPECT_TRUE(fs::is_symlink(test_support::NativePath(dir / "backup_a.html")));
  EXPECT_EQ(ReadFile(dir / "ziel.html"), "ziel");
}

// Another program saves the page after the restore loaded it to decide:
// the replacement is refused with the run's message and the save stays.
TEST_F(BackupFileOps, PageSavedWhileTheRestoreDecidesIsNotOverwritten) {
  WriteFile(dir / "a.html", "seite");
  WriteFile(dir / "backup_a.html", "kopie");
  struct SavingAfterLoad : files::ForwardingFileService {
    using ForwardingFileService::ForwardingFileService;
    std::string page;
    std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
      std::string text = inner().ReadWholeFile(path, spare);
      if (path == page) WriteFile(path, "gespeichert von einem anderen Programm");
      return text;
    }
  } saving(*files);
  saving.page = dir / "a.html";
  test_support::Log log;
  test_support::RecordingWindow window(log);
  test_support::RecordingPlatform platform(log);
  // Forced, so that the verdict does not depend on the contents.
  const batch::RestoreResult result = batch::RestoreFiles(
      window, platform, saving, batch::FindBackups({dir / "a.html"}, "backup_", batch::LookUpEntry),
      {.force = true});
  EXPECT_EQ(result.restored, 0);
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_EQ(result.failures[0].message,
            batch::ErrorDisplayText(texts::ChangedSinceLoadMessage(dir / "a.html")));
  EXPECT_EQ(ReadFile(dir / "a.html"), "gespeichert von einem anderen Programm");
  EXPECT_EQ(ReadFile(dir / "backup_a.html"), "kopie");
}

TEST_F(BackupFileOps, CreatedFileHasTheModelsPermissionBits) {
  WriteFile(dir / "backup_a.html", "alt");
  ASSERT_EQ(::chmod((dir / "backup_a.html").c_str(), 0640), 0);
  files->CreateWithoutOverwrite(dir / "a.html", "alt", dir / "backup_a.html");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "a.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}
#endif

TEST_F(BackupFileOps, CreateWritesEveryByteAndLeavesNoTemporary) {
  const std::string bytes("<P>\r\n\0eins\xe9</P>", 15);
  WriteFile(dir / "backup_a.html", bytes);
  files->CreateWithoutOverwrite(dir / "a.html", bytes, dir / "backup_a.html");
  files->SyncFolders();
  EXPECT_EQ(ReadFile(dir / "a.html"), bytes);
  EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"a.html", "backup_a.html"}));
  // An empty file too.
  files->CreateWithoutOverwrite(dir / "leer.html", "", dir / "backup_a.html");
  EXPECT_EQ(ReadFile(dir / "leer.html"), "");
}

TEST_F(BackupFileOps, CreateNeverReplacesAnything) {
  WriteFile(dir / "a.html", "von einem anderen Programm");
  EXPECT_EQ(ErrorOf([&] { files->CreateWithoutOverwrite(dir / "a.html", "alt", dir / "a.html"); }),
            texts::CannotCreateMessage(dir / "a.html"));
  EXPECT_EQ(ReadFile(dir / "a.html"), "von einem anderen Programm");
  EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"a.html"}));
}

}  // namespace
