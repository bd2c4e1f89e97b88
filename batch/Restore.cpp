#include "batch/Restore.h"

#include <exception>
#include <filesystem>
#include <new>
#include <system_error>

#include "batch/FileService.h"
#include "batch/Paths.h"
#include "batch/Platform.h"
#include "batch/RunHost.h"
#include "texts/Texts.h"

namespace batch {

namespace {

// One file's restore: the backup's content in place of the file's.
void RestoreOne(FileService& files, const RestoreItem& item) {
  const std::string content = files.ReadWholeFile(item.backup, 0);
  // Loading the file itself lets the replacement refuse a file that another
  // program changes from here on; its text is not needed.
  files.ReadWholeFile(item.path, 0);
  files.ReplaceContents(item.path, content);
  files.CommitPending();
}

}  // namespace

std::string BackupPathOf(std::string_view entry, std::string_view prefix) {
  return EnsureTrailingSeparator(ExtractFileDir(entry)) + std::string(prefix) +
         ExtractFileName(entry);
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  try {
    return std::filesystem::is_regular_file(ToFilesystemPath(path), error);
  } catch (const std::filesystem::filesystem_error&) {
    return false;  // a name the system cannot have (not UTF-8 on Windows)
  }
}

std::vector<RestoreItem> FindBackups(const std::vector<std::string>& entries,
                                     std::string_view prefix, const FileLookup& exists) {
  std::vector<RestoreItem> items;
  items.reserve(entries.size());
  for (const std::string& entry : entries) {
    RestoreItem item{entry, BackupPathOf(entry, prefix), false};
    item.has_backup = !prefix.empty() && exists(item.backup);
    items.push_back(std::move(item));
  }
  return items;
}

std::string RestoreFailureLine(const RestoreFailure& failure) {
  if (failure.path.empty() || failure.message.find(failure.path) != std::string::npos)
    return failure.message;
  return failure.path + ": " + failure.message;
}

RestoreResult RestoreFiles(RunHost& window, Platform& platform, FileService& files,
                           const std::vector<RestoreItem>& items, const RestoreSettings& settings) {
  RestoreResult result;
  const auto fail = [&](const std::string& path, std::string_view message) {
    result.failures.push_back({path, ErrorDisplayText(message)});
    if (settings.on_failure) settings.on_failure(result.failures.back());
  };
  const int count = static_cast<int>(items.size());
  window.ShowProgress(0, count - 1, std::string(texts::kRestoringBackups));
  for (int i = 0; i < count; ++i) {
    const RestoreItem& item = items[static_cast<std::size_t>(i)];
    if (!item.has_backup) {
      fail(item.path, texts::NoBackupMessage(item.path, item.backup));
      continue;
    }
    platform.ProcessMessages();
    if (window.EndRequested()) {
      result.end_requested = true;
      break;
    }
    window.ShowProgress(i, -1, texts::RestoringText(ExtractFileName(item.path)));
    try {
      RestoreOne(files, item);
      ++result.restored;
    } catch (...) {
      fail(item.path, CurrentErrorMessage());
      if (!settings.keep_going) break;
    }
  }
  // The restored files' new names durable, also when the restore stopped.
  try {
    files.SyncFolders();
  } catch (...) {
    fail(std::string(), CurrentErrorMessage());
  }
  if (window.EndRequested()) result.end_requested = true;
  return result;
}

RestoreResult RunRestore(RunHost& window, Platform& platform, FileService& files,
                         const std::vector<std::string>& entries, const FileLookup& exists) {
  if (entries.empty()) return {};
  const std::string prefix = window.BackUpPrefix();
  const std::vector<RestoreItem> items = FindBackups(entries, prefix, exists);
  int with_backup = 0;
  for (const RestoreItem& item : items) with_backup += item.has_backup ? 1 : 0;
  if (with_backup == 0) {
    platform.ShowMessage(texts::NoBackupsMessage(prefix), MessageKind::Warning, MessageButtons::Ok);
    return {};
  }
  const int without_backup = static_cast<int>(items.size()) - with_backup;
  if (platform.ShowMessage(texts::RestoreQuestion(with_backup, without_backup, prefix),
                           MessageKind::Warning, MessageButtons::YesNoCancel) != MessageAnswer::Yes)
    return {};

  window.EnableInputs(false);
  platform.SetBusyCursor(true);
  RestoreResult result;
  std::string error;
  bool failed = false;
  try {
    result = RestoreFiles(window, platform, files, items, {.keep_going = true});
    if (!result.end_requested) {
      window.ShowProgress(-1, -1, std::string(texts::kFinished));
      if (result.failures.empty()) {
        platform.ShowMessage(texts::kAllDone, MessageKind::Information, MessageButtons::Ok);
      } else {
        std::string text(texts::kNotRestored);
        for (const RestoreFailure& failure : result.failures)
          text += "\n" + RestoreFailureLine(failure);
        platform.ShowMessage(text, MessageKind::Warning, MessageButtons::Ok);
      }
      window.ResetStatus();
    }
  } catch (...) {
    failed = true;
    error = CurrentErrorMessage();
  }
  window.EnableInputs(true);
  platform.SetBusyCursor(false);
  if (failed) platform.ShowError(error);
  return result;
}

}  // namespace batch
