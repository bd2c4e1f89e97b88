#include "batch/BatchRun.h"

#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "batch/EditTable.h"
#include "batch/Platform.h"
#include "batch/Restore.h"
#include "batch/RunHost.h"
#include "files/FileService.h"
#include "files/Paths.h"
#include "markup/EditWarnings.h"
#include "markup/HrefEncoding.h"
#include "texts/Texts.h"

namespace batch {

namespace {

// Capacity a loaded text gets beyond its size, so that inserting the
// stylesheet line (35 bytes plus the href) edits the buffer in place.
constexpr std::size_t kLoadSpare = 4096;

// The file the error being handled is about, when it names one.
std::string CurrentErrorPath() {
  try {
    throw;
  } catch (const files::FileError& e) {
    return e.path();
  } catch (...) {
    return std::string();
  }
}

// How a run that raised no error ended.
enum class Outcome { Completed, StoppedAtQuestion, EndRequested };

// Per entry, whether it is a backup copy Karvelo made (marked by the file
// service), which the run neither edits nor backs up, whatever its name and
// its neighbours; the run says so once, naming each, before it starts.
std::vector<char> FindMarkedBackups(RunHost& window, Platform& platform,
                                    files::FileService& files) {
  const int count = window.FileCount();
  std::vector<char> marked(static_cast<std::size_t>(count), 0);
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    const std::string entry = window.FileAt(i);
    if (files.IsMarkedBackup(entry)) {
      marked[static_cast<std::size_t>(i)] = 1;
      paths.push_back(entry);
    }
  }
  if (!paths.empty())
    platform.ShowMessage(texts::MarkedBackupsMessage(paths), MessageKind::Warning,
                         MessageButtons::Ok);
  return marked;
}

// Backup phase.
Outcome MakeBackups(RunHost& window, Platform& platform, files::FileService& files,
                    const std::vector<char>& marked) {
  platform.ProcessMessages();
  if (window.EndRequested()) return Outcome::EndRequested;
  const int count = window.FileCount();
  window.ShowProgress(0, count - 1, std::string(texts::kMakingBackups));
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    window.ShowProgress(i, -1, "");
    if (marked[static_cast<std::size_t>(i)]) continue;
    const std::string entry = window.FileAt(i);
    const std::string folder = files::EnsureTrailingSeparator(files::ExtractFileDir(entry));
    const std::string name = files::ExtractFileName(entry);
    const std::string prefix = window.BackUpPrefix();
    if (!CopyBackup(platform, files, folder + name, folder + prefix + name)) ++failures;
    if (window.EndRequested()) return Outcome::EndRequested;
  }
  // Every backup is on disk before the first file is replaced.
  files.SyncFolders();
  if (failures > 0 && platform.ShowMessage(texts::kBackupErrorsContinue, MessageKind::Warning,
                                           MessageButtons::YesNoCancel) != MessageAnswer::Yes) {
    window.ResetStatus();
    return Outcome::StoppedAtQuestion;
  }
  return Outcome::Completed;
}

// Load, edit and replace one entry.
void ProcessEntry(RunHost& window, files::FileService& files, int index) {
  const std::string path = window.FileAt(index);
  const std::string name = files::ExtractFileName(path);
  window.ShowProgress(index, -1, texts::LoadingText(name));
  std::string text = files.ReadWholeFile(path, kLoadSpare);

  // With a report, each edit counts what it changes (the counting pass makes
  // the same text as the edits) and the text is scanned for warnings first.
  const bool report = window.WantsEntryReports();
  EntryReport done;
  const bool markup_only = window.MarkupOnlyChecked();
  if (report && window.WantsEntryWarnings()) {
    const markup::EditSet warned = WarnedEdits(TickedEdits(window), markup_only);
    done.warnings =
        markup::LooksLikeUtf16(text) ? 1 : markup::CountEditWarnings(text, warned).Total();
  }
  // The edits in their fixed order, each as ticked now, each announced first.
  for (const EditRow& row : kEditTable) {
    if (!window.EditChecked(row.edit)) continue;
    window.ShowProgress(-1, -1, row.progress_text(name));
    // Characters outside ASCII percent-encoded, so that the link works in a
    // page of any encoding.
    const std::string href =
        row.reads_href ? markup::PercentEncodeNonAscii(window.LinkHref()) : std::string();
    std::size_t& count = done.counts[row.edit];
    if (markup_only && row.in_markup != nullptr) {
      count = row.in_markup(text);
    } else if (report) {
      count = row.counted(text, href);
    } else {
      row.apply(text, href);
    }
  }
  // The old content stays in place until the new one is complete on disk.
  window.ShowProgress(-1, -1, texts::WritingText(name));
  files.ReplaceContents(path, text);
  if (report) {
    done.outcome =
        done.counts.Total() > 0 ? EntryReport::Outcome::kChanged : EntryReport::Outcome::kUnchanged;
    window.EntryReported(index, done);
  }
}

// Everything between disabling the inputs and the clean-up.
// `current` follows the entry in hand.
Outcome RunLocked(RunHost& window, Platform& platform, files::FileService& files, int& current) {
  const std::vector<char> marked = FindMarkedBackups(window, platform, files);
  if (window.BackUpChecked()) {
    const Outcome backups = MakeBackups(window, platform, files, marked);
    if (backups != Outcome::Completed) return backups;
  }

  const int count = window.FileCount();
  window.ShowProgress(0, count - 1, std::string(texts::kPreparing));
  for (int i = 0; i < count; ++i) {
    platform.ProcessMessages();
    if (window.EndRequested()) return Outcome::EndRequested;
    current = i;
    if (marked[static_cast<std::size_t>(i)]) {
      if (window.WantsEntryReports())
        window.EntryReported(i, {.outcome = EntryReport::Outcome::kMarkedBackup});
      continue;
    }
    ProcessEntry(window, files, i);
    if (window.EndRequested()) return Outcome::EndRequested;
  }
  // Every replacement in place and durable before the closing message.
  files.SyncFolders();
  window.ShowProgress(-1, -1, std::string(texts::kFinished));
  if (window.EndRequested()) return Outcome::EndRequested;
  platform.ShowMessage(texts::kAllDone, MessageKind::Information, MessageButtons::Ok);
  window.ResetStatus();
  return Outcome::Completed;
}

}  // namespace

bool CopyBackup(Platform& platform, files::FileService& files, const std::string& source,
                const std::string& backup_path) {
  bool copied = false;
  try {
    copied = files.CopyWithoutOverwrite(source, backup_path);
  } catch (...) {
    platform.ShowMessage(texts::FatalErrorMessage(CurrentErrorMessage()), MessageKind::Error,
                         MessageButtons::Ok);
  }
  if (!copied) {
    platform.ShowMessage(texts::BackupFailedMessage(backup_path), MessageKind::Error,
                         MessageButtons::Ok);
  }
  return copied;
}

void RunBatch(RunHost& window, Platform& platform, files::FileService& files) {
  if (window.FileCount() == 0) return;
  if (NoEditTicked(window)) {
    platform.ShowMessage(texts::kNoActionSelected, MessageKind::Warning, MessageButtons::Ok);
    return;
  }
  // A prefix that leads out of the files' folders would put the backups,
  // and a later restore's sources, anywhere: the run does not start.
  if (window.BackUpChecked()) {
    const std::string prefix = window.BackUpPrefix();
    if (!BackupPrefixStaysInFolder(prefix)) {
      platform.ShowMessage(texts::UnsafeBackupPrefixMessage(prefix), MessageKind::Error,
                           MessageButtons::Ok);
      return;
    }
  }

  window.EnableInputs(false);
  platform.SetBusyCursor(true);
  std::string error, error_path;
  bool failed = true;
  int current = -1;
  Outcome outcome = Outcome::Completed;
  try {
    outcome = RunLocked(window, platform, files, current);
    failed = false;
  } catch (...) {
    error = CurrentErrorMessage();
    error_path = CurrentErrorPath();
  }
  // A run cut short still puts in place and makes durable what it has
  // written, before anything is shown. The error shown is the one of the
  // earliest file: a pending file that fails now came before the one in
  // hand; a folder that cannot be synced comes after any file's error.
  if (failed || outcome == Outcome::EndRequested) {
    try {
      files.SyncFolders();
    } catch (...) {
      const std::string path = CurrentErrorPath();
      if (!failed || !path.empty()) {
        error = CurrentErrorMessage();
        error_path = path;
      }
      failed = true;
    }
  }
  // The status names the file the error is about when an earlier file than
  // the one in hand failed as it was put in place.
  if (failed && !error_path.empty() && current >= 0 && error_path != window.FileAt(current)) {
    for (int i = current - 1; i >= 0; --i) {
      if (window.FileAt(i) == error_path) {
        window.ShowProgress(i, -1, texts::WritingText(files::ExtractFileName(error_path)));
        break;
      }
    }
  }
  // The report: the file the error is about failed, and the ones after it
  // that were still to be put in place keep their old content.
  if (failed && current >= 0 && window.WantsEntryReports()) {
    int failed_entry = current;
    for (int i = current; i >= 0 && !error_path.empty(); --i) {
      if (window.FileAt(i) == error_path) {
        failed_entry = i;
        break;
      }
    }
    window.EntryReported(failed_entry, {.outcome = EntryReport::Outcome::kFailed,
                                        .message = ErrorDisplayText(error)});
    for (int i = failed_entry + 1; i <= current; ++i)
      window.EntryReported(i, {.outcome = EntryReport::Outcome::kNotReached});
  }
  window.EnableInputs(true);
  platform.SetBusyCursor(false);
  if (failed) platform.ShowError(error);
}

}  // namespace batch
