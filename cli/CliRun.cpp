#include "cli/CliRun.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "batch/BatchRun.h"
#include "batch/EditTable.h"
#include "batch/FileCollection.h"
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
#include "files/FileService.h"
#include "files/ForwardingFileService.h"
#include "files/Paths.h"
#include "texts/Texts.h"

namespace cli {

namespace {

struct FileList {
  std::vector<std::string> files;
  // The entries a folder walk listed as regular files.
  std::shared_ptr<std::unordered_set<std::string>> listed_regular =
      std::make_shared<std::unordered_set<std::string>>();
  // Folders that are missing or cannot be read, with the system's reason.
  std::vector<std::pair<std::string, int>> unreadable_folders;
  std::vector<std::string> backups_left_out;
  std::vector<std::string> dangling_links;
  std::vector<std::string> links_to_other_files;
  std::vector<std::pair<std::string, std::string>> links_outside;
};

// The run's entries for the named paths, by the folder rule that the window
// shares (batch::CollectNamedPaths): each folder's pages sorted, each file
// once, earlier runs' backups left out, links only to matching files inside
// the named folders; a path named on its own is always taken.
FileList CollectEntries(const CliOptions& options) {
  // Files and folders are told apart by what the system says identifies
  // them: two spellings, a link, a name in other letter case on Windows.
  const batch::FileKey identity = [](const std::string& path) {
    const std::optional<FileIdentity> id = IdentifyFile(path);
    return id ? std::to_string(id->first) + ":" + std::to_string(id->second) : std::string();
  };
  batch::NamedPathFiles found = batch::CollectNamedPaths(
      options.paths, {.patterns = options.patterns, .backup_prefix = options.backup_prefix},
      identity);
  FileList list;
  list.files.reserve(found.entries.size());
  for (batch::NamedPathEntry& entry : found.entries) {
    if (entry.listed_regular) list.listed_regular->insert(entry.path);
    list.files.push_back(std::move(entry.path));
  }
  list.unreadable_folders = std::move(found.unreadable);
  list.backups_left_out = std::move(found.backups_left_out);
  list.dangling_links = std::move(found.dangling_links);
  list.links_to_other_files = std::move(found.links_to_other_files);
  list.links_outside = std::move(found.links_outside);
  return list;
}

// Tells what the folder walk left out: dangling links and links out of the
// named folders always, backups one
// a line (with --quiet only their number), links to files of other kinds
// with --verbose.
void ReportLeftOut(const FileList& list, const CliOptions& options, Console& console) {
  for (const std::string& link : list.dangling_links)
    console.Error(texts::NoteLine(texts::DanglingLinkNote(link)));
  for (const auto& [link, target] : list.links_outside)
    console.Error(texts::NoteLine(texts::LinkOutsideNote(link, target)));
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

// Below the change filter of the first pass of --backup: notes the files
// whose edited text differs (the filter passes on only those) and the files
// that could not be loaded, and writes nothing.
class ChangedFilesProbe : public files::ForwardingFileService {
 public:
  using ForwardingFileService::ForwardingFileService;

  std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
    try {
      return inner().ReadWholeFile(path, spare);
    } catch (const files::FileError&) {
    } catch (const std::bad_alloc&) {
    }
    // The run proper meets the same failure and reports it.
    kept_.insert(path);
    return {};
  }
  void ReplaceContents(const std::string& path, std::string_view) override { kept_.insert(path); }
  void CommitPending() override {}
  void SyncFolders() override {}

  bool Kept(const std::string& path) const { return kept_.count(path) > 0; }

 private:
  std::unordered_set<std::string> kept_;
};

// The files of `files` that the run will change, for --backup without
// --rewrite-all: their backups are the only ones worth making. A first pass
// runs the edits over every file in memory, through the same change filter
// as the run, and writes nothing; a file that cannot be loaded stays in the
// list, so that the run reports it. `unchanged` counts the others;
// `interrupted` tells of an end request, `failed` of an error that ended the
// pass (shown already).
std::vector<std::string> FilesTheRunChanges(
    const std::vector<std::string>& files, const CliOptions& options,
    const std::shared_ptr<const files::FileService::PathSet>& listed_regular, Console& console,
    int& unchanged, bool& interrupted, bool& failed) {
  CliOptions first_pass = options;
  first_pass.backup = false;
  CliRunHost window(files, first_pass, console);
  ReadAheadFileService read_ahead(
      window.files(), [] { return files::MakeSystemFileService(files::StaleTemporaries::Leave); });
  read_ahead.SetListedRegularFiles(listed_regular);
  DryRunFileService dry_run(read_ahead);
  ChangedFilesProbe probe(dry_run);
  RunTally tally;
  ChangeFilterFileService filter(probe, {.skip_unchanged = true}, console, tally);
  CliPlatform platform(BackupErrorAnswer::Stop, console);
  batch::RunBatch(window, platform, filter);
  interrupted = window.EndRequested();
  failed = !platform.error().empty();
  std::vector<std::string> changed;
  for (const std::string& file : files) {
    if (probe.Kept(file)) changed.push_back(file);
  }
  unchanged = static_cast<int>(files.size() - changed.size());
  return changed;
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

std::vector<std::string> CollectRunFiles(const CliOptions& options) {
  return CollectEntries(options).files;
}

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
    batch::RunBatch(window, platform, *files::MakeSystemFileService());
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
    return options.restore ? RunRestoreCommand(list.files, list.backups_left_out, options, console,
                                               unreadable, list.listed_regular)
                           : RunDeleteBackupsCommand(list.files, options, console, unreadable);
  }

  // Backups only where the run changes something, unless every file is
  // written anew anyway.
  RunTally tally;
  if (options.backup && !options.rewrite_all) {
    bool interrupted = false, failed = false;
    list.files = FilesTheRunChanges(list.files, options, list.listed_regular, console,
                                    tally.unchanged, interrupted, failed);
    if (interrupted) console.Error(texts::kInterrupted);
    if (interrupted || failed) return kExitFileFailed;
  }
  const bool nothing_to_change = options.backup && !options.rewrite_all && list.files.empty();

  CliRunHost window(std::move(list.files), options, console);
  // A dry run writes nothing, also not the removal of a killed run's
  // temporary files, and reads ahead while it edits.
  const files::StaleTemporaries stale =
      options.dry_run ? files::StaleTemporaries::Leave : files::StaleTemporaries::Remove;
  const std::unique_ptr<files::FileService> system = files::MakeSystemFileService(
      stale, options.keep_going ? KeepGoingFileService::CommitFailureReporter(console, tally)
                                : files::CommitFailureHandler());
  system->SetListedRegularFiles(list.listed_regular);
  ReadAheadFileService read_ahead(window.files(),
                                  [stale] { return files::MakeSystemFileService(stale); });
  read_ahead.SetListedRegularFiles(list.listed_regular);
  DryRunFileService dry_run(read_ahead);
  // --check lists the changed files below the filter instead of its
  // dry-run lines.
  ListChangedFileService listed(dry_run, console, options.print0);
  files::FileService& below_reasons = options.check     ? static_cast<files::FileService&>(listed)
                                      : options.dry_run ? dry_run
                                                        : *system;
  // Only the command's messages give the system's reason.
  ReasonFileService reasons(below_reasons);
  ChangeFilterFileService filter(reasons,
                                 {.skip_unchanged = !options.rewrite_all,
                                  .dry_run = options.dry_run && !options.check,
                                  .diff = options.diff},
                                 console, tally);
  // Where the edits touch code or text, told as each file is loaded; with
  // --markup-only the edits with a markup-only form never do.
  WarningFileService warnings(filter, batch::WarnedEdits(options.edits, options.markup_only),
                              options.quiet, console, tally);
  KeepGoingFileService keep_going(warnings, console, tally);
  files::FileService& service =
      options.keep_going ? static_cast<files::FileService&>(keep_going) : warnings;

  CliPlatform platform(options.on_backup_error, console, &window);
  if (!nothing_to_change) batch::RunBatch(window, platform, service);

  if (platform.stopped_at_question()) return kExitStoppedAtQuestion;
  const int failed = static_cast<int>(tally.failures.size()) + (platform.error().empty() ? 0 : 1) +
                     static_cast<int>(list.unreadable_folders.size());
  if (!tally.failures.empty()) {
    console.Error(texts::FailedHeader(tally.failures.size()));
    for (const auto& [path, message] : tally.failures) console.Error("  " + message);
  }
  if (window.EndRequested()) console.Error(texts::kInterrupted);
  if (tally.warnings > 0) console.Error(texts::NoteLine(texts::WarningsTotal(tally.warnings)));
  // What the edits changed, counted per edit.
  const markup::EditCounts& totals = window.edit_totals();
  const std::string totals_line = texts::EditTotalsLine(batch::CountsText(totals, options.edits));

  if (options.check) return FinishCheck(options, tally, failed, window.EndRequested(), console);
  if (!options.quiet) {
    // A dry run did nothing to be done with: its summary says what it saw.
    if (failed == 0 && !options.dry_run && nothing_to_change) console.Out(texts::kAllDone);
    if (failed == 0 && !options.dry_run && !platform.closing_message().empty())
      console.Out(platform.closing_message());
    console.Out(Summary(options, tally, failed));
    if (!nothing_to_change) console.Out(totals_line);
  }
  return failed > 0 || window.EndRequested() ? kExitFileFailed : kExitDone;
}

}  // namespace cli
