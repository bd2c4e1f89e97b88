// What the Windows file services keep of a file and look at again: the
// attributes a replacement or copy takes over, the state that tells whether
// the file at a path is still the loaded one (file index, size, last write
// time), and the mark of a backup copy (an alternate data stream).
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace files::windows {

// The attributes a rewritten file or a copy takes over from the original.
// A new file has FILE_ATTRIBUTE_ARCHIVE already, which a changed file should
// have anyway; the others are given to the CreateFileW that makes it.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr DWORD kCreatedAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// What tells whether the file at a path is still the one that was loaded:
// its file index on the volume (the path stays on one volume), size and
// last write time.
struct FileState {
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  std::int64_t written = 0;
  DWORD attributes = 0;

  bool SameFileAndContent(const FileState& other) const {
    return index == other.index && size == other.size && written == other.written;
  }
};

// The state of the open file behind `handle`; none when the system does
// not say.
std::optional<FileState> StateOf(HANDLE handle);

// The state of whatever is at `path` now, read without any access right to
// its content and sharing everything, so that nobody's handle is in the way.
std::optional<FileState> StateAt(const std::wstring& path);

// Whether the file at `path` is the file `loaded` describes, with the same
// content: same index, size and last write time.
bool SameFileAt(const std::wstring& path, const FileState& loaded);

// The check while the loaded file is still held: nobody can have written it,
// only renamed it away and put another file in its place, which then has
// another size or last write time (to the 100 ns). Reading them by the path
// costs a fraction of opening it.
bool SameSizeAndTimeAt(const std::wstring& path, const FileState& loaded);

// The alternate data stream that marks a backup copy the service made, on
// NTFS; a replacement is a new file and has no streams of the one it
// replaces, so the mark is never carried over.
constexpr wchar_t kBackupMarkStream[] = L":karvelo.backup";

// Marks the closed file at `path` as a backup copy. Where the filesystem has
// no alternate data streams (FAT, exFAT, a share without them, Wine) the
// file stays unmarked.
void MarkAsBackup(const std::wstring& path);

// Whether the entry at `path` itself (a link is not followed) carries the
// backup mark.
bool HasBackupMark(const std::string& path);

}  // namespace files::windows

#endif  // _WIN32
