// The file services a batch run uses: a backup copy that never overwrites,
// loading a whole regular file, replacing a file's content so that it is
// never lost, putting held-back replacements in place (CommitPending), and
// making the changed folders durable. MakeSystemFileService gives the
// implementation for the running system; tests substitute fakes.
//
// Failures that end a run are thrown as FileError, whose what() is the German
// text shown to the user:
//   "Datei /d/a.html kann nicht geöffnet werden"
//   "Datei /d/a.html kann nicht erstellt werden"
//   "Stream-Read-Fehler", "Stream-Write-Fehler"
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "texts/Texts.h"

namespace files {

// An error that ends a run; its message is shown as it stands by the
// application's default error display. path() names the file it is about
// (the path as the caller passed it) where the service knows one, else it is
// empty. error_number() is the system's reason (an errno value, or
// texts::kNotRegularFile) where the service knows it, else 0; the message
// does not include it (karvelo-cli adds it, see texts::WithReason).
class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message, std::string path = {}, int error_number = 0)
      : std::runtime_error(message), path_(std::move(path)), error_number_(error_number) {}
  const std::string& path() const { return path_; }
  int error_number() const { return error_number_; }

 private:
  std::string path_;
  int error_number_ = 0;
};

// The messages, from the text catalogue, with `path` in place of %s.
using texts::CannotCreateMessage;
using texts::CannotDeleteMessage;
using texts::CannotOpenMessage;
using texts::ChangedSinceLoadMessage;
using texts::ForeignLinkMessage;
using texts::HardLinkedMessage;
using texts::InUseByAnotherRunMessage;
using texts::LeftoverTemporaryMessage;
using texts::LinkSinceListedMessage;
using texts::MetadataNotKeptMessage;
inline constexpr std::string_view kReadErrorMessage = texts::kStreamReadError;
inline constexpr std::string_view kWriteErrorMessage = texts::kStreamWriteError;

// Each operation reports its own failure through one channel: the copy by
// its result, which the caller must look at ([[nodiscard]]), every other
// operation by throwing FileError. Any of them may also throw
// std::bad_alloc, and a FileError about something else than the call's own
// file: a held-back replacement that failed when the call committed it
// first, or a temporary file that could not be removed
// (LeftoverTemporaryMessage).
class FileService {
 public:
  virtual ~FileService() = default;

  // Copies the file at `source` to `target`, never replacing anything: the
  // copy fails when something exists at `target`, also when it appears while
  // the copy is made. The copy appears at `target` whole or not at all.
  // Returns false when the copy is not made, for every reason the filesystem
  // gives; it never throws for the copy itself.
  [[nodiscard]] virtual bool CopyWithoutOverwrite(const std::string& source,
                                                  const std::string& target) = 0;

  // Reads the whole regular file at `path` (a symbolic link is followed) into
  // one string whose capacity has room for `spare` further bytes, so that an
  // edit that inserts up to that much does not reallocate. Throws
  // FileError(CannotOpenMessage(path)) when `path` is missing, unreadable or
  // not a regular file (folder, FIFO, device: never blocks), and
  // FileError(kReadErrorMessage) when fewer or more bytes arrive than the
  // file's size said (it shrank, grew or a read failed). A system service
  // for a run that writes (StaleTemporaries::Remove) also holds the file for
  // this run until its replacement is in place or the next file is loaded;
  // a file that another such run holds is refused:
  // FileError(InUseByAnotherRunMessage(path)).
  [[nodiscard]] virtual std::string ReadWholeFile(const std::string& path, std::size_t spare) = 0;

  // Replaces the content of the file at `path` by `contents`, so that at
  // every moment, a crash included, the file holds either its old or its new
  // content whole. A symbolic link at `path` stays a link; the file it points
  // to gets the new content. What the file had (owner, group, permission
  // bits and, where the system has them, ACLs and other attributes) is kept;
  // a file whose attributes cannot all be kept, or that has several names
  // (hard links), is left as it is: FileError(MetadataNotKeptMessage(path))
  // or FileError(HardLinkedMessage(path)). When the latest ReadWholeFile of `path`
  // saw another file, or the file has changed since (another program saved
  // it), nothing is replaced: FileError(ChangedSinceLoadMessage(path)); a
  // file another run holds (see ReadWholeFile) is refused with
  // FileError(InUseByAnotherRunMessage(path)).
  // Throws FileError(CannotCreateMessage(path)) when the file may not be
  // written or the new file cannot be created or put in place,
  // FileError(kWriteErrorMessage) when writing or flushing it fails; then the
  // old content is untouched. Every FileError about one file carries its
  // `path`, and the system's error number where a system call failed.
  virtual void ReplaceContents(const std::string& path, std::string_view contents) = 0;

  // Puts in place every replacement still pending. A service may hold back
  // the last step of ReplaceContents (making the new content durable and
  // renaming it over the file) to do it for many files at once; until then
  // such a file still holds its old content. Callers commit before anything
  // is shown to the user (a message, a question, an error) and when a run
  // ends or is asked to end, so that what the user sees matches the disk.
  // The files are committed in the order they were replaced; the first that
  // fails throws its FileError (with its path: the messages are those of
  // ReplaceContents), the files before it are replaced, and it and every
  // later pending file keep their old content (a service made with a
  // CommitFailureHandler hands each failure to it instead and commits the
  // others). A service that commits each file within ReplaceContents does
  // nothing here. A wrapper of a FileService derives from
  // ForwardingFileService, which forwards this call.
  virtual void CommitPending() = 0;

  // Commits what is pending, then makes durable the folder entries that
  // copies and replacements since the last call have changed (the new
  // names). Until then a crash may undo a finished copy or replacement, never
  // tear one: a file then holds its old content. Syncing each folder once,
  // rather than after every file, saves one disk flush per file. Throws as
  // CommitPending, and FileError(kWriteErrorMessage) when a sync fails.
  virtual void SyncFolders() = 0;

  // Whether the file at `path` (a link itself, not followed) carries the mark
  // that the system services give every backup copy they make, where the
  // filesystem can hold one (an extended attribute on Linux, an alternate
  // data stream on NTFS). A marked file is a backup whatever its name or its
  // neighbours. False when there is no such file, no mark, or no way to
  // keep marks; never throws for the lookup itself.
  [[nodiscard]] virtual bool IsMarkedBackup(const std::string& path) {
    (void)path;
    return false;
  }

  // Creates the file `path` holding exactly `contents`, never replacing
  // anything: it fails when something exists at `path`, also when it appears
  // meanwhile. The file appears whole or not at all, with the permission bits
  // (on Windows: the kept attributes) of the file at `model`, and nothing else
  // of it (no marks). The restore recreates a deleted page with it. Throws
  // FileError(CannotCreateMessage(path)) with the system's reason; a service
  // that cannot create files throws that always.
  virtual void CreateWithoutOverwrite(const std::string& path, std::string_view contents,
                                      const std::string& model) {
    (void)contents;
    (void)model;
    throw FileError(CannotCreateMessage(path), path);
  }

  // Removes the name `path` with one unlink, when it is a regular file: a
  // symbolic link, a folder or anything else is left and refused, and a link
  // is never followed. Nothing else in the folder is touched. Deleting a
  // backup uses it. Throws FileError(CannotDeleteMessage(path)) with the
  // system's reason; a service that cannot delete throws that always.
  virtual void RemoveFile(const std::string& path) {
    throw FileError(CannotDeleteMessage(path), path);
  }

  // The paths that a folder walk listed as regular files
  // (batch::NamedPathEntry::listed_regular), for every later load: one of
  // them that is a symbolic link when ReadWholeFile loads it (swapped in
  // since it was listed) is refused, FileError(LinkSinceListedMessage(path)),
  // without following the link, where the system can open a file that way;
  // other paths load as ReadWholeFile says (a file named directly may be a
  // link). By default the paths are not looked at: a service that cannot
  // tell keeps to ReadWholeFile. A wrapper passes them on.
  using PathSet = std::unordered_set<std::string>;
  virtual void SetListedRegularFiles(std::shared_ptr<const PathSet> paths) { (void)paths; }
};

// Whether the service is for a run that writes: loading a file then also
// removes the temporary files that a killed run left beside it (where the
// service finds such files) and holds the file for the run (see
// ReadWholeFile). A run that writes nothing at all (a dry run, a preview)
// leaves them, and holds no file, so that it never stands in another run's
// way.
enum class StaleTemporaries { Remove, Leave };

// For a run that goes on past a failed file: a service made with one hands
// it the error of each held-back replacement that cannot be put in place
// (with its path; the file keeps its old content) and goes on committing
// the rest of the group, rather than throwing the first such error from
// CommitPending and giving up the files after it. A failed sync of the
// folders is handed over too, without a path, except from SyncFolders,
// which still throws it. Errors of the file being loaded or replaced are
// thrown by that call as ever.
//   MakeSystemFileService(StaleTemporaries::Remove,
//                         [&](const FileError& e) { failures.push_back(e.path()); });
using CommitFailureHandler = std::function<void(const FileError&)>;

std::unique_ptr<FileService> MakeSystemFileService(
    StaleTemporaries stale = StaleTemporaries::Remove, CommitFailureHandler on_commit_failure = {});

}  // namespace files
