// FileService decorators that give karvelo-cli its own behaviour around the
// same batch run, stacked as
//   RunBatch -> KeepGoingFileService (--keep-going)
//            -> ChangeFilterFileService (unchanged files, dry-run lines, --diff)
//            -> DryRunFileService (--dry-run)
//            -> the system's file service.
// Each derives from files::ForwardingFileService and overrides only the
// calls it changes.
//
//   RunTally tally;
//   DryRunFileService dry(*system);
//   ChangeFilterFileService filter(dry, {.skip_unchanged = true, .dry_run = true}, console, tally);
//   batch::RunBatch(window, platform, filter);  // tally.changed: files that would change
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/CliSystem.h"
#include "cli/Console.h"
#include "files/FileService.h"
#include "files/ForwardingFileService.h"
#include "markup/EditSet.h"

namespace cli {

// What the decorators saw during one run.
struct RunTally {
  int changed = 0;    // written with new content (dry run: would be)
  int unchanged = 0;  // the edits changed nothing (left alone unless --rewrite-all)
  int rewritten = 0;  // written without comparing (--rewrite-all without --diff)
  // Files that failed under --keep-going: path and the message as shown.
  std::vector<std::pair<std::string, std::string>> failures;
  std::size_t warnings = 0;  // places where the edits touch code or text
};

// Tells, for each file it loads, where the chosen edits touch scripts,
// server code, comments, running text or attribute values
// (markup/EditWarnings.h): one line each on the error stream in the form
// compilers use, "site/a.php:3:12: Warnung: ...", or with `quiet` nothing;
// every warning is counted in tally.warnings. The text is looked at as it
// was loaded, before any edit; nothing else changes.
//   WarningFileService warnings(filter, {markup::Edit::kRemoveFont}, /*quiet=*/false, console,
//   tally);
class WarningFileService : public files::ForwardingFileService {
 public:
  WarningFileService(files::FileService& inner, markup::EditSet choice, bool quiet,
                     Console& console, RunTally& tally)
      : ForwardingFileService(inner),
        choice_(choice),
        quiet_(quiet),
        console_(console),
        tally_(tally) {}

  std::string ReadWholeFile(const std::string& path, std::size_t spare) override;

 private:
  markup::EditSet choice_;
  bool quiet_;
  Console& console_;
  RunTally& tally_;
};

// Turns the errors of loading and replacing a file into a message on the
// console and an entry of tally.failures, so the run goes on with the next
// file. A file whose loading failed is not replaced: the run's replacement of
// that path that follows is dropped. Replacements are committed in groups as
// the service below sees fit: that service must be made with
// CommitFailureReporter(console, tally), so that a file that fails when its
// group is committed is shown and listed alone while the rest of its group
// is still put in place. Backup copies and folder syncs are forwarded
// unchanged (a copy reports its own failures; a failed sync at the run's end
// still ends it).
//   RunTally tally;
//   auto system = MakeSystemFileService(StaleTemporaries::Remove,
//                                       KeepGoingFileService::CommitFailureReporter(console,
//                                       tally));
//   KeepGoingFileService keep_going(*system, console, tally);
class KeepGoingFileService : public files::ForwardingFileService {
 public:
  KeepGoingFileService(files::FileService& inner, Console& console, RunTally& tally)
      : ForwardingFileService(inner), console_(console), tally_(tally) {}

  // Shows the error of a file whose held-back replacement failed, and lists
  // it, as this service does for the errors it catches.
  static files::CommitFailureHandler CommitFailureReporter(Console& console, RunTally& tally);

  std::string ReadWholeFile(const std::string& path, std::size_t spare) override;
  void ReplaceContents(const std::string& path, std::string_view contents) override;

 private:
  static void Fail(Console& console, RunTally& tally, const std::string& path,
                   std::string_view message);
  void Fail(const std::string& path, std::string_view message) {
    Fail(console_, tally_, path, message);
  }

  Console& console_;
  RunTally& tally_;
  std::optional<std::string> skip_replace_;  // the path whose loading failed
};

// Compares each file's edited text with the text loaded for it and passes
// the replacement on only when they differ (or always, without
// skip_unchanged), so an unchanged file keeps its content and its time
// stamps. Changed files are counted, listed on the console in a dry run
// ("würde geändert: PATH (10.240 -> 9.876 Bytes)"), and shown as a unified
// diff (WriteUnifiedDiff). No copy of a large loaded text is kept, so such a
// file needs its size in memory once: every edit that changes a text changes
// its length, so a text of another length has changed, and one of the same
// length is compared with the file on disk, read in blocks
// (FileHoldsContents). A text of up to 4 MiB is kept in one reused buffer,
// as a memcpy is cheaper than reading it again; --diff keeps every loaded
// text, since the diff needs both.
class ChangeFilterFileService : public files::ForwardingFileService {
 public:
  struct Settings {
    bool skip_unchanged = true;
    bool dry_run = false;
    bool diff = false;
  };
  // Whether the file at a path holds a text now; FileHoldsContents reads the
  // disk, tests over a fake service give their own.
  using ContentsCheck = std::function<bool(const std::string&, std::string_view)>;
  ChangeFilterFileService(files::FileService& inner, Settings settings, Console& console,
                          RunTally& tally, ContentsCheck holds = &FileHoldsContents)
      : ForwardingFileService(inner),
        settings_(settings),
        console_(console),
        tally_(tally),
        holds_(std::move(holds)) {}

  std::string ReadWholeFile(const std::string& path, std::size_t spare) override;
  void ReplaceContents(const std::string& path, std::string_view contents) override;

 private:
  bool Compares() const { return settings_.skip_unchanged || settings_.dry_run || settings_.diff; }
  bool Changed(const std::string& path, std::string_view contents) const;

  Settings settings_;
  Console& console_;
  RunTally& tally_;
  ContentsCheck holds_;
  std::optional<std::string> loaded_path_;  // the file loaded last, until it is replaced
  std::size_t loaded_size_ = 0;             // its size as loaded
  bool kept_ = false;                       // loaded_ holds its text
  std::string loaded_;                      // its text as loaded, when kept
};

// Reads through `inner` and writes nothing at all: replacements, new files,
// removals, folder syncs and commits do nothing, and a backup copy only
// reports whether it would succeed
// (the source is a readable regular file, nothing exists at the target, and
// the target's folder exists).
class DryRunFileService : public files::ForwardingFileService {
 public:
  explicit DryRunFileService(files::FileService& inner) : ForwardingFileService(inner) {}

  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override;
  void ReplaceContents(const std::string& path, std::string_view contents) override;
  void CommitPending() override;
  void SyncFolders() override;
  void CreateWithoutOverwrite(const std::string& path, std::string_view contents,
                              const std::string& model) override;
  void RemoveFile(const std::string& path) override;
};

}  // namespace cli
