// The file services a batch run uses: a backup copy that never overwrites,
// loading a whole regular file, replacing a file's content so that it is
// never lost, and making the changed folders durable. MakeSystemFileService
// gives the implementation for the running system; tests substitute fakes.
//
// Failures that end a run are thrown as FileError, whose what() is the German
// text shown to the user:
//   "Datei /d/a.html kann nicht geöffnet werden"
//   "Datei /d/a.html kann nicht erstellt werden"
//   "Stream-Read-Fehler", "Stream-Write-Fehler"
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "batch/Texts.h"

namespace batch {

// An error that ends a run; its message is shown as it stands by the
// application's default error display.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The messages, from the text catalogue, with `path` in place of %s.
using texts::CannotCreateMessage;
using texts::CannotOpenMessage;
inline constexpr std::string_view ReadErrorMessage = texts::kStreamReadError;
inline constexpr std::string_view WriteErrorMessage = texts::kStreamWriteError;

class FileService {
 public:
  virtual ~FileService() = default;

  // Copies the file at `source` to `target`, never replacing anything: the
  // copy fails when something exists at `target`, also when it appears while
  // the copy is made. The copy appears at `target` whole or not at all.
  // Returns false on every failure the filesystem reports; may throw for
  // others (e.g. std::bad_alloc).
  virtual bool CopyWithoutOverwrite(const std::string& source,
                                    const std::string& target) = 0;

  // Reads the whole regular file at `path` (a symbolic link is followed) into
  // one string whose capacity has room for `spare` further bytes, so that an
  // edit that inserts up to that much does not reallocate. Throws
  // FileError(CannotOpenMessage(path)) when `path` is missing, unreadable or
  // not a regular file (folder, FIFO, device: never blocks), and
  // FileError(ReadErrorMessage) when fewer or more bytes arrive than the
  // file's size said (it shrank, grew or a read failed).
  virtual std::string ReadWholeFile(const std::string& path, std::size_t spare) = 0;

  // Replaces the content of the file at `path` by `contents`, so that at
  // every moment, a crash included, the file holds either its old or its new
  // content whole. A symbolic link at `path` stays a link; the file it points
  // to gets the new content. Permission bits, and owner and group where the
  // process may set them, are kept. Throws FileError(CannotCreateMessage(path))
  // when the file may not be written or the new file cannot be created or put
  // in place, FileError(WriteErrorMessage) when writing or flushing it fails;
  // then the old content is untouched.
  virtual void ReplaceContents(const std::string& path, std::string_view contents) = 0;

  // Makes durable the folder entries that copies and replacements since the
  // last call have changed (the new names). Until then a crash may undo a
  // finished copy or replacement, never tear one: a file then holds its old
  // content. Syncing each folder once, rather than after every file, saves
  // one disk flush per file. Throws FileError(WriteErrorMessage) when a sync
  // fails.
  virtual void SyncFolders() = 0;
};

std::unique_ptr<FileService> MakeSystemFileService();

}  // namespace batch
