#include "cli/CliRun.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "batch/BatchRun.h"
#include "batch/FileCollection.h"
#include "batch/FileService.h"
#include "batch/Paths.h"
#include "batch/Platform.h"
#include "cli/CliCheck.h"
#include "cli/CliDeleteBackups.h"
#include "cli/CliFileServices.h"
#include "cli/CliOptions.h"
#include "cli/CliRestore.h"
#include "cli/CliSeams.h"
#include "cli/CliSystem.h"
#include "cli/Console.h"
#include "cli/PathList.h"
#include "cli/ReadAheadFileService.h"
#include "cli/ReasonFileService.h"
#include "texts/Texts.h"

namespace cli {

namespace {

struct FileList {
  std::vector<std::string> files;
  // Folders that are missing or cannot be read, with the system's reason.
  std::vector<std::pair<std::string, int>> unreadable_folders;
  std::vector<std::string> backups_left_out;
  std::vector<std::string> dangling_links;
  std::vector<std::string> links_to_other_files;
};

// Whether `file`, found in a folder, is an earlier run's backup: its name is
// the prefix followed by the name of a file beside it. A page whose name
// merely begins with the prefix ("backup_finish.html" alone) is a page.
bool IsEarlierBackup(const std::string& file, const std::string& prefix) {
  const std::string name = batch::ExtractFileName(file);
  if (prefix.empty() || name.size() <= prefix.size() || !name.starts_with(prefix)) return false;
  const std::string original =
      file.substr(0, file.size() - name.size()) + name.substr(prefix.size());
  return EntryExists(original);
}

// The run's entries for the named paths, in their order: each folder's
// matching files sorted, each file once, so that two spellings, nested
// folders or a link do not edit one file twice. A folder reached again (by
// its device and inode) is not read again. Walking folders lists each entry
// once, so files found there are told apart by their paths alone; named
// files and links to files are told apart by device and inode, and once
// there are any, so is every file. In folders, earlier runs' backups are
// left out, and a link only counts when the file it leads to exists and
// matches the patterns too; a path named on its own is always taken. A
// named path that ends in a separator names a folder: when it is missing,
// it is reported as a folder.
FileList CollectEntries(const CliOptions& options) {
  FileList list;
  std::set<FileIdentity> seen_folders;
  const batch::FolderFilter enter = [&](const std::string& folder) {
    const std::optional<FileIdentity> identity = IdentifyFile(folder);
    return !identity || seen_folders.insert(*identity).second;
  };
  std::vector<std::string> candidates;
  bool any_by_identity = false;  // a file named on its own, or a link
  for (const std::string& path : options.paths) {
    if (!batch::IsFolder(path)) {
      if (!path.empty() && batch::IsFolderSeparator(path.back()) && IsMissing(path)) {
        list.unreadable_folders.emplace_back(path, ENOENT);
        continue;
      }
      candidates.push_back(path);
      any_by_identity = true;
      continue;
    }
    batch::CollectedFiles collected =
        batch::CollectFiles(path, options.patterns, enter, batch::LinkTargets::Check);
    for (std::string& file : collected.files) {
      if (IsEarlierBackup(file, options.backup_prefix)) {
        list.backups_left_out.push_back(std::move(file));
        continue;
      }
      any_by_identity = any_by_identity ||
                        std::binary_search(collected.links.begin(), collected.links.end(), file);
      candidates.push_back(std::move(file));
    }
    for (std::size_t i = 0; i < collected.unreadable.size(); ++i)
      list.unreadable_folders.emplace_back(std::move(collected.unreadable[i]),
                                           collected.unreadable_errors[i]);
    for (std::string& link : collected.dangling_links)
      list.dangling_links.push_back(std::move(link));
    for (std::string& link : collected.links_to_other_files)
      list.links_to_other_files.push_back(std::move(link));
  }
  std::set<FileIdentity> seen_files;
  std::set<std::string> seen_names;
  for (std::string& candidate : candidates) {
    if (any_by_identity) {
      const std::optional<FileIdentity> identity = IdentifyFile(candidate);
      const bool is_new =
          identity ? seen_files.insert(*identity).second : seen_names.insert(candidate).second;
      if (!is_new) continue;
    }
    list.files.push_back(std::move(candidate));
  }
  return list;
}

// Tells what the folder walk left out: dangling links always, backups one
// a line (with --quiet only their number), links to files of other kinds
// with --verbose.
void ReportLeftOut(const FileList& list, const CliOptions& options, Console& console) {
  for (const std::string& link : list.dangling_links)
    console.Error(texts::NoteLine(texts::DanglingLinkNote(link)));
  if (options.verbose) {
    for (const std::string& link : list.links_to_other_files)
      console.Error(texts::NoteLine(texts::LinkToOtherFileNote(link)));
  }
  if (list.backups_left_out.empty()) return;
  if (options.quiet) {
    console.Error(texts::NoteLine(texts::BackupsLeftOutCount(
        static_cast<int>(list.backups_left_out.size()), options.backup_prefix)));
    return;
  }
  for (const std::string& backup : list.backups_left_out)
    console.Error(texts::NoteLine(texts::BackupLeftOutNote(backup)));
}

std::string Summary(const CliOptions& options, const RunTally& tally, int failed) {
  if (options.dry_run) return texts::DryRunSummary(tally.changed, tally.unchanged, failed);
  if (tally.rewritten > 0 || options.rewrite_all)
    return texts::RewrittenSummary(tally.changed + tally.unchanged + tally.rewritten, failed);
  return texts::RunSummary(tally.changed, tally.unchanged, failed);
}

// The end of --check: a summary on the error stream (the output stream
// holds only the list), and exit code 1 when a file would change or failed.
int FinishCheck(const CliOptions& options, const RunTally& tally, int failed, bool interrupted,
                Console& console) {
  if (!options.quiet) {
    console.Error(texts::CheckSummary(tally.changed, tally.unchanged, failed));
  }
  return failed > 0 || interrupted || tally.changed > 0 ? kExitFileFailed : kExitDone;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, const CliStreams& streams) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  switch (parsed.action) {
    case CommandLineAction::Help:
      std::fputs(HelpText().c_str(), streams.out);
      return kExitDone;
    case CommandLineAction::Version:
      std::fprintf(streams.out, "%s\n", VersionText().c_str());
      return kExitDone;
    case CommandLineAction::UsageError:
      std::fprintf(streams.err, "karvelo-cli: %s\n%s\n",
                   EscapeControlCharacters(parsed.error).c_str(),
                   std::string(texts::kUsageHelpHint).c_str());
      return kExitUsage;
    case CommandLineAction::Run:
      break;
  }
  CliOptions options = parsed.options;
  // A list on standard input leaves no input to answer questions with.
  const bool list_on_input = options.files_from == "-";
  Console console(
      streams.out, streams.err, streams.in,
      {.progress = streams.err_is_terminal && !options.quiet,
       .interactive = streams.err_is_terminal && streams.in_is_terminal && !list_on_input});
  if (!options.files_from.empty()) {
    const std::string problem =
        ReadPathList(options.files_from, streams.in, options.null_separated, options.paths);
    if (!problem.empty()) {
      console.Error(texts::ErrorLine(batch::ErrorDisplayText(problem)));
      return kExitFileFailed;
    }
  }

  if (!options.AnyEdit() && !options.restore && !options.delete_backups) {
    // The run's own start check gives the warning; it looks at the edits
    // before any entry, so a stand-in entry is never touched.
    CliRunHost window({"-"}, options, console);
    CliPlatform platform(options.on_backup_error, console);
    batch::RunBatch(window, platform, *batch::MakeSystemFileService());
    console.Error(texts::NoteLine(texts::kChooseAnEdit));
    return kExitUsage;
  }

  FileList list = CollectEntries(options);
  for (const auto& [folder, reason] : list.unreadable_folders) {
    console.Error(texts::ErrorLine(batch::ErrorDisplayText(
        texts::WithReason(texts::FolderUnreadableMessage(folder), reason))));
  }
  ReportLeftOut(list, options, console);
  if (!list.unreadable_folders.empty() && !options.keep_going) return kExitFileFailed;
  if (options.restore || options.delete_backups) {
    const int unreadable = static_cast<int>(list.unreadable_folders.size());
    return options.restore
               ? RunRestoreCommand(list.files, list.backups_left_out, options, console, unreadable)
               : RunDeleteBackupsCommand(list.files, options, console, unreadable);
  }

  CliRunHost window(std::move(list.files), options, console);
  // A dry run writes nothing, also not the removal of a killed run's
  // temporary files, and reads ahead while it edits.
  const batch::StaleTemporaries stale =
      options.dry_run ? batch::StaleTemporaries::Leave : batch::StaleTemporaries::Remove;
  RunTally tally;
  const std::unique_ptr<batch::FileService> system = batch::MakeSystemFileService(
      stale, options.keep_going ? KeepGoingFileService::CommitFailureReporter(console, tally)
                                : batch::CommitFailureHandler());
  ReadAheadFileService read_ahead(window.files(),
                                  [stale] { return batch::MakeSystemFileService(stale); });
  DryRunFileService dry_run(read_ahead);
  // --check lists the changed files below the filter instead of its
  // dry-run lines.
  ListChangedFileService listed(dry_run, console, options.print0);
  batch::FileService& below_reasons = options.check     ? static_cast<batch::FileService&>(listed)
                                      : options.dry_run ? dry_run
                                                        : *system;
  // Only the command's messages give the system's reason.
  ReasonFileService reasons(below_reasons);
  ChangeFilterFileService filter(reasons,
                                 {.skip_unchanged = !options.rewrite_all,
                                  .dry_run = options.dry_run && !options.check,
                                  .diff = options.diff},
                                 console, tally);
  KeepGoingFileService keep_going(filter, console, tally);
  batch::FileService& service =
      options.keep_going ? static_cast<batch::FileService&>(keep_going) : filter;

  CliPlatform platform(options.on_backup_error, console, &window);
  batch::RunBatch(window, platform, service);

  if (platform.stopped_at_question()) return kExitStoppedAtQuestion;
  const int failed = static_cast<int>(tally.failures.size()) + (platform.error().empty() ? 0 : 1) +
                     static_cast<int>(list.unreadable_folders.size());
  if (!tally.failures.empty()) {
    console.Error(texts::FailedHeader(tally.failures.size()));
    for (const auto& [path, message] : tally.failures) console.Error("  " + message);
  }
  if (window.EndRequested()) console.Error(texts::kInterrupted);
  if (options.check) return FinishCheck(options, tally, failed, window.EndRequested(), console);
  if (!options.quiet) {
    // A dry run did nothing to be done with: its summary says what it saw.
    if (failed == 0 && !options.dry_run && !platform.closing_message().empty())
      console.Out(platform.closing_message());
    console.Out(Summary(options, tally, failed));
  }
  return failed > 0 || window.EndRequested() ? kExitFileFailed : kExitDone;
}

}  // namespace cli
