/*
 * Puts pages back from the backup copies beside them when the page's current bytes can be
 * explained as edits of the backup. RunRestore pairs entries with backups through FindBackups,
 * calls DecideRestore on each to count and sort them, asks the user, then hands the list to
 * RestoreFiles, which decides again right before it writes. Failures and pages left alone collect
 * in a RestoreResult, which drives the closing message and an optional forced second pass.
 * DecideRestore must run before ReplaceContents for the same page, because it loads the page
 * through the same file service.
 */
#include "batch/Restore.h"

#include <exception>
#include <filesystem>
#include <new>
#include <system_error>
#include <unordered_map>

#include "batch/BackupWalk.h"
#include "batch/Platform.h"
#include "batch/RunHost.h"
#include "files/FileService.h"
#include "files/Paths.h"
#include "markup/RestoreCheck.h"
#include "texts/Texts.h"

namespace batch {

namespace {

// Why a backup of this kind is not read; empty for a regular file.
std::string RefusedBackupMessage(EntryKind kind, const std::string& backup) {
  // kMissing gives an empty message just like a regular file, so an empty result does not prove
  // that a backup exists. DecideRestore therefore handles kMissing before its first call.
  switch (kind) {
    case EntryKind::kFolder:
      return texts::BackupIsFolderMessage(backup);
    case EntryKind::kLink:
      return texts::BackupIsLinkMessage(backup);
    case EntryKind::kOther:
      return texts::BackupNotRegularMessage(backup);
    case EntryKind::kMissing:
    case EntryKind::kFile:
      break;
  }
  return {};
}

// The backup's bytes; a backup too large for memory is named as such.
std::string ReadBackup(files::FileService& files, const std::string& backup) {
  try {
    return files.ReadWholeFile(backup, 0);
  } catch (const std::bad_alloc&) {
    // Turned into a FileError so that the message names the backup. Running out of memory on the
    // page itself is not converted: it leaves DecideRestore as bad_alloc and RestoreFiles reports
    // it under the page's path.
    throw files::FileError(texts::BackupTooLargeMessage(backup), backup);
  }
}

}  // namespace

std::string BackupPathOf(std::string_view entry, std::string_view prefix) {
  // The prefix goes between folder and name unchanged, so it may carry a subfolder: "/d/a.html"
  // with "alt/backup_" gives "/d/alt/backup_a.html".
  return files::EnsureTrailingSeparator(files::ExtractFileDir(entry)) + std::string(prefix) +
         files::ExtractFileName(entry);
}

bool BackupPrefixStaysInFolder(std::string_view prefix) {
#ifdef _WIN32
  const auto separates = [](char c) { return c == '\\' || c == '/'; };
  if (prefix.find(':') != std::string_view::npos) return false;
#else
  // A backslash is an ordinary name character here, so "..\x" is one component and passes.
  const auto separates = [](char c) { return c == '/'; };
#endif
  if (!prefix.empty() && separates(prefix.front())) return false;
  // Every component between separators, the last one (the name's start)
  // included: ".." climbs out, whatever follows it.
  std::size_t start = 0;
  // The loop runs one step past the end so that the last component is compared too, even with no
  // separator after it. For "a/../b" it compares "a" at i = 1, then the two characters from start
  // = 2 at i = 4, which are ".." and give false. Only a whole component counts: "..x/" passes. An
  // empty prefix compares one empty component and passes.
  for (std::size_t i = 0; i <= prefix.size(); ++i) {
    if (i < prefix.size() && !separates(prefix[i])) continue;
    if (prefix.substr(start, i - start) == "..") return false;
    start = i + 1;
  }
  return true;
}

EntryKind LookUpEntry(const std::string& path) {
  std::error_code error;
  std::filesystem::file_status status;
  try {
    // symlink_status describes the name itself. With status() a link would show up as its target,
    // kLink would never be returned, and a linked backup would be read as a regular file.
    status = std::filesystem::symlink_status(files::ToFilesystemPath(path), error);
  } catch (const std::filesystem::filesystem_error&) {
    return EntryKind::kMissing;  // a name the system cannot have (not UTF-8 on Windows)
  }
  // Each lookup error ends here, not only a name that does not exist, so a caller sees kMissing
  // also for a path it has no permission to look up.
  if (error) return EntryKind::kMissing;
  switch (status.type()) {
    case std::filesystem::file_type::regular:
      return EntryKind::kFile;
    case std::filesystem::file_type::directory:
      return EntryKind::kFolder;
    case std::filesystem::file_type::symlink:
      return EntryKind::kLink;
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none:
      return EntryKind::kMissing;
    default:
      return EntryKind::kOther;
  }
}

std::vector<RestoreItem> FindBackups(const std::vector<std::string>& entries,
                                     std::string_view prefix, const FileLookup& lookup) {
  std::vector<RestoreItem> items;
  // One item per entry, in the same order: RunRestore relies on this when it uses one index for
  // both lists.
  items.reserve(entries.size());
  for (const std::string& entry : entries) {
    RestoreItem item{entry, BackupPathOf(entry, prefix), EntryKind::kMissing, true};
    if (!prefix.empty()) item.backup_kind = lookup(item.backup);
    items.push_back(std::move(item));
  }
  return items;
}

std::optional<RestoreItem> DeletedPageOf(const std::string& candidate, std::string_view prefix,
                                         const FileLookup& lookup, files::FileService& files) {
  const std::string name = files::ExtractFileName(candidate);
  // The name must be longer than the prefix, or the page would have an empty name: with "backup_"
  // a file called just "backup_" belongs to no page.
  if (prefix.empty() || name.size() <= prefix.size() || !name.starts_with(prefix)) return {};
  const std::string page =
      files::EnsureTrailingSeparator(files::ExtractFileDir(candidate)) + name.substr(prefix.size());
  // The mark is asked for only after the page proved missing and the candidate a regular file.
  if (lookup(page) != EntryKind::kMissing || lookup(candidate) != EntryKind::kFile ||
      !files.IsMarkedBackup(candidate))
    return {};
  return RestoreItem{page, candidate, EntryKind::kFile, false};
}

RestoreDecision DecideRestore(files::FileService& files, const RestoreItem& item,
                              const FileLookup& lookup, bool force) {
  RestoreDecision decision;
  const EntryKind kind = lookup(item.backup);
  if (kind == EntryKind::kMissing) {
    decision.message = texts::NoBackupMessage(item.path, item.backup);
    return decision;
  }
  // From here on kRefused stands until a later step replaces it, so the early returns below need
  // only a message.
  decision.verdict = RestoreVerdict::kRefused;
  decision.message = RefusedBackupMessage(kind, item.backup);
  if (!decision.message.empty()) return decision;

  std::string backup = ReadBackup(files, item.backup);
  // A backup swapped for a link while it was read is not used either.
  decision.message = RefusedBackupMessage(lookup(item.backup), item.backup);
  if (!decision.message.empty()) return decision;

  // The page is looked up only after the backup has been read and accepted, so a page is never
  // recreated from a refused backup.
  if (lookup(item.path) == EntryKind::kMissing) {
    // Only a backup that Karvelo marked as its own is known to be the page.
    if (!force && !files.IsMarkedBackup(item.backup)) {
      decision.message = texts::PageMissingUnmarkedMessage(item.path, item.backup);
      return decision;
    }
    decision.verdict = RestoreVerdict::kRecreate;
    decision.message.clear();
    decision.backup_content = std::move(backup);
    return decision;
  }
  // Loading the file lets the replacement refuse a file that another program
  // changes from here on.
  const std::string current = files.ReadWholeFile(item.path, 0);
  // Tested before the edit check and regardless of force, so a page that already holds the
  // backup's bytes is not written again.
  if (current == backup) {
    decision.verdict = RestoreVerdict::kUnchanged;
    return decision;
  }
  // With force the edit check is skipped altogether, so a forced decision never ends as
  // kChangedOtherwise.
  if (!force && !markup::IsEditResultOf(backup, current)) {
    decision.verdict = RestoreVerdict::kChangedOtherwise;
    decision.message = texts::ChangedOtherwiseMessage(item.path, item.backup);
    return decision;
  }
  decision.verdict = RestoreVerdict::kRestore;
  decision.backup_content = std::move(backup);
  return decision;
}

std::string RestoreFailureLine(const RestoreFailure& failure) {
  // A message that already contains the path is not given it twice; "Disk full" for "/d/a.html"
  // becomes "/d/a.html: Disk full". The path is empty when the final folder sync failed, and the
  // message then stands alone.
  if (failure.path.empty() || failure.message.find(failure.path) != std::string::npos)
    return failure.message;
  return failure.path + ": " + failure.message;
}

RestoreResult RestoreFiles(RunHost& window, Platform& platform, files::FileService& files,
                           const std::vector<RestoreItem>& items, const RestoreSettings& settings) {
  RestoreResult result;
  const auto fail = [&](const std::string& path, std::string_view message) {
    // Stored first, then passed on from the list, so the callback sees exactly the text the result
    // keeps.
    result.failures.push_back({path, ErrorDisplayText(message)});
    if (settings.on_failure) settings.on_failure(result.failures.back());
  };
  const auto leave = [&](const std::string& path, std::string_view message) {
    result.left_alone.push_back({path, ErrorDisplayText(message)});
    if (settings.on_left_alone) settings.on_left_alone(result.left_alone.back());
  };
  // Serves two cases: items the walk finds without a backup, and a backup that vanished between
  // the first lookup and the decision (kNoBackup below).
  const auto no_backup = [&](const RestoreItem& item) {
    if (item.named) {
      fail(item.path, texts::NoBackupMessage(item.path, item.backup));
    } else {
      ++result.without_backup;
    }
  };
  result.end_requested = WalkBackups(
      window, platform, items, std::string(texts::kRestoringBackups),
      [](const RestoreItem& item) {
        return texts::RestoringText(files::ExtractFileName(item.path));
      },
      no_backup,
      [&](const RestoreItem& item) {
        RestoreDecision decision = DecideRestore(files, item, settings.lookup, settings.force);
        switch (decision.verdict) {
          case RestoreVerdict::kRestore:
            files.ReplaceContents(item.path, decision.backup_content);
            // Without this commit the replacement could wait in a group, and its error would
            // surface while a later page is handled. The count rises only after both calls
            // returned, so a page whose write threw is not counted as restored.
            files.CommitPending();
            ++result.restored;
            break;
          case RestoreVerdict::kRecreate:
            files.CreateWithoutOverwrite(item.path, decision.backup_content, item.backup);
            ++result.restored;
            break;
          case RestoreVerdict::kUnchanged:
            ++result.unchanged;
            break;
          case RestoreVerdict::kNoBackup:
            no_backup(item);
            break;
          case RestoreVerdict::kChangedOtherwise:
            leave(item.path, decision.message);
            break;
          case RestoreVerdict::kRefused:
            fail(item.path, decision.message);
            return settings.keep_going;
        }
        // True goes on with the next item. Pages left alone or without a backup also end here, so
        // they do not stop the restore even when keep_going is false.
        return true;
      },
      [&](const RestoreItem& item) {
        fail(item.path, CurrentErrorMessage());
        return settings.keep_going;
      });
  // The restored files' new names durable, also when the restore stopped.
  try {
    files.SyncFolders();
  } catch (...) {
    fail(std::string(), CurrentErrorMessage());
  }
  // Catches an end request that came after the walk last looked, for example during the sync, so
  // that RunRestore skips its closing messages.
  if (window.EndRequested()) result.end_requested = true;
  return result;
}

namespace {

// The closing message of one restore: "Alles erledigt." or the files not
// restored, with the ones left alone.
void ShowRestoreOutcome(Platform& platform, const RestoreResult& result) {
  if (result.failures.empty() && result.left_alone.empty()) {
    platform.ShowMessage(texts::kAllDone, MessageKind::Information, MessageButtons::Ok);
    return;
  }
  std::string text(texts::kNotRestored);
  for (const RestoreFailure& failure : result.failures) text += "\n" + RestoreFailureLine(failure);
  for (const RestoreFailure& left : result.left_alone) text += "\n" + RestoreFailureLine(left);
  platform.ShowMessage(text, MessageKind::Warning, MessageButtons::Ok);
}

void Add(RestoreResult& total, RestoreResult part) {
  total.restored += part.restored;
  total.unchanged += part.unchanged;
  total.without_backup += part.without_backup;
  for (RestoreFailure& failure : part.failures) total.failures.push_back(std::move(failure));
  // Replaced, not appended: the second pass handled exactly the pages in the old list, and keeping
  // them would still report restored pages as left alone.
  total.left_alone = std::move(part.left_alone);
  total.end_requested = total.end_requested || part.end_requested;
}

}  // namespace

RestoreResult RunRestore(RunHost& window, Platform& platform, files::FileService& files,
                         const std::vector<std::string>& entries, const FileLookup& lookup) {
  if (entries.empty()) return {};
  const std::string prefix = window.BackUpPrefix();
  // A prefix out of the files' folders would restore a page from another.
  if (!BackupPrefixStaysInFolder(prefix)) {
    platform.ShowMessage(texts::UnsafeBackupPrefixMessage(prefix), MessageKind::Error,
                         MessageButtons::Ok);
    return {};
  }
  std::vector<RestoreItem> items = FindBackups(entries, prefix, lookup);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // An entry may itself be a backup: for "/d/backup_a.html" the first lookup tried
    // "/d/backup_backup_a.html" and found nothing, and now the item may become the page
    // "/d/a.html".
    if (items[i].backup_kind != EntryKind::kMissing) continue;
    // An entry that is the marked backup of a deleted page brings the page back.
    if (std::optional<RestoreItem> page = DeletedPageOf(entries[i], prefix, lookup, files)) {
      items[i] = std::move(*page);
      // DeletedPageOf returns its item as not named, but the user chose this entry, so a backup
      // that vanishes later must count as a failure.
      items[i].named = true;
    }
  }

  // Decide for every file before asking, so that the question can count.
  int to_restore = 0, without_backup = 0;
  std::vector<RestoreItem> first;
  std::vector<RestoreFailure> changed_otherwise;
  // Holds pointers into items, so items must not grow, shrink or be reordered from here on; the
  // forced pass looks its pages up here.
  std::unordered_map<std::string, const RestoreItem*> by_path;
  platform.SetBusyCursor(true);
  for (const RestoreItem& item : items) {
    by_path.emplace(item.path, &item);
    if (item.backup_kind == EntryKind::kMissing) {
      ++without_backup;
      // Kept in the list so that RestoreFiles reports it as a failure in list order.
      first.push_back(item);
      continue;
    }
    RestoreVerdict verdict = RestoreVerdict::kRefused;
    try {
      // Only the verdict is kept. RestoreFiles reads and decides again after the question, so a
      // page that changed while the question was open is judged by its new content.
      verdict = DecideRestore(files, item, lookup, false).verdict;
    } catch (...) {
      // Tried again below, where its error is shown.
    }
    if (verdict == RestoreVerdict::kChangedOtherwise) {
      changed_otherwise.push_back(
          {item.path, ErrorDisplayText(texts::ChangedOtherwiseMessage(item.path, item.backup))});
      continue;
    }
    // Pages that already hold their backup's bytes count too: one to restore, one unchanged and
    // one without a backup give to_restore = 2 and without_backup = 1.
    if (verdict == RestoreVerdict::kRestore || verdict == RestoreVerdict::kRecreate ||
        verdict == RestoreVerdict::kUnchanged)
      ++to_restore;
    first.push_back(item);
  }
  platform.SetBusyCursor(false);
  if (without_backup == static_cast<int>(items.size())) {
    platform.ShowMessage(texts::NoBackupsMessage(prefix), MessageKind::Warning, MessageButtons::Ok);
    return {};
  }
  // Nothing would be restored: no question, the closing message says why.
  if (to_restore > 0 &&
      platform.ShowMessage(texts::RestoreQuestion(to_restore, without_backup, prefix,
                                                  static_cast<int>(changed_otherwise.size())),
                           MessageKind::Warning, MessageButtons::YesNoCancel) != MessageAnswer::Yes)
    return {};

  RestoreResult result;
  RunWithInputsLocked(window, platform, [&] {
    // False when the list holds nothing but entries without a backup. With two of those and one
    // page changed otherwise, first has 2 items and without_backup is 2, so the failures are
    // listed directly and no progress is shown.
    const bool any_first = to_restore > 0 || without_backup < static_cast<int>(first.size());
    if (any_first) {
      result = RestoreFiles(window, platform, files, first, {.keep_going = true, .lookup = lookup});
    } else {
      for (const RestoreItem& item : first)
        result.failures.push_back(
            {item.path, ErrorDisplayText(texts::NoBackupMessage(item.path, item.backup))});
    }
    // Those changed otherwise before the question, then those changed while
    // the others were restored.
    for (RestoreFailure& later : result.left_alone) changed_otherwise.push_back(std::move(later));
    result.left_alone = std::move(changed_otherwise);
    if (!result.end_requested) {
      // Negative numbers leave the gauge's maximum and position as they are; only the status text
      // changes.
      if (any_first) window.ShowProgress(-1, -1, std::string(texts::kFinished));
      ShowRestoreOutcome(platform, result);
      if (!result.left_alone.empty() &&
          platform.ShowMessage(
              texts::ForceRestoreQuestion(static_cast<int>(result.left_alone.size())),
              MessageKind::Warning, MessageButtons::YesNoCancelDefaultNo) == MessageAnswer::Yes) {
        std::vector<RestoreItem> forced;
        for (const RestoreFailure& left : result.left_alone)
          forced.push_back(*by_path.at(left.path));
        RestoreResult again = RestoreFiles(window, platform, files, forced,
                                           {.keep_going = true, .force = true, .lookup = lookup});
        // Must be copied before Add moves the failures out of again. It leaves out left_alone,
        // which a forced pass cannot fill, so the second closing message covers this pass alone.
        const RestoreResult shown{.failures = again.failures};
        Add(result, std::move(again));
        if (!result.end_requested) {
          window.ShowProgress(-1, -1, std::string(texts::kFinished));
          ShowRestoreOutcome(platform, shown);
        }
      }
      // Asked again because the forced pass may have brought in an end request through Add.
      if (!result.end_requested) window.ResetStatus();
    }
  });
  return result;
}

}  // namespace batch
