#include "cli/CliRun.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "batch/BatchRun.h"
#include "batch/FileCollection.h"
#include "batch/FileService.h"
#include "batch/Paths.h"
#include "batch/Texts.h"
#include "cli/CliFileServices.h"
#include "cli/CliOptions.h"
#include "cli/CliSeams.h"
#include "cli/CliSystem.h"
#include "cli/Console.h"

namespace cli {

namespace {

struct FileList {
  std::vector<std::string> files;
  std::vector<std::string> unreadable_folders;
  int backups_left_out = 0;
};

// The run's entries for the named paths, in their order: each folder's
// matching files sorted, each file once, so that two spellings, nested
// folders or a link do not edit one file twice. A folder reached again (by
// its device and inode) is not read again. Walking folders lists each entry
// once, so files found there are told apart by their paths alone; named
// files and links to files are told apart by device and inode, and once
// there are any, so is every file. Files in folders whose name begins with
// the backup prefix are earlier runs' backups and are left out; a path named
// on its own is always taken.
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
      candidates.push_back(path);
      any_by_identity = true;
      continue;
    }
    batch::CollectedFiles collected = batch::CollectFiles(path, options.patterns, enter);
    for (std::string& file : collected.files) {
      if (!options.backup_prefix.empty() &&
          std::string_view(batch::ExtractFileName(file)).starts_with(options.backup_prefix)) {
        ++list.backups_left_out;
        continue;
      }
      any_by_identity = any_by_identity ||
                        std::binary_search(collected.links.begin(), collected.links.end(), file);
      candidates.push_back(std::move(file));
    }
    for (std::string& folder : collected.unreadable)
      list.unreadable_folders.push_back(std::move(folder));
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

std::string Summary(const CliOptions& options, const RunTally& tally, int failed) {
  const std::string fails = std::to_string(failed) + " fehlgeschlagen";
  if (options.dry_run) {
    return "Probelauf: " + std::to_string(tally.changed) + " würden geändert, " +
           std::to_string(tally.unchanged) + " unverändert, " + fails +
           "; nichts wurde geschrieben.";
  }
  if (tally.rewritten > 0 || options.rewrite_all) {
    return "Ergebnis: " + std::to_string(tally.changed + tally.unchanged + tally.rewritten) +
           " neu geschrieben, " + fails + ".";
  }
  return "Ergebnis: " + std::to_string(tally.changed) + " geändert, " +
         std::to_string(tally.unchanged) + " unverändert (nicht neu geschrieben), " + fails + ".";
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
      std::fprintf(streams.err, "karvelo-cli: %s\nHilfe: karvelo-cli --help\n",
                   parsed.error.c_str());
      return kExitUsage;
    case CommandLineAction::Run:
      break;
  }
  const CliOptions& options = parsed.options;
  Console console(streams.out, streams.err, streams.in,
                  {.progress = streams.err_is_terminal && !options.quiet,
                   .interactive = streams.err_is_terminal && streams.in_is_terminal});

  if (!options.AnyEdit()) {
    // The run's own start check gives the warning; it looks at the edits
    // before any entry, so a stand-in entry is never touched.
    CliWindow window({"-"}, options, console);
    CliPlatform platform(options.on_backup_error, console);
    batch::RunBatch(window, platform, *batch::MakeSystemFileService());
    return kExitUsage;
  }

  FileList list = CollectEntries(options);
  for (const std::string& folder : list.unreadable_folders)
    console.Error(batch::texts::ErrorLine("Ordner " + folder + " kann nicht gelesen werden."));
  if (!list.unreadable_folders.empty() && !options.keep_going) return kExitFileFailed;
  if (list.backups_left_out > 0 && !options.quiet) {
    console.Error("Hinweis: " + std::to_string(list.backups_left_out) + " Sicherheitskopien (" +
                  options.backup_prefix + "...) in Ordnern ausgelassen.");
  }

  CliWindow window(std::move(list.files), options, console);
  // A dry run writes nothing, also not the removal of a killed run's
  // temporary files, and reads ahead while it edits.
  const batch::StaleTemporaries stale =
      options.dry_run ? batch::StaleTemporaries::Leave : batch::StaleTemporaries::Remove;
  const std::unique_ptr<batch::FileService> system = batch::MakeSystemFileService(stale);
  ReadAheadFileService read_ahead(window.files(),
                                  [stale] { return batch::MakeSystemFileService(stale); });
  RunTally tally;
  DryRunFileService dry_run(read_ahead);
  ChangeFilterFileService filter(
      options.dry_run ? dry_run : *system,
      {.skip_unchanged = !options.rewrite_all, .dry_run = options.dry_run, .diff = options.diff},
      console, tally);
  KeepGoingFileService keep_going(filter, console, tally);
  batch::FileService& service =
      options.keep_going ? static_cast<batch::FileService&>(keep_going) : filter;

  CliPlatform platform(options.on_backup_error, console);
  batch::RunBatch(window, platform, service);

  if (platform.stopped_at_question()) return kExitStoppedAtQuestion;
  const int failed = static_cast<int>(tally.failures.size()) + (platform.error().empty() ? 0 : 1) +
                     static_cast<int>(list.unreadable_folders.size());
  if (!tally.failures.empty()) {
    console.Error("Fehlgeschlagen (" + std::to_string(tally.failures.size()) + "):");
    for (const auto& [path, message] : tally.failures) console.Error("  " + message);
  }
  if (window.EndRequested()) console.Error("Abgebrochen: der Lauf wurde unterbrochen.");
  if (!options.quiet) {
    if (failed == 0 && !platform.closing_message().empty()) console.Out(platform.closing_message());
    console.Out(Summary(options, tally, failed));
  }
  return failed > 0 || window.EndRequested() ? kExitFileFailed : kExitDone;
}

}  // namespace cli
