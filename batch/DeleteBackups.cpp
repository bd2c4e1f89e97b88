/*
 * Decides which backup copies can go without losing anything, and removes those. One decision
 * function compares a backup with its page as both are at that moment, and it serves two passes: a
 * dry pass that only counts, so that the user can be asked with real numbers, and the deleting
 * pass, which decides again for each item through the shared backup walk. The dry pass removes
 * nothing and its verdicts are not carried over, so a page edited while the question is open still
 * keeps its backup.
 */
#include "batch/DeleteBackups.h"

#include <exception>

#include "batch/BackupWalk.h"
#include "batch/Platform.h"
#include "batch/RunHost.h"
#include "files/FileService.h"
#include "files/Paths.h"
#include "markup/RestoreCheck.h"
#include "texts/Texts.h"

namespace batch {

namespace {

DeleteDecision Kept(std::string message) { return {DeleteVerdict::kKept, std::move(message)}; }

}  // namespace

DeleteDecision DecideDeletion(files::FileService& files, const RestoreItem& item,
                              const FileLookup& lookup) {
  // The path is looked up afresh instead of using item.backup_kind, which dates from the search
  // and may be out of date by now. Only a regular file gets past this switch, so no folder or link
  // is ever read or removed.
  switch (lookup(item.backup)) {
    case EntryKind::kMissing:
      return {};
    case EntryKind::kFolder:
      return Kept(texts::BackupIsFolderMessage(item.backup));
    case EntryKind::kLink:
      return Kept(texts::BackupIsLinkMessage(item.backup));
    case EntryKind::kOther:
      return Kept(texts::BackupNotRegularMessage(item.backup));
    case EntryKind::kFile:
      break;
  }
  // Without its file beside it the backup is the only copy of that page (or
  // a page of its own).
  if (lookup(item.path) == EntryKind::kMissing)
    return Kept(texts::BackupKeptPageMissingMessage(item.backup, item.path));
  std::string backup;
  // Running out of memory here becomes a FileError with the backup's path, so that the user reads
  // which backup was too large instead of a general memory message.
  try {
    backup = files.ReadWholeFile(item.backup, 0);
  } catch (const std::bad_alloc&) {
    throw files::FileError(texts::BackupTooLargeMessage(item.backup), item.backup);
  }
  const std::string current = files.ReadWholeFile(item.path, 0);
  // The backup goes in first as the starting text and the page second as the result; swapped, the
  // check would ask the opposite question.
  if (!markup::IsEditResultOf(backup, current))
    return Kept(texts::BackupKeptChangedMessage(item.backup, item.path));
  return {DeleteVerdict::kDelete, {}};
}

DeleteResult DeleteBackups(RunHost& window, Platform& platform, files::FileService& files,
                           const std::vector<RestoreItem>& items, const DeleteSettings& settings) {
  DeleteResult result;
  // The entry is stored before the callback runs, so the callback gets the same text that the
  // result keeps. The reference it receives holds only until the list grows again.
  const auto report = [](std::vector<RestoreFailure>& list, const auto& told,
                         const std::string& path, std::string_view message) {
    list.push_back({path, ErrorDisplayText(message)});
    if (told) told(list.back());
  };
  // True comes back only for an end request. A walk that stops after a failure with keep_going off
  // returns false, just like one that reached the last item.
  result.end_requested = WalkBackups(
      window, platform, items, std::string(texts::kDeletingBackups),
      [](const RestoreItem& item) {
        return texts::DeletingText(files::ExtractFileName(item.backup));
      },
      [&](const RestoreItem&) { ++result.without_backup; },
      [&](const RestoreItem& item) {
        const DeleteDecision decision = DecideDeletion(files, item, settings.lookup);
        // The walk has already skipped items that had no backup when they were searched for; this
        // one disappeared since then, and is counted with them.
        if (decision.verdict == DeleteVerdict::kNoBackup) {
          ++result.without_backup;
        } else if (decision.verdict == DeleteVerdict::kKept) {
          report(result.kept, settings.on_kept, item.backup, decision.message);
        } else {
          // When the removal throws, the two lines after it are skipped, so the backup is counted
          // as a failure and not as deleted.
          files.RemoveFile(item.backup);
          ++result.deleted;
          if (settings.on_deleted) settings.on_deleted(item.backup);
        }
        return true;
      },
      [&](const RestoreItem& item) {
        report(result.failures, settings.on_failure, item.backup, CurrentErrorMessage());
        return settings.keep_going;
      });
  // The walk looks for an end request only before each item, so one that arrives during the last
  // item is picked up here.
  if (window.EndRequested()) result.end_requested = true;
  return result;
}

DeleteResult RunDeleteBackups(RunHost& window, Platform& platform, files::FileService& files,
                              const std::vector<std::string>& entries, const FileLookup& lookup) {
  if (entries.empty()) return {};
  const std::string prefix = window.BackUpPrefix();
  const std::vector<RestoreItem> items = FindBackups(entries, prefix, lookup);

  // Decide for every backup before asking, so that the question can count.
  int to_delete = 0, with_backup = 0;
  // Backups that must stay and backups that could not be read share this list. With three backups,
  // one deletable, one whose page was changed and one unreadable, to_delete is 1 and kept has 2
  // entries.
  std::vector<RestoreFailure> kept;
  platform.SetBusyCursor(true);
  for (const RestoreItem& item : items) {
    if (item.backup_kind == EntryKind::kMissing) continue;
    ++with_backup;
    try {
      const DeleteDecision decision = DecideDeletion(files, item, lookup);
      if (decision.verdict == DeleteVerdict::kDelete) ++to_delete;
      if (decision.verdict == DeleteVerdict::kKept)
        kept.push_back({item.backup, ErrorDisplayText(decision.message)});
    } catch (...) {
      kept.push_back({item.backup, ErrorDisplayText(CurrentErrorMessage())});
    }
  }
  platform.SetBusyCursor(false);
  const auto not_deleted = [&platform](const std::vector<RestoreFailure>& lines) {
    std::string text(texts::kNotDeleted);
    for (const RestoreFailure& line : lines) text += "\n" + RestoreFailureLine(line);
    platform.ShowMessage(text, MessageKind::Warning, MessageButtons::Ok);
  };
  if (with_backup == 0) {
    platform.ShowMessage(texts::NoBackupsMessage(prefix), MessageKind::Warning, MessageButtons::Ok);
    return {};
  }
  if (to_delete == 0) {
    not_deleted(kept);
    return {};
  }
  if (platform.ShowMessage(
          texts::DeleteBackupsQuestion(to_delete, static_cast<int>(kept.size()), prefix),
          MessageKind::Warning, MessageButtons::YesNoCancel) != MessageAnswer::Yes)
    return {};

  DeleteResult result;
  RunWithInputsLocked(window, platform, [&] {
    // The verdicts are taken anew here, so the numbers in the result can differ from those in the
    // question.
    result = DeleteBackups(window, platform, files, items, {.keep_going = true, .lookup = lookup});
    if (!result.end_requested) {
      window.ShowProgress(-1, -1, std::string(texts::kFinished));
      // Failures come first and kept backups after them, so the lines of the message need not
      // follow the order of the entries.
      std::vector<RestoreFailure> stayed = result.failures;
      stayed.insert(stayed.end(), result.kept.begin(), result.kept.end());
      if (stayed.empty()) {
        platform.ShowMessage(texts::kAllDone, MessageKind::Information, MessageButtons::Ok);
      } else {
        not_deleted(stayed);
      }
      window.ResetStatus();
    }
  });
  return result;
}

}  // namespace batch
