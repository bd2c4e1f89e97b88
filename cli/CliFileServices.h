// FileService decorators that give karvelo-cli its own behaviour around the
// same batch run, stacked as
//   RunBatch -> KeepGoingFileService (--keep-going)
//            -> ChangeFilterFileService (unchanged files, dry-run lines, --diff)
//            -> DryRunFileService (--dry-run)
//            -> the system's file service.
// Each forwards every call it does not change.
//
//   RunTally tally;
//   DryRunFileService dry(*system);
//   ChangeFilterFileService filter(dry, {.skip_unchanged = true, .dry_run = true}, console, tally);
//   batch::RunBatch(window, platform, filter);  // tally.changed: files that would change
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "batch/FileService.h"
#include "cli/Console.h"

namespace cli {

// What the decorators saw during one run.
struct RunTally {
  int changed = 0;    // written with new content (dry run: would be)
  int unchanged = 0;  // the edits changed nothing (left alone unless --rewrite-all)
  int rewritten = 0;  // written without comparing (--rewrite-all without --diff)
  // Files that failed under --keep-going: path and the message as shown.
  std::vector<std::pair<std::string, std::string>> failures;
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
class KeepGoingFileService : public batch::FileService {
 public:
  KeepGoingFileService(batch::FileService& inner, Console& console, RunTally& tally)
      : inner_(inner), console_(console), tally_(tally) {}

  // Shows the error of a file whose held-back replacement failed, and lists
  // it, as this service does for the errors it catches.
  static batch::CommitFailureHandler CommitFailureReporter(Console& console, RunTally& tally);

  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override;
  std::string ReadWholeFile(const std::string& path, std::size_t spare) override;
  void ReplaceContents(const std::string& path, std::string_view contents) override;
  void CommitPending() override;
  void SyncFolders() override;

 private:
  static void Fail(Console& console, RunTally& tally, const std::string& path,
                   std::string_view message);
  void Fail(const std::string& path, std::string_view message) {
    Fail(console_, tally_, path, message);
  }

  batch::FileService& inner_;
  Console& console_;
  RunTally& tally_;
  std::optional<std::string> skip_replace_;  // the path whose loading failed
};

// Compares each file's edited text with the text loaded for it and passes
// the replacement on only when they differ (or always, without
// skip_unchanged), so an unchanged file keeps its content and its time
// stamps. Changed files are counted, listed on the console in a dry run
// ("würde geändert: PATH (10240 -> 9876 Bytes)"), and shown as a unified diff
// (WriteUnifiedDiff). For the comparison the loaded text is kept in one reused
// buffer (a memcpy per file, cheaper than hashing it); nothing is kept when
// nothing is compared.
class ChangeFilterFileService : public batch::FileService {
 public:
  struct Settings {
    bool skip_unchanged = true;
    bool dry_run = false;
    bool diff = false;
  };
  ChangeFilterFileService(batch::FileService& inner, Settings settings, Console& console,
                          RunTally& tally)
      : inner_(inner), settings_(settings), console_(console), tally_(tally) {}

  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override;
  std::string ReadWholeFile(const std::string& path, std::size_t spare) override;
  void ReplaceContents(const std::string& path, std::string_view contents) override;
  void CommitPending() override;
  void SyncFolders() override;

 private:
  bool Compares() const { return settings_.skip_unchanged || settings_.dry_run || settings_.diff; }

  batch::FileService& inner_;
  Settings settings_;
  Console& console_;
  RunTally& tally_;
  std::optional<std::string> loaded_path_;  // the file loaded last, until it is replaced
  std::string loaded_;                      // its text as loaded, when comparing
};

// Reads the run's files ahead, in the order of `paths`, on kHelpers helper
// threads, each with a service of its own (from `make`), so that reading the
// next files overlaps with editing the one in hand: for a run that only
// reads (a dry run), reading is all its disk work. ReadWholeFile of the next
// path in `paths` returns the text read ahead for it, or throws the error
// that reading it met, the same as the service's own; any other path, and
// every other call, goes to a service of the calling thread (also from
// `make`). When the next file is not read yet, the caller reads the first
// file no helper has taken rather than wait. At most kAheadFiles files (and
// about kAheadBytes) are read ahead at a time. The helpers start with the
// first read and are stopped when this is destroyed.
//   ReadAheadFileService ahead(window.files(), [] { return MakeSystemFileService(); });
//   DryRunFileService dry(ahead);
class ReadAheadFileService : public batch::FileService {
 public:
  using Factory = std::function<std::unique_ptr<batch::FileService>()>;
  static constexpr std::size_t kHelpers = 2;
  static constexpr std::size_t kAheadFiles = 32;
  static constexpr std::size_t kAheadBytes = std::size_t{64} << 20;

  // `paths` must outlive this service.
  ReadAheadFileService(const std::vector<std::string>& paths, Factory make)
      : paths_(paths), make_(std::move(make)), slots_(kAheadFiles) {}
  ReadAheadFileService(const ReadAheadFileService&) = delete;
  ReadAheadFileService& operator=(const ReadAheadFileService&) = delete;
  ~ReadAheadFileService() override;

  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override;
  std::string ReadWholeFile(const std::string& path, std::size_t spare) override;
  void ReplaceContents(const std::string& path, std::string_view contents) override;
  void CommitPending() override;
  void SyncFolders() override;

 private:
  // What reading paths_[i] gave, in slots_[i % kAheadFiles].
  struct Slot {
    std::string text;
    std::exception_ptr error;
    bool ready = false;
  };
  batch::FileService& Direct();
  void ReadAhead(std::size_t spare);
  bool ReaderMayGo() const;
  // Whether another file may be read ahead (mutex_ held).
  bool RoomAhead() const;
  // Reading `path` through `files`: its text, or the error it met.
  static Slot ReadSlot(batch::FileService& files, const std::string& path, std::size_t spare);
  // Puts what reading paths_[index] gave in its slot (mutex_ held).
  void PutReady(std::size_t index, Slot read);

  const std::vector<std::string>& paths_;
  Factory make_;
  std::unique_ptr<batch::FileService> direct_;
  std::mutex mutex_;
  std::vector<Slot> slots_;
  std::size_t next_ = 0;     // the file the run takes next
  std::size_t claimed_ = 0;  // the file a helper reads next
  std::size_t ready_bytes_ = 0;
  // Each side sleeps only when it must wait, and the run's side is woken
  // for a batch of files rather than for each one.
  std::condition_variable reader_may_go_, helpers_may_go_;
  bool reader_waits_ = false;
  std::size_t helpers_waiting_ = 0;
  bool stop_ = false;
  bool started_ = false;
  std::vector<std::thread> helpers_;
};

// Reads through `inner` and writes nothing at all: replacements and folder
// syncs and commits do nothing, and a backup copy only reports whether it would succeed
// (the source is a readable regular file, nothing exists at the target, and
// the target's folder exists).
class DryRunFileService : public batch::FileService {
 public:
  explicit DryRunFileService(batch::FileService& inner) : inner_(inner) {}

  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override;
  std::string ReadWholeFile(const std::string& path, std::size_t spare) override;
  void ReplaceContents(const std::string& path, std::string_view contents) override;
  void CommitPending() override;
  void SyncFolders() override;

 private:
  batch::FileService& inner_;
};

}  // namespace cli
